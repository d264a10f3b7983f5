/*
 * Draws the model-function table, the correlation tables and the area titles as ruled lines and
 * text. The sizes are worked out first by the layout helpers, and the drawing then steps through
 * columns and rows from the top left corner. Both table functions return their bottom edge, which
 * the graph page uses to place what comes below.
 */
#include "gui/talvengale/views/tcgraph/TcTables.h"

#include <fmt/format.h>

#include "common/text.h"
#include "drawlib/CZethDrawTool.h"
#include "gui/talvengale/views/GumbelChart.h"
#include "gui/talvengale/views/tcgraph/core/tc_graph_layout.h"

namespace tg::views {
namespace {

using zeth::RECT;

void Line(CZethDrawTool& tool, int x1, int y1, int x2, int y2) {
  tool.MoveTo(x1, y1);
  tool.LineTo(x2, y2);
}

// Sets the complete text and line state, so the drawing that follows does not depend on what the
// tool had before.
void BlackText(CZethDrawTool& tool, int height) {
  tool.SetFont(height, 0.0, kGumbelFace, 0.0);
  tool.SetTextColor(kBlackRef);
  tool.SetBkMode(zeth::TRANSPARENT);
  tool.SetTextAlign(zeth::TA_LEFT | zeth::TA_TOP);
  tool.SetPen(zeth::PS_SOLID, 0, kBlackRef);
}

}  // namespace

int DrawModelFunctionTable(QWidget* wnd, zeth::Dc& dc, const RECT& drawRect, const RECT& rc,
                           const tg::gui::OdmParameters& odm) {
  const ModelTable table = BuildModelTable(odm);
  const ModelTableGeometry g = ModelTableLayout(table, rc.right - rc.left);
  // The right and bottom edges come from the computed geometry, not from rc, which gives only the
  // corner and the available width.
  const int top = rc.top, bottom = rc.top + g.height, right = rc.left + g.width;
  ChartToolScope tool(wnd, dc, drawRect);
  // The bottom is returned even when nothing can be drawn, so the caller's layout still works.
  if (!tool) return bottom;
  BlackText(*tool.tool, g.font);

  std::array<int, 7> edge{};  // left edges of the columns, then the right edge
  edge[0] = rc.left;
  // Running sum of the widths: from a left edge of 10, widths 40 and 30 give edges 10, 50 and 80.
  for (std::size_t c = 0; c < 6; ++c) edge[c + 1] = edge[c] + g.widths[c];

  const int head = top + g.rowHeight;
  // The header has three cells over six columns: names over the first two, functions over the next
  // three and the value over the last. Hence rules at edges 2 and 5 alone.
  tool->TextOutA(rc.left + g.half, top + g.quarter, kModelHeaderNames);
  tool->TextOutA(edge[2] + g.half, top + g.quarter, kModelHeaderFunctions);
  Line(*tool.tool, edge[2], top, edge[2], head);
  tool->TextOutA(edge[5] + g.half, top + g.quarter, kModelHeaderValue);
  Line(*tool.tool, edge[5], top, edge[5], head);
  Line(*tool.tool, rc.left, head, right, head);

  for (std::size_t c = 0; c < 6; ++c) {
    Line(*tool.tool, edge[c + 1], head, edge[c + 1], bottom);
    // Columns 1-3 hold merged groups, 4-6 one cell per row.
    std::vector<std::pair<std::string, int>> cells;
    if (c < 3) {
      for (const ModelTableGroup& group : table.groups[c])
        cells.emplace_back(group.text, group.rows);
    } else {
      for (const ModelTableRow& row : table.rows)
        cells.emplace_back(c == 3   ? std::string(row.symbol)
                           : c == 4 ? std::string(row.name)
                                    : fmt::format("{:.4f}", row.value),
                           1);
    }
    int y = head;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // A merged cell is as tall as the rows it spans, with its text centred. At y 100, three rows
      // of 20 end at 160, and a font of 12 starts at (100 + 160 - 12) / 2 = 124.
      const int groupBottom = y + cells[i].second * g.rowHeight;
      tool->TextOutA(edge[c] + g.half, (y + groupBottom - g.font) / 2, cells[i].first.c_str());
      // The last cell needs no rule of its own, because the table's frame closes it.
      if (i + 1 < cells.size()) Line(*tool.tool, edge[c], groupBottom, edge[c + 1], groupBottom);
      y = groupBottom;
    }
  }
  Line(*tool.tool, rc.left, top, rc.left, bottom);
  Line(*tool.tool, rc.left, bottom, right, bottom);
  Line(*tool.tool, right, bottom, right, top);
  Line(*tool.tool, right, top, rc.left, top);
  return bottom;
}

