// The order in which Gale3 runs its steps, and the run itself.
#pragma once

#include <string>
#include <vector>

#include "common/engine_frame.h"
#include "common/extreme_value.h"
#include "gale3/part3_parameters.h"

namespace tg::gale3 {

// One step of a run: its routine and the console line written after it
// (empty for none).
struct PlannedStep {
  std::string name;
  void (*run)(const Gale3Run&) = nullptr;
  std::string finish_line;
};

// The steps the flags ask for, in the order they run.
std::vector<PlannedStep> step_plan(const Part3Parameters& p);

// Checks the values of PART3_PARAMETERS that the planned steps need, before
// any file is written: the period of the observed samples (1 to kYearSlots
// years), SIMU_YEAR (1 to kMaxSimulatedYears) when a simulation runs, and
// DS_MIN (above 0, at most kMaxDsMin) and DP_MIN, RM_MIN, CC_MIN (0 for no
// bound, below kMaxParameterMin) when a model step runs (part3_limits.h). A value out of
// range is error stop 2 naming the control file and the key.
void check_part3_values(const Part3Parameters& p, const std::string& control_file);

// Runs the planned steps.
void run_steps(const Gale3Run& run);

// Gale3's main program; returns the exit code.
int gale3_main(int argc, char** argv);

}  // namespace tg::gale3
