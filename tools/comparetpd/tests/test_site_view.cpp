// The comparison tool's site view: loading, contour levels, exact positions
// of the page on the recording device, pixel probes, the cached drawing, the
// load modes and the copy.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "drawlib/RecordingDc.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "tools/comparetpd/CDlgSiteView.h"
#include "tools/comparetpd/tests/site_view_fixture.h"

namespace tg::comparetpd {
namespace {

using Lines = std::vector<std::string>;

// A cone: 47.9 m at the centre, 3.2 m at the corners.
double Cone(double x, double y) {
  return 3.2 + 44.7 * (1.0 - std::hypot(x, y) / std::hypot(1000.0, 1000.0));
}

bool Contains(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class SiteViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ratio = m_dir / "5_Ratio.txt";
    m_map = m_dir / "view-map.dat";
    testing::WriteRatio(m_ratio, 1.6, 4.0);
    testing::WriteMap(m_map, Cone);
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
  }

  // The site as the main dialog hands it over: fifth in its list, on the
  // map's centre.
  static gui::DesignSite FifthSite() {
    gui::DesignSite s;
    s.Index = 5;
    s.SiteName = "Hill";
    s.Latitude = 35.001;
    s.Longitude = 139.0;
    s.Height = 10.0;
    s.ratio_file_type = 0;
    return s;
  }

  // A view of 707 x 500 (the page exactly at 96 dpi) on the fifth site.
  CDlgSiteView& MakeView(const std::string& ratio, const std::string& map) {
    m_view = std::make_unique<CDlgSiteView>(&m_ui);
    m_view->resize(707, 500);
    gui::DesignSite site = FifthSite();
    site.ratio_file = ratio;
    m_view->SetSiteViewData(ratio, map, {site});
    m_view->OnInitDialog();
    return *m_view;
  }
  CDlgSiteView& MakeView() { return MakeView(m_ratio, m_map); }

