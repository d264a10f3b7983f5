// The graph and list windows of the composition tools driven offscreen on
// small hand-written result files: loads, toggles, the copy's formats, the
// graph list's pages, filter and zoom, and the lists' text and export.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "drawlib/RecordingDc.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "timeseries/tsb_gumbel/tests/gumbel_test_support.h"
#include "tools/blenddesk/CDlgGraphList.h"
#include "tools/blenddesk/CDlgList.h"
#include "tools/blenddesk/CDlgViewGraph.h"
#include "tools/blenddesk/CGraphListFrame.h"
#include "tools/blenddesk/CGraphListView.h"
#include "tools/blenddesk/core/blenddesk3_result_files.h"

namespace tg::tools {
namespace {

using tg::testing::exists;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// A composition table of three rows: U 20, 30, 40 with every kind's y; with
// `more` rows after them.
std::string Table(const std::string& more = {}) {
  // After n, R, U and Theta_d come three F and Y pairs, in the order T, E, C. The header's
  // data_num is the count of newlines, so each line passed in `more` must end with one or the
  // count falls short.
  const std::string rows =
      "1, 2, 20.0, 90.0, 0.5, 0.0, 0.5, 0.5, 0.5, 1.0\n"
      "2, 10, 30.0, 90.0, 0.9, 2.0, 0.9, 3.0, 0.9, 3.0\n"
      "3, 100, 40.0, 90.0, 0.99, 4.0, 0.99, 6.0, 0.99, 5.0\n" +
      more;
  return "! data_num = " + std::to_string(std::count(rows.begin(), rows.end(), '\n')) +
         "\n#  n,      R,     U, Theta_d,   F_T,   Y_T,   F_E,   Y_E,   F_C,   Y_C\n" + rows;
}

// Actions are looked up by their decimal id as object name. A missing one records a failure but
// still returns null, so a caller that uses the result directly will crash after the report.
QAction* Action(QWidget* window, int id) {
  auto* action = window->findChild<QAction*>(QString::number(id));
  EXPECT_NE(action, nullptr) << id;
  return action;
}

// Ctrl+C as the window receives it.
void CtrlC(QWidget* window) {
  // sendEvent delivers the key at once and straight to the window, so no focus or event loop is
  // needed and the copy is done on return.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
  QApplication::sendEvent(window, &press);
}

// The clipboard owns the returned object; ask again after each copy instead of keeping the
// pointer.
const QMimeData* Clipboard() { return QApplication::clipboard()->mimeData(); }

// Shared base of the window tests: a temporary folder for result files and a scripted UI that
// stands in for file dialogs, messages and the wait cursor. The derived fixtures add list data or
// a graph list dialog to it.
class ViewGraphTest : public ::testing::Test {
 protected:
  ViewGraphTest() {
    // A UI call that was not announced fails the test, so tests that expect nothing also prove
    // that no message appeared.
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
  }
  // Gives the paths without creating the files; each test writes those it needs, and the rest
  // serve as the missing-file case. The U_C of 38 later shows whether a result table has replaced
  // the site's values.
  blenddesk::CompositionSiteEntry Site(const std::string& label) {
    blenddesk::CompositionSiteEntry site;
    site.Label = label;
    site.OutputFile = m_dir / (label + "_Composition.csv");
    site.YmaxFile = m_dir / (label + "/ymax.dat");
    site.Uncertainty.Y = 3.9;
    site.Uncertainty.U_C = 38.0;
    return site;
  }
  TempDir m_dir;
  gui::ScriptedUiService m_ui;
};

TEST_F(ViewGraphTest, BlendDesk3LoadsTheSiteTablesAndMaxima) {
  write_file(m_dir / "A_Composition.csv", Table());
  // One row more than the other table, so the row count tells which file was read: 3 for MCS, 4
  // for MCP.
  write_file(m_dir / "A_ModifiedGumbel.csv",
             Table("4, 1000, 50.0, 90, 0.999, 6.9, 0.999, 8, 0.999, 7\n"));
  write_file(m_dir / "A/ymax.dat", gumbel_test::ymax_file({30, 20, 25}, 3));
  for (const int kind : {blenddesk::kMethodMcs, blenddesk::kMethodMcp}) {
    CDlgViewGraph dlg(GumbelTool::BlendDesk3, MakeBlendDesk3GraphStyles(), &m_ui);
    dlg.m_Site = Site("A");
    dlg.m_ResultKind = kind;
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.CurveRows().size(), kind == blenddesk::kMethodMcp ? 4u : 3u);
    EXPECT_EQ(dlg.Cell().title, "A");
    EXPECT_EQ(dlg.Cell().ranges, blenddesk::LoadedAxisRanges());
    // Back at zero means that each wait cursor set during the load was also released; the
    // missing-file test checks the same for the failing path.
    EXPECT_EQ(m_ui.wait_cursor_depth(), 0);
    EXPECT_EQ(dlg.Content().ymax->Years.size(), 3u);
  }
}

TEST_F(ViewGraphTest, BlendDesk3WithoutItsCurveFileShowsTheAxesOfALoad) {
  CDlgViewGraph dlg(GumbelTool::BlendDesk3, MakeBlendDesk3GraphStyles(), &m_ui);
  dlg.m_Site = Site("A");
  dlg.OnInitDialog();
  // A missing curve file gives -1, yet the axis ranges are those of a successful load. BlendDesk1
  // differs here and keeps its default ranges.
  EXPECT_EQ(dlg.OnLoadData(1, 0), -1);
  EXPECT_TRUE(dlg.CurveRows().empty());
  EXPECT_EQ(dlg.Cell().ranges, blenddesk::LoadedAxisRanges());
  EXPECT_EQ(m_ui.wait_cursor_depth(), 0);
}

TEST_F(ViewGraphTest, CheckButtonsToggleTheSeriesAndCtrlCCopiesTheBitmapAndSvg) {
  write_file(m_dir / "A_Composition.csv", Table());
  CDlgViewGraph dlg(GumbelTool::BlendDesk3, MakeBlendDesk3GraphStyles(), &m_ui);
  dlg.m_Site = Site("A");
  dlg.OnInitDialog();
  for (int id : {32773, 32774, 32775}) EXPECT_TRUE(Action(&dlg, id)->isChecked());
  // Id 32771 is the List command of the BlendDesk1 window; here it must not exist.
  EXPECT_EQ(dlg.findChild<QAction*>("32771"), nullptr);
  Action(&dlg, 32773)->trigger();
  EXPECT_EQ(dlg.Toggles(), (std::array<bool, 3>{false, true, true}));
  // Switching off series 0 leaves the selection at 2, as the last series is still on.
  EXPECT_EQ(dlg.Content().selected, 2);

  // Emptied first so that the formats found below can come only from this Ctrl+C.
  QApplication::clipboard()->clear();
  CtrlC(&dlg);
  ASSERT_NE(Clipboard(), nullptr);
  EXPECT_TRUE(Clipboard()->hasFormat("image/svg+xml"));
  const QImage image = qvariant_cast<QImage>(Clipboard()->imageData());
  // The height is 800 * 210 / 297 = 565.7, cut to 565.
  EXPECT_EQ(image.size(), QSize(800, 565));  // 800 x 600 fitted to 297 : 210
  EXPECT_EQ(m_ui.wait_cursor_depth(), 0);
}

// BlendDesk1's results folder: its table, the seasonal two-point file (the
// third record is the design point) and the annual maxima.
void WriteBlendDesk1Results(const std::string& folder) {
  write_file(folder + "/ObservationCyclone.csv", Table());
  write_file(
      folder + "/ExtratropicalCyclone_2point.csv",
      "U1,F1,Y1,U2,F2,Y2,U50,F50,Y50,RecuPeriod\n10.0,0.5,0.37,20.0,0.9,2.25,26.9,0.98,3.90,50\n");
  write_file(folder + "/ymax.dat", gumbel_test::ymax_file({30, 20}, 2));
}

TEST_F(ViewGraphTest, BlendDesk1GuidesTheFiftyYearPointsAndListsTheMaxima) {
  WriteBlendDesk1Results(m_dir / "res");
  CDlgViewGraph dlg(GumbelTool::BlendDesk1, MakeBlendDesk1GraphStyles(), &m_ui);
  // Passed without a trailing slash, so the dialog has to put the separator before the file names
  // itself.
  dlg.m_Razez2.outputFolder = m_dir / "res";
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.CurveRows().size(), 3u);
  EXPECT_EQ(dlg.Cell().ranges, blenddesk::LoadedAxisRanges());
  EXPECT_EQ(dlg.Cell().title, "");
  // The EC guide point is the third two-point record; TC's the table's row
  // before the first F above 0.98 (the second row, U 30, y 2).
  EXPECT_DOUBLE_EQ(dlg.GuideRun().Points[1].U, 26.9);
  EXPECT_DOUBLE_EQ(dlg.GuideRun().Points[1].Y, 3.90);
  // F_T runs 0.5, 0.9, 0.99. The limit 0.98 is 1 - 1/50, the 50-year level; 0.99 is the first
  // above it, so the row with 0.9 is taken, without interpolation.
  EXPECT_DOUBLE_EQ(dlg.GuideRun().Points[0].U, 30.0);
  EXPECT_DOUBLE_EQ(dlg.GuideRun().Points[0].Y, 2.0);
  EXPECT_EQ(dlg.findChild<QAction*>("32775"), nullptr);

