// The single-panel page of view kinds 11, 12 and 13: one panel or table of a
// graph page enlarged to the whole page, on the graph page's document. It
// takes its page mode and chart kind from the document when first shown and
// keeps them. A table copies and exports as CSV text; a chart copies as a
// picture only and has no CSV export.
#pragma once

#include <array>
#include <string>

#include "gui/talvengale/views/CResultView.h"
#include "gui/talvengale/views/core/chart_axes.h"

namespace tg::views {

class CGraphDoc1;

class CGraphView1_s : public CResultView {
  Q_OBJECT

 public:
  CGraphView1_s(CGraphDoc1* document, ViewServices services, QWidget* parent = nullptr);

  CGraphDoc1* doc() const;
  void recompute(int w, int l) override;
  // The CSV text of the shown table ("\n" line ends); empty for a chart.
  std::string ParameterCsv() const;

  int m_nPageMode = -1;   // -1 until taken from the document
  int m_nChartKind = -1;  // -1 until taken from the document
  PanelAxes m_Axes;
  std::array<std::string, 3> m_Labels;
  zeth::RECT m_rcPlot{};

 protected:
  void DrawPage(zeth::Dc& dc) override;
  void OnRecompute(int l) override;
  void OnBeginPrinting() override { m_bPrinting = true; }
  void OnEndPrinting() override { m_bPrinting = false; }
  QString CopyText() const override;
  bool HasExportCsv() const override;
  std::string ExportText() const override { return ParameterCsv(); }
  bool HasPrintPreview() const override { return false; }

 private:
  bool m_bPrinting = false;
};

}  // namespace tg::views
