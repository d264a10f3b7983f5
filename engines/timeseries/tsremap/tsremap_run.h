// The steps of a TsRemap run after the control group is read.
#pragma once

#include "common/engine_frame.h"
#include "timeseries/tsremap/tsremap_parameters.h"

namespace tg::tsremap {

// Checks the inputs, enters the output folder, reads the ratio file and
// corrects every series file into <header><name><footer>.csv; the results
// replace the earlier ones together once every series is done. `from_argument`
// is false when the control file was not named on the command line: the
// results then go to the program's folder.
void run_tsremap(const EngineFrame& frame, TsRemapParameters& p, bool from_argument);

}  // namespace tg::tsremap
