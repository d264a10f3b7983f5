# Helpers shared by the Qt folders (drawing library, GUI foundation, programs).

set(CMAKE_AUTOMOC OFF)
add_library(talven_qt_test_main STATIC ${CMAKE_SOURCE_DIR}/gui/testkit/qt_test_main.cpp)
target_link_libraries(talven_qt_test_main PUBLIC Qt6::Widgets GTest::gtest)
target_compile_definitions(talven_qt_test_main PUBLIC QT_NO_KEYWORDS)

# talven_gui_tests(<name> SOURCES <files...> LIBS <libs...>): one GoogleTest
# program for Qt code. Tests run headless on the offscreen platform; the
# program gets one QApplication from gui/testkit/qt_test_main.cpp.
function(talven_gui_tests name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} talven_testkit talven_qt_test_main GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 600 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
