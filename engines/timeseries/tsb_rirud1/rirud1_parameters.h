// The control group NML_TSB_RIRUD1 of TSB_Rirud1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "common/control_group.h"

namespace tg::rirud1 {

struct Rirud1Parameters {
  // When not blank, the sub-folder of OUTPUT_FOLDER that receives all output.
  std::string DESCRIPTION;
  int32_t AMEDAS_TS_NUM = 0;  // number of observation files (one per year)
  // AMEDAS_TS_FILE(i), i from 1, as the group names them; no fixed count.
  std::map<std::size_t, std::string> AMEDAS_TS_FILE;
  std::string RSIM_FILE;      // the site's closest-approach time file
  int32_t COL_WS = 7;         // 1-based column of the wind speed
  int32_t COL_WD = 6;         // 1-based column of the wind direction
  int32_t PERIOD_S = 1961;    // first year of the period to use
  int32_t PERIOD_E = 2007;    // last year
  std::string OUTPUT_FOLDER;  // existing folder for the results

  // AMEDAS_TS_FILE(i); empty when the group does not name it.
  std::string observation_file(std::size_t i) const;
};

GroupSpec rirud1_group_spec(Rirud1Parameters& p);

}  // namespace tg::rirud1
