// The Gumbel plot page, the single-site page and the parameter list on
// generated case folders: recorded plot geometry, pixel probes of the
// series colours, paging, printing, the exports and the list dialog.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "drawlib/ImageDc.h"
#include "drawlib/RecordingDc.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/qt/page_output.h"
#include "gui/foundation/qt/value_to_pixel.h"
#include "gui/talvengale/docview/ResultFrame.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/views/CDlgList.h"
#include "gui/talvengale/views/CFreqWSDoc.h"
#include "gui/talvengale/views/CFreqWSFrame.h"
#include "gui/talvengale/views/CFreqWSView.h"
#include "gui/talvengale/views/CFreqWSView_Graph.h"
#include "gui/talvengale/views/RegisterResultViews.h"
#include "gui/talvengale/views/core/tests/gumbel_case_fixture.h"

namespace tg::views {

namespace {

namespace tt = tg::testing;
using test::GumbelCaseOptions;
using zeth::RECT;

class GumbelViews : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
    m_services.ui = &m_ui;
    m_services.registry = &m_registry;
    m_services.currentProject = [this] { return &m_project; };
    m_services.projectSettings = [this] { return &m_settings; };
    RegisterResultViews(m_registry, m_services);
  }
  void TearDown() override { m_registry.CloseResultDocuments(); }

  // Writes the case and opens its page of plots through the registry.
  CFreqWSView* Open(const GumbelCaseOptions& options) {
    m_project = test::WriteGumbelCase(m_dir.path(), options);
    auto* document = m_registry.OpenCaseView(kFreqWsPageKind, "Gumbel");
    if (!document || document->frames().empty()) return nullptr;
    auto* view = qobject_cast<CFreqWSView*>(document->frames().front()->view());
    view->resize(1200, 848);
    return view;
  }
  static std::vector<zeth::DcCall> Record(CFreqWSView& view, const RECT& rc) {
    zeth::RecordingDc dc(rc.right, rc.bottom);
    view.DrawPageOn(dc, rc);
    return dc.calls();
  }

  tt::TempDir m_dir;
  tg::gui::ProjectData m_project;
  tg::gui::ProjectSettings m_settings;
  tg::gui::ScriptedUiService m_ui;
  tg::docview::ViewRegistry m_registry{[this] { return &m_project; }};
  ViewServices m_services;
};

std::vector<std::vector<long long>> PolylinesIn(const std::vector<zeth::DcCall>& calls) {
  std::vector<std::vector<long long>> out;
  for (const auto& c : calls)
    if (c.name == "Polyline") out.push_back(c.args);
  return out;
}

TEST_F(GumbelViews, SevenSitesFillTwoRowsAndOneCellOfTheGrid) {
  CFreqWSView* view = Open({.sites = 7});
  ASSERT_NE(view, nullptr);
  Record(*view, RECT{0, 0, 1200, 848});
  EXPECT_EQ(view->m_nGraphs, 7);
  // w3 = 400, h3 = 282; a cell of 400 x 282 keeps its height and takes
  // trunc(282 * 297 / 210) = 398; the plot is inset by trunc(39.8) = 39,
  // trunc(28.2) = 28, trunc(19.9) = 19 and trunc(42.3) = 42.
  EXPECT_EQ(view->m_CellRects[0], (RECT{0, 0, 398, 282}));
  EXPECT_EQ(view->m_PlotRects[0], (RECT{39, 28, 379, 240}));
  EXPECT_EQ(view->m_CellRects[2], (RECT{800, 0, 1198, 282}));
  EXPECT_EQ(view->m_CellRects[3], (RECT{0, 282, 398, 564}));
  EXPECT_EQ(view->m_CellRects[6], (RECT{0, 564, 398, 846}));
  EXPECT_EQ(view->m_CellRects[7], (RECT{}));
  EXPECT_EQ(view->m_Labels[6][0], "S7");
  EXPECT_FALSE(view->IsCommandEnabled(ID_PREV_PAGE));
  EXPECT_FALSE(view->IsCommandEnabled(ID_NEXT_PAGE));
}

