// The parameter graph pages and their single-panel pages on case folders
// written by the tests: data by page mode, axes, recorded table geometry,
// legends and ticks, pixel probes of the series, the double-click, the
// exports and copies, and a case converted from engine results.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "drawlib/RecordingDc.h"
#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/drawdata/result_conversion.h"
#include "gui/foundation/core/drawdata/typhoon_drawdata.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/results/ymax_summary.h"
#include "gui/foundation/qt/page_output.h"
#include "gui/foundation/qt/value_to_pixel.h"
#include "gui/talvengale/docview/ResultFrame.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/views/GumbelChart.h"
#include "gui/talvengale/views/tcgraph/CGraphDoc1.h"
#include "gui/talvengale/views/tcgraph/CGraphView1.h"
#include "gui/talvengale/views/tcgraph/CGraphView1_s.h"
#include "gui/talvengale/views/tcgraph/RegisterTcGraphViews.h"
#include "gui/talvengale/views/tcgraph/TcChartPanel.h"

namespace tg::views {
namespace {

namespace tt = tg::testing;
using zeth::RECT;
// Stands for a missing number throughout this data: the empty upper triangle of the matrices and
// the gap in the model function.
constexpr double kNo = tg::gui::kNoDataValue;

// A project with the case "Tc" (20 simulated years, rsim 500 km, one site)
// whose folder holds every drawing-data file.
tg::gui::ProjectData WriteTcCase(const std::string& root) {
  tg::gui::ProjectData project;
  // Set before the case folder is asked for below, since GetTyphoonCaseRoot works from the
  // project.
  project.Folder = root;
  tg::gui::CaseData c;
  c.CaseName = "Tc";
  c.L = 20;
  c.Recurrence_period = 10;
  c.rsim = 500.0;
  tg::gui::DesignSite site;
  site.SiteName = "S1";
  c.Sites.push_back(site);
  // The project takes a copy, so later changes to c would not reach it; below, c only supplies L.
  project.TyphoonCases.push_back(c);
  // The name is appended without a separator, so the root has to end in one.
  const std::string folder = tg::gui::GetTyphoonCaseRoot(&project) + "Tc/";
  std::filesystem::create_directories(folder);

  tg::gui::OdmParameters odm;
  // The first number is the mean: the table test looks for 1.5 as "1.5000" and for the second Th
  // value as "-31.5000".
  odm.Dp = {1.5, 0.25, 60.0, 3.0, 0.75};
  odm.Th = {160.0, -31.5, 0, 0, 0};
  odm.Dmin_z = -167.48992;
  odm.Dmin_r = 500.0;
  odm.Rambda_m = 2.1489;
  tg::gui::WriteOdmDrawData(folder + tg::gui::kDrawDataOdm, odm);

  tg::gui::IncidenceData inc;
  // In each row the fourth value is the second divided by that column's total of 10. Two typhoons
  // a year give 4 / 10 = 0.4, the bar the colour test probes at half its height.
  inc.Frequencies = {
      {0, 1, 1, 0.1, 0.12}, {1, 3, 1, 0.3, 0.25}, {2, 4, 2, 0.4, 0.27}, {3, 2, 6, 0.2, 0.19}};
  tg::gui::WriteIncidenceDrawData(folder + tg::gui::kDrawDataIncidence, inc);

  // A lower-triangular 5 x 5 matrix: ones on the diagonal, -0.125 times the row index below it,
  // nothing above. Row 4 therefore reads -0.5 four times and then 1.0, which the CSV test expects
  // to the digit.
  std::vector<tg::gui::CorrelRow> m(5);
  for (std::size_t r = 0; r < 5; ++r)
    for (std::size_t c2 = 0; c2 < 5; ++c2) m[r][c2] = c2 > r ? kNo : c2 == r ? 1.0 : -0.125 * r;
  tg::gui::WriteCorrelDrawData(folder + tg::gui::kDrawDataCorrelObs, m);
  // Only row 0 has a 1.0 in column 0, so it keeps its diagonal while the four rows below get 0.5.
  // The simulated matrix then differs from the measured one but still has five ones.
  for (auto& row : m) row[0] = row[0] == 1.0 ? 1.0 : 0.5;
  tg::gui::WriteCorrelDrawData(folder + tg::gui::kDrawDataCorrelMod, m);

  // Measured dp at x -3 ... 1, simulated dp at -2.5 and 0.5, the model
  // function with a missing point between x = -3 and -1.
  tg::gui::CorrelationSamples s;
  s.dp_x = {-3, -2, -1, 0, 1};
  s.dp = {1.2, 1.5, 1.8, 2.1, 2.4};
  // The other series just repeat the x values, so every list in the set has the same length. The
  // line is repeated after each change of dp_x because the three sets have 5, 2 and 6 points.
  s.rm = s.rm_x = s.cc = s.cc_x = s.F = s.dp_x;
  tg::gui::WriteCorrelExpectDrawData(folder + tg::gui::kDrawDataCorrelEObs, s);
  s.dp_x = {-2.5, 0.5};
  s.dp = {2.6, 2.6};
  s.rm = s.rm_x = s.cc = s.cc_x = s.F = s.dp_x;
  tg::gui::WriteCorrelExpectDrawData(folder + tg::gui::kDrawDataCorrelEMod, s);
  // The gap lies in x alone; dp still has 1.6 there. A line drawn across it from (-3, 1.3) to (-1,
  // 1.9) would pass through (-2, 1.6), where the colour test checks that nothing is drawn.
  s.dp_x = {-4, -3, kNo, -1, 0, 1};
  s.dp = {1.0, 1.3, 1.6, 1.9, 2.2, 2.5};
  s.rm = s.rm_x = s.cc = s.cc_x = s.F = s.dp_x;
  tg::gui::WriteCorrelExpectDrawData(folder + tg::gui::kDrawDataExpect, s);

  // One row is enough to make AnMax non-empty, which is how the page mode test tells whether the
  // file was loaded.
  tg::gui::WriteAnnualMaxDrawData(folder + tg::gui::kDrawDataAnMax,
                                  {{196101, 25.0, 0, 0, 0, 0, 0.5, 0.37}});
  tg::gui::WriteSimuPeriodDrawData(folder + tg::gui::kDrawDataSimuPeriod,
                                   tg::gui::StandardSimuPeriods());
  tg::gui::YmaxResult r;
  // One value per simulated year, rising with i so that value and probability have the same order.
  // F = (i + 1) / (L + 1) runs from 1/21 to 20/21 and never reaches 0 or 1, so both logarithms
  // stay finite: Y goes from about -1.11 to about 3.02.
  for (int i = 0; i < c.L; ++i) {
    const double v = 20.0 + i;
    for (auto* list : {&r.ymxg, &r.ymxgAve, &r.ymx, &r.ymxAve, &r.con_ymx, &r.conymxAve})
      list->push_back({v, 90.0});
    r.Peak.push_back(v);
    r.F.push_back((i + 1.0) / (c.L + 1.0));
    r.Y.push_back(-std::log(-std::log(r.F.back())));
  }
  // The file name starts with the SiteName set above; the two have to change together.
  tg::gui::WriteYmaxTable(folder + "S1_result_ymxV_S.txt", c.L, r);
  return project;
}

// Fixture that gives each test its own case folder, a scripted user interface and a registry with
// the graph views registered. Tests open pages through Open and OpenPanel, then read the view's
// state, its picture or the calls recorded from DrawPageOn.
class TcGraphViews : public ::testing::Test {
 protected:
  void SetUp() override {
    // A dialog or message that a test did not announce fails it, so tests that expect none need no
    // check of their own.
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
    m_services.ui = &m_ui;
    m_services.registry = &m_registry;
    // The callbacks return the address of the member, not a copy. Changes a test makes to
    // m_project are seen by the next view opened, and filling the project after the registration
    // is fine.
    m_services.currentProject = [this] { return &m_project; };
    m_services.projectSettings = [this] { return &m_settings; };
    RegisterTcGraphViews(m_registry, m_services);
    m_project = WriteTcCase(m_dir.path());
  }
  // Closes the documents while all members still exist. Left open, they would outlast m_services,
  // which is declared last and so destroyed first.
  void TearDown() override { m_registry.CloseResultDocuments(); }

