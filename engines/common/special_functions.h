// Special functions and root finding, in single precision: the regularised
// incomplete gamma function, ln Gamma, the standard normal distribution and
// its inverse, the Weibull shape from a moment ratio, and bisection.
// Every failure is fatal through nrerror or an assertion (exit 255).
#pragma once

#include <span>
#include <vector>

namespace tg {

// A function of one real for the root finders.
using RealFunction = float (*)(float);

// P(a, x); asserts x >= 0 and a > 0 ("gammp_s args").
float gammp_s(float a, float x);
// P(a, x) by its series; Q(a, x) = 1 - P(a, x) by its continued fraction
// (modified Lentz). When gln is given it receives ln Gamma(a) (not set for
// x = 0).
float gser_s(float a, float x, float* gln = nullptr);
float gcf_s(float a, float x, float* gln = nullptr);
// ln Gamma(x) by Lanczos's six-term approximation, computed in double and
// rounded to single; asserts x > 0 ("gammln_s arg").
float gammln_s(float x);
// The double-precision body of gammln_s: ln Gamma(x) for x > 0 by Lanczos's
// six-term approximation (relative error below 2e-10). It checks nothing and
// never stops the run, so code that must not end the process can call it.
double ln_gamma_lanczos(double x);
float gammln_r4(float x);

// Bisection for f(x) = target between x1 and x2 to within xacc; an
// unbracketed root or 80 halvings end the run. rtbis_007 differs only in its
// bracket message.
float rtbis(RealFunction f, float x1, float x2, float xacc, float target);
float rtbis_007(RealFunction f, float x1, float x2, float xacc, float target);

// Phi(x) from the incomplete gamma function, and its inverse by bisection on
// [-20, 20] to 1e-6 (p <= 0 or p >= 1 ends the run).
float normal_cdf(float x);
float inverse_normal(float p);
// Replaces each value p by inverse_normal(p), with the same bits (a value
// outside (0, 1) stops the run as inverse_normal does). The searches run
// side by side, about twice as fast as one call per value.
void inverse_normals(std::span<float> values);

// Gamma(1 + 2/k) / Gamma(1 + 1/k)^2, and the shape k in [1, 200] that gives
// the ratio r.
float weibull_moment_ratio(float k);
float weibull_shape_k(float r);

// Element by element with the scalar algorithms. a and x have equal sizes;
// the ln Gamma output, when given, must hold at least a.size() elements.
std::vector<float> gammp_v(std::span<const float> a, std::span<const float> x);
std::vector<float> gser_v(std::span<const float> a, std::span<const float> x);
std::vector<float> gser_v(std::span<const float> a, std::span<const float> x, std::span<float> gln);
std::vector<float> gcf_v(std::span<const float> a, std::span<const float> x);
std::vector<float> gcf_v(std::span<const float> a, std::span<const float> x, std::span<float> gln);
std::vector<float> gammln_v(std::span<const float> x);

}  // namespace tg
