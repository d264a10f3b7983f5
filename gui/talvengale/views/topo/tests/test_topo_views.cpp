// The multiplier table, the composition page and the class list on
// hand-made cases: recorded table geometry, paging, page counts on a fake
// printer, PDF output, copy and export, and the class list driven through its
// object names.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPrinter>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "drawlib/RecordingDc.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/qt/page_output.h"
#include "gui/talvengale/docview/ResultFrame.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"
#include "gui/talvengale/views/topo/CCompositionDoc.h"
#include "gui/talvengale/views/topo/CCompositionView.h"
#include "gui/talvengale/views/topo/CDataListDialog.h"
#include "gui/talvengale/views/topo/CDataListDoc.h"
#include "gui/talvengale/views/topo/CDataListFrame.h"
#include "gui/talvengale/views/topo/CDataListView.h"
#include "gui/talvengale/views/topo/CPredWSDoc.h"
#include "gui/talvengale/views/topo/CPredWSFrame.h"
#include "gui/talvengale/views/topo/CPredWSView.h"
#include "gui/talvengale/views/topo/RegisterTopoViews.h"
#include "gui/talvengale/views/topo/core/tests/topo_case_fixture.h"

namespace tg::views {
namespace {

namespace tt = tg::testing;
using zeth::RECT;

std::vector<std::string> Names(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) names.push_back("S" + std::to_string(i));
  return names;
}

class TopoViews : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
    m_services.ui = &m_ui;
    m_services.printer = &m_printer;
    m_services.registry = &m_registry;
    m_services.currentProject = [this] { return &m_project; };
    m_services.projectSettings = [this] { return &m_settings; };
    RegisterTopoViews(m_registry, m_services);
  }
  void TearDown() override { m_registry.CloseResultDocuments(); }

  std::string Root() const { return m_dir.path() + "/"; }

  template <class View>
  View* Open(int kind, const QString& caseName = test::kTopoCase) {
    auto* document = m_registry.OpenCaseView(kind, caseName);
    if (!document || document->frames().empty()) return nullptr;
    return qobject_cast<View*>(document->frames().back()->view());
  }
  CPredWSView* OpenTable(int sites) {
    m_project = test::WriteTopoProject(Root(), Names(sites));
    return Open<CPredWSView>(kPredWsKind);
  }

  // A printer of the fake service with the given printable page.
  void SetPrinter(int width, int height) {
    m_printer.m_name = "Fake";
    m_printer.m_metrics = {};
    m_printer.m_metrics.physicalWidth = width;
    m_printer.m_metrics.physicalHeight = height;
    m_printer.m_orientation = width > height ? tg::docview::kLandscape : tg::docview::kPortrait;
  }

  tt::TempDir m_dir;
  tg::gui::ProjectData m_project;
  tg::gui::ProjectSettings m_settings;
  tg::gui::ScriptedUiService m_ui;
  tg::docview::FakePrinterService m_printer;
  tg::docview::ViewRegistry m_registry{[this] { return &m_project; }};
  ViewServices m_services;
};

std::vector<std::vector<long long>> Calls(const zeth::RecordingDc& dc, const std::string& name) {
  std::vector<std::vector<long long>> out;
  for (const auto& c : dc.calls())
    if (c.name == name) out.push_back(c.args);
  return out;
}

std::vector<std::string> Texts(const zeth::RecordingDc& dc) {
  std::vector<std::string> out;
  for (const auto& c : dc.calls())
    if (c.name == "TextOut") out.push_back(c.text);
  return out;
}

// --- Multiplier table ------------------------------------------------------

