# The workbook document: any package the reader accepts loads into the engine,
# draws, takes an edit and saves to a package that reads again.
add_larventa_fuzzer(fuzz_book ${CMAKE_CURRENT_LIST_DIR}/fuzz_book.cpp LINK larventa_book)
