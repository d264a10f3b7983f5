// The drawing library's test sheet: every primitive, pen style, hatch, text
// alignment, rotated and Japanese label, drawn through the drawing tool in
// both mapping modes (left half MM_TEXT, right half MM_LOMETRIC), for people
// to look at and for probes in CI.
#pragma once

#include <QString>

namespace zeth {
class Dc;
}

namespace drawlib_sheet {

// The sheet is laid out in panel units: 1/96 inch, y down, each panel 560 × 794.
constexpr int kPanelWidth = 560;
constexpr int kPanelHeight = 794;

// Draws the sheet on a device showing an A4 landscape page (its HORZRES ×
// VERTRES, at its LOGPIXELSX).
void DrawTestSheet(zeth::Dc& dc);

// Writes sheet.png (96 dpi), sheet.svg and sheet.pdf (600 dpi) into the
// folder; false with a message when a file cannot be written.
bool WriteTestSheet(const QString& folder, QString* error);

}  // namespace drawlib_sheet
