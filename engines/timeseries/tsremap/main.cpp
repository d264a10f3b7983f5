// TsRemap: corrects wind time series by direction with the wind-speed ratio,
// direction change and gust coefficient of a site comparison result, writing
// a corrected copy of each series.
//
//   TsRemap [<control file>]     (default: TsRemapDesk.tvi in the current folder)

#include "common/console.h"
#include "common/engine_frame.h"
#include "timeseries/common/ts_pause.h"
#include "timeseries/tsremap/tsremap_parameters.h"
#include "timeseries/tsremap/tsremap_run.h"

int main(int argc, char** argv) {
  tg::ts::init_pause_flag();
  tg::tsremap::TsRemapParameters p;
  tg::EngineOptions options("TsRemapDesk.tvi", tg::GroupSearch::from_start);
  options.general_optional = true;
  options.announce_control_file = true;
  tg::set_console_batching(true);  // many lines, nothing on standard error
  const bool from_argument = argc > 1;
  return tg::start_engine(
      argc, argv, options, tg::tsremap::tsremap_group_spec(p),
      [&](tg::EngineFrame& frame) { tg::tsremap::run_tsremap(frame, p, from_argument); });
}
