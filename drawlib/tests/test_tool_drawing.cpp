// The drawing tool's lines, curves, areas, arrows and text against the
// recording device: the exact calls and integers that reach the device.
#include "drawlib/CZethDrawTool.h"
#include "drawlib/RecordingDc.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zeth;

namespace {

// The device is declared before the tool because the tool is built with its address; members are
// destroyed in reverse order, so the device outlives the tool.
struct DrawFixture : testing::Test {
  RecordingDc dc;
  CZethDrawTool tool{nullptr, &dc};
  void SetUp() override {
    tool.Initialize(nullptr, 0);
    // Initialize makes device calls of its own. Emptying the log here leaves each test with the
    // calls it caused itself.
    dc.clear();
  }
  void TearDown() override { tool.Finalize(); }
  // The drawing calls logged since the last clear (object and state calls left out).
  std::vector<std::string> drawing() const {
    std::vector<std::string> out;
    // The filter works by these four names. Any other logged call stays in the list, so a clip
    // call such as IntersectClipRect would show up here.
    for (const DcCall& c : dc.calls())
      if (c.name != "CreatePen" && c.name != "CreateBrushIndirect" && c.name != "SelectObject" &&
          c.name != "DeleteObject")
        out.push_back(c.str());
    return out;
  }
};

// Each x equals the point's index, so a logged x tells which point of the series a piece starts or
// ends with. The y values merely vary between 0 and 99.
std::vector<POINT> series(int n) {
  std::vector<POINT> pts(n);
  for (int i = 0; i < n; ++i) pts[i] = POINT{i, (i * 7) % 100};
  return pts;
}

using Lines = std::vector<std::string>;

}  // namespace

// Checks how a long polyline is divided. With 15001 points the first piece takes points 0 to 15000
// and the second just point 15000. With 30000 the second runs from 15000 to 29999, so the shared
// point makes the pieces add up to one more than the input.
TEST_F(DrawFixture, PolylinePieces) {
  struct Case {
    int count;
    std::vector<long long> pieces;
  };
  // Pieces of 15000 points, each but the last with the next piece's first point.
  for (const Case& c : {Case{1, {}}, Case{2, {2}}, Case{15000, {15000}}, Case{15001, {15001, 1}},
                        Case{30000, {15001, 15000}}, Case{45000, {15001, 15001, 15000}}}) {
    dc.clear();
    const std::vector<POINT> pts = series(c.count);
    // A single point is refused with 0 and reaches the device with no call at all, hence the empty
    // list of pieces.
    const BOOL ok = tool.Polyline(pts.data(), c.count);
    EXPECT_EQ(ok, c.count >= 2 ? 1 : 0) << c.count;
    std::vector<long long> got;
    long long expectFirst = 0;
    for (const DcCall& call : dc.calls()) {
      // The unfiltered log is read here, so a pen or brush call made in the middle of a polyline
      // would fail the test as well.
      ASSERT_EQ(call.name, "Polyline");
      got.push_back(call.args[0]);
      // Each piece starts where the previous one ended: no gap.
      EXPECT_EQ(call.args[1], expectFirst) << c.count;
      // The arguments are the count followed by x, y pairs, so the last x is the second from the
      // end. After the loop this holds the x of the final point, which must be count − 1.
      expectFirst = call.args[call.args.size() - 2];
    }
    EXPECT_EQ(got, c.pieces) << c.count;
    if (!got.empty()) EXPECT_EQ(expectFirst, c.count - 1);
  }
}

TEST_F(DrawFixture, PolylineOf15001PointsReturnsTrue) {
  // The last piece holds one point, which the device refuses; the drawing as
  // a whole succeeded.
  const std::vector<POINT> pts = series(15001);
  EXPECT_EQ(tool.Polyline(pts.data(), 15001), 1);
  // Shows that the one-point piece was really sent, so the success above does not come from
  // leaving it out.
  EXPECT_EQ(dc.calls().back().args[0], 1);
}

