// Clipping to a box as functions, with the expected ends and corners worked
// out by hand on the box [0, 10] × [0, 10].
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "drawlib/clipping.h"

using namespace zeth;

namespace {

const QRectF kBox(0, 0, 10, 10);

TEST(Clipping, SegmentIsCutToTheBox) {
  const std::optional<QLineF> none;
  const struct {
    const char* what;
    QPointF a, b;
    std::optional<QLineF> want;
  } cases[] = {
      {"inside", {1, 1}, {9, 5}, QLineF(1, 1, 9, 5)},
      {"outside to the left", {-5, 1}, {-1, 9}, none},
      {"crosses the left edge", {-10, 5}, {10, 5}, QLineF(0, 5, 10, 5)},
      {"crosses the box corner to corner", {-5, -5}, {15, 15}, QLineF(0, 0, 10, 10)},
      {"passes the corner outside", {-5, 6}, {6, 17}, none},
      {"touches the corner only", {-5, 5}, {5, -5}, QLineF(0, 0, 0, 0)},
      {"runs along the left edge", {0, 0}, {0, 10}, QLineF(0, 0, 0, 10)},
      {"parallel just outside", {-1, 0}, {-1, 10}, none},
      {"a point inside", {5, 5}, {5, 5}, QLineF(5, 5, 5, 5)},
      {"a point outside", {11, 5}, {11, 5}, none},
      // Enters at x = 0 where y = 1.5: rounded to the pixel below.
      {"new end rounded", {-10, 0}, {10, 3}, QLineF(0, 2, 10, 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(clip::segment(c.a, c.b, kBox), c.want) << c.what;
}

TEST(Clipping, PolygonIsCutToTheBox) {
  using Poly = QPolygonF;
  const struct {
    const char* what;
    Poly poly, want;
  } cases[] = {
      {"inside", Poly({{1, 1}, {9, 1}, {5, 8}}), Poly({{1, 1}, {9, 1}, {5, 8}})},
      {"outside", Poly({{20, 20}, {30, 20}, {25, 30}}), Poly()},
      {"corners on the edges", Poly({{0, 0}, {10, 0}, {5, 10}}), Poly({{0, 0}, {10, 0}, {5, 10}})},
      // Left edge: (0,-5) (5,-5) (5,5) (0,5); then the top edge: (0,0) (5,0) (5,5) (0,5).
      {"square over the top left corner", Poly({{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}),
       Poly({{0, 0}, {5, 0}, {5, 5}, {0, 5}})},
      // The edge (4,3)-(-1,0) meets x = 0 at y = 0.6, rounded to 1.
      {"new corner rounded", Poly({{-1, 0}, {4, 0}, {4, 3}}),
       Poly({{0, 1}, {0, 0}, {4, 0}, {4, 3}})},
      // Each edge of the box in turn starts the ring at its own crossing.
      {"box inside the polygon", Poly({{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}),
       Poly({{0, 10}, {0, 0}, {10, 0}, {10, 10}})},
      {"empty", Poly(), Poly()},
      {"one point inside", Poly({{3, 3}}), Poly({{3, 3}})},
      {"one point outside", Poly({{-3, 3}}), Poly()},
  };
  for (const auto& c : cases) EXPECT_EQ(clip::polygon(c.poly, kBox), c.want) << c.what;
}

TEST(Clipping, SafeBoxIsTheDeviceWithAMarginOf4096) {
  const QRectF box = clip::safeBox(800, 600);
  EXPECT_EQ(box, QRectF(QPointF(-4096, -4096), QPointF(4896, 4696)));
  // A device of no size counts as one pixel.
  EXPECT_EQ(clip::safeBox(0, -3), QRectF(QPointF(-4096, -4096), QPointF(4097, 4097)));
}

}  // namespace
