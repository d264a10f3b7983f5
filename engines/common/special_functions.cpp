#include "common/special_functions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "common/array_arith.h"
#include "common/array_utils.h"
#include "common/bisection_tree.h"

namespace tg {

namespace {

constexpr int kItMax = 100;               // rounds of the series and continued fraction
constexpr float kEps = 1.1920929e-7f;     // 2^-23, single-precision epsilon
constexpr float kFpMin = 9.8607613e-32f;  // 2^-103: smallest normal float / epsilon
constexpr int kMaxBisections = 80;
// Levels of the midpoint tree kept by inverse_normal: 4095 values of Phi.
// Below them the sign of Phi(x) - p is mostly shown by NormalCdfHint.
constexpr int kInverseNormalKeptLevels = 12;

// Lanczos's approximation with six terms.
constexpr std::array<double, 6> kLanczos = {76.18009172947146,    -86.50532032941678,
                                            24.01409824083091,    -1.231739572450155,
                                            0.001208650973866179, -5.395239384953e-6};
constexpr double kLanczosConstant = 1.000000000190015;
constexpr double kSqrtTwoPi = 2.5066282746310007;

// exp(-x + a ln x - ln Gamma(a)), the common factor of the series and the
// continued fraction.
float gamma_prefactor(float a, float x, float gln) { return std::exp(-x + a * std::log(x) - gln); }

// Series of P(a, x) for one element; false when ITMAX rounds do not converge.
bool series_sum(float a, float x, float& sum) {
  float ap = a;
  sum = 1.0f / a;
  float del = sum;
  for (int n = 1; n <= kItMax; ++n) {
    ap = ap + 1.0f;
    del = del * x / ap;
    sum = sum + del;
    if (std::fabs(del) < std::fabs(sum) * kEps) return true;
  }
  return false;
}

// Continued fraction of Q(a, x) for one element by the modified Lentz method;
// false when ITMAX rounds do not converge.
bool continued_fraction(float a, float x, float& h) {
  float b = x + 1.0f - a;
  float c = 1.0f / kFpMin;
  float d = 1.0f / b;
  h = d;
  for (int i = 1; i <= kItMax; ++i) {
    const float an = static_cast<float>(-i) * (static_cast<float>(i) - a);
    b = b + 2.0f;
    d = an * d + b;
    if (std::fabs(d) < kFpMin) d = kFpMin;
    c = b + an / c;
    if (std::fabs(c) < kFpMin) c = kFpMin;
    d = 1.0f / d;
    const float del = d * c;
    h = h * del;
    if (std::fabs(del - 1.0f) <= kEps) return true;
  }
  return false;
}

// The bracket check of the bisection: f1 = f(x1) - target and f2 = f(x2) -
// target must differ in sign. A zero product is rejected too: an end that
// meets the target exactly.
void check_bracket(float f1, float f2, std::string_view bracket_message) {
  if (f1 * f2 >= 0.0f) nrerror(bracket_message);
}

float halvings_or_stop(std::optional<float> root) {
  if (!root) nrerror("rtbis: too many bisections");
  return *root;
}

// Bisection for f(x) = target. A template so that every caller's function is
// called directly; the arithmetic is the same for every caller.
template <class F>
float bisect(F f, float x1, float x2, float xacc, float target, std::string_view bracket_message) {
  const float f1 = f(x1) - target;
  check_bracket(f1, f(x2) - target, bracket_message);
  return halvings_or_stop(bisect_halvings([&](int, size_t, float x) { return f(x); }, x1, x2, f1,
                                          xacc, target, kMaxBisections));
}

// P(a, x) as gammp_s gives it, with ln Gamma(a) supplied by the caller.
float gammp_known_gln(float a, float x, float gln) {
  if (x < a + 1.0f) {
    if (x == 0.0f) return 0.0f;
    float sum;
    if (!series_sum(a, x, sum)) nrerror("a too large, ITMAX too small in gser_s");
    return sum * gamma_prefactor(a, x, gln);
  }
  float h;
  if (!continued_fraction(a, x, h)) nrerror("a too large, ITMAX too small in gcf_s");
  return 1.0f - gamma_prefactor(a, x, gln) * h;
}

constexpr std::string_view kBracketMessage = "rtbis: root must be bracketed";
constexpr std::string_view kBracketMessage007 = "rtbis: root must be bracketed, error code 007";

int32_t size32(size_t n) { return static_cast<int32_t>(n); }

// Shared body of gser_v and gcf_v: all elements iterate together, each
// stopping when it converges; the result is the same as the scalar routine's.
enum class GammaPart { kSeries, kFraction };

std::vector<float> gamma_vector(GammaPart part, std::span<const float> a, std::span<const float> x,
                                std::span<float>* gln) {
  const bool series = part == GammaPart::kSeries;
  const size_t n = static_cast<size_t>(
      assert_eq2(size32(a.size()), size32(x.size()), series ? "gser_v" : "gcf_v"));
  std::vector<float> out(n, series ? 0.0f : 1.0f);
  std::vector<float> term(n);
  bool all_converged = true;
  for (size_t i = 0; i < n; ++i) {
    if (x[i] == 0.0f) continue;
    const bool ok =
        series ? series_sum(a[i], x[i], term[i]) : continued_fraction(a[i], x[i], term[i]);
    all_converged = all_converged && ok;
  }
  if (!all_converged) {
    nrerror(series ? "a too large, ITMAX too small in gser_v"
                   : "a too large, ITMAX too small in gcf_v");
  }
  if (gln != nullptr && gln->size() < n) {
    nrerror(series ? "gser: Not enough space for gln" : "gcf: Not enough space for gln");
  }
  const std::vector<float> lg = gammln_v(a);
  if (gln != nullptr) std::copy(lg.begin(), lg.end(), gln->begin());
  for (size_t i = 0; i < n; ++i) {
    if (x[i] == 0.0f) continue;
    const float factor = gamma_prefactor(a[i], x[i], lg[i]);
    out[i] = series ? term[i] * factor : factor * term[i];
  }
  return out;
}

}  // namespace

float gser_s(float a, float x, float* gln) {
  if (x == 0.0f) return 0.0f;
  float sum;
  if (!series_sum(a, x, sum)) nrerror("a too large, ITMAX too small in gser_s");
  const float lg = gammln_s(a);
  if (gln != nullptr) *gln = lg;
  return sum * gamma_prefactor(a, x, lg);
}

float gcf_s(float a, float x, float* gln) {
  if (x == 0.0f) return 1.0f;
  float h;
  if (!continued_fraction(a, x, h)) nrerror("a too large, ITMAX too small in gcf_s");
  const float lg = gammln_s(a);
  if (gln != nullptr) *gln = lg;
  return gamma_prefactor(a, x, lg) * h;
}

float gammp_s(float a, float x) {
  assert2(x >= 0.0f, a > 0.0f, "gammp_s args");
  if (x < a + 1.0f) return gser_s(a, x);
  return 1.0f - gcf_s(a, x);
}

double ln_gamma_lanczos(double xd) {
  double tmp = xd + 5.5;
  tmp = (xd + 0.5) * std::log(tmp) - tmp;
  std::array<double, 6> denominators;
  arith_seq_d(xd + 1.0, 1.0, denominators);
  double sum = 0.0;
  for (size_t i = 0; i < kLanczos.size(); ++i) sum = sum + kLanczos[i] / denominators[i];
  const double ser = kLanczosConstant + sum;
  return tmp + std::log(kSqrtTwoPi * ser / xd);
}

float gammln_s(float x) {
  assert1(x > 0.0f, "gammln_s arg");
  return static_cast<float>(ln_gamma_lanczos(x));
}

float gammln_r4(float x) { return gammln_s(x); }

float rtbis(RealFunction f, float x1, float x2, float xacc, float target) {
  return bisect(f, x1, x2, xacc, target, kBracketMessage);
}

float rtbis_007(RealFunction f, float x1, float x2, float xacc, float target) {
  return bisect(f, x1, x2, xacc, target, kBracketMessage007);
}

float normal_cdf(float x) {
  // gammp_s(0.5, x^2 / 2) with ln Gamma(1/2) formed once: the same value,
  // without the logarithms and divisions of gammln_s on every call.
  static const float ln_gamma_half = gammln_s(0.5f);
  const float y = x * x / 2.0f;
  assert2(y >= 0.0f, true, "gammp_s args");
  const float g = 0.5f * gammp_known_gln(0.5f, y, ln_gamma_half);
  return x >= 0.0f ? 0.5f + g : 0.5f - g;
}

namespace {

// The sign of normal_cdf(x) - p at the deeper midpoints of inverse_normal's
// search, where it is certain, from Phi in double precision: Phi and phi at
// the first of those midpoints (erfc, exp), then a Taylor polynomial, as all
// later midpoints lie within one step (40 / 2^13) of it. At every midpoint
// below level 12 of the search's tree, Phi differs from normal_cdf (single
// precision) by at most 2.25e-7 (check_normal_deviates visits each of them),
// and the polynomial from Phi by less than 1e-10; a difference from p that is
// not larger than kMargin takes normal_cdf itself. The search thus takes the
// path it would take with normal_cdf at every midpoint; the same program
// compares the two for every float p in (0, 1).
class NormalCdfHint {
 public:
  static constexpr int kFirstLevel = kInverseNormalKeptLevels + 1;
  static constexpr double kMargin = 2.5e-7;

