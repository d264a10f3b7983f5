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
# out of the batches). Test programs listed in talven_unity_pending still
# compile file by file: their files reuse helper names (kHeader, probe(),
# Record, ...) that have not been given their own names yet.
#
# talven_unity_all() is called once from the top level after every folder has
# declared its targets.

set(talven_unity_pending
  blenddesk_core_tests common_tests drawlib_tests gale3_tests gale5_tests gui_core_tests
  gui_drawdata_chain_tests talvengale_designsite_tests tsb_gumbel_tests
  obstoseries_core_tests)

function(talven_unity_all)
  talven_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    # The precompiled headers' donors have one empty source each.
    if(target IN_LIST talven_unity_pending OR target MATCHES "^talven_pch_")
      continue()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endforeach()
endfunction()
