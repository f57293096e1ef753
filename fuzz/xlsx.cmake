# .xlsx packages: the zip layer and the part readers, then the writer on what was read.
add_larventa_fuzzer(fuzz_xlsx ${CMAKE_CURRENT_LIST_DIR}/fuzz_xlsx.cpp LINK larventa_xlsx)
