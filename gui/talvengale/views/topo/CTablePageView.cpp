/*
 * Lays out, draws, pages, copies and prints a table whose rows and drawing come from a derived
 * view through RowCount and DrawTable. OnPrepareDC counts the pages for the window or the printer,
 * and DrawPage lays the table out again for the rectangle it draws on. Window, clipboard, print
 * and preview all draw through DrawPageOn and share m_nPage, m_nPageCount and m_layout. Printing
 * therefore saves the current page, restores it afterwards and asks for a repaint, which counts
 * the pages for the window again.
 */
#include "gui/talvengale/views/topo/CTablePageView.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <climits>
#include <optional>

#include "drawlib/CZethDrawTool.h"
#include "drawlib/PrintDc.h"
#include "drawlib/WidgetDc.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/qt/page_output.h"
#include "gui/foundation/qt/text_cell.h"
#include "gui/talvengale/docview/PrinterService.h"
#include "gui/talvengale/docview/core/command_ids.h"

namespace tg::views {
namespace {

bool IsEmpty(const zeth::RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Puts the edges in order, so that a rectangle given upside down or mirrored still has a positive
// width and height.
zeth::RECT Normalised(const zeth::RECT& r) {
  return zeth::RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                    std::max(r.top, r.bottom)};
}

tg::gui::Rect ToRect(const zeth::RECT& r) {
  return tg::gui::Rect{static_cast<int32_t>(r.left), static_cast<int32_t>(r.top),
                       static_cast<int32_t>(r.right), static_cast<int32_t>(r.bottom)};
}

// A drawing tool on `dc` over `rc` in origin mode 0 with the table font,
// finalised and destroyed at the end of its scope.
class TableTool {
 public:
  TableTool(QWidget* wnd, zeth::Dc& dc, zeth::RECT rc, int fontPoint, const std::string& face)
      : m_tool(CreateDrawTool(wnd, &dc)), m_rc(rc) {
    if (!m_tool) return;
    // Initialize is given the address of the member and not of the parameter, so the rectangle
    // lasts as long as the tool.
    m_tool->Initialize(&m_rc, 0);
    // The size is passed times ten: 9 points become 90.
    m_tool->SetPointFont0(fontPoint * 10, 0.0, face.c_str(), 0.0);
  }
  ~TableTool() {
    if (!m_tool) return;
    // Finalize comes before the tool is destroyed, and both are skipped when no tool could be
    // made.
    m_tool->Finalize();
    DestroyDrawTool(m_tool);
  }
  TableTool(const TableTool&) = delete;
  TableTool& operator=(const TableTool&) = delete;
  CZethDrawTool* get() const { return m_tool; }

 private:
  CZethDrawTool* m_tool = nullptr;
  zeth::RECT m_rc;
};

}  // namespace

CTablePageView::CTablePageView(tg::docview::ResultDocument* document, ViewServices services,
                               QWidget* parent)
    : CResultView(document, std::move(services), parent) {}

zeth::COLORREF CTablePageView::WindowColour() const {
  const QColor c = palette().color(QPalette::Base);
  return zeth::RGB(c.red(), c.green(), c.blue());
}

TablePageLayout CTablePageView::ComputeTableLayout(const zeth::RECT& rc, zeth::Dc& dc) {
  const int rows = RowCount();
  // A negative count means there is no document, so nothing is measured and the default layout is
  // returned.
  if (rows < 0) return TablePageLayout();
  int W = 0, Hc = 0;
  {
    TableTool tool(this, dc, rc, m_nFontPoint, m_strFontFace);
    // Without a tool both character sizes stay 0 and the layout is still computed from them.
    if (tool.get()) {
      W = static_cast<int>(tool.get()->GetCharWidthA("A"));
      Hc = static_cast<int>(tool.get()->GetCharHeightA("A"));
    }
  }
  return tg::views::ComputeTableLayout(ToRect(rc), W, Hc, rows);
}

void CTablePageView::OnPrepareDC(zeth::Dc& dc, bool printing) {
  // The page size is asked for only while m_rcPage is empty and kept after that. The offset is
  // taken off on both sides: a width of 5000 with an offset of 100 gives 4800.
  if (IsEmpty(m_rcPage) && services().printer) {
    // The printable area as the printer is set up, portrait or landscape.
    if (const auto metrics = services().printer->GetPageMetrics())
      m_rcPage = zeth::RECT{0, 0, metrics->physicalWidth - 2 * metrics->offsetX,
                            metrics->physicalHeight - 2 * metrics->offsetY};
  }
  zeth::RECT rc{0, 0, width(), height()};
  // Without a known printer page even a print run is laid out for the window.
  if (printing && !IsEmpty(m_rcPage)) rc = m_rcPage;
  m_layout = ComputeTableLayout(rc, dc);
  m_nPageCount = m_layout.pages;
  // A larger area holds more rows a page, so the count can drop: page 5 of 5 becomes page 3 when
  // only 3 are left.
  if (m_nPage > m_nPageCount) m_nPage = m_nPageCount;
}

void CTablePageView::DrawPage(zeth::Dc& dc) {
  const zeth::RECT T = Normalised(m_rcDraw);
  // Window, copy and printer page can differ in size, so the layout made in OnPrepareDC may not
  // fit this rectangle.
  m_layout = ComputeTableLayout(T, dc);
  TableTool tool(this, dc, T, m_nFontPoint, m_strFontFace);
  if (tool.get()) DrawTable(*tool.get(), m_layout, m_nPage);
}

void CTablePageView::paintEvent(QPaintEvent* event) {
  (void)event;
  zeth::WidgetDc dc(this);
  const zeth::RECT T{0, 0, width(), height()};
  m_rcDraw = T;
  // A changed size marks the page for redrawing; m_rcLastTarget is updated only after the
  // comparison.
  if (!(T == m_rcLastTarget)) m_bRedraw = 1;
  m_rcLastTarget = T;
  OnPrepareDC(dc, false);
  // Leaves before m_bRedraw is cleared, so the mark stays set until the window has an area to draw
  // on.
  if (IsEmpty(T)) return;
  m_bRedraw = 0;
  dc.FillSolidRect(T.left, T.top, T.right - T.left, T.bottom - T.top, WindowColour());
  DrawPageOn(dc, T);
}

void CTablePageView::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    if (event->key() == Qt::Key_C) {
      CopyTablePage();
      event->accept();
      return;
    }
    if (event->key() == Qt::Key_P) {
      PrintTablePages();
      event->accept();
      return;
    }
  }
  tg::docview::ResultView::keyPressEvent(event);
}

