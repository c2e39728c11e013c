# Helpers that give every module and test folder the same shape.
#
#   hunt_module(NAME DEPS ...)   a shared library hunt_NAME from the folder's *.cpp
#   hunt_test(NAME DEPS ...)     a GoogleTest program test_NAME from the folder's *.cpp, run by CTest
#   hunt_bench(NAME DEPS ...)    a Google Benchmark program bench_NAME
#
# Modules are shared libraries so that the type registrations each component makes at load time
# always run, however a program links them.

get_filename_component(HUNT_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

function(hunt_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(HUNT_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

if(HUNT_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
add_link_options(-Wl,--no-as-needed)

function(hunt_module name)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(NOT sources)
        return()  # a folder being started: nothing to build yet
    endif()
    add_library(hunt_${name} SHARED ${sources})
    # Nothing replaces a module's functions at load time: calls inside a module may go straight to
    # them, and small ones inline (a transform's setters, called on every move).
    target_compile_options(hunt_${name} PRIVATE -fno-semantic-interposition)
    target_include_directories(hunt_${name} PUBLIC "${HUNT_ROOT}/src")
    target_link_libraries(hunt_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_definitions(hunt_${name} PUBLIC
        HUNT_CONTENT_DIR="${HUNT_ROOT}/content"
        HUNT_GENERATED_DIR="${CMAKE_BINARY_DIR}/generated")
    hunt_warnings(hunt_${name})
    set_property(GLOBAL APPEND PROPERTY HUNT_MODULES hunt_${name})
endfunction()

function(hunt_test name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(NOT sources)
        return()  # a folder being started: nothing to build yet
    endif()
    add_executable(test_${name} ${sources})
    target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    hunt_warnings(test_${name})
    include(GoogleTest)
    gtest_discover_tests(test_${name} WORKING_DIRECTORY "${HUNT_ROOT}" DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

function(hunt_bench name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    if(NOT TARGET benchmark::benchmark)
        return()
    endif()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(NOT sources)
        return()  # a folder being started: nothing to build yet
    endif()
    # Built only when asked (the "benchmarks" target, the "bench" build preset), so playing never
    # waits for them.
    add_executable(bench_${name} EXCLUDE_FROM_ALL ${sources})
    if(NOT TARGET benchmarks)
        add_custom_target(benchmarks)
    endif()
    add_dependencies(benchmarks bench_${name})
    target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
    hunt_warnings(bench_${name})
endfunction()

function(hunt_link_all_modules target)
    get_property(modules GLOBAL PROPERTY HUNT_MODULES)
    target_link_libraries(${target} PRIVATE ${modules})
endfunction()
