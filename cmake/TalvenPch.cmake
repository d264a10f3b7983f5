# Precompiled headers for every target of the tree, and the sanitizer build's
# optimisation levels.
#
# Most of a source file's compile time goes into the standard library's, fmt's,
# GoogleTest's and Qt's headers. Each of four kinds of target reuses one
# precompiled header, built once per build tree by a donor target below:
#   plain    toolkit-free libraries and programs: the standard library and fmt;
#   test     toolkit-free test programs: those and GoogleTest;
#   qt       Qt libraries and programs: the standard library, fmt and Qt;
#   qt_test  Qt test programs: all of the above.
# GCC takes a precompiled header only when the flags that shape it match
# (optimisation level, position independence, the macros its headers test);
# otherwise it compiles the headers as written (-Winvalid-pch says so), so a
# mismatch costs time and never changes the code. A kind's donor therefore
# takes its members' flags: Qt code is position independent, test programs
# are compiled at -O0 in both builds (the code under test, in the libraries,
# keeps the build's level; a test file's own code only drives it, and without
# contraction IEEE arithmetic rounds the same at every level).
#
# talven_precompile_all() is called once from the top level after every folder
# has declared its targets.

set(talven_pch_plain <algorithm> <array> <cmath> <cstdint> <cstdio> <filesystem> <fstream>
                     <functional> <map> <memory> <optional> <set> <sstream> <string>
                     <string_view> <vector> <fmt/format.h>)
set(talven_pch_test ${talven_pch_plain} <gtest/gtest.h> <gmock/gmock.h>)
set(talven_pch_qt ${talven_pch_plain} <QtCore/QObject> <QtCore/QString> <QtCore/QStringList>
                  <QtGui/QImage> <QtGui/QPainter> <QtWidgets/QApplication> <QtWidgets/QWidget>
                  <QtWidgets/QDialog> <QtWidgets/QLabel> <QtWidgets/QLayout>
                  <QtWidgets/QLineEdit> <QtWidgets/QPushButton> <QtWidgets/QMessageBox>)
set(talven_pch_qt_test ${talven_pch_qt} <gtest/gtest.h> <gmock/gmock.h>)

# Every build-system target declared in dir and its subfolders.
function(talven_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    talven_targets_below(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# <out> is TRUE when <target> links Qt, directly or through the tree's own
# libraries.
function(talven_links_qt target out)
  get_property(known GLOBAL PROPERTY talven_links_qt_${target} SET)
  if(known)
    get_property(answer GLOBAL PROPERTY talven_links_qt_${target})
    set(${out} ${answer} PARENT_SCOPE)
    return()
  endif()
  set(answer FALSE)
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(interface_libs ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib ${libs} ${interface_libs})
    if(lib MATCHES "^Qt6::")
      set(answer TRUE)
      break()
    endif()
    if(TARGET ${lib})
      get_target_property(imported ${lib} IMPORTED)
      if(NOT imported)
        talven_links_qt(${lib} lib_qt)
        if(lib_qt)
          set(answer TRUE)
          break()
        endif()
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY talven_links_qt_${target} ${answer})
  set(${out} ${answer} PARENT_SCOPE)
endfunction()

function(talven_precompile_all)
  talven_targets_below(${CMAKE_SOURCE_DIR} targets)

  # The donors: one object library per kind, on an empty source file, with
  # the links that give its members' include folders and macros.
  set(stub ${CMAKE_SOURCE_DIR}/cmake/pch_donor.cpp)
  add_library(talven_pch_plain OBJECT ${stub})
  target_link_libraries(talven_pch_plain PRIVATE fmt::fmt)
  add_library(talven_pch_test OBJECT ${stub})
  target_link_libraries(talven_pch_test PRIVATE fmt::fmt GTest::gtest GTest::gmock)
  set(kinds plain test)
  if(TARGET Qt6::Widgets)
    add_library(talven_pch_qt OBJECT ${stub})
    target_link_libraries(talven_pch_qt PRIVATE fmt::fmt Qt6::Widgets)
    target_compile_definitions(talven_pch_qt PRIVATE QT_NO_KEYWORDS)
    add_library(talven_pch_qt_test OBJECT ${stub})
    target_link_libraries(talven_pch_qt_test PRIVATE fmt::fmt Qt6::Widgets GTest::gtest
                          GTest::gmock)
    target_compile_definitions(talven_pch_qt_test PRIVATE QT_NO_KEYWORDS)
    list(APPEND kinds qt qt_test)
  endif()
  foreach(kind ${kinds})
    target_precompile_headers(talven_pch_${kind} PRIVATE ${talven_pch_${kind}})
  endforeach()
  target_compile_options(talven_pch_test PRIVATE -O0)
  if(TARGET talven_pch_qt_test)
    target_compile_options(talven_pch_qt_test PRIVATE -O0)
  endif()

  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(NOT libs)
      set(libs "")
    endif()
    # A test program links GoogleTest's main or the Qt tests' main.
    set(gtest_libs ${libs})
    list(FILTER gtest_libs INCLUDE REGEX "^(GTest::|talven_qt_test_main$)")
    set(is_test FALSE)
    if(type STREQUAL "EXECUTABLE" AND gtest_libs)
      set(is_test TRUE)
    endif()
    talven_links_qt(${target} is_qt)
    if(is_qt AND is_test)
      set(kind qt_test)
    elseif(is_qt)
      set(kind qt)
    elseif(is_test)
      set(kind test)
    else()
      # Position-independent toolkit-free code (the text kit, which the
      # drawing library takes in) would not match the plain header.
      get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
      if(pic OR type STREQUAL "SHARED_LIBRARY")
        continue()
      endif()
      set(kind plain)
    endif()
    if(NOT TARGET talven_pch_${kind})
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM talven_pch_${kind})
    if(is_test)
      target_compile_options(${target} PRIVATE -O0)
    endif()
  endforeach()
endfunction()