  Action(&dlg, 32771)->trigger();
  Action(&dlg, 32771)->trigger();  // a second List replaces the first
  // No event loop runs between the triggers and this count, so a first window merely queued for
  // deletion would still be counted.
  EXPECT_EQ(dlg.findChildren<CDlgList*>().size(), 1u);
  ASSERT_NE(dlg.ListWindow(), nullptr);
  EXPECT_EQ(dlg.ListWindow()->windowTitle(), "List");
  auto* rows = dlg.ListWindow()->findChild<QTreeWidget*>("1009");
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->topLevelItemCount(), 2);
  EXPECT_EQ(rows->topLevelItem(0)->text(1), "30.0000");
}

TEST_F(ViewGraphTest, BlendDesk1WithoutItsTableKeepsTheFirstRanges) {
  CDlgViewGraph dlg(GumbelTool::BlendDesk1, MakeBlendDesk1GraphStyles(), &m_ui);
  dlg.m_Razez2.outputFolder = m_dir / "none/";
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.OnLoadData(1, 0), -1);
  // Without the table the load stops before setting ranges, and the guide points stay at zero.
  EXPECT_EQ(dlg.Cell().ranges, blenddesk::AxisRanges{});
  EXPECT_EQ(dlg.GuideRun().Points[0].U, 0.0);
}

