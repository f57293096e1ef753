# Rich-text import of demo articles, against Qt's HTML import of the same articles.
add_larventa_benchmark(bench_richtext
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_richtext.cpp ${CMAKE_SOURCE_DIR}/tools/larventa-tool/tool_rtf_writer.cpp
  LINK larventa_richtext Qt6::Gui)
