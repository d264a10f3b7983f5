// The result-view framework on a small test view: the page's fit and
// redraws, the cached picture, the printer's page, the copy's formats,
// multi-page printing and Export CSV.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/qt/page_output.h"
#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"
#include "gui/talvengale/views/CResultView.h"

namespace tg::views {
namespace {

using zeth::RECT;

// Draws a black frame round its page and remembers every rectangle it was
// asked to draw into; three pages when printed.
class TestView : public CResultView {
 public:
  using CResultView::CResultView;
  std::vector<RECT> m_drawn;
  std::vector<int> m_printed;
  std::vector<int> m_recomputed;
  int m_pages = 1;
  std::string m_export;

 protected:
  void DrawPage(zeth::Dc& dc) override {
    m_drawn.push_back(m_rcDraw);
    dc.Rectangle(m_rcDraw.left, m_rcDraw.top, m_rcDraw.right, m_rcDraw.bottom);
  }
  void OnRecompute(int l) override { m_recomputed.push_back(l); }
  int PrintPageCount() const override { return m_pages; }
  void OnPrintPage(int page) override { m_printed.push_back(page); }
  bool HasExportCsv() const override { return true; }
  std::string ExportText() const override { return m_export; }
};

class ResultViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
    m_services.ui = &m_ui;
    m_services.printer = &m_printer;
    m_services.projectSettings = [this] { return &m_settings; };
  }
  std::unique_ptr<TestView> MakeView(int w, int h) {
    auto view = std::make_unique<TestView>(&m_document, m_services);
    view->resize(w, h);
    return view;
  }
  // Paints the view as the window system would.
  static void Paint(TestView& view) { (void)view.grab(); }

  tg::gui::ScriptedUiService m_ui;
  tg::docview::FakePrinterService m_printer;
  tg::gui::ProjectSettings m_settings;
  tg::docview::ResultDocument m_document{8};
  ViewServices m_services;
};

TEST_F(ResultViewTest, PageKeepsA4ProportionsAtTheTopLeftAndRedrawsOnResizeOnly) {
  auto view = MakeView(640, 480);
  Paint(*view);
  // No printer: 297 : 210; 640 / 1.4143 = 452.5 -> 452.
  ASSERT_EQ(view->m_drawn.size(), 1u);
  EXPECT_EQ(view->m_drawn.back(), (RECT{0, 0, 640, 452}));
  EXPECT_EQ(view->picture().size(), QSize(640, 452));

  // The same size paints from the cached picture.
  Paint(*view);
  Paint(*view);
  EXPECT_EQ(view->PageDrawCount(), 1);

  // A tall window keeps the width: 300 / 1.4143 = 212.1 -> 212.
  view->resize(300, 500);
  Paint(*view);
  ASSERT_EQ(view->PageDrawCount(), 2);
  EXPECT_EQ(view->m_drawn.back(), (RECT{0, 0, 300, 212}));
  // A wide one keeps the height: 200 * 1.4143 = 282.9 -> 282.
  view->resize(900, 200);
  Paint(*view);
  EXPECT_EQ(view->m_drawn.back(), (RECT{0, 0, 282, 200}));

  // The picture holds the frame; the rest of the window is background.
  const QImage shot = view->grab().toImage();
  EXPECT_EQ(shot.pixelColor(0, 100), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(281, 100), QColor(Qt::black));
  EXPECT_EQ(shot.pixelColor(283, 100), view->palette().color(QPalette::Base));
}

TEST_F(ResultViewTest, RecomputeRedrawsAtOnceOnlyForOneAndMarksForOthers) {
  auto view = MakeView(400, 300);
  Paint(*view);
  ASSERT_EQ(view->PageDrawCount(), 1);

  view->recompute(0, 0);  // marks only
  EXPECT_EQ(view->PageDrawCount(), 1);
  EXPECT_TRUE(view->m_recomputed.empty());
  Paint(*view);
  EXPECT_EQ(view->PageDrawCount(), 2);

  view->recompute(2, 0);  // ignored
  Paint(*view);
  EXPECT_EQ(view->PageDrawCount(), 2);

  view->recompute(1, 7);
  EXPECT_EQ(view->m_recomputed, std::vector<int>{7});
  Paint(*view);
  EXPECT_EQ(view->PageDrawCount(), 3);
}

