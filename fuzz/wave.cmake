add_larventa_fuzzer(fuzz_wave ${CMAKE_SOURCE_DIR}/fuzz/fuzz_wave.cpp LINK larventa_sound)
