// Gale2's main program: the engine frame with Gale2's own group and folders.
#include "common/engine_frame.h"
#include "common/error_stop.h"
#include "gale2/gale2.h"
#include "common/general.h"
#include "gale2/part2_parameters.h"

namespace tg::gale2 {

int part2_main(int argc, char** argv) {
  Part2Parameters p;
  return start_engine(argc, argv, {"Gale2.tvi", GroupSearch::forward}, part2_group_spec(p), [&](EngineFrame& frame) {
    // dx_min is written as %7.2f: a radius that rounds to 1000.00 km cannot be shown.
    if (!(p.RSIM < 999.995f)) error_stop(kErrorRead, 0, frame.control_file);

    GeneralGroup& g = frame.general;
    require_folder(g.OBSFILEPATH);
    require_folder(g.RDSCTPATH);
    create_folder_key(g.Y2OUTPATH);
    load_station_history(g);

    if (p.IS_COMPACT) run_compact(g, p, frame.work_folder, g.RDSCTPATH, g.Y2OUTPATH);
  });
}

}  // namespace tg::gale2