TEST_F(GumbelViews, TicksLegendAndTenReturnPeriodLabels) {
  CFreqWSView* view = Open({.sites = 1});
  ASSERT_NE(view, nullptr);
  const auto calls = Record(*view, RECT{0, 0, 1200, 848});
  std::vector<std::string> texts;
  for (const auto& c : calls)
    if (c.name == "TextOut") texts.push_back(c.text);
  for (const char* label : {"S1", "-ln(-ln(F))", "Ｕ(m/s)", "-2", "0", "4", "6", "8", "0.0", "10.0",
                            "60.0", "Real", "Flat", "Uncertainty(Real)", "Uncertainty(Flat)"})
    EXPECT_EQ(std::count(texts.begin(), texts.end(), label), 1) << label;
  for (const char* period : {"5", "10", "20", "50", "100", "200", "500", "1000", "2000"})
    EXPECT_EQ(std::count(texts.begin(), texts.end(), period), 1) << period;
  // "2" is both a tick label and a return period.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "2"), 2);
}

// The wind-speed axis keeps 0-60 m/s while the data fit and otherwise
// grows in steps of 10 m/s, so that no point of a curve or marker is hidden.
TEST_F(GumbelViews, SpeedAxisGrowsInStepsOfTenForHigherSites) {
  // Site 1's real speeds reach 47 + 15 = 62 m/s; site 2's reach 48.
  CFreqWSView* view = Open({.sites = 2, .firstSiteRealRaise = 15.0});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->m_Axes[0].current.ymax, 70.0);
  EXPECT_EQ(view->m_Axes[1].current.ymax, 60.0);
  const auto calls = Record(*view, RECT{0, 0, 1200, 848});
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                          [](const auto& c) { return c.name == "TextOut" && c.text == "70.0"; }),
            1);

  // The markers count as well; missing values and non-finite ones do not.
  const auto maxima = test::SiteMaxima(0, {9});
  auto recurrence = test::RecurrenceRow(0);
  struct Case {
    double uHat;
    double top;
  };
  for (const Case c : {Case{59.9, 60.0}, Case{60.0, 60.0}, Case{60.01, 70.0}, Case{80.0, 80.0},
                       Case{std::nan(""), 60.0}}) {
    recurrence.components[0].U_hat = c.uHat;
    GumbelSeries series;
    series.maxima = &maxima;
    series.recurrence = &recurrence;
    const PanelAxes axes = GumbelAxesFor(series);
    EXPECT_EQ(axes.current.ymax, c.top) << c.uHat;
    EXPECT_EQ(axes.defaults.ymax, c.top) << c.uHat;
  }
  EXPECT_EQ(GumbelAxesFor(GumbelSeries{}).current.ymax, 60.0);
}

// The reduced-variate axis ends at 8 while the points fit and otherwise grows
// in steps of 2 to the right: the last plotting position of L years lies at
// -ln(-ln(L/(L+1))) (by hand: 6.91 for 1000, 8.52 for 5000, 9.90 for 20000,
// 11.51 for 100000 years), and a 5000-year run's top points were cut at 8.
TEST(GumbelAxesFor, ReducedVariateAxisReachesTheLastPlottingPosition) {
  struct Case {
    int years;
    double xmax;
  };
  for (const Case c : {Case{1000, 8.0}, Case{5000, 10.0}, Case{20000, 10.0}, Case{100000, 12.0}}) {
    tg::gui::YmaxResult r;
    for (int j = 1; j <= c.years; j += std::max(1, c.years / 50)) {
      r.Y.push_back(-std::log(-std::log(j / (c.years + 1.0))));
      r.conymxAve.push_back({30.0, 90.0});
      r.ymxAve.push_back({20.0, 90.0});
    }
    r.Y.push_back(-std::log(-std::log(c.years / (c.years + 1.0))));
    r.conymxAve.push_back({40.0, 90.0});
    r.ymxAve.push_back({30.0, 90.0});
    GumbelSeries series;
    series.maxima = &r;
    EXPECT_EQ(GumbelAxesFor(series).current.xmax, c.xmax) << c.years;
    EXPECT_EQ(GumbelAxesFor(series).defaults.xmax, c.xmax) << c.years;
    EXPECT_EQ(GumbelAxesFor(series).current.xmin, -2.0);
    // A last point without speeds is not drawn and does not widen the axis.
    r.conymxAve.back().value = r.ymxAve.back().value = tg::gui::kNoDataValue;
    const double before = r.Y[r.Y.size() - 2];
    EXPECT_EQ(GumbelAxesFor(series).current.xmax, before <= 8.0 ? 8.0 : std::ceil(before / 2) * 2)
        << c.years;
  }
  // The recurrence marker counts as well.
  const auto recurrence = test::RecurrenceRow(0);
  GumbelSeries marker;
  marker.recurrence = &recurrence;
  marker.recurrenceY = 8.517;  // R = 5000 years
  EXPECT_EQ(GumbelAxesFor(marker).current.xmax, 10.0);
  EXPECT_EQ(GumbelAxesFor(GumbelSeries{}).current.xmax, 8.0);
}

