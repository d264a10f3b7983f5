// calug_p13: the driver of Gale5.
#include "console.h"
#include "driver.h"
#include "free_format.h"
#include "general.h"
#include "typhoon_counts.h"

namespace tg::gale5 {

void calug_p13(const Gale5Run& run) {
  const Part5Parameters& p = part5();
  console(FreeLine() << "Input simulation years :" << p.SIMU_YEAR);
  console(FreeLine() << "Input station ID :" << general().STATION_ID);
  const std::string time_history = run.R + "o" + run.sid + ".txt";
  // The same counts go to step1 and to run_design_sites, so both work from one set of typhoon
  // numbers.
  const std::vector<int32_t> counts = read_typhoon_counts(run.R + "typhoonNumber" + run.sid + ".txt", p.SIMU_YEAR);
  console(FreeLine() << "finish reading typhoon number");

  // With a flag other than 1 the time-history file stays as it is, and the sites read what already
  // stands under that name.
  if (p.TIMEHIS_RUN_FLAG == 1) {
    step1(run, counts, time_history);
    console(FreeLine() << "finish step1");
  } else {
    console(FreeLine() << "passing step1");
  }
  // The per-typhoon tables hold 100 typhoons a year (step1 stops at 100).
  for (int32_t n : counts) {
    // A count equal to kMaxTyphoonsPerYear passes; the first larger one ends the run before any
    // site is computed.
    if (n > kMaxTyphoonsPerYear) {
      console(FreeLine() << "error in tyID definition!Check!");
      engine_exit(255);
    }
  }

  console(FreeLine() << p.N_SITE << 0);
  run_design_sites(run, counts, time_history);
}

}  // namespace tg::gale5
