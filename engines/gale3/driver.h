// The order in which Gale3 runs its steps, and the run itself.
#pragma once

#include <string>
#include <vector>

#include "common/engine_frame.h"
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

// Runs the planned steps.
void run_steps(const Gale3Run& run);

// Gale3's main program; returns the exit code.
int gale3_main(int argc, char** argv);

}  // namespace tg::gale3
