add_larventa_fuzzer(fuzz_formula ${CMAKE_SOURCE_DIR}/fuzz/fuzz_formula.cpp LINK larventa_sheet)
