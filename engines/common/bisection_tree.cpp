/*
 * Sets up the tree's storage: checks the level count, then marks each value as not yet formed.
 */
#include "common/bisection_tree.h"

#include <limits>

#include "common/array_utils.h"

namespace tg {

MidpointTree::MidpointTree(float x1, float x2, int levels) : x1_(x1), x2_(x2), levels_(levels) {
  assert1(levels >= 1 && levels <= kMaxKeptLevels, "MidpointTree levels");
  // Three levels have 1 + 2 + 4 = 7 nodes, numbered from 1, hence 8 slots.
  const std::size_t nodes = std::size_t{1} << levels;
  value_ = std::make_unique<std::atomic<float>[]>(nodes);
  for (std::size_t i = 0; i < nodes; ++i) {
    value_[i].store(std::numeric_limits<float>::quiet_NaN(), std::memory_order_relaxed);
  }
}

}  // namespace tg
