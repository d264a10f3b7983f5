// GaleGround: the annual maximum gradient and ground wind speeds that the
// historical typhoons brought to one station.
//
//   GaleGround [<control file>]     (default: GaleGround.tvi in the current folder)

#include "annual_max_wind.h"
#include "engine_frame.h"
#include "general.h"
#include "random.h"
#include "vground_parameters.h"

namespace {

[[noreturn]] void vground_main(int argc, char** argv) {
  using namespace tg;
  using namespace tg::galeground;
  set_general_defaults();
  set_vground_defaults();
  const EngineFrame frame =
      start_engine(argc, argv, "GaleGround.tvi", vground_group_spec(), GroupSearch::from_start);

  GeneralGroup& g = general();
  VgroundParameters& p = vground();
  // All four are normalised before the first is tested. A key left blank
  // names no folder and fails its test.
  for (std::string* key : {&g.OBSFILEPATH, &g.Y2OUTPATH, &g.RDSCTPATH, &p.PART3_RESULTPATH})
    normalise_folder_key(*key);
  for (std::string* key : {&g.OBSFILEPATH, &g.Y2OUTPATH, &g.RDSCTPATH, &p.PART3_RESULTPATH})
    require_folder(*key);

  load_station_history();
  init_random(g.IS_UNI_SEED_RANDOM, g.UNI_SEED);
  annual_max_wind(frame.work_folder, g.Y2OUTPATH, g.RDSCTPATH, p.PART3_RESULTPATH);
  finish_engine(frame);
}

}  // namespace

int main(int argc, char** argv) { vground_main(argc, argv); }
