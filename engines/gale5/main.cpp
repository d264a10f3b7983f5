// Gale5, the site wind engine: gradient and surface wind of the simulated
// typhoons at the design sites, with their annual and per-typhoon maxima.
#include "driver.h"
#include "engine_frame.h"
#include "error_stop.h"
#include "general.h"
#include "paths.h"
#include "random.h"
#include "text.h"

int main(int argc, char** argv) {
  using namespace tg;
  using namespace tg::gale5;
  set_general_defaults();
  set_part5_defaults();
  const EngineFrame frame = start_engine(argc, argv, kControlFileName, part5_group_spec(), GroupSearch::forward);
  check_part5_bounds(frame.control_file);
  require_folder(general().OBSFILEPATH);

  Part5Parameters& p = part5();
  Gale5Run run;
  run.work_folder = frame.work_folder;
  run.control_file = frame.control_file;
  run.sid = trim(station_id_text(general().STATION_ID));
  // The result folder is a prefix of the file names, as Gale3 writes them.
  const std::string result_path = trim(p.PART3_RESULTPATH);
  run.R = result_path.empty() ? frame.work_folder + kDefaultResultFolder : to_slash(result_path);
  std::string result_folder = run.R;
  create_folder_key(result_folder);

  load_station_history();
  init_random(general().IS_UNI_SEED_RANDOM, general().UNI_SEED);
  if (p.IS_CALUG_P13) calug_p13(run);
  finish_engine(frame);
}
