/*
 * Turns the flags of the part 3 parameters into an ordered list of steps and runs them one after
 * another. gale3_main checks the parameter values, settles the folders, loads the station and sets
 * up the random generator, and only then hands a filled Gale3Run to run_steps. Each step gets that
 * run as const, so a later step sees the results of an earlier one through files, not through the
 * run. The value checks repeat the flag logic of the plan, so the two have to change together.
 */
#include "gale3/driver.h"

#include <utility>

#include <fmt/format.h>

#include "common/console.h"
#include "common/engine_frame.h"
#include "common/error_stop.h"
#include "common/paths.h"
#include "common/random.h"
#include "common/text.h"
#include "gale3/observed_samples.h"
#include "gale3/part3_limits.h"
#include "gale3/steps.h"

namespace tg::gale3 {

std::vector<PlannedStep> step_plan(const Part3Parameters& p) {
  std::vector<PlannedStep> plan;
  if (p.IS_MAKEFILEX1X2) plan.push_back({"MakefileX1X2", &MakefileX1X2, ""});
  // The independent models need only this pair, and the early return means that IS_EIGENV and
  // IS_MODIFY have no effect here. nonODMpara has to come first, because nonODMran reads the
  // parameter file it writes.
  if (!p.USE_ODM) {
    plan.push_back({"nonODMpara", &nonODMpara, "Finish nonODMpara"});
    plan.push_back({"nonODMran", &nonODMran, "Finish nonODMran"});
    return plan;
  }
  // IS_ZFILECHECK counts only inside this branch. With USE_ODM set and the other flags off the
  // plan stays empty, and the run ends without a step.
  if (p.IS_EIGENV) {
    plan.push_back({"run_eigenv", &run_eigenv, ""});
    plan.push_back({"run_mpdf_z", &run_mpdf_z, ""});
    plan.push_back({"run_matrix", &run_matrix, ""});
    plan.push_back({"run_mixed_param", &run_mixed_param, ""});
    plan.push_back({"run_dirds", &run_dirds, ""});
    if (p.IS_ZFILECHECK) plan.push_back({"run_zfilecheck", &run_zfilecheck, ""});
    plan.push_back({"nonODMpara", &nonODMpara, ""});
    plan.push_back({"run_makehfile", &run_makehfile, ""});
    plan.push_back({"run_odm_simulation", &run_odm_simulation, ""});
  }
  if (p.IS_MODIFY) plan.push_back({"run_modify", &run_modify, ""});
  return plan;
}

namespace {

[[noreturn]] void value_stop(const std::string& control_file, const std::string& what) {
  error_stop(kErrorRead, 0, control_file + ": " + what);
}

}  // namespace

void check_part3_values(const Part3Parameters& p, const std::string& control_file) {
  // The observed-sample step divides by the number of years of the period
  // and keeps one count per year in a table of kYearSlots entries.
  if (p.IS_MAKEFILEX1X2) {
    // Both end years count, so 1991 to 2020 gives 30, and a period reversed by one year gives 0
    // and is refused. The subtraction is done in 64 bits so that extreme years cannot overflow.
    const int64_t years = int64_t(p.DB_PERIOD_END) - p.DB_PERIOD_BEGIN + 1;
    if (years < 1 || years > kYearSlots) {
      value_stop(control_file,
                 fmt::format(
                     "DB_PERIOD_BEGIN = {}, DB_PERIOD_END = {}: the period must span 1 to {} years",
                     p.DB_PERIOD_BEGIN, p.DB_PERIOD_END, kYearSlots));
    }
  }
  // True just when the plan holds nonODMran or run_odm_simulation; a run with only IS_MODIFY on
  // the decomposition path passes with any SIMU_YEAR.
  const bool simulates = !p.USE_ODM || p.IS_EIGENV;
  if (simulates && (p.SIMU_YEAR < 1 || p.SIMU_YEAR > kMaxSimulatedYears)) {
    value_stop(control_file,
               fmt::format("SIMU_YEAR = {}: must be 1 to {}", p.SIMU_YEAR, kMaxSimulatedYears));
  }
  // Every model step but the observed samples maps the signed distance
  // between -DS_MIN and +DS_MIN onto 0..1.
  const bool fits = !p.USE_ODM || p.IS_EIGENV || p.IS_MODIFY;
  if (fits && !ds_min_in_range(p.DS_MIN)) {
    value_stop(control_file,
               fmt::format("DS_MIN = {}: must be above 0 and at most {} km", p.DS_MIN, kMaxDsMin));
  }
  // The lower limits of the generated dp, rm and cc are taken as common
  // logarithms, which the models keep within 10^5; 0 sets no limit.
  const std::pair<const char*, float> limits[] = {
      {"DP_MIN", p.DP_MIN}, {"RM_MIN", p.RM_MIN}, {"CC_MIN", p.CC_MIN}};
  for (const auto& [key, value] : limits) {
    if (fits && !parameter_min_in_range(value)) {
      value_stop(control_file, fmt::format("{} = {}: must be 0 (no limit) or above, below {}", key,
                                           value, kMaxParameterMin));
    }
  }
}

void run_steps(const Gale3Run& run) {
  for (const PlannedStep& step : step_plan(run.p)) {
    step.run(run);
    if (!step.finish_line.empty()) console(FreeLine() << step.finish_line);
  }
}

int gale3_main(int argc, char** argv) {
  Part3Parameters p;
  return start_engine(argc, argv, {"Gale3.tvi", GroupSearch::forward}, part3_group_spec(p),
                      [&](EngineFrame& frame) {
                        // Comes first so that a bad value stops the run before the result folder
                        // is created.
                        check_part3_values(p, frame.control_file);

                        GeneralGroup& g = frame.general;
                        normalise_folder_key(g.OBSFILEPATH);
                        normalise_folder_key(g.Y2OUTPATH);
                        require_folder(g.OBSFILEPATH);
                        require_folder(g.Y2OUTPATH);

                        Gale3Run run;
                        run.work_folder = frame.work_folder;
                        run.R = to_slash(trim(p.RESULTPATH));
                        // An empty RESULTPATH falls back to a folder under the work folder.
                        if (run.R.empty()) run.R = frame.work_folder + "Output_Part3/";
                        ensure_folder(run.R);

                        run.sid = trim(station_id_text(g.STATION_ID));
                        load_station_history(g);
                        init_random(g.IS_UNI_SEED_RANDOM, g.UNI_SEED);
                        select_simulation_generator(g.UNI_SEED_TYPE);
                        run.p = p;
                        // Copied only now, so that the steps see the normalised folder keys.
                        run.g = g;
                        run_steps(run);
                      });
}

}  // namespace tg::gale3