TEST_F(TopoViews, RecordedTableGeometry) {
  CPredWSView* view = OpenTable(3);
  ASSERT_NE(view, nullptr);
  zeth::RecordingDc dc(1000, 700);
  view->DrawPageOn(dc, RECT{0, 0, 1000, 700});
  const TablePageLayout& L = view->m_layout;
  // The recording device's cell for 10 points at 96 dpi: a font height of
  // round(100 · 96 / 720) = 13, "A" half a cell wide, 6.5 cut to 6; so Ty = 3,
  // P = 3 and H = 19.
  ASSERT_EQ(L.W, 6);
  ASSERT_EQ(L.Hc, 13);
  EXPECT_EQ(L.H, 19);
  const int W = L.W, P = W / 2, H = L.H, top = 5, left = 5;
  const int cols[] = {2 * P + 4 * W, 2 * P + 30 * W, 2 * P + 9 * W, 2 * P + 9 * W,
                      2 * P + 9 * W, 2 * P + 9 * W,  2 * P + 9 * W};
  const int right = left + cols[0] + cols[1] + 5 * cols[2];
  const int bottom = top + 4 * H;  // three rows and the heading
  const auto moves = Calls(dc, "MoveTo");
  const auto lines = Calls(dc, "LineTo");
  // Row lines at top + k·H, k = 1 ... 3.
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(std::count(moves.begin(), moves.end(), std::vector<long long>{left, top + k * H}), 1)
        << k;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::vector<long long>{right, top + k * H}), 1)
        << k;
  }
  // A line after each column but the last, from top to bottom.
  int x = left;
  for (int c = 0; c < 6; ++c) {
    x += cols[c];
    EXPECT_EQ(std::count(moves.begin(), moves.end(), std::vector<long long>{x, top}), 1) << c;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::vector<long long>{x, bottom}), 1) << c;
  }
  // The frame: down, right, up and back.
  const std::vector<std::vector<long long>> frame = {
      {left, bottom}, {right, bottom}, {right, top}, {left, top}};
  EXPECT_TRUE(std::search(lines.begin(), lines.end(), frame.begin(), frame.end()) != lines.end());

  // Headings at column left + P, top + Ty; the rows' texts below them.
  std::vector<std::vector<long long>> at;
  std::vector<std::string> texts;
  for (const auto& c : dc.calls())
    if (c.name == "TextOut") {
      at.push_back(c.args);
      texts.push_back(c.text);
    }
  ASSERT_EQ(texts.size(), 28u);
  EXPECT_EQ(texts[0], "No.");
  EXPECT_EQ(texts[6], "θd");
  EXPECT_EQ(at[1], (std::vector<long long>{left + cols[0] + P, top + L.Ty}));
  // Row 3: "3", "S3", then EtV 1.002, EtV_d 3.1, EtS 3.2, EtI 3.3, θd 20.
  const std::vector<std::string> row3(texts.begin() + 21, texts.end());
  EXPECT_EQ(row3,
            (std::vector<std::string>{"3", "S3", "1.002", "3.100", "3.200", "3.300", "20.000"}));
  EXPECT_EQ(at[21], (std::vector<long long>{left + P, top + 3 * H + L.Ty}));
}

TEST_F(TopoViews, MissingValueMarkStaysInsideItsCell) {
  m_project = test::WriteTopoProject(Root(), Names(2));
  std::vector<tg::gui::YmaxResult> results = {test::MultiplierSite("S1", 0),
                                              test::MultiplierSite("S2", 1)};
  results[0].EtV_d = -99999.99;  // the mark of a missing value
  tg::gui::WritePredWsDrawData(test::TopoCaseFolder(Root()) + tg::gui::kDrawDataPredWs, results);
  CPredWSView* view = Open<CPredWSView>(kPredWsKind);
  ASSERT_NE(view, nullptr);
  zeth::RecordingDc dc(1000, 700);
  view->DrawPageOn(dc, RECT{0, 0, 1000, 700});

  // Every text is drawn inside the clip of its own cell, and fits there.
  std::vector<long long> clip;
  std::vector<std::string> seen;
  for (const auto& c : dc.calls()) {
    if (c.name == "IntersectClipRect") clip = c.args;
    if (c.name != "TextOut") continue;
    seen.push_back(c.text);
    ASSERT_EQ(clip.size(), 4u) << c.text;
    const long long x = c.args[0], y = c.args[1];
    // The recording device's text model: half the cell per display column.
    const long long width =
        static_cast<long long>(std::ceil(tg::display_width(c.text) * view->m_layout.Hc / 2.0));
    EXPECT_TRUE(x > clip[0] && x + width <= clip[2] && y >= clip[1] && y < clip[3]) << c.text;
    clip.clear();
  }
  EXPECT_EQ(seen.at(10), "-99999.990");  // row 1, EtV(θd): the mark as the design prints it
}

