// The map view: the best-track map (the document's map mode 0: grey land, a
// 5-degree grid, the tracks cut at the search circle, the circle and the
// base site) or the zone map (mode 1: contour lines every 10 units of the
// zone-record grid with metric axes, the design sites and the base site).
// The map keeps one scale in x and y and fits inside the page-fitted drawing
// rectangle; Copy gives a picture 420 mm wide with the map's proportions.
#pragma once

#include "gui/foundation/core/drawdata/case_maps.h"
#include "gui/talvengale/views/CResultView.h"
#include "gui/talvengale/views/map/CMapDoc.h"

namespace tg::views {

class CMapView : public CResultView {
  Q_OBJECT

 public:
  CMapView(CMapDoc* document, ViewServices services, QWidget* parent = nullptr);

  bool OnCommand(int id) override;
  // Copy: the map as a bitmap of the export size and as SVG 420 mm wide with
  // the map's proportions, described as the program's name followed by
  // "[JMA Best Track]".
  void CopyMapAsMetafile();

  CMapDoc* document() const { return m_document; }
  const tg::gui::MapExtents& extents() const { return m_extents; }
  const tg::gui::BestTrackExtents& geographicBox() const { return m_box; }
  const tg::gui::ContourSet& contours() const { return m_contours; }
  // Where the last drawing put the map and, in the zone map, its axes.
  const zeth::RECT& mapRect() const { return m_rcMap; }
  const zeth::RECT& outerRect() const { return m_rcOuter; }

  // Font heights in tenths of a millimetre and the face of the map's text.
  static constexpr int kTitleFontHeight = -70;
  static constexpr int kLabelFontHeight = -30;
  static constexpr const char* kFontFace = "ＭＳ ゴシック";

 protected:
  void OnRecompute(int l) override;
  void DrawPage(zeth::Dc& dc) override;
  bool HasPrintPreview() const override { return false; }
  void OnBeginPrinting() override { m_printing = true; }
  void OnEndPrinting() override { m_printing = false; }
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void DrawCoastline(zeth::Dc& dc);
  void DrawGrid(zeth::Dc& dc, bool printing);
  void DrawTracks(zeth::Dc& dc);
  void DrawZoneAxes(zeth::Dc& dc);
  void DrawZoneMap(zeth::Dc& dc);
  // The pixel of plane point (x, y) in the map rectangle.
  zeth::POINT ToPixel(double x, double y) const;
  // The marker size, 1.5 mm in device units.
  int MarkerSize(zeth::Dc& dc) const;

  CMapDoc* m_document = nullptr;
  tg::gui::MapExtents m_extents;
  tg::gui::BestTrackExtents m_box;
  tg::gui::ContourSet m_contours;
  zeth::RECT m_rcMap{};
  zeth::RECT m_rcOuter{};
  bool m_printing = false;
};

}  // namespace tg::views
