// The printer's page as the result views size their pages: the printable
// area in millimetres, the whole sheet in device pixels and where the
// printable area starts on it.
#pragma once

namespace tg::docview {

struct PageMetrics {
  int paperWidthMm = 0;  // printable width, mm
  int paperHeightMm = 0;
  int physicalWidth = 0;  // the whole sheet, device pixels
  int physicalHeight = 0;
  int offsetX = 0;  // printable origin from the sheet's corner, device pixels
  int offsetY = 0;
};

// The metrics of a sheet of `sheetWidthMm` × `sheetHeightMm` whose printable
// area starts at (`printableLeftMm`, `printableTopMm`) and measures
// `printableWidthMm` × `printableHeightMm`, on a device of `dpiX` × `dpiY`
// dots per inch; every value rounded to the nearest whole unit.
PageMetrics ComputePageMetrics(double sheetWidthMm, double sheetHeightMm, double printableLeftMm,
                               double printableTopMm, double printableWidthMm,
                               double printableHeightMm, int dpiX, int dpiY);

}  // namespace tg::docview
