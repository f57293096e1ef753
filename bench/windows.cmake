add_larventa_benchmark(bench_windows SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_windows.cpp LINK larventa_app larventa_techniques larventa_examples larventa_sound larventa_viewers larventa_picture)
target_compile_definitions(bench_windows PRIVATE LARVENTA_TOOL="$<TARGET_FILE:larventa-tool>")
add_dependencies(bench_windows larventa-tool)

add_executable(bare_startup ${CMAKE_CURRENT_SOURCE_DIR}/bare_startup.cpp)
target_link_libraries(bare_startup PRIVATE Qt6::Widgets)
set_target_properties(bare_startup PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
