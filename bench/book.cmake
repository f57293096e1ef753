# The workbook document: opening a crafted workbook whose formulas share one range.
add_larventa_benchmark(bench_book SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_book.cpp LINK larventa_book)
