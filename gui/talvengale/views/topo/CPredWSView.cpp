/*
 * Draws the multiplier table of the document one page at a time and gives the whole table as CSV.
 * The base class asks RowCount for the number of rows, works out the layout and calls DrawTable
 * with it. DrawTable first settles the column widths, then draws the grid and last the texts, all
 * from the same layout and widths, so lines and texts stay in step.
 */
#include "gui/talvengale/views/topo/CPredWSView.h"

#include <algorithm>
#include <numeric>

#include "drawlib/CZethDrawTool.h"
#include "gui/talvengale/views/topo/CPredWSDoc.h"

namespace tg::views {

CPredWSView::CPredWSView(CPredWSDoc* document, ViewServices services, QWidget* parent)
    : CTablePageView(document, std::move(services), parent) {}

CPredWSDoc* CPredWSView::doc() const { return qobject_cast<CPredWSDoc*>(document()); }

int CPredWSView::RowCount() const {
  const CPredWSDoc* d = doc();
  // -1 means no document, which the base class tells apart from a table of zero sites.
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
  const auto& headings = MultiplierHeadings();
  // A column is widened to its widest text (a missing value's mark is longer
  // than a value), so that no text runs into the next cell.
  auto widths = MultiplierColumnWidths(L);
  zeth::Dc* dc = tool.GetDCPointer();
  // The padding L.P counts on both sides: a text 90 wide with a padding of 4 needs 98, so a column
  // of 80 grows to 98 and one of 120 stays.
  const auto fit = [&](std::size_t c, const std::string& text) {
    widths[c] = std::max(widths[c], static_cast<int>(dc->GetTextExtent(text).cx) + 2 * L.P);
  };
  for (std::size_t c = 0; c < widths.size(); ++c) fit(c, headings[c]);
  // All sites are measured, not just those of this page, so the columns do not shift from page to
  // page.
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const auto texts = MultiplierRowTexts(sites[i], static_cast<int>(i));
    for (std::size_t c = 0; c < widths.size(); ++c) fit(c, texts[c]);
  }
  const int left = L.table.left, top = L.table.top;
  const int right = left + std::accumulate(widths.begin(), widths.end(), 0);
  const PageRows rows = RowsOfPage(L, page, static_cast<int>(sites.size()));
  // The extra row is the heading: 10 rows of height 20 from top 30 end at 30 + 11 * 20 = 250.
  const int bottom = top + (rows.count + 1) * L.H;

  tool.SetPen(zeth::PS_SOLID, 0, zeth::RGB(0, 0, 0));
  // Line k is the upper edge of row k; the lower edge of the last row comes with the outer frame.
  for (int k = 1; k <= rows.count; ++k) {
    tool.MoveTo(left, top + k * L.H);
    tool.LineTo(right, top + k * L.H);
  }
  int x = left;
  // Stops one column early, since the right edge of the last column belongs to the outer frame.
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
  // Each text is clipped to its cell as well, for a page too narrow for the
  // widened columns.
  const auto cellText = [&](int cellLeft, int cellTop, std::size_t c, const char* text) {
    // The clip of one cell has to be undone before the next, as clips only narrow and the next
    // cell would show nothing.
    const int saved = tool.SaveDC();
    tool.IntersectClipRect(cellLeft, cellTop, cellLeft + widths[c], cellTop + L.H);
    tool.TextOutA(cellLeft + L.P, cellTop + L.Ty, text);
    tool.RestoreDC(saved);
  };
  x = left;
  for (std::size_t c = 0; c < widths.size(); ++c) {
    cellText(x, top, c, headings[c]);
    x += widths[c];
  }
  for (int k = 1; k <= rows.count; ++k) {
    // Row 1 on the page is record rows.first: with first 20, k = 1 draws record 20 just below the
    // heading.
    const int i = rows.first + k - 1;
    const auto texts = MultiplierRowTexts(sites[static_cast<std::size_t>(i)], i);
    const int y = top + k * L.H;
    x = left;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      cellText(x, y, c, texts[c].c_str());
      x += widths[c];
    }
  }
  // Below the table: which sites have no multipliers, and why.
  if (const std::string note = MultiplierNote(d->table()); !note.empty())
    tool.TextOutA(left, bottom + L.Ty, note.c_str());
}

}  // namespace tg::views
