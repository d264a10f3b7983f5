// CDesignSiteView: one design site on a landscape page: the EtV, Yaw and EtS
// charts in the right half, the site's table and a plan map of the terrain
// contours and the design sites in the left half. The page keeps the
// printer's landscape proportions (A4 without a printer) and sits at the
// window's top-left corner; it is drawn into a cached image that is redrawn
// only when it is stale, so that a plain repaint only copies the image.
// Copy puts the page on the clipboard as a bitmap and as SVG; printing gives
// one landscape page.
#pragma once

#include <QImage>
#include <QString>
#include <functional>

#include "drawlib/DeviceContext.h"
#include "gui/foundation/core/drawdata/contours.h"
#include "gui/foundation/core/drawdata/design_site_layout.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/qt/ratio_charts.h"
#include "gui/foundation/qt/site_drawing.h"
#include "gui/talvengale/docview/ResultView.h"

class QPrinter;

namespace tg::gui {
class UiService;
}
namespace tg::docview {
class PrinterService;
}

namespace tg::designsite {

class CDesignSiteDoc;

// What the design-site view takes from the application; each may be left
// out: no printer, the default project settings, no wait cursor.
struct DesignSiteViewEnvironment {
  tg::docview::PrinterService* printer = nullptr;
  // The open project's settings (chart ranges, the copy's image size).
  std::function<const tg::gui::ProjectSettings*()> projectSettings;
  int ellipsoidIndex = 2;                  // of the site map's projection
  tg::gui::UiService* ui = nullptr;        // wait cursor, the PDF file dialog
  QString applicationName = "TalvenGale";  // the SVG copy's title
};

class CDesignSiteView : public tg::docview::ResultView {
  Q_OBJECT

 public:
  CDesignSiteView(CDesignSiteDoc* document, DesignSiteViewEnvironment environment,
                  QWidget* parent = nullptr);
  ~CDesignSiteView() override;

  // OnRecompute: 1 reloads the axes and the contours from the document and
  // the project settings and repaints at once (no repaint when no contour
  // levels can be made); 0 and 3-6 only mark the drawing stale, so that the
  // next paint redraws it; every other value does nothing. Returns 0.
  int OnRecompute(int w, int l);
  void recompute(int w, int l) override { OnRecompute(w, l); }

  // ID_EDIT_COPY and ID_FILE_PRINT.
  bool OnCommand(int id) override;
  bool IsCommandEnabled(int id) const override;

  // CopyViewToClipboard: the page as a bitmap of the project's image size
  // fitted to the page (800 x 600 gives 800 x 565 on A4) at the project's
  // resolution, with an SVG of the window's page, replacing the clipboard's
  // contents; then the window is redrawn.
  void CopyViewToClipboard();
  // Prints the page on `printer`, landscape, the printer's orientation put
  // back afterwards; false when the printer cannot print.
  bool PrintPage(QPrinter& printer);
  // Prints on the application's printer or, without one, into a PDF file
  // that the user names; false when nothing was printed.
  bool Print();

  // The page drawn into `area` of `dc`: white when printing, else the
  // window colour, then the three charts, the table and the map.
  void DrawPage(zeth::Dc& dc, const zeth::RECT& area, bool printing);

  // --- State, for the dialog and for tests ---
  // The page's proportions: the printer's landscape printable area, or A4
  // landscape in this window's pixels.
  zeth::RECT PageAspect();
  const zeth::RECT& drawingArea() const { return m_drawingArea; }
  bool isStale() const { return m_stale; }
  int redrawCount() const { return m_redrawCount; }
  const QImage& cachedImage() const { return m_cache; }
  const DesignSiteAxes& axes() const { return m_axes; }
  const tg::gui::ContourSet& contours() const { return m_contours; }
  const tg::gui::SiteDrawingFonts& siteFonts() const { return m_siteFonts; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  CDesignSiteDoc* doc() const;
  const tg::gui::ProjectSettings& settings() const;
  bool RebuildContours();
  void ResetPage();

  DesignSiteViewEnvironment m_env;
  tg::gui::ProjectSettings m_defaultSettings;
  QImage m_cache;
  zeth::RECT m_lastTarget{};
  bool m_stale = true;
  int m_redrawCount = 0;
  zeth::RECT m_pageRect{};  // empty until a printer gives it
  zeth::RECT m_drawingArea{};
  RatioChartFonts m_chartFonts;
  tg::gui::SiteDrawingFonts m_siteFonts;
  DesignSiteAxes m_axes = DefaultDesignSiteAxes();
  tg::gui::ContourSet m_contours;
};

}  // namespace tg::designsite
