// The run of TSB_Rirud1 after its control file is read: folders, the checks of
// every input, the division of each observation file and ymax.dat.
#pragma once

#include "common/engine_frame.h"
#include "timeseries/tsb_rirud1/rirud1_parameters.h"

namespace tg::rirud1 {

// The current folder is the control file's folder on entry. OUTPUT_FOLDER
// (relative to it) must exist and becomes the current folder; relative input
// paths are taken from it. Every observation file and the closest-approach
// time file must exist and each observation file must begin its data in the
// period before any output is touched. The work folder is OUTPUT_FOLDER, or
// its sub-folder DESCRIPTION (created when missing); it receives the per-year
// and combined CSV files and ymax.dat, which replace the earlier results
// together once every file is divided. Errors are tg::Error stops: 1 for a
// missing folder or file or an output that cannot be created, 2 for a bad
// control value or input line or a result named like an input, another result
// or a folder, 4 for a sub-folder that cannot be created.
void run_rirud1(const EngineFrame& frame, Rirud1Parameters& p);

}  // namespace tg::rirud1
