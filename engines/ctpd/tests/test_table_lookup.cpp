/*
 * Checks the table searches and the small interpolation and area formulas against hand-computed
 * values. One list of cases runs through both locate_sorted and bisect_sorted, which must agree on
 * the 1-based index; interp_table is then tried inside and outside its table.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ctpd/table_lookup.h"

using namespace tg::ctpd;

namespace {

TEST(CtpdLookup, LocateAndBisectTable) {
  const std::vector<float> t{1, 2, 2, 4, 8};
  // Only the pair 3, 2 breaks the rising order: 2.5 must give -1, while 4, equal to the last
  // entry, must still give 4.
  const std::vector<float> descending{1, 3, 2, 4};
  struct Case {
    float x;
    const std::vector<float>* table;
    int32_t i;
    bool hit;
  } cases[] = {
      {1, &t, 1, true},      // first entry: hit
      {4, &t, 4, true},      // inner entry
      {5, &t, 4, false},     // between
      {8, &t, 5, true},      // last entry
      {0.5f, &t, 0, false},  // below
      {9, &t, 0, false},     // above
      {2.5f, &descending, -1, false},
      {4, &descending, 4, true},  // last entry wins over the ascending test
  };
  for (const Case& c : cases) {
    // No case expects 99, so an index that bisect_sorted left unset would show.
    int32_t i = 99;
    bool hit = false;
    EXPECT_EQ(locate_sorted(c.x, *c.table), c.i) << c.x;
    bisect_sorted(c.x, *c.table, i, hit);
    EXPECT_EQ(i, c.i) << c.x;
    EXPECT_EQ(hit, c.hit) << c.x;
  }
}

TEST(CtpdLookup, InterpTableAndSmallFormulas) {
  const std::vector<float> xs{0, 10, 20};
  const std::vector<float> ys{0, 100, 300};
  float y = -1;
  int32_t status = -1;
  // 15 lies halfway between 10 and 20: 100 + 0.5 * 200 = 200.
  interp_table(xs, ys, 15, y, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(y, 200);
  y = -1;
  interp_table(xs, ys, 20, y, status);  // last entry: no interval above it
  EXPECT_EQ(status, 1);
  EXPECT_EQ(y, -1);
  interp_table(xs, ys, -1, y, status);
  EXPECT_EQ(status, 1);

  EXPECT_FLOAT_EQ(lerp(0.25f, 4, 8), 5);
  // Corners of the unit square return their values.
  EXPECT_FLOAT_EQ(bilinear_weighted(0, 0, 1, 2, 3, 4), 1);
  EXPECT_FLOAT_EQ(bilinear_weighted(1, 0, 1, 2, 3, 4), 2);
  EXPECT_FLOAT_EQ(bilinear_weighted(1, 1, 1, 2, 3, 4), 3);
  EXPECT_FLOAT_EQ(bilinear_weighted(0, 1, 1, 2, 3, 4), 4);
  EXPECT_FLOAT_EQ(bilinear_weighted(0.5f, 0.5f, 1, 2, 3, 4), 2.5f);
  EXPECT_FLOAT_EQ(trapezoid_area(2, 4, 3), 9);
  // The mean of 1, 2, 3 and 6 is 3, and 3 * 2 * 5 = 30.
  EXPECT_FLOAT_EQ(quad_cell_volume(1, 2, 3, 6, 2, 5), 30);
}

}  // namespace
