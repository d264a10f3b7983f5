#include "common/special_functions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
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
// not larger than kHintMargin takes normal_cdf itself. The search thus takes the
// path it would take with normal_cdf at every midpoint; the same program
// compares the two for every float p in (0, 1).
struct NormalCdfBase {
  double x0 = 0.0;
  double cdf0 = 0.0;
  double pdf0 = 0.0;
};
constexpr int kHintFirstLevel = kInverseNormalKeptLevels + 1;
constexpr double kHintMargin = 2.5e-7;

NormalCdfBase normal_cdf_base(float x) {
  constexpr double kSqrtHalf = 0.70710678118654752440;
  constexpr double kInvSqrtTwoPi = 0.39894228040143267794;
  NormalCdfBase b;
  b.x0 = x;
  b.cdf0 = 0.5 * std::erfc(-b.x0 * kSqrtHalf);
  b.pdf0 = kInvSqrtTwoPi * std::exp(-0.5 * b.x0 * b.x0);
  return b;
}

// Phi(x) - p by the polynomial about the base.
double normal_cdf_offset(const NormalCdfBase& b, float x, double p) {
  const double h = static_cast<double>(x) - b.x0;
  const double cdf =
      b.cdf0 + b.pdf0 * h * (1.0 - b.x0 * h * 0.5 + (b.x0 * b.x0 - 1.0) * h * h / 6.0);
  return cdf - p;
}

class NormalCdfHint {
 public:
  explicit NormalCdfHint(float p) : m_p(p) {}

  // A stand-in for normal_cdf(x) - p with its sign, or not a number.
  float operator()(int level, float x) {
    if (level < kHintFirstLevel) return std::numeric_limits<float>::quiet_NaN();
    if (!m_based) {
      m_base = normal_cdf_base(x);
      m_based = true;
    }
    const double d = normal_cdf_offset(m_base, x, m_p);
    if (d > kHintMargin) return 1.0f;
    if (d < -kHintMargin) return -1.0f;
    return std::numeric_limits<float>::quiet_NaN();
  }

 private:
  double m_p;
  bool m_based = false;
  NormalCdfBase m_base;
};

constexpr float kInverseNormalLow = -20.0f;
constexpr float kInverseNormalHigh = 20.0f;
constexpr float kInverseNormalAccuracy = 1e-6f;

}  // namespace

float inverse_normal(float p) {
  // Phi at the ends of the bracket, and at the upper levels of its tree of
  // midpoints, does not depend on p: kept and shared by every call.
  static const float cdf_low = normal_cdf(kInverseNormalLow);
  static const float cdf_high = normal_cdf(kInverseNormalHigh);
  static MidpointTree tree(kInverseNormalLow, kInverseNormalHigh, kInverseNormalKeptLevels);
  const float f1 = cdf_low - p;
  check_bracket(f1, cdf_high - p, kBracketMessage);
  return halvings_or_stop(
      tree.search(normal_cdf, f1, kInverseNormalAccuracy, p, kMaxBisections, NormalCdfHint(p)));
}

namespace {

// c ? a : b without a branch: the searches' decisions, and the signs of
// their midpoints, are coin tosses.
float select_float(bool c, float a, float b) {
  const uint32_t m = 0u - static_cast<uint32_t>(c);
  return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & m) | (std::bit_cast<uint32_t>(b) & ~m));
}

// Four lanes of single-precision values, native to the vector unit; each
// operation rounds every lane as the scalar operation would (IEEE
// arithmetic, no contraction). Two of them make the kLanes lanes of a batch,
// whose dependency chains overlap.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));
constexpr int kLanes = 8;

bool any_lane(const LaneMask (&m)[2]) {
  const LaneMask both = m[0] | m[1];
  return (both[0] | both[1] | both[2] | both[3]) != 0;
}
Lanes abs_of(const Lanes& v) { return v < 0.0f ? -v : v; }

