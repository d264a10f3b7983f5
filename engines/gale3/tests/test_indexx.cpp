// The index sort of the parameter modification.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/error.h"
#include "common/testkit/testkit.h"
#include "gale3/indexx.h"

namespace tg::gale3 {
namespace {

void expect_sorted_permutation(const std::vector<double>& arr, const std::vector<int32_t>& indx) {
  std::vector<int32_t> seen(indx);
  std::sort(seen.begin(), seen.end());
  for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], static_cast<int32_t>(i));
  for (std::size_t i = 1; i < indx.size(); ++i) {
    ASSERT_LE(arr[static_cast<std::size_t>(indx[i - 1])], arr[static_cast<std::size_t>(indx[i])])
        << i;
  }
}

// Sizes on both sides of the insertion-sort threshold and the partitioning,
// with many ties, already sorted and reversed input.
TEST(Indexx, OrdersEveryShapeOfInput) {
  std::mt19937 gen(7);
  for (const std::size_t n : {0u, 1u, 2u, 6u, 7u, 8u, 9u, 50u, 1000u, 20000u}) {
    std::uniform_int_distribution<int> few(0, 9);
    std::normal_distribution<double> normal;
    std::vector<std::vector<double>> inputs(4, std::vector<double>(n));
    for (std::size_t i = 0; i < n; ++i) {
      inputs[0][i] = normal(gen);
      inputs[1][i] = few(gen);  // many ties
      inputs[2][i] = static_cast<double>(i);
      inputs[3][i] = -static_cast<double>(i);
    }
    for (const auto& arr : inputs) {
      const std::vector<double> before = arr;
      std::vector<int32_t> indx(n, -1);
      indexx(arr, indx);
      expect_sorted_permutation(arr, indx);
      EXPECT_EQ(arr, before);
    }
  }
}

// The sort cannot go on: the run ends at once with a fatal error, which
// never waits for Enter, even when IS_PAUSE is set.
TEST(Indexx, StackOverflowEndsWithExitCode255WithoutWaiting) {
  std::vector<double> arr(5000);
  for (std::size_t i = 0; i < arr.size(); ++i) arr[i] = static_cast<double>((i * 7919) % 5000);
  std::vector<int32_t> indx(arr.size());
  try {
    indexx(arr, indx, 4);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.exit_code(), 255);
    EXPECT_FALSE(e.is_stop());
    EXPECT_THAT(e.console_lines(), ::testing::ElementsAre(" NSTACK too small in indexx"));
  }
}

}  // namespace
}  // namespace tg::gale3
