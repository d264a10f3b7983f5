// The parameter modification: each column of the simulated rows replaced by
// the quantiles of its independent model at the ranks of its values.
#pragma once

#include <array>
#include <string>

#include "gale3/part3_parameters.h"

namespace tg::gale3 {

// The independent models as the modification keeps them (double): rows dp,
// rm, cc, dir of an, bn, aw, bw, k, and the distance coefficient.
struct ModifyModel {
  std::array<std::array<double, 5>, 4> row{};
  double aDs = 0;
};

// Corrects modified/dprma<sid>.txt by the models of <sid>nonODMpara.txt into
// modified/drc-af<sid>.txt, for the station text `run.sid`.
// A missing parameter or simulation file, or one whose first line cannot be
// read, is error stop 1 naming it; an unreadable row is error stop 2.
void modify_params(const Gale3Run& run);

}  // namespace tg::gale3