class ListTest : public ViewGraphTest {
 protected:
  // One year with a TC and an EC maximum. The speeds and directions are exact in binary and have
  // at most two decimals, so the four-decimal text shows them without rounding. With a single year
  // each average equals its value and sigma is 0.
  blenddesk::YmaxData Maxima() {
    blenddesk::YmaxData ymax;
    ymax.Years.resize(1);
    ymax.Years[0].Points[0] = {2001, 0, 31.25, 112.5};
    ymax.Years[0].Points[1] = {2001, 0, 18.0, 290.0};
    ymax.Parameters[0] = {1, 31.25, 0.0, 112.5};
    ymax.Parameters[1] = {1, 18.0, 0.0, 290.0};
    return ymax;
  }
  // The exact export format: CRLF line ends, quoted headings, bare numbers with four decimals, and
  // an empty line between the yearly table and the summary. Button, Ctrl+C and file export must
  // all give this same text.
  static constexpr const char* kText =
      "\"Year\",\"U(TC)\",\"Theta_d(TC)\",\"U(EC)\",\"Theta_d(EC)\"\r\n"
      "2001,31.2500,112.5000,18.0000,290.0000\r\n"
      "\r\n"
      ",\"TC\",\"EC\"\r\n"
      "\"U(Average)\",31.2500,18.0000\r\n"
      "\"Theta_d(Average)\",112.5000,290.0000\r\n"
      "\"Sigma\",0.0000,0.0000\r\n";
};

TEST_F(ListTest, ClipboardCopyAndCtrlCGiveTheListText) {
  CDlgList list(Maxima(), m_dir / "", &m_ui, nullptr);
  EXPECT_EQ(list.ListText(), kText);
  list.findChild<QPushButton*>("1014")->click();
  EXPECT_EQ(m_ui.ClipboardText(), kText);
  // Cleared so that the second comparison cannot pass on the button's copy. The list copies text
  // through the UI service, whereas the graph windows use the application's clipboard.
  m_ui.SetClipboardText("");
  CtrlC(&list);
  EXPECT_EQ(m_ui.ClipboardText(), kText);
  EXPECT_EQ(m_ui.wait_cursor_depth(), 0);
}

