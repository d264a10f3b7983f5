// The Gumbel plot drawn on a recording device context: positions of the
// frame, ticks, curves, markers, legend, guide and return-period scale on a
// drawing area of 800 x 565 (the copy's size), and the curves' colours probed
// on an image.
//
// By hand, 800 x 565: the plot is (80, 56, 760, 481) (insets 80, 56, 40, 84),
// m = 56; over x -2..8 and y 0..60, x = 80 + 68 (v + 2) and
// y = 481 - 425 U / 60 rounded half away from zero: y 0 at x 216, U 30 at
// y 268.
#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawlib/ImageDc.h"
#include "drawlib/RecordingDc.h"
#include "tools/blenddesk/GumbelGraph.h"

namespace tg::tools {
namespace {

using blenddesk::ResultRow;
using blenddesk::YmaxData;

struct Drawing {
  std::vector<std::string> lines;  // every call
  GumbelCell cell;

  // The texts written, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.rfind("TextOut(", 0) == 0) out.push_back(l);
    return out;
  }
  int Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Index of the first call that begins with `prefix`, -1 for none.
  int Find(const std::string& prefix, int from = 0) const {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
      if (lines[i].rfind(prefix, 0) == 0) return i;
    return -1;
  }
};

ResultRow Row(double u, double yT, double yE, double yC) {
  ResultRow r;
  r.U = u;
  r.Pairs[0].Y = yT;
  r.Pairs[1].Y = yE;
  r.Pairs[2].Y = yC;
  return r;
}

// A fixture: three straight curves, two annual maxima, a site whose design
// point is y = 5 with U_T^ 35, U_E^ 25, U_C 45.
struct Scene {
  std::vector<GraphStyle> styles = MakeBlendDesk3GraphStyles();
  std::vector<ResultRow> rows = {Row(20, 0.0, 0.0, 1.0), Row(30, 2.0, 3.0, 3.0),
                                 Row(40, 4.0, 6.0, 5.0)};
  YmaxData ymax;
  std::vector<blenddesk::ReturnPeriodMark> scale = blenddesk::BuildReturnPeriodScale();