  // Opens the page of a view kind (3, 4 and 5 are page modes 0, 1 and 2) at a fixed size. The
  // result is null if no document or frame came up, so callers assert on it before use.
  CGraphView1* Open(int kind) {
    auto* document = m_registry.OpenCaseView(kind, "Tc");
    if (!document || document->frames().empty()) return nullptr;
    auto* view = qobject_cast<CGraphView1*>(document->frames().front()->view());
    view->resize(1200, 848);
    (void)view->grab();  // lays the page out
    return view;
  }
  // The single-panel page of `chartKind` opened on the page's document.
  CGraphView1_s* OpenPanel(CGraphView1* page, int chartKind, int w, int h) {
    CGraphDoc1* doc = page->doc();
    // The panel kind reaches the new view through the document, so it has to be set before
    // OpenCaseView. Passing doc as well makes the view join the page's document instead of loading
    // the case again.
    doc->m_nSelectedPanel = chartKind;
    auto* view = qobject_cast<CGraphView1_s*>(
        m_registry.OpenCaseView(kTcSinglePanelKind0 + doc->m_nPageMode, "Tc", doc));
    if (view) {
      view->resize(w, h);
      (void)view->grab();
    }
    // Null when nothing opened or the view has another type; the callers assert on it.
    return view;
  }

