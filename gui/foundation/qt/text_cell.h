// Text and lengths in tenths of a millimetre on a device context, for views
// that size their text from the page.
#pragma once

#include "drawlib/DeviceContext.h"

namespace tg::gui {

// Converts the two points from tenths of a millimetre (y up) to device units
// of `dc`: (x·dpiX/254, −y·dpiY/254), rounded. The context's mapping mode is
// left as it was found.
void LometricToDevice(zeth::Dc* dc, zeth::POINT points[2]);

// The cell of the text "テキスト" in a font of `heightLometric` tenths of a
// millimetre (a character height), the face (null: the context's own) and
// the escapement in degrees: height = the text's height, width = its width
// per byte, both in device units and truncated. Returns 1. The context's
// mapping mode is left as it was found.
int MeasureTextCell(zeth::Dc* dc, zeth::SIZE* size, int heightLometric, const char* face,
                    double escapementDeg);

}  // namespace tg::gui
