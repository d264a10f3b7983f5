/*
 * Supplies the paged table view with the number of composition records, which decides its pages,
 * and leaves the drawing of each page empty.
 */
#include "gui/talvengale/views/topo/CCompositionView.h"

#include "gui/talvengale/views/topo/CCompositionDoc.h"

namespace tg::views {

CCompositionView::CCompositionView(CCompositionDoc* document, ViewServices services,
                                   QWidget* parent)
    : CTablePageView(document, std::move(services), parent) {}

CCompositionDoc* CCompositionView::doc() const {
  return qobject_cast<CCompositionDoc*>(document());
}

int CCompositionView::RowCount() const {
  const CCompositionDoc* d = doc();
  // -1 stands for no document and gives a default layout; zero records are still laid out.
  return d ? static_cast<int>(d->data().results.size()) : -1;
}

void CCompositionView::DrawTable(CZethDrawTool& tool, const TablePageLayout& layout, int page) {
  // The page stays blank: only its background is drawn.
  (void)tool;
  (void)layout;
  (void)page;
}

}  // namespace tg::views
