// The mixed normal/Weibull distribution of dp, rm and cc and its inverse by
// bisection. x is the base-10 logarithm of the parameter value.
#pragma once

#include "common/bisection_tree.h"

namespace tg::gale3 {

// F(x) = k·Φ((x − bn)/an) + (1 − k)·(1 − exp(−(10^x / bw)^aw)), in single
// precision: a normal law of log10 of the value mixed with a Weibull law of
// the value itself.
float mixed_cdf(float x, float an, float bn, float aw, float bw, float k);

using MixedCdf = float (*)(float x, float an, float bn, float aw, float bw, float k);

// The x in [x1, x2] with f(x) = u, to within xacc, by bisection. A u outside
// [f(x1), f(x2)] prints a diagnostic and gives the bracket end on the side of
// u (x1 below, x2 above). 40 halvings without convergence end the run with
// exit code 255.
float rtbis_mixed(MixedCdf f, float x1, float x2, float xacc, float u, float an, float bn, float aw,
                  float bw, float k);

// The bracket and accuracy every caller of the engine uses.
inline constexpr float kMixedLow = -1.0f;
inline constexpr float kMixedHigh = 5.0f;
inline constexpr float kMixedAcc = 1.0e-6f;

// rtbis_mixed(mixed_cdf, -1, 5, 1e-6, u, model) for one model and many u,
// with the same result bit for bit. Every search walks the same tree of
// midpoints from the lower end, so the distribution values at the upper
// levels of that tree are kept and reused by later searches.
class MixedQuantile {
 public:
  MixedQuantile(float an, float bn, float aw, float bw, float k);
  float operator()(float u);

 private:
  static constexpr int kKeptLevels = 14;
  float an_, bn_, aw_, bw_, k_;
  float f_low_, f_high_;  // F at the two ends
  MidpointTree tree_;
};

// Error function in single precision from the Chebyshev fit of erfc
// (fractional error below 1.2e-7).
float erf_r4(float x);

}  // namespace tg::gale3
