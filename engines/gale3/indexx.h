// Index sort of a column of doubles: the values stay where they are, the
// index array gets their ascending order.
#pragma once

#include <cstdint>
#include <span>

namespace tg::gale3 {

// Capacity of the explicit stack: 25 pending ranges, enough for any n below
// about 7·2^24 because the longer part is always the one stacked.
inline constexpr int kIndexxStack = 50;

// On return arr[indx[0]] <= arr[indx[1]] <= ... (0-based indices). Ties take
// consecutive ranks in the order the partitioning leaves them. A stack that
// would overflow ends the run with "NSTACK too small in indexx" and exit code
// 255. `stack_capacity` exists for tests; callers use the default.
void indexx(std::span<const double> arr, std::span<int32_t> indx,
            int stack_capacity = kIndexxStack);

}  // namespace tg::gale3