  tt::TempDir m_dir;
  tg::gui::ProjectData m_project;
  tg::gui::ProjectSettings m_settings;
  tg::gui::ScriptedUiService m_ui;
  // Declared after m_project, whose address its callback hands out, and so destroyed before it.
  tg::docview::ViewRegistry m_registry{[this] { return &m_project; }};
  ViewServices m_services;
};

// Returns the first call with this name and exactly this text, so "2" does not match "20"; null if
// there is none. The pointer goes into the given list and is valid only until the recorder is
// cleared or draws again.
const zeth::DcCall* FindText(const std::vector<zeth::DcCall>& calls, const std::string& name,
                             const std::string& text) {
  for (const auto& c : calls)
    if (c.name == name && c.text == text) return &c;
  return nullptr;
}

TEST_F(TcGraphViews, PagesLoadTheirModesDataAndFitTheAxes) {
  // The folder holds every file, so an empty list means that the page mode did not ask for it:
  // mode 0 takes the incidence, mode 1 the maxima, mode 2 both.
  struct Case {
    int kind, mode, panels, areas;
    bool incidence, maxima;
  } cases[] = {{3, 0, 6, 2, true, false}, {4, 1, 6, 1, false, true}, {5, 2, 7, 2, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CGraphView1* view = Open(c.kind);
    ASSERT_NE(view, nullptr);
    const CGraphDoc1* doc = view->doc();
    EXPECT_EQ(doc->m_nPageMode, c.mode);
    EXPECT_EQ(view->layout().panelCount, c.panels);
    EXPECT_EQ(view->layout().areaCount, c.areas);
    EXPECT_EQ(doc->data().Incidence.Frequencies.empty(), !c.incidence);
    EXPECT_EQ(doc->data().AnMax.empty(), !c.maxima);
    // Twenty values, one for each year of the L = 20 written by WriteTcCase.
    EXPECT_EQ(doc->data().SiteYmax.Y.size(), c.maxima ? 20u : 0u);
    // The sample plots span the measured plotting positions -3 ... 1, dmin
    // spans +-rsim.
    EXPECT_DOUBLE_EQ(view->m_Axes[0].current.xmin, -3.0);
    EXPECT_DOUBLE_EQ(view->m_Axes[0].current.xmax, 1.0);
    EXPECT_DOUBLE_EQ(view->m_Axes[4].current.ymin, -500.0);
    EXPECT_EQ(view->m_Labels[3][0], "Approach direction θ");
  }
}

// The document took the project's current-case index, which is -1 when the
// tree's selection is not a case; it now takes the case the window names.
TEST_F(TcGraphViews, DocumentTakesTheNamedCaseNotTheTreeSelection) {
  m_project.SelectedIndex = -1;
  ASSERT_NE(Open(3), nullptr);
  // The name decides here too: an unknown one gives no document, and none stays behind in the
  // registry.
  EXPECT_EQ(m_registry.OpenCaseView(4, "Missing"), nullptr);
  EXPECT_TRUE(m_registry.Documents(4).empty());
}

// A damaged drawing-data file is never drawn: no window opens, the coded
// error (naming the file and the line) is shown, and the file is left as it
// was.
TEST_F(TcGraphViews, DamagedDrawingDataOpensNoWindowAndShowsTheError) {
  const std::string path =
      tg::gui::GetTyphoonCaseRoot(&m_project) + "Tc/" + tg::gui::kDrawDataCorrelObs;
  std::string text = tt::read_file(path);
  // Puts abc in front of the last number instead of removing it. Should the file ever lose its ",
  // " separators, rfind finds nothing and replace throws, so the test cannot pass on an undamaged
  // file.
  text.replace(text.rfind(", "), 2, ", abc");  // the last value no number
  tt::write_file(path, text);
  // Has to come before the open, because an unannounced message fails the test.
  m_ui.ExpectMessage();
  EXPECT_EQ(m_registry.OpenCaseView(3, "Tc"), nullptr);
  EXPECT_TRUE(m_registry.Documents(3).empty());
  // Asserted, not expected, because front() on an empty list is undefined.
  ASSERT_EQ(m_ui.calls().size(), 1u);
  const auto& shown = m_ui.calls().front();
  EXPECT_EQ(shown.icon, tg::gui::MessageIcon::Error);
  EXPECT_NE(shown.text.find(tg::gui::kDrawDataCorrelObs), std::string::npos) << shown.text;
  EXPECT_NE(shown.text.find("line "), std::string::npos) << shown.text;
  EXPECT_EQ(tt::read_file(path), text);
}

TEST_F(TcGraphViews, RecomputeZeroKeepsTheAxesInUseUntilOne) {
  CGraphView1* view = Open(3);
  ASSERT_NE(view, nullptr);
  // A value that the samples, which start at -3, could not produce: if it is still there
  // afterwards, the axes were not fitted again.
  view->m_Axes[0].current.xmin = 42.0;
  view->recompute(0, 0);
  EXPECT_EQ(view->m_bRedraw, 1);
  EXPECT_DOUBLE_EQ(view->m_Axes[0].current.xmin, 42.0);
  view->recompute(1, 0);
  EXPECT_DOUBLE_EQ(view->m_Axes[0].current.xmin, -3.0);
}

TEST_F(TcGraphViews, ModelTableAndTheTitleBelowItOnPageMode0) {
  CGraphView1* view = Open(3);
  ASSERT_NE(view, nullptr);
  // W = 1820: the model table is 910 wide (unit 910 / (90 + 17) = 8, rows
  // 24); h = 1287 / 20 = 64 puts its top there and its bottom at 64 + 21 x 24
  // = 568.
  zeth::RecordingDc dc(1820, 1287);
  view->DrawPageOn(dc, RECT{0, 0, 1820, 1287});
  const auto& calls = dc.calls();
  const zeth::DcCall* header = FindText(calls, "TextOut", "Typhoon parameter name");
  ASSERT_NE(header, nullptr);
  // The text starts 4 to the right of the table's edge at 910. Row 0 runs from 64 to 88, so y =
  // (64 + 88 - 16) / 2 = 68.
  EXPECT_EQ(header->args, (std::vector<long long>{914, 68}));
  // Dp's mean: column 6 starts at 910 + 224 + 96 + 184 + 32 + 224 = 1670;
  // row 1 from 88 to 112, text 16 high centred: y = (88 + 112 - 16) / 2.
  const zeth::DcCall* mean = FindText(calls, "TextOut", "1.5000");
  ASSERT_NE(mean, nullptr);
  EXPECT_EQ(mean->args, (std::vector<long long>{1674, 92}));
  EXPECT_NE(FindText(calls, "TextOut", "-31.5000"), nullptr);
  // Title 2 in (910, 568 + 64, 1820, 568 + 128), font trunc(0.4 * 64) = 25,
  // margin (64 - 50) / 2 = 7.
  const zeth::DcCall* title = FindText(
      calls, "DrawText",
      "Correlation coefficient between tropical cyclone parameters \nbased on measurement");
  ASSERT_NE(title, nullptr);
  // Only the rectangle is compared, not the arguments after it. Its height is two lines of 25, so
  // the bottom is 639 + 50 = 689.
  EXPECT_EQ(std::vector<long long>(title->args.begin(), title->args.begin() + 4),
            (std::vector<long long>{917, 639, 1813, 689}));
  // The measured table starts below that title, at 696.
  const zeth::DcCall* corner = FindText(calls, "DrawText", kCorrelTitleMeasured);
  ASSERT_NE(corner, nullptr);
  EXPECT_GT(corner->args[1], 696);
  EXPECT_EQ(view->layout().areas[1].top, 696);
}

TEST_F(TcGraphViews, SinglePanelCorrelationTablesScaleWithTheWidth) {
  CGraphView1* page = Open(4);
  ASSERT_NE(page, nullptr);
  // Left and top are 2 % of the width and of the height, cut to whole pixels: 522 gives 10, 935
  // gives 18.
  struct Case {
    int kind, width, height, left, top, right, bottom;
  } cases[] = {
      // 739 wide: a 2 % margin of 14 leaves 711, cw 711 / 71 = 10: 720 x 210.
      {7, 739, 522, 14, 10, 14 + 720, 10 + 210},
      // 1323 wide: margin 26 leaves 1271, cw 1271 / 127 = 10: 1320 x 240.
      {14, 1323, 935, 26, 18, 26 + 1320, 18 + 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CGraphView1_s* view = OpenPanel(page, c.kind, c.width, c.height);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_nChartKind, c.kind);
    zeth::RecordingDc dc(c.width, c.height);
    view->DrawPageOn(dc, RECT{0, 0, c.width, c.height});
    std::vector<long long> frame;
    // A closed frame is recorded as the point count 5 followed by five x, y pairs, eleven numbers
    // in all. If several polylines have that size, the last one drawn is compared.
    for (const auto& call : dc.calls())
      if (call.name == "Polyline" && call.args.size() == 11) frame = call.args;
    EXPECT_EQ(frame, (std::vector<long long>{5, c.left, c.top, c.left, c.bottom, c.right, c.bottom,
                                             c.right, c.top, c.left, c.top}));
    // The diagonal reads 1.000 and the upper triangle is empty.
    int ones = 0;
    for (const auto& call : dc.calls()) ones += call.name == "TextOut" && call.text == "1.000";
    // A 5 x 5 matrix has five ones on its diagonal; kind 14 shows ten, the ones of two matrices.
    EXPECT_EQ(ones, c.kind == 7 ? 5 : 10);
  }
}

TEST_F(TcGraphViews, PrintedSinglePanelTableUsesTheWholePage) {
  const std::string pdf = m_dir / "table.pdf";
  // Sends the print to a PDF file without a dialog. The lambda refers to the local pdf, so it may
  // only be used within this test.
  m_services.preparePrinting = [&](QWidget*, PrintRange&) {
    return tg::gui::MakePdfPrinter(QString::fromStdString(pdf));
  };
  m_registry.CloseResultDocuments();
  // A registry of its own, registered after the print callback is in place. OpenPanel works on
  // m_registry, so the panel is selected and opened by hand below.
  tg::docview::ViewRegistry registry{[this] { return &m_project; }};
  m_services.registry = &registry;
  RegisterTcGraphViews(registry, m_services);
  auto* document = registry.OpenCaseView(3, "Tc");
  ASSERT_NE(document, nullptr);
  auto* doc = qobject_cast<CGraphDoc1*>(document);
  doc->m_nSelectedPanel = 6;
  auto* view = qobject_cast<CGraphView1_s*>(registry.OpenCaseView(11, "Tc", doc));
  ASSERT_NE(view, nullptr);
  view->resize(640, 452);
  (void)view->grab();
  // 2 % of 640 is 12.8, cut to 12. This shows that the window was laid out with a margin, so the
  // zero after printing is a real change.
  EXPECT_EQ(view->m_rcPlot.left, 12);  // 2 % on the screen
  ASSERT_TRUE(view->PrintView());
  // The page as printed, before the window paints again: no margin.
  EXPECT_EQ(view->m_rcPlot.left, 0);
  EXPECT_EQ(view->m_rcPlot.top, 0);
  EXPECT_TRUE(std::filesystem::file_size(pdf) > 0);
  // TearDown only closes the documents of m_registry; these have to go before the local registry
  // does.
  registry.CloseResultDocuments();
}

TEST_F(TcGraphViews, LegendBoxesAndTickLabels) {
  zeth::RecordingDc dc(1000, 1000);
  TcPanel panel;
  panel.kind = 0;
  panel.outer = RECT{0, 0, 900, 636};
  panel.plot = RECT{90, 63, 855, 540};  // g = 63: ticks 21 high, cw 10 (the model's half cell)
  panel.axes = AxisSet{0.0, 0.0, 10.0, 10.0, 1.0, 1.0};
  panel.labels = {"t", "x", "y"};
  const int r = MarkerRadius(dc);
  const tg::gui::GraphSettings& style = ParameterChartStyle(nullptr, 0);
  // Returns the rectangle of the legend box. The plot is 855 - 90 = 765 wide, and 5 % of it is 38.
  const RECT page = DrawPanelAxes(nullptr, dc, panel.outer, panel, style);
  // "Measurement", 11 columns: (11 + 3) cw + 2r wide, from 5 % of the plot.
  EXPECT_EQ(page.left, 90 + 38);
  EXPECT_EQ(page.right - page.left, 14 * 10 + 2 * r);
  std::vector<std::string> labels;
  int marks = 0;
  for (const auto& call : dc.calls()) {
    if (call.name == "TextOut") labels.push_back(call.text);
    // An x mark ends one tick height above the plot's bottom edge, at 540 - 21 = 519, so counting
    // the lines that end there counts the inner marks.
    if (call.name == "LineTo" && call.args[1] == 540 - 21) ++marks;
  }
  // 0 ... 10 step 1 is ten intervals: the step doubles, inner marks at 2-8.
  for (const char* t : {"0", "2", "10", "0.0", "2.0", "10.0"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), t), labels.end()) << t;
  // With the step still at 1 this label would be there.
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "1"), labels.end());
  EXPECT_EQ(marks, 4);

