/*
 * Draws a page once into a picture and paints the window from that picture until m_bRedraw asks
 * for a new one. Window, clipboard, printer and preview all reach the derived view's DrawPage
 * through DrawPageOn, which lends it the target rectangle in m_rcDraw. The page's proportions come
 * from the printer, held in m_rcPage until the printer changes, or from A4 without one. Printing
 * runs OnBeginPrinting, then OnPrintPage and a draw for each page, then OnEndPrinting, so a
 * derived view can load other pages and go back.
 */
#include "gui/talvengale/views/CResultView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "drawlib/ImageDc.h"
#include "drawlib/WidgetDc.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/qt/page_output.h"
#include "gui/talvengale/docview/PrinterService.h"
#include "gui/talvengale/docview/core/command_ids.h"

namespace tg::views {
namespace {

bool IsEmpty(const zeth::RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

zeth::COLORREF ToColorRef(const QColor& c) { return zeth::RGB(c.red(), c.green(), c.blue()); }

}  // namespace

CResultView::CResultView(tg::docview::ResultDocument* document, ViewServices services,
                         QWidget* parent)
    : ResultView(document, parent), m_services(std::move(services)) {
  setFocusPolicy(Qt::StrongFocus);
  // Qt does not clear the background for an opaque widget, so paintEvent must fill the whole
  // client area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A new printer has another page: the next paint takes it.
  if (m_services.printer) {
    connect(m_services.printer, &tg::docview::PrinterService::printerChanged, this, [this] {
      // Emptying m_rcPage is what makes OnPrepareDC measure again; it keeps a filled one.
      m_rcPage = {};
      m_bRedraw = 1;
      update();
    });
  }
}

CResultView::~CResultView() = default;

void CResultView::recompute(int w, int l) {
  switch (w) {
    case 1:
      m_bRedraw = 1;
      OnRecompute(l);
      // Set again because a paint during OnRecompute would have cleared it.
      m_bRedraw = 1;
      repaint();
      // Sent last, so listeners see the state OnRecompute left.
      Q_EMIT commandStateChanged();
      break;
    case 0:
    case 3:
    case 4:
    case 5:
    case 6:
      // These codes only mark the picture stale; it is redrawn at the next paint.
      m_bRedraw = 1;
      break;
    default:
      break;
  }
}

bool CResultView::IsCommandEnabled(int id) const {
  switch (id) {
    case tg::docview::ID_EDIT_COPY:
    case tg::docview::ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
      return true;
    case tg::docview::ID_FILE_PRINT_PREVIEW:
      return HasPrintPreview();
    case tg::docview::ID_EXPORT_CSV:
      return HasExportCsv();
    default:
      return false;
  }
}

bool CResultView::OnCommand(int id) {
  // The check is virtual, so a derived view can refuse a command handled below.
  if (!IsCommandEnabled(id)) return false;
  switch (id) {
    case tg::docview::ID_EDIT_COPY:
      CopyViewAsMetafile();
      return true;
    case tg::docview::ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
      PrintView();
      return true;
    case tg::docview::ID_FILE_PRINT_PREVIEW:
      PrintPreview();
      return true;
    case tg::docview::ID_EXPORT_CSV:
      ExportCsv();
      return true;
    default:
      return false;
  }
}

void CResultView::OnPrepareDC() {
  if (!IsEmpty(m_rcPage) || !m_services.printer) return;
  const auto metrics = m_services.printer->GetPageMetrics();
  if (!metrics) return;
  // The offset is taken off both sides, and the longer side becomes the width: a printable 4760 by
  // 6816 page gives 6816 by 4760.
  const int w = metrics->physicalWidth - 2 * metrics->offsetX;
  const int h = metrics->physicalHeight - 2 * metrics->offsetY;
  m_rcPage = zeth::RECT{0, 0, std::max(w, h), std::min(w, h)};
}

zeth::RECT CResultView::AspectSource() const {
  if (!IsEmpty(m_rcPage)) return m_rcPage;
  // A4 landscape, 0.1 mm converted to the window's pixels.
  const int dpiX = logicalDpiX() > 0 ? logicalDpiX() : 96;
  const int dpiY = logicalDpiY() > 0 ? logicalDpiY() : 96;
  const auto& a4 = tg::gui::kA4LandscapeLometric;
  // At 96 dpi, 2970 tenths of a millimetre come to 1123 pixels, the 0.5 rounding to nearest.
  return zeth::RECT{0, 0, static_cast<int>(a4.right * dpiX / 254.0 + 0.5),
                    static_cast<int>(a4.bottom * dpiY / 254.0 + 0.5)};
}

zeth::COLORREF CResultView::WindowColor() const {
  return ToColorRef(palette().color(QPalette::Base));
}

tg::gui::ViewImage CResultView::ExportImage() const {
  const tg::gui::ProjectSettings* settings =
      m_services.projectSettings ? m_services.projectSettings() : nullptr;
  return settings ? static_cast<const tg::gui::ViewImage&>(settings->GraphImage)
                  : tg::gui::ViewImage();
}

void CResultView::DrawPageOn(zeth::Dc& dc, const zeth::RECT& rc) {
  // The window's rectangle is put back afterwards, so a copy or print leaves it unchanged.
  const zeth::RECT saved = m_rcDraw;
  m_rcDraw = rc;
  ++m_pageDraws;
  DrawPage(dc);
  m_rcDraw = saved;
}

void CResultView::RedrawPicture() {
  m_bRedraw = 0;
  const int w = m_rcDraw.right - m_rcDraw.left, h = m_rcDraw.bottom - m_rcDraw.top;
  if (w <= 0 || h <= 0) {
    m_picture = QImage();
    return;
  }
  m_picture = QImage(w, h, QImage::Format_RGB32);
  // 96 dpi gives 3780 dots per metre.
  const int dotsPerMeter = static_cast<int>(logicalDpiX() / 0.0254 + 0.5);
  m_picture.setDotsPerMeterX(dotsPerMeter);
  m_picture.setDotsPerMeterY(dotsPerMeter);
  zeth::ImageDc dc(m_picture);
  // The picture's own origin is the drawing rectangle's top-left corner.
  dc.SetViewportOrg(-m_rcDraw.left, -m_rcDraw.top);
  // The page draws in widget pixels, which mouse positions can be tested against: with the
  // rectangle's left at 40, x 40 lands in picture column 0.
  tg::gui::PaintPage(dc, m_rcDraw, WindowColor(),
                     [this](zeth::Dc& d, const zeth::RECT& rc) { DrawPageOn(d, rc); });
}

void CResultView::paintEvent(QPaintEvent* event) {
  (void)event;
  OnPrepareDC();
  const QRect client = rect();
  // Built from width and height because QRect::right() is one less: 639 for 640 pixels from 0.
  const zeth::RECT target{client.left(), client.top(), client.left() + client.width(),
                          client.top() + client.height()};
  m_rcDraw = tg::gui::FitPageRect(target, AspectSource());
  // A resized window needs a new picture even when nothing else changed.
  if (!(target == m_rcLastTarget)) m_bRedraw = 1;
  m_rcLastTarget = target;
  if (m_bRedraw) RedrawPicture();

  QPainter painter(this);
  painter.fillRect(client, palette().color(QPalette::Base));
  if (!m_picture.isNull()) painter.drawImage(QPoint(m_rcDraw.left, m_rcDraw.top), m_picture);
}

void CResultView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier)) {
    CopyViewAsMetafile();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_P && (event->modifiers() & Qt::ControlModifier)) {
    PrintView();
    event->accept();
    return;
  }
  ResultView::keyPressEvent(event);
}

