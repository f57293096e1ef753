add_larventa_benchmark(bench_engine SOURCES ${CMAKE_SOURCE_DIR}/bench/bench_engine.cpp LINK larventa_sheet)
# A plain program for the side-by-side run with hyperformula (bench/compare_hyperformula.sh).
add_executable(engine_compare ${CMAKE_SOURCE_DIR}/bench/engine_compare.cpp)
target_include_directories(engine_compare PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(engine_compare PRIVATE larventa_sheet)