  // Without the clear, the calls of the first drawing would still be in the list.
  dc.clear();
  // Same panel, only the legend sample changes: on a single-panel page the box is 8 r wider.
  panel.sample = PanelSample::SinglePanel;
  const RECT single = DrawPanelAxes(nullptr, dc, panel.outer, panel, style);
  EXPECT_EQ((single.right - single.left) - (page.right - page.left), 8 * r);

  // Occurrence: anchored right, the hidden third item takes no room; the
  // axis -1 ... 11 is ticked from -2 with step 2, labels 0 ... 10 all marked.
  dc.clear();
  panel.kind = 5;
  panel.sample = PanelSample::Page;
  // Twelve intervals in x, so the step doubles to 2; four in y, so 0.25 stays and its label can be
  // looked for.
  panel.axes = AxisSet{-1.0, 0.0, 11.0, 1.0, 1.0, 0.25};
  const RECT occ = DrawPanelAxes(nullptr, dc, panel.outer, panel, ParameterChartStyle(nullptr, 5));
  EXPECT_EQ(occ.right, 855 - 38);
  // Clearing the recorder does not touch these two, so they are reset by hand.
  labels.clear();
  marks = 0;
  for (const auto& call : dc.calls()) {
    if (call.name == "TextOut") labels.push_back(call.text);
    if (call.name == "LineTo" && call.args[1] == 540 - 21) ++marks;
  }
  for (const char* t : {"0", "10", "0.25", "0.0"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), t), labels.end()) << t;
  // The ticks start at -2, outside the axis, so that one gets no label; and zero must not be
  // printed with a sign.
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "-2"), labels.end());
  EXPECT_EQ(std::find(labels.begin(), labels.end(), "-0"), labels.end());
  // Marks at 0, 2, 4, 6, 8 and 10. On the first axis 0 and 10 lay on the plot's edges and had
  // none.
  EXPECT_EQ(marks, 6);
}

