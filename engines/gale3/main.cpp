// Gale3: fits statistical models to the closest-approach parameters of one
// site and simulates synthetic typhoon years.
#include <string>

#include "driver.h"
#include "engine_frame.h"
#include "error_stop.h"
#include "MakefileX1X2.h"
#include "general.h"
#include "part3_parameters.h"
#include "paths.h"
#include "random.h"
#include "text.h"

int main(int argc, char** argv) {
  using namespace tg;
  using namespace tg::gale3;

  set_general_defaults();
  set_part3_defaults();
  const EngineFrame frame = start_engine(argc, argv, "Gale3.tvi", part3_group_spec(), GroupSearch::forward);

  // The observed-sample step divides by the number of years of the period and
  // keeps one count per year in a table of kYearSlots entries.
  const Part3Parameters& p = part3();
  if (p.IS_MAKEFILEX1X2) {
    const int64_t years = int64_t(p.DB_PERIOD_END) - p.DB_PERIOD_BEGIN + 1;
    if (years < 1 || years > kYearSlots) error_stop(kErrorRead, 0, frame.control_file);
  }

  GeneralGroup& g = general();
  normalise_folder_key(g.OBSFILEPATH);
  normalise_folder_key(g.Y2OUTPATH);
  require_folder(g.OBSFILEPATH);
  require_folder(g.Y2OUTPATH);

  Gale3Run run;
  run.work_folder = frame.work_folder;
  run.R = to_slash(trim(p.RESULTPATH));
  if (run.R.empty()) run.R = frame.work_folder + "Output_Part3/";
  ensure_folder(run.R);

  run.sid = trim(station_id_text(g.STATION_ID));
  load_station_history();
  init_random(g.IS_UNI_SEED_RANDOM, g.UNI_SEED);

  run_steps(run, frame);
}
