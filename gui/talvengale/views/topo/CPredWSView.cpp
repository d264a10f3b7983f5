#include "gui/talvengale/views/topo/CPredWSView.h"

#include <numeric>

#include "drawlib/CZethDrawTool.h"
#include "gui/talvengale/views/topo/CPredWSDoc.h"

namespace tg::views {

CPredWSView::CPredWSView(CPredWSDoc* document, ViewServices services, QWidget* parent)
    : CTablePageView(document, std::move(services), parent) {}

CPredWSDoc* CPredWSView::doc() const { return qobject_cast<CPredWSDoc*>(document()); }

int CPredWSView::RowCount() const {
  const CPredWSDoc* d = doc();
  return d ? static_cast<int>(d->table().sites.size()) : -1;
}

std::string CPredWSView::WriteMultiplierCsv() const {
  const CPredWSDoc* d = doc();
  return tg::views::WriteMultiplierCsv(d ? d->table().sites : std::vector<tg::gui::PredWsEntry>{});
}

void CPredWSView::DrawTable(CZethDrawTool& tool, const TablePageLayout& L, int page) {
  const CPredWSDoc* d = doc();
  if (!d) return;
  const auto& sites = d->table().sites;
  const auto widths = MultiplierColumnWidths(L);
  const int left = L.table.left, top = L.table.top;
  const int right = left + std::accumulate(widths.begin(), widths.end(), 0);
  const PageRows rows = RowsOfPage(L, page, static_cast<int>(sites.size()));
  const int bottom = top + (rows.count + 1) * L.H;

  tool.SetPen(zeth::PS_SOLID, 0, zeth::RGB(0, 0, 0));
  for (int k = 1; k <= rows.count; ++k) {
    tool.MoveTo(left, top + k * L.H);
    tool.LineTo(right, top + k * L.H);
  }
  int x = left;
  for (std::size_t c = 0; c + 1 < widths.size(); ++c) {
    x += widths[c];
    tool.MoveTo(x, top);
    tool.LineTo(x, bottom);
  }
  tool.MoveTo(left, top);
  tool.LineTo(left, bottom);
  tool.LineTo(right, bottom);
  tool.LineTo(right, top);
  tool.LineTo(left, top);

  tool.SetTextColor(zeth::RGB(0, 0, 0));
  tool.SetBkMode(zeth::TRANSPARENT);
  tool.SetTextAlign(zeth::TA_LEFT | zeth::TA_TOP);
  const auto& headings = MultiplierHeadings();
  x = left;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    tool.TextOutA(x + L.P, top + L.Ty, headings[c]);
    x += widths[c];
  }
  for (int k = 1; k <= rows.count; ++k) {
    const int i = rows.first + k - 1;
    const auto texts = MultiplierRowTexts(sites[static_cast<std::size_t>(i)], i);
    const int y = top + k * L.H;
    x = left;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      tool.TextOutA(x + L.P, y + L.Ty, texts[c].c_str());
      x += widths[c];
    }
  }
}

}  // namespace tg::views