TEST_F(ListTest, ExportWritesTheTextOrNamesTheFileThatDoesNotOpen) {
  CDlgList list(Maxima(), m_dir / "", &m_ui, nullptr);
  // The answer is queued before the click because the export asks for its path while the click is
  // being handled.
  m_ui.ExpectFileDialog(m_dir / "out.csv");
  list.findChild<QPushButton*>("1015")->click();
  EXPECT_EQ(read_file(m_dir / "out.csv"), kText);
  const auto& request = m_ui.calls().back().file_request;
  EXPECT_FALSE(request.open);
  EXPECT_EQ(request.title, "Export csv file");
  EXPECT_EQ(request.default_suffix, "csv");

  // The folder does not exist, so opening the file for writing fails.
  const std::string unwritable = m_dir / "no folder/out.csv";
  m_ui.ExpectFileDialog(unwritable);
  // Queued after the file dialog, in the order the export makes the two calls: path first, then
  // the failure message.
  m_ui.ExpectMessage();
  list.OnExportCsv();
  EXPECT_EQ(m_ui.calls().back().text, "A file does not open.\n[" + unwritable + "]");

  m_ui.ExpectFileDialog(std::nullopt);  // cancelled: nothing
  list.OnExportCsv();
  // Every scripted answer has been used. A message after the cancel would have reached the
  // unexpected-call handler and failed the test.
  EXPECT_EQ(m_ui.pending(), 0u);
}

TEST_F(ListTest, NeverSmallerThanButtonsAndOneRowOfEachList) {
  CDlgList list(Maxima(), m_dir / "", &m_ui, nullptr);
  const QSize minimum = list.minimumSize();
  list.show();
  // Far below the minimum on purpose; Qt holds a resize to the widget's minimum size, so this
  // checks that the dialog has set one.
  list.resize(10, 10);
  EXPECT_GE(list.width(), minimum.width());
  EXPECT_GE(list.height(), minimum.height());
  auto* maxima = list.findChild<QTreeWidget*>("1009");
  auto* summary = list.findChild<QTreeWidget*>("1010");
  auto* copy = list.findChild<QPushButton*>("1014");
  EXPECT_GT(maxima->y(), copy->geometry().bottom());
  // QRect::bottom() is y + height - 1, so a list flush with the window's lower edge ends at
  // height() - 1. Buttons are on top, the maxima between, the summary at the bottom, also after
  // growing by 200.
  EXPECT_EQ(summary->geometry().bottom(), list.height() - 1);
  EXPECT_LE(maxima->geometry().bottom(), summary->y());
  list.resize(minimum.width() + 200, minimum.height() + 200);
  EXPECT_EQ(summary->geometry().bottom(), list.height() - 1);
  EXPECT_EQ(maxima->width(), list.width());
}

TEST(ListPlacement, CentredWhenTheWorkAreaIsWideElseSpanningIt) {
  const QRect area(10, 20, 1000, 700);
  // x = 10 + (1000 - 600) / 2 = 210 and y = 20 + (700 - 300) / 2 = 220, so the area's own offset
  // counts.
  EXPECT_EQ(CDlgList::OpeningGeometry(area, 600, 300), QRect(210, 220, 600, 300));
  EXPECT_EQ(CDlgList::OpeningGeometry(area, 1000, 300), QRect(10, 220, 1000, 300));
  // A wish of 1400 is cut to the area's width of 1000 and starts at its left edge; the height is
  // still centred.
  EXPECT_EQ(CDlgList::OpeningGeometry(area, 1400, 300), QRect(10, 220, 1000, 300));
}

