// TSB_WCD: sorts wind speeds into classes of fixed width and writes the
// frequency of each class to ws_class.dat, from a simulated series (kind 1)
// or from observed typhoon and seasonal records (kind 2).
//
//   TSB_WCD [<control file>]     (default: TSB_WCD.tvi in the current folder)

#include "timeseries/common/ts_engine.h"
#include "timeseries/tsb_wcd/wcd_parameters.h"
#include "timeseries/tsb_wcd/wcd_run.h"

int main(int argc, char** argv) {
  tg::wcd::WcdParameters p;
  return tg::ts::run_ts_engine(argc, argv, "TSB_WCD.tvi", tg::wcd::wcd_group_spec(p),
                               [&](tg::EngineFrame& frame) { tg::wcd::run_wcd(frame, p); });
}
