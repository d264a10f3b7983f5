// TSB_Razez2: the observed typhoon annual maxima of one site as a modified
// Gumbel table with the seasonal probabilities beside it, and the seasonal
// Gumbel line's two points.
//
//   TSB_Razez2 [<control file>]     (default: TSB_Razez2.tvi in the current folder)

#include "timeseries/common/ts_engine.h"
#include "timeseries/tsb_razez2/razez2_run.h"

int main(int argc, char** argv) {
  tg::razez2::Razez2Parameters p;
  return tg::ts::run_ts_engine(argc, argv, "TSB_Razez2.tvi", tg::razez2::razez2_group_spec(p),
                               [&](tg::EngineFrame& frame) { tg::razez2::run_razez2(frame, p); });
}
