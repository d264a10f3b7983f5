// The device-pixel helpers as functions: rounding, raster operations, dash
// runs and the one-pixel line rule, against values worked out by hand.
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "drawlib/raster.h"

using namespace zeth;
using namespace zeth::raster;

namespace {

TEST(Raster, SaturateRoundsHalfAwayFromZeroAndClampsToInt32) {
  constexpr LONG kMax = std::numeric_limits<LONG>::max(), kMin = std::numeric_limits<LONG>::min();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double v;
    LONG want;
  } cases[] = {
      {0.0, 0},
      {2.4, 2},
      {2.5, 3},
      {-2.4, -2},
      {-2.5, -3},
      {2147483646.4, kMax - 1},
      {2147483646.5, kMax},
      {1e12, kMax},
      {-1e12, kMin},
      {inf, kMax},
      {-inf, kMin},
      {std::nan(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(saturate(c.v), c.want) << c.v;
}

TEST(Raster, PixelRoundsHalvesUp) {
  const std::pair<double, double> cases[] = {{0.5, 1},   {1.49, 1},   {-0.5, 0},
                                             {-1.5, -1}, {-1.51, -2}, {7.0, 7}};
  for (const auto& [v, want] : cases) EXPECT_EQ(pixel(v), want) << v;
}

TEST(Raster, ColoursKeepTheirChannels) {
  // COLORREF is 0x00BBGGRR, QRgb 0xAARRGGBB.
  EXPECT_EQ(toQColor(RGB(0x12, 0x34, 0x56)).rgb(), 0xFF123456u);
  EXPECT_EQ(fromQRgb(0x80123456u), RGB(0x12, 0x34, 0x56));
}

// Pen 1100 and destination 1010 in every nibble of every channel: the result
// nibble is the truth table of the operation, which GDI numbers as that
// table plus one (R2_BLACK = 1 is 0000, R2_WHITE = 16 is 1111).
TEST(Raster, RopPixelFollowsTheTruthTableOfEachOperation) {
  const QRgb pen = 0x00CCCCCC, dst = 0x12AAAAAA;  // alpha is ignored on the way in
  for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
    const quint32 nibble = static_cast<quint32>(rop - 1);
    EXPECT_EQ(ropPixel(rop, pen, dst), 0xFF000000u | nibble * 0x111111u) << "rop " << rop;
  }
  EXPECT_EQ(ropPixel(0, pen, dst), 0xFFCCCCCCu);  // unknown: copy the pen
}

TEST(Raster, DashPatternMatchesTheRunsOfEachStyle) {
  for (UINT style : {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL}) {
    const std::span<const int> runs = dashRuns(style);
    const QList<qreal> pattern = dashPattern(style);
    ASSERT_EQ(pattern.size(), static_cast<qsizetype>(runs.size())) << style;
    for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(pattern[i], runs[i]);
  }
  EXPECT_TRUE(dashRuns(PS_SOLID).empty());
  EXPECT_EQ(std::vector<int>(dashRuns(PS_DASHDOT).begin(), dashRuns(PS_DASHDOT).end()),
            (std::vector<int>{9, 6, 3, 6}));
}

std::string walk(DashCursor cursor, int pixels) {
  std::string s;
  for (int i = 0; i < pixels; ++i) s += cursor.next() ? '#' : '.';
  return s;
}

TEST(Raster, DashCursorRunsThePatternPixelByPixel) {
  EXPECT_EQ(walk(DashCursor(dashRuns(PS_DOT)), 14), "###...###...##");
  EXPECT_EQ(walk(DashCursor(dashRuns(PS_DASHDOTDOT)), 26), "#########...###...###...##");
  EXPECT_EQ(walk(DashCursor(dashRuns(PS_DASH)), 26),
            std::string(18, '#') + std::string(6, '.') + "##");
  EXPECT_EQ(walk(DashCursor(dashRuns(PS_SOLID)), 5), "#####");
}

std::vector<std::pair<int, int>> line(int x0, int y0, int x1, int y1) {
  std::vector<std::pair<int, int>> px;
  walkLine(x0, y0, x1, y1, [&](int x, int y) { px.emplace_back(x, y); });
  return px;
}

// Bresenham stepped by hand: the start pixel is plotted, the end is not.
TEST(Raster, WalkLinePlotsFromTheStartUpToTheEnd) {
  using P = std::vector<std::pair<int, int>>;
  const struct {
    int x0, y0, x1, y1;
    P want;
  } cases[] = {
      {0, 0, 3, 0, P{{0, 0}, {1, 0}, {2, 0}}}, {3, 0, 0, 0, P{{3, 0}, {2, 0}, {1, 0}}},
      {0, 0, 0, -2, P{{0, 0}, {0, -1}}},       {0, 0, 2, 2, P{{0, 0}, {1, 1}}},
      {0, 0, 3, 1, P{{0, 0}, {1, 0}, {2, 1}}}, {0, 0, 1, 3, P{{0, 0}, {0, 1}, {1, 2}}},
      {1, 3, 0, 0, P{{1, 3}, {1, 2}, {0, 1}}}, {5, 5, 5, 5, P{}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(line(c.x0, c.y0, c.x1, c.y1), c.want)
        << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
}

}  // namespace