// True if a pixel in the square of side 2d + 1 around the point has exactly this colour; d = 0
// tests one pixel. Alpha is ignored and points outside the image are skipped. Blended edge pixels
// do not match, so probes aim at solid parts.
bool Near(const QImage& img, int x, int y, QRgb colour, int d = 3) {
  for (int yy = y - d; yy <= y + d; ++yy)
    for (int xx = x - d; xx <= x + d; ++xx)
      if (img.rect().contains(xx, yy) && (img.pixel(xx, yy) & 0xFFFFFF) == (colour & 0xFFFFFF))
        return true;
  return false;
}

TEST_F(TcGraphViews, SeriesColoursOnTheSinglePanelPages) {
  CGraphView1* page = Open(5);  // mode 2: measured and simulated samples
  ASSERT_NE(page, nullptr);
  CGraphView1_s* view = OpenPanel(page, 15, 1200, 848);
  ASSERT_NE(view, nullptr);
  const QImage img = view->picture();
  // References into the view, which stays open for the whole test. The mode 1 probes below use the
  // same mapping, which holds only while both windows have the same size and both charts the same
  // axes.
  const RECT& plot = view->m_rcPlot;
  const AxisSet& a = view->m_Axes.current;
  const auto X = [&](double v) { return tg::gui::ValueToPixelX(&plot, v, a.xmin, a.xmax); };
  const auto Y = [&](double v) { return tg::gui::ValueToPixelY(&plot, v, a.ymin, a.ymax); };
  const int r = 2;                                                // 0.6 mm at 96 dpi
  EXPECT_TRUE(Near(img, X(-2) + r, Y(1.5), qRgb(255, 0, 0), 1));  // measured circle
  // The centre pixel alone must not be red; a filled marker would fail here.
  EXPECT_FALSE(Near(img, X(-2), Y(1.5), qRgb(255, 0, 0), 0));     // hollow
  EXPECT_TRUE(Near(img, X(0.5), Y(2.6), qRgb(0, 0, 255), 0));     // simulated cross
  // Halfway between the function's points (-1, 1.9) and (0, 2.2): y = (1.9 + 2.2) / 2 = 2.05.
  EXPECT_TRUE(Near(img, X(-0.5), Y(2.05), qRgb(0, 0, 0), 1));     // function line
  EXPECT_FALSE(Near(img, X(-2), Y(1.6), qRgb(0, 0, 0), 2));       // broken at the gap

  // Mode 1 shows no measured samples.
  CGraphView1* simulated = Open(4);
  ASSERT_NE(simulated, nullptr);
  CGraphView1_s* modeOne = OpenPanel(simulated, 8, 1200, 848);
  ASSERT_NE(modeOne, nullptr);
  EXPECT_FALSE(Near(modeOne->picture(), X(-2) + r, Y(1.5), qRgb(255, 0, 0), 1));
  EXPECT_TRUE(Near(modeOne->picture(), X(0.5), Y(2.6), qRgb(0, 0, 255), 0));

  CGraphView1_s* occ = OpenPanel(page, 20, 1200, 848);
  ASSERT_NE(occ, nullptr);
  const QImage bars = occ->picture();
  const RECT& p = occ->m_rcPlot;
  const AxisSet& o = occ->m_Axes.current;
  // Inside the bar of two typhoons a year (frequency 0.4): grey hatching.
  const int bx = tg::gui::ValueToPixelX(&p, 2.0, o.xmin, o.xmax);
  const int by = tg::gui::ValueToPixelY(&p, 0.2, o.ymin, o.ymax);
  // Hatching leaves gaps between its lines, so a single pixel may miss it; a square of 13 x 13 is
  // searched instead.
  EXPECT_TRUE(Near(bars, bx, by, qRgb(128, 128, 128), 6));
}

