/*
 * Draws a page of up to seven chart panels with their tables and opens one of them alone on a
 * double-click. recompute prepares axes and labels by slot, OnRecompute fits the axes to the
 * document's data, and each paint rebuilds m_layout and draws from it. The layout is completed
 * while painting, because later areas depend on how tall the tables before them turned out. The
 * double-click looks its target up in that same layout, so it relies on the last paint.
 */
#include "gui/talvengale/views/tcgraph/CGraphView1.h"

#include <QMouseEvent>
#include <algorithm>

#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/qt/text_cell.h"
#include "gui/talvengale/docview/PrinterService.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/views/GumbelChart.h"
#include "gui/talvengale/views/tcgraph/CGraphDoc1.h"
#include "gui/talvengale/views/tcgraph/TcChartPanel.h"
#include "gui/talvengale/views/tcgraph/TcTables.h"

namespace tg::views {
namespace {

// The correlation tables' font: 3.0 mm characters.
constexpr int kTableFontLometric = 30;

zeth::RECT ToZeth(const tg::gui::Rect& r) { return zeth::RECT{r.left, r.top, r.right, r.bottom}; }
tg::gui::Rect ToCore(const zeth::RECT& r) {
  return tg::gui::Rect{r.left, r.top, r.right, r.bottom};
}

}  // namespace

CGraphView1::CGraphView1(CGraphDoc1* document, ViewServices services, QWidget* parent)
    : CResultView(document, std::move(services), parent) {}

CGraphDoc1* CGraphView1::doc() const { return qobject_cast<CGraphDoc1*>(document()); }

// The base class runs last because OnRecompute, which fits the axes, needs the defaults set here.
// Slot i holds the chart kind base + i, so m_Axes and m_Labels stay parallel. Without a document
// both arrays keep what they had.
void CGraphView1::recompute(int w, int l) {
  const CGraphDoc1* d = doc();
  if (d) {
    const int base = TcBaseChartKind(d->m_nPageMode);
    for (std::size_t i = 0; i < m_Axes.size(); ++i) {
      const int kind = base + static_cast<int>(i);
      // The defaults follow the case; what is drawn changes only with w = 1.
      m_Axes[i].defaults = TcDefaultAxes(kind, d->m_Case).defaults;
      const ChartLabels labels = TcChartLabels(kind);
      m_Labels[i] = {labels.title, labels.x, labels.y};
    }
  }
  CResultView::recompute(w, l);
}

void CGraphView1::OnRecompute(int l) {
  (void)l;
  const CGraphDoc1* d = doc();
  if (!d) return;
  const int base = TcBaseChartKind(d->m_nPageMode);
  for (std::size_t i = 0; i < m_Axes.size(); ++i)
    FitTcAxesToData(base + static_cast<int>(i), m_Axes[i], d->m_Case, d->data());
}

// The cell measured on the drawing device is shrunk by the smaller of the two page ratios, so it
// fits both ways. For a view page of 600 x 900 and a printer page of 4800 x 6800 the ratios are
// 0.125 and about 0.132, and a 40 x 80 cell becomes 5 x 10. Without usable printer metrics the
// measured cell stands.
void CGraphView1::CorrelationCell(zeth::Dc& dc, int& cw, int& ch) const {
  zeth::SIZE cell{};
  tg::gui::MeasureTextCell(&dc, &cell, kTableFontLometric, kGumbelFace, 0.0);
  cw = cell.cx;
  ch = cell.cy;
  if (!services().printer) return;
  const auto metrics = services().printer->GetPageMetrics();
  if (!metrics || metrics->physicalWidth <= 0 || metrics->physicalHeight <= 0) return;
  const double pw = m_rcPage.right - m_rcPage.left, ph = m_rcPage.bottom - m_rcPage.top;
  const double s = std::min(pw / metrics->physicalWidth, ph / metrics->physicalHeight);
  const int scw = static_cast<int>(cw * s), sch = static_cast<int>(ch * s);
  // Truncation can bring a small cell down to 0, which would collapse the table, so the unscaled
  // size is then kept.
  if (scw > 0 && sch > 0) {
    cw = scw;
    ch = sch;
  }
}

void CGraphView1::DrawPanel(zeth::Dc& dc, int slot) {
  const CGraphDoc1* d = doc();
  const std::size_t i = static_cast<std::size_t>(slot);
  TcPanel panel;
  panel.kind = m_layout.kinds[i];
  panel.axes = m_Axes[i].current;
  panel.outer = ToZeth(m_layout.cells[i]);
  panel.plot = ToZeth(m_layout.plots[i]);
  panel.labels = m_Labels[i];
  panel.pageMode = d ? d->m_nPageMode : 0;
  panel.sample = PanelSample::Page;
  const tg::gui::ProjectSettings* settings =
      services().projectSettings ? services().projectSettings() : nullptr;
  const tg::gui::GraphSettings& style = ParameterChartStyle(settings, panel.kind);
  DrawPanelAxes(this, dc, m_rcDraw, panel, style);
  if (d) DrawPanelSeries(this, dc, m_rcDraw, panel, d->data(), style);
}

void CGraphView1::DrawPage(zeth::Dc& dc) {
  const CGraphDoc1* d = doc();
  const int mode = d ? d->m_nPageMode : 0;
  const tg::gui::Rect rc = ToCore(m_rcDraw);
  // The layout starts afresh on each paint, since the two PlaceAfter calls below modify it.
  m_layout = LayoutTcPage(mode, rc);
  for (int i = 0; i < std::min(6, m_layout.panelCount); ++i) DrawPanel(dc, i);

  static const tg::gui::TcGraphData empty;
  const tg::gui::TcGraphData& data = d ? d->data() : empty;
  if (mode == 0 || mode == 2) {
    // The returned bottom edge has to reach the layout before the correlation area is read,
    // because that area may move with it. Mode 1 has no model-function table.
    const int r = DrawModelFunctionTable(this, dc, m_rcDraw, ToZeth(m_layout.areas[0]), data.Odm);
    PlaceAfterModelTable(m_layout, mode, rc, r);
  }
  int cw = 0, ch = 0;
  CorrelationCell(dc, cw, ch);
  const int area = TcCorrelationArea(mode);
  const int bottom = DrawCorrelationTables(
      this, dc, m_rcDraw, ToZeth(m_layout.areas[static_cast<std::size_t>(area)]), cw, ch,
      mode == 0 ? 1 : 2, data.CorrelObs, data.CorrelMod);
  PlaceAfterCorrelationTable(m_layout, mode, bottom);
  // The seventh panel waits for PlaceAfterCorrelationTable, which sets positions from the bottom
  // of the tables just drawn.
  if (m_layout.panelCount > 6) DrawPanel(dc, 6);
  for (int i = 0; i < m_layout.titleCount; ++i) {
    const std::size_t j = static_cast<std::size_t>(i);
    DrawAreaTitle(this, dc, m_rcDraw, ToZeth(m_layout.titles[j]), m_layout.titleTexts[j]);
  }
}

void CGraphView1::OnLButtonDblClk(int x, int y) {
  CGraphDoc1* d = doc();
  if (!d) return;
  // The page's picture starts at the drawing rectangle's corner.
  const int kind = HitTcChartKind(m_layout, d->m_nPageMode, x, y);
  // Must be stored before the view opens: the new page reads m_nSelectedPanel in its first
  // recompute.
  d->m_nSelectedPanel = kind;
  if (services().registry)
    services().registry->OpenCaseView(kTcSinglePanelKind0 + d->m_nPageMode, d->caseName(), d);
}

void CGraphView1::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    const QPoint p = event->position().toPoint();
    OnLButtonDblClk(p.x(), p.y());
  }
  CResultView::mouseDoubleClickEvent(event);
}

}  // namespace tg::views