  tg::testing::TempDir m_dir;
  std::string m_ratio;
  std::string m_map;
  gui::ScriptedUiService m_ui;
  std::unique_ptr<CDlgSiteView> m_view;
};

TEST_F(SiteViewTest, LoadTakesTheRatioFileTheMapAndItsContours) {
  CDlgSiteView& view = MakeView();
  ASSERT_EQ(view.siteData().rows.size(), 17u);
  EXPECT_DOUBLE_EQ(view.siteData().rows[16].WINDDIR, 360.0);
  EXPECT_DOUBLE_EQ(view.siteData().rows[3].yaw, 4.0);
  EXPECT_EQ(view.currentSiteIndex(), 0);
  EXPECT_EQ(view.zoneMap().grid.size(), 21u);
  // Heights 3.2 to 47.9 m.
  EXPECT_EQ(view.contours().levels, (std::vector<double>{0.001, 10.0, 20.0, 30.0, 40.0}));
  EXPECT_EQ(view.contours().lines.size(), 5u);
  const SiteViewRange& m = view.mapRange();
  EXPECT_EQ((std::vector<double>{m.viewXMin, m.viewYMin, m.viewXMax, m.viewYMax}),
            (std::vector<double>{-1000, -1000, 1000, 1000}));
  EXPECT_EQ(view.speedRatioRange().viewYMax, 2.0);
  EXPECT_EQ(view.deflectionRange().viewYMin, -10.0);
  EXPECT_TRUE(view.isLayoutDirty());
}

TEST_F(SiteViewTest, ContourLevelsFollowTheValidHeights) {
  struct Case {
    const char* name;
    std::function<double(double, double)> height;
    std::vector<double> levels;
    std::size_t lines;
  };
  const Case cases[] = {
      // Level 0 is drawn at 0.001.
      {"MinusFifteenToTwentyFive",
       [](double x, double) { return 5.0 + x / 50.0; },
       {-10.0, 0.001, 10.0, 20.0},
       4},
      // All 12 m: one level 10 below every height, one ring along the edge.
      {"Flat", [](double, double) { return 12.0; }, {10.0}, 1},
      // A no-data sample's -99999.99 makes no level.
      {"NoDataLeftOut",
       [](double x, double y) { return x == 0 && y == 0 ? -99999.99 : 35.5 + x / 100.0; },
       {20.0, 30.0, 40.0},
       3},
      // 0 to 2e6 m by 10 m would pass the 10 000 levels: no contours.
      {"TooManyLevels", [](double x, double) { return 1000.0 * (x + 1000.0); }, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteMap(m_map, c.height);
    CDlgSiteView& view = MakeView();
    EXPECT_EQ(view.contours().levels, c.levels);
    EXPECT_EQ(view.contours().lines.size(), c.lines);
  }
  // The flat map's ring runs round the outermost samples.
  testing::WriteMap(m_map, [](double, double) { return 12.0; });
  const gui::ContourLine& ring = MakeView().contours().lines.at(0);
  EXPECT_LT(std::hypot(ring.points.front().x - ring.points.back().x,
                       ring.points.front().y - ring.points.back().y),
            0.2);
  for (const auto& p : ring.points) EXPECT_GE(std::max(std::abs(p.x), std::abs(p.y)), 1000.0);
}

TEST_F(SiteViewTest, WholePageOnTheRecordingDevice) {
  CDlgSiteView& view = MakeView();
  zeth::RecordingDc dc;
  view.LayoutSiteView(dc, {0, 0, 707, 500});
  // By hand, W 707, H 500, xm 353: speed-ratio plot (353 + 35, 16, 707 -
  // 17, 166 - 16), deflection 166 lower; the table (35, 25, 353 - 17, 250 -
  // 25); the table ends at 25 + 5 * 21 = 130, the map space starts at 130 +
  // 25 = 155 and ends at 500 - 34 = 466; the square map is 301 x 301.
  EXPECT_EQ(dc.lines("IntersectClipRect"),
            (Lines{"IntersectClipRect(388, 16, 690, 150)", "IntersectClipRect(388, 182, 690, 316)",
                   "IntersectClipRect(35, 25, 336, 225)", "IntersectClipRect(35, 155, 336, 456)"}));
  // Frames of the two plots and of the map (by DrawMapAxes and DrawSiteMap).
  const Lines frames = dc.lines("FrameRect");
  const Lines expectedFrames = {"FrameRect(388, 16, 690, 150,", "FrameRect(388, 182, 690, 316,",
                                "FrameRect(35, 155, 336, 456,", "FrameRect(35, 155, 336, 456,"};
  ASSERT_EQ(frames.size(), expectedFrames.size());
  for (std::size_t i = 0; i < frames.size(); ++i)
    EXPECT_EQ(frames[i].rfind(expectedFrames[i], 0), 0u) << frames[i];

  // Reference lines: ratio 1.0 at 150 - round(134 / 2) = 83, deflection 0 at 249.
  const Lines moves = dc.lines("MoveTo");
  const Lines draws = dc.lines("LineTo");
  EXPECT_TRUE(Contains(moves, "MoveTo(388, 83)"));
  EXPECT_TRUE(Contains(draws, "LineTo(690, 83)"));
  EXPECT_TRUE(Contains(moves, "MoveTo(388, 249)"));
  EXPECT_TRUE(Contains(draws, "LineTo(690, 249)"));
  // A tick at 45 degrees: X = 388 + round(302 / 8) = 426, fK = 16 / 3 = 5.
  EXPECT_TRUE(Contains(moves, "MoveTo(426, 150)"));
  EXPECT_TRUE(Contains(draws, "LineTo(426, 145)"));

  const Lines texts = dc.lines("TextOut");
  for (const char* t :
       {"TextOut(390, 14) \"Wind Speed Ratio\"", "TextOut(390, 180) \"Deflection Angle\"",
        "TextOut(539, 157) \"Wind Direction (Deg.)\"", "TextOut(366, 83) \"Wind Speed Ratio\"",
        // Labels centred on their ticks: ratio 2.0 at 16 - 2, 0.0 at 150 - 2.
        "TextOut(387, 14) \"2.0\"", "TextOut(387, 148) \"0.0\"", "TextOut(387, 81) \"1.0\"",
        "TextOut(387, 180) \"10.0\"", "TextOut(387, 314) \"-10.0\"", "TextOut(387, 247) \"0.0\"",
        "TextOut(388, 151) \"0\"", "TextOut(690, 151) \"360\"", "TextOut(426, 317) \"45\"",
        // The table: number 5 of the main dialog's list, the site's values.
        "TextOut(131, 26) \"5\"", "TextOut(131, 47) \"Hill\"", "TextOut(131, 110) \"10.0\"",
        // Map axes: -1000 ... 1000 every 200 m.
        "TextOut(35, 457) \"-1000\"", "TextOut(336, 457) \"1000\""})
    EXPECT_TRUE(Contains(texts, t)) << t;

  // Series: ratio 1.6 at 150 - round(134 * 0.8) = 43, deflection 4 at 316 -
  // round(134 * 0.7) = 222; 22.5 degrees at 388 + round(18.875) = 407.
  const Lines polylines = dc.lines("Polyline");
  ASSERT_EQ(polylines.size(), 2u + 5u);
  EXPECT_EQ(polylines[0].rfind("Polyline(17, 388, 43, 407, 43,", 0), 0u);
  EXPECT_EQ(polylines[1].rfind("Polyline(17, 388, 222, 407, 222,", 0), 0u);
  // Markers 3 pixels (0.8 mm at 96 dpi); one site: the red dot only, 4
  // pixels, at the map's centre (35 + 151, 456 - 151).
  const Lines ellipses = dc.lines("Ellipse");
  ASSERT_EQ(ellipses.size(), 17u + 17u + 1u);
  EXPECT_EQ(ellipses[0], "Ellipse(385, 40, 391, 46)");
  EXPECT_EQ(ellipses.back(), "Ellipse(182, 301, 190, 309)");
}

TEST_F(SiteViewTest, MissingRatioFileDrawsNoPointInsideThePlots) {
  CDlgSiteView& view = MakeView(m_dir / "absent_Ratio.txt", m_map);
  ASSERT_EQ(view.siteData().rows.size(), 17u);
  zeth::RecordingDc dc;
  view.LayoutSiteView(dc, {0, 0, 707, 500});
  const Lines ellipses = dc.lines("Ellipse");
  ASSERT_EQ(ellipses.size(), 35u);
  for (std::size_t i = 0; i + 1 < ellipses.size(); ++i) {
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_EQ(std::sscanf(ellipses[i].c_str(), "Ellipse(%d, %d, %d, %d)", &l, &t, &r, &b), 4);
    EXPECT_GT(t, 316) << ellipses[i];
  }
  // The charts keep their titles and labels.
  EXPECT_TRUE(Contains(dc.lines("TextOut"), "TextOut(387, 14) \"2.0\""));
}

TEST_F(SiteViewTest, MissingMapShowsTheReadersMessageAndOnlyTheFrame) {
  m_ui.ExpectMessage();
  const std::string absent = m_dir / "no-map.dat";
  CDlgSiteView& view = MakeView(m_ratio, absent);
  ASSERT_EQ(m_ui.calls().size(), 1u);
  EXPECT_EQ(m_ui.calls()[0].text, "A file does not open.\n[" + absent + "]");
  EXPECT_GT(m_ui.wait_cursor_uses(), 0);
  EXPECT_TRUE(view.zoneMap().grid.empty());
  EXPECT_EQ(view.contours().levels, std::vector<double>{0.001});
  EXPECT_TRUE(view.contours().lines.empty());
  EXPECT_EQ(view.mapRange().fullXMax, 1000.0);
  // The map is a frame only: no contour polyline.
  zeth::RecordingDc dc;
  view.LayoutSiteView(dc, {0, 0, 707, 500});
  EXPECT_EQ(dc.lines("Polyline").size(), 2u);
}

TEST_F(SiteViewTest, SiteOutsideTheListMarksNothingButKeepsTheMap) {
  CDlgSiteView& view = MakeView();
  view.SetSiteViewData(m_ratio, m_map, {});
  view.OnLoadSiteView(1);
  EXPECT_EQ(view.currentSiteIndex(), 0);
  EXPECT_EQ(view.contours().lines.size(), 5u);
  zeth::RecordingDc dc;
  view.LayoutSiteView(dc, {0, 0, 707, 500});
  EXPECT_EQ(dc.lines("Ellipse").size(), 34u) << "no dot on the map";
  // The table still shows the site loaded last.
  EXPECT_TRUE(Contains(dc.lines("TextOut"), "TextOut(131, 47) \"Hill\""));
}

TEST_F(SiteViewTest, PixelProbesOnThePaintedWindow) {
  CDlgSiteView& view = MakeView();
  view.resize(1000, 500);
  const QImage image = view.grab().toImage();
  EXPECT_EQ(view.drawingArea(), (zeth::RECT{0, 0, 707, 500}));
  EXPECT_EQ(image.pixelColor(388, 100), QColor(0, 0, 0));        // the ratio chart's frame
  EXPECT_EQ(image.pixelColor(600, 83), QColor(128, 128, 128));   // its line at 1.0
  EXPECT_EQ(image.pixelColor(600, 249), QColor(128, 128, 128));  // the deflection's at 0
  EXPECT_EQ(image.pixelColor(426, 43), QColor(255, 0, 0));       // a marker at 45 degrees
  EXPECT_EQ(image.pixelColor(35, 300), QColor(0, 0, 0));         // the map's frame
  // The site's dot, 4 pixels in radius, on the map's centre line x = 35 +
  // 151 (its height depends on the table font's metrics).
  int redCount = 0;
  double redX = 0.0;
  for (int y = 130; y < 500; ++y)
    for (int x = 0; x < 353; ++x)
      if (image.pixelColor(x, y) == QColor(255, 0, 0)) ++redCount, redX += x;
  ASSERT_GT(redCount, 20);
  EXPECT_LT(redCount, 90);
  EXPECT_NEAR(redX / redCount, 186.0, 0.5);
  // Right of the page the dialog's own background stays.
  EXPECT_EQ(image.pixelColor(850, 250), view.palette().color(QPalette::Window));
  EXPECT_EQ(image.pixelColor(990, 480), view.palette().color(QPalette::Window));
}

TEST_F(SiteViewTest, LaysOutOncePerResizeAndNotOnAPlainRepaint) {
  CDlgSiteView& view = MakeView();
  view.grab();
  EXPECT_EQ(view.layoutCount(), 1);
  view.grab();
  EXPECT_EQ(view.layoutCount(), 1);
  view.resize(707, 500);
  view.grab();
  EXPECT_EQ(view.layoutCount(), 1) << "the same client rectangle";
  // A square client: 1000 x 1000 * 794 / 1123 = 707.03 -> 707.
  view.resize(1000, 1000);
  view.grab();
  EXPECT_EQ(view.layoutCount(), 2);
  EXPECT_EQ(view.drawingArea(), (zeth::RECT{0, 0, 1000, 707}));
  EXPECT_EQ(view.cachedImage().size(), QSize(1000, 707));
  view.grab();
  EXPECT_EQ(view.layoutCount(), 2);
}

TEST_F(SiteViewTest, LoadModes) {
  CDlgSiteView& view = MakeView();
  view.grab();
  ASSERT_FALSE(view.isLayoutDirty());
  for (int mode : {2, 7, -1}) {
    view.loadSiteView(mode);
    EXPECT_FALSE(view.isLayoutDirty()) << mode;
  }
  for (int mode : {0, 3, 4, 5, 6}) {
    const int before = view.layoutCount();
    view.loadSiteView(mode);
    EXPECT_TRUE(view.isLayoutDirty()) << mode;
    EXPECT_EQ(view.layoutCount(), before) << "only the next paint lays out";
    view.grab();
    EXPECT_FALSE(view.isLayoutDirty());
  }
  EXPECT_EQ(view.layoutCount(), 6);
}

TEST_F(SiteViewTest, CtrlCPutsAnImage800WideAndSvgOnTheClipboard) {
  CDlgSiteView& view = MakeView();
  view.resize(900, 300);
  view.grab();
  QApplication::clipboard()->setText("old");
  QTest::keyClick(&view, Qt::Key_C);
  EXPECT_EQ(QApplication::clipboard()->text(), "old") << "C without Ctrl does not copy";

  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->hasText());
  ASSERT_TRUE(data->hasImage());
  const QImage copied = qvariant_cast<QImage>(data->imageData());
  EXPECT_EQ(copied.size(), QSize(800, 565));  // 800 * 794 / 1123 = 565.6
  EXPECT_EQ(copied.dotsPerMeterX(), 3780);    // 96 / 0.0254 = 3779.5
  ASSERT_TRUE(data->hasFormat("image/svg+xml"));
  const QByteArray svg = data->data("image/svg+xml");
  EXPECT_TRUE(svg.contains("Wind Speed Ratio"));
  EXPECT_TRUE(view.isLayoutDirty()) << "the window is laid out again";

  // With Alt as well.
  QApplication::clipboard()->clear();
  QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
  const QMimeData* again = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(again && again->hasImage());
  EXPECT_EQ(qvariant_cast<QImage>(again->imageData()), copied);
}

}  // namespace
}  // namespace tg::comparetpd