TEST_F(TopoViews, TwentyFiveSitesPageOnAndNumberOn) {
  CPredWSView* view = OpenTable(25);
  ASSERT_NE(view, nullptr);
  // A page with room for ten rows of the recording device's cell.
  zeth::RecordingDc probe(1000, 700);
  view->DrawPageOn(probe, RECT{0, 0, 1000, 700});
  const int H = view->m_layout.H;
  view->resize(1000, 11 * H + 10);
  zeth::RecordingDc dc(1000, 700);
  view->OnPrepareDC(dc, false);
  EXPECT_EQ(view->m_layout.R, 10);
  EXPECT_EQ(view->m_nPageCount, 3);

  // Previous on the first page and next on the last change nothing.
  view->m_bRedraw = 0;
  view->OnPrevPage();
  EXPECT_EQ(view->m_nPage, 1);
  EXPECT_EQ(view->m_bRedraw, 0);
  view->OnCommand(ID_NEXT_PAGE);
  view->OnCommand(ID_NEXT_PAGE);
  EXPECT_EQ(view->m_nPage, 3);
  view->m_bRedraw = 0;
  view->OnNextPage();
  EXPECT_EQ(view->m_nPage, 3);
  EXPECT_EQ(view->m_bRedraw, 0);
  EXPECT_TRUE(view->IsCommandEnabled(ID_NEXT_PAGE));

  zeth::RecordingDc page3(1000, 700);
  view->DrawPageOn(page3, RECT{0, 0, 1000, 11 * H + 10});
  const auto texts = Texts(page3);
  for (const char* n : {"21", "25", "S21", "S25"})
    EXPECT_EQ(std::count(texts.begin(), texts.end(), n), 1) << n;
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "S20"), 0);
  EXPECT_EQ(texts.size(), 7u * 6u);

  // The data cannot shrink, but the page can: a taller window leaves one page.
  view->resize(1000, 40 * H);
  view->OnPrepareDC(dc, false);
  EXPECT_EQ(view->m_nPageCount, 1);
  EXPECT_EQ(view->m_nPage, 1);
}

TEST_F(TopoViews, RecomputeOnlyRedrawsAndIgnoresTwo) {
  CPredWSView* view = OpenTable(2);
  ASSERT_NE(view, nullptr);
  struct Case {
    int w;
    int redraw;
  };
  for (const Case c : {Case{2, 0}, Case{7, 0}, Case{0, 1}, Case{3, 1}, Case{6, 1}}) {
    view->m_bRedraw = 0;
    view->recompute(c.w, 0);
    EXPECT_EQ(view->m_bRedraw, c.redraw) << c.w;
  }
  EXPECT_EQ(view->doc()->table().sites.size(), 2u);
}

TEST_F(TopoViews, PageCountFollowsThePrinterPageInItsOrientation) {
  CPredWSView* view = OpenTable(100);
  ASSERT_NE(view, nullptr);
  zeth::RecordingDc dc(1000, 1000, 300);
  SetPrinter(2480, 3508);  // A4 portrait at 300 dpi
  view->OnPrepareDC(dc, true);
  EXPECT_EQ(view->m_rcPage, (RECT{0, 0, 2480, 3508}));  // not turned to landscape
  const int H = view->m_layout.H;
  const int portraitRows = (3508 - 10) / H - 1;
  EXPECT_EQ(view->m_layout.R, portraitRows);
  EXPECT_EQ(view->m_nPageCount, (100 + portraitRows - 1) / portraitRows);

  // The printer turned to landscape: its page is read again.
  SetPrinter(3508, 2480);
  Q_EMIT m_printer.printerChanged();
  view->OnPrepareDC(dc, true);
  EXPECT_EQ(view->m_rcPage, (RECT{0, 0, 3508, 2480}));
  const int landscapeRows = (2480 - 10) / H - 1;
  EXPECT_EQ(view->m_layout.R, landscapeRows);
  EXPECT_EQ(view->m_nPageCount, (100 + landscapeRows - 1) / landscapeRows);
  EXPECT_GT(view->m_nPageCount, (100 + portraitRows - 1) / portraitRows);

  // On screen the client area counts, whatever the printer.
  view->resize(600, 300);
  view->OnPrepareDC(dc, false);
  EXPECT_EQ(view->m_layout.table.bottom, 295);
}

