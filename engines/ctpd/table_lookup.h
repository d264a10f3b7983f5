// Lookup and interpolation in float tables read as 1-based, as the site
// profile comparison's routines index them: an index 0 means "outside the
// table", -1 "table not ascending". Reals are float.
#pragma once

#include <cstdint>
#include <span>

namespace tg::ctpd {

// t(i), 1-based.
inline float at(std::span<const float> t, int32_t i) { return t[static_cast<std::size_t>(i - 1)]; }

// Index i (1-based) of the interval t(i) <= x < t(i+1) of the ascending table
// t; n when x equals the last entry (checked before anything else), 0 when x
// lies outside [t(1), t(n)] (or the table is empty), -1 when some neighbour
// descends. Found by bisection.
int32_t locate_sorted(float x, std::span<const float> t);
// locate_sorted's index, and whether x equals t(i) exactly.
void bisect_sorted(float x, std::span<const float> t, int32_t& i, bool& hit);
// Linear interpolation of ys over xs at x: status 0 and y set, or status 1
// (y untouched) when x is outside the table, at its last entry, or the table
// does not ascend.
void interp_table(std::span<const float> xs, std::span<const float> ys, float x, float& y,
                  int32_t& status);
// a (1 - w) + b w.
float lerp(float w, float a, float b);
// Bilinear blend on the unit square: c1 at (p, q) = (0, 0), c2 at (1, 0),
// c3 at (1, 1), c4 at (0, 1).
float bilinear_weighted(float p, float q, float c1, float c2, float c3, float c4);
// (a + b) h / 2.
float trapezoid_area(float a, float b, float h);
// Mean of the four corners times dx dy.
float quad_cell_volume(float c1, float c2, float c3, float c4, float dx, float dy);

}  // namespace tg::ctpd
