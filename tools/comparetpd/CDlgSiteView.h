// CDlgSiteView: one prediction site of the comparison on a landscape page:
// the wind speed ratio and deflection angle charts in the right half, the
// site's table and a map of the calculation zone (height contours, the site
// as a red dot) in the left half. The page keeps A4 landscape proportions at
// the window's top-left corner and is drawn into a cached image that is
// redrawn only when its layout is stale; a plain repaint copies the image.
// Ctrl+C puts the page on the clipboard as an 800-pixel-wide bitmap and as
// SVG of the window's size.
#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "drawlib/DeviceContext.h"
#include "gui/foundation/core/drawdata/contours.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"
#include "gui/foundation/core/results/zone_record_file.h"
#include "gui/foundation/qt/ratio_charts.h"
#include "gui/foundation/qt/site_drawing.h"

namespace tg::gui {
class UiService;
}

namespace tg::comparetpd {

// The full and the shown extent of a chart or of the map.
struct SiteViewRange {
  double fullXMin = 0.0, fullYMin = 0.0, fullXMax = 0.0, fullYMax = 0.0;
  double viewXMin = 0.0, viewYMin = 0.0, viewXMax = 0.0, viewYMax = 0.0;
};

class CDlgSiteView : public QDialog {
  Q_OBJECT

 public:
  // `ui` (may be null) shows the map reader's message and the wait cursor.
  explicit CDlgSiteView(tg::gui::UiService* ui = nullptr, QWidget* parent = nullptr);
  ~CDlgSiteView() override;

  // Takes the site's ratio file, the zone-record map file and the sites to
  // show (the main dialog hands over one), and asks for the first site.
  void SetSiteViewData(const std::string& ratioPath, const std::string& mapPath,
                       std::vector<tg::gui::DesignSite> sites);

  // The opening load (OnLoadSiteView with mode 1); the dialog runs it each
  // time it is shown.
  void OnInitDialog();

  // OnLoadSiteView: mode 1 loads the requested site's ratio file, the map
  // file and its contours (levels every 10 m over the valid heights, 0 drawn
  // at 0.001 m), resets the ranges and repaints at once; 0 and 3-6 only mark
  // the layout stale; any other mode does nothing. Returns 0.
  int OnLoadSiteView(int mode);

  // LayoutSiteView: the page drawn into `area` of `dc`: the window colour,
  // the two charts and their series, the table, then the map's axes and the
  // map below the table.
  void LayoutSiteView(zeth::Dc& dc, const zeth::RECT& area);

  // CopySiteViewToClipboard: replaces the clipboard's content by the page as
  // a bitmap of 800 x 600 fitted to the page (800 x 565 on A4) at 96 dpi and
  // as SVG of the window's size; then the window is laid out again.
  void CopySiteViewToClipboard();

  // A4 landscape in this window's pixels (1123 x 794 at 96 dpi).
  zeth::RECT PageAspect();

  // --- State, for tests ---
  const zeth::RECT& drawingArea() const { return m_drawingArea; }
  bool isLayoutDirty() const { return m_layoutDirty; }
  int layoutCount() const { return m_layoutCount; }
  const QImage& cachedImage() const { return m_memoryImage; }
  const tg::gui::ContourSet& contours() const { return m_contours; }
  const tg::gui::ZoneMapData& zoneMap() const { return m_zoneMap; }
  const tg::gui::DesignWindSpeedResult& siteData() const { return m_siteData; }
  const SiteViewRange& speedRatioRange() const { return m_speedRatioRange; }
  const SiteViewRange& deflectionRange() const { return m_deflectionRange; }
  const SiteViewRange& mapRange() const { return m_mapRange; }
  int currentSiteIndex() const { return m_currentSiteIndex; }

 public Q_SLOTS:
  // The load message of the view: OnLoadSiteView(mode).
  void loadSiteView(int mode) { OnLoadSiteView(mode); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void LoadSiteMapFile(const std::string& path);
  void ResetRanges();
  // The table's site (the list's at the current index, else the one loaded
  // last) and the map's red dot (the list's at the current index only).
  const tg::gui::DesignSite* TableSite() const;
  const tg::gui::DesignSite* MarkedSite() const;

  tg::gui::UiService* m_ui = nullptr;
  QImage m_memoryImage;
  zeth::RECT m_lastDrawRect{};
  bool m_layoutDirty = true;
  int m_layoutCount = 0;
  tg::designsite::RatioChartFonts m_chartFonts;
  tg::gui::SiteDrawingFonts m_siteFonts;
  SiteViewRange m_speedRatioRange;
  SiteViewRange m_deflectionRange;
  SiteViewRange m_mapRange;
  zeth::RECT m_drawingArea{};
  tg::gui::ContourSet m_contours;
  tg::gui::DesignWindSpeedResult m_siteData;
  tg::gui::ZoneMapData m_zoneMap;
  // A copy, so that a new site list never leaves it dangling.
  std::optional<tg::gui::DesignSite> m_currentSite;
  int m_currentSiteIndex = -1;
  std::vector<tg::gui::DesignSite> m_sites;
  std::string m_ratioPath;
  std::string m_mapPath;
  int m_requestedSiteIndex = 0;
};

}  // namespace tg::comparetpd
