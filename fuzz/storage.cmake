# Compound files and workbook stream files.
add_larventa_fuzzer(fuzz_cfb ${CMAKE_CURRENT_LIST_DIR}/fuzz_cfb.cpp LINK larventa_storage)
add_larventa_fuzzer(fuzz_bdoc ${CMAKE_CURRENT_LIST_DIR}/fuzz_bdoc.cpp LINK larventa_content)
