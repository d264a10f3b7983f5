// Numerical routines with which the desktop programs turn engine results into
// graph data: ln Gamma, the incomplete gamma function, the error function, the
// normal quantile by interval search, the ordinate of a fitted
// normal-Weibull mixture, sums, means and the correlation coefficient.
//
// Notation: P(a, x) is the regularised lower incomplete gamma function,
// Q(a, x) = 1 - P(a, x); erf(x) = P(1/2, x^2) for x >= 0.
#pragma once

#include <optional>
#include <vector>

namespace tg::gui {

// The value that marks a missing point of a graph.
inline constexpr double kNoDataValue = -99999999.99;

// ln Gamma(x) for x > 0 by Lanczos's six-term approximation (relative error
// below 2e-10); the same body as the engines' single-precision gammln_s.
double LogGamma(double x);

// P(a, x) by its series, or Q(a, x) by its continued fraction, each to a
// relative tolerance of 3e-7 in at most 100 terms; `value` is empty when
// they do not converge. lnGamma is ln Gamma(a) in both cases. The series gives
// P = 0 for x <= 0.
struct IncompleteGamma {
  std::optional<double> value;
  double lnGamma = 0.0;
};
IncompleteGamma GammaSeries(double a, double x);
IncompleteGamma GammaContinuedFraction(double a, double x);

// erf(x) from P(1/2, x^2) (series below x^2 = 1.5, else the continued
// fraction), odd in x; accurate to about 3e-7.
double ErrorFunction(double x);

// The standard normal quantile z of probability p, searched inside
// [lo, hi] (in units of t = z / sqrt(2)): the interval is cut into tenths of
// the power of ten of its width, the piece that holds p is cut again, down to
// a width near 1e-9; z is sqrt(2) times the left end of the last piece found.
// Empty when p is outside [F(lo), F(hi)], F(t) = (1 + erf(t)) / 2, or the
// interval is empty.
std::optional<double> NormalQuantile(double p, double lo, double hi);

// A fitted mixture: normal distribution (mean, sd) of x, Weibull distribution
// (scale, shape) of 10^x, and the weight of the normal part (0-1).
struct MixedDistribution {
  double mean = 0.0;
  double sd = 0.0;
  double scale = 0.0;
  double shape = 0.0;
  double weight = 0.0;
};
// (1 - w) ln(-ln(1 - F2)) + w ln(-ln(1 - F1)) at x (a base-10 logarithm), F1
// the normal and F2 the Weibull distribution function (each 0 when sd or
// scale is 0): the ordinate on the double-logarithmic probability scale.
// kNoDataValue when either logarithm is not finite.
double MixedDistributionOrdinate(double x, const MixedDistribution& d);

// Sum in index order; mean, 0 for an empty vector.
double VectorSum(const std::vector<double>& v);
double VectorMean(const std::vector<double>& v);
// Pearson's correlation coefficient with population sums; 0 when a vector is
// empty or the lengths differ, kNoDataValue when either vector is constant.
double CorrelationCoefficient(const std::vector<double>& x, const std::vector<double>& y);

// Strict less-than on the first or second field of a pair record, for sorting.
template <class Pair>
bool LessByFirst(const Pair& a, const Pair& b) {
  return a.first < b.first;
}
template <class Pair>
bool LessBySecond(const Pair& a, const Pair& b) {
  return a.second < b.second;
}

}  // namespace tg::gui
