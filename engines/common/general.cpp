// The GENERAL record every typhoon engine reads first.
#include "common/general.h"

namespace tg {

// The key texts repeat the member names, but nothing ties the two lists together: a member added
// to GeneralGroup needs its own add here before the control file can set it.
GroupSpec general_group_spec(GeneralGroup& g) {
  GroupSpec spec("GENERAL");
  spec.add("OBSFILEPATH", g.OBSFILEPATH)
      .add("RDSCTPATH", g.RDSCTPATH)
      .add("Y2OUTPATH", g.Y2OUTPATH)
      .add("INPUTPATH", g.INPUTPATH)
      .add("STATION_ID", g.STATION_ID)
      .add("IS_UNI_SEED_RANDOM", g.IS_UNI_SEED_RANDOM)
      .add("UNI_SEED_TYPE", g.UNI_SEED_TYPE)
      .add("UNI_SEED", g.UNI_SEED)
      .add("GOI_YY", g.GOI_YY)
      .add("GOI_MM", g.GOI_MM)
      .add("GOI_DD", g.GOI_DD)
      .add("IS_PAUSE", g.IS_PAUSE);
  return spec;
}

}  // namespace tg
