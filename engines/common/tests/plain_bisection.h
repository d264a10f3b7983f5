// The bisection loop written out on its own, without the shared halving code
// or any kept values: the reference that the searches with kept midpoints
// must equal bit for bit.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

namespace tg::reference {

template <class F>
std::optional<float> plain_bisection(F f, float x1, float x2, float xacc, float target,
                                     int max_halvings) {
  const float f1 = f(x1) - target;
  float estimate = f1 < 0.0f ? x1 : x2;
  float dx = f1 < 0.0f ? x2 - x1 : x1 - x2;
  for (int j = 0; j < max_halvings; ++j) {
    dx = dx * 0.5f;
    const float xmid = estimate + dx;
    const float fmid = f(xmid) - target;
    if (fmid <= 0.0f) estimate = xmid;
    if (std::fabs(dx) < xacc || fmid == 0.0f) return estimate;
  }
  return std::nullopt;
}

// The midpoints of the first `levels` halvings of searches from x1, in heap
// order (node 1 first; 2n above the target, 2n + 1 at or below), walked with
// the search's arithmetic. visit(node, x) is called for each.
template <class Visit>
void visit_midpoints(float x1, float x2, int levels, Visit visit) {
  auto walk = [&](auto& self, uint64_t node, int level, float estimate, float dx) -> void {
    dx = dx * 0.5f;
    const float xmid = estimate + dx;
    visit(node, xmid);
    if (level == levels) return;
    self(self, 2 * node, level + 1, estimate, dx);
    self(self, 2 * node + 1, level + 1, xmid, dx);
  };
  walk(walk, 1, 1, x1, x2 - x1);
}

inline uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }

}  // namespace tg::reference
