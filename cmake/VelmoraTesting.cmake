# One GoogleTest executable per source folder, registered with CTest.
#   velmora_add_test(<name> SOURCES <files...> LIBRARIES <targets...>
#                    [OWN_MAIN] [ONE_PROCESS] [ENVIRONMENT <VAR=value...>])
# OWN_MAIN: the sources define main() (GoogleTest's is not linked).
# ONE_PROCESS: the executable runs as one CTest test rather than one process
# per test case, for suites whose every case needs an expensive start-up
# (the Qt application and the four windows).
find_package(GTest REQUIRED)
include(GoogleTest)

function(velmora_add_test name)
    cmake_parse_arguments(ARG "OWN_MAIN;ONE_PROCESS" "" "SOURCES;LIBRARIES;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest)
    if(NOT ARG_OWN_MAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    if(ARG_ONE_PROCESS)
        add_test(NAME ${name} COMMAND ${name})
        if(ARG_ENVIRONMENT)
            set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
        endif()
    else()
        gtest_discover_tests(${name}
            DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
endfunction()
