// The steps of Gale3, in the order the driver runs them. Each lives in a file
// of its own (named after the step) and reads its inputs from the result tree.
#pragma once

#include "gale3/part3_parameters.h"

namespace tg::gale3 {

// Observed samples from the closest-approach list.
void MakefileX1X2(const Gale3Run& run);
// Decomposition path.
void run_eigenv(const Gale3Run& run);
void run_mpdf_z(const Gale3Run& run);
void run_matrix(const Gale3Run& run);
void run_mixed_param(const Gale3Run& run);
void run_dirds(const Gale3Run& run);
void run_zfilecheck(const Gale3Run& run);
void run_makehfile(const Gale3Run& run);
void run_odm_simulation(const Gale3Run& run);
void run_modify(const Gale3Run& run);
// Both paths.
void nonODMpara(const Gale3Run& run);
// Independent path.
void nonODMran(const Gale3Run& run);

}  // namespace tg::gale3