TEST_F(TcGraphViews, GumbelPanelMarksTheReturnPeriodsTwoFontHeightsAboveTheBottom) {
  CGraphView1* page = Open(4);
  ASSERT_NE(page, nullptr);
  CGraphView1_s* view = OpenPanel(page, 13, 1200, 848);
  ASSERT_NE(view, nullptr);
  zeth::RecordingDc dc(1200, 848);
  view->DrawPageOn(dc, RECT{0, 0, 1200, 848});
  const RECT& plot = view->m_rcPlot;
  // The font height is a 25th of the plot's height in whole pixels. A plot 600 high gives 24, and
  // the label's y is then 3 x 24 - 2 = 70 above the bottom.
  const int f = (plot.bottom - plot.top) / 25;
  for (const char* label : {"2", "5", "10", "20", "50", "100", "200", "500", "1000", "2000"}) {
    const zeth::DcCall* text = FindText(dc.calls(), "TextOut", label);
    ASSERT_NE(text, nullptr) << label;
  }
  const zeth::DcCall* last = nullptr;
  // The last match counts, since the same text could be drawn earlier on the page. The loop above
  // has already asserted that "2000" occurs, so last is not null afterwards.
  for (const auto& call : dc.calls())
    if (call.name == "TextOut" && call.text == "2000") last = &call;
  EXPECT_EQ(last->args[1], plot.bottom - 3 * f + 2);
}