TEST_F(ListTest, BlendDesk3ColumnsFollowTheUncertaintyFlag) {
  std::vector<blenddesk::CompositionSiteEntry> sites(1);
  // The comma in the label shows that it is quoted and does not split into two csv fields.
  sites[0].Label = "A, north";
  for (const bool flag : {false, true}) {
    // The list is given the address of the sites, so the vector is declared outside the loop and
    // outlives each list.
    CDlgList list(&sites, flag, "", &m_ui, nullptr);
    auto* rows = list.findChild<QTreeWidget*>("1005");
    ASSERT_NE(rows, nullptr);
    // The label plus nine values with the flag set, the label plus four without it.
    EXPECT_EQ(rows->columnCount(), flag ? 10 : 5);
    const std::string text = list.ListText();
    // Drops the heading line by cutting after the first CRLF. What remains must equal one row
    // exactly, so extra lines would fail as well.
    const std::string row = text.substr(text.find("\r\n") + 2);
    EXPECT_EQ(row, flag ? "\"A, north\",0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00\r\n"
                        : "\"A, north\",0.00,0.00,0.00,0.00\r\n");
  }
}

// Adds a graph list dialog on numbered sites. Open() comes first, as it fills the sites and
// creates what Frame() and View() are asked for; Place() must follow before cell rectangles or
// clicks are tested, since the cells get their positions by drawing.
class GraphListTest : public ViewGraphTest {
 protected:
  // `n` sites without files; site 1 with its table and maxima.
  void Open(int n, int kind = blenddesk::kMethodMcs) {
    // The files are written before OnInitDialog, which already loads the first page.
    write_file(m_dir / "S1_Composition.csv", Table());
    write_file(m_dir / "S1/ymax.dat", gumbel_test::ymax_file({30, 20, 25}, 3));
    // Labels count from 1, so S10 is the first site of page two when a page holds nine.
    for (int i = 1; i <= n; ++i) m_dlg.m_Sites.push_back(Site("S" + std::to_string(i)));
    m_dlg.m_ResultFolder = m_dir / "";
    m_dlg.m_ResultKind = kind;
    m_dlg.OnInitDialog();
  }
  CGraphListFrame* Frame() { return m_dlg.Frame(); }
  CGraphListView* View() { return m_dlg.Frame()->View(); }
  // Places the cells as a paint of 800 x 565 does.
  void Place() {
    // Nothing is painted on screen; the recording context only supplies the size by which DrawPage
    // lays out the cells.
    zeth::RecordingDc dc(800, 565, 96);
    View()->DrawPage(&dc, {0, 0, 800, 565});
  }
  std::vector<std::string> Titles() {
    std::vector<std::string> t;
    for (int i = 0; i < View()->CellsShown(); ++i) t.push_back(View()->Cell(i).title);
    return t;
  }
  // Holds the address of m_ui. As a member of the derived class it is built after m_ui and
  // destroyed before it.
  CDlgGraphList m_dlg{MakeBlendDesk3GraphStyles(), &m_ui};
};

TEST_F(GraphListTest, NineSitesOnOnePage) {
  Open(9);
  // A page holds nine cells: 9 sites give one page, 10 give two.
  EXPECT_EQ(m_dlg.m_PageCount, 1);
  EXPECT_EQ(View()->CellsShown(), 9);
  EXPECT_FALSE(Action(Frame(), 32912)->isEnabled());
  EXPECT_FALSE(Action(Frame(), 32913)->isEnabled());
  // m_PageEntries is indexed by position on the current page, not by site number: entry 0 is S1
  // here but S10 on page two.
  EXPECT_EQ(m_dlg.m_PageEntries[0].Rows.size(), 3u);
  EXPECT_EQ(m_dlg.m_PageEntries[0].Ymax.Years.size(), 3u);
  EXPECT_EQ(m_dlg.m_PageEntries[0].Ymax.Label, "S1");
  EXPECT_TRUE(m_dlg.m_PageEntries[1].Rows.empty());  // no file: no curves
  EXPECT_EQ(m_ui.wait_cursor_depth(), 0);
}

