// Value-to-pixel mapping of the charts and maps.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "gui/foundation/qt/value_to_pixel.h"

namespace tg::gui {
namespace {

// x over a rectangle from 10 to 110 and 0..360 degrees: 100·v/360 + 10, halves
// away from zero (1.8 → 0.5 → 11; −1.8 → −0.5 → 9), worked by hand.
TEST(ValueToPixel, XRoundsHalvesAwayFromZero) {
  const zeth::RECT rc{10, 0, 110, 50};
  const struct {
    double v;
    int x;
  } cases[] = {{0.0, 10}, {360.0, 110}, {180.0, 60}, {1.8, 11}, {-1.8, 9}, {720.0, 210}};
  for (const auto& c : cases) EXPECT_EQ(ValueToPixelX(&rc, c.v, 0.0, 360.0), c.x) << c.v;
  EXPECT_EQ(ValueToPixelX(&rc, 0.0, 360.0, 0.0), 110);  // a reversed range mirrors
}

// y over top 20, bottom 120 (height 100): vmin at the bottom, vmax at the top.
TEST(ValueToPixel, YRunsUpFromTheBottomEdge) {
  const zeth::RECT rc{0, 20, 50, 120};
  EXPECT_EQ(ValueToPixelY(&rc, 0.0, 0.0, 10.0), 120);
  EXPECT_EQ(ValueToPixelY(&rc, 10.0, 0.0, 10.0), 20);
  EXPECT_EQ(ValueToPixelY(&rc, 0.05, 0.0, 10.0), 119);   // 0.5 px goes up the page
  EXPECT_EQ(ValueToPixelY(&rc, -0.05, 0.0, 10.0), 121);  // −0.5 px away from zero
  EXPECT_EQ(ValueToPixelY(&rc, 0.0, 10.0, 0.0), 20);     // mirrored
}

TEST(ValueToPixel, EmptyRectangleOrRangeGivesZero) {
  const zeth::RECT flat{10, 20, 110, 20};
  const zeth::RECT narrow{10, 20, 10, 120};
  const zeth::RECT rc{10, 20, 110, 120};
  for (const zeth::RECT* r : {&flat, &narrow}) {
    EXPECT_EQ(ValueToPixelX(r, 5.0, 0.0, 10.0), 0);
    EXPECT_EQ(ValueToPixelY(r, 5.0, 0.0, 10.0), 0);
  }
  EXPECT_EQ(ValueToPixelX(&rc, 5.0, 3.0, 3.0), 0);
  EXPECT_EQ(ValueToPixelY(&rc, 5.0, 3.0, 3.0), 0);
}

TEST(ValueToPixel, FarAndNonFiniteValuesStayRepresentable) {
  const zeth::RECT rc{10, 20, 110, 120};
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ValueToPixelX(&rc, inf, 0.0, 1.0), 10 + 1000000000);
  EXPECT_EQ(ValueToPixelX(&rc, -1e300, 0.0, 1.0), 10 - 1000000000);
  EXPECT_EQ(ValueToPixelX(&rc, std::nan(""), 0.0, 1.0), 10);
  EXPECT_EQ(ValueToPixelY(&rc, std::nan(""), 0.0, 1.0), 120);
}

}  // namespace
}  // namespace tg::gui
