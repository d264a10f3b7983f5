// The site panels drawn on the recording device: exact grid, text, tick and
// dot positions.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "drawlib/RecordingDc.h"
#include "gui/foundation/core/drawdata/contours.h"
#include "gui/foundation/qt/site_drawing.h"

namespace tg::gui {
namespace {

using zeth::RecordingDc;
using Lines = std::vector<std::string>;

// The calls of one name with their text, in order.
Lines Texts(const RecordingDc& dc) { return dc.lines("TextOut"); }

TEST(AxisTickValues, StepsInsideTheRange) {
  EXPECT_EQ(AxisTickValues(0.0, 0.0, 360.0, 45.0).size(), 9u);
  // Values below lo are left out; the last one not above hi is kept.
  EXPECT_EQ(AxisTickValues(-1000.0, -900.0, 1000.0, 200.0),
            (std::vector<double>{-800, -600, -400, -200, 0, 200, 400, 600, 800, 1000}));
  EXPECT_EQ(AxisTickValues(-10.0, -10.0, 10.0, 2.0).front(), -10.0);
}

TEST(AxisTickValues, PitchThatWouldLoopForeverGivesNoTicks) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double pitch : {0.0, -45.0, nan, inf}) {
    SCOPED_TRACE(pitch);
    EXPECT_TRUE(AxisTickValues(0.0, 0.0, 360.0, pitch).empty());
  }
  EXPECT_TRUE(AxisTickValues(nan, 0.0, 360.0, 45.0).empty());
  EXPECT_TRUE(AxisTickValues(0.0, 0.0, inf, 45.0).empty());
  // 360 / 0.3 = 1200 steps: over the limit, so none rather than a crowd.
  EXPECT_TRUE(AxisTickValues(0.0, 0.0, 360.0, 0.3).empty());
  EXPECT_EQ(AxisTickValues(0.0, 0.0, 1000.0, 1.0).size(), 1001u);
}

TEST(SiteTableRows, DegreesMinutesSecondsAndHeight) {
  DesignSite s;
  s.SiteName = "SiteB";
  s.Latitude = 35.5;
  s.Longitude = 139.75;
  s.Height = 10.0;
  std::vector<SiteTableRow> rows = SiteTableRows(&s, 2);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].header, "No.");
  EXPECT_EQ(rows[0].value, "2");
  EXPECT_EQ(rows[1].value, "SiteB");
  EXPECT_EQ(rows[2].value, "35°30′0.0″");
  EXPECT_EQ(rows[3].value, "139°45′0.0″");
  EXPECT_EQ(rows[4].value, "10.0");
  // 35° 30′ 12.3456789″ keeps its seven decimals; 10.5 m stays 10.5.
  s.Latitude = 35.0 + 30.0 / 60.0 + 12.3456789 / 3600.0;
  s.Height = 10.5;
  rows = SiteTableRows(&s, 2);
  EXPECT_EQ(rows[2].value, "35°30′12.3456789″");
  EXPECT_EQ(rows[4].value, "10.5");
  // Without a site only the number, 0.
  rows = SiteTableRows(nullptr, 0);
  EXPECT_EQ(rows[0].value, "0");
  for (int k = 1; k < 5; ++k) EXPECT_EQ(rows[static_cast<std::size_t>(k)].value, "");
}

// The recording device's text model at 96 dpi: a 5 mm font is
// 50 * 96 / 254 = 18.9 -> 19 pixels high and half a cell (9.5 -> 9) wide per
// column, so cw = 9 and ch = 19.
TEST(DrawSiteTable, GridTextsAndClip) {
  RecordingDc dc;
  DesignSite s;
  s.SiteName = "SiteB";
  s.Latitude = 35.5;
  const zeth::RECT table{35, 25, 336, 225};
  // x1 = 35 + 10 * 9 + 4 = 129; rh = 21; bottom = 25 + 5 * 21 = 130.
  EXPECT_EQ(DrawSiteTable(&dc, {0, 0, 707, 500}, table, &s, 2), 130);
  EXPECT_EQ(dc.lines("MoveTo"), (Lines{"MoveTo(35, 25)", "MoveTo(35, 46)", "MoveTo(35, 67)",
                                       "MoveTo(35, 88)", "MoveTo(35, 109)", "MoveTo(35, 130)",
                                       "MoveTo(35, 25)", "MoveTo(129, 25)", "MoveTo(336, 25)"}));
  EXPECT_EQ(dc.lines("LineTo"), (Lines{"LineTo(336, 25)", "LineTo(336, 46)", "LineTo(336, 67)",
                                       "LineTo(336, 88)", "LineTo(336, 109)", "LineTo(336, 130)",
                                       "LineTo(35, 130)", "LineTo(129, 130)", "LineTo(336, 130)"}));
  EXPECT_EQ(dc.lines("IntersectClipRect"), Lines{"IntersectClipRect(35, 25, 336, 225)"});
  const Lines texts = Texts(dc);
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0], "TextOut(37, 26) \"No.\"");
  EXPECT_EQ(texts[1], "TextOut(131, 26) \"2\"");
  EXPECT_EQ(texts[5], "TextOut(131, 68) \"35°30′0.0″\"");
  EXPECT_EQ(texts[8], "TextOut(37, 110) \"Height\"");
}

TEST(DrawSiteTable, ShortTableStillDrawsTheWholeGrid) {
  RecordingDc dc;
  // 40 pixels high: the grid runs on to 25 + 105, the texts are clipped.
  EXPECT_EQ(DrawSiteTable(&dc, {0, 0, 707, 500}, {35, 25, 336, 65}, nullptr, 0), 130);
  EXPECT_EQ(dc.lines("LineTo").back(), "LineTo(336, 130)");
  EXPECT_EQ(dc.lines("IntersectClipRect"), Lines{"IntersectClipRect(35, 25, 336, 65)"});
}

