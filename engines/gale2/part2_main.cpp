// Gale2's main program: the engine frame with Gale2's own group and folders.
#include "common/engine_frame.h"
#include "gale2/gale2.h"
#include "common/general.h"
#include "gale2/part2_parameters.h"

namespace tg::gale2 {

int part2_main(int argc, char** argv) {
  Part2Parameters p;
  return start_engine(argc, argv, {"Gale2.tvi", GroupSearch::forward}, part2_group_spec(p), [&](EngineFrame& frame) {
    check_part2_parameters(p, frame.control_file);

    GeneralGroup& g = frame.general;
    require_folder(g.OBSFILEPATH);
    require_folder(g.RDSCTPATH);
    create_folder_key(g.Y2OUTPATH);
    load_station_history(g);

    if (p.IS_COMPACT) run_compact(g, p, frame.work_folder, g.RDSCTPATH, g.Y2OUTPATH, frame.control_file);
  });
}

}  // namespace tg::gale2
