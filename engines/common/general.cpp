#include "general.h"

namespace tg {

GeneralGroup& general() {
  static GeneralGroup record;
  return record;
}

void set_general_defaults() {
  GeneralGroup& g = general();
  g.STATION_ID = 0;
  g.IS_UNI_SEED_RANDOM = false;
  g.UNI_SEED_TYPE = 0;
  g.UNI_SEED = 0;
  g.GOI_YY = 2001;
  g.GOI_MM = 3;
  g.GOI_DD = 31;
  g.IS_PAUSE = false;
}

}  // namespace tg
