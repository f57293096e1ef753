add_larventa_benchmark(bench_sound SOURCES ${CMAKE_SOURCE_DIR}/bench/bench_sound.cpp
                       LINK larventa_sound larventa_launcher)
