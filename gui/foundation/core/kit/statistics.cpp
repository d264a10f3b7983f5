/*
 * Computes the error function from two expansions of the incomplete gamma function and builds the
 * normal quantile search and the mixture ordinate on it; the vector statistics stand apart. An
 * expansion that does not converge leaves its value empty, which ErrorFunction turns into NaN. The
 * quantile search then finds no piece, as comparisons with NaN are false, and the ordinate becomes
 * kNoDataValue.
 */
#include "gui/foundation/core/kit/statistics.h"

#include <cmath>
#include <limits>

#include "common/special_functions.h"

namespace tg::gui {

namespace {

constexpr int kMaxTerms = 100;
constexpr double kTolerance = 3e-7;
const double kSqrt2 = std::sqrt(2.0);

double NormalCdfOfT(double t) { return (1.0 + ErrorFunction(t)) / 2.0; }

}  // namespace

double LogGamma(double x) { return tg::ln_gamma_lanczos(x); }

namespace {

// The series and the continued fraction for a given ln Gamma(a), so that the
// error function computes ln Gamma(1/2) once rather than on every call.
IncompleteGamma Series(double a, double x, double lnGamma) {
  IncompleteGamma out;
  out.lnGamma = lnGamma;
  if (x <= 0.0) {
    out.value = 0.0;
    return out;
  }
  // Term n is the one before times x / (a + n), so the sum is 1/a + x/(a(a+1)) + ... and needs no
  // factorials.
  double ap = a;
  double del = 1.0 / a;
  double sum = del;
  for (int n = 0; n < kMaxTerms; ++n) {
    ap += 1.0;
    del *= x / ap;
    sum += del;
    if (std::fabs(del) < std::fabs(sum) * kTolerance) {
      // The factor x^a e^-x / Gamma(a) is formed as one exponent, so that its parts cannot
      // overflow separately.
      out.value = sum * std::exp(-x + a * std::log(x) - out.lnGamma);
      return out;
    }
  }
  return out;
}

IncompleteGamma ContinuedFraction(double a, double x, double lnGamma) {
  IncompleteGamma out;
  out.lnGamma = lnGamma;
  double gold = 0.0, fac = 1.0, b1 = 1.0, b0 = 0.0, a0 = 1.0, a1 = x;
  for (int n = 1; n <= kMaxTerms; ++n) {
    const double ana = n - a;
    // Each pass takes two steps of the recurrence, a0/b0 and then a1/b1, and fac rescales them to
    // keep the numbers in range. For a = 0.5, x = 2 the first pass gives a1 = 7, b1 = 3, so g =
    // 3/7.
    a0 = (a1 + a0 * ana) * fac;
    b0 = (b1 + b0 * ana) * fac;
    const double anf = n * fac;
    a1 = x * a0 + anf * a1;
    b1 = x * b0 + anf * b1;
    if (a1 != 0.0) {
      fac = 1.0 / a1;
      const double g = b1 * fac;
      if (std::fabs((g - gold) / g) < kTolerance) {
        out.value = std::exp(-x + a * std::log(x) - out.lnGamma) * g;
        return out;
      }
      gold = g;
    }
  }
  return out;
}

}  // namespace

IncompleteGamma GammaSeries(double a, double x) { return Series(a, x, LogGamma(a)); }

IncompleteGamma GammaContinuedFraction(double a, double x) {
  return ContinuedFraction(a, x, LogGamma(a));
}

double ErrorFunction(double x) {
  // An infinite x would make the fraction's terms infinite and the result NaN.
  if (std::isinf(x)) return std::copysign(1.0, x);
  static const double lnGammaHalf = LogGamma(0.5);
  const double t = x * x;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each expansion is used where it converges quickly: x = 1 gives t = 1 and the series, x = 2
  // gives t = 4 and the fraction, whose Q is subtracted from 1.
  const double e = t < 1.5 ? Series(0.5, t, lnGammaHalf).value.value_or(nan)
                           : 1.0 - ContinuedFraction(0.5, t, lnGammaHalf).value.value_or(nan);
  return x < 0.0 ? -e : e;
}

std::optional<double> NormalQuantile(double p, double lo, double hi) {
  std::optional<double> z;
  // One decimal digit more per level, while the interval is wider than about 1e-9.
  for (;;) {
    const double width = hi - lo;
    if (!(width > 0.0) || !std::isfinite(width)) return z;
    // Width 8 gives k = -1 and step 1; the piece found has width 1, so k = 0 and the next step is
    // 0.1.
    const double k = std::round(-std::log10(width));
    if (k > 8.0) return z;
    const double step = std::pow(10.0, -(k + 1.0));
    const double count = std::trunc(width / step) + 1.0;
    bool found = false;
    // Each piece starts where the last one ended (the same sum, so the same
    // value): its lower probability is the last one's upper.
    double fb = NormalCdfOfT(lo);
    for (double i = 1.0; i <= count; i += 1.0) {
      const double a = lo + (i - 1.0) * step;
      const double b = lo + i * step;
      const double fa = fb;
      fb = NormalCdfOfT(b);
      if ((fa <= p && p <= fb) || (fb <= p && p <= fa)) {
        z = a * kSqrt2;
        lo = a;
        hi = a + step;
        found = true;
        break;
      }
    }
    // A failure at the first level returns empty; at a deeper one, z keeps the coarser result.
    if (!found) return z;
  }
}

double MixedDistributionOrdinate(double x, const MixedDistribution& d) {
  const double f1 =
      d.sd == 0.0 ? 0.0 : (1.0 + ErrorFunction((x - d.mean) / std::sqrt(2.0 * d.sd * d.sd))) / 2.0;
  const double f2 =
      d.scale == 0.0 ? 0.0 : 1.0 - std::exp(-std::pow(std::pow(10.0, x) / d.scale, d.shape));
  // Probability 0 or 1 has no finite ordinate, so sd = 0 yields kNoDataValue whatever the weight.
  const double y1 = std::log(-std::log(1.0 - f1));
  if (!std::isfinite(y1)) return kNoDataValue;
  const double y2 = std::log(-std::log(1.0 - f2));
  if (!std::isfinite(y2)) return kNoDataValue;
  return (1.0 - d.weight) * y2 + d.weight * y1;
}

double VectorSum(const std::vector<double>& v) {
  double sum = 0.0;
  for (const double x : v) sum += x;
  return sum;
}

double VectorMean(const std::vector<double>& v) {
  return v.empty() ? 0.0 : VectorSum(v) / static_cast<double>(v.size());
}

double CorrelationCoefficient(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.empty() || y.empty() || x.size() != y.size()) return 0.0;
  const double n = static_cast<double>(x.size());
  const double mx = VectorMean(x);
  const double my = VectorMean(y);
  double sxx = 0.0, syy = 0.0, sxy = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  // Dividing by n cancels in the quotient: x = {1, 2, 3}, y = {2, 4, 6} give sums 2, 8 and 4,
  // hence (4/3) / (4/3) = 1.
  const double sx = std::sqrt(sxx / n);
  const double sy = std::sqrt(syy / n);
  if (sx * sy == 0.0) return kNoDataValue;
  return (sxy / n) / (sx * sy);
}

}  // namespace tg::gui
