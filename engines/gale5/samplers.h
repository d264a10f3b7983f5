// Draws of single typhoon parameters from fitted distributions. No path of
// the engine's run calls them; all values are single precision. A sampler
// whose bounds cannot be met stops the run (error stop -1, exit 255) after
// kMaxSamplerDraws draws instead of drawing without end.
#pragma once

#include <string>
#include <vector>

namespace tg::gale5 {

inline constexpr int kMaxSamplerDraws = 100000;

// p + (q - p) * u, u from uniform_r276. The normal deviates come from
// normal_dev (track.h).
float uniform_ab(float p, float q);
// Central pressure (hPa) 1013 - dp, dp = 10^(a*x + b + sqrt(s)*z) with z
// standard normal, redrawn (with an empty console line per draw) until
// 28 <= dp <= 143.
float sample_pc_lognormal(float x, float a, float b, float s);
// 10^(a*x + b + sqrt(s)*z), redrawn until it is at least 3.6.
float sample_lognormal_floor(float x, float a, float b, float s);
// 1013 - dp with dp = 10^(s*ln(-ln(1-u)) + a*x + b), until 28 <= dp <= 143.
float sample_pc_extreme(float x, float a, float b, float s);
// 10^v with v = s*(r + t*w) + (1-s)*(p*y + q), y = ln(-ln(1-u)),
// w = read_spline_txt(u); redrawn until 3.6 <= 10^v <= 274.51. The two
// unnamed arguments are not used.
float sample_spline_param(float p, float q, float, float, float r, float s, float t);

inline constexpr const char* kSplineFile = "spline.txt";
// Linear interpolation of column 2 of spline.txt (current folder, read anew
// at every call) between rows k = int(1000*u) and k+1. k is kept within the
// table (rows 1..n-1), so u outside it extrapolates from the end pair. A
// missing file stops with code 1, an unreadable row or fewer than two rows
// with code 2.
float read_spline_txt(float u);
// The same lookup on a table already read (x and y of rows 1..n).
float spline_lookup(const std::vector<float>& x, const std::vector<float>& y, float u);

// Second derivatives of the interpolating cubic spline through (x, y), by the
// tridiagonal sweep; an end slope above 0.99e30 gives a natural end there.
std::vector<float> spline_deriv2(const std::vector<float>& x, const std::vector<float>& y,
                                 float yp1, float ypn);

}  // namespace tg::gale5
