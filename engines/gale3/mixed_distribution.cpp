#include "mixed_distribution.h"

#include <cmath>

#include "console.h"
#include "general.h"

namespace tg::gale3 {

float mixed_cdf(float x, float an, float bn, float aw, float bw, float k) {
  const float fn = 0.5f * (std::erf((x - bn) / (an * std::sqrt(2.0f))) + 1.0f);
  const float w = std::pow(10.0f, x);
  const float fw = 1.0f - std::exp(-std::pow(w / bw, aw));
  return k * fn + (1.0f - k) * fw;
}

// Bisection on a bracket whose lower end is evaluated second, as the fitted
// models are increasing in x.
float rtbis_mixed(MixedCdf f, float x1, float x2, float xacc, float u, float an, float bn,
                  float aw, float bw, float k) {
  constexpr int kMaxHalvings = 40;
  float fmid = f(x2, an, bn, aw, bw, k) - u;
  const float fl = f(x1, an, bn, aw, bw, k) - u;
  if (!(fl * fmid < 0.0f)) {
    console(FreeLine() << x1 << x2 << fl << fmid << u);
    console(FreeLine() << "root must be bracketed in rtbis");
    if (general().IS_PAUSE) wait_for_enter();
    // A u beyond the range of the bracket takes the end on its side; an
    // end that meets u exactly is the root. Only a not-a-number end falls
    // through to the search.
    if (fl == 0.0f) return x1;
    if (fmid == 0.0f) return x2;
    if (fl > 0.0f && fmid > 0.0f) return x1;
    if (fl < 0.0f && fmid < 0.0f) return x2;
  }
  float r;
  float dx;
  if (fl < 0.0f) {
    r = x1;
    dx = x2 - x1;
  } else {
    r = x2;
    dx = x1 - x2;
  }
  for (int j = 1; j <= kMaxHalvings; ++j) {
    dx = 0.5f * dx;
    const float xmid = r + dx;
    fmid = f(xmid, an, bn, aw, bw, k) - u;
    if (fmid <= 0.0f) r = xmid;
    if (std::fabs(dx) < xacc || fmid == 0.0f) return r;
  }
  console(FreeLine() << "j =jamax");
  engine_exit(255);
}

float erf_r4(float x) {
  const float z = std::fabs(x);
  const float t = 1.0f / (1.0f + 0.5f * z);
  float erfc =
      t * std::exp(-z * z - 1.2655122f +
                   t * (1.0000237f +
                        t * (0.37409195f +
                             t * (0.09678418f +
                                  t * (-0.18628806f +
                                       t * (0.27886808f +
                                            t * (-1.135204f +
                                                 t * (1.4885159f +
                                                      t * (-0.82215226f + t * 0.17087276f)))))))));
  if (x < 0.0f) erfc = 2.0f - erfc;
  return 1.0f - erfc;
}

}  // namespace tg::gale3