// normal_cdf of n <= kLanes values: the series and the continued fraction of
// gammp_known_gln run for all lanes at once, each lane stopping where the
// scalar loop would; a lane that would not converge takes normal_cdf (which
// stops the run).
void normal_cdf_lanes(const float* x, float* out, int n) {
  static const float ln_gamma_half = gammln_s(0.5f);
  constexpr float a = 0.5f;
  float yv[kLanes] = {};
  int32_t used_v[kLanes] = {};
  for (int i = 0; i < n; ++i) {
    yv[i] = x[i] * x[i] / 2.0f;
    used_v[i] = -1;
  }
  Lanes y[2];
  LaneMask used[2];
  std::memcpy(y, yv, sizeof y);
  std::memcpy(used, used_v, sizeof used);
  LaneMask series[2], fraction[2];
  for (int h = 0; h < 2; ++h) {
    series[h] = used[h] & (y[h] < a + 1.0f) & (y[h] != 0.0f);
    fraction[h] = used[h] & (y[h] >= a + 1.0f);
  }
  float p[kLanes] = {};  // P(1/2, y) lane by lane
  int32_t failed[kLanes] = {};

  if (any_lane(series)) {
    Lanes ys[2], sum[2], del[2];
    LaneMask active[2];
    for (int h = 0; h < 2; ++h) {
      ys[h] = series[h] ? y[h] : Lanes{};
      sum[h] = 1.0f / (Lanes{} + a);
      del[h] = sum[h];
      active[h] = series[h];
    }
    float ap = a;
    for (int k = 1; k <= kItMax && any_lane(active); ++k) {
      ap = ap + 1.0f;
      for (int h = 0; h < 2; ++h) {
        const Lanes d = del[h] * ys[h] / ap;
        const Lanes s = sum[h] + d;
        del[h] = active[h] ? d : del[h];
        sum[h] = active[h] ? s : sum[h];
        active[h] &= ~(abs_of(d) < abs_of(s) * kEps);
      }
    }
    float sums[kLanes];
    int32_t left[kLanes];
    std::memcpy(sums, sum, sizeof sums);
    std::memcpy(left, active, sizeof left);
    for (int i = 0; i < n; ++i) {
      if (!(yv[i] < a + 1.0f) || yv[i] == 0.0f) continue;
      if (left[i] != 0) {
        failed[i] = 1;
      } else {
        p[i] = sums[i] * gamma_prefactor(a, yv[i], ln_gamma_half);
      }
    }
  }
  if (any_lane(fraction)) {
    Lanes b[2], c[2], d[2], hh[2];
    LaneMask active[2];
    for (int h = 0; h < 2; ++h) {
      const Lanes yf = fraction[h] ? y[h] : Lanes{} + 2.0f;
      b[h] = yf + 1.0f - a;
      c[h] = Lanes{} + 1.0f / kFpMin;
      d[h] = 1.0f / b[h];
      hh[h] = d[h];
      active[h] = fraction[h];
    }
    for (int i = 1; i <= kItMax && any_lane(active); ++i) {
      const float an = static_cast<float>(-i) * (static_cast<float>(i) - a);
      for (int h = 0; h < 2; ++h) {
        const Lanes b2 = b[h] + 2.0f;
        Lanes d2 = an * d[h] + b2;
        d2 = abs_of(d2) < kFpMin ? Lanes{} + kFpMin : d2;
        Lanes c2 = b2 + an / c[h];
        c2 = abs_of(c2) < kFpMin ? Lanes{} + kFpMin : c2;
        d2 = 1.0f / d2;
        const Lanes del = d2 * c2;
        const Lanes h2 = hh[h] * del;
        b[h] = active[h] ? b2 : b[h];
        c[h] = active[h] ? c2 : c[h];
        d[h] = active[h] ? d2 : d[h];
        hh[h] = active[h] ? h2 : hh[h];
        active[h] &= ~(abs_of(del - 1.0f) <= kEps);
      }
    }
    float fractions[kLanes];
    int32_t left[kLanes];
    std::memcpy(fractions, hh, sizeof fractions);
    std::memcpy(left, active, sizeof left);
    for (int i = 0; i < n; ++i) {
      if (!(yv[i] >= a + 1.0f)) continue;
      if (left[i] != 0) {
        failed[i] = 1;
      } else {
        p[i] = 1.0f - gamma_prefactor(a, yv[i], ln_gamma_half) * fractions[i];
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    if (failed[i] != 0) {
      out[i] = normal_cdf(x[i]);
      continue;
    }
    const float g = 0.5f * p[i];
    out[i] = select_float(x[i] >= 0.0f, 0.5f + g, 0.5f - g);
  }
}

// The upper levels of inverse_normal's search, formed once for every p:
// normal_cdf at the midpoints of the kept levels (heap order, node 1 first),
// and the hint's base at the first deeper midpoint below each node reached
// after them.
struct InverseNormalTables {
  static constexpr int kNodes = 1 << kInverseNormalKeptLevels;
  std::array<float, kNodes> cdf{};         // [node], node 1 .. kNodes - 1
  std::array<NormalCdfBase, kNodes> base;  // [node - kNodes]

  InverseNormalTables() { fill(1, 1, kInverseNormalLow, kInverseNormalHigh - kInverseNormalLow); }

 private:
  void fill(std::size_t node, int level, float estimate, float dx) {
    dx = dx * 0.5f;
    const float xmid = estimate + dx;
    if (level > kInverseNormalKeptLevels) {
      base[node - kNodes] = normal_cdf_base(xmid);
      return;
    }
    cdf[node] = normal_cdf(xmid);
    fill(2 * node, level + 1, estimate, dx);
    fill(2 * node + 1, level + 1, xmid, dx);
  }
};

}  // namespace

void inverse_normals(std::span<float> values) {
  static const float cdf_low = normal_cdf(kInverseNormalLow);
  static const float cdf_high = normal_cdf(kInverseNormalHigh);
  static const InverseNormalTables tables;
  constexpr std::size_t kGroup = 64;

  // A group of searches side by side, level by level; the midpoints where
  // the hint cannot decide are evaluated together.
  std::array<float, kGroup> estimate{}, target{}, pending_x, pending_cdf;
  std::array<uint32_t, kGroup> node, lane, pending_lane;
  std::array<bool, kGroup> ended;
  // The hint's base of each lane, a field an array, and the lane's offset
  // from p at the level's midpoint: the hint of all lanes is one loop of
  // independent arithmetic. Every lane of the group is computed, those that
  // no longer search too (their values are never read).
  std::array<double, kGroup> x0{}, cdf0{}, pdf0{}, curve{}, offset{};
  std::array<float, kGroup> xmid{};
  for (std::size_t first = 0; first < values.size(); first += kGroup) {
    const std::size_t count = std::min(kGroup, values.size() - first);
    float* const p = values.data() + first;
    std::size_t live = 0;  // lanes still searching
    for (std::size_t i = 0; i < count; ++i) {
      // Only searches from the lower end, within the bracket, go side by
      // side; any other p takes inverse_normal (which may stop the run).
      if (!(cdf_low - p[i] < 0.0f && cdf_high - p[i] > 0.0f)) {
        p[i] = inverse_normal(p[i]);
        continue;
      }
      lane[live] = static_cast<uint32_t>(i);
      target[live] = p[i];
      estimate[live] = kInverseNormalLow;
      node[live] = 1;
      ++live;
    }
    // Lanes whose search has ended give their estimate and leave.
    const auto drop_ended = [&] {
      std::size_t kept = 0;
      for (std::size_t k = 0; k < live; ++k) {
        if (ended[k]) {
          p[lane[k]] = estimate[k];
          continue;
        }
        lane[kept] = lane[k];
        target[kept] = target[k];
        estimate[kept] = estimate[k];
        node[kept] = node[k];
        x0[kept] = x0[k];
        cdf0[kept] = cdf0[k];
        pdf0[kept] = pdf0[k];
        curve[kept] = curve[k];
        ++kept;
      }
      live = kept;
    };
    float dx = kInverseNormalHigh - kInverseNormalLow;
    for (int level = 1; live > 0 && level <= kMaxBisections; ++level) {
      dx = dx * 0.5f;
      const bool last = std::fabs(dx) < kInverseNormalAccuracy;
      bool any_ended = false;
      if (level < kHintFirstLevel) {
        for (std::size_t k = 0; k < live; ++k) {
          const float xmid = estimate[k] + dx;
          const float fmid = tables.cdf[node[k]] - target[k];
          const bool below = fmid <= 0.0f;
          estimate[k] = select_float(below, xmid, estimate[k]);
          node[k] = 2 * node[k] + (below ? 1 : 0);
          ended[k] = last || fmid == 0.0f;
          any_ended = any_ended || ended[k];
        }
      } else {
        if (level == kHintFirstLevel) {
          for (std::size_t k = 0; k < live; ++k) {
            const NormalCdfBase& b = tables.base[node[k] - InverseNormalTables::kNodes];
            x0[k] = b.x0;
            cdf0[k] = b.cdf0;
            pdf0[k] = b.pdf0;
            curve[k] = b.x0 * b.x0 - 1.0;
          }
        }
        // normal_cdf_offset, term by term.
        for (std::size_t k = 0; k < kGroup; ++k) {
          xmid[k] = estimate[k] + dx;
          const double h = static_cast<double>(xmid[k]) - x0[k];
          const double cdf =
              cdf0[k] + pdf0[k] * h * (1.0 - x0[k] * h * 0.5 + curve[k] * h * h / 6.0);
          offset[k] = cdf - static_cast<double>(target[k]);
        }
        // Decided lanes move on at once; the others queue for normal_cdf,
        // those of the series (|x| below sqrt(3), about) from the front and
        // those of the continued fraction from the back, so that lanes
        // evaluated together mostly take the same loop.
        std::size_t n_front = 0, n_back = 0;
        for (std::size_t k = 0; k < live; ++k) {
          const double d = offset[k];
          // |d| not above the margin (as the hint's two tests), in one test.
          const bool open = !(std::fabs(d) > kHintMargin);
          const bool front = std::fabs(xmid[k]) < 1.7320508f;
          const std::size_t slot = front ? n_front : kGroup - 1 - n_back;
          pending_x[slot] = xmid[k];
          pending_lane[slot] = static_cast<uint32_t>(k);
          n_front += open && front ? 1 : 0;
          n_back += open && !front ? 1 : 0;
          estimate[k] = select_float(!open && d < 0.0, xmid[k], estimate[k]);
          ended[k] = last && !open;
        }
        any_ended = last;
        const auto evaluate = [&](std::size_t from, std::size_t to) {
          for (std::size_t j = from; j < to; j += kLanes) {
            const int n = static_cast<int>(std::min<std::size_t>(kLanes, to - j));
            normal_cdf_lanes(pending_x.data() + j, pending_cdf.data() + j, n);
          }
          for (std::size_t j = from; j < to; ++j) {
            const std::size_t k = pending_lane[j];
            const float fmid = pending_cdf[j] - target[k];
            estimate[k] = select_float(fmid <= 0.0f, pending_x[j], estimate[k]);
            ended[k] = last || fmid == 0.0f;
            any_ended = any_ended || ended[k];
          }
        };
        evaluate(0, n_front);
        evaluate(kGroup - n_back, kGroup);
      }
      if (any_ended) drop_ended();
    }
    // More halvings than the search allows: inverse_normal stops the run.
    for (std::size_t k = 0; k < live; ++k) p[lane[k]] = inverse_normal(target[k]);
  }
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