// Printing to a PDF file: as many pages as the layout on the printing device
// gives, in the printer's own orientation; the current page survives.
TEST_F(TopoViews, PrintsEveryPageInThePrintersOrientation) {
  m_project = test::WriteTopoProject(Root(), Names(60));
  for (const bool landscape : {false, true}) {
    SCOPED_TRACE(landscape);
    const std::string pdf = m_dir / (landscape ? "l.pdf" : "p.pdf");
    // The application's printer: A4 at 150 dpi with no margins.
    if (landscape)
      SetPrinter(1754, 1240);
    else
      SetPrinter(1240, 1754);
    m_services.preparePrinting = [&](QWidget*, PrintRange& range) {
      auto printer = tg::gui::MakePdfPrinter(QString::fromStdString(pdf));
      printer->setFullPage(true);
      printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
      range.fromPage = 1;
      range.toPage = range.maxPage;
      return printer;
    };
    m_registry.CloseResultDocuments();
    RegisterTopoViews(m_registry, m_services);
    CPredWSView* view = Open<CPredWSView>(kPredWsKind);
    ASSERT_NE(view, nullptr);
    view->m_nPage = 2;
    ASSERT_TRUE(view->PrintTablePages());
    EXPECT_EQ(view->m_nPage, 2);
    const int pages = view->m_nPageCount;
    EXPECT_GT(pages, 1);
    const auto info = tt::run_program("/usr/bin/pdfinfo", {pdf}, m_dir.path());
    EXPECT_NE(info.output.find("Pages:           " + std::to_string(pages)), std::string::npos)
        << info.output;
    EXPECT_NE(info.output.find(landscape ? "842 x 595 pts" : "595 x 842 pts"), std::string::npos)
        << info.output;
  }
}

// Without a printer the page rectangle stays empty; printing used to lay the
// table out on that empty rectangle and print blank pages.
TEST_F(TopoViews, PrintingWithoutPrinterLaysOutOnTheClientArea) {
  CPredWSView* view = OpenTable(30);
  ASSERT_NE(view, nullptr);
  view->resize(900, 400);
  const std::string pdf = m_dir / "noprinter.pdf";
  m_ui.ExpectFileDialog(pdf);  // no printer: the pages go to a PDF file
  const int before = view->PageDrawCount();
  ASSERT_TRUE(view->PrintTablePages());
  EXPECT_EQ(view->m_rcPage, RECT{});
  EXPECT_EQ(view->m_layout.table.right, 895);
  EXPECT_EQ(view->m_layout.table.bottom, 395);
  EXPECT_GT(view->m_layout.R, 1);
  EXPECT_EQ(view->PageDrawCount() - before, view->m_nPageCount);
  const auto info = tt::run_program("/usr/bin/pdfinfo", {pdf}, m_dir.path());
  EXPECT_NE(info.output.find("Pages:           " + std::to_string(view->m_nPageCount)),
            std::string::npos)
      << info.output;
}