// A recompute that only marks the page for redrawing (after a printer
// change) used to empty the plots' titles until the next page load.
TEST_F(GumbelViews, TitlesSurviveARecomputeThatOnlyRedraws) {
  CFreqWSView* view = Open({.sites = 2});
  ASSERT_NE(view, nullptr);
  view->recompute(0, 0);
  EXPECT_EQ(view->m_Labels[1][0], "S2");
  bool drawn = false;
  for (const auto& c : Record(*view, RECT{0, 0, 1200, 848}))
    drawn = drawn || (c.name == "TextOut" && c.text == "S2");
  EXPECT_TRUE(drawn);
}

TEST_F(GumbelViews, MarkersOfEveryPlotStandOnTheRecurrenceVariate) {
  CFreqWSView* view = Open({.sites = 7});
  ASSERT_NE(view, nullptr);
  const auto lines = PolylinesIn(Record(*view, RECT{0, 0, 1200, 848}));
  const double Y = view->doc()->data().Recurrence.settings.Y;
  ASSERT_NEAR(Y, test::kRecurrenceY, 1e-7);
  for (int i = 0; i < 7; ++i) {
    const RECT& P = view->m_PlotRects[i];
    const int px = tg::gui::ValueToPixelX(&P, test::kRecurrenceY, -2.0, 8.0);
    const RECT& P0 = view->m_PlotRects[0];
    EXPECT_EQ(px - P.left, tg::gui::ValueToPixelX(&P0, Y, -2.0, 8.0) - P0.left);
    for (double u : {40.0 + i, 30.0 + i}) {  // U^ real and flat of site i
      const int py = tg::gui::ValueToPixelY(&P, u, 0.0, 60.0);
      const std::vector<long long> guide = {3, px, P.bottom, px, py, P.left, py};
      EXPECT_EQ(std::count(lines.begin(), lines.end(), guide), 1) << "plot " << i << " U " << u;
    }
  }
}

TEST_F(GumbelViews, MissingValuesBreakTheRealCurveOnly) {
  struct Case {
    std::vector<int> gaps;
    std::vector<long long> realRuns;  // points per polyline of the real curve
  } cases[] = {
      {{}, {10}},
      {{4, 5}, {4, 4}},  // rows 0-3 and 6-9
      {{1, 3}, {6}},     // rows 0 and 2 stand alone: nothing; rows 4-9
  };
  for (const Case& c : cases) {
    CFreqWSView* view = Open({.sites = 1, .realGapsOfFirstSite = c.gaps});
    ASSERT_NE(view, nullptr);
    const auto lines = PolylinesIn(Record(*view, RECT{0, 0, 1200, 848}));
    // Curves come first: the real runs, then the flat curve of ten points.
    ASSERT_GE(lines.size(), c.realRuns.size() + 1);
    for (std::size_t k = 0; k < c.realRuns.size(); ++k) EXPECT_EQ(lines[k][0], c.realRuns[k]);
    EXPECT_EQ(lines[c.realRuns.size()][0], 10);
    m_registry.CloseResultDocuments();
  }
}

