/*
 * Sorts positions, not values: indx starts as 0..n-1 and comparisons look values up through it, so
 * arr is never written. The loop either finishes a short range by insertion and pops the next
 * pending one, or partitions a longer range, stacks one part and goes on with the other. It
 * returns when a short range is done and the stack is empty.
 */
#include "gale3/indexx.h"

#include <array>
#include <utility>

#include "common/console.h"
#include "common/error.h"

namespace tg::gale3 {

// Quicksort over the index array (median-of-three partitioning, straight
// insertion below 7 elements, an explicit stack instead of recursion).
// Internally 1-based, as the ranges l..r are easiest to follow that way.
void indexx(std::span<const double> arr, std::span<int32_t> indx, int stack_capacity) {
  constexpr int kInsertion = 7;
  const int n = static_cast<int>(indx.size());
  auto a_of = [&](int pos) {
    return arr[static_cast<std::size_t>(indx[static_cast<std::size_t>(pos - 1)])];
  };
  auto ix = [&](int pos) -> int32_t& { return indx[static_cast<std::size_t>(pos - 1)]; };

  for (int j = 0; j < n; ++j) indx[static_cast<std::size_t>(j)] = j;
  std::array<int, kIndexxStack + 2> stack{};
  int jstack = 0;
  int l = 1;
  int r = n;
  for (;;) {
    // Ranges of up to 7 elements end here; n = 0 gives l = 1 and r = 0, so nothing moves and the
    // empty stack returns.
    if (r - l < kInsertion) {
      for (int j = l + 1; j <= r; ++j) {
        const int32_t t = ix(j);
        const double a = arr[static_cast<std::size_t>(t)];
        int i = j - 1;
        for (; i >= l; --i) {
          if (a_of(i) <= a) break;
          ix(i + 1) = ix(i);
        }
        ix(i + 1) = t;
      }
      if (jstack == 0) return;
      r = stack[static_cast<std::size_t>(jstack--)];
      l = stack[static_cast<std::size_t>(jstack--)];
    } else {
      const int k = (l + r) / 2;
      // Orders a(l) <= a(l+1) <= a(r) with the pivot at l+1: a(r) stops the upward scan and the
      // pivot the downward one, so neither needs a bounds test.
      std::swap(ix(k), ix(l + 1));
      if (a_of(l) > a_of(r)) std::swap(ix(l), ix(r));
      if (a_of(l + 1) > a_of(r)) std::swap(ix(l + 1), ix(r));
      if (a_of(l) > a_of(l + 1)) std::swap(ix(l), ix(l + 1));
      int i = l + 1;
      int j = r;
      const int32_t t = ix(l + 1);
      const double a = arr[static_cast<std::size_t>(t)];
      for (;;) {
        do ++i;
        while (a_of(i) < a);
        do --j;
        while (a_of(j) > a);
        if (j < i) break;
        std::swap(ix(i), ix(j));
      }
      ix(l + 1) = ix(j);
      ix(j) = t;
      jstack += 2;
      if (jstack > stack_capacity || jstack > kIndexxStack) {
        throw Error::fatal({(FreeLine() << "NSTACK too small in indexx").str()});
      }
      // The longer part waits, which keeps the stack depth logarithmic. With l = 1, r = 10, j = 3,
      // i = 4 the right part has 7 elements and the left 2, so 4..10 is stacked and 1..2 comes
      // next.
      if (r - i + 1 >= j - l) {
        stack[static_cast<std::size_t>(jstack)] = r;
        stack[static_cast<std::size_t>(jstack - 1)] = i;
        r = j - 1;
      } else {
        stack[static_cast<std::size_t>(jstack)] = j - 1;
        stack[static_cast<std::size_t>(jstack - 1)] = l;
        l = i;
      }
    }
  }
}

}  // namespace tg::gale3
