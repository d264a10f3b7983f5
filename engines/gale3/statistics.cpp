/*
 * Computes means, spread, shape measures, least-squares lines and matrix products over spans,
 * keeping no state between calls. Some sums run in single precision through add_single and others
 * in double, so changing a sum's type changes the last digits of results. Functions taking two
 * samples loop over the length of x, so y must be at least as long.
 */
#include "gale3/statistics.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "common/console.h"
#include "common/special_functions.h"

namespace tg::gale3 {

namespace {

// Adds a double-precision addend to a single-precision running sum.
inline void add_single(float& sum, double addend) {
  // The addition is done in double and rounded to single after every step, which makes the result
  // depend on the order of the values.
  sum = static_cast<float>(static_cast<double>(sum) + addend);
}

struct SingleSums {
  float sx = 0, sy = 0, sxy = 0, sxx = 0;
};

SingleSums single_sums(std::span<const double> y, std::span<const double> x) {
  SingleSums s;
  for (std::size_t i = 0; i < x.size(); ++i) {
    add_single(s.sx, x[i]);
    add_single(s.sy, y[i]);
    add_single(s.sxy, x[i] * y[i]);
    add_single(s.sxx, x[i] * x[i]);
  }
  return s;
}

}  // namespace

double covariance_xy(std::span<const double> x, std::span<const double> y) {
  const double n = static_cast<double>(x.size());
  double sx = 0, sy = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sx += x[i];
    sy += y[i];
    sxy += x[i] * y[i];
  }
  // Divides by n, not n - 1: x = 1, 2, 3 with y = 2, 4, 6 gives 28/3 - 2·4 = 1.333.
  return sxy / n - (sx / n) * (sy / n);
}

int32_t mat_mul(std::span<const double> a, int32_t ra, int32_t ca, std::span<const double> b,
                int32_t rb, int32_t cb, std::span<double> c) {
  if (ca != rb) {
    console(FreeLine() << "配列1 の列数と 配列2 の行数が等しくありません。");
    // The result span is left untouched in this case.
    return -1;
  }
  for (int32_t i = 0; i < ra; ++i) {
    for (int32_t j = 0; j < cb; ++j) {
      float sum = 0;
      for (int32_t k = 0; k < ca; ++k) {
        // Matrices are stored column by column: element (i, k) of a lies at k·ra + i. The output
        // must not overlap a or b, which are still being read.
        add_single(sum, a[std::size_t(k) * ra + i] * b[std::size_t(j) * rb + k]);
      }
      c[std::size_t(j) * ra + i] = static_cast<double>(sum);
    }
  }
  return 0;
}

double mean_x(std::span<const double> x) {
  double s = 0;
  for (double v : x) s += v;
  return s / static_cast<double>(x.size());
}

double mean_x2(std::span<const double> x) {
  double s = 0;
  for (double v : x) s += v * v;
  return s / static_cast<double>(x.size());
}

double ls_slope(std::span<const double> y, std::span<const double> x) {
  const SingleSums s = single_sums(y, x);
  const float n = static_cast<float>(x.size());
  // For x = 1, 2, 3 and y = 3, 5, 7 this is (3·34 - 6·15) / (3·14 - 6·6) = 2. The x values must
  // differ, or the denominator vanishes.
  return static_cast<double>((n * s.sxy - s.sx * s.sy) / (n * s.sxx - s.sx * s.sx));
}

double ls_intercept(std::span<const double> y, std::span<const double> x) {
  const SingleSums s = single_sums(y, x);
  const float n = static_cast<float>(x.size());
  // Same denominator as the slope; the same points give (14·15 - 6·34) / 6 = 1.
  return static_cast<double>((s.sxx * s.sy - s.sx * s.sxy) / (n * s.sxx - s.sx * s.sx));
}

double correl_coef(std::span<const double> x, std::span<const double> y) {
  if (x.empty()) return 0;
  const double mx = mean_x(x), my = mean_x(y);
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - mx) * (y[i] - my);
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
  }
  // Without spread in either sample there is no correlation to measure.
  if (sxx == 0 || syy == 0) return 0;
  // Separate roots keep the product of the two sums from overflowing.
  return sxy / (std::sqrt(sxx) * std::sqrt(syy));
}

double sample_variance(std::span<const double> x) {
  if (x.size() < 2) return 0;
  const double n = static_cast<double>(x.size());
  double s = 0, s2 = 0;
  for (double v : x) {
    s += v;
    s2 += v * v;
  }
  // Divides by n - 1 in effect: 1, 2, 3, 4 gives (4·30 - 10·10) / 12 = 1.667.
  return (n * s2 - s * s) / (n * (n - 1));
}

double std_dev(std::span<const double> x) {
  if (x.size() < 2) return 0;
  // Equal values can leave a variance a rounding step below zero: no spread.
  const float variance = static_cast<float>(sample_variance(x));
  return variance > 0 ? static_cast<double>(std::sqrt(variance)) : 0.0;
}

// The input must already be sorted. Five values give index 2; four give the mean of indexes 1 and
// 2.
double median_sorted(std::span<const double> x) {
  const std::size_t n = x.size();
  if (n == 0) return 0;
  if (n % 2 == 1) return x[(n + 1) / 2 - 1];
  return (x[n / 2 - 1] + x[n / 2]) * 0.5;
}

double mode_value(std::span<const double> x) {
  if (x.empty()) return 0;
  std::vector<double> values;
  std::vector<int32_t> counts;
  for (double v : x) {
    std::size_t k = 0;
    while (k < values.size() && !(values[k] == v)) ++k;
    if (k < values.size()) {
      ++counts[k];
    } else {
      values.push_back(v);
      counts.push_back(1);
    }
  }
  std::size_t best = 0;
  for (std::size_t k = 1; k < counts.size(); ++k) {
    // The strict comparison keeps the value seen first on a tie: 3, 1, 1, 3 gives 3.
    if (counts[k] > counts[best]) best = k;
  }
  return values[best];
}

double kurtosis(std::span<const double> x) {
  if (x.size() <= 3) return 0;
  const double n = static_cast<double>(x.size());
  const double mean = mean_x(x);
  const double s = std_dev(x);
  double sum = 0;
  for (double v : x) {
    const double t = (v - mean) / s;
    sum += t * t * t * t;
  }
  // Excess kurtosis with the small-sample correction, whose n - 3 divisor explains the early
  // return. The values 1 to 5 give 1.25·5.44 - 8 = -1.2.
  return n * (n + 1) / ((n - 1) * (n - 2) * (n - 3)) * sum -
         3 * (n - 1) * (n - 1) / ((n - 2) * (n - 3));
}

double skewness(std::span<const double> x) {
  if (x.size() <= 2) return 0;
  const double n = static_cast<double>(x.size());
  float mean_sum = 0;
  // The mean comes from a single-precision sum here, whereas kurtosis uses the double-precision
  // mean_x.
  for (double v : x) add_single(mean_sum, v);
  const double mean = static_cast<double>(mean_sum) / n;
  const double s = std_dev(x);
  double sum = 0;
  for (double v : x) {
    const double t = (v - mean) / s;
    sum += t * t * t;
  }
  // The values 1, 2, 6 have mean 3 and variance 7, giving 1.5·0.972 = 1.458.
  return n / ((n - 1) * (n - 2)) * sum;
}

float inverse_normal_r4(float p) { return inverse_normal(p); }

// The float overload of std::log applies; 0 gives minus infinity.
float ln_r4(float x) { return std::log(x); }

}  // namespace tg::gale3
