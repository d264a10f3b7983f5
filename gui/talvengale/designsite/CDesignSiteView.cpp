/*
 * Draws the page of one design site (speed-up ratio charts, site table and terrain map) to the
 * screen, the clipboard, a printer or a PDF file. All of these go through DrawPage, so they share
 * one layout. The axes and contours it uses are made by OnRecompute(1), which therefore has to run
 * after the document's data has changed. On screen the page is kept as an image and drawn again
 * only when m_stale is set or the widget's size changes.
 */
#include "gui/talvengale/designsite/CDesignSiteView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

#include "drawlib/ImageDc.h"
#include "drawlib/WidgetDc.h"
#include "gui/foundation/core/drawdata/site_map_terrain.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/qt/UiUtilities.h"
#include "gui/foundation/qt/page_output.h"
#include "gui/foundation/qt/text_cell.h"
#include "gui/talvengale/designsite/CDesignSiteDoc.h"
#include "gui/talvengale/designsite/core/design_site_rows.h"
#include "gui/talvengale/docview/PrinterService.h"
#include "gui/talvengale/docview/core/command_ids.h"

namespace tg::designsite {

namespace {

constexpr zeth::COLORREF kWhite = zeth::RGB(255, 255, 255);

Rect ToRect(const zeth::RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
zeth::RECT ToRECT(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// An inverted rectangle counts as empty too.
bool IsEmpty(const zeth::RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Only the Ctrl bit is tested, so Ctrl+Shift+C matches as well.
bool IsCopyKey(const QKeyEvent* e) {
  return e->key() == Qt::Key_C && (e->modifiers() & Qt::ControlModifier);
}

zeth::COLORREF ToColorRef(const QColor& c) { return zeth::RGB(c.red(), c.green(), c.blue()); }

}  // namespace

CDesignSiteView::CDesignSiteView(CDesignSiteDoc* document, DesignSiteViewEnvironment environment,
                                 QWidget* parent)
    : tg::docview::ResultView(document, parent), m_env(std::move(environment)) {
  setObjectName("130");
  setFocusPolicy(Qt::StrongFocus);
  if (m_env.printer) {
    // A new printer or page setup: the page's proportions are read again.
    connect(m_env.printer, &tg::docview::PrinterService::printerChanged, this,
            &CDesignSiteView::ResetPage);
  }
}

CDesignSiteView::~CDesignSiteView() = default;

CDesignSiteDoc* CDesignSiteView::doc() const { return static_cast<CDesignSiteDoc*>(document()); }

// Asks the provider on each call, so changed settings are seen at once. Without a provider, or
// when it gives null, the view's own defaults are used.
const tg::gui::ProjectSettings& CDesignSiteView::settings() const {
  const tg::gui::ProjectSettings* s = m_env.projectSettings ? m_env.projectSettings() : nullptr;
  return s ? *s : m_defaultSettings;
}

// Emptying m_pageRect is what makes PageAspect ask the printer again.
void CDesignSiteView::ResetPage() {
  m_pageRect = {};
  m_stale = true;
  update();
}

// Gives the proportions of the page, always landscape when they come from the printer. Only the
// printer's answer is kept in m_pageRect; the A4 fallback is worked out on each call, so a printer
// that answers later is still picked up.
zeth::RECT CDesignSiteView::PageAspect() {
  if (IsEmpty(m_pageRect) && m_env.printer) {
    if (const auto metrics = m_env.printer->GetPageMetrics()) {
      // The unprintable margin is taken off both sides. A portrait page of 2100 by 2970 with
      // offsets of 50 leaves 2000 by 2870, kept as 2870 wide and 2000 high.
      const int w = metrics->physicalWidth - 2 * metrics->offsetX;
      const int h = metrics->physicalHeight - 2 * metrics->offsetY;
      if (w > 0 && h > 0) m_pageRect = {0, 0, std::max(w, h), std::min(w, h)};
    }
  }
  if (!IsEmpty(m_pageRect)) return m_pageRect;
  // A4 landscape in this window's pixels.
  zeth::InfoDc info(this);
  // In tenths of a millimetre. The origin is converted too and subtracted, so an offset in the
  // mapping cancels out; abs() is needed because the y axis of this mapping points up.
  zeth::POINT pts[2] = {{2970, 2100}, {0, 0}};
  tg::gui::LometricToDevice(&info, pts);
  return {0, 0, std::abs(pts[0].x - pts[1].x), std::abs(pts[0].y - pts[1].y)};
}

// 1 means new data: axes and contours are rebuilt and the view is painted. 0 and 3 to 6 only mark
// the image as stale, without asking for a paint; other values do nothing.
int CDesignSiteView::OnRecompute(int w, int l) {
  (void)l;
  if (w == 1) {
    m_stale = true;
    m_axes = DesignSiteAxesFromSettings(settings(), SiteMapExtent(doc()->zoneMap()));
    // When no levels can be made no paint is requested here, but m_stale is already set, so the
    // next paint draws the page without the old contours.
    if (!RebuildContours()) return 0;
    if (isVisible())
      repaint();
    else
      update();
  } else if (w == 0 || (w >= 3 && w <= 6)) {
    m_stale = true;
  }
  return 0;
}

// Clears first, so the contours of the previous terrain are gone even when this returns false.
bool CDesignSiteView::RebuildContours() {
  tg::gui::ClearContourSet(m_contours);
  if (!MakeSiteMapContourLevels(doc()->zoneMap(), m_contours.levels)) return false;
  tg::gui::BuildContours(doc()->zoneMap().grid, m_contours);
  return true;
}

// Draws the whole page into `area` of any device. It reads m_axes and m_contours as they stand and
// does not rebuild them.
void CDesignSiteView::DrawPage(zeth::Dc& dc, const zeth::RECT& area, bool printing) {
  const zeth::COLORREF background = printing ? kWhite : ToColorRef(palette().color(QPalette::Base));
  dc.FillSolidRect(area.left, area.top, area.right - area.left, area.bottom - area.top, background);

  const DesignSitePageLayout page = LayOutDesignSitePage(ToRect(area));
  const auto& rows = doc()->result().rows;
  // All axes are drawn before any series, so no panel can cover a curve drawn earlier.
  for (int i = 0; i < kChartCount; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    DrawRatioAxes(&dc, area, ToRECT(page.chartPanels[k]), ToRECT(page.charts[k]), m_axes.charts[k],
                  kRatioCharts[i], m_chartFonts);
  }
  for (int i = 0; i < kChartCount; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    DrawRatioSeries(&dc, area, ToRECT(page.charts[k]), m_axes.charts[k], kRatioCharts[i], rows);
  }

  const ShownSite shown = ChooseShownSite(doc()->site(), doc()->sites(), doc()->selectedIndex());
  // The table has to be drawn before the map is placed, because the map's position depends on
  // where the table ended.
  const int tableBottom =
      tg::gui::DrawSiteTable(&dc, area, ToRECT(page.table), shown.site, shown.number, m_siteFonts);

  const AxisRange& m = m_axes.map;
  const SiteMapPlacement placement =
      PlaceSiteMap(page, tableBottom, m.shownXMax - m.shownXMin, m.shownYMax - m.shownYMin);
  const tg::gui::MapRange range{m.shownXMin, m.shownYMin, m.shownXMax, m.shownYMax};
  tg::gui::DrawMapAxes(&dc, area, ToRECT(placement.map), ToRECT(placement.panel), range,
                       m_siteFonts);

  tg::gui::SiteMapSites sites;
  sites.originLat = doc()->zoneMap().cent_lat;
  sites.originLon = doc()->zoneMap().cent_lon;
  sites.sites = &doc()->sites();
  sites.selectedIndex = doc()->selectedIndex();
  sites.shownSite = shown.site;
  sites.ellipsoid = m_env.ellipsoidIndex;
  tg::gui::DrawSiteMap(&dc, area, ToRECT(placement.map), range, m_contours, sites);
}

void CDesignSiteView::paintEvent(QPaintEvent* event) {
  (void)event;
  const zeth::RECT target{0, 0, width(), height()};
  m_drawingArea = ToRECT(tg::gui::FitRectToAspect(ToRect(PageAspect()), ToRect(target)));
  if (target != m_lastTarget) m_stale = true;
  m_lastTarget = target;

  const int w = m_drawingArea.right - m_drawingArea.left;
  const int h = m_drawingArea.bottom - m_drawingArea.top;
  // m_stale stays set here, so the page is drawn once there is room for it.
  if (w <= 0 || h <= 0) return;
  if (m_stale) {
    m_cache = QImage(w, h, QImage::Format_RGB32);
    // Dots per inch to dots per metre: 96 / 0.0254 is 3779.5, rounded to 3780. The image then has
    // the resolution of the screen.
    const int dotsPerMeter = static_cast<int>(std::lround(logicalDpiX() / 0.0254));
    m_cache.setDotsPerMeterX(dotsPerMeter);
    m_cache.setDotsPerMeterY(dotsPerMeter);
    {
      // The inner scope ends this drawing context before the image is painted to the widget.
      zeth::ImageDc dc(m_cache);
      DrawPage(dc, {0, 0, w, h}, false);
    }
    m_stale = false;
    ++m_redrawCount;
  }
  QPainter painter(this);
  painter.drawImage(m_drawingArea.left, m_drawingArea.top, m_cache);
}

void CDesignSiteView::CopyViewToClipboard() {
  // Lasts until the function returns; without a UI service there is no wait cursor.
  std::optional<tg::gui::WaitCursor> wait;
  if (m_env.ui) wait.emplace(*m_env.ui);
  const tg::gui::ProjectSettings& s = settings();
  tg::gui::PageCopy copy;
  copy.exportSize = QSize(s.DesignSiteSettings.BmpSize_X, s.DesignSiteSettings.BmpSize_Y);
  copy.exportDpi = s.DesignSiteSettings.DPI;
  copy.aspect = PageAspect();
  copy.vectorSize = size();
  copy.vectorDpi = logicalDpiX();
  copy.background = ToColorRef(palette().color(QPalette::Base));
  copy.title = m_env.applicationName;
  tg::gui::CopyPageToClipboard(
      copy, [this](zeth::Dc& dc, const zeth::RECT& rc) { DrawPage(dc, rc, false); });
  // The font members were just used for other devices, so the screen image is drawn anew.
  m_stale = true;
  update();
}

bool CDesignSiteView::PrintPage(QPrinter& printer) {
  // Called to fill m_pageRect; its return value is not used. Without printer metrics PrintPages is
  // given an empty rectangle.
  PageAspect();  // the application's printer gives the page's proportions
  const bool printed = tg::gui::PrintPages(
      printer, 1, 1, m_pageRect,
      [this](zeth::Dc& dc, const zeth::RECT& rc, int) { DrawPage(dc, rc, true); });
  m_stale = true;
  update();
  return printed;
}

// Prints directly when there is a printer, and otherwise asks for a PDF file to write. A printer
// that cannot be set up gives false and does not lead to the PDF dialog; a cancelled dialog gives
// false too.
bool CDesignSiteView::Print() {
  if (m_env.printer && m_env.printer->HasPrinter()) {
    QPrinter printer;
    if (!tg::gui::GetPrinterDevMode(m_env.printer->DeviceName(), printer)) return false;
    return PrintPage(printer);
  }
  if (!m_env.ui) return false;
  tg::gui::FileDialogRequest request;
  request.open = false;
  request.filters = {"PDF (*.pdf)"};
  request.file_name = "DesignSite.pdf";
  request.default_suffix = "pdf";
  const std::optional<std::string> path = m_env.ui->ShowFileDialog(request);
  if (!path) return false;
  const std::unique_ptr<QPrinter> pdf = tg::gui::MakePdfPrinter(QString::fromStdString(*path));
  return pdf && PrintPage(*pdf);
}

// True means that the command belongs to this view, even if printing was cancelled or failed.
bool CDesignSiteView::OnCommand(int id) {
  if (id == tg::docview::ID_EDIT_COPY) {
    CopyViewToClipboard();
    return true;
  }
  if (id == tg::docview::ID_FILE_PRINT) {
    Print();
    return true;
  }
  return false;
}

// Has to name the same commands that OnCommand handles.
bool CDesignSiteView::IsCommandEnabled(int id) const {
  return id == tg::docview::ID_EDIT_COPY || id == tg::docview::ID_FILE_PRINT;
}

bool CDesignSiteView::event(QEvent* event) {
  // Ctrl+C belongs to the view while it has the focus, whatever shortcut a
  // window around it holds.
  if (event->type() == QEvent::ShortcutOverride && IsCopyKey(static_cast<QKeyEvent*>(event))) {
    // Accepting the override makes Qt send the key to keyPressEvent as an ordinary key press
    // instead of triggering a shortcut.
    event->accept();
    return true;
  }
  return tg::docview::ResultView::event(event);
}

void CDesignSiteView::keyPressEvent(QKeyEvent* event) {
  if (IsCopyKey(event)) {
    CopyViewToClipboard();
    event->accept();
    return;
  }
  tg::docview::ResultView::keyPressEvent(event);
}

}  // namespace tg::designsite
