// CGraphListView: draws the graph list's page: up to nine Gumbel plots in a
// 3 x 3 grid of the page fitted to A4 landscape, each cell narrowed to the
// page aspect. The series filter picks the curves, markers and guide of every
// cell. A double-click on a cell opens that site's graph enlarged; Ctrl+C
// copies the page.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "tools/blenddesk/GumbelGraph.h"

namespace tg::tools {

class GraphListHost;
class CDlgViewGraph;

class CGraphListView : public QWidget {
  Q_OBJECT

 public:
  CGraphListView(GraphListHost* host, QWidget* parent);
  ~CGraphListView() override;

  // 1: loads page lParam (1 when 0) and sets the cells' titles; 0: redraws
  // with the current filter; 3 to 6 mark for redrawing. -1 without a host.
  int OnLoadData(int wParam, int lParam);
  void CopyToClipboard();
  // Opens the graph of the cell at `point` (view coordinates); false when
  // the point lies in no shown cell.
  bool OpenCellAt(const QPoint& point);

  int CellsShown() const { return m_CellsShown; }
  const GumbelCell& Cell(int i) const { return m_Cells[i]; }
  CDlgViewGraph* ZoomDialog() const { return m_Zoom.get(); }
  // Draws the page into `dc` over `drawing`; the cells keep their places.
  void DrawPage(zeth::Dc* dc, const zeth::RECT& drawing);
  // What cell i shows with the host's filter.
  GumbelContent CellContent(int i) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  GraphListHost* m_host;
  std::array<GumbelCell, 9> m_Cells;
  int m_CellsShown = 0;
  GraphBitmapCache m_Cache;
  std::unique_ptr<CDlgViewGraph> m_Zoom;
};

}  // namespace tg::tools
