/*
 * Checks the array helpers on small inputs: assertions that pass, resizing, copying, exchanging
 * and locating. Positions are reported counting from 1, unlike the vectors' own indices. Failing
 * assertions are not exercised here, since they raise an error instead of returning.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "common/array_utils.h"

using namespace tg;

// The equality forms return the common value, so callers can use it as the checked size. An empty
// list of conditions passes.
TEST(ArrayUtils, PassingAssertionsReturn) {
  assert1(true, "t");
  assert4(true, true, true, true, "t");
  assert_v({}, "t");
  EXPECT_EQ(assert_eq2(5, 5, "t"), 5);
  EXPECT_EQ(assert_eq3(-2, -2, -2, "t"), -2);
  EXPECT_EQ(assert_eq4(7, 7, 7, 7, "t"), 7);
  EXPECT_EQ(assert_eqn(std::vector<int32_t>{3}, "t"), 3);
  EXPECT_EQ(assert_eqn(std::vector<int32_t>{3, 3, 3}, "t"), 3);
}

TEST(ArrayUtils, ReallocationKeepsTheOverlap) {
  EXPECT_EQ(reallocate_rv({1, 2, 3}, 5), (std::vector<float>{1, 2, 3, 0, 0}));
  EXPECT_EQ(reallocate_rv({1, 2, 3, 4, 5}, 3), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(reallocate_rv({}, 2).size(), 2u);
  // A negative size is treated as zero.
  EXPECT_EQ(reallocate_iv({4, 5}, -1).size(), 0u);
  EXPECT_EQ(reallocate_hv("abc", 2), "ab");

  ColumnMatrix<int32_t> m(2, 3);
  for (int32_t c = 0; c < 3; ++c)
    for (int32_t r = 0; r < 2; ++r) m(r, c) = 10 * r + c;
  const ColumnMatrix<int32_t> grown = reallocate_im(m, 3, 2);  // more rows, fewer columns
  ASSERT_EQ(grown.rows(), 3);
  ASSERT_EQ(grown.cols(), 2);
  for (int32_t c = 0; c < 2; ++c) {
    EXPECT_EQ(grown(0, c), c);
    EXPECT_EQ(grown(1, c), 10 + c);
    EXPECT_EQ(grown(2, c), 0);
  }
}

TEST(ArrayUtils, CopyAndExchange) {
  const std::vector<float> src = {1, 2, 3, 4, 5};
  std::vector<float> dest(3);
  // Starting at -1 shows that the call itself sets both counts.
  int32_t copied = -1, left = -1;
  copy_array_rv(src, dest, copied, left);
  EXPECT_EQ(dest, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(copied, 3);
  EXPECT_EQ(left, 2);
  std::vector<double> big(7, 9.0);
  copy_array_dv(std::vector<double>{1, 2}, big, copied, left);
  EXPECT_EQ(big[1], 2.0);
  // Elements past the end of the source keep their old value.
  EXPECT_EQ(big[2], 9.0);
  EXPECT_EQ(left, 0);

  std::vector<float> a = {1, 2, 3}, b = {4, 5, 6};
  // Positions 0 and 2 swap, while 2 and 5 stay where they are.
  masked_exchange_rv(a, b, {true, false, true});
  EXPECT_EQ(a, (std::vector<float>{4, 2, 6}));
  EXPECT_EQ(b, (std::vector<float>{1, 5, 3}));
  exchange_rv(a, b);
  EXPECT_EQ(a, (std::vector<float>{1, 5, 3}));
}

TEST(ArrayUtils, Locate) {
  EXPECT_EQ(first_true_loc({false, true, true}), 2);
  // No true element gives the size plus one: 3 for two elements, 1 for none.
  EXPECT_EQ(first_true_loc({false, false}), 3);
  EXPECT_EQ(first_true_loc({}), 1);
  // Among equal values the first position wins.
  EXPECT_EQ(largest_loc_r(std::vector<float>{1, 3, 3}), 2);
  EXPECT_EQ(smallest_loc_r(std::vector<float>{2, 1, 1}), 2);
  EXPECT_EQ(largest_loc_i(std::vector<int32_t>{-5, 7, 7, 2}), 2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float ninf = -std::numeric_limits<float>::infinity();
  // Negative infinity does not displace the first position, but ordinary numbers win over NaN.
  EXPECT_EQ(largest_loc_r(std::vector<float>{nan, ninf, nan}), 1);
  EXPECT_EQ(largest_loc_r(std::vector<float>{nan, 2, 5}), 3);
}
