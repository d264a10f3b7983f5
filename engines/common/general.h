// The GENERAL control group, read first by every typhoon engine.
#pragma once

#include <cstdint>
#include <string>

#include "common/control_group.h"

namespace tg {

struct GeneralGroup {
  // Folder keys. Empty means the control file did not give the key: it names
  // no folder, and a test or creation of it fails.
  std::string OBSFILEPATH;
  std::string RDSCTPATH;
  std::string Y2OUTPATH;
  std::string INPUTPATH;
  int32_t STATION_ID = 0;
  bool IS_UNI_SEED_RANDOM = false;
  int32_t UNI_SEED_TYPE = 0;  // 0: the engines' own generator r276; else the platform generator
  int32_t UNI_SEED = 0;       // seed of both generators
  int32_t GOI_YY = 2001;      // date of the station-history record used
  int32_t GOI_MM = 3;
  int32_t GOI_DD = 31;
  bool IS_PAUSE = false;  // wait for Enter at the end and at error stops
};

// The GENERAL group bound to `g`, as the control-file reader fills it.
GroupSpec general_group_spec(GeneralGroup& g);

}  // namespace tg