// With these factors x doubles and y becomes 100 − y, so (1, 10) reaches the device as (2, 90).
// The two refused calls come first and must leave the log empty.
TEST_F(DrawFixture, PointArraysAreMappedAndShortOnesRefused) {
  tool.SetScaleFactX(2.0);
  tool.SetScaleFactY(-1.0);
  tool.SetOffsetY(100.0);
  const POINT pts[4] = {{0, 0}, {1, 10}, {2, 20}, {3, 30}};
  EXPECT_EQ(tool.Polygon(pts, 1), 0);
  EXPECT_EQ(tool.PolylineTo(pts, 1), 0);
  EXPECT_TRUE(drawing().empty());
  tool.Polygon(pts, 3);
  tool.PolyBezier(pts, 4);
  const BYTE types[2] = {PT_MOVETO, PT_LINETO};
  tool.PolyDraw(pts, types, 2);
  const DWORD counts[2] = {2, 2};
  // A single polyline is refused even though it has two points; the array form needs at least two
  // counts. The accepted call logs 2 polylines and their total of 4 points before the coordinates.
  EXPECT_EQ(tool.PolyPolyline(pts, counts, 1), 0);
  tool.PolyPolyline(pts, counts, 2);
  EXPECT_EQ(drawing(), (Lines{"Polygon(3, 0, 100, 2, 90, 4, 80)",
                              "PolyBezier(4, 0, 100, 2, 90, 4, 80, 6, 70)",
                              "PolyDraw(2, 0, 100, 2, 90)",
                              "PolyPolyline(2, 4, 0, 100, 2, 90, 4, 80, 6, 70)"}));
}

// The common scale and the X scale differ on purpose: with the X scale, MoveTo2 would give 5 · 3 +
// 1 = 16 instead of 11. Radii and tick lengths also use the common scale, so 5 becomes 10, and the
// arc's angles are logged in thousandths of a degree.
TEST_F(DrawFixture, ScaledMovesArcsAndTicks) {
  tool.SetScaleFact(2.0);
  tool.SetScaleFactX(3.0);
  tool.SetOffsetX(1.0);
  tool.SetOffsetY(1.0);
  tool.MoveTo2(5, 5);   // both axes by m_dScaleFact: 5·2 + 1
  tool.LineTo2(-5, 0);  // −10 + 1
  tool.AngleArc(0, 0, 5, 30.0f, 90.0f);
  tool.DrawTick(0, 0, 5, 0);   // 10 DC units along y
  tool.DrawTick(0, 0, 5, 1);   // along x
  tool.DrawTick(0, 0, -5, 0);  // the other way
  tool.DrawTick2(0, 0, 5, 0);  // the point unmapped
  EXPECT_EQ(drawing(), (Lines{"MoveTo(11, 11)", "LineTo(-9, 1)", "AngleArc(1, 1, 10, 30000, 90000)",
                              "MoveTo(1, 1)", "LineTo(1, 11)", "MoveTo(1, 1)", "LineTo(11, 1)",
                              "MoveTo(1, 1)", "LineTo(1, -9)", "MoveTo(0, 0)", "LineTo(0, 10)"}));
  // The tick returns its end in drawing coordinates.
  tool.SetScaleFactX(1.0);
  tool.SetOffsetX(0.0);
  tool.SetOffsetY(0.0);
  // The tick is 5 · 2 = 10 DC units long and the Y scale is 1, so the end lies at 4 + 10 = 14.
  const CPoint end = tool.DrawTick(3, 4, 5, 0);
  EXPECT_EQ(end.x, 3);
  EXPECT_EQ(end.y, 14);
}