bool CTablePageView::IsCommandEnabled(int id) const {
  if (id == ID_PREV_PAGE || id == ID_NEXT_PAGE) return true;
  return CResultView::IsCommandEnabled(id);
}

bool CTablePageView::OnCommand(int id) {
  switch (id) {
    case ID_PREV_PAGE:
      OnPrevPage();
      return true;
    case ID_NEXT_PAGE:
      OnNextPage();
      return true;
    case tg::docview::ID_EDIT_COPY:
      CopyTablePage();
      return true;
    case tg::docview::ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
      PrintTablePages();
      return true;
    case tg::docview::ID_FILE_PRINT_PREVIEW:
      PreviewTablePages();
      return true;
    case tg::docview::ID_EXPORT_CSV:
      // The export may be called while it is disabled; false then tells the caller that the
      // command was not carried out.
      if (!IsCommandEnabled(id)) return false;
      // The save dialog starts in the project's folder; without a project
      // there is nothing to export to.
      if (services().currentProject && services().currentProject())
        ExportCsvText(services(), ExportText(), kExportCsvTitle);
      return true;
    default:
      return CResultView::OnCommand(id);
  }
}

void CTablePageView::OnPrevPage() {
  // Pages count from 1, so page 1 has none before it.
  if (m_nPage < 2) return;
  --m_nPage;
  m_bRedraw = 1;
  update();
}

void CTablePageView::OnNextPage() {
  // Relies on the page count of the last OnPrepareDC, which each paint brings up to date.
  if (m_nPage >= m_nPageCount) return;
  ++m_nPage;
  m_bRedraw = 1;
  update();
}

void CTablePageView::CopyTablePage() {
  std::optional<tg::gui::WaitCursor> wait;
  if (services().ui) wait.emplace(*services().ui);
  // Both the vector and the bitmap copy use this function, so they show the same current page.
  const auto draw = [this](zeth::Dc& dc, const zeth::RECT& rc) { DrawPageOn(dc, rc); };
  // The vector copy: the client area's size, as it is.
  tg::gui::PageCopy copy;
  copy.exportSize = QSize(0, 0);
  copy.aspect = zeth::RECT{0, 0, width(), height()};
  copy.vectorSize = size();
  copy.vectorDpi = logicalDpiX();
  copy.background = WindowColour();
  copy.title = QCoreApplication::applicationName();
  if (document()) copy.text = QString::fromStdString(WithCrLf(TableText()));
  std::unique_ptr<QMimeData> mime = tg::gui::MakePageMimeData(copy, draw);
  // The bitmap: the export size of the project settings, laid out afresh.
  const tg::gui::ViewImage image = ExportImage();
  // Set only while the bitmap is rendered, and cleared again straight after.
  m_bExportBitmap = 1;
  const QImage bitmap = tg::gui::RenderPageImage(QSize(image.BmpSize_X, image.BmpSize_Y),
                                                 zeth::RECT{0, 0, image.BmpSize_X, image.BmpSize_Y},
                                                 image.DPI, WindowColour(), draw);
  m_bExportBitmap = 0;
  // A bitmap that could not be made is left out; the rest of the copy still goes to the clipboard.
  if (!bitmap.isNull()) mime->setImageData(bitmap);
  // The clipboard takes ownership of the data. It is released only when there is a clipboard;
  // otherwise the unique_ptr deletes it.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setMimeData(mime.release());
  m_bRedraw = 1;
  update();
}

