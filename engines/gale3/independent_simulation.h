// The independent random generation: SIMU_YEAR years of typhoons whose five
// parameters are drawn one by one from their own fitted models, written to
// nonODMonly/dprma<sid>.txt.
#pragma once

#include <array>
#include <string>

#include "gale3/mixed_distribution.h"
#include "gale3/part3_parameters.h"

namespace tg::gale3 {

// The independent models as the generation reads them (single precision):
// rows dp, rm, cc, dir of an, bn, aw, bw, k, and the distance coefficient.
struct NonOdmModel {
  std::array<std::array<float, 5>, 4> row{};
  float aDs = 0;
};

// Reads <sid>nonODMpara.txt (header, four rows, aDs) and prints each row.
// Error stop 1 when missing, 2 when a number cannot be read.
NonOdmModel read_nonodm_model(const std::string& path);

// The inverses of the mixed models of dp, rm and cc.
std::array<MixedQuantile, 3> mixed_quantiles(const NonOdmModel& model);

// One typhoon: x1..x3 by inverting the mixed models, x4 from the normal model
// of dir, x5 from the quadratic quantile of the distance, then the limits.
std::array<float, 5> gen_nonodm_vector(const NonOdmModel& model,
                                       std::array<MixedQuantile, 3>& quantile,
                                       const Part3Parameters& p);

void nonODMranMain(const Gale3Run& run, int32_t years, const std::string& step5_folder,
                   const std::string& nonodm_folder);

}  // namespace tg::gale3
