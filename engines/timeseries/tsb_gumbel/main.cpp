// TSB_Gumbel: for each site, the modified Gumbel table of its typhoon annual
// maxima (<LABEL>_mg_tc.dat) and its composition with the seasonal annual
// maxima (<LABEL>_ModifiedGumbel.csv).
//
//   TSB_Gumbel [<control file>]     (default: TSB_Gumbel.tvi in the current folder)

#include <memory>

#include "common/console.h"
#include "common/engine_frame.h"
#include "timeseries/tsb_gumbel/gumbel_run.h"

int main(int argc, char** argv) {
  // The parameters hold 1000 site records: kept off the stack.
  auto p = std::make_unique<tg::gumbel::GumbelParameters>();
  tg::EngineOptions options("TSB_Gumbel.tvi", tg::GroupSearch::from_start);
  options.general_optional = true;
  options.announce_control_file = true;
  tg::set_console_batching(true);  // many lines, nothing on standard error
  options.banner = "TSB_Gumbel start";
  return tg::start_engine(argc, argv, options, tg::gumbel::gumbel_group_spec(*p),
                          [&](tg::EngineFrame& frame) { tg::gumbel::run_gumbel(frame, *p); });
}
