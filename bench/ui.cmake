# The main window's Convert command on a large text, on Qt's offscreen
# platform; included by bench/CMakeLists.txt when the desktop program is built.
add_executable(bench_convert_window ${CMAKE_CURRENT_LIST_DIR}/ConvertWindowBench.cpp)
target_link_libraries(bench_convert_window PRIVATE velmora_ui benchmark::benchmark)
target_include_directories(bench_convert_window PRIVATE ${PROJECT_SOURCE_DIR})

# Start-up to a mapped main window (bench/startup.sh): a bare Qt program with
# the two text boxes, built like velmora, and the X11 client that times both.
add_executable(startup_bare WIN32 ${CMAKE_CURRENT_LIST_DIR}/StartupBare.cpp)
target_link_libraries(startup_bare PRIVATE Qt6::Widgets)
if(NOT WIN32)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
    add_executable(startup_probe ${CMAKE_CURRENT_LIST_DIR}/StartupProbe.cpp)
    target_link_libraries(startup_probe PRIVATE PkgConfig::XCB)
endif()
