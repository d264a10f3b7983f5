// The GENERAL control group: one record per process, read first by every
// typhoon engine.
#pragma once

#include <cstdint>
#include <string>

#include "control_group.h"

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
  int32_t UNI_SEED_TYPE = 0;
  int32_t UNI_SEED = 0;
  int32_t GOI_YY = 2001;
  int32_t GOI_MM = 3;
  int32_t GOI_DD = 31;
  bool IS_PAUSE = false;
};

// The process-wide record.
GeneralGroup& general();

// Resets the non-path keys to their defaults; the path keys keep their values.
void set_general_defaults();

// The GENERAL group bound to general(), as the control-file reader fills it.
GroupSpec general_group_spec();

}  // namespace tg
