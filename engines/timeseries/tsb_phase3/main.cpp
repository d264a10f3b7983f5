// TSB_Phase3: for each site, the composition of the simulated typhoon annual
// maxima with the seasonal annual maxima, written as a composition table.
//
//   TSB_Phase3 [<control file>]     (default: TSB_Phase3.tvi in the current folder)

#include <memory>

#include "timeseries/common/ts_engine.h"
#include "timeseries/tsb_phase3/phase3_run.h"

int main(int argc, char** argv) {
  // 1000 site records: kept off the stack.
  auto p = std::make_unique<tg::phase3::Phase3Parameters>();
  return tg::ts::run_ts_engine(argc, argv, "TSB_Phase3.tvi", tg::phase3::phase3_group_spec(*p),
                               [&](tg::EngineFrame& frame) { tg::phase3::run_phase3(frame, *p); });
}
