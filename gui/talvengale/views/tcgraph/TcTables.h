// The tables of the parameter graphs: the model functions with their fitted
// values, the correlation coefficients of the measured parameters and, beside
// them, of the simulated ones; and the titles over the page's areas.
#pragma once

#include <string>
#include <vector>

#include "drawlib/DeviceContext.h"
#include "gui/foundation/core/drawdata/tc_graph_data.h"

class QWidget;

namespace tg::views {

// Draws the model-function table at the top-left of `rc`, as wide as `rc`
// (to the unit of its columns), 21 rows high whatever the height of `rc`.
// Returns the table's bottom.
int DrawModelFunctionTable(QWidget* wnd, zeth::Dc& dc, const zeth::RECT& drawRect,
                           const zeth::RECT& rc, const tg::gui::OdmParameters& odm);

// Draws the measured correlation table (one block) or the measured and
// modified tables side by side (two blocks) at the top-left of `rc`, with a
// text cell of cw x ch device units. The modified block's cells stay empty
// when the measured matrix has no rows. Returns the table's bottom.
int DrawCorrelationTables(QWidget* wnd, zeth::Dc& dc, const zeth::RECT& drawRect,
                          const zeth::RECT& rc, int cw, int ch, int blocks,
                          const std::vector<tg::gui::CorrelRow>& observed,
                          const std::vector<tg::gui::CorrelRow>& modified);

// A title of two lines at most in `band`: font height 0.4 of the band,
// centred vertically, word-wrapped; nothing for an empty (trimmed) text or
// an empty band.
void DrawAreaTitle(QWidget* wnd, zeth::Dc& dc, const zeth::RECT& drawRect, const zeth::RECT& band,
                   const std::string& text);

}  // namespace tg::views
