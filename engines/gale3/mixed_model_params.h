// The independent model of one closest-approach parameter: a normal law of
// log10 of the value mixed with a Weibull law of the value itself.
#pragma once

namespace tg::gale3 {

struct MixedModelParams {
  double an = 0;  // standard deviation of the normal part (log10 scale; dir: degrees)
  double bn = 0;  // mean of the normal part (same scale)
  double aw = 0;  // Weibull shape of the linear value
  double bw = 0;  // Weibull scale of the linear value
  double k = 0;   // weight of the normal part
};

}  // namespace tg::gale3