TEST_F(GraphListTest, TenSitesPageTwoHoldsTheTenthTopLeft) {
  Open(10);
  EXPECT_EQ(m_dlg.m_PageCount, 2);
  EXPECT_FALSE(Action(Frame(), 32912)->isEnabled());
  EXPECT_TRUE(Action(Frame(), 32913)->isEnabled());
  Frame()->OnPreviousPage();  // disabled: does nothing
  // Pages count from 1. The direct call bypasses the disabled action, so the handler itself must
  // stop at the first page; OnNextPage below does the same at the last.
  EXPECT_EQ(m_dlg.m_CurrentPage, 1);

  Action(Frame(), 32913)->trigger();
  EXPECT_EQ(m_dlg.m_CurrentPage, 2);
  EXPECT_EQ(Titles(), std::vector<std::string>{"S10"});
  EXPECT_TRUE(Action(Frame(), 32912)->isEnabled());
  EXPECT_FALSE(Action(Frame(), 32913)->isEnabled());
  Frame()->OnNextPage();
  EXPECT_EQ(m_dlg.m_CurrentPage, 2);
  // 800 / 3 x 565 / 3 = 266 x 188, narrowed to 297 : 210 = 265 x 188.
  Place();
  const zeth::RECT cell = View()->Cell(0).outer;
  EXPECT_EQ(cell.left, 0);
  EXPECT_EQ(cell.top, 0);
  EXPECT_EQ(cell.right, 265);
  EXPECT_EQ(cell.bottom, 188);

  // The page already shown is not read again.
  m_dlg.m_PageEntries[0].Rows.clear();
  // S10 now has a table, so reading the page again would fill the rows just cleared. They stay
  // empty only if LoadGraphPage returns early for the current page.
  write_file(m_dir / "S10_Composition.csv", Table());
  m_dlg.LoadGraphPage(2);
  EXPECT_TRUE(m_dlg.m_PageEntries[0].Rows.empty());
  Action(Frame(), 32912)->trigger();
  EXPECT_EQ(View()->CellsShown(), 9);
}

TEST_F(GraphListTest, EighteenSitesTwoFullPagesInAGrid) {
  Open(18);
  Frame()->OnNextPage();
  EXPECT_EQ(View()->CellsShown(), 9);
  EXPECT_EQ(Titles().front(), "S10");
  EXPECT_EQ(Titles().back(), "S18");
  Place();
  // Rows of three: cell 4 begins at cell 3's right and cell 3's top, cell 3
  // below cell 0.
  EXPECT_EQ(View()->Cell(3).outer.top, View()->Cell(0).outer.bottom);
  // Columns advance by 800 / 3 = 266 although a cell is narrowed to 265, leaving a pixel between
  // neighbours. Cell 8 is in column 2 and row 2: left 2 * 266 = 532, top 2 * 188 = 376.
  EXPECT_EQ(View()->Cell(4).outer.left, 266);
  EXPECT_EQ(View()->Cell(8).outer.left, 532);
  EXPECT_EQ(View()->Cell(8).outer.top, 376);
}

TEST_F(GraphListTest, FilterPicksCurvesMarkersAndGuideAndKeepsTitles) {
  Open(2);
  auto* filter = Frame()->findChild<QComboBox*>("32771");
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->currentText(), "ALL");
  // Taken before the filter changes, because CellContent reflects the filter in force when it is
  // called.
  GumbelContent all = View()->CellContent(0);
  EXPECT_EQ(all.curves, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(all.selected, 2);
  filter->setCurrentIndex(1);
  EXPECT_EQ(m_dlg.m_SeriesFilter, 1);
  const GumbelContent ec = View()->CellContent(0);
  // The filter replaces all three toggles, and the selected series, which decides markers and
  // guide, follows it from 2 to 1.
  EXPECT_EQ(ec.curves, (std::array<bool, 3>{false, true, false}));
  EXPECT_EQ(ec.selected, 1);
  EXPECT_EQ(ec.markerStyle, 1);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"S1", "S2"}));

  // The legend of an EC cell: "Measurment" and "Extratropical Cyclone".
  zeth::RecordingDc dc(800, 565, 96);
  View()->DrawPage(&dc, {0, 0, 800, 565});
  std::vector<std::string> names;
  // Keeps the legend texts from the first quote on, so their positions do not matter. The pair is
  // expected twice, once per cell: S2 has no files but still gets its legend.
  for (const std::string& l : dc.lines("TextOut"))
    if (l.find("Measurment") != std::string::npos || l.find("Cyclone") != std::string::npos)
      names.push_back(l.substr(l.find('"')));
  EXPECT_EQ(names, (std::vector<std::string>{"\"Measurment\"", "\"Extratropical Cyclone\"",
                                             "\"Measurment\"", "\"Extratropical Cyclone\""}));
}

