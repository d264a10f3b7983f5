// TSB_RodizAze: the uncertainty of the composed recurrence wind speed of each
// site, from TSB_Phase3's tables (MCS) or TSB_Gumbel's (MCP).
//
//   TSB_RodizAze [<control file>]   (default: TSB_RodizAze.tvi in the current folder)

#include <memory>

#include "common/console.h"
#include "common/engine_frame.h"
#include "timeseries/tsb_rodizaze/rodizaze_run.h"

int main(int argc, char** argv) {
  // 1000 site records: kept off the stack.
  auto p = std::make_unique<tg::rodizaze::RodizAzeParameters>();
  tg::EngineOptions options("TSB_RodizAze.tvi", tg::GroupSearch::from_start);
  options.general_optional = true;
  options.announce_control_file = true;
  tg::set_console_batching(true);  // many lines, nothing on standard error
  options.banner = "TSB_RodizAze start";
  return tg::start_engine(argc, argv, options, tg::rodizaze::rodizaze_group_spec(*p),
                          [&](tg::EngineFrame& frame) { tg::rodizaze::run_rodizaze(frame, *p); });
}