  explicit NormalCdfHint(float p) : m_p(p) {}

  // A stand-in for normal_cdf(x) - p with its sign, or not a number.
  float operator()(int level, float x) {
    if (level < kFirstLevel) return std::numeric_limits<float>::quiet_NaN();
    if (!m_based) {
      constexpr double kSqrtHalf = 0.70710678118654752440;
      constexpr double kInvSqrtTwoPi = 0.39894228040143267794;
      m_x0 = x;
      m_cdf0 = 0.5 * std::erfc(-m_x0 * kSqrtHalf);
      m_pdf0 = kInvSqrtTwoPi * std::exp(-0.5 * m_x0 * m_x0);
      m_based = true;
    }
    const double h = static_cast<double>(x) - m_x0;
    const double cdf =
        m_cdf0 + m_pdf0 * h * (1.0 - m_x0 * h * 0.5 + (m_x0 * m_x0 - 1.0) * h * h / 6.0);
    const double d = cdf - m_p;
    if (d > kMargin) return 1.0f;
    if (d < -kMargin) return -1.0f;
    return std::numeric_limits<float>::quiet_NaN();
  }

 private:
  double m_p;
  bool m_based = false;
  double m_x0 = 0.0;
  double m_cdf0 = 0.0;
  double m_pdf0 = 0.0;
};

}  // namespace

float inverse_normal(float p) {
  // Phi at the ends of the bracket, and at the upper levels of its tree of
  // midpoints, does not depend on p: kept and shared by every call.
  static const float cdf_low = normal_cdf(-20.0f);
  static const float cdf_high = normal_cdf(20.0f);
  static MidpointTree tree(-20.0f, 20.0f, kInverseNormalKeptLevels);
  const float f1 = cdf_low - p;
  check_bracket(f1, cdf_high - p, kBracketMessage);
  return halvings_or_stop(tree.search(normal_cdf, f1, 1e-6f, p, kMaxBisections, NormalCdfHint(p)));
}

float weibull_moment_ratio(float k) {
  const float second = std::exp(gammln_s(1.0f + 2.0f / k));
  const float first = std::exp(gammln_s(1.0f + 1.0f / k));
  return second / (first * first);
}

float weibull_shape_k(float r) {
  return bisect(weibull_moment_ratio, 1.0f, 200.0f, 1e-7f, r, kBracketMessage007);
}

std::vector<float> gammp_v(std::span<const float> a, std::span<const float> x) {
  const size_t n = static_cast<size_t>(assert_eq2(size32(a.size()), size32(x.size()), "gammp_v"));
  bool x_ok = true;
  bool a_ok = true;
  for (size_t i = 0; i < n; ++i) {
    x_ok = x_ok && x[i] >= 0.0f;
    a_ok = a_ok && a[i] > 0.0f;
  }
  assert2(x_ok, a_ok, "gammp_v args");
  // Each part sees 0 where the other applies.
  std::vector<bool> mask(n);
  std::vector<float> x_series(n, 0.0f);
  std::vector<float> x_fraction(n, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    mask[i] = x[i] < a[i] + 1.0f;
    (mask[i] ? x_series : x_fraction)[i] = x[i];
  }
  const std::vector<float> p = gser_v(a, x_series);
  const std::vector<float> q = gcf_v(a, x_fraction);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = mask[i] ? p[i] : 1.0f - q[i];
  return out;
}

std::vector<float> gser_v(std::span<const float> a, std::span<const float> x) {
  return gamma_vector(GammaPart::kSeries, a, x, nullptr);
}
std::vector<float> gser_v(std::span<const float> a, std::span<const float> x,
                          std::span<float> gln) {
  return gamma_vector(GammaPart::kSeries, a, x, &gln);
}
std::vector<float> gcf_v(std::span<const float> a, std::span<const float> x) {
  return gamma_vector(GammaPart::kFraction, a, x, nullptr);
}
std::vector<float> gcf_v(std::span<const float> a, std::span<const float> x, std::span<float> gln) {
  return gamma_vector(GammaPart::kFraction, a, x, &gln);
}

std::vector<float> gammln_v(std::span<const float> x) {
  bool ok = true;
  for (float v : x) ok = ok && v > 0.0f;
  assert1(ok, "gammln_v arg");
  std::vector<float> out(x.size());
  for (size_t i = 0; i < x.size(); ++i) out[i] = gammln_s(x[i]);
  return out;
}

}  // namespace tg
