// The composition page (view kind 7): the pages of the multiplier table's
// layout over the composition records, drawn blank. It pages, prints and
// copies its picture; it has no text, so Export CSV is not offered and a
// copy carries the picture only.
#pragma once

#include "gui/talvengale/views/topo/CTablePageView.h"

namespace tg::views {

class CCompositionDoc;

class CCompositionView : public CTablePageView {
  Q_OBJECT

 public:
  CCompositionView(CCompositionDoc* document, ViewServices services, QWidget* parent = nullptr);

  CCompositionDoc* doc() const;

 protected:
  int RowCount() const override;
  void DrawTable(CZethDrawTool& tool, const TablePageLayout& layout, int page) override;
};

}  // namespace tg::views
