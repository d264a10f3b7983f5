// TSB_Rirud1: divides yearly observed wind series into typhoon and seasonal
// records by the times of a site's closest-approach time file, and writes the
// annual maxima of each kind to ymax.dat.
//
//   TSB_Rirud1 [<control file>]     (default: TSB_Rirud1.tvi in the current folder)

#include "timeseries/common/ts_engine.h"
#include "timeseries/tsb_rirud1/rirud1_parameters.h"
#include "timeseries/tsb_rirud1/rirud1_run.h"

int main(int argc, char** argv) {
  tg::rirud1::Rirud1Parameters p;
  return tg::ts::run_ts_engine(argc, argv, "TSB_Rirud1.tvi", tg::rirud1::rirud1_group_spec(p),
                               [&](tg::EngineFrame& frame) { tg::rirud1::run_rirud1(frame, p); });
}
