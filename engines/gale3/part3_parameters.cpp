/*
 * Ties the control group's names to the fields of one parameter block, and turns R plus a folder
 * constant into a folder that exists, keeping a spelling already on disk.
 */
#include "gale3/part3_parameters.h"

#include "common/error_stop.h"
#include "common/paths.h"

namespace tg::gale3 {

// The reader fills `p` through the returned spec, so `p` must outlive it.
GroupSpec part3_group_spec(Part3Parameters& p) {
  GroupSpec spec("PART3_PARAMETERS");
  spec.add("RESULTPATH", p.RESULTPATH)
      .add("SIMU_YEAR", p.SIMU_YEAR)
      .add("USE_ODM", p.USE_ODM)
      .add("OPTION_MIXED", p.OPTION_MIXED)
      .add("DS_MIN", p.DS_MIN)
      .add("DP_MIN", p.DP_MIN)
      .add("RM_MIN", p.RM_MIN)
      .add("CC_MIN", p.CC_MIN)
      .add("DB_PERIOD_BEGIN", p.DB_PERIOD_BEGIN)
      .add("DB_PERIOD_END", p.DB_PERIOD_END)
      .add("IS_MAKEFILEX1X2", p.IS_MAKEFILEX1X2)
      .add("IS_ZFILECHECK", p.IS_ZFILECHECK)
      .add("IS_EIGENV", p.IS_EIGENV)
      .add("IS_MODIFY", p.IS_MODIFY);
  return spec;
}

std::string step_folder(const Gale3Run& run, const char* folder) {
  // R is joined without a separator: "out/" gives "out/step5/", but "out" gives "outstep5/".
  const std::string wanted = run.R + folder;  // ends in '/'
  // An existing folder under another spelling is used as it is spelt.
  const std::string bare = wanted.substr(0, wanted.size() - 1);
  const std::string found = find_path(bare);
  // An existing "out/Step5" returns as "out/Step5/"; a match that is not a folder falls through to
  // creation.
  if (found != bare && folder_exists(found)) return with_trailing_slash(found);
  ensure_folder(wanted);
  return wanted;
}

}  // namespace tg::gale3