TEST_F(TopoViews, PreviewHidesTheToolbarAndKeepsThePage) {
  CPredWSView* view = OpenTable(30);
  ASSERT_NE(view, nullptr);
  auto* frame = qobject_cast<CPredWSFrame*>(view->document()->frames().back());
  ASSERT_NE(frame, nullptr);
  frame->show();
  view->m_nPage = 2;
  const int before = view->PageDrawCount();
  bool hidden = false;
  QTimer::singleShot(0, [&] {
    hidden = !frame->toolBar()->isVisibleTo(frame);
    if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
  });
  view->PreviewTablePages();
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(frame->toolBar()->isVisibleTo(frame));
  EXPECT_GT(view->PageDrawCount(), before);  // the preview drew its pages
  EXPECT_EQ(view->m_nPage, 2);
  EXPECT_EQ(view->m_bPreview, 0);
}

TEST_F(TopoViews, CopyTextEqualsTheExportedFile) {
  CPredWSView* view = OpenTable(3);
  ASSERT_NE(view, nullptr);
  view->resize(800, 400);
  view->OnCommand(tg::docview::ID_EDIT_COPY);
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_TRUE(mime->hasImage());
  EXPECT_TRUE(mime->hasFormat("image/svg+xml"));
  // The bitmap has the export size as it is, not fitted to a page.
  const QImage bitmap = qvariant_cast<QImage>(mime->imageData());
  EXPECT_EQ(bitmap.size(), QSize(800, 600));
  const std::string copied = mime->text().toStdString();

  const std::string csv = m_dir / "table.csv";
  m_ui.ExpectFileDialog(csv);
  ASSERT_TRUE(view->IsCommandEnabled(tg::docview::ID_EXPORT_CSV));
  view->OnCommand(tg::docview::ID_EXPORT_CSV);
  const std::string exported = tt::read_file(csv);
  EXPECT_EQ(copied, exported);
  EXPECT_EQ(exported.substr(0, exported.find('\n') + 1),
            "No., Site, EtV, EtV(θd), EtS(θd), EtI(θd), θd\r\n");
  EXPECT_NE(exported.find("\r\n3, S3, 1.002, 3.100, 3.200, 3.300, 20.000\r\n"), std::string::npos);
}

TEST_F(TopoViews, NoWindowWithoutTheNamedCase) {
  m_project = test::WriteTopoProject(Root(), Names(2));
  EXPECT_EQ(Open<CPredWSView>(kPredWsKind, "Elsewhere"), nullptr);
  EXPECT_EQ(Open<CCompositionView>(kCompositionKind, "Elsewhere"), nullptr);
  EXPECT_EQ(Open<CDataListView>(kDataListKind, "Elsewhere"), nullptr);
  tg::docview::ViewRegistry none{[] { return static_cast<tg::gui::ProjectData*>(nullptr); }};
  RegisterTopoViews(none, m_services);
  EXPECT_EQ(none.OpenCaseView(kPredWsKind, test::kTopoCase), nullptr);
}

// The document reads the case that OpenCaseView names, not the project's
// selected case.
TEST_F(TopoViews, DocumentsTakeTheNamedCaseNotTheSelectedOne) {
  m_project = test::WriteTopoProject(Root(), Names(4));
  tg::gui::CaseData other;
  other.CaseName = "Other";
  m_project.TyphoonCases.insert(m_project.TyphoonCases.begin(), other);
  m_project.SelectedIndex = 0;
  auto* table = Open<CPredWSView>(kPredWsKind);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->doc()->table().sites.size(), 4u);
  auto* composition = Open<CCompositionView>(kCompositionKind);
  ASSERT_NE(composition, nullptr);
  EXPECT_EQ(composition->doc()->data().results.size(), 4u);
  auto* list = Open<CDataListView>(kDataListKind);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_records.size(), 4u);
  EXPECT_EQ(list->m_case.CaseName, "Topo");
}

// --- Composition page ----------------------------------------------------

