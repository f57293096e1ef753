add_larventa_fuzzer(fuzz_picture ${CMAKE_SOURCE_DIR}/fuzz/fuzz_picture.cpp LINK larventa_picture)
