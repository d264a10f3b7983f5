// The quadratic quantile model of the signed closest distance:
// Q(p) = D·(2p − 1) + a·(p² − p), from −D at p = 0 to +D at p = 1, where D is
// DS_MIN and a the site's coefficient aDs (a = 0: uniform on [−D, D]).
#pragma once

namespace tg::gale3 {

inline double ds_quantile(double p, float ds_min, double a_ds) {
  return static_cast<double>(ds_min) * (2.0 * p - 1.0) + a_ds * (p * p - p);
}

// The coefficient a that puts Q through the distance x at the plotting
// position p (0 < p < 1). 2·D is formed in single precision.
inline double ds_coefficient(double x, double p, float ds_min) {
  const float two_d = 2.0f * ds_min;
  return (static_cast<double>(ds_min) + x - static_cast<double>(two_d) * p) / (p * p - p);
}

}  // namespace tg::gale3
