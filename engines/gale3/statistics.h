// Statistics routines shared by the steps of Gale3. A sample is a span of
// values (n = its size). Where a routine keeps its sums in single precision,
// each addend is formed in double and the running sum is rounded to float
// after every addition.
#pragma once

#include <cstdint>
#include <span>

namespace tg::gale3 {

// Population covariance (divisor n) of x and y; needs n >= 1. Double.
double covariance_xy(std::span<const double> x, std::span<const double> y);

// C = A·B for column-major matrices (element (i, j) of an r-row matrix at
// (j-1)·r + (i-1)); A is ra×ca, B rb×cb, C ra×cb and separate from both.
// Sums in single precision. Returns 0, or -1 (with a console message and C
// unchanged) when ca != rb.
int32_t mat_mul(std::span<const double> a, int32_t ra, int32_t ca, std::span<const double> b,
                int32_t rb, int32_t cb, std::span<double> c);

double mean_x(std::span<const double> x);   // Σx/n, n >= 1
double mean_x2(std::span<const double> x);  // Σx²/n, n >= 1

// Least-squares line y = slope·x + intercept; sums and formula in single
// precision. The x values must not all be equal.
double ls_slope(std::span<const double> y, std::span<const double> x);
double ls_intercept(std::span<const double> y, std::span<const double> x);

// Correlation coefficient; 0 when n <= 0 or when either sample has no spread.
double correl_coef(std::span<const double> x, std::span<const double> y);

// Variance with divisor n-1 (0 when n < 2), and its square root taken in
// single precision.
double sample_variance(std::span<const double> x);
double std_dev(std::span<const double> x);

// Median of an ascending sample (0 when empty).
double median_sorted(std::span<const double> x);
// Most frequent value, ties to the value seen first (0 when empty).
double mode_value(std::span<const double> x);
// Excess kurtosis (0 when n <= 3) and skewness (0 when n <= 2).
double kurtosis(std::span<const double> x);
double skewness(std::span<const double> x);

// inverse_normal of p, as a 32-bit float.
float inverse_normal_r4(float p);
// Natural logarithm in single precision.
float ln_r4(float x);

}  // namespace tg::gale3