TEST_F(ResultViewTest, PageIsResetWhenThePrinterChanges) {
  m_printer.m_name = "Office";
  // A portrait sheet 2480 x 3508 with 40 and 60 pixel margins: landscape
  // printable page 3388 x 2400.
  m_printer.m_metrics.physicalWidth = 2480;
  m_printer.m_metrics.physicalHeight = 3508;
  m_printer.m_metrics.offsetX = 40;
  m_printer.m_metrics.offsetY = 60;
  auto view = MakeView(1000, 1000);
  Paint(*view);
  EXPECT_EQ(view->m_rcPage, (RECT{0, 0, 3388, 2400}));
  // 1000 * 2400 / 3388 = 708.4 -> 708.
  EXPECT_EQ(view->m_drawn.back(), (RECT{0, 0, 1000, 708}));

  // Another printer with a square page: the view takes the new page.
  m_printer.m_metrics = {};
  m_printer.m_metrics.physicalWidth = 2000;
  m_printer.m_metrics.physicalHeight = 2000;
  Q_EMIT m_printer.printerChanged();
  Paint(*view);
  EXPECT_EQ(view->m_rcPage, (RECT{0, 0, 2000, 2000}));
  EXPECT_EQ(view->m_drawn.back(), (RECT{0, 0, 1000, 1000}));
}

TEST_F(ResultViewTest, CopyPutsTheExportBitmapAndTheSvgOnTheClipboard) {
  auto view = MakeView(640, 480);
  Paint(*view);
  ASSERT_TRUE(view->IsCommandEnabled(tg::docview::ID_EDIT_COPY));
  ASSERT_TRUE(view->OnCommand(tg::docview::ID_EDIT_COPY));

  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  ASSERT_TRUE(mime->hasImage());
  // 800 x 600 fitted to 297 : 210.
  EXPECT_EQ(qvariant_cast<QImage>(mime->imageData()).size(), QSize(800, 565));
  ASSERT_TRUE(mime->hasFormat("image/svg+xml"));
  EXPECT_TRUE(QString::fromUtf8(mime->data("image/svg+xml")).contains("viewBox=\"0 0 640 452\""));
  EXPECT_FALSE(mime->hasText());
  // The copy drew twice (bitmap and SVG) and the window redraws afterwards.
  EXPECT_EQ(view->PageDrawCount(), 3);
  EXPECT_EQ(view->m_bRedraw, 1);
  EXPECT_EQ(m_ui.wait_cursor_depth(), 0);
  EXPECT_EQ(m_ui.wait_cursor_uses(), 1);
}

TEST_F(ResultViewTest, EveryPageOfAJobIsPrintedLandscapeIntoOnePdf) {
  tg::testing::TempDir dir;
  const std::string pdf = dir / "view.pdf";
  PrintRange offered;
  m_services.preparePrinting = [&](QWidget*, PrintRange& range) {
    offered = range;
    auto printer = tg::gui::MakePdfPrinter(QString::fromStdString(pdf));
    printer->setPageOrientation(QPageLayout::Portrait);
    return printer;
  };
  auto view = MakeView(400, 300);
  view->m_pages = 2;
  ASSERT_TRUE(view->PrintView());
  EXPECT_EQ(offered.maxPage, 2);
  EXPECT_EQ(view->m_printed, (std::vector<int>{1, 2}));
  const auto info = tg::testing::run_program("/usr/bin/pdfinfo", {pdf}, dir.path());
  ASSERT_EQ(info.exit_code, 0) << info.output;
  EXPECT_NE(info.output.find("Pages:           2"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("842 x 595"), std::string::npos) << info.output;
}

TEST_F(ResultViewTest, ExportWritesTheTextWithCrLfOrSaysTheFileDoesNotOpen) {
  tg::testing::TempDir dir;
  auto view = MakeView(400, 300);
  view->m_export = "a,b\n1,2\n";
  m_ui.ExpectFileDialog("  " + (dir / "out.csv") + " ");
  ASSERT_TRUE(view->OnCommand(tg::docview::ID_EXPORT_CSV));
  EXPECT_EQ(tg::testing::read_file(dir / "out.csv"), "a,b\r\n1,2\r\n");
  const auto& request = m_ui.calls().back().file_request;
  EXPECT_FALSE(request.open);
  EXPECT_EQ(request.title, kExportCsvTitle);

  const std::string missing = dir / "no/such/folder/out.csv";
  m_ui.ExpectFileDialog(missing);
  m_ui.ExpectMessage();
  view->ExportCsv();
  EXPECT_EQ(m_ui.calls().back().text, "A file does not open.\n[" + missing + "]");

  m_ui.ExpectFileDialog(std::nullopt);  // cancelled: nothing written, nothing said
  view->ExportCsv();
  EXPECT_EQ(m_ui.pending(), 0u);
}

}  // namespace
}  // namespace tg::views