// The offset of 0.4 separates the two roundings: Circle2 rounds the centre first and then adds the
// radius, while Circle3 carries the fraction into both edges.
TEST_F(DrawFixture, ThreeCircles) {
  tool.SetOffsetX(0.4);
  tool.SetOffsetY(0.4);
  tool.Circle2(10, 10, 3);  // about R(10.4) = 10: spans 6
  tool.Circle3(10, 10, 3);  // about 10.4 unrounded, one wider: R(7.4), R(14.4) → spans 7
  tool.SetOffsetX(0.0);
  tool.SetOffsetY(0.0);
  // The common scale acts on the radius but not on the centre, which stays at 10 because the axis
  // scales are untouched. Both edges end in a half and round up, so the circle spans 5.
  tool.SetScaleFact(0.1);
  tool.Circle(10, 10, 25);  // radius 2.5: R(7.5) = 8, R(12.5) = 13
  EXPECT_EQ(drawing(), (Lines{"Ellipse(7, 7, 13, 13)", "Ellipse(7, 7, 14, 14)",
                              "Ellipse(8, 8, 13, 13)"}));
}

// The first call also covers the inexact cosine of 90°: ten times it is a tiny fraction, which
// truncation turns into 0.
TEST_F(DrawFixture, ArchTruncatesItsPoints) {
  tool.Arch(0, 0, 10, 0, 90);
  // 50°: (6.43, 7.66) → (6, 7); 140°: (−7.66, 6.43) → (−7, 6), where rule R gives (−8, 6).
  tool.Arch(0, 0, 10, 50, 140);
  // The box is put in order as −5 to 15, but the end points keep the sign of the radius: 5 − 10 ·
  // cos 0° = −5, so both lie on the left edge.
  tool.Arch(POINT{5, 5}, -10, 0, 0);  // a negative radius orders the box
  EXPECT_EQ(drawing(), (Lines{"Arc(-10, -10, 10, 10, 10, 0, 0, 10)",
                              "Arc(-10, -10, 10, 10, 6, 7, -7, 6)",
                              "Arc(-5, -5, 15, 15, -5, 5, -5, 5)"}));
}

// The negative Y scale turns y 0 into 100 and y 10 into 90. FrameRect puts the edges back in
// order, so both rectangles give the same call, while FillRect and InvertRect pass them on with
// the top greater than the bottom.
TEST_F(DrawFixture, RectanglesAsMappedOrReordered) {
  tool.SetScaleFactY(-1.0);
  tool.SetOffsetY(100.0);
  const RECT rc{0, 0, 10, 10};
  const RECT flipped{0, 10, 10, 0};
  tool.FrameRect(&rc, tool.GetBrush());
  tool.FrameRect(&flipped, tool.GetBrush());
  tool.FillRect(&rc, tool.GetBrush());
  tool.InvertRect(&rc);
  EXPECT_EQ(tool.FillRect(&rc, nullptr), 0);  // a null brush fills nothing
  const Lines got = drawing();
  ASSERT_EQ(got.size(), 5u);
  // The brush is logged by its handle's id, which is read from the tool so that the expectation
  // does not depend on how ids are numbered.
  const std::string brush = std::to_string(tool.GetBrush()->GetSafeHandle()->id);
  EXPECT_EQ(got[0], "FrameRect(0, 90, 10, 100, " + brush + ")");
  EXPECT_EQ(got[1], got[0]);
  EXPECT_EQ(got[2], "FillRect(0, 100, 10, 90, " + brush + ")");
  EXPECT_EQ(got[3], "InvertRect(0, 100, 10, 90)");
  // The null brush still reaches the device, with 0 in place of a handle; the zero result above
  // does not mean that the call was skipped.
  EXPECT_EQ(got[4], "FillRect(0, 100, 10, 90, 0)");
}

TEST_F(DrawFixture, FillSolidRectForms) {
  tool.SetScaleFactX(2.0);
  tool.SetOffsetX(100.0);
  tool.SetOffsetY(50.0);
  tool.FillSolidRect(0, 0, 10, 10, 0x123456);
  // The corners map to (120, 60) and (100, 50). They are put in order before the size is taken, so
  // the width is 20 and not −20. The colour 0x123456 is logged in decimal as 1193046.
  const RECT backwards{10, 10, 0, 0};
  tool.FillSolidRect(&backwards, 0x123456);
  EXPECT_EQ(drawing(), (Lines{"FillSolidRect(100, 50, 20, 10, 1193046)",
                              "FillSolidRect(100, 50, 20, 10, 1193046)"}));
}

