// The graph page of view kinds 3, 4 and 5: titled areas holding the chart
// panels of the closest-approach parameters, the annual occurrence and the
// annual maximum gradient wind, the model-function table and the
// correlation tables, laid out by page mode. A double-click opens the panel
// or table under the mouse alone on a single-panel page of the same
// document.
#pragma once

#include <array>
#include <string>

#include "gui/talvengale/views/CResultView.h"
#include "gui/talvengale/views/tcgraph/core/tc_graph_layout.h"

namespace tg::views {

class CGraphDoc1;

class CGraphView1 : public CResultView {
  Q_OBJECT

 public:
  CGraphView1(CGraphDoc1* document, ViewServices services, QWidget* parent = nullptr);

  CGraphDoc1* doc() const;
  // Kinds, labels and default axes are set for every w; w = 1 fits the
  // axes to the data and repaints.
  void recompute(int w, int l) override;
  // Opens the single-panel page of the chart kind under (x, y) (device
  // coordinates of the view) on this document.
  void OnLButtonDblClk(int x, int y);

  // The layout as the last paint left it.
  const TcPageLayout& layout() const { return m_layout; }
  std::array<PanelAxes, 7> m_Axes;
  std::array<std::array<std::string, 3>, 7> m_Labels;

 protected:
  void DrawPage(zeth::Dc& dc) override;
  void OnRecompute(int l) override;
  bool HasPrintPreview() const override { return false; }
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // The text cell of the correlation tables: the table font measured on the
  // drawing device, scaled from the printer's page to the view's page.
  void CorrelationCell(zeth::Dc& dc, int& cw, int& ch) const;
  void DrawPanel(zeth::Dc& dc, int slot);

  TcPageLayout m_layout;
};

}  // namespace tg::views