TEST_F(TcGraphViews, DoubleClickOpensTheKindUnderTheMouseOnTheSameDocument) {
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    CGraphView1* view = Open(3 + mode);
    ASSERT_NE(view, nullptr);
    // A copy, so the click targets stay as they were while new views open.
    const TcPageLayout layout = view->layout();
    std::vector<std::pair<QPoint, int>> targets;
    for (int i = 0; i < layout.panelCount; ++i) {
      const auto& c = layout.cells[static_cast<std::size_t>(i)];
      targets.push_back(
          {QPoint((c.left + c.right) / 2, (c.top + c.bottom) / 2), TcBaseChartKind(mode) + i});
    }
    // The areas are numbered after the mode's panels: six from 0 give 6, six from 8 give 14, seven
    // from 15 give 22.
    const int areaBase = mode == 0 ? 6 : mode == 1 ? 14 : 22;
    for (int i = 0; i < layout.areaCount; ++i) {
      const auto& a = layout.areas[static_cast<std::size_t>(i)];
      // A point just inside the lower right corner, which also checks that the area reaches as far
      // as the layout says.
      targets.push_back({QPoint(a.right - 5, a.bottom - 5), areaBase + i});
    }
    for (const auto& [point, kind] : targets) {
      SCOPED_TRACE(kind);
      const std::size_t before = view->doc()->frames().size();
      view->OnLButtonDblClk(point.x(), point.y());
      // Each double-click adds one frame to the same document, and back() is then the new one.
      ASSERT_EQ(view->doc()->frames().size(), before + 1);
      auto* single = qobject_cast<CGraphView1_s*>(view->doc()->frames().back()->view());
      ASSERT_NE(single, nullptr);
      EXPECT_EQ(single->m_nChartKind, kind);
      EXPECT_EQ(single->m_nPageMode, mode);
    }
    // Closes the page and all its panels, so each mode starts without open documents; view is not
    // usable after this.
    m_registry.CloseResultDocuments();
  }
}

TEST_F(TcGraphViews, ExportCsvIsOffOnChartPagesAndTablesWriteCrLfText) {
  CGraphView1* page = Open(3);
  ASSERT_NE(page, nullptr);
  // A chart's export wrote an empty file; the command is off there.
  CGraphView1_s* chart = OpenPanel(page, 2, 640, 452);
  ASSERT_NE(chart, nullptr);
  EXPECT_FALSE(chart->IsCommandEnabled(tg::docview::ID_EXPORT_CSV));
  // The command is refused as well as greyed out. A file dialog here would be unannounced and fail
  // the test.
  EXPECT_FALSE(chart->OnCommand(tg::docview::ID_EXPORT_CSV));

  CGraphView1_s* table = OpenPanel(page, 7, 640, 452);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->IsCommandEnabled(tg::docview::ID_EXPORT_CSV));
  const std::string path = m_dir / "correl.csv";
  m_ui.ExpectFileDialog(path);
  ASSERT_TRUE(table->OnCommand(tg::docview::ID_EXPORT_CSV));
  // Missing values become empty fields and the others get three decimals. The first column shows
  // that this is the measured matrix; the simulated one would have 0.500 there.
  EXPECT_EQ(tt::read_file(path),
            ", log10(ΔP), log10(Rm), log10(C), θ, dmin\r\n"
            "log10(ΔP), 1.000, , , , \r\n"
            "log10(Rm), -0.125, 1.000, , , \r\n"
            "log10(C), -0.250, -0.250, 1.000, , \r\n"
            "θ, -0.375, -0.375, -0.375, 1.000, \r\n"
            "dmin, -0.500, -0.500, -0.500, -0.500, 1.000\r\n");
}

