// Gale2's main program: the engine frame with Gale2's own group and folders.
#include "console.h"
#include "engine_frame.h"
#include "error_stop.h"
#include "gale2.h"
#include "general.h"
#include "part2_parameters.h"

namespace tg::gale2 {

void part2_main(int argc, char** argv) {
  set_general_defaults();
  set_part2_defaults();
  const EngineFrame frame = start_engine(argc, argv, "Gale2.tvi", part2_group_spec(), GroupSearch::forward);
  // dx_min is written as %7.2f: a radius that rounds to 1000.00 km cannot be shown.
  if (!(part2().RSIM < 999.995f)) error_stop(kErrorRead, 0, frame.control_file);

  GeneralGroup& g = general();
  require_folder(g.OBSFILEPATH);
  require_folder(g.RDSCTPATH);
  create_folder_key(g.Y2OUTPATH);
  load_station_history();

  if (part2().IS_COMPACT) run_compact(frame.work_folder, g.RDSCTPATH, g.Y2OUTPATH);
  finish_engine(frame);
}

}  // namespace tg::gale2
