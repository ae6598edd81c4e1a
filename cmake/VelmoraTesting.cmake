# One GoogleTest executable per source folder, registered with CTest.
#   velmora_add_test(<name> SOURCES <files...> LIBRARIES <targets...>
#                    [OWN_MAIN] [ONE_PROCESS] [ENVIRONMENT <VAR=value...>])
# OWN_MAIN: the sources define main() (GoogleTest's is not linked).
# ONE_PROCESS: the executable runs as one CTest test rather than one process
# per test case, for suites whose every case needs an expensive start-up
# (the Qt application and the four windows).
# Cross-built for Windows, every test executable runs under Wine (the
# toolchain's emulator), and its starts cost far more than on Linux: each
# executable is one CTest test there, and GoogleTest is built from Debian's
# source with the same toolchain.
if(CMAKE_CROSSCOMPILING AND WIN32)
    set(VELMORA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source, built for the target")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${VELMORA_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    set(VELMORA_TESTS_ONE_PROCESS ON)
else()
    find_package(GTest REQUIRED)
    set(VELMORA_TESTS_ONE_PROCESS OFF)
endif()
include(GoogleTest)

# Under Wine, the tests find the runtime DLLs through WINEPATH.
function(velmora_wine_environment)
    if(VELMORA_WINEPATH)
        # Escaped: the property is a list, and WINEPATH's separator is ';'.
        string(REPLACE ";" "\\;" winepath "${VELMORA_WINEPATH}")
        set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT "WINEPATH=${winepath}")
    endif()
endfunction()

function(velmora_add_test name)
    cmake_parse_arguments(ARG "OWN_MAIN;ONE_PROCESS" "" "SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest)
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    if(ARG_ONE_PROCESS OR VELMORA_TESTS_ONE_PROCESS)
        add_test(NAME ${name} COMMAND ${name})
        if(ARG_ENVIRONMENT)
            set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
        endif()
        velmora_wine_environment(${name})
    else()
        gtest_discover_tests(${name}
            DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
endfunction()
