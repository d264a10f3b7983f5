/*
 * Translates the Windows-style numbers of pens, brushes and colours into what Qt's painter takes,
 * and computes raster operations pixel by pixel. The functions keep no changing state, so their
 * results depend on the arguments alone. The dash tables are the one source for both the pixel
 * walker's runs and the painter's pattern.
 */
#include "drawlib/raster.h"

#include <cmath>
#include <limits>

namespace zeth::raster {

LONG saturate(double v) {
  // Comes first because NaN fails every comparison below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(v)) return 0;
  v = v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
  // The limits are tested before the cast, since converting an out-of-range double to an integer
  // is undefined.
  if (v >= 2147483647.0) return std::numeric_limits<LONG>::max();
  if (v <= -2147483648.0) return std::numeric_limits<LONG>::min();
  return static_cast<LONG>(v);
}

// Differs from saturate on negative halves: -2.5 gives -2 here and -3 there.
double pixel(double v) { return std::floor(v + 0.5); }

QColor toQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// COLORREF keeps red in its low byte and QRgb keeps blue there, so the channels are moved one by
// one; alpha is dropped.
COLORREF fromQRgb(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }

Qt::BrushStyle hatchStyle(LONG hatch) {
  switch (hatch) {
    case HS_HORIZONTAL:
      return Qt::HorPattern;
    case HS_VERTICAL:
      return Qt::VerPattern;
    case HS_FDIAGONAL:
      return Qt::FDiagPattern;  // "\": top left to bottom right
    case HS_BDIAGONAL:
      return Qt::BDiagPattern;  // "/": bottom left to top right
    case HS_CROSS:
      return Qt::CrossPattern;
    case HS_DIAGCROSS:
      return Qt::DiagCrossPattern;
    default:
      return Qt::SolidPattern;
  }
}

std::span<const int> dashRuns(UINT style) {
  // Static, because the returned span only points at the runs.
  static const int dash[] = {18, 6}, dot[] = {3, 3}, dashDot[] = {9, 6, 3, 6},
                   dashDotDot[] = {9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH:
      return dash;
    case PS_DOT:
      return dot;
    case PS_DASHDOT:
      return dashDot;
    case PS_DASHDOTDOT:
      return dashDotDot;
    default:
      return {};
  }
}

QList<qreal> dashPattern(UINT style) {
  const std::span<const int> runs = dashRuns(style);
  return QList<qreal>(runs.begin(), runs.end());
}

QRgb ropPixel(int rop, QRgb src, QRgb dst) {
  const quint32 s = src & 0xFFFFFF, d = dst & 0xFFFFFF;
  quint32 r = s;
  switch (rop) {
    case R2_BLACK:
      r = 0;
      break;
    case R2_NOTMERGEPEN:
      r = ~(s | d);
      break;
    case R2_MASKNOTPEN:
      r = ~s & d;
      break;
    case R2_NOTCOPYPEN:
      r = ~s;
      break;
    case R2_MASKPENNOT:
      r = s & ~d;
      break;
    case R2_NOT:
      r = ~d;
      break;
    case R2_XORPEN:
      r = s ^ d;
      break;
    case R2_NOTMASKPEN:
      r = ~(s & d);
      break;
    case R2_MASKPEN:
      r = s & d;
      break;
    case R2_NOTXORPEN:
      r = ~(s ^ d);
      break;
    case R2_NOP:
      r = d;
      break;
    case R2_MERGENOTPEN:
      r = ~s | d;
      break;
    case R2_MERGEPENNOT:
      r = s | ~d;
      break;
    case R2_MERGEPEN:
      r = s | d;
      break;
    case R2_WHITE:
      r = 0xFFFFFF;
      break;
    // R2_COPYPEN also lands here and keeps r = s.
    default:
      break;
  }
  // The complements above set the top byte too, so it is masked off before full alpha is put in:
  // R2_NOT on white gives 0xFF000000.
  return 0xFF000000u | (r & 0xFFFFFF);
}

}  // namespace zeth::raster
