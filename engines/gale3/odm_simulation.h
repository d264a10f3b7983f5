// The decomposition-based simulation: SIMU_YEAR years of typhoons drawn from
// the site model h<sid>.txt, written to modified/dprma<sid>.txt.
#pragma once

#include <array>
#include <string>

#include "gale3/part3_parameters.h"

namespace tg::gale3 {

// The site model as the simulation uses it (single precision).
struct OdmModel {
  float Oc = 0, aDs = 0, aDir = 0, bDir = 0;
  std::array<std::array<float, 5>, 5> P{};  // margins of z1..z5: an, bn, au, bu, k
  std::array<float, 5> m{};                 // mean vector
  std::array<std::array<float, 5>, 5> E{};  // inverse matrix, E[i][j] = row i, number j
};

// Reads h<sid>.txt; error stop 1 when it is missing, 2 when a number or line
// cannot be read.
OdmModel read_odm_model(const std::string& path);

// One typhoon: z1..z4 from their normal probability-paper lines (platform
// generator), z5 from its uniform line (the chosen generator), x = zE + m.
std::array<float, 5> gen_odm_vector(const OdmModel& model);

// The whole step for the station text `run.sid`, `years` years and the model
// in `step4_folder`.
void odm_simulation(const Gale3Run& run, int32_t years, const std::string& step4_folder);

}  // namespace tg::gale3
