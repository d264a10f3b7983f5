// CDib and QImage: capturing what a view drew into a device-independent
// bitmap, and showing a bitmap as an image.
#pragma once

#include <QImage>

#include "gui/foundation/core/kit/bmp_bitmap.h"

namespace tg::gui {

// CaptureDib: replaces `dib` by the pixels of `image`. Monochrome images
// become 1 bit with a 2-entry table, Indexed8 8 bits with a 256-entry table,
// every other format 24 bits without a table; rows are stored bottom-up.
// Resolution: for dpi >= 1, dpi / 2.54 * 100 pixels per metre on both axes;
// below 1, the image's own: width * 1000 / widthMM and height * 1000 /
// heightMM. False, `dib` unchanged, for a null image.
bool CaptureDib(CDib& dib, const QImage& image, int dpi);

// The bitmap as a QImage (bit counts 1, 4, 8, 16, 24, 32; BI_RGB or
// BI_BITFIELDS); a null image for an empty or run-length encoded bitmap.
QImage DibToImage(const CDib& dib);

}  // namespace tg::gui
