// Copying and printing a page that a window draws: the page is drawn by a
// callback on a device context into a rectangle, then put on the clipboard
// as a bitmap and as SVG, or printed landscape page by page. Result views
// and the tools share these, so that a copied or printed page looks the
// same everywhere.
#pragma once

#include <QImage>
#include <QMimeData>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

#include "drawlib/DeviceContext.h"

class QPrinter;

namespace tg::gui {

// Draws a page on `dc` into `rc` (device units of `dc`); the rectangle is
// already filled with the page's background.
using PageDrawer = std::function<void(zeth::Dc& dc, const zeth::RECT& rc)>;
// Draws page `page` (from 1) of a document on `dc` into `rc`.
using PrintPageDrawer = std::function<void(zeth::Dc& dc, const zeth::RECT& rc, int page)>;

// The page's proportions when no printer gives them: A4 landscape, 297 mm ×
// 210 mm, in tenths of a millimetre.
inline constexpr zeth::RECT kA4LandscapeLometric{0, 0, 2970, 2100};

// The largest rectangle with the width-to-height ratio of `aspect`, at the
// top-left corner of `target`, sizes cut towards zero; `target` itself when
// either is empty. 800 × 600 fitted to 297 : 210 gives 800 × 565.
zeth::RECT FitPageRect(const zeth::RECT& target, const zeth::RECT& aspect);

// Fills `rc` with `background` and draws the page into it.
void PaintPage(zeth::Dc& dc, const zeth::RECT& rc, zeth::COLORREF background,
               const PageDrawer& draw);

// The page as an RGB32 image of `size` fitted to `aspect` (FitPageRect),
// tagged with `dpi` dots per inch; a null image when the fitted size is empty.
QImage RenderPageImage(QSize size, const zeth::RECT& aspect, int dpi, zeth::COLORREF background,
                       const PageDrawer& draw);

// What a copy puts on the clipboard.
struct PageCopy {
  QSize exportSize{800, 600};  // the bitmap's box in pixels (the project's export size)
  int exportDpi = 96;          // the bitmap's resolution
  zeth::RECT aspect = kA4LandscapeLometric;  // the page's proportions
  // The box of the vector copy in device pixels (as a rule the window's
  // client area) and the window's logical dots per inch; an empty box takes
  // the export size.
  QSize vectorSize;
  zeth::RECT vectorAspect{};  // the vector copy's proportions; empty: `aspect`
  int vectorDpi = 96;
  zeth::COLORREF background = 0xFFFFFF;
  QString title;        // the SVG document's title (the application's name)
  QString description;  // the SVG document's description; empty: the title
  QString text;         // put as text/plain when not empty
};

// The clipboard's content for a page: the bitmap (exportSize fitted to the
// page's proportions, at exportDpi), "image/svg+xml" (vectorSize fitted to
// vectorAspect, its frame that size at vectorDpi) and, when given, the text.
std::unique_ptr<QMimeData> MakePageMimeData(const PageCopy& copy, const PageDrawer& draw);

// Replaces the application clipboard's content by MakePageMimeData.
void CopyPageToClipboard(const PageCopy& copy, const PageDrawer& draw);

// Prints pages firstPage..lastPage on `printer` as one job. The job is
// landscape and the printer's own orientation is put back afterwards. Each
// page is drawn off screen at the printable area's size (at most 300 dots
// per inch, so that a high-resolution printer does not need a bitmap of
// hundreds of megabytes), with the proportions of `aspect` (the printable
// area's own when `aspect` is empty), then stretched onto the printable area
// keeping its proportions and centred across the spare side. False when the
// printer cannot start or the range is empty.
bool PrintPages(QPrinter& printer, int firstPage, int lastPage, const zeth::RECT& aspect,
                const PrintPageDrawer& draw);

// A printer that writes a PDF file at `path`: A4, 150 dots per inch; what
// printing falls back on when no printer is installed.
std::unique_ptr<QPrinter> MakePdfPrinter(const QString& path);

}  // namespace tg::gui
