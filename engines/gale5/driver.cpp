// calug_p13: the driver of Gale5, and its main program.
#include "gale5/driver.h"

#include "common/console.h"
#include "common/engine_frame.h"
#include "common/error.h"
#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/random.h"
#include "common/text.h"
#include "gale5/input_checks.h"
#include "gale5/typhoon_counts.h"

namespace tg::gale5 {

void calug_p13(const Gale5Run& run) {
  const Part5Parameters& p = run.p;
  console(FreeLine() << "Input simulation years :" << p.SIMU_YEAR);
  console(FreeLine() << "Input station ID :" << run.g.STATION_ID);
  // Everything the run reads is checked before it replaces a file of an
  // earlier run.
  check_driver_values(run);
  check_output_names(run);
  const std::string time_history = run.R + "o" + run.sid + ".txt";
  const std::vector<int32_t> counts =
      read_typhoon_counts(run.R + "typhoonNumber" + run.sid + ".txt", p.SIMU_YEAR);
  console(FreeLine() << "finish reading typhoon number");
  check_site_inputs(run);

  // The per-typhoon tables hold 100 typhoons a year, and the time-history
  // records years below 100000 and typhoon numbers below 100.
  const bool rebuild = p.TIMEHIS_RUN_FLAG == 1;
  for (std::size_t y = 0; y < counts.size(); ++y) {
    const int32_t n = counts[y];
    if (n > kMaxTyphoonsPerYear || (rebuild && n > 0 && (n >= 100 || y + 1 >= 100000))) {
      throw Error::fatal({(FreeLine() << "error in tyID definition!Check!").str()});
    }
  }

  if (rebuild) {
    step1(run, counts, time_history);
    console(FreeLine() << "finish step1");
  } else {
    console(FreeLine() << "passing step1");
  }

  console(FreeLine() << p.N_SITE << 0);
  run_design_sites(run, counts, time_history);
}

int gale5_main(int argc, char** argv) {
  Part5Parameters p;
  return start_engine(argc, argv, {kControlFileName, GroupSearch::forward}, part5_group_spec(p),
                      [&](EngineFrame& frame) {
                        check_part5_bounds(p, frame.control_file);
                        GeneralGroup& g = frame.general;
                        require_folder(g.OBSFILEPATH);

                        Gale5Run run;
                        run.work_folder = frame.work_folder;
                        run.control_file = frame.control_file;
                        run.sid = trim(station_id_text(g.STATION_ID));
                        // The result folder is a prefix of the file names, as Gale3 writes them.
                        const std::string result_path = trim(p.PART3_RESULTPATH);
                        run.R = result_path.empty() ? frame.work_folder + kDefaultResultFolder
                                                    : to_slash(result_path);
                        std::string result_folder = run.R;
                        create_folder_key(result_folder);

                        load_station_history(g);
                        init_random(g.IS_UNI_SEED_RANDOM, g.UNI_SEED);
                        run.p = std::move(p);
                        run.g = g;
                        if (run.p.IS_CALUG_P13) calug_p13(run);
                      });
}

}  // namespace tg::gale5
