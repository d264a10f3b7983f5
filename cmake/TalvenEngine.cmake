# Helpers shared by the engine folders.
set(TALVEN_ENGINE_WARNINGS -Wall -Wextra -Wdouble-promotion)

# talven_engine(<target> SOURCES <files...> [LIBS <libs...>]): one console
# engine of the calling folder. The sources go into the static library
# <target>_core, which the tests link; main.cpp becomes the program
# build/bin/COMMON/<target>.
function(talven_engine target)
  cmake_parse_arguments(E "" "" "SOURCES;LIBS" ${ARGN})
  set(core ${target}_core)
  add_library(${core} STATIC ${E_SOURCES})
  target_link_libraries(${core} PUBLIC talven_engine ${E_LIBS})
  target_compile_options(${core} PRIVATE ${TALVEN_ENGINE_WARNINGS})
  add_executable(${target} main.cpp)
  target_link_libraries(${target} PRIVATE ${core})
  target_compile_options(${target} PRIVATE ${TALVEN_ENGINE_WARNINGS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TALVEN_ENGINE_DIR})
  install(TARGETS ${target} RUNTIME DESTINATION bin/COMMON)
  set_property(GLOBAL APPEND PROPERTY TALVEN_PROGRAMS ${target})
endfunction()

# talven_tests(<name> SOURCES <files...> LIBS <libs...>): one GoogleTest
# program. TALVEN_ENGINE_DIR and TALVEN_SOURCE_DIR reach the tests as macros
# (through the testkit) so that they can run the built engines and find
# shared fixtures.
function(talven_tests name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} talven_testkit GTest::gtest_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endfunction()

# talven_benchmark(<name> <sources...> LIBS <libs...>): a Google Benchmark
# program, built only when the library is present.
function(talven_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TARGET benchmark::benchmark)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