void CResultView::CopyViewAsMetafile() {
  std::optional<tg::gui::WaitCursor> wait;
  if (m_services.ui) wait.emplace(*m_services.ui);
  OnPrepareDC();
  const tg::gui::ViewImage image = ExportImage();
  tg::gui::PageCopy copy;
  copy.exportSize = QSize(image.BmpSize_X, image.BmpSize_Y);
  copy.exportDpi = image.DPI;
  copy.aspect = AspectSource();
  copy.vectorSize = size();
  copy.vectorDpi = logicalDpiX();
  copy.background = WindowColor();
  copy.title = QCoreApplication::applicationName();
  copy.text = CopyText();
  tg::gui::CopyPageToClipboard(copy,
                               [this](zeth::Dc& dc, const zeth::RECT& rc) { DrawPageOn(dc, rc); });
  // The page was laid out for the copy's rectangle; a redraw brings the rectangles kept by a
  // derived view back to window pixels.
  m_bRedraw = 1;
  update();
}

bool CResultView::PrintView() {
  PrintRange range;
  // A count of 0 still prints one page.
  range.maxPage = std::max(1, PrintPageCount());
  range.toPage = range.maxPage;
  std::unique_ptr<QPrinter> printer = m_services.preparePrinting
                                          ? m_services.preparePrinting(this, range)
                                          : DefaultPreparePrinting(m_services, this, range);
  // Without a printer the print hooks do not run, so OnEndPrinting has nothing to undo.
  if (!printer) return false;
  OnPrepareDC();
  OnBeginPrinting();
  const bool ok = tg::gui::PrintPages(*printer, range.fromPage, range.toPage, m_rcPage,
                                      [this](zeth::Dc& dc, const zeth::RECT& rc, int page) {
                                        OnPrintPage(page);
                                        DrawPageOn(dc, rc);
                                      });
  OnEndPrinting();
  m_bPreview = 0;
  m_bRedraw = 1;
  update();
  return ok;
}

void CResultView::PrintPreview() {
  m_bRedraw = 1;
  m_bPreview = 1;
  Q_EMIT previewStarted();
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  QPrintPreviewDialog dialog(&printer, this);
  // The dialog may ask for its pages more than once, so each request runs the begin and end hooks
  // as a pair.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
    OnPrepareDC();
    OnBeginPrinting();
    tg::gui::PrintPages(*target, 1, std::max(1, PrintPageCount()), m_rcPage,
                        [this](zeth::Dc& dc, const zeth::RECT& rc, int page) {
                          OnPrintPage(page);
                          DrawPageOn(dc, rc);
                        });
    OnEndPrinting();
  });
  // exec blocks until the dialog is closed, which keeps previewStarted and previewEnded paired.
  dialog.exec();
  m_bPreview = 0;
  m_bRedraw = 1;
  Q_EMIT previewEnded();
  update();
}

void CResultView::ExportCsv() {
  // Does nothing without a ui service.
  if (m_services.ui) ExportCsvText(m_services, ExportText(), kExportCsvTitle);
}

}  // namespace tg::views
