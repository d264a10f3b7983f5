/*
 * Finds the interval of a table that holds a value and interpolates within it, with small
 * weighting and area formulas beside it. The search returns a 1-based index, 0 outside the table,
 * or -1 for descending entries. Both the hit test and the interpolation build on that result.
 */
#include "ctpd/table_lookup.h"

#include <cstddef>

namespace tg::ctpd {

int32_t locate_sorted(float x, std::span<const float> t) {
  const auto n = static_cast<int32_t>(t.size());
  if (n < 1) return 0;
  // Settled first because the bisection reads entry mid + 1 and needs x below the last entry.
  if (x == at(t, n)) return n;
  if (x > at(t, n) || x < at(t, 1)) return 0;
  for (int32_t i = 1; i < n; ++i)
    if (at(t, i + 1) - at(t, i) < 0) return -1;
  int32_t lo = 1;
  int32_t hi = n;
  // Keeps t(lo) <= x < t(hi). Among equal inner entries the last wins: 2 in 1, 2, 2, 4 gives 3.
  for (;;) {
    const int32_t mid = (lo + hi) / 2;
    if (at(t, mid) <= x && x < at(t, mid + 1)) return mid;
    if (at(t, mid + 1) <= x)
      lo = mid;
    else
      hi = mid;
  }
}

void bisect_sorted(float x, std::span<const float> t, int32_t& i, bool& hit) {
  i = locate_sorted(x, t);
  hit = i >= 1 && x == at(t, i);
}

void interp_table(std::span<const float> xs, std::span<const float> ys, float x, float& y,
                  int32_t& status) {
  const int32_t i = locate_sorted(x, xs);
  const auto n = static_cast<int32_t>(xs.size());
  // An x equal to the last entry has no right neighbour and also gives status 1; y stays
  // untouched.
  if (i < 1 || i + 1 > n || static_cast<std::size_t>(i + 1) > ys.size()) {
    status = 1;
    return;
  }
  const float w = (x - at(xs, i)) / (at(xs, i + 1) - at(xs, i));
  y = lerp(w, at(ys, i), at(ys, i + 1));
  status = 0;
}

float lerp(float w, float a, float b) { return a * (1.0f - w) + b * w; }

float bilinear_weighted(float p, float q, float c1, float c2, float c3, float c4) {
  // c1 to c4 run around the cell: p = 1, q = 0 yields c2, and p = 0, q = 1 yields c4.
  return q * (p * c3 + (1.0f - p) * c4) + (1.0f - q) * (p * c2 + (1.0f - p) * c1);
}

float trapezoid_area(float a, float b, float h) { return (a + b) * h * 0.5f; }

float quad_cell_volume(float c1, float c2, float c3, float c4, float dx, float dy) {
  return (c1 + c2 + c3 + c4) * 0.25f * dx * dy;
}

}  // namespace tg::ctpd
