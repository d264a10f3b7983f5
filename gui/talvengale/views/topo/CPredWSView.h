// The topographic-multiplier table (view kind 6): per design site its number,
// name and the multipliers EtV, EtV(θd), EtS(θd), EtI(θd) with the direction
// θd, one page of rows at a time. Copy and Export CSV give the whole table.
#pragma once

#include "gui/talvengale/views/topo/CTablePageView.h"

namespace tg::views {

class CPredWSDoc;

class CPredWSView : public CTablePageView {
  Q_OBJECT

 public:
  CPredWSView(CPredWSDoc* document, ViewServices services, QWidget* parent = nullptr);

  CPredWSDoc* doc() const;
  // The CSV text of the table ("\n" line ends).
  std::string WriteMultiplierCsv() const;

 protected:
  int RowCount() const override;
  // DrawMultiplierTable: the grid of the page's rows, the headings and the
  // rows' texts.
  void DrawTable(CZethDrawTool& tool, const TablePageLayout& layout, int page) override;
  std::string TableText() const override { return WriteMultiplierCsv(); }
  bool HasExportCsv() const override { return doc() != nullptr; }
  std::string ExportText() const override { return WriteMultiplierCsv(); }
};

}  // namespace tg::views
