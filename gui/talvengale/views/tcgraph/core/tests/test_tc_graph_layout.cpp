// The arithmetic of the parameter graphs: axes, page layouts, hit testing,
// table geometry, chart series and the CSV texts.
#include <cmath>

#include <gtest/gtest.h>

#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/talvengale/views/tcgraph/core/tc_graph_layout.h"

namespace tg::views {
namespace {

using tg::gui::Rect;

void ExpectRect(const Rect& r, int l, int t, int rt, int b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rt);
  EXPECT_EQ(r.bottom, b);
}

TEST(TcAxes, SampleAxesFromTheSimulationLengthThenFromTheData) {
  tg::gui::CaseData c;
  c.L = 10000;
  c.rsim = 300.0;
  // ln(-ln(10000/10001)) = -9.2104, ln(ln(10001)) = 2.2203 (by hand); the
  // range 11.43 takes step 2 and widens to -10 ... 4.
  PanelAxes dp = TcDefaultAxes(0, c);
  EXPECT_DOUBLE_EQ(dp.defaults.xmin, -10.0);
  EXPECT_DOUBLE_EQ(dp.defaults.xmax, 4.0);
  EXPECT_DOUBLE_EQ(dp.defaults.xstep, 2.0);
  EXPECT_DOUBLE_EQ(dp.current.xmin, -10.0);

  TcGraphData data;
  data.CorrelEObs.Y = {-3.1, -1.0, 0.9};
  FitTcAxesToData(8, dp, c, data);
  // -3.1 ... 0.9: a range of 4 takes step 0.5, widened to -3.5 ... 1.
  EXPECT_DOUBLE_EQ(dp.current.xmin, -3.5);
  EXPECT_DOUBLE_EQ(dp.current.xmax, 1.0);
  EXPECT_DOUBLE_EQ(dp.current.xstep, 0.5);

  PanelAxes dmin = TcDefaultAxes(19, c);
  EXPECT_DOUBLE_EQ(dmin.defaults.ymin, -1000.0);
  EXPECT_DOUBLE_EQ(dmin.defaults.ystep, 200.0);
  FitTcAxesToData(19, dmin, c, data);
  EXPECT_DOUBLE_EQ(dmin.current.ymin, -300.0);  // +-rsim, step 100
  EXPECT_DOUBLE_EQ(dmin.current.ymax, 300.0);

  // Occurrence: 1.0 without classes, else the largest frequency.
  PanelAxes occ = TcDefaultAxes(5, c);
  EXPECT_DOUBLE_EQ(occ.defaults.xmin, -1.0);
  EXPECT_DOUBLE_EQ(occ.defaults.xmax, 11.0);
  FitTcAxesToData(5, occ, c, data);
  EXPECT_DOUBLE_EQ(occ.current.ymax, 1.0);
  data.Incidence.Frequencies = {{0, 1, 1, 0.12, 0}, {1, 2, 1, 0.37, 0}};
  FitTcAxesToData(20, occ, c, data);
  EXPECT_DOUBLE_EQ(occ.current.ymax, 0.4);

  const PanelAxes theta = TcDefaultAxes(11, c);
  EXPECT_DOUBLE_EQ(theta.current.ymax, 360.0);
  EXPECT_DOUBLE_EQ(theta.current.ystep, 45.0);
  const PanelAxes gumbel = TcDefaultAxes(21, c);
  EXPECT_DOUBLE_EQ(gumbel.current.xmin, -2.0);
  EXPECT_DOUBLE_EQ(gumbel.current.ymax, 60.0);
}

// The Gumbel panels keep -2 ... 8 and 0 ... 60 m/s while the points fit and
// grow in steps of their ticks otherwise: a 5000-year simulation ends at the
// reduced variate -ln(-ln(5000/5001)) = 8.517 (by hand).
TEST(TcAxes, GumbelPanelsGrowToTheirLastPoints) {
  tg::gui::CaseData c;
  c.L = 5000;
  TcGraphData data;
  PanelAxes axes = TcDefaultAxes(13, c);
  FitTcAxesToData(13, axes, c, data);
  EXPECT_DOUBLE_EQ(axes.current.xmax, 8.0);
  EXPECT_DOUBLE_EQ(axes.current.ymax, 60.0);
  tg::gui::AnnualMaxPoint measured;
  measured.Y = 3.9;
  measured.Grad = 61.0;
  data.AnMax = {measured};
  data.SiteYmax.Y = {0.0, -std::log(-std::log(5000.0 / 5001.0))};
  data.SiteYmax.ymxg = {{30.0, 90.0}, {55.0, 90.0}};
  for (int kind : {13, 21}) {
    axes = TcDefaultAxes(kind, c);
    FitTcAxesToData(kind, axes, c, data);
    EXPECT_DOUBLE_EQ(axes.current.xmin, -2.0) << kind;
    EXPECT_DOUBLE_EQ(axes.current.xmax, 10.0) << kind;
    EXPECT_DOUBLE_EQ(axes.current.ymax, 70.0) << kind;
    EXPECT_DOUBLE_EQ(axes.defaults.xmax, 10.0) << kind;
  }
  // A missing simulated point is not drawn and widens nothing.
  data.SiteYmax.ymxg.back().value = tg::gui::kNoDataValue;
  axes = TcDefaultAxes(21, c);
  FitTcAxesToData(21, axes, c, data);
  EXPECT_DOUBLE_EQ(axes.current.xmax, 8.0);
}

TEST(TcPageLayout, CountsTitlesAndCellsByPageMode) {
  // W/4 = 500, h = 70, a = 70, b = 100; k = trunc(0.7 * 1400) = 979, as 0.7 is
  // stored a little below 0.7.
  const Rect rc{0, 0, 2000, 1400};
  const TcPageLayout p0 = LayoutTcPage(0, rc);
  EXPECT_EQ(p0.panelCount, 6);
  EXPECT_EQ(p0.areaCount, 2);
  ExpectRect(p0.titles[1], 1000, 0, 2000, 70);
  // Cell 3: column 1, row 1 of 500 x 443 ((1400 - 70) / 3), reduced to
  // 297 : 210 by its width: 500 x 353.
  ExpectRect(p0.cells[3], 500, 513, 1000, 866);
  // Inset 10 %, 10 %, 5 %, 15 %.
  ExpectRect(p0.plots[3], 550, 548, 975, 814);
  ExpectRect(p0.areas[1], 1000, 700, 2000, 1400);

  const TcPageLayout p1 = LayoutTcPage(1, rc);
  EXPECT_EQ(p1.areaCount, 1);
  EXPECT_EQ(p1.kinds[5], 13);
  // The Gumbel cell on the right half from h - h/2 = 35, 979 high, reduced
  // by its width to 1000 x 707.
  ExpectRect(p1.cells[5], 1000, 35, 2000, 742);
  ExpectRect(p1.titles[2], 100, 1049, 2000, 1119);
  ExpectRect(p1.areas[0], 100, 1119, 2000, 1400);

  TcPageLayout p2 = LayoutTcPage(2, rc);
  EXPECT_EQ(p2.titleCount, 4);
  PlaceAfterModelTable(p2, 2, rc, 400);
  ExpectRect(p2.titles[3], 1000, 470, 2000, 540);
  EXPECT_EQ(p2.areas[0].bottom, 400);
  EXPECT_EQ(p2.kinds[6], 21);
  // Panel 6 from 540 down to k + a = 1049: 509 high, reduced by its height
  // to 719 wide.
  ExpectRect(p2.cells[6], 1000, 540, 1719, 1049);

  TcPageLayout p0b = LayoutTcPage(0, rc);
  PlaceAfterModelTable(p0b, 0, rc, 630);
  ExpectRect(p0b.titles[2], 1000, 700, 2000, 770);
  EXPECT_EQ(p0b.areas[1].top, 770);
  PlaceAfterCorrelationTable(p0b, 0, 980);
  EXPECT_EQ(p0b.areas[1].bottom, 980);
}

TEST(TcPageLayout, DoubleClickHitsCellBeforeAreaElseTheFirstKind) {
  const Rect rc{0, 0, 2000, 1400};
  struct Case {
    int mode, x, y, kind;
  } cases[] = {
      {0, 10, 200, 0},     // panel 0
      {0, 1500, 300, 6},   // model-function area
      {0, 1500, 1000, 7},  // measured correlation area (overlaps area 0; later wins)
      {0, 700, 1390, 0},   // nothing: the first kind
      {1, 1500, 300, 13},  // Gumbel cell
      {1, 1500, 1300, 14}, {2, 1500, 300, 22}, {2, 1500, 1300, 23}, {2, 600, 200, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10000 + c.x);
    TcPageLayout p = LayoutTcPage(c.mode, rc);
    if (c.mode != 1) PlaceAfterModelTable(p, c.mode, rc, c.mode == 0 ? 630 : 400);
    EXPECT_EQ(HitTcChartKind(p, c.mode, c.x, c.y), c.kind);
  }
}

TEST(TcSinglePanel, TablesKeepATwoPercentMarginOnScreenOnly) {
  const Rect rc{0, 0, 1000, 700};
  ExpectRect(TcSinglePanelPlotRect(6, rc, false), 20, 14, 980, 686);
  ExpectRect(TcSinglePanelPlotRect(23, rc, true), 0, 0, 1000, 700);
  ExpectRect(TcSinglePanelPlotRect(5, rc, true), 100, 70, 950, 595);
}

TEST(ModelTable, GeometryOfA1070WideRectangle) {
  const ModelTable t = BuildModelTable(tg::gui::OdmParameters());
  const ModelTableGeometry g = ModelTableLayout(t, 1070);
  // 27 + 11 ("λ (1/year)") + 22 + 3 + 27 ("Standard deviation of log10")
  // display columns; 1070 / (90 + 17) = 10.
  EXPECT_EQ(g.n, 90);
  EXPECT_EQ(g.unit, 10);
  EXPECT_EQ(g.font, 20);
  EXPECT_EQ(g.rowHeight, 30);
  EXPECT_EQ(g.widths, (std::array<int, 6>{280, 120, 230, 40, 280, 120}));
  EXPECT_EQ(g.height, 630);
  ASSERT_EQ(t.rows.size(), 20u);
  int rows[3] = {0, 0, 0};
  for (std::size_t c = 0; c < 3; ++c)
    for (const auto& group : t.groups[c]) rows[c] += group.rows;
  EXPECT_EQ(rows[0], 20);
  EXPECT_EQ(rows[1], 20);
  EXPECT_EQ(rows[2], 20);
}

TEST(CorrelTable, SinglePanelGeometryFromTheWidth) {
  // Labels of 10 columns ("log10(ΔP)") take 11 cells and a margin: label and
  // value columns 120 wide for a cell of 10 x 20, which 710 / 71 and
  // 1270 / 127 give; 120 + 5 x 120 and 120 + 10 x 120 wide.
  struct Case {
    int width, blocks, right, bottom;
  } cases[] = {{710, 1, 720, 210}, {1270, 2, 1320, 240}};
  for (const Case& c : cases) {
    const int cw = SinglePanelCorrelCharWidth(c.width, c.blocks, false, 0);
    EXPECT_EQ(cw, 10);
    const CorrelTableGeometry g = CorrelTableLayout(cw, 2 * cw, c.blocks);
    EXPECT_EQ(g.colW, 120);
    EXPECT_EQ(g.rowH, 30);
    EXPECT_EQ(g.labW, 120);
    EXPECT_EQ(g.width, c.right);
    EXPECT_EQ(g.height, c.bottom);
  }
  // In print the cell follows the page's share of the printer width.
  EXPECT_EQ(SinglePanelCorrelCharWidth(1420, 1, true, 710), 40);
}

TEST(CorrelTable, CellTextsLeaveTheNoValueMarkEmpty) {
  const std::vector<tg::gui::CorrelRow> m = {{1.0, tg::gui::kNoDataValue, 0, 0, 0},
                                             {-0.2345, 1.0, 0, 0, 0}};
  EXPECT_EQ(CorrelCellText(m, 0, 0), "1.000");
  EXPECT_EQ(CorrelCellText(m, 0, 1), "");
  EXPECT_EQ(CorrelCellText(m, 1, 0), "-0.234");  // %.3f of -0.2345 (binary value below)
  EXPECT_EQ(CorrelCellText(m, 4, 0), "");        // a row the matrix lacks
}

TEST(ChartSeries, PanelGroupsTakeTheirColumnsAndGaps) {
  TcGraphData d;
  d.CorrelEObs.Y = {1};
  d.CorrelEObs.dp = {2};
  d.CorrelEObs.rm = {3};
  d.CorrelEObs.cc = {4};
  d.CorrelEObs.theta_x = {5};
  d.CorrelEObs.theta = {6};
  d.CorrelEObs.dmin_x = {7};
  d.CorrelEObs.dmin = {8};
  d.Expect.dp_x = {9};
  d.Expect.dp = {10};
  d.Expect.rm_x = {11};
  d.Expect.cc_x = {12};
  d.CorrelEMod.Y = {13};
  d.CorrelEMod.cc = {14};
  struct Case {
    int kind, series;
    double x, y, gap;
  } cases[] = {
      {0, 0, 1, 2, 0.0},
      {9, 0, 1, 3, 0.0},
      {17, 0, 1, 4, 0.0},
      {3, 0, 5, 6, 0.0},
      {19, 0, 7, 8, 0.0},
      {8, 1, 9, 10, tg::gui::kNoDataValue},
      {16, 1, 11, -1, tg::gui::kNoDataValue},
      {2, 1, 12, -1, tg::gui::kNoDataValue},
      {10, 2, 13, 14, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.series);
    std::vector<double> x, y;
    double gap = 42.0;
    ASSERT_TRUE(GetChartSeries(d, c.kind, c.series, x, y, gap));
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(x[0], c.x);
    if (c.y >= 0) EXPECT_EQ(y.at(0), c.y);
    EXPECT_EQ(gap, c.gap);
  }
  std::vector<double> x = {1}, y = {1};
  double gap = 42.0;
  EXPECT_TRUE(GetChartSeries(d, 20, 0, x, y, gap));  // occurrence: no samples
  EXPECT_TRUE(x.empty() && y.empty());
  EXPECT_FALSE(GetChartSeries(d, 0, 3, x, y, gap));
  EXPECT_EQ(gap, 0.0);  // untouched by the refused call
}

// The ΔP, Rm and C panels plot base-10 logarithms (the mixed model takes
// 10^x; a ΔP of 25 hPa sits at 1.398): their y titles say so on all three pages.
TEST(ChartLabels, ParameterPanelsNameTheBase10Logarithm) {
  const std::pair<int, const char*> cases[] = {
      {0, "log10(ΔP)"},   {8, "log10(ΔP)"}, {15, "log10(ΔP)"}, {1, "log10(Ｒm)"}, {9, "log10(Ｒm)"},
      {16, "log10(Ｒm)"}, {2, "log10(Ｃ)"}, {10, "log10(Ｃ)"}, {17, "log10(Ｃ)"},
  };
  for (const auto& [kind, label] : cases) {
    EXPECT_EQ(std::string(TcChartLabels(kind).y), label) << kind;
    EXPECT_EQ(std::string(TcChartLabels(kind).x), "ln(-ln(1-F))")
        << kind;  // natural: Weibull paper
  }
}

// Units and titles: dmin is a distance in km on all three pages, and the
// Gumbel panel alone on its page has a title (on a page, the area title
// above names it).
TEST(ChartLabels, DminCarriesItsUnitAndTheSingleGumbelPanelItsTitle) {
  for (int kind : {4, 12, 19}) EXPECT_EQ(std::string(TcChartLabels(kind).y), "ｄmin(km)") << kind;
  for (int kind : {13, 21}) {
    EXPECT_EQ(std::string(TcChartLabels(kind).title), "") << kind;
    EXPECT_EQ(std::string(TcSinglePanelLabels(kind).title), kTcGumbelPanelTitle) << kind;
    EXPECT_EQ(std::string(TcSinglePanelLabels(kind).y), "Ｕg(m/s)") << kind;
  }
  EXPECT_EQ(std::string(TcSinglePanelLabels(0).title), "Central pressure difference ΔP");
}

TEST(ParameterCsv, ModelFunctionText) {
  TcGraphData d;
  d.Odm.Dp = {1.5, 0.25, 60.0, 3.0, 0.75};  // Mu, Sigma, C, K, A
  d.Odm.Th = {160.0, -31.5, 0, 0, 0};
  d.Odm.Dmin_z = -167.48992;
  d.Odm.Dmin_r = 500.0;
  d.Odm.Rambda_m = 2.1489;
  // The rest of a parameter's five lines after its name and symbol.
  const std::string zero5 =
      ", Lognormal distribution, μ, Mean of log10, 0.0000\n"
      ", , , σ, Standard deviation of log10, 0.0000\n"
      ", , Weibull distribution, ｋ, Shape parameter, 0.0000\n"
      ", , , Ｃ, Scale parameter, 0.0000\n"
      ", , Mixed distribution, ａ, , 0.0000\n";
  const std::string expected =
      "Typhoon parameter name, , Analytical function name & parameter, , , Value\n"
      "Central pressure difference, Δp (hPa), Lognormal distribution, μ, Mean of log10, 1.5000\n"
      ", , , σ, Standard deviation of log10, 0.2500\n"
      ", , Weibull distribution, ｋ, Shape parameter, 3.0000\n"
      ", , , Ｃ, Scale parameter, 60.0000\n"
      ", , Mixed distribution, ａ, , 0.7500\n"
      "Radius of maximum winds, Rm (km)" +
      zero5 + "Translation velocity, C (km/h)" + zero5 +
      "Approach direction, θ (deg), Normal distribution, μ, Mean, 160.0000\n"
      ", , , σ, Standard deviation, -31.5000\n"
      "Minimum approach distance, dmin (km), Polynomial, ｚ, Model coefficient, -167.4899\n"
      ", , , ｒ, Critical distance, 500.0000\n"
      "Annual occurrence rate, λ (1/year), Poisson distribution, λm, Mean, 2.1489\n";
  EXPECT_EQ(TcParameterCsv(d, 6), expected);
  EXPECT_EQ(TcParameterCsv(d, 22), expected);
  EXPECT_EQ(TcParameterCsv(d, 5), "");  // a chart kind has no text
}

TEST(ParameterCsv, CorrelationTexts) {
  TcGraphData d;
  const double no = tg::gui::kNoDataValue;
  d.CorrelObs = {{1, no, no, no, no},
                 {0.5, 1, no, no, no},
                 {-0.25, 0.125, 1, no, no},
                 {0, 0, 0, 1, no},
                 {0, 0, 0, 0, 1}};
  EXPECT_EQ(TcParameterCsv(d, 7),
            ", log10(ΔP), log10(Rm), log10(C), θ, dmin\n"
            "log10(ΔP), 1.000, , , , \n"
            "log10(Rm), 0.500, 1.000, , , \n"
            "log10(C), -0.250, 0.125, 1.000, , \n"
            "θ, 0.000, 0.000, 0.000, 1.000, \n"
            "dmin, 0.000, 0.000, 0.000, 0.000, 1.000\n");
  // Modified matrix not loaded: its cells stay empty; eleven fields a line.
  EXPECT_EQ(TcParameterCsv(d, 14),
            ", Correlation coefficient based on measurement, , , , , Correlation coefficient "
            "based on  modified orthogonal decomposition method, , , , \n"
            ", log10(ΔP), log10(Rm), log10(C), θ, dmin, log10(ΔP), log10(Rm), log10(C), θ, dmin\n"
            "log10(ΔP), 1.000, , , , , , , , , \n"
            "log10(Rm), 0.500, 1.000, , , , , , , , \n"
            "log10(C), -0.250, 0.125, 1.000, , , , , , , \n"
            "θ, 0.000, 0.000, 0.000, 1.000, , , , , , \n"
            "dmin, 0.000, 0.000, 0.000, 0.000, 1.000, , , , , \n");
}

}  // namespace
}  // namespace tg::views