// The unit digit picks the head: 0 two strokes, 1 a closed triangle, 2 an outline of shaft and
// head in one polygon without a separate shaft line. Type 20 draws the bare shaft, while 21 and 22
// give the same calls as 1 and 2. Unknown types, and head angles of 90° or −95°, draw nothing, not
// even the shaft.
TEST_F(DrawFixture, ArrowForms) {
  struct Case {
    int type;
    double headAngle;
    Lines calls;
  };
  // len 100 along +y, head 10 at 45°: sides reach (±10, 10); the outline's
  // shaft is 2 · 10 · tan 22.5° = 8.28 wide (±4.14 → ±4).
  const Lines shaft{"MoveTo(0, 0)", "LineTo(0, 100)"};
  // Copies the shaft before appending, so one row's head strokes do not leak into the next.
  auto with = [&](Lines extra) {
    Lines l = shaft;
    l.insert(l.end(), extra.begin(), extra.end());
    return l;
  };
  const Lines outline{"Polygon(8, 0, 0, 10, 10, 4, 10, 4, 100, -4, 100, -4, 10, -10, 10, 0, 0)"};
  const std::vector<Case> cases = {
      {0, 45, with({"MoveTo(0, 0)", "LineTo(10, 10)", "MoveTo(0, 0)", "LineTo(-10, 10)"})},
      {1, 45, with({"Polygon(4, 0, 0, 10, 10, -10, 10, 0, 0)"})},
      {2, 45, outline},
      {10, 45, with({"MoveTo(0, 100)", "LineTo(-10, 90)", "MoveTo(0, 100)", "LineTo(10, 90)"})},
      {11, 45, with({"Polygon(4, 0, 0, -10, -10, 10, -10, 0, 0)"})},
      {12, 45, {"Polygon(8, 0, 0, -10, -10, 4, 10, 4, 100, -4, 100, -4, 10, 10, -10, 0, 0)"}},
      {20, 45, shaft},
      {21, 45, with({"Polygon(4, 0, 0, 10, 10, -10, 10, 0, 0)"})},
      {22, 45, outline},
      {3, 45, {}},
      {13, 45, {}},
      {0, 90, {}},
      {1, -95, {}},
  };
  for (const Case& c : cases) {
    dc.clear();
    tool.Arrow(0, 0, 100, 0.0, 10, c.headAngle, c.type);
    EXPECT_EQ(drawing(), c.calls) << "type " << c.type << " head " << c.headAngle;
  }
  // Turned by 90°: the shaft points along −x.
  dc.clear();
  // A turn by 90° takes (x, y) to (−y, x). The shaft's end (0, 100) becomes (−100, 0), or (−50,
  // 50) from the start at (50, 50), and the head's side (10, 10) becomes (−10, 10), or (40, 60).
  tool.Arrow(50, 50, 100, 90.0, 10, 45, 0);
  EXPECT_EQ(drawing(), (Lines{"MoveTo(50, 50)", "LineTo(-50, 50)", "MoveTo(50, 50)", "LineTo(40, 60)",
                              "MoveTo(50, 50)", "LineTo(40, 40)"}));
}

// Measurements come back divided by the common scale: 120 device units over 10 are 12. The
// character width further divides by the number of code page 932 bytes, not by characters or by
// the bytes of the UTF-8 literal, which would be six for 日本.
TEST_F(DrawFixture, TextIsMeasuredInDrawingUnits) {
  tool.SetScaleFact(10.0);
  tool.SetFont(24, 0, nullptr, 0);  // 240 DC units: "W" is 120 wide in the model
  EXPECT_DOUBLE_EQ(tool.GetTextWidthA("W"), 12.0);
  EXPECT_DOUBLE_EQ(tool.GetCharWidthA("W"), tool.GetTextWidthA("W"));
  EXPECT_DOUBLE_EQ(tool.GetTextHeightA("W"), 24.0);
  EXPECT_DOUBLE_EQ(tool.GetCharHeightA("W"), 24.0);
  // Two double-byte characters: four code page 932 bytes.
  EXPECT_DOUBLE_EQ(tool.GetCharWidthA("日本"), tool.GetTextWidthA("日本") / 4);
  EXPECT_DOUBLE_EQ(tool.GetTextWidthW(L"日本"), tool.GetTextWidthA("日本"));
  EXPECT_DOUBLE_EQ(tool.GetCharWidthW(L"ｱ"), 12.0);  // half-width katakana: one byte
  EXPECT_DOUBLE_EQ(tool.GetTextWidthA(""), 0.0);
}