TEST_F(GumbelViews, CurvesAndMarkersShowTheirColours) {
  CFreqWSView* view = Open({.sites = 1});
  ASSERT_NE(view, nullptr);
  QImage image(1200, 848, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    zeth::ImageDc dc(image);
    view->DrawPageOn(dc, RECT{0, 0, 1200, 848});
  }
  const RECT& P = view->m_PlotRects[0];
  const auto X = [&](double v) { return tg::gui::ValueToPixelX(&P, v, -2.0, 8.0); };
  const auto Yp = [&](double v) { return tg::gui::ValueToPixelY(&P, v, 0.0, 60.0); };
  // Every polyline inks its first point. Row 0: Y = -ln(-ln(1/11)).
  const double y0 = -std::log(-std::log(1.0 / 11.0));
  EXPECT_EQ(image.pixelColor(X(y0), Yp(20.0)), QColor(255, 0, 0));  // real, red
  EXPECT_EQ(image.pixelColor(X(y0), Yp(15.0)), QColor(0, 0, 255));  // flat, blue
  // The real marker is a red circle of radius 0.6 mm (2 px at 96 dpi): its
  // left edge; the flat marker a blue cross: its first stroke starts at
  // (px - m, py + m).
  const int px = X(test::kRecurrenceY), m = 2;
  EXPECT_EQ(image.pixelColor(px - m, Yp(40.0)), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(px - m, Yp(30.0) + m), QColor(0, 0, 255));
  // The guide below the real marker is light grey where the dots fall.
  bool grey = false;
  for (int y = Yp(40.0) + 4; y < Yp(40.0) + 12; ++y)
    grey = grey || image.pixelColor(px, y) == QColor(200, 200, 200);
  EXPECT_TRUE(grey);
}

TEST_F(GumbelViews, TenSitesPageThroughTwoPages) {
  CFreqWSView* view = Open({.sites = 10});
  ASSERT_NE(view, nullptr);
  auto* frame = qobject_cast<CFreqWSFrame*>(view->doc()->frames().front());
  ASSERT_NE(frame, nullptr);
  const auto enabled = [&](int id) {
    return frame->toolBar()->findChild<QAction*>(QString::number(id))->isEnabled();
  };
  EXPECT_EQ(view->doc()->data().PageSites, 9);
  EXPECT_FALSE(enabled(ID_PREV_PAGE));
  EXPECT_TRUE(enabled(ID_NEXT_PAGE));

  frame->toolBar()->findChild<QAction*>(QString::number(ID_NEXT_PAGE))->trigger();
  EXPECT_EQ(view->doc()->data().Page, 2);
  Record(*view, RECT{0, 0, 1200, 848});
  EXPECT_EQ(view->m_nGraphs, 1);
  EXPECT_EQ(view->m_CellRects[0], (RECT{0, 0, 398, 282}));
  EXPECT_EQ(view->m_Labels[0][0], "S10");
  EXPECT_TRUE(enabled(ID_PREV_PAGE));
  EXPECT_FALSE(enabled(ID_NEXT_PAGE));
  view->OnNextPage();  // nothing beyond the last page
  EXPECT_EQ(view->doc()->data().Page, 2);
}

