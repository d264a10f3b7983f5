# Unity builds for every target of the tree.
#
# A target's sources are compiled in batches of up to 16, one compiler run per
# batch: the headers the files share (the precompiled header included) are
# read once per batch instead of once per file, which is most of the tree's
# compile time. The code is the same code under the same flags; what changes
# is that the files of one batch share a translation unit, so a name with
# internal linkage (an anonymous namespace, a static function) must be unique
# within its target. A helper that two files need once is one helper in a
# header; helpers that differ get names that say how.
#
# The generated moc files stay separate translation units (CMake keeps them
# out of the batches), and so do the test files of talven_unity_solo below.
#
# talven_unity_all() is called once from the top level after every folder has
# declared its targets.

# Test files that compile on their own, outside their target's batches: their
# helpers (kHeader, probe(), Lines(), ...) share names with those of other
# test files of the same program. Paths from the source root.
set(talven_unity_solo
  drawlib/tests/test_dc_primitive.cpp
  engines/common/tests/test_error_stop.cpp
  engines/common/tests/test_free_format.cpp
  engines/common/tests/test_random.cpp
  engines/gale3/tests/test_eigen.cpp
  engines/gale3/tests/test_jacobi.cpp
  engines/gale3/tests/test_mixed_table.cpp
  engines/gale3/tests/test_odm_simulation.cpp
  engines/gale3/tests/test_statistics.cpp
  engines/gale5/tests/test_gale5_hardening.cpp
  engines/gale5/tests/test_surface_wind.cpp
  engines/gale5/tests/test_track.cpp
  engines/timeseries/tsb_gumbel/tests/test_gumbel_engine.cpp
  gui/foundation/core/drawdata/tests/test_contours.cpp
  gui/foundation/core/results/tests/test_tc_result_readers.cpp
  gui/foundation/tools/tests/test_tgcase_drawdata.cpp
  gui/talvengale/designsite/tests/test_site_list_dialogs.cpp
  tools/blenddesk/core/tests/test_gumbel_graph_plan.cpp
  tools/obstoseries/tests/test_damaged_inputs.cpp
  tools/obstoseries/tests/test_obs_clip.cpp)

function(talven_unity_all)
  talven_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    # The precompiled headers' donors have one empty source each.
    if(target MATCHES "^talven_pch_")
      continue()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source ${sources})
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
      if(relative IN_LIST talven_unity_solo)
        set_source_files_properties(${path} TARGET_DIRECTORY ${target}
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
