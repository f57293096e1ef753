# Compound files and workbook stream files: load, save, read every stream.
add_larventa_benchmark(bench_storage SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_storage.cpp LINK larventa_content larventa_storage)
