#include "driver.h"

#include "console.h"
#include "general.h"
#include "steps.h"

namespace tg::gale3 {

std::vector<PlannedStep> step_plan(const Part3Parameters& p) {
  std::vector<PlannedStep> plan;
  if (p.IS_MAKEFILEX1X2) plan.push_back({"MakefileX1X2", &MakefileX1X2, ""});
  if (!p.USE_ODM) {
    plan.push_back({"nonODMpara", &nonODMpara, "Finish nonODMpara"});
    plan.push_back({"nonODMran", &nonODMran, "Finish nonODMran"});
    return plan;
  }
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

void run_steps(const Gale3Run& run, const EngineFrame& frame) {
  for (const PlannedStep& step : step_plan(part3())) {
    step.run(run);
    if (!step.finish_line.empty()) console(FreeLine() << step.finish_line);
  }
  if (!part3().USE_ODM) {
    if (general().IS_PAUSE) wait_for_enter();
    engine_exit(0);
  }
  finish_engine(frame);
}

}  // namespace tg::gale3
