/*
 * Draws one site's results as a page with two charts over the wind direction, a site table and a
 * contour map. SetSiteViewData only stores paths and sites; showing the dialog then loads the
 * files through OnLoadSiteView, which also resets the ranges, builds the contours and marks the
 * layout dirty. paintEvent lays the page out into a cached image when it is dirty or the window
 * size changed, and otherwise just copies that image. Ctrl+C runs the same LayoutSiteView for the
 * clipboard.
 */
#include "tools/comparetpd/CDlgSiteView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>
#include <cstdlib>

#include "drawlib/ImageDc.h"
#include "drawlib/WidgetDc.h"
#include "gui/foundation/core/drawdata/design_site_layout.h"
#include "gui/foundation/core/drawdata/site_map_terrain.h"
#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/qt/page_output.h"
#include "gui/foundation/qt/text_cell.h"
#include "tools/comparetpd/compare_result.h"

namespace tg::comparetpd {

namespace {

using tg::designsite::AxisRange;
using tg::designsite::RatioChart;
using tg::gui::DesignWsRow;
using tg::gui::Rect;

// The two charts: title (also the y-axis title) and the column plotted.
const RatioChart kSpeedRatioChart{"Wind Speed Ratio", &DesignWsRow::Etv};
const RatioChart kDeflectionChart{"Deflection Angle", &DesignWsRow::yaw};

// The clipboard bitmap's box and resolution.
constexpr int kExportWidth = 800;
constexpr int kExportHeight = 600;
constexpr int kExportDpi = 96;

Rect ToRect(const zeth::RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
zeth::RECT ToRECT(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }
// Inverted rectangles count as empty too, so paintEvent never asks for an image of negative size.
bool IsEmpty(const zeth::RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

zeth::COLORREF ToColorRef(const QColor& c) { return zeth::RGB(c.red(), c.green(), c.blue()); }

// Ctrl+C, with or without Alt.
bool IsCopyKey(const QKeyEvent* e) {
  // Only the Ctrl bit is tested, so further modifiers such as Shift do not prevent the copy.
  return e->key() == Qt::Key_C && (e->modifiers() & Qt::ControlModifier);
}

// Gives the full range and the view range the same limits, so a new range shows everything.
SiteViewRange MakeRange(double xMin, double yMin, double xMax, double yMax) {
  return {xMin, yMin, xMax, yMax, xMin, yMin, xMax, yMax};
}

// A chart's axes: 0-360 degrees with a label every 45, the fixed y labels
// every `yPitch` from the range's bottom, the grey line at `reference`.
AxisRange ChartAxes(const SiteViewRange& r, double yPitch, double reference) {
  AxisRange a;
  a.xMin = r.viewXMin;
  a.yMin = r.viewYMin;
  a.xMax = r.viewXMax;
  a.yMax = r.viewYMax;
  a.shownXMin = r.viewXMin;
  a.shownYMin = r.viewYMin;
  a.shownXMax = r.viewXMax;
  a.shownYMax = r.viewYMax;
  a.xPitch = 45.0;
  a.yPitch = yPitch;
  a.xCenter = 180.0;
  a.yCenter = reference;
  return a;
}

}  // namespace

CDlgSiteView::CDlgSiteView(tg::gui::UiService* ui, QWidget* parent) : QDialog(parent), m_ui(ui) {
  setObjectName("324");
  setWindowTitle("Create Wind Speed Ratio - View Site");
  // setWindowFlags replaces all earlier flags, which is why title, system menu and close button
  // are listed again beside the minimise and maximise buttons.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  // Lets the dialog itself take the keyboard focus, so that Ctrl+C reaches keyPressEvent.
  setFocusPolicy(Qt::StrongFocus);
  // 401 x 262 dialog units of an 8-point dialog font.
  resize(602, 426);
  ResetRanges();
  m_mapRange = MakeRange(-1000.0, -1000.0, 1000.0, 1000.0);
}

CDlgSiteView::~CDlgSiteView() = default;

void CDlgSiteView::SetSiteViewData(const std::string& ratioPath, const std::string& mapPath,
                                   std::vector<tg::gui::DesignSite> sites) {
  m_ratioPath = ratioPath;
  m_mapPath = mapPath;
  m_sites = std::move(sites);
  // The next load takes the first site; with an empty list, index 0 fails the range check there
  // and no site is loaded.
  m_requestedSiteIndex = 0;
}

void CDlgSiteView::OnInitDialog() { OnLoadSiteView(1); }

void CDlgSiteView::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for example on restoring a minimised
  // window, and must not reload; each show by the program reads the files again.
  if (!event->spontaneous()) OnInitDialog();
}

void CDlgSiteView::ResetRanges() {
  m_speedRatioRange = MakeRange(0.0, 0.0, 360.0, 2.0);
  m_deflectionRange = MakeRange(0.0, -10.0, 360.0, 10.0);
}

void CDlgSiteView::LoadSiteMapFile(const std::string& path) {
  // Starting from an empty map keeps records of the previous site's map out of the new one.
  m_zoneMap = tg::gui::ZoneMapData{};
  tg::gui::ReadZoneRecordFile(path, m_zoneMap, m_ui);
}

// Mode 1 reloads everything. Modes 0 and 3 to 6 only mark the layout dirty, which takes effect at
// the next paint; other modes do nothing. The result is 0 in every case.
int CDlgSiteView::OnLoadSiteView(int mode) {
  std::optional<tg::gui::WaitCursor> wait;
  if (m_ui) wait.emplace(*m_ui);
  if (mode == 0 || (mode >= 3 && mode <= 6)) {
    m_layoutDirty = true;
    return 0;
  }
  if (mode != 1) return 0;

  // An index outside the list skips the ratio file and keeps the previous site and rows, while the
  // map below is still reloaded.
  const bool inList =
      m_requestedSiteIndex >= 0 && static_cast<std::size_t>(m_requestedSiteIndex) < m_sites.size();
  if (inList) {
    // Kept as a copy, so TableSite can fall back on it when the current index does not lie in
    // m_sites.
    m_currentSite = m_sites[static_cast<std::size_t>(m_requestedSiteIndex)];
    // A damaged ratio file is shown; the view draws the preset rows, no
    // number of that file.
    std::optional<tg::Error> refused;
    // The error is read without a test, so LoadSiteViewData has to fill it whenever it returns
    // false.
    if (!LoadSiteViewData(m_siteData, m_ratioPath, *m_currentSite, &refused) && m_ui)
      m_ui->ShowMessage(refused->what(), tg::gui::MessageButtons::Ok,
                        tg::gui::MessageIcon::Error);
  }
  LoadSiteMapFile(m_mapPath);

  ResetRanges();
  // Needs the map just loaded. Without samples the range becomes 2000 by 2000 around zero, so the
  // map still has a size to be placed by.
  const tg::designsite::MapExtent extent = tg::designsite::SiteMapExtent(m_zoneMap);
  m_mapRange = extent.hasSamples ? MakeRange(extent.xMin, extent.yMin, extent.xMax, extent.yMax)
                                 : MakeRange(-1000.0, -1000.0, 1000.0, 1000.0);
  // The requested index becomes the current one only here, after loading; MarkedSite and the map
  // selection go by the current one.
  m_currentSiteIndex = m_requestedSiteIndex;
  m_layoutDirty = true;

  // Levels from the valid heights only; too many levels leave the map
  // without contours.
  tg::gui::ClearContourSet(m_contours);
  if (tg::designsite::MakeSiteMapContourLevels(m_zoneMap, m_contours.levels))
    tg::gui::BuildContours(m_zoneMap.grid, m_contours);

  // repaint() paints before it returns, still under the wait cursor, whereas update() only asks
  // for a later paint.
  if (isVisible())
    repaint();
  else
    update();
  return 0;
}

// The pointer leads into m_sites and is valid only until that list is replaced; null when the
// current index lies outside it.
const tg::gui::DesignSite* CDlgSiteView::MarkedSite() const {
  if (m_currentSiteIndex < 0 || static_cast<std::size_t>(m_currentSiteIndex) >= m_sites.size())
    return nullptr;
  return &m_sites[static_cast<std::size_t>(m_currentSiteIndex)];
}

// Prefers the list entry, then the loaded copy. With neither the result is null, and the table is
// drawn with index 0.
const tg::gui::DesignSite* CDlgSiteView::TableSite() const {
  if (const tg::gui::DesignSite* site = MarkedSite()) return site;
  return m_currentSite ? &*m_currentSite : nullptr;
}

// Draws the whole page into any device context, so screen image and clipboard share one layout.
// The background comes first because it covers the area.
void CDlgSiteView::LayoutSiteView(zeth::Dc& dc, const zeth::RECT& area) {
  dc.FillSolidRect(area.left, area.top, area.right - area.left, area.bottom - area.top,
                   ToColorRef(palette().color(QPalette::Base)));

  // The page of the design-site view: its first two chart panels hold the
  // charts here, the third stays empty.
  const tg::designsite::DesignSitePageLayout page =
      tg::designsite::LayOutDesignSitePage(ToRect(area));
  // Both charts get ten steps with the grey line at mid-height: 0 to 2 by 0.2 around 1.0, and -10
  // to 10 by 2 around 0.
  const AxisRange speed = ChartAxes(m_speedRatioRange, 0.2, 1.0);
  const AxisRange deflection = ChartAxes(m_deflectionRange, 2.0, 0.0);
  const zeth::RECT speedPanel = ToRECT(page.chartPanels[0]), speedPlot = ToRECT(page.charts[0]);
  const zeth::RECT deflPanel = ToRECT(page.chartPanels[1]), deflPlot = ToRECT(page.charts[1]);
  tg::designsite::DrawRatioAxes(&dc, area, speedPanel, speedPlot, speed, kSpeedRatioChart,
                                m_chartFonts);
  tg::designsite::DrawRatioAxes(&dc, area, deflPanel, deflPlot, deflection, kDeflectionChart,
                                m_chartFonts);
  tg::designsite::DrawRatioSeries(&dc, area, speedPlot, speed, kSpeedRatioChart, m_siteData.rows);
  tg::designsite::DrawRatioSeries(&dc, area, deflPlot, deflection, kDeflectionChart,
                                  m_siteData.rows);

  const tg::gui::DesignSite* tableSite = TableSite();
  // The table must be drawn before the map is placed, since its returned bottom edge goes into
  // PlaceSiteMap.
  const int tableBottom = tg::gui::DrawSiteTable(&dc, area, ToRECT(page.table), tableSite,
                                                 tableSite ? tableSite->Index : 0, m_siteFonts);

  // The map keeps the proportions of its full range, on the view range.
  const tg::designsite::SiteMapPlacement placement =
      tg::designsite::PlaceSiteMap(page, tableBottom, m_mapRange.fullXMax - m_mapRange.fullXMin,
                                   m_mapRange.fullYMax - m_mapRange.fullYMin);
  const tg::gui::MapRange range{m_mapRange.viewXMin, m_mapRange.viewYMin, m_mapRange.viewXMax,
                                m_mapRange.viewYMax};
  tg::gui::DrawMapAxes(&dc, area, ToRECT(placement.map), ToRECT(placement.panel), range,
                       m_siteFonts);

  tg::gui::SiteMapSites sites;
  sites.originLat = m_zoneMap.cent_lat;
  sites.originLon = m_zoneMap.cent_lon;
  sites.sites = &m_sites;
  sites.selectedIndex = m_currentSiteIndex;
  sites.shownSite = MarkedSite();
  tg::gui::DrawSiteMap(&dc, area, ToRECT(placement.map), range, m_contours, sites);
}

// The page size in pixels is the distance between two converted corners, so a shifted origin
// cancels out; abs() removes the sign that an upward y axis brings.
zeth::RECT CDlgSiteView::PageAspect() {
  zeth::InfoDc info(this);
  zeth::POINT pts[2] = {{tg::gui::kA4LandscapeLometric.right, tg::gui::kA4LandscapeLometric.bottom},
                        {0, 0}};
  tg::gui::LometricToDevice(&info, pts);
  return {0, 0, std::abs(pts[0].x - pts[1].x), std::abs(pts[0].y - pts[1].y)};
}

void CDlgSiteView::paintEvent(QPaintEvent* event) {
  (void)event;
  const zeth::RECT client{0, 0, width(), height()};
  m_drawingArea = ToRECT(tg::gui::FitRectToAspect(ToRect(PageAspect()), ToRect(client)));
  // Compared before the stored rectangle is overwritten: going from 602 to 700 pixels wide forces
  // a new layout, a mere expose does not.
  if (client != m_lastDrawRect) m_layoutDirty = true;
  m_lastDrawRect = client;

  const int w = m_drawingArea.right - m_drawingArea.left;
  const int h = m_drawingArea.bottom - m_drawingArea.top;
  // Returns with m_layoutDirty still set, so the page is laid out once the window has room again.
  if (IsEmpty(m_drawingArea)) return;
  if (m_layoutDirty) {
    m_memoryImage = QImage(w, h, QImage::Format_RGB32);
    // Converts dots per inch to dots per metre: 96 / 0.0254 = 3779.5, rounded to 3780.
    const int dotsPerMeter = static_cast<int>(std::lround(logicalDpiX() / 0.0254));
    m_memoryImage.setDotsPerMeterX(dotsPerMeter);
    m_memoryImage.setDotsPerMeterY(dotsPerMeter);
    m_layoutDirty = false;
    {
      // The inner block ends the drawing context before the painter below reads the image.
      zeth::ImageDc dc(m_memoryImage);
      LayoutSiteView(dc, {0, 0, w, h});
    }
    // Counts layouts, not paints; copying the cached image leaves it unchanged.
    ++m_layoutCount;
  }
  QPainter painter(this);
  painter.drawImage(m_drawingArea.left, m_drawingArea.top, m_memoryImage);
}

void CDlgSiteView::CopySiteViewToClipboard() {
  std::optional<tg::gui::WaitCursor> wait;
  if (m_ui) wait.emplace(*m_ui);
  tg::gui::PageCopy copy;
  copy.exportSize = QSize(kExportWidth, kExportHeight);
  copy.exportDpi = kExportDpi;
  copy.aspect = PageAspect();
  copy.vectorSize = size();
  copy.vectorDpi = logicalDpiX();
  copy.background = ToColorRef(palette().color(QPalette::Base));
  copy.title = QCoreApplication::applicationName();
  // The callback lays the page out anew for the rectangle it is given, so the copy does not depend
  // on the cached screen image.
  tg::gui::CopyPageToClipboard(
      copy, [this](zeth::Dc& dc, const zeth::RECT& rc) { LayoutSiteView(dc, rc); });
  // The copy used the same font members as the screen, and the next paint lays the page out afresh
  // instead of reusing the cached image.
  m_layoutDirty = true;
  update();
}

bool CDlgSiteView::event(QEvent* event) {
  // Ctrl+C belongs to the view, whatever shortcut a window around it holds.
  if (event->type() == QEvent::ShortcutOverride && IsCopyKey(static_cast<QKeyEvent*>(event))) {
    // Accepting the override makes Qt deliver the key as an ordinary key press, which then arrives
    // in keyPressEvent.
    event->accept();
    return true;
  }
  return QDialog::event(event);
}

void CDlgSiteView::keyPressEvent(QKeyEvent* event) {
  if (IsCopyKey(event)) {
    CopySiteViewToClipboard();
    event->accept();
    return;
  }
  // Other keys keep their QDialog meaning, such as Escape closing the window.
  QDialog::keyPressEvent(event);
}

}  // namespace tg::comparetpd
