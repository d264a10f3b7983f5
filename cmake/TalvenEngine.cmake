# Helpers shared by the engine folders.
set(TALVEN_ENGINE_WARNINGS -Wall -Wextra -Wdouble-promotion)

# talven_engine(<target> <folder-name>): builds one console engine from the
# sources of the calling folder. Every .cpp except main.cpp goes into the
# static library <folder-name>_core, which the tests link; main.cpp becomes the
# program build/bin/COMMON/<target>.
function(talven_engine target)
  file(GLOB core_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM core_sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  set(core ${target}_core)
  add_library(${core} STATIC ${core_sources})
  target_include_directories(${core} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${core} PUBLIC talven_common)
  target_compile_options(${core} PRIVATE ${TALVEN_ENGINE_WARNINGS})
  add_executable(${target} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(${target} PRIVATE ${core})
  target_compile_options(${target} PRIVATE ${TALVEN_ENGINE_WARNINGS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TALVEN_ENGINE_DIR})
  install(TARGETS ${target} RUNTIME DESTINATION bin/COMMON)
endfunction()

# talven_tests(<name> <libs...>): one GoogleTest program from tests/*.cpp.
# TALVEN_ENGINE_DIR and TALVEN_SOURCE_DIR reach the tests as macros so that
# they can run the built engines and find shared fixtures.
function(talven_tests name)
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  add_executable(${name} ${test_sources})
  target_link_libraries(${name} PRIVATE ${ARGN} talven_testkit GTest::gtest_main GTest::gmock)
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
