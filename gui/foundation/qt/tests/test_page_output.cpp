// Copying and printing a page: the fitted sizes, the clipboard's formats and
// a multi-page landscape PDF. Poppler's tools read the PDF independently.
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "drawlib/drawing_types.h"
#include "gui/foundation/qt/page_output.h"

namespace tg::gui {
namespace {

using zeth::RECT;

// A page whose right half is red, so a probe can tell where the page went.
void DrawRedRightHalf(zeth::Dc& dc, const RECT& rc) {
  const int mid = (rc.left + rc.right) / 2;
  dc.FillSolidRect(mid, rc.top, rc.right - mid, rc.bottom - rc.top, zeth::RGB(255, 0, 0));
}

TEST(PageOutput, FitPageRectKeepsTheProportionsAtTheTopLeft) {
  struct Case {
    RECT target, aspect, expected;
  } cases[] = {
      // 800 / (2970 / 2100) = 565.66 -> 565: the copied bitmap of a page
      // without a printer.
      {{0, 0, 800, 600}, kA4LandscapeLometric, {0, 0, 800, 565}},
      // A wide window keeps its height: 300 * 2970 / 2100 = 424.28 -> 424.
      {{10, 20, 1010, 320}, kA4LandscapeLometric, {10, 20, 434, 320}},
      // A reversed aspect rectangle counts by its size.
      {{0, 0, 800, 600}, {2970, 2100, 0, 0}, {0, 0, 800, 565}},
      // Nothing to fit: the target as it is.
      {{0, 0, 800, 600}, {0, 0, 0, 0}, {0, 0, 800, 600}},
      {{0, 0, 0, 0}, kA4LandscapeLometric, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const RECT r = FitPageRect(c.target, c.aspect);
    EXPECT_EQ(r, c.expected) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST(PageOutput, CopyHoldsTheFittedBitmapTheSvgAndTheText) {
  PageCopy copy;  // 800 x 600 at 96 dpi, A4 landscape
  copy.vectorSize = QSize(640, 480);
  copy.vectorDpi = 120;
  copy.title = "TalvenGale";
  copy.text = "Site name, Y\r\n";
  copy.background = zeth::RGB(0, 255, 0);
  const auto mime = MakePageMimeData(copy, DrawRedRightHalf);

  ASSERT_TRUE(mime->hasImage());
  const QImage image = qvariant_cast<QImage>(mime->imageData());
  EXPECT_EQ(image.size(), QSize(800, 565));
  EXPECT_EQ(std::lround(image.dotsPerMeterX() * 0.0254), 96);
  EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 255, 0));    // background
  EXPECT_EQ(image.pixelColor(790, 560), QColor(255, 0, 0));  // the drawing

  ASSERT_TRUE(mime->hasFormat("image/svg+xml"));
  const QString svg = QString::fromUtf8(mime->data("image/svg+xml"));
  // 640 / (2970 / 2100) = 452.5 -> 452; the frame of 640 x 452 px at 120 dpi.
  EXPECT_TRUE(svg.contains("viewBox=\"0 0 640 452\"")) << svg.left(600).toStdString();
  // Title and description are the application's name; no text of the toolkit.
  EXPECT_TRUE(svg.contains("<title>TalvenGale</title>"));
  EXPECT_TRUE(svg.contains("<desc>TalvenGale</desc>"));
  EXPECT_FALSE(svg.contains("Qt"));
  EXPECT_TRUE(svg.contains("#ff0000", Qt::CaseInsensitive));
  EXPECT_EQ(mime->text(), copy.text);

  // A description of its own goes into <desc>; the title stays.
  copy.description = "TalvenGale[JMA Best Track]";
  const QString described =
      QString::fromUtf8(MakePageMimeData(copy, DrawRedRightHalf)->data("image/svg+xml"));
  EXPECT_TRUE(described.contains("<title>TalvenGale</title>"));
  EXPECT_TRUE(described.contains("<desc>TalvenGale[JMA Best Track]</desc>"));

  copy.text.clear();
  EXPECT_FALSE(MakePageMimeData(copy, DrawRedRightHalf)->hasText());
}

TEST(PageOutput, PortraitPrinterPrintsLandscapePagesAndKeepsItsOrientation) {
  tg::testing::TempDir dir;
  const QString pdf = QString::fromStdString(dir / "pages.pdf");
  auto printer = MakePdfPrinter(pdf);
  printer->setPageOrientation(QPageLayout::Portrait);

  std::vector<int> drawn;
  RECT lastRect{};
  ASSERT_TRUE(
      PrintPages(*printer, 2, 4, kA4LandscapeLometric, [&](zeth::Dc& dc, const RECT& rc, int page) {
        drawn.push_back(page);
        lastRect = rc;
        DrawRedRightHalf(dc, rc);
      }));
  EXPECT_EQ(drawn, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
  // The off-screen page keeps 297 : 210 within one pixel.
  EXPECT_NEAR(double(lastRect.right) / lastRect.bottom, 297.0 / 210.0, 0.005);

  const auto info = tg::testing::run_program("/usr/bin/pdfinfo", {pdf.toStdString()}, dir.path());
  ASSERT_EQ(info.exit_code, 0) << info.output;
  EXPECT_NE(info.output.find("Pages:           3"), std::string::npos) << info.output;
  // A4 landscape: 842 x 595 points.
  EXPECT_TRUE(QString::fromStdString(info.output)
                  .contains(QRegularExpression("Page size:\\s+(841\\.[89]\\d*|842) x 595")))
      << info.output;

  // The page reached the paper: left of centre white, right of it red.
  const auto ppm = tg::testing::run_program(
      "/usr/bin/pdftoppm", {"-r", "20", "-f", "2", "-l", "2", "-png", pdf.toStdString(), "p"},
      dir.path());
  ASSERT_EQ(ppm.exit_code, 0) << ppm.output;
  QImage paper(QString::fromStdString(dir / "p-2.png"));
  ASSERT_FALSE(paper.isNull());
  EXPECT_GT(paper.width(), paper.height());
  const int y = paper.height() / 2;
  const QColor left = paper.pixelColor(paper.width() / 4, y);
  const QColor right = paper.pixelColor(paper.width() * 3 / 4, y);
  // The PDF renderer may round a channel by one.
  EXPECT_GE(std::min({left.red(), left.green(), left.blue()}), 250);
  EXPECT_GE(right.red(), 250);
  EXPECT_LE(std::max(right.green(), right.blue()), 5);
}

TEST(PageOutput, AnEmptyPageRangePrintsNothing) {
  tg::testing::TempDir dir;
  auto printer = MakePdfPrinter(QString::fromStdString(dir / "none.pdf"));
  int calls = 0;
  EXPECT_FALSE(PrintPages(*printer, 2, 1, {}, [&](zeth::Dc&, const RECT&, int) { ++calls; }));
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tg::gui
