#include "common/extreme_value.h"

#include <cmath>

namespace tg {

float array_mean(std::span<const float> x) {
  if (x.empty()) return 0.0f;
  float sum = 0.0f;
  for (float v : x) sum = sum + v;
  return sum / static_cast<float>(x.size());
}

float array_rms_dev(std::span<const float> x) {
  if (x.empty()) return 0.0f;
  const float mean = array_mean(x);
  float sum = 0.0f;
  for (float v : x) {
    const float d = v - mean;
    sum = sum + d * d;
  }
  return std::sqrt(sum / static_cast<float>(x.size()));
}

void gumbel_variate_rp(int32_t T, float& F, float& y) {
  F = 0.0f;
  y = 0.0f;
  if (T <= 0) return;
  F = static_cast<float>(1.0 - 1.0 / static_cast<double>(T));
  y = -std::log(-std::log(F));
}

void gumbel_variate_pp(int32_t N, int32_t i, float& F, float& y) {
  F = 0.0f;
  y = 0.0f;
  if (N <= 0 || i <= 0) return;
  // N + 1 formed in double: the same value, and no overflow at the largest N.
  F = static_cast<float>(static_cast<double>(i) / (static_cast<double>(N) + 1.0));
  y = -std::log(-std::log(F));
}

float sigma_n_period(int32_t n) {
  // n - 21 in 64 bits: the same value, and no overflow at the smallest n.
  const float years = static_cast<float>(static_cast<int64_t>(n) - 21);
  return 0.0004f * std::exp(-0.2f * years) + 0.031f;
}

float gumbel_quantile_var(float y, int32_t n, float s, float ybar) {
  const float d = y - ybar;
  return s * s / static_cast<float>(n) * (1.0f + 0.885f * d + 0.6687f * (d * d));
}

}  // namespace tg