TEST_F(GumbelViews, PrintingTenSitesGivesTwoLandscapePagesAndReturnsToTheShownPage) {
  CFreqWSView* view = Open({.sites = 10});
  ASSERT_NE(view, nullptr);
  view->OnNextPage();
  const std::string pdf = m_dir / "gumbel.pdf";
  std::vector<int> offered;
  // A second view on the same document, printing to a PDF file.
  ViewServices services = m_services;
  services.preparePrinting = [&](QWidget*, PrintRange& range) {
    offered = {range.minPage, range.maxPage};
    return tg::gui::MakePdfPrinter(QString::fromStdString(pdf));
  };
  CFreqWSView printing(view->doc(), services);
  printing.recompute(1, 2);
  ASSERT_TRUE(printing.PrintView());
  EXPECT_EQ(offered, (std::vector<int>{1, 2}));
  EXPECT_EQ(printing.doc()->data().Page, 2);
  const auto info = tt::run_program("/usr/bin/pdfinfo", {pdf}, m_dir.path());
  ASSERT_EQ(info.exit_code, 0) << info.output;
  EXPECT_NE(info.output.find("Pages:           2"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("842 x 595"), std::string::npos) << info.output;
}

// The export used to write an empty file; it now holds the loaded page.
TEST_F(GumbelViews, ExportCsvWritesTheLoadedPagesCurves) {
  CFreqWSView* view = Open({.sites = 2, .realGapsOfFirstSite = {3}});
  ASSERT_NE(view, nullptr);
  const std::string path = m_dir / "page.csv";
  m_ui.ExpectFileDialog(path);
  ASSERT_TRUE(view->OnCommand(tg::docview::ID_EXPORT_CSV));
  const std::string text = tt::read_file(path);
  EXPECT_TRUE(
      text.starts_with("Site name, Y, U(real), U(flat)\r\nS1, -0.8746, 20.0000, 15.0000\r\n"))
      << text;
  // Row 3: Y = -ln(-ln(4/11)) = -0.01153.
  EXPECT_NE(text.find("\r\nS1, -0.0115, , 21.0000\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nS2, "), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 21);
}

TEST_F(GumbelViews, DoubleClickOpensTheSiteAloneAndOnlyOnAPlot) {
  CFreqWSView* view = Open({.sites = 19});
  ASSERT_NE(view, nullptr);
  view->OnNextPage();
  (void)view->grab();  // lays the plots out in the window
  const RECT& cell = view->m_CellRects[4];
  EXPECT_FALSE(view->OpenSiteAt(QPoint(1199, 847)));  // below and right of the grid
  EXPECT_EQ(view->doc()->frames().size(), 1u);
  ASSERT_TRUE(view->OpenSiteAt(QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2)));
  ASSERT_EQ(view->doc()->frames().size(), 2u);
  auto* graph = qobject_cast<CFreqWSView_Graph*>(view->doc()->frames().back()->view());
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->m_nSiteIndex, 13);
  EXPECT_EQ(graph->m_nPageIndex, 4);
  EXPECT_EQ(graph->m_Labels[0], "S14");
  auto* frame = qobject_cast<CFreqWSFrame*>(view->doc()->frames().back());
  EXPECT_FALSE(frame->toolBar()->isVisibleTo(frame));
}