bool CTablePageView::PrintPagesOn(QPrinter& printer, int first, int last, bool preview) {
  zeth::PrintDc dc(&printer);
  OnPrepareDC(dc, true);
  // Callers may pass INT_MAX for "to the end"; the count just made for the printer limits it. If
  // first lies beyond that, no page is drawn and the result is false.
  last = std::min(last, m_nPageCount);
  bool ok = first <= last;
  for (int page = first; ok && page <= last; ++page) {
    // A new page is begun before each page except the first. If that fails the loop ends, but
    // EndDoc below still runs.
    if (page > first && !dc.NewPage()) {
      ok = false;
      break;
    }
    // The drawing takes its page from m_nPage, so this overwrites the page shown in the window;
    // callers save and restore it.
    m_nPage = page;
    zeth::RECT T;
    if (preview) {
      T = zeth::RECT{
          0, 0, dc.GetDeviceCaps(zeth::PHYSICALWIDTH) - 2 * dc.GetDeviceCaps(zeth::PHYSICALOFFSETX),
          dc.GetDeviceCaps(zeth::PHYSICALHEIGHT) - 2 * dc.GetDeviceCaps(zeth::PHYSICALOFFSETY)};
      // When the device reports no usable page size, an A4 landscape sheet is converted to device
      // units instead.
      if (IsEmpty(Normalised(T))) {
        zeth::POINT corners[2] = {
            {0, 0}, {tg::gui::kA4LandscapeLometric.right, tg::gui::kA4LandscapeLometric.bottom}};
        tg::gui::LometricToDevice(&dc, corners);
        T = zeth::RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
      }
    } else {
      // Without a printer page the table keeps the window's layout.
      T = IsEmpty(m_rcPage) ? zeth::RECT{0, 0, width(), height()} : m_rcPage;
    }
    // The converted corners can come out in reverse order, because the y axis points up in the
    // metric mapping mode.
    T = Normalised(T);
    // Paper is filled with white and not with the window colour, which may be dark.
    dc.FillSolidRect(T.left, T.top, T.right - T.left, T.bottom - T.top, zeth::RGB(255, 255, 255));
    DrawPageOn(dc, T);
  }
  dc.EndDoc();
  return ok;
}

bool CTablePageView::PrintTablePages() {
  tg::views::PrintRange range;
  // At least one page is offered, even when the count is 0.
  range.maxPage = std::max(1, m_nPageCount);
  range.toPage = range.maxPage;
  std::unique_ptr<QPrinter> printer = services().preparePrinting
                                          ? services().preparePrinting(this, range)
                                          : DefaultPreparePrinting(services(), this, range);
  if (!printer) return false;
  m_nSavedPage = m_nPage;
  // The pages are counted again on the printer; a range up to the last page
  // offered runs to the last page there.
  const int last = range.toPage >= range.maxPage ? INT_MAX : range.toPage;
  const bool ok = PrintPagesOn(*printer, range.fromPage, last, false);
  m_nPage = m_nSavedPage;
  m_bPreview = 0;
  m_bRedraw = 1;
  // The repaint also brings back the window's layout and page count, which printing replaced with
  // the printer's.
  update();
  return ok;
}

void CTablePageView::PreviewTablePages() {
  m_bRedraw = 1;
  m_bPreview = 1;
  // Saved before the dialog opens, because each preview rendering moves m_nPage through all the
  // pages.
  m_nSavedPage = m_nPage;
  Q_EMIT previewStarted();
  QPrinter printer(QPrinter::ScreenResolution);
  const bool landscape =
      services().printer && services().printer->Orientation() == tg::docview::kLandscape;
  // The preview starts in the orientation of the printer service, or in portrait without one.
  printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPrintPreviewDialog dialog(&printer, this);
  // The dialog can ask for its pages more than once, for instance after a change of orientation,
  // and each request draws them all again.
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* target) { PrintPagesOn(*target, 1, INT_MAX, true); });
  // Returns only when the dialog is closed, so the page is restored and previewEnded sent after
  // the last rendering.
  dialog.exec();
  m_nPage = m_nSavedPage;
  m_bPreview = 0;
  m_bRedraw = 1;
  Q_EMIT previewEnded();
  update();
}

}  // namespace tg::views
