// The plain frame in which the design-site view dialog shows a map (kind 10):
// it owns the map's document, which the dialog fills, and its view.
#pragma once

#include <QWidget>
#include <memory>

#include "gui/talvengale/views/map/CMapDoc.h"
#include "gui/talvengale/views/map/CMapView.h"

namespace tg::views {

class CDlgMapFrame : public QWidget {
  Q_OBJECT

 public:
  CDlgMapFrame(MapSources sources, ViewServices services, QWidget* parent = nullptr);

  CMapDoc* document() const { return m_document.get(); }
  CMapView* view() const { return m_view; }
  // Passes a recompute on to the map view (w = 1 computes its extents and
  // contours again from the document).
  void Recompute(int w, int l);

 private:
  std::unique_ptr<CMapDoc> m_document;
  CMapView* m_view = nullptr;
};

}  // namespace tg::views
