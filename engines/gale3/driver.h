// The order in which Gale3 runs its steps, and the run itself.
#pragma once

#include <string>
#include <vector>

#include "engine_frame.h"
#include "part3_parameters.h"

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

// Runs the planned steps and ends the process. The independent path ends
// right after its steps (Enter wait when IS_PAUSE, exit code 0) without going
// back to the start folder; the decomposition path ends through the frame.
[[noreturn]] void run_steps(const Gale3Run& run, const EngineFrame& frame);

}  // namespace tg::gale3