TEST_F(TopoViews, CompositionPagesAreBlankAndCopyCarriesThePictureOnly) {
  m_project = test::WriteTopoProject(Root(), Names(25), false);
  auto* view = Open<CCompositionView>(kCompositionKind);
  ASSERT_NE(view, nullptr);
  zeth::RecordingDc probe(1000, 700);
  view->OnPrepareDC(probe, false);
  view->resize(1000, 11 * view->m_layout.H + 10);
  view->OnPrepareDC(probe, false);
  EXPECT_EQ(view->m_layout.R, 10);
  EXPECT_EQ(view->m_nPageCount, 3);
  view->OnNextPage();
  view->OnNextPage();
  view->OnNextPage();
  EXPECT_EQ(view->m_nPage, 3);
  zeth::RecordingDc dc(1000, 700);
  view->DrawPageOn(dc, RECT{0, 0, 1000, 700});
  EXPECT_TRUE(Texts(dc).empty());
  EXPECT_TRUE(Calls(dc, "LineTo").empty());

  // Export CSV is not offered; a copy has the picture and no text.
  EXPECT_FALSE(view->IsCommandEnabled(tg::docview::ID_EXPORT_CSV));
  EXPECT_FALSE(view->OnCommand(tg::docview::ID_EXPORT_CSV));
  QGuiApplication::clipboard()->setText("before");
  view->OnCommand(tg::docview::ID_EDIT_COPY);
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  EXPECT_TRUE(mime->hasImage());
  EXPECT_FALSE(mime->hasText());
  EXPECT_EQ(view->doc()->title(), "Composition of the tropical wind and the seasonal wind");
}

// --- Wind-speed class list -------------------------------------------------

class ClassList : public TopoViews {
 protected:
  CDataListView* OpenList(const std::vector<std::string>& sites) {
    m_project = test::WriteTopoProject(Root(), sites, false);
    return Open<CDataListView>(kDataListKind);
  }
  static CDataListFrame* FrameOf(CDataListView* view) {
    return qobject_cast<CDataListFrame*>(view->document()->frames().back());
  }
  static QComboBox* Combo(CDataListView* view) {
    return FrameOf(view)->findChild<QComboBox*>("32923");
  }
  static QTableWidget* List(CDataListView* view) { return view->findChild<QTableWidget*>("1023"); }
  static std::vector<QString> Row(QTableWidget* list, int r) {
    return {list->item(r, 0)->text(), list->item(r, 1)->text(), list->item(r, 2)->text()};
  }
};

TEST_F(ClassList, ThreeSitesInOrderEachShowingItsClasses) {
  const std::string folder = test::TopoCaseFolder(Root());
  std::filesystem::create_directories(folder);
  tt::write_file(folder + "North_ws_class.dat", test::SimulatedClassFile(100));
  tt::write_file(folder + "South_ws_class.dat", test::ObservedClassFile());
  CDataListView* view = OpenList({"North", "South", "East"});
  ASSERT_NE(view, nullptr);
  QComboBox* combo = Combo(view);
  QTableWidget* list = List(view);
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), "North");
  EXPECT_EQ(combo->itemText(2), "East");
  EXPECT_EQ(combo->currentIndex(), 0);
  EXPECT_EQ(list->columnCount(), 3);
  // The headings carry the units: lower bounds in m/s, shares in per cent;
  // each fits its column.
  const QStringList headings = {"Class (m/s)", "Num.", "Ratio (%)"};
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(list->horizontalHeaderItem(c)->text(), headings[c]);
    EXPECT_GT(list->columnWidth(c),
              list->horizontalHeader()->fontMetrics().horizontalAdvance(headings[c]))
        << c;
  }
  EXPECT_TRUE(list->item(0, 0)->textAlignment() & Qt::AlignRight);

  // 100 classes: 100 lines and the total; class 20 shows "20.0".
  ASSERT_EQ(list->rowCount(), 101);
  EXPECT_EQ(Row(list, 20), (std::vector<QString>{"20.0", "21", "10.5"}));
  EXPECT_EQ(Row(list, 100), (std::vector<QString>{"Total", "5050", "100.0"}));
  EXPECT_EQ(list->item(100, 0)->data(Qt::UserRole).toInt(), 100);

  combo->setCurrentIndex(1);
  EXPECT_EQ(FrameOf(view)->m_nSelSite, 1);
  EXPECT_EQ(view->m_nSelSite, 1);
  ASSERT_EQ(list->rowCount(), 3);
  EXPECT_EQ(Row(list, 1), (std::vector<QString>{"2.5", "18", "60.0"}));

  // No class file: the default total line alone.
  combo->setCurrentIndex(2);
  ASSERT_EQ(list->rowCount(), 1);
  EXPECT_EQ(Row(list, 0), (std::vector<QString>{"0.0", "0", "0.0"}));

  // The list fills the view.
  view->resize(300, 200);
  EXPECT_EQ(view->dialog()->geometry(), view->rect());
}