TEST_F(GraphListTest, DoubleClickOpensACellAndASecondReplacesIt) {
  Open(2);
  Place();
  // Two cells of 265 x 188 stand in the top row, S1 from x 0 and S2 from x 266. This point hits
  // neither, (100, 100) hits S1 and (300, 100) hits S2.
  EXPECT_FALSE(View()->OpenCellAt(QPoint(700, 500)));  // outside every cell
  EXPECT_EQ(View()->ZoomDialog(), nullptr);
  ASSERT_TRUE(View()->OpenCellAt(QPoint(100, 100)));
  ASSERT_NE(View()->ZoomDialog(), nullptr);
  EXPECT_EQ(View()->ZoomDialog()->m_Site.Label, "S1");
  EXPECT_EQ(View()->ZoomDialog()->CurveRows().size(), 3u);
  ASSERT_TRUE(View()->OpenCellAt(QPoint(300, 100)));
  EXPECT_EQ(View()->ZoomDialog()->m_Site.Label, "S2");
  // The dialog for S1 must be gone, not just hidden, when the one for S2 opens.
  EXPECT_EQ(View()->findChildren<CDlgViewGraph*>().size(), 1u);
}

TEST_F(GraphListTest, ListAndCopyOfThePage) {
  Open(3);
  Action(Frame(), 32772)->trigger();
  ASSERT_NE(Frame()->ListWindow(), nullptr);
  // One row per site of the list, also for S2 and S3, which have no result files.
  EXPECT_EQ(Frame()->ListWindow()->findChild<QTreeWidget*>("1005")->topLevelItemCount(), 3);
  QApplication::clipboard()->clear();
  View()->CopyToClipboard();
  ASSERT_NE(Clipboard(), nullptr);
  EXPECT_TRUE(Clipboard()->hasFormat("image/svg+xml"));
  EXPECT_EQ(qvariant_cast<QImage>(Clipboard()->imageData()).width(), 800);
}

// A table of three lines for two sites is not applied: the sites keep their
// values, and the message names the file and the line.
TEST_F(GraphListTest, ResultTableOfAnotherSiteCountIsNotApplied) {
  blenddesk::RodizAzeSettings table;
  table.Sites.resize(3);
  for (int i = 0; i < 3; ++i) table.Sites[i].U_C = 50.0 + i;
  ASSERT_TRUE(blenddesk::WriteNonConsideration(m_dir / "NonConsideration_MCS.dat", table));
  // Announced before Open(), since the table is read and rejected inside OnInitDialog.
  m_ui.ExpectMessage();
  Open(2);
  const std::string text = m_ui.calls().back().text;
  EXPECT_EQ(text, "file read error!! [" + std::string(m_dir / "NonConsideration_MCS.dat") +
                      ": the table holds 3 sites where the site list has 2, line 10]");
  // Still the value from Site(). The table's 50 and 51 are not applied even to the two sites that
  // do have a line.
  EXPECT_EQ(m_dlg.m_Sites[0].Uncertainty.U_C, 38.0);
  EXPECT_EQ(m_dlg.m_Sites[1].Uncertainty.U_C, 38.0);
}

TEST_F(GraphListTest, ResultTableOfTheSitesFillsTheirUncertainty) {
  blenddesk::RodizAzeSettings table;
  table.Sites.resize(2);
  for (int i = 0; i < 2; ++i) {
    table.Sites[i].U_C = 50.0 + i;
    table.Sites[i].Y = 3.5;
  }
  // The name must carry MCP to match the kind passed to Open(); the test above uses the MCS name
  // with the default kind.
  ASSERT_TRUE(blenddesk::WriteNonConsideration(m_dir / "NonConsideration_MCP.dat", table));
  Open(2, blenddesk::kMethodMcp);
  EXPECT_EQ(m_dlg.m_Sites[1].Uncertainty.U_C, 51.0);
  // The combined speed of the table goes to two places, U_C and the result of component 2, and
  // both must agree.
  EXPECT_EQ(m_dlg.m_Sites[1].Uncertainty.component[2].u_result, 51.0);
  EXPECT_EQ(m_dlg.m_Sites[0].Uncertainty.Y, 3.5);
  // Only the path is asked for after the flag changes: consideration selects a different file
  // name, still marked with the kind.
  m_dlg.m_IsConsideration = true;
  EXPECT_EQ(m_dlg.ResultTablePath(), m_dir / "TSB_RodizAze_MCP_result.dat");
}

}  // namespace
}  // namespace tg::tools
