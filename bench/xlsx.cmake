# .xlsx packages: read and write of a workbook the size of the course's examples.
add_larventa_benchmark(bench_xlsx SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_xlsx.cpp LINK larventa_xlsx)
