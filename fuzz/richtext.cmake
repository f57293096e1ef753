add_larventa_fuzzer(fuzz_rtf ${CMAKE_SOURCE_DIR}/fuzz/fuzz_rtf.cpp LINK larventa_richtext)