  Scene() {
    ymax.Years.resize(2);
    ymax.Years[0].Y = 0.0;
    ymax.Years[1].Y = 1.0;
    for (int k = 0; k < 3; ++k) {
      ymax.Years[0].Sorted[k].Speed = 10.0 + k;
      ymax.Years[1].Sorted[k].Speed = 20.0 + k;
    }
  }
  GumbelContent Dialog3(std::array<bool, 3> toggles) const {
    GumbelContent c;
    c.tool = GumbelTool::BlendDesk3;
    c.styles = &styles;
    c.curves = toggles;
    c.selected = blenddesk::SelectedSeries(toggles);
    c.markerEntry = c.selected >= 0 && toggles[c.selected];
    c.rows = &rows;
    c.ymax = &ymax;
    c.guideY = 5.0;
    c.guideSpeeds = {35.0, 25.0, 45.0};
    c.scale = &scale;
    return c;
  }
  Drawing Draw(const GumbelContent& c,
               blenddesk::AxisRanges ranges = blenddesk::LoadedAxisRanges()) const {
    zeth::RecordingDc dc(800, 565, 96);
    Drawing d;
    d.cell.outer = {0, 0, 800, 565};
    d.cell.plot = GraphPlotRect(d.cell.outer);
    d.cell.ranges = ranges;
    d.cell.title = "Site A";
    d.cell.xLabel = "-ln(-ln(F))";
    d.cell.yLabel = "Ｕ(m/s)";
    DrawGraphFrame(nullptr, &dc, d.cell, c);
    DrawGraphData(nullptr, &dc, d.cell, c);
    d.lines = dc.lines();
    return d;
  }
};

TEST(GumbelGraph, FrameTextsAndTicksOfALoad) {
  const Scene s;
  const Drawing d = s.Draw(s.Dialog3({true, true, true}));
  EXPECT_EQ(d.cell.plot.left, 80);
  EXPECT_EQ(d.cell.plot.top, 56);
  EXPECT_EQ(d.cell.plot.right, 760);
  EXPECT_EQ(d.cell.plot.bottom, 481);
  EXPECT_EQ(d.Find("FrameRect(80, 56, 760, 481,"), d.Find("FrameRect("));
  // Title at the plot's corner, the axis labels centred below and at the left.
  EXPECT_TRUE(d.Has("TextOut(82, 54) \"Site A\""));
  EXPECT_TRUE(d.Has("TextOut(420, 501) \"-ln(-ln(F))\""));  // 481 + 56/3 + 2
  EXPECT_TRUE(d.Has("TextOut(2, 268) \"Ｕ(m/s)\""));
  // x labels at 80 + 68 (v + 2), one pixel below the plot; inner ticks 18 high.
  const int xs[] = {80, 216, 352, 488, 624, 760};
  const char* xl[] = {"-2", "0", "2", "4", "6", "8"};
  for (int i = 0; i < 6; ++i)
    EXPECT_TRUE(d.Has("TextOut(" + std::to_string(xs[i]) + ", 482) \"" + xl[i] + "\"")) << xl[i];
  EXPECT_TRUE(d.Has("MoveTo(216, 481)"));
  EXPECT_TRUE(d.Has("LineTo(216, 463)"));
  EXPECT_FALSE(d.Has("MoveTo(80, 481)"));  // no tick at the ends
  // y labels at y - 9, right-aligned one pixel left of the plot: 481 - 425 U / 60
  // gives 481, 410 (70.83), 339 (141.67), 268 (212.5 up), 198, 127, 56.
  const int ys[] = {481, 410, 339, 268, 198, 127, 56};
  const char* yl[] = {"0.0", "10.0", "20.0", "30.0", "40.0", "50.0", "60.0"};
  for (int i = 0; i < 7; ++i)
    EXPECT_TRUE(d.Has("TextOut(79, " + std::to_string(ys[i] - 9) + ") \"" + yl[i] + "\"")) << yl[i];
  EXPECT_TRUE(d.Has("LineTo(98, 268)"));
}

TEST(GumbelGraph, StepDoubledFromTenLabels) {
  const Scene s;
  blenddesk::AxisRanges r = blenddesk::LoadedAxisRanges();
  r.xMin = 0;
  r.xMax = 30;
  r.xStep = 2;
  const Drawing d = s.Draw(s.Dialog3({true, true, true}), r);
  std::vector<std::string> xLabels;
  for (const std::string& t : d.Texts())
    if (t.find(", 482) ") != std::string::npos) xLabels.push_back(t.substr(t.find('"')));
  EXPECT_EQ(xLabels, (std::vector<std::string>{"\"0\"", "\"4\"", "\"8\"", "\"12\"", "\"16\"",
                                               "\"20\"", "\"24\"", "\"28\""}));
}

TEST(GumbelGraph, LegendOfAllThreeCurvesWithTheCombinedMarkers) {
  const Scene s;
  const Drawing d = s.Draw(s.Dialog3({true, true, true}));
  // Corner (80 + 680*5/100, 56 + 425*5/100) = (114, 77); font 14: N 14, W 7,
  // h 7; r = 0.6 mm at 96 dpi = 2 px; sample 20 px. Rows at 84, 105, 126, 147.
  EXPECT_TRUE(d.Has("Ellipse(129, 89, 133, 93)"));  // centre (121 + 10, 84 + 7)
  EXPECT_TRUE(d.Has("TextOut(148, 84) \"Measurment\""));
  EXPECT_TRUE(d.Has("TextOut(148, 105) \"Tropical Cyclone\""));
  EXPECT_TRUE(d.Has("MoveTo(121, 133)"));
  EXPECT_TRUE(d.Has("TextOut(148, 147) \"Combined Cyclone\""));
  // Frame to 148 + (21 + 1) * 7 across, 147 + 14 + 7 down.
  EXPECT_GE(d.Find("FrameRect(114, 77, 302, 168, "), 0);
  EXPECT_EQ(d.cell.legend.right, 302);
  EXPECT_EQ(d.cell.legend.bottom, 168);
}

// A row between two rows without a TC variate makes no line; the other runs do.
TEST(GumbelGraph, CurvesSplitAtMissingVariates) {
  Scene s;
  s.rows = {Row(10, 999, 0, 999), Row(20, 1.0, 1, 999), Row(30, 999, 2, 999), Row(40, 2.0, 3, 999),
            Row(50, 3.0, 4, 999)};
  const Drawing d = s.Draw(s.Dialog3({true, true, false}));
  // TC: one run of two points (2, 40)-(3, 50): x 352, 420; y 198, 127.
  EXPECT_TRUE(d.Has("Polyline(2, 352, 198, 420, 127)"));
  // EC: one run of five points.
  EXPECT_EQ(d.Count("Polyline(5, "), 1);
  // No combined curve, and no single-point line.
  EXPECT_EQ(d.Count("Polyline(1, "), 0);
}

TEST(GumbelGraph, OnlyEcShowsEcCurveMarkersAndGuide) {
  const Scene s;
  const Drawing d = s.Draw(s.Dialog3({false, true, false}));
  const std::vector<std::string> texts = d.Texts();
  EXPECT_TRUE(d.Has("TextOut(148, 84) \"Measurment\""));
  EXPECT_TRUE(d.Has("TextOut(148, 105) \"Extratropical Cyclone\""));
  EXPECT_EQ(
      std::count_if(texts.begin(), texts.end(),
                    [](const std::string& t) { return t.find("Cyclone") != std::string::npos; }),
      1);
  // EC curve (0, 20)-(3, 30)-(6, 40): x 216, 420, 624.
  EXPECT_TRUE(d.Has("Polyline(3, 216, 339, 420, 268, 624, 198)"));
  EXPECT_EQ(d.Count("Polyline(3, "), 2);  // the curve and the guide
  // EC markers at (0, 11) and (1, 21): x 216, 284; y 481 - 77.92 = 403, 481 - 148.75 = 332.
  EXPECT_TRUE(d.Has("Ellipse(214, 401, 218, 405)"));
  EXPECT_TRUE(d.Has("Ellipse(282, 330, 286, 334)"));
  // The guide to (5, U_E^ 25): x 556, y 481 - 177.08 = 304; then the cyan cross.
  EXPECT_TRUE(d.Has("Polyline(3, 556, 481, 556, 304, 80, 304)"));
  EXPECT_TRUE(d.Has("MoveTo(554, 306)"));
  EXPECT_TRUE(d.Has("LineTo(558, 302)"));
}

TEST(GumbelGraph, TcAndEcShowCombinedMarkersAndGuideWithoutTheirLegendEntry) {
  const Scene s;
  const Drawing d = s.Draw(s.Dialog3({true, true, false}));
  for (const std::string& t : d.Texts()) EXPECT_EQ(t.find("Measurment"), std::string::npos);
  EXPECT_TRUE(d.Has("TextOut(148, 84) \"Tropical Cyclone\""));
  // Combined markers (0, 12), (1, 22): y 481 - 85 = 396, 481 - 155.83 = 325.
  EXPECT_TRUE(d.Has("Ellipse(214, 394, 218, 398)"));
  // The guide to (5, U_C 45): y 481 - 318.75 = 162.
  EXPECT_TRUE(d.Has("Polyline(3, 556, 481, 556, 162, 80, 162)"));
  // No combined curve: (1, 20) would start at x 284.
  EXPECT_EQ(d.Find("Polyline(3, 284, "), -1);
}

TEST(GumbelGraph, NoToggleDrawsNoCurveMarkerGuideOrLegend) {
  const Scene s;
  const Drawing d = s.Draw(s.Dialog3({false, false, false}));
  EXPECT_EQ(d.Count("Polyline("), 0);
  EXPECT_EQ(d.Count("Ellipse("), 0);
  EXPECT_EQ(d.Count("FrameRect("), 1);  // the plot only
  EXPECT_EQ(d.cell.legend.right, 0);
}

TEST(GumbelGraph, GuideKeepsOffTheLegendInBlendDesk3Only) {
  const Scene s;
  const Drawing three = s.Draw(s.Dialog3({true, true, true}));
  const int exclude = three.Find("ExcludeClipRect(114, 77, 302, 168)");
  ASSERT_GE(exclude, 0);
  EXPECT_LT(exclude, three.Find("Polyline(3, 556, 481, "));

  std::vector<GraphStyle> styles = MakeBlendDesk1GraphStyles();
  GumbelContent one;
  one.tool = GumbelTool::BlendDesk1;
  one.styles = &styles;
  one.curves = {true, true, true};
  one.rows = &s.rows;
  one.guidePoints = {blenddesk::CurvePoint{4.0, 40.0}, blenddesk::CurvePoint{3.0, 30.0},
                     blenddesk::CurvePoint{5.0, 45.0}};
  const Drawing d1 = s.Draw(one);
  EXPECT_EQ(d1.Count("ExcludeClipRect("), 0);
  // One guide per shown curve (TC, EC), none for the hidden combined curve.
  EXPECT_TRUE(d1.Has("Polyline(3, 488, 481, 488, 198, 80, 198)"));
  EXPECT_TRUE(d1.Has("Polyline(3, 420, 481, 420, 268, 80, 268)"));
  EXPECT_EQ(d1.Find("Polyline(3, 556, 481, "), -1);
  EXPECT_EQ(d1.Count("Ellipse("), 0);  // no markers
  EXPECT_TRUE(d1.Has("TextOut(148, 84) \"Tropical Cyclone\""));
  EXPECT_TRUE(d1.Has("TextOut(148, 105) \"Extratropical Cyclone\""));
}

TEST(GumbelGraph, ReturnPeriodScaleAlongThePlotBottom) {
  const Scene s;
  const Drawing d = s.Draw(s.Dialog3({false, false, false}));
  // a = 425 / 25 = 17: ticks from y 447 to 430. 2 years at y 0.3665: x = 80 +
  // 68 * 2.3665 = 240.9 -> 241; 2000 years at 7.6007: 80 + 68 * 9.6007 = 732.8 -> 733.
  EXPECT_TRUE(d.Has("MoveTo(241, 447)"));
  EXPECT_TRUE(d.Has("LineTo(241, 430)"));
  // "2" in a 17-pixel font is 8 wide: its left edge at 241 - 4, bottom at 432.
  EXPECT_TRUE(d.Has("TextOut(237, 432) \"2\""));
  EXPECT_TRUE(d.Has("TextOut(716, 432) \"2000\""));  // 34 wide
  EXPECT_TRUE(d.Has("LineTo(733, 447)"));
}

// The curves in their colours, probed on an image of the copy's size.
TEST(GumbelGraph, CurveColoursOnAnImage) {
  Scene s;
  // Flat curves: TC at U 30 (y 268), EC at 20 (y 339), combined at 40 (y 198).
  s.rows = {Row(30, -1, 999, 999), Row(30, 7, 999, 999),  Row(20, 999, -1, 999),
            Row(20, 999, 7, 999),  Row(40, 999, 999, -1), Row(40, 999, 999, 7)};
  s.ymax.Years.clear();
  QImage image(800, 565, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    zeth::ImageDc dc(image);
    GumbelCell cell;
    cell.outer = {0, 0, 800, 565};
    cell.plot = GraphPlotRect(cell.outer);
    cell.ranges = blenddesk::LoadedAxisRanges();
    const GumbelContent c = s.Dialog3({true, true, true});
    DrawGraphFrame(nullptr, &dc, cell, c);
    DrawGraphData(nullptr, &dc, cell, c);
  }
  EXPECT_EQ(image.pixel(400, 268), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(400, 339), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(400, 198), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(400, 300), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace tg::tools
