/*
 * Draws a page through a callback into a fitted rectangle and delivers it as a bitmap, an SVG
 * document or a print job. RenderPageImage is the raster path that copying and printing share: it
 * fits the page, fills the background and runs the callback through PaintPage. The SVG copy goes
 * through PaintPage directly, so one copy can run the callback twice, on different contexts and
 * with different rectangles; a drawer has to take its sizes from the rectangle it is given.
 * Contexts live in inner blocks, so that they are gone before the image, buffer or printer beneath
 * them is used again.
 */
#include "gui/foundation/qt/page_output.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "drawlib/ImageDc.h"
#include "drawlib/PrintDc.h"
#include "drawlib/SvgDc.h"
#include "gui/foundation/core/kit/geometry.h"

namespace tg::gui {
namespace {

// The off-screen page of a printed sheet stays below this resolution.
constexpr int kMaxPrintDpi = 300;

Rect ToRect(const zeth::RECT& r) {
  return Rect{static_cast<int32_t>(r.left), static_cast<int32_t>(r.top),
              static_cast<int32_t>(r.right), static_cast<int32_t>(r.bottom)};
}

// Puts the edges in ascending order, so that a rectangle measured with y upward still gives usable
// proportions: {0, 0, 2970, -2100} becomes {0, -2100, 2970, 0}.
zeth::RECT Normalised(const zeth::RECT& r) {
  return zeth::RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                    std::max(r.top, r.bottom)};
}

// Reversed edges count as empty too, so {0, 0, 2970, -2100} is empty here until it has been
// through Normalised.
bool IsEmpty(const zeth::RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

zeth::RECT FitPageRect(const zeth::RECT& target, const zeth::RECT& aspect) {
  const Rect fitted = FitRectToAspect(ToRect(Normalised(aspect)), ToRect(target));
  return zeth::RECT{fitted.left, fitted.top, fitted.right, fitted.bottom};
}

void PaintPage(zeth::Dc& dc, const zeth::RECT& rc, zeth::COLORREF background,
               const PageDrawer& draw) {
  // The fill takes a width and a height, not the right and bottom edges.
  dc.FillSolidRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, background);
  // Calling an empty std::function throws; with this test a page without a drawer is plain
  // background.
  if (draw) draw(dc, rc);
}

QImage RenderPageImage(QSize size, const zeth::RECT& aspect, int dpi, zeth::COLORREF background,
                       const PageDrawer& draw) {
  const zeth::RECT rc = FitPageRect(zeth::RECT{0, 0, size.width(), size.height()}, aspect);
  if (IsEmpty(rc)) return {};
  // The fitted rectangle starts at 0, 0, so its right and bottom edges are the width and height.
  // The new image's pixels are uninitialised until PaintPage fills them.
  QImage image(rc.right, rc.bottom, QImage::Format_RGB32);
  if (dpi > 0) {
    // QImage keeps its resolution in dots per metre: 96 dpi gives 96 / 0.0254 = 3779.5, rounded to
    // 3780. A dpi of zero or less leaves the image's default.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
  }
  {
    zeth::ImageDc dc(image);
    PaintPage(dc, rc, background, draw);
  }
  return image;
}

std::unique_ptr<QMimeData> MakePageMimeData(const PageCopy& copy, const PageDrawer& draw) {
  auto mime = std::make_unique<QMimeData>();
  const QImage image =
      RenderPageImage(copy.exportSize, copy.aspect, copy.exportDpi, copy.background, draw);
  // An empty fitted size drops just the bitmap; the SVG and the text are decided separately below.
  if (!image.isNull()) mime->setImageData(image);

  // Size and proportions fall back independently of each other. A default QSize is -1 by -1, which
  // isEmpty() counts as empty.
  const QSize box = copy.vectorSize.isEmpty() ? copy.exportSize : copy.vectorSize;
  const zeth::RECT vectorAspect = IsEmpty(copy.vectorAspect) ? copy.aspect : copy.vectorAspect;
  const zeth::RECT rc = FitPageRect(zeth::RECT{0, 0, box.width(), box.height()}, vectorAspect);
  if (!IsEmpty(rc)) {
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    {
      zeth::SvgDc dc(&buffer, rc.right, rc.bottom, copy.vectorDpi > 0 ? copy.vectorDpi : 96,
                     copy.title, copy.description.isEmpty() ? copy.title : copy.description);
      PaintPage(dc, rc, copy.background, draw);
      // The document is finished and its context destroyed before svg is read for the MIME data,
      // so that the buffer holds the whole text.
      dc.finish();
    }
    mime->setData("image/svg+xml", svg);
  }
  if (!copy.text.isEmpty()) mime->setText(copy.text);
  return mime;
}

void CopyPageToClipboard(const PageCopy& copy, const PageDrawer& draw) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  // The clipboard takes ownership of the MIME data, hence release().
  clipboard->setMimeData(MakePageMimeData(copy, draw).release());
}

