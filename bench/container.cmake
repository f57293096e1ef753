# The embedded workbook container: a 50 KB workbook stream file loaded to the
# first painted sheet, and one edit with 1,000 dependents to the repaint.
add_larventa_benchmark(bench_container SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_container.cpp LINK larventa_viewers)
