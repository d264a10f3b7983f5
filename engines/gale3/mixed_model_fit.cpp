/*
 * Fits the normal weight of the mixture by trying 1001 fixed weights and keeping the one with the
 * smallest misfit. The other four parameters come ready in m, and erf_r8 supplies the normal part.
 * Terms are rounded to single precision on the way, so changing a cast can change which weight
 * wins.
 */
#include "gale3/mixed_model_fit.h"

#include <cmath>

namespace tg::gale3 {

double sd_from_variance(double variance) { return variance > 0 ? std::sqrt(variance) : 0.0; }

double erf_r8(double x) {
  // Chebyshev fit of erfc (fractional error below 1.2e-7); the coefficients
  // are the single-precision values, widened.
  const double z = std::fabs(x);
  const double t = 1.0 / (1.0 + double(0.5f) * z);
  const double poly =
      double(1.00002368f) +
      t * (double(0.37409196f) +
           t * (double(0.09678418f) +
                t * (double(-0.18628806f) +
                     t * (double(0.27886807f) +
                          t * (double(-1.13520398f) +
                               t * (double(1.48851587f) +
                                    t * (double(-0.82215223f) + t * double(0.17087277f))))))));
  double erfc = t * std::exp(-z * z - double(1.26551223f) + t * poly);
  // The fit is evaluated at |x|; erfc(-z) = 2 - erfc(z) gives the negative side.
  if (x < 0) erfc = 2.0 - erfc;
  return 1.0 - erfc;
}

WeightFit search_normal_weight(std::span<const double> sorted_log, const MixedModelParams& m) {
  const double sqrt2 = static_cast<double>(std::sqrt(2.0f));
  const std::size_t n = sorted_log.size();
  WeightFit best;
  for (int step = 1; step <= 1001; ++step) {
    // Computed from the integer step rather than summed, so the ends 0 and 1 are exact.
    const double w = static_cast<double>(step - 1) / 1000.0;
    float s = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
      const double x = sorted_log[i];
      const auto fw = static_cast<float>(1.0 - std::exp(-std::pow(std::pow(10.0, x) / m.bw, m.aw)));
      const auto fn = static_cast<float>(0.5 * (erf_r8((x - m.bn) / (m.an * sqrt2)) + 1.0));
      // Dividing by n + 1 keeps p off 0 and 1, where the divisor log(q) * q would vanish: n = 4
      // gives 0.2, 0.4, 0.6, 0.8.
      const float p = static_cast<float>(i + 1) / static_cast<float>(n + 1);
      const auto e =
          static_cast<float>(w * static_cast<double>(fn) + (1.0 - w) * static_cast<double>(fw) -
                             static_cast<double>(p));
      const float q = 1.0f - p;
      const float r = -e / (std::log(q) * q);
      s += r * r;
    }
    // A not-a-number sum fails this test; if no sum is below 1e7, the result keeps its initial
    // misfit and weight 0.
    if (best.misfit > static_cast<double>(s)) {
      best.misfit = static_cast<double>(s);
      best.weight = w;
    }
  }
  return best;
}

}  // namespace tg::gale3
