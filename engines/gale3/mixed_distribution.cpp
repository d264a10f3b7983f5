#include "gale3/mixed_distribution.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "common/console.h"
#include "common/error.h"

namespace tg::gale3 {

float mixed_cdf(float x, float an, float bn, float aw, float bw, float k) {
  const float fn = 0.5f * (std::erf((x - bn) / (an * std::sqrt(2.0f))) + 1.0f);
  const float w = std::pow(10.0f, x);
  const float fw = 1.0f - std::exp(-std::pow(w / bw, aw));
  return k * fn + (1.0f - k) * fw;
}

namespace {

// The bracket check of the bisection: fl = f(x1) − u, fh = f(x2) − u. When
// the two do not differ in sign, prints the diagnostic and gives the answer:
// the end that meets u exactly, else the end on the side of u. True when
// `result` holds the answer.
bool outside_bracket(float x1, float x2, float fl, float fh, float u, float& result) {
  if (!(fl * fh >= 0.0f)) return false;  // a not-a-number product counts as a bracket
  console(FreeLine() << x1 << x2 << fl << fh << u);
  console(FreeLine() << "root must be bracketed in rtbis");
  wait_for_enter_if_paused();
  if (fl == 0.0f || (fl > 0.0f && fh > 0.0f)) {
    result = x1;
    return true;
  }
  if (fh == 0.0f || (fl < 0.0f && fh < 0.0f)) {
    result = x2;
    return true;
  }
  return false;
}

constexpr int kMaxHalvings = 40;

float halvings_or_stop(std::optional<float> root) {
  if (root) return *root;
  throw Error::fatal({(FreeLine() << "j =jamax").str()});
}

}  // namespace

float rtbis_mixed(MixedCdf f, float x1, float x2, float xacc, float u, float an, float bn, float aw,
                  float bw, float k) {
  const float fh = f(x2, an, bn, aw, bw, k) - u;  // the upper end first
  const float fl = f(x1, an, bn, aw, bw, k) - u;
  float result;
  if (outside_bracket(x1, x2, fl, fh, u, result)) return result;
  return halvings_or_stop(
      bisect_halvings([&](int, std::size_t, float x) { return f(x, an, bn, aw, bw, k); }, x1, x2,
                      fl, xacc, u, kMaxHalvings));
}

MixedQuantile::MixedQuantile(float an, float bn, float aw, float bw, float k)
    : an_(an),
      bn_(bn),
      aw_(aw),
      bw_(bw),
      k_(k),
      f_low_(mixed_cdf(kMixedLow, an, bn, aw, bw, k)),
      f_high_(mixed_cdf(kMixedHigh, an, bn, aw, bw, k)),
      tree_(kMixedLow, kMixedHigh, kKeptLevels) {}

float MixedQuantile::operator()(float u) {
  const float fh = f_high_ - u;
  const float fl = f_low_ - u;
  float result;
  if (outside_bracket(kMixedLow, kMixedHigh, fl, fh, u, result)) return result;
  // The tree fills as searches from the lower end meet its nodes; the other
  // start comes with a not-a-number end and is searched without it.
  return halvings_or_stop(
      tree_.search([&](float x) { return mixed_cdf(x, an_, bn_, aw_, bw_, k_); }, fl, kMixedAcc, u,
                   kMaxHalvings));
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
