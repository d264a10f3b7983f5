// The start-up and end shared by the time-series composition engines, and the
// default widths of the numbers they write without an explicit one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/control_group.h"
#include "common/engine_frame.h"

namespace tg::ts {

// Runs a time-series engine and returns its exit code. The control file is
// argument 1 (else `default_control_file` in the current folder, a name with
// static storage); its folder becomes the current folder and "control file is
// [<path>]" is printed. GENERAL is read for IS_PAUSE only: its absence or a
// failed read is accepted and no station number is required. Then
// `own_group` is read from the start of the file (failure: code 2 naming the
// control file) and `steps` runs. The engine returns to its start folder and
// waits for Enter when IS_PAUSE is true; errors end as engine_frame.h says.
// Console lines are batched (console.h).
int run_ts_engine(int argc, char** argv, std::string_view default_control_file,
                  const GroupSpec& own_group, const std::function<void(EngineFrame&)>& steps);

// Numbers written without an explicit width: a 32-bit integer right-aligned
// in 12 columns, a 64-bit integer in 23, a single-precision real in 15
// columns with 7 decimals.
std::string ts_int(int32_t value);
std::string ts_int64(int64_t value);
std::string ts_real(float value);

}  // namespace tg::ts
