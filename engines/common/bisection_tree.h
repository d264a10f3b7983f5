// Bisection of a fixed bracket, with f kept at the upper levels of its tree
// of midpoints. Every search that starts from the same end of the same
// bracket computes the same midpoints in the same order, so the first
// halvings of all such searches walk one binary tree: f at its nodes can be
// computed once and shared by later searches, with the same result bit for
// bit.
#pragma once

#include <atomic>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>

namespace tg {

// The deepest tree a MidpointTree may keep; node numbers are tracked only
// this deep.
inline constexpr int kMaxKeptLevels = 24;

// Bisection for f(x) = target between x1 and x2, given f1 = f(x1) − target.
// The search starts from x1 when f1 < 0, else from x2, halves the step before
// each midpoint and moves to the midpoint when f − target is at or below zero
// there; it ends when the step is below xacc or f meets the target exactly.
// diff(level, node, x) gives f(x) − target at the midpoint of halving `level`
// (from 1), numbered `node` in heap order for levels up to kMaxKeptLevels:
// node 1 is the first midpoint, and the search goes from node n to 2n + 1
// when f − target is at or below zero there, to 2n otherwise. Empty when
// max_halvings pass without an end.
template <class Diff>
std::optional<float> bisect_halvings_diff(Diff diff, float x1, float x2, float f1, float xacc,
                                          int max_halvings) {
  float estimate;
  float dx;
  if (f1 < 0.0f) {
    estimate = x1;
    dx = x2 - x1;
  } else {
    estimate = x2;
    dx = x1 - x2;
  }
  std::size_t node = 1;
  for (int level = 1; level <= max_halvings; ++level) {
    dx = dx * 0.5f;
    const float xmid = estimate + dx;
    const float fmid = diff(level, node, xmid);
    const bool below = fmid <= 0.0f;
    if (below) estimate = xmid;
    if (std::fabs(dx) < xacc || fmid == 0.0f) return estimate;
    if (level < kMaxKeptLevels) node = 2 * node + (below ? 1 : 0);
  }
  return std::nullopt;
}

// bisect_halvings_diff with eval(level, node, x) giving f(x) itself.
template <class Eval>
std::optional<float> bisect_halvings(Eval eval, float x1, float x2, float f1, float xacc,
                                     float target, int max_halvings) {
  return bisect_halvings_diff(
      [&](int level, std::size_t node, float x) { return eval(level, node, x) - target; }, x1, x2,
      f1, xacc, max_halvings);
}

// A hint that never knows: every midpoint takes f.
struct NoBisectionHint {
  float operator()(int, float) const { return std::numeric_limits<float>::quiet_NaN(); }
};

// f at the midpoints of the first `levels` halvings of searches from x1 in
// [x1, x2], each formed the first time a search meets it. Values are kept in
// atomics, so that one tree can serve searches on several threads: two that
// form the same value at once store the same bits.
class MidpointTree {
 public:
  // levels in [1, kMaxKeptLevels].
  MidpointTree(float x1, float x2, int levels);

  // bisect_halvings(f, x1, x2, f1, xacc, target, max_halvings) with f taken
  // from the tree where it is kept. Searches from x2 (f1 >= 0 or not a
  // number) do not use the tree.
  // hint(level, x), when it gives a number, stands for f(x) − target at that
  // midpoint: the caller has shown its sign (never zero) without forming f,
  // and f is neither called nor kept there. Not a number: f is taken.
  template <class F, class Hint = NoBisectionHint>
  std::optional<float> search(F f, float f1, float xacc, float target, int max_halvings,
                              Hint hint = {}) {
    if (!(f1 < 0.0f)) {
      return bisect_halvings([&](int, std::size_t, float x) { return f(x); }, x1_, x2_, f1, xacc,
                             target, max_halvings);
    }
    auto diff = [&](int level, std::size_t node, float x) -> float {
      const float known = hint(level, x);
      if (!std::isnan(known)) return known;
      if (level > levels_) return f(x) - target;
      // Not a number marks a value not yet formed; an f that gives not a
      // number there is simply called again.
      float kept = value_[node].load(std::memory_order_relaxed);
      if (std::isnan(kept)) {
        kept = f(x);
        value_[node].store(kept, std::memory_order_relaxed);
      }
      return kept - target;
    };
    return bisect_halvings_diff(diff, x1_, x2_, f1, xacc, max_halvings);
  }

 private:
  float x1_;
  float x2_;
  int levels_;
  std::unique_ptr<std::atomic<float>[]> value_;  // heap order, node 1 first; [0] unused
};

}  // namespace tg
