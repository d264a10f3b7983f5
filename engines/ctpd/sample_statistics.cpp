/*
 * Reduces samples to means, rescales arrays and single values, evaluates a Weibull density and
 * accumulates a joint histogram. The routines share no state and write only through their
 * arguments. Only the histogram depends on the table search, whose 1-based interval numbers become
 * its cell numbers.
 */
#include "ctpd/sample_statistics.h"

#include <cmath>

#include "ctpd/table_lookup.h"

namespace tg::ctpd {

float arithmetic_mean(std::span<const float> x) {
  double sum = 0;
  for (float v : x) sum += static_cast<double>(v);
  return static_cast<float>(sum / static_cast<double>(x.size()));
}

float geometric_mean(std::span<const float> x) {
  double sum = 0;
  // Summing logarithms keeps a long product from overflowing: 2 and 8 average to ln 4, giving 4.
  for (float v : x) sum += std::log(static_cast<double>(v));
  return static_cast<float>(std::exp(sum / static_cast<double>(x.size())));
}

void normalize_unit_sum(std::span<float> a) {
  double sum = 0;
  for (float v : a) sum += static_cast<double>(v);
  if (sum == 0) return;
  const double inv = 1.0 / sum;
  for (float& v : a) v = static_cast<float>(static_cast<double>(v) * inv);
}

void int_to_real_2d(std::span<const int32_t> k, std::span<float> r) {
  for (std::size_t i = 0; i < k.size() && i < r.size(); ++i) r[i] = static_cast<float>(k[i]);
}

void check_and_scale(float& x, float offset, float scale, float upper, float lower, bool& ok) {
  // Tested before scaling, so the limits are in the units of the incoming x.
  ok = !(x > upper || x < lower);
  x = x * scale + offset;
}

float weibull_pdf(float x, float c, float k) {
  const float r = x / c;
  return (k / c) * std::pow(r, k - 1.0f) * std::exp(-std::pow(r, k));
}

void add_to_joint_histogram(std::span<int32_t> counts, int32_t ni, std::span<const float> A,
                            int32_t nj, std::span<const float> B, float b, float a) {
  int32_t i = 0;
  bool hit = false;
  bisect_sorted(a, A.first(static_cast<std::size_t>(ni + 1)), i, hit);
  // With edges 0, 10, 20, a = 10 is found at 2 and moves to cell 1; a = 0 moves to 0 and is
  // dropped below.
  if (hit) --i;
  int32_t j = 0;
  bool b_hit = false;
  // Also takes b beyond the last edge, which the search would report as 0.
  if (b > at(B, nj)) {
    j = nj;
  } else {
    bisect_sorted(b, B.first(static_cast<std::size_t>(nj + 1)), j, b_hit);
  }
  // Outside the table (or a non-ascending edge list): no cell to count in.
  if (i < 1 || i > ni || j < 1 || j > nj) return;
  auto cell = [&](int32_t ci, int32_t cj) -> int32_t& {
    return counts[static_cast<std::size_t>((ci - 1) + (cj - 1) * ni)];
  };
  // A sample weighs 2 so that an edge hit can be halved in integers; the first edge has no cell
  // before it.
  if (b_hit && j != 1) {
    cell(i, j) += 1;
    cell(i, j - 1) += 1;
  } else {
    cell(i, j) += 2;
  }
}

}  // namespace tg::ctpd