// Each block is a 5 x 5 matrix; the blocks stand side by side and share the label column at the
// left.
int DrawCorrelationTables(QWidget* wnd, zeth::Dc& dc, const RECT& drawRect, const RECT& rc, int cw,
                          int ch, int blocks, const std::vector<tg::gui::CorrelRow>& observed,
                          const std::vector<tg::gui::CorrelRow>& modified) {
  const CorrelTableGeometry g = CorrelTableLayout(cw, ch, blocks);
  const int left = rc.left, top = rc.top;
  const int right = left + g.width, bottom = top + g.height;
  ChartToolScope tool(wnd, dc, drawRect);
  if (!tool) return bottom;
  BlackText(*tool.tool, ch);
  const int T = g.titleRows;

  for (int b = 0; b < blocks; ++b) {
    // With labW 40 and colW 30, block 1 starts 40 + 5 * 30 = 190 to the right of the table's edge.
    const int x0 = left + g.labW + 5 * g.colW * b;
    Line(*tool.tool, x0, top, x0, top + T * g.rowH);
    // The title may wrap over the T title rows; the band is moved down by q to keep it off the top
    // line.
    RECT band{x0, top + g.q, x0 + 5 * g.colW, top + g.q + T * g.rowH};
    tool->DrawTextA(b == 0 ? kCorrelTitleMeasured : kCorrelTitleModified, &band,
                    zeth::DT_CENTER | zeth::DT_WORDBREAK);
    Line(*tool.tool, x0, top + T * g.rowH, x0 + 5 * g.colW, top + T * g.rowH);
  }
  // Columns are counted across the blocks, so column 7 is the third column of the second block and
  // takes its label from 7 % 5 = 2.
  for (int c = 0; c < 5 * blocks; ++c) {
    const int x = left + g.labW + c * g.colW;
    Line(*tool.tool, x, top + T * g.rowH, x, bottom);
    tool->TextOutA(x + g.hw, top + T * g.rowH + g.q,
                   kCorrelLabels[static_cast<std::size_t>(c % 5)]);
  }
  for (std::size_t r = 0; r < 5; ++r) {
    // The data rows lie below T title rows and one row of column labels: with T 2, row 0 starts
    // three rows down.
    const int y = top + (T + 1 + static_cast<int>(r)) * g.rowH;
    Line(*tool.tool, left, y, right, y);
    tool->TextOutA(left + g.hw, y + g.q, kCorrelLabels[r]);
    // Without measured coefficients both blocks stay empty.
    if (observed.empty()) continue;
    for (int c = 0; c < 5 * blocks; ++c) {
      const auto& matrix = c < 5 ? observed : modified;
      const std::string text = CorrelCellText(matrix, r, static_cast<std::size_t>(c % 5));
      if (!text.empty()) tool->TextOutA(left + g.labW + c * g.colW + g.hw, y + g.q, text.c_str());
    }
  }
  // The first corner is repeated to close the outline.
  const zeth::POINT frame[5] = {
      {left, top}, {left, bottom}, {right, bottom}, {right, top}, {left, top}};
  tool->Polyline(frame, 5);
  return bottom;
}

void DrawAreaTitle(QWidget* wnd, zeth::Dc& dc, const RECT& drawRect, const RECT& band,
                   const std::string& text) {
  const std::string trimmed{tg::trim(text)};
  const int h = band.bottom - band.top;
  if (trimmed.empty() || band.right <= band.left || h <= 0) return;
  ChartToolScope tool(wnd, dc, drawRect);
  if (!tool) return;
  // The band is sized for two lines of text, each 0.4 of its height, and the rest is split into
  // margins: a height of 50 gives a font of 20 and a margin of 5.
  const int f = static_cast<int>(0.8 * 0.5 * h);
  const int m = (h - 2 * f) / 2;
  BlackText(*tool.tool, f);
  RECT inner{band.left + m, band.top + m, band.right - m, band.bottom - m};
  tool->DrawTextA(trimmed.c_str(), &inner, zeth::DT_WORDBREAK);
}

}  // namespace tg::views
