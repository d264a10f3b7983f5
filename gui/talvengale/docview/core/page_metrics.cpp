/*
 * Converts a sheet described in millimetres into the mixed units of PageMetrics: the printable
 * size stays in whole millimetres, while sheet size and offsets become dots, horizontal values by
 * dpiX and vertical ones by dpiY.
 */
#include "gui/talvengale/docview/core/page_metrics.h"

#include <cmath>

namespace tg::docview {

namespace {

constexpr double kMmPerInch = 25.4;

// For example, 210 mm at 600 dpi gives 4960.63, so 4961 dots.
int MmToDots(double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / kMmPerInch)); }

}  // namespace

PageMetrics ComputePageMetrics(double sheetWidthMm, double sheetHeightMm, double printableLeftMm,
                               double printableTopMm, double printableWidthMm,
                               double printableHeightMm, int dpiX, int dpiY) {
  PageMetrics m;
  m.paperWidthMm = static_cast<int>(std::lround(printableWidthMm));
  m.paperHeightMm = static_cast<int>(std::lround(printableHeightMm));
  m.physicalWidth = MmToDots(sheetWidthMm, dpiX);
  m.physicalHeight = MmToDots(sheetHeightMm, dpiY);
  m.offsetX = MmToDots(printableLeftMm, dpiX);
  m.offsetY = MmToDots(printableTopMm, dpiY);
  return m;
}

}  // namespace tg::docview