TEST(DrawMapAxes, DefaultRangeStepsOf200) {
  RecordingDc dc;
  const zeth::RECT map{100, 100, 300, 300};
  const zeth::RECT panel{50, 60, 320, 330};  // m = 30: titles 15 high, labels and ticks 10
  DrawMapAxes(&dc, {0, 0, 707, 500}, map, panel, MapRange{});
  EXPECT_EQ(dc.lines("FrameRect").size(), 1u);
  const Lines texts = Texts(dc);
  ASSERT_EQ(texts.size(), 2u + 11u + 11u);
  EXPECT_EQ(texts[0], "TextOut(200, 328) \"X\"");
  EXPECT_EQ(texts[1], "TextOut(52, 200) \"Y\"");
  // x: -1000 at the left edge, every 200 m 20 pixels further.
  EXPECT_EQ(texts[2], "TextOut(100, 301) \"-1000\"");
  EXPECT_EQ(texts[3], "TextOut(120, 301) \"-800\"");
  EXPECT_EQ(texts[12], "TextOut(300, 301) \"1000\"");
  // y: label at y - t / 2, right-aligned one pixel left of the frame.
  EXPECT_EQ(texts[13], "TextOut(99, 295) \"-1000\"");
  EXPECT_EQ(texts[23], "TextOut(99, 95) \"1000\"");
  // Ticks only strictly inside: 9 on each axis.
  const Lines lines = dc.lines("LineTo");
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[0], "LineTo(120, 290)");
  EXPECT_EQ(lines[9], "LineTo(110, 280)");
}

TEST(DrawMapAxes, BadRangeDrawsNoLoop) {
  RecordingDc dc;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  DrawMapAxes(&dc, {0, 0, 707, 500}, {100, 100, 300, 300}, {50, 60, 320, 330},
              MapRange{nan, 0.0, nan, 100.0});
  // Only the y axis gets labels (0 to 100 every 10); the x axis none.
  EXPECT_EQ(Texts(dc).size(), 2u + 11u);
}

// Four sites around a plane whose origin is the second site: a site on the
// origin lands on the map's centre.
struct SiteMapFixture : ::testing::Test {
  RecordingDc dc;
  const zeth::RECT map{100, 100, 300, 300};
  std::vector<DesignSite> sites = std::vector<DesignSite>(4);
  ContourSet contours;
  SiteMapFixture() {
    for (std::size_t i = 0; i < sites.size(); ++i) {
      sites[i].Latitude = 35.0 + 0.001 * static_cast<double>(i);
      sites[i].Longitude = 139.0;
    }
  }
  SiteMapSites Sites(int selected, const DesignSite* shown) const {
    SiteMapSites s;
    s.originLat = 35.001;
    s.originLon = 139.0;
    s.sites = &sites;
    s.selectedIndex = selected;
    s.shownSite = shown;
    return s;
  }
  // The ellipses drawn, each after the colour of the brush selected for it.
  Lines Dots() const {
    Lines out;
    std::string colour;
    for (const zeth::DcCall& c : dc.calls()) {
      if (c.name == "CreateBrushIndirect") {
        const auto rgb = static_cast<zeth::COLORREF>(c.args[1]);
        colour = rgb == zeth::RGB(255, 0, 0)   ? "red"
                 : rgb == zeth::RGB(0, 0, 255) ? "blue"
                                               : "other";
      }
      if (c.name == "Ellipse") out.push_back(colour + " " + c.str());
    }
    return out;
  }
};

TEST_F(SiteMapFixture, SecondOfFourSelectedGivesThreeBlueDotsAndOneRed) {
  DrawSiteMap(&dc, {0, 0, 707, 500}, map, MapRange{}, contours, Sites(1, &sites[1]));
  const Lines dots = Dots();
  ASSERT_EQ(dots.size(), 4u);
  EXPECT_EQ(dots[0].rfind("blue", 0), 0u);
  EXPECT_EQ(dots[2].rfind("blue", 0), 0u);
  // 1.0 mm at 96 dpi: 10 * 96 / 254 = 3.8 -> 4 pixels about the centre (200, 200).
  EXPECT_EQ(dots[3], "red Ellipse(196, 196, 204, 204)");
  EXPECT_EQ(dc.lines("IntersectClipRect"), Lines{"IntersectClipRect(100, 100, 300, 300)"});
}

TEST_F(SiteMapFixture, NoSelectionOrIndexBeyondTheListShowsNoBlueDots) {
  for (int index : {-1, 4, 1000}) {
    SCOPED_TRACE(index);
    dc.clear();
    DrawSiteMap(&dc, {0, 0, 707, 500}, map, MapRange{}, contours, Sites(index, &sites[1]));
    EXPECT_EQ(Dots(), Lines{"red Ellipse(196, 196, 204, 204)"});
  }
  dc.clear();
  DrawSiteMap(&dc, {0, 0, 707, 500}, map, MapRange{}, contours, Sites(-1, nullptr));
  EXPECT_TRUE(Dots().empty());
}

TEST_F(SiteMapFixture, ContourLinesArePolylinesOnTheMap) {
  ContourLine line;
  line.level = 10.0;
  line.points = {{-1000.0, -1000.0, 10.0}, {0.0, 0.0, 10.0}, {1000.0, 500.0, 10.0}};
  contours.levels = {10.0};
  contours.lines.push_back(line);
  DrawSiteMap(&dc, {0, 0, 707, 500}, map, MapRange{}, contours, Sites(-1, nullptr));
  EXPECT_EQ(dc.lines("Polyline"), Lines{"Polyline(3, 100, 300, 200, 200, 300, 150)"});
}

}  // namespace
}  // namespace tg::gui