bool PrintPages(QPrinter& printer, int firstPage, int lastPage, const zeth::RECT& aspect,
                const PrintPageDrawer& draw) {
  // An empty range returns before the printer's orientation is touched.
  if (lastPage < firstPage) return false;
  const QPageLayout::Orientation saved = printer.pageLayout().orientation();
  // The orientation is set before the context exists, because the page sizes are read from that
  // context.
  printer.setPageOrientation(QPageLayout::Landscape);
  bool ok = true;
  {
    zeth::PrintDc dc(&printer);
    const int physicalWidth = dc.GetDeviceCaps(zeth::PHYSICALWIDTH);
    const int physicalHeight = dc.GetDeviceCaps(zeth::PHYSICALHEIGHT);
    const int offsetX = dc.GetDeviceCaps(zeth::PHYSICALOFFSETX);
    const int offsetY = dc.GetDeviceCaps(zeth::PHYSICALOFFSETY);
    // The offset is taken off twice, treating opposite margins as equal: a width of 7000 with an
    // offset of 100 leaves 6800.
    const zeth::RECT printable =
        Normalised(zeth::RECT{0, 0, physicalWidth - 2 * offsetX, physicalHeight - 2 * offsetY});
    const int dpi = std::max(1, dc.GetDeviceCaps(zeth::LOGPIXELSX));
    if (IsEmpty(printable)) ok = false;
    // The off-screen page: the printable area, scaled down to kMaxPrintDpi.
    const double scale = dpi > kMaxPrintDpi ? double(kMaxPrintDpi) / dpi : 1.0;
    // At 1200 dpi the scale is 0.25, so a printable area of 13200 × 9600 is drawn at 3300 × 2400,
    // a sixteenth of the pixels.
    const QSize offscreen(static_cast<int>(printable.right * scale),
                          static_cast<int>(printable.bottom * scale));
    const zeth::RECT pageAspect = IsEmpty(aspect) ? printable : aspect;
    for (int page = firstPage; ok && page <= lastPage; ++page) {
      // The first page is drawn without NewPage; each later page needs it first, and a failure
      // ends the job.
      if (page > firstPage && !dc.NewPage()) {
        ok = false;
        break;
      }
      const QImage image =
          RenderPageImage(offscreen, pageAspect, std::min(dpi, kMaxPrintDpi), 0xFFFFFF,
                          [&](zeth::Dc& pageDc, const zeth::RECT& rc) { draw(pageDc, rc, page); });
      if (image.isNull()) continue;
      // Stretched onto the printable area with the page's proportions, the
      // spare side split evenly.
      const double a = double(image.width()) / image.height();
      const double w = printable.right, h = printable.bottom;
      int x = 0, y = 0, cx = 0, cy = 0;
      // On an area of 4000 × 3000, an image twice as wide as high takes the full width: 4000 ×
      // 2000 at y = 500. A square one takes the full height: 3000 × 3000 at x = 500.
      if (w / h < a) {
        cx = static_cast<int>(w);
        cy = static_cast<int>(w / a);
        y = static_cast<int>((h - w / a) * 0.5);
      } else {
        cx = static_cast<int>(h * a);
        cy = static_cast<int>(h);
        x = static_cast<int>((w - h * a) * 0.5);
      }
      QImage source = image;
      zeth::ImageDc sourceDc(source);
      dc.StretchBlt(x, y, cx, cy, &sourceDc, 0, 0, image.width(), image.height(), zeth::SRCCOPY);
    }
    dc.EndDoc();
  }
  // Put back once the context is gone and the job has ended, also when a page failed.
  printer.setPageOrientation(saved);
  return ok;
}

// The page size is set without an orientation; PrintPages turns the sheet to landscape for its
// job.
std::unique_ptr<QPrinter> MakePdfPrinter(const QString& path) {
  auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(path);
  printer->setResolution(150);
  printer->setPageSize(QPageSize(QPageSize::A4));
  return printer;
}

}  // namespace tg::gui