// An empty text has no bytes to divide by, and 0 / 0 would give NaN. The result has to be exactly
// 0, for a null pointer too.
TEST_F(DrawFixture, CharWidthOfAnEmptyTextIsZero) {
  EXPECT_EQ(tool.GetCharWidthA(""), 0.0);
  EXPECT_EQ(tool.GetCharWidthW(L""), 0.0);
  EXPECT_EQ(tool.GetCharWidthA(nullptr), 0.0);
}

TEST_F(DrawFixture, TextOutputIsMappedAndConverted) {
  tool.SetOffsetX(5.0);
  tool.SetOffsetY(7.0);
  tool.TextOutA(1, 2, "abc");
  tool.TextOutW(POINT{1, 2}, L"風速");
  RECT rc{0, 0, 100, 20};
  const RECT before = rc;
  // The flags are logged as 1024 + 16 = 1040. Since the rectangle is mapped into a copy, even
  // DT_CALCRECT hands its measurement back through the return value alone.
  const int h = tool.DrawTextA("a b", &rc, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(rc, before);  // only the copy changes
  EXPECT_EQ(h, 50);       // one line of Initialize's 50-unit font
  tool.DrawTextW(L"x", &rc, DT_CENTER);
  EXPECT_EQ(drawing(), (Lines{"TextOut(6, 9) \"abc\"", "TextOut(6, 9) \"風速\"",
                              "DrawText(5, 7, 105, 27, 1040) \"a b\"",
                              "DrawText(5, 7, 105, 27, 1) \"x\""}));
}

// Each setter returns the value it replaces, so the expected results are the state the tool and
// the device start with. TRANSPARENT and the black text colour are what Initialize leaves behind.
TEST_F(DrawFixture, ClipAndStatePassThrough) {
  tool.SetScaleFactX(2.0);
  const RECT rc{1, 2, 3, 4};
  EXPECT_EQ(tool.IntersectClipRect(&rc), SIMPLEREGION);
  // Must follow the intersection: it cuts the corner (2, 2)–(4, 3) out of the clip (2, 2)–(6, 4),
  // and the L-shape left over is no longer a simple region.
  EXPECT_EQ(tool.ExcludeClipRect(1, 2, 2, 3), COMPLEXREGION);
  EXPECT_EQ(tool.SetBkMode(OPAQUE), TRANSPARENT);
  EXPECT_EQ(tool.SetROP2(R2_XORPEN), R2_COPYPEN);
  EXPECT_EQ(tool.SetArcDirection(AD_CLOCKWISE), AD_COUNTERCLOCKWISE);
  EXPECT_EQ(tool.SetPolyFillMode(WINDING), ALTERNATE);
  EXPECT_EQ(tool.SetTextColor(0xFF), 0u);
  EXPECT_EQ(tool.GetTextColor(), 0xFFu);
  EXPECT_EQ(tool.SetBkColor(1), 0xFFFFFFu);
  EXPECT_EQ(tool.SaveDC(), 1);
  EXPECT_EQ(tool.RestoreDC(-1), 1);
  EXPECT_EQ(dc.lines("IntersectClipRect"), (Lines{"IntersectClipRect(2, 2, 6, 4)"}));
  EXPECT_EQ(dc.lines("ExcludeClipRect"), (Lines{"ExcludeClipRect(2, 2, 4, 3)"}));
}
