# The main window's Convert command on a large text, on Qt's offscreen
# platform; included by bench/CMakeLists.txt when the desktop program is built.
add_executable(bench_convert_window ${CMAKE_CURRENT_LIST_DIR}/ConvertWindowBench.cpp)
target_link_libraries(bench_convert_window PRIVATE velmora_ui benchmark::benchmark)
target_include_directories(bench_convert_window PRIVATE ${PROJECT_SOURCE_DIR})
