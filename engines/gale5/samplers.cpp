// Draws of single typhoon parameters from fitted distributions, and the
// empirical table they blend in.
#include "gale5/samplers.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/random.h"
#include "common/text.h"
#include "gale5/track.h"

namespace tg::gale5 {

namespace {

// Bounds of the drawn values, inclusive.
constexpr float kDpMin = 28.0f;
constexpr float kDpMax = 143.0f;
constexpr float kParamMin = 3.6f;
constexpr float kParamMax = 274.51f;
constexpr float kAmbient = 1013.0f;

// Draws until `accept` takes a value; a model whose bounds are never met
// stops the run instead of drawing without end.
template <class Draw, class Accept>
float draw_until(const char* name, Draw draw, Accept accept) {
  for (int n = 0; n < kMaxSamplerDraws; ++n) {
    const float v = draw();
    if (accept(v)) return v;
  }
  error_stop(kErrorInternal, 0, fmt::format("{}: no draw within the bounds", name));
}

bool in_dp_bounds(float dp) { return dp >= kDpMin && dp <= kDpMax; }

// Reduced variate of the extreme-value line, ln(-ln(1 - u)).
float gumbel_variate(float u) { return std::log(-std::log(1.0f - u)); }

}  // namespace

float uniform_ab(float p, float q) { return p + (q - p) * uniform_r276(); }

float sample_pc_lognormal(float x, float a, float b, float s) {
  const float dp = draw_until(
      "sample_pc_lognormal",
      [&] {
        const float z = normal_dev(0.0f, 1.0f);
        const float v = std::pow(10.0f, a * x + b + std::sqrt(s) * z);
        console_line("");
        return v;
      },
      in_dp_bounds);
  return kAmbient - dp;
}

float sample_lognormal_floor(float x, float a, float b, float s) {
  return draw_until(
      "sample_lognormal_floor",
      [&] { return std::pow(10.0f, a * x + b + std::sqrt(s) * normal_dev(0.0f, 1.0f)); },
      [](float v) { return v >= kParamMin; });
}

float sample_pc_extreme(float x, float a, float b, float s) {
  const float dp = draw_until(
      "sample_pc_extreme",
      [&] { return std::pow(10.0f, s * gumbel_variate(uniform_r276()) + a * x + b); },
      in_dp_bounds);
  return kAmbient - dp;
}

// An extreme-value line blended with the empirical table: weight s on the
// table value r + t*w, 1 - s on the line p*y + q.
float sample_spline_param(float p, float q, float, float, float r, float s, float t) {
  return draw_until(
      "sample_spline_param",
      [&] {
        const float u = uniform_r276();
        const float e = p * gumbel_variate(u) + q;
        const float w = read_spline_txt(u);
        const float v = s * (r + t * w) + (1.0f - s) * e;
        return std::pow(10.0f, v);
      },
      [](float v) { return v >= kParamMin && v <= kParamMax; });
}

float read_spline_txt(float u) {
  const std::string path = find_path(kSplineFile);
  LineReader lines;
  if (!lines.open(path)) error_stop(kErrorNotFound, 0, kSplineFile);
  FreeReader reader(lines);
  std::vector<float> x, y;
  for (;;) {
    float xv = 0, yv = 0, third = 0;
    const int status = reader.read(xv, yv, third);
    if (status == kReadEnd) break;
    if (status != kReadOk) {
      error_stop(kErrorRead, status, fmt::format("{} line {}", kSplineFile, lines.line_number()));
    }
    x.push_back(xv);
    y.push_back(yv);
  }
  if (x.size() < 2)
    error_stop(kErrorRead, 0,
               fmt::format("{}: {} points, a spline needs 2", kSplineFile, x.size()));
  return spline_lookup(x, y, u);
}

float spline_lookup(const std::vector<float>& x, const std::vector<float>& y, float u) {
  const int n = static_cast<int>(std::min(x.size(), y.size()));
  // Row k = int(1000 u) and k + 1 (1-based), kept within rows 1..n.
  const float ku = 1000.0f * u;
  int k = 1;
  if (ku >= static_cast<float>(n - 1)) {
    k = n - 1;
  } else if (ku >= 1.0f) {
    k = static_cast<int>(ku);
  }
  const float x0 = x[k - 1], x1 = x[k];
  const float w = (x1 - u) / (x1 - x0);
  return w * y[k - 1] + (1.0f - w) * y[k];
}

// Cubic-spline second derivatives by the tridiagonal sweep (decomposition
// forwards, back-substitution backwards).
std::vector<float> spline_deriv2(const std::vector<float>& x, const std::vector<float>& y,
                                 float yp1, float ypn) {
  const std::size_t n = std::min(x.size(), y.size());
  std::vector<float> y2(n, 0.0f);
  if (n < 2) return y2;
  std::vector<float> u(n, 0.0f);
  constexpr float kNaturalEnd = 0.99e30f;
  if (yp1 > kNaturalEnd) {
    y2[0] = 0.0f;
    u[0] = 0.0f;
  } else {
    y2[0] = -0.5f;
    u[0] = (3.0f / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const float sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
    const float p = sig * y2[i - 1] + 2.0f;
    y2[i] = (sig - 1.0f) / p;
    const float d = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
    u[i] = (6.0f * d / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
  }
  float qn = 0.0f, un = 0.0f;
  if (!(ypn > kNaturalEnd)) {
    qn = 0.5f;
    un = (3.0f / (x[n - 1] - x[n - 2])) * (ypn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
  }
  y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0f);
  for (std::size_t k = n - 1; k-- > 0;) y2[k] = y2[k] * y2[k + 1] + u[k];
  return y2;
}

}  // namespace tg::gale5
