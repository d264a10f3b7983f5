/*
 * Shows one chart or table over the whole page, on screen or on paper, and supplies a table's CSV
 * text. The first recompute with a document takes page mode and chart kind from it; painting,
 * copying and export then go by that kind. DrawPage picks the plot rectangle first and branches to
 * a chart, the model-function table or the correlation tables, while a kind outside these draws
 * nothing.
 */
#include "gui/talvengale/views/tcgraph/CGraphView1_s.h"

#include "gui/foundation/core/model/project_settings.h"
#include "gui/talvengale/docview/PrinterService.h"
#include "gui/talvengale/views/tcgraph/CGraphDoc1.h"
#include "gui/talvengale/views/tcgraph/TcChartPanel.h"
#include "gui/talvengale/views/tcgraph/TcTables.h"
#include "gui/talvengale/views/tcgraph/core/tc_graph_layout.h"

namespace tg::views {

CGraphView1_s::CGraphView1_s(CGraphDoc1* document, ViewServices services, QWidget* parent)
    : CResultView(document, std::move(services), parent) {}

CGraphDoc1* CGraphView1_s::doc() const { return qobject_cast<CGraphDoc1*>(document()); }

void CGraphView1_s::recompute(int w, int l) {
  if (const CGraphDoc1* d = doc()) {
    // The value -1 lets each field be taken over once. A later double-click on the graph page
    // changes the document's selection, but this page keeps its own kind.
    if (m_nPageMode == -1) m_nPageMode = d->m_nPageMode;
    if (m_nChartKind == -1) m_nChartKind = d->m_nSelectedPanel;
    // Set on each call, unlike the two fields above, so the defaults keep following the case.
    m_Axes.defaults = TcDefaultAxes(m_nChartKind, d->m_Case).defaults;
  }
  const ChartLabels labels = TcSinglePanelLabels(m_nChartKind);
  m_Labels = {labels.title, labels.x, labels.y};
  CResultView::recompute(w, l);
}

void CGraphView1_s::OnRecompute(int l) {
  (void)l;
  const CGraphDoc1* d = doc();
  // The page mode is still -1 when no document was there to supply it; the axes then fall back to
  // their defaults instead of a fit.
  if (d && m_nPageMode >= 0 && m_nPageMode <= 2)
    FitTcAxesToData(m_nChartKind, m_Axes, d->m_Case, d->data());
  else
    m_Axes.current = m_Axes.defaults;
}

bool CGraphView1_s::HasExportCsv() const {
  // A chart has no text: its export would write an empty file.
  return doc() != nullptr && IsTcTableKind(m_nChartKind);
}

// Serves both the clipboard and the export, so the two give the same text.
std::string CGraphView1_s::ParameterCsv() const {
  const CGraphDoc1* d = doc();
  return d ? TcParameterCsv(d->data(), m_nChartKind) : std::string();
}

QString CGraphView1_s::CopyText() const { return QString::fromStdString(ParameterCsv()); }

void CGraphView1_s::DrawPage(zeth::Dc& dc) {
  const zeth::RECT& rc = m_rcDraw;
  const tg::gui::Rect plot = TcSinglePanelPlotRect(
      m_nChartKind, tg::gui::Rect{rc.left, rc.top, rc.right, rc.bottom}, m_bPrinting);
  m_rcPlot = zeth::RECT{plot.left, plot.top, plot.right, plot.bottom};
  const CGraphDoc1* d = doc();
  static const tg::gui::TcGraphData empty;
  const tg::gui::TcGraphData& data = d ? d->data() : empty;
  const int kind = m_nChartKind;
  if (IsTcPanelKind(kind)) {
    TcPanel panel;
    panel.kind = kind;
    panel.axes = m_Axes.current;
    panel.outer = rc;
    panel.plot = m_rcPlot;
    panel.labels = m_Labels;
    panel.pageMode = m_nPageMode;
    panel.sample = PanelSample::SinglePanel;
    const tg::gui::ProjectSettings* settings =
        services().projectSettings ? services().projectSettings() : nullptr;
    const tg::gui::GraphSettings& style = ParameterChartStyle(settings, kind);
    DrawPanelAxes(this, dc, rc, panel, style);
    DrawPanelSeries(this, dc, rc, panel, data, style);
  } else if (kind == 6 || kind == 22) {
    DrawModelFunctionTable(this, dc, rc, m_rcPlot, data.Odm);
  } else if (kind == 7 || kind == 14 || kind == 23) {
    // Kind 7 shows the measured block alone; kinds 14 and 23 put the second block beside it.
    const int blocks = kind == 7 ? 1 : 2;
    // Stays 0 on screen and when the printer reports no metrics; the width calculation receives it
    // either way.
    int printerWidth = 0;
    if (m_bPrinting && services().printer)
      if (const auto metrics = services().printer->GetPageMetrics())
        printerWidth = metrics->physicalWidth;
    const int cw = SinglePanelCorrelCharWidth(m_rcPlot.right - m_rcPlot.left, blocks, m_bPrinting,
                                              printerWidth);
    // The character cell is twice as high as wide: a width of 9 gives a height of 18.
    DrawCorrelationTables(this, dc, rc, m_rcPlot, cw, 2 * cw, blocks, data.CorrelObs,
                          data.CorrelMod);
  }
}

}  // namespace tg::views
