// Short statistics and array helpers of the site profile comparison: means,
// a unit-sum scaling, a Weibull density and a joint histogram over 1-based
// edge tables. Reals are float; sums are taken in double where a routine
// says so.
#pragma once

#include <cstdint>
#include <span>

namespace tg::ctpd {

// Sum in double divided by n; the caller keeps x non-empty.
float arithmetic_mean(std::span<const float> x);
// exp of the mean logarithm, in double; x positive and non-empty.
float geometric_mean(std::span<const float> x);
// Scales a (any shape, given flat) so its elements sum to 1, the sum taken in
// double; an array summing to 0 is left unchanged.
void normalize_unit_sum(std::span<float> a);
// r = k element by element; both of the same size.
void int_to_real_2d(std::span<const int32_t> k, std::span<float> r);
// ok = lower <= x <= upper, then x = x scale + offset whatever ok is.
void check_and_scale(float& x, float offset, float scale, float upper, float lower, bool& ok);
// Weibull density (k / c) (x / c)^(k-1) exp(-(x / c)^k).
float weibull_pdf(float x, float c, float k);
// Adds one (a, b) sample, weight 2, to counts(ni, nj) (column-major, i fastest)
// over the a-edges A(1..ni+1) and b-edges B(1..nj+1). A value on an a-edge
// belongs to the cell below it; a value on an inner b-edge is split between
// the two cells beside it; b above B(nj) lands in the last cell. A sample whose
// cell falls outside the table (a <= A(1), b < B(1)) is not counted.
void add_to_joint_histogram(std::span<int32_t> counts, int32_t ni, std::span<const float> A,
                            int32_t nj, std::span<const float> B, float b, float a);

}  // namespace tg::ctpd
