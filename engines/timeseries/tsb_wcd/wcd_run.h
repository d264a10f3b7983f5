// The steps of a TSB_WCD run after start-up.
#pragma once

#include "common/engine_frame.h"
#include "timeseries/tsb_wcd/wcd_parameters.h"

namespace tg::wcd {

// Checks the control values, enters OUTPUT_FOLDER, checks the inputs and runs
// the class division into <prefix>ws_class.dat, which replaces the earlier
// result only when the division succeeds. A division that returns a non-zero
// status ends with error stop -1 carrying it; a class count above kMaxClasses
// with error stop 3 before anything is allocated.
void run_wcd(const EngineFrame& frame, WcdParameters& p);

}  // namespace tg::wcd