// Paging the plots used to draw another site's curves under the single
// page's title; the single page keeps its own site's maxima.
TEST_F(GumbelViews, SingleSitePageKeepsItsSiteAfterThePlotsPage) {
  CFreqWSView* view = Open({.sites = 19});
  ASSERT_NE(view, nullptr);
  view->OnNextPage();
  auto* graphView = m_registry.OpenCaseView(kFreqWsGraphKind, "Gumbel", view->doc());
  auto* graph = qobject_cast<CFreqWSView_Graph*>(graphView);
  ASSERT_NE(graph, nullptr);
  graph->recompute(1, 13);
  view->OnPrevPage();
  ASSERT_EQ(view->doc()->data().FirstSite, 0);

  const std::string path = m_dir / "site.csv";
  m_ui.ExpectFileDialog(path);
  ASSERT_TRUE(graph->OnCommand(tg::docview::ID_EXPORT_CSV));
  const std::string text = tt::read_file(path);
  // Site 14 (index 13): real speed of row 0 = 20 + 13 = 33.
  EXPECT_NE(text.find("\r\nS14, -0.8746, 33.0000, 28.0000\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("S5"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11);

  zeth::RecordingDc dc(1200, 848);
  graph->DrawPageOn(dc, RECT{0, 0, 1200, 848});
  const auto lines = PolylinesIn(dc.calls());
  ASSERT_FALSE(lines.empty());
  // The real curve's first point is site 14's 33 m/s, not site 5's 24.
  EXPECT_EQ(lines[0][2], tg::gui::ValueToPixelY(&graph->m_PlotRects, 33.0, 0.0, 60.0));
}

TEST_F(GumbelViews, SingleSitePageBeforeItsSiteDrawsTheAxesOnly) {
  CFreqWSView* view = Open({.sites = 3});
  ASSERT_NE(view, nullptr);
  CFreqWSView_Graph graph(view->doc(), m_services);
  zeth::RecordingDc dc(1200, 848);
  graph.DrawPageOn(dc, RECT{0, 0, 1200, 848});
  EXPECT_TRUE(PolylinesIn(dc.calls()).empty());  // no curves, no guides
  bool framed = false;
  for (const auto& c : dc.calls()) framed = framed || c.name == "FrameRect";
  EXPECT_TRUE(framed);
  EXPECT_EQ(graph.m_nPageIndex, -1);
}

TEST_F(GumbelViews, ACaseTheProjectLacksOpensNoWindow) {
  m_project = test::WriteGumbelCase(m_dir.path(), {.sites = 1});
  EXPECT_EQ(m_registry.OpenCaseView(kFreqWsPageKind, "Missing"), nullptr);
  EXPECT_TRUE(m_registry.Documents(kFreqWsPageKind).empty());
}

TEST_F(GumbelViews, ParameterListShowsTheRowsCopiesAndExports) {
  CFreqWSView* view = Open({.sites = 3});
  ASSERT_NE(view, nullptr);
  view->OnCommand(ID_PARAMETERS);
  CDlgList* dialog = view->listDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->objectName(), "134");
  EXPECT_EQ(dialog->windowTitle(), "Parameters (Case : Gumbel)");
  auto* list = dialog->findChild<QTableWidget*>("1023");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(ListGetItemCount(list), 3);
  // Row 2 against what the fixture wrote to GaleWsr_result.dat (U^ 42 and
  // 32, Sigma_U 1.25 and 2.25, Sigma_P 0.75 and 1.75) and
  // DrawData_PredWS.dat (EtV 3.1, EtS 2.2, EtI 0.15, Theta 67.5).
  const std::vector<QString> row2 = {"S3",     "42.0000", "67.5000", "3.1000", "2.2000", "0.1500",
                                     "1.2500", "0.7500",  "32.0000", "2.2500", "1.7500"};
  for (int c = 0; c < 11; ++c) EXPECT_EQ(list->item(2, c)->text(), row2[c]) << c;

  dialog->findChild<QPushButton*>("1014")->click();
  const std::string copied = m_ui.ClipboardText();
  EXPECT_EQ(std::count(copied.begin(), copied.end(), '\n'), 4);
  EXPECT_NE(copied.find("\r\n\"S3\",42.0000,67.5000,"), std::string::npos) << copied;

  const std::string path = m_dir / "list.csv";
  m_ui.ExpectFileDialog(path);
  dialog->findChild<QPushButton*>("1015")->click();
  EXPECT_EQ(tt::read_file(path), copied);
  EXPECT_EQ(m_ui.calls().back().file_request.title, "Export csv file");

  // Ctrl+C inside the list copies the list, not the plots.
  m_ui.SetClipboardText("");
  QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QCoreApplication::sendEvent(dialog, &ctrlC);
  EXPECT_EQ(m_ui.ClipboardText(), copied);

  // A second use replaces the list by a fresh one.
  QPointer<CDlgList> old = dialog;
  view->OnParameters();
  EXPECT_TRUE(old.isNull());
  EXPECT_NE(view->listDialog(), nullptr);
}

TEST_F(GumbelViews, ParameterListCannotShrinkBelowButtonsAndOneRow) {
  CFreqWSView* view = Open({.sites = 1});
  ASSERT_NE(view, nullptr);
  view->OnParameters();
  CDlgList* dialog = view->listDialog();
  ASSERT_NE(dialog, nullptr);
  const auto* copy = dialog->findChild<QPushButton*>("1014");
  const auto* list = dialog->findChild<QTableWidget*>("1023");
  dialog->resize(10, 10);
  EXPECT_GE(dialog->width(), dialog->findChild<QPushButton*>("1015")->geometry().right());
  EXPECT_GT(dialog->height(), copy->geometry().bottom() + 2);
  dialog->resize(900, 700);
  EXPECT_EQ(list->geometry().top(), copy->geometry().bottom() + 1 + 2);
  EXPECT_EQ(list->geometry().width(), dialog->width());
}

}  // namespace
}  // namespace tg::views
