// The control group GENERAL of TsRemap (its own keys, not the typhoon chain's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "common/control_group.h"

namespace tg::tsremap {

inline constexpr int32_t kMaxSeriesFiles = 1000;

struct TsRemapParameters {
  int32_t TIMESERIES_FILE_NUM = 0;                     // absent: no files
  std::map<std::size_t, std::string> TIMESERIES_FILE;  // by index from 1
  std::string WINDSPEED_RATIO_FILE;
  std::string DESCRIPTION;                   // when not blank, a subfolder of OUTPUT_FOLDER
  std::string OUTPUT_FOLDER;                 // blank: the work folder
  std::string OUTPUT_FILE_HEADER;            // put before the input's name
  std::string OUTPUT_FILE_FOOTER = "_conv";  // put after it
  int32_t TIMESERIES_FILE_KIND = 0;          // read, not used
  int32_t ROW_FIRST = 1;
  int32_t ROW_LAST = 1;
  bool READ_TO_END = true;
  int32_t ROW_HEADER = 0;
  bool ISEXTRACTHEADER = false;
  bool ISSPECIFIEDHEADER = false;
  int32_t COL_WS = 7;
  int32_t COL_WD = 8;
  bool INTERPOLATION_WD = false;
  float VALID_WS_UPPER = 100.0F;
  float VALID_WS_LOWER = 0.0F;
  float VALID_WD_UPPER = 360.0F;
  float VALID_WD_LOWER = 0.0F;
  bool IS_PAUSE = true;

  // The header lines copied into the output.
  int32_t header_lines() const;
};

GroupSpec tsremap_group_spec(TsRemapParameters& p);

}  // namespace tg::tsremap