TEST_F(TcGraphViews, CopyOfATableCarriesItsTextAndOfAChartOnlyPictures) {
  CGraphView1* page = Open(5);
  ASSERT_NE(page, nullptr);
  CGraphView1_s* table = OpenPanel(page, 22, 640, 452);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->OnCommand(tg::docview::ID_EDIT_COPY));
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_TRUE(mime->hasImage());
  EXPECT_TRUE(mime->hasFormat("image/svg+xml"));
  ASSERT_TRUE(mime->hasText());
  EXPECT_TRUE(mime->text().startsWith("Typhoon parameter name, , Analytical function name"));
  EXPECT_TRUE(mime->text().contains(QString::fromUtf8("Approach direction, θ (deg), Normal")));

  CGraphView1_s* chart = OpenPanel(page, 21, 640, 452);
  ASSERT_NE(chart, nullptr);
  ASSERT_TRUE(chart->OnCommand(tg::docview::ID_EDIT_COPY));
  // Fetched again because the clipboard owns the data and the copy replaced it; the earlier
  // pointer must not be used any more.
  mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_TRUE(mime->hasImage());
  // Also shows that the table's text from the first copy is gone.
  EXPECT_FALSE(mime->hasText());
}

// A case whose engine results were converted: the page shows the fitted
// values, the measured samples and the model curves.
TEST_F(TcGraphViews, ConvertedCaseShowsItsModelValuesAndSamples) {
  tg::gui::CaseData& c = m_project.TyphoonCases[0];
  // A new name gives the case a folder without the files written in SetUp, so what the page shows
  // can only come from the conversion.
  c.CaseName = "Run";
  c.Sites.clear();
  const std::string root = tg::gui::GetTyphoonCaseRoot(&m_project);
  const std::string folder = root + "Run/";
  std::filesystem::create_directories(folder + "Result_Part3/NonODMonly");
  std::filesystem::create_directories(folder + "Result_Part3/step5");
  // Rows "Sigma Mu K C A" of dp, rm, cc, theta, then Dmin_z.
  tt::write_file(folder + "Result_Part3/NonODMonly/101nonODMpara.txt",
                 "header\n0.2 1.7 3.5 60.0 0.8\n0.3 1.5 2.0 40.0 0.5\n"
                 "0.25 1.4 2.6 39.0 0.6\n31.0 162.0 0 0 0\n-167.5\n");
  tt::write_file(folder + "Result_Part3/step5/Oc101.txt", "rate\n2.5\n");
  tt::write_file(folder + "Result_Part3/step5/Correl101.txt",
                 "dp rm cc theta dmin\n20 40 30 150 -100\n35 60 45 170 50\n"
                 "50 80 25 190 200\n");
  std::vector<tg::gui::YmaxSummary> summaries;
  std::vector<tg::gui::YmaxResult> results;
  // Has to run before the page opens, since the page reads the converted files when its document
  // loads.
  ASSERT_TRUE(tg::gui::ConvertCaseResults(root, c, summaries, results));

  auto* document = m_registry.OpenCaseView(3, "Run");
  ASSERT_NE(document, nullptr);
  auto* doc = qobject_cast<CGraphDoc1*>(document);
  const tg::gui::TcGraphData& data = doc->data();
  // Mu is the second number of the file's first row, 0.2 1.7 3.5 60.0 0.8, although the drawing
  // data puts it first.
  EXPECT_DOUBLE_EQ(data.Odm.Dp.Mu, 1.7);
  // The rate from the Oc101.txt file written above.
  EXPECT_DOUBLE_EQ(data.Odm.Rambda_m, 2.5);
  // One sample for each of the three data rows; the header row is not counted.
  EXPECT_EQ(data.CorrelEObs.dp.size(), 3u);
  EXPECT_EQ(data.Expect.dp.size(), 700u);
  EXPECT_EQ(data.CorrelObs.size(), 5u);
  zeth::RecordingDc dc(1820, 1287);
  auto* view = qobject_cast<CGraphView1*>(document->frames().front()->view());
  view->DrawPageOn(dc, RECT{0, 0, 1820, 1287});
  EXPECT_NE(FindText(dc.calls(), "TextOut", "1.7000"), nullptr);
  EXPECT_NE(FindText(dc.calls(), "TextOut", "2.5000"), nullptr);
  EXPECT_NE(FindText(dc.calls(), "TextOut", "-167.5000"), nullptr);
}

}  // namespace
}  // namespace tg::views
