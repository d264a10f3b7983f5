/*
 * Wraps a caller's QImage as a drawing target, with the capabilities read from the image at
 * construction.
 */
#include "drawlib/ImageDc.h"

#include <cmath>

namespace zeth {

DeviceCaps ImageDc::capsOf(const QImage& image) {
  DeviceCaps caps;
  caps.technology = DT_RASDISPLAY;
  caps.width = image.width();
  caps.height = image.height();
  // Dots per metre times 0.0254 gives dots per inch: 3780 gives 96.012, rounded to 96.
  caps.dpiX = static_cast<int>(std::lround(image.dotsPerMeterX() * 0.0254));
  caps.dpiY = static_cast<int>(std::lround(image.dotsPerMeterY() * 0.0254));
  if (caps.dpiX <= 0) caps.dpiX = 96;
  if (caps.dpiY <= 0) caps.dpiY = 96;
  caps.bitsPixel = image.depth();
  return caps;
}

ImageDc::ImageDc(QImage& image) : Dc(&image, capsOf(image), true, true), m_image(image) {}

}  // namespace zeth