TEST_F(ClassList, CaseWithoutSitesLeavesEverythingEmpty) {
  CDataListView* view = OpenList({});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Combo(view)->count(), 0);
  EXPECT_EQ(view->m_nSelSite, -1);
  EXPECT_EQ(FrameOf(view)->m_nSelSite, -1);
  EXPECT_EQ(List(view)->rowCount(), 0);
}

// Copy used to leave the clipboard empty and Export CSV to write an empty
// file: both now give the list shown.
TEST_F(ClassList, CopyAndExportGiveTheListShown) {
  const std::string folder = test::TopoCaseFolder(Root());
  std::filesystem::create_directories(folder);
  tt::write_file(folder + "South_ws_class.dat", test::ObservedClassFile());
  CDataListView* view = OpenList({"North", "South"});
  ASSERT_NE(view, nullptr);
  Combo(view)->setCurrentIndex(1);
  const std::string expected =
      "Class, Num., Ratio\r\n0.0, 12, 40.0\r\n2.5, 18, 60.0\r\nTotal, 30, 100.0\r\n";
  view->OnCommand(tg::docview::ID_EDIT_COPY);
  EXPECT_EQ(m_ui.ClipboardText(), expected);
  const std::string csv = m_dir / "classes.csv";
  m_ui.ExpectFileDialog(csv);
  view->OnCommand(tg::docview::ID_EXPORT_CSV);
  EXPECT_EQ(tt::read_file(csv), expected);
  // Ctrl+C inside the list copies the whole list too.
  m_ui.SetClipboardText("");
  Combo(view)->setCurrentIndex(0);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QCoreApplication::sendEvent(List(view), &key);
  EXPECT_EQ(m_ui.ClipboardText(), "Class, Num., Ratio\r\n0.0, 0, 0.0\r\n");
}

TEST_F(ClassList, ARefusedClassFileIsShownAsRefusedWithNoClasses) {
  const std::string folder = test::TopoCaseFolder(Root());
  std::filesystem::create_directories(folder);
  tt::write_file(folder + "A_ws_class.dat", test::SimulatedClassFile(2, false));  // no total
  m_ui.ExpectMessage();
  CDataListView* view = OpenList({"A"});
  ASSERT_NE(view, nullptr);
  ASSERT_FALSE(m_ui.calls().empty());
  EXPECT_NE(m_ui.calls().back().text.find("A_ws_class.dat"), std::string::npos);
  EXPECT_EQ(List(view)->rowCount(), 1);  // the default total only, no classes
  EXPECT_EQ(Row(List(view), 0), (std::vector<QString>{"0.0", "0", "0.0"}));
}

TEST_F(ClassList, ReloadKeepsTheListWhenTheProjectHasGone) {
  const std::string folder = test::TopoCaseFolder(Root());
  std::filesystem::create_directories(folder);
  tt::write_file(folder + "A_ws_class.dat", test::SimulatedClassFile(2));
  CDataListView* view = OpenList({"A"});
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(List(view)->rowCount(), 3);
  m_project.TyphoonCases.clear();  // the case has gone from the project
  view->recompute(1, 0);
  EXPECT_EQ(List(view)->rowCount(), 3);
  EXPECT_EQ(Combo(view)->count(), 1);
}

}  // namespace
}  // namespace tg::views
