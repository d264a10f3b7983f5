// Small extreme-value statistics routines in single precision: sample mean
// and root-mean-square deviation, Gumbel reduced variates, the relative
// error of the yearly typhoon count and the variance of a Gumbel quantile.
#pragma once

#include <cstdint>
#include <span>

namespace tg {

// Longest simulation, years: the site wind engine numbers the simulated years
// in five digits. A sample of annual maxima holds at most this many.
inline constexpr int32_t kMaxSimulatedYears = 99999;

// Mean of the values summed in index order; 0 for an empty array.
float array_mean(std::span<const float> x);
// sqrt(sum (x - mean)^2 / n), divisor n; 0 for an empty array.
float array_rms_dev(std::span<const float> x);
// Return period T years: F = 1 - 1/T, y = -ln(-ln F); both 0 when T <= 0.
void gumbel_variate_rp(int32_t T, float& F, float& y);
// Plotting position of rank i in N: F = i / (N + 1), y = -ln(-ln F); both 0
// when N <= 0 or i <= 0.
void gumbel_variate_pp(int32_t N, int32_t i, float& F, float& y);
// 0.0004 exp(-0.2 (n - 21)) + 0.031 for a database period of n years.
float sigma_n_period(int32_t n);
// (s^2 / n) (1 + 0.885 (y - ybar) + 0.6687 (y - ybar)^2).
float gumbel_quantile_var(float y, int32_t n, float s, float ybar);

}  // namespace tg
