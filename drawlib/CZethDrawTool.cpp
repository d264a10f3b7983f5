/*
 * Turns drawing calls given in the caller's units into device-context calls: scales and offsets
 * are applied and the results rounded to int, then the work is passed to m_pDC. Initialize sets
 * the viewport origin, installs default pen, font and brush and remembers what they replaced; the
 * setters swap in new objects, and Finalize puts the remembered ones back. Scales, offsets and
 * origin are shared state that Initialize already uses, so they are set before it. Point arrays
 * pass through one reused buffer. Text calls also apply a vertical shift that SetTextAlignEx
 * computes and SetTextAlign clears.
 */
#include "drawlib/CZethDrawTool.h"

#include "common/text.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

using namespace zeth;

namespace {

// Truncation toward zero, saturated at the int32 range; NaN gives 0.
int truncSat(double v) {
  // NaN has to be caught first: it fails both range tests below, and converting it to int is
  // undefined behaviour.
  if (std::isnan(v)) return 0;
  // Both limits are exact as doubles, so whatever passes the two tests fits in an int; infinities
  // end up at the limits as well.
  if (v >= 2147483647.0) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Longest run of points handed to the device in one Polyline call, and the
// stride between pieces (each piece also takes the next piece's first point).
constexpr int kPolylinePiece = 15000;

}  // namespace

CZethDrawTool* CreateDrawTool(QWidget* wnd, Dc* dc) {
  // The nothrow form gives null instead of throwing std::bad_alloc, so the caller has to test the
  // result.
  return new (std::nothrow) CZethDrawTool(wnd, dc);
}

void DestroyDrawTool(void* tool) {
  // The pointer must be the one CreateDrawTool returned, because the cast from void* cannot check
  // its type. The unique_ptr deletes the tool as the function ends; null is accepted and does
  // nothing.
  std::unique_ptr<CZethDrawTool> owned(static_cast<CZethDrawTool*>(tool));
}

// The holders delete their handles here without selecting the caller's objects back into the
// device context, which is why Finalize comes first.
CZethDrawTool::~CZethDrawTool() = default;

// --- Mapping ------------------------------------------------------------------------

int CZethDrawTool::RoundingOff(double x) {
  // The half is added away from zero before truncation: 2.5 becomes 3.0 and gives 3, −2.5 becomes
  // −3.0 and gives −3.
  return truncSat(x >= 0 ? x + 0.5 : x - 0.5);
}

int CZethDrawTool::mapX(int x) const { return RoundingOff(x * m_dScaleFactX + m_dOffsetX); }
int CZethDrawTool::mapY(int y) const { return RoundingOff(y * m_dScaleFactY + m_dOffsetY); }

RECT CZethDrawTool::mapRect(const RECT& rc) const {
  // Corners are mapped one by one, so a negative scale turns an ordered rectangle into one with
  // left > right or top > bottom. Callers that need ordered sides swap them afterwards.
  return RECT{mapX(rc.left), mapY(rc.top), mapX(rc.right), mapY(rc.bottom)};
}

// Differs from mapX for negative results: with scale 1 and offset 0, −2.7 gives −2 here, while
// RoundingOff gives −3.
int CZethDrawTool::VtoLP_X(double v) const { return truncSat(m_dScaleFactX * v + 0.5 + m_dOffsetX); }
int CZethDrawTool::VtoLP_Y(double v) const { return truncSat(m_dScaleFactY * v + 0.5 + m_dOffsetY); }

double CZethDrawTool::LPtoV_X(int p) const {
  // Inverse of the mapping before rounding; the test for 0 avoids a division by zero.
  return m_dScaleFactX == 0.0 ? 0.0 : (p - m_dOffsetX) / m_dScaleFactX;
}
double CZethDrawTool::LPtoV_Y(int p) const {
  return m_dScaleFactY == 0.0 ? 0.0 : (p - m_dOffsetY) / m_dScaleFactY;
}

void CZethDrawTool::rotate(double x, double y, double* x2, double* y2, double deg) {
  // acos(−1) is pi. Turning (0, 10) by 90 degrees gives about (−10, 0), which is how Arrow gets
  // its direction from an angle measured from +y.
  const double rad = deg * std::acos(-1.0) / 180.0;
  *x2 = x * std::cos(rad) - y * std::sin(rad);
  *y2 = x * std::sin(rad) + y * std::cos(rad);
}

CPoint CZethDrawTool::GetCurrentPosition() const {
  // The device context holds the position in mapped units, so it is mapped back here. Since
  // mapping rounds, the result can differ from the point last given to MoveTo or LineTo when a
  // scale is below 1.
  const POINT p = m_pDC->GetCurrentPosition();
  return CPoint(m_dScaleFactX == 0.0 ? 0 : RoundingOff(LPtoV_X(p.x)),
                m_dScaleFactY == 0.0 ? 0 : RoundingOff(LPtoV_Y(p.y)));
}

COLORREF CZethDrawTool::GetPenColor() const {
  LOGPEN lp;
  // Without a pen the handle is null, GetObject reports 0 and the colour falls back to 0.
  if (!m_pDC->GetObject(m_Pen.GetSafeHandle(), &lp)) return 0;
  return lp.lopnColor;
}

// --- Life cycle ---------------------------------------------------------------------

void CZethDrawTool::Initialize(RECT* rc, int mode) {
  POINT previous;
  if (mode == 1) {
    // The sign is changed in the stored scale itself, so the y scale must be set before this call;
    // a later SetScaleFactY replaces the negated value.
    m_dScaleFactY *= -1.0;
    previous = m_pDC->SetViewportOrg(m_nOrgX, m_nOrgY);
  } else if (mode == 2) {
    // A null rc counts as a bottom of 0, which leaves the origin at (OrgX, OrgY).
    previous = m_pDC->SetViewportOrg(m_nOrgX, m_nOrgY + (rc ? rc->bottom : 0));
  } else {
    previous = m_pDC->SetViewportOrg(0, 0);
  }
  // A second call keeps what the first saved, so that Finalize still gives
  // the device context back as it was.
  if (!m_bInitialized) m_ptSavedViewportOrg = previous;

  m_LogBrush = LOGBRUSH{BS_NULL, 0xFFFFFF, 0};

  // On a repeated call the tool's own pen is still selected. The saved pen goes back first because
  // GDI objects must not be deleted while selected.
  if (m_bInitialized) m_pDC->SelectObject(m_pOldPen);
  m_Pen.DeleteObject();
  const HPEN pen = m_pDC->CreatePen(PS_SOLID, 0, 0);
  // Attach also records the device context, which the holder needs later to delete the handle.
  m_Pen.Attach(m_pDC, pen);
  if (m_bInitialized)
    m_pDC->SelectObject(pen);
  else
    m_pOldPen = m_pDC->SelectObject(pen);

  // The null face keeps the face of the font selected now, and the height is 50 · m_dScaleFact, so
  // that scale must already be set. The font this replaces is saved in m_pOldFont by
  // setFontScaled.
  SetFont(50, 0.0, nullptr, 0.0);
  m_pDC->GetObject(m_Font.GetSafeHandle(), &m_LogFont);

  if (m_bInitialized) m_pDC->SelectObject(m_pOldBrush);
  m_Brush.DeleteObject();
  // Built from the hollow brush description set above, so shapes are outlined but not filled until
  // SetBrush is called.
  const HBRUSH brush = m_pDC->CreateBrushIndirect(m_LogBrush);
  m_Brush.Attach(m_pDC, brush);
  if (m_bInitialized)
    m_pDC->SelectObject(brush);
  else
    m_pOldBrush = m_pDC->SelectObject(brush);

  m_pDC->SetTextColor(0);
  m_pDC->SetBkMode(TRANSPARENT);
  m_pDC->SetTextAlign(TA_LEFT | TA_TOP);
  m_bInitialized = true;
}

void CZethDrawTool::Finalize() {
  // For each object the saved one is selected before the tool's own is deleted, since a selected
  // object must not be deleted. Clearing the saved handle afterwards lets the next Initialize or
  // setter save a fresh one.
  if (m_pOldPen) m_pDC->SelectObject(m_pOldPen);
  m_Pen.DeleteObject();
  m_pOldPen = nullptr;
  if (m_pOldFont) m_pDC->SelectObject(m_pOldFont);
  m_Font.DeleteObject();
  m_pOldFont = nullptr;
  if (m_pOldBrush) m_pDC->SelectObject(m_pOldBrush);
  m_Brush.DeleteObject();
  m_pOldBrush = nullptr;
  m_pDC->SetViewportOrg(m_ptSavedViewportOrg.x, m_ptSavedViewportOrg.y);
  m_bInitialized = false;
}

// --- Pens, brushes, fonts ---------------------------------------------------------

void CZethDrawTool::SetPen(int style, int width, COLORREF colour) {
  // The saved pen takes the place of the tool's pen, so that the latter is no longer selected when
  // it is deleted.
  if (m_pOldPen) m_pDC->SelectObject(m_pOldPen);
  m_Pen.DeleteObject();
  const HPEN pen = m_pDC->CreatePen(style, width, colour);
  m_Pen.Attach(m_pDC, pen);
  const HGDIOBJ previous = m_pDC->SelectObject(pen);
  // Before Initialize nothing is saved yet: keep what the pen replaced.
  if (!m_pOldPen) m_pOldPen = previous;
}

void CZethDrawTool::SetBrush(UINT style, COLORREF colour, LONG hatch) {
  if (m_pOldBrush) m_pDC->SelectObject(m_pOldBrush);
  m_Brush.DeleteObject();
  m_LogBrush = LOGBRUSH{style, colour, hatch};
  const HBRUSH brush = m_pDC->CreateBrushIndirect(m_LogBrush);
  m_Brush.Attach(m_pDC, brush);
  // The saved brush was selected back above, so SelectObject returns that same brush and
  // m_pOldBrush still names the caller's, however often SetBrush runs.
  m_pOldBrush = m_pDC->SelectObject(brush);
}

void CZethDrawTool::setFontScaled(int height, double scale, double escapementDeg, const char* face,
                                  double orientationDeg) {
  // The face is read before the saved font is selected back; read later, a null face would yield
  // the face of the caller's font instead of the tool's current one.
  const std::string faceName = face ? std::string(face) : m_pDC->GetTextFace();
  if (m_pOldFont) m_pDC->SelectObject(m_pOldFont);
  m_Font.DeleteObject();
  // Angles are passed in tenths of a degree, so 45.5 degrees becomes 455. The height is rounded
  // after scaling: 50 at scale 0.5 gives 25.
  const HFONT font = m_pDC->CreateFont(
      RoundingOff(height * scale), 0, truncSat(escapementDeg * 10), truncSat(orientationDeg * 10),
      m_nFontWeight, static_cast<DWORD>(m_nFontItalic & 0xFF), 0, 0, SHIFTJIS_CHARSET, OUT_TT_PRECIS,
      CLIP_LH_ANGLES, DEFAULT_QUALITY, 0, faceName.c_str());
  m_Font.Attach(m_pDC, font);
  m_pOldFont = m_pDC->SelectObject(font);
}

void CZethDrawTool::SetFont(int height, double escapementDeg, const char* face,
                            double orientationDeg) {
  setFontScaled(height, m_dScaleFact, escapementDeg, face, orientationDeg);
}

void CZethDrawTool::SetFont2(int height, double escapementDeg, const char* face,
                             double orientationDeg) {
  // m_dScaleFact2 starts at 0 and takes over the first SetScaleFact value, so one of the two scale
  // setters has to run before this or the height comes out as 0.
  setFontScaled(height, m_dScaleFact2, escapementDeg, face, orientationDeg);
}

void CZethDrawTool::SetPointFont(int points, double escapementDeg, const char* face,
                                 double orientationDeg) {
  // Inches are points / 72, times 2.54 gives centimetres, times 100 gives tenths of a millimetre.
  // 10 points give 35.27…, truncated to 35.
  SetFont(truncSat(points * 2.54 / 72 * 100), escapementDeg, face, orientationDeg);
}

// The framework's point-font construction: lfHeight in tenths of a point,
// turned into device units at LOGPIXELSY and then into logical units.
HFONT CZethDrawTool::createPointFontIndirect(const LOGFONTA& lf) {
  LOGFONTA font = lf;
  // 720 is 72 points per inch times ten. At 96 dots per inch, a height of 120 (12 points) gives 96
  // · 120 / 720 = 16 device units.
  POINT pt{0, MulDiv(m_pDC->GetDeviceCaps(LOGPIXELSY), lf.lfHeight, 720)};
  // The origin is converted along with the height so that subtracting the two removes any shift of
  // the coordinate system and leaves a pure length.
  POINT origin{0, 0};
  m_pDC->DPtoLP(&pt);
  m_pDC->DPtoLP(&origin);
  // A negative lfHeight asks GDI for a character height rather than a cell height; abs keeps the
  // sign right when the y axis is flipped.
  font.lfHeight = -std::abs(pt.y - origin.y);
  return m_pDC->CreateFontIndirect(font);
}

LOGFONTA* CZethDrawTool::SetPointFont0(int tenthPoints, double escapementDeg, const char* face,
                                       double orientationDeg) {
  const std::string faceName = face ? std::string(face) : m_pDC->GetTextFace();
  // Taken before anything is reselected, so that the returned description is that of the font in
  // use when the call was made. The next call overwrites it.
  m_pDC->GetObject(m_pDC->GetCurrentObject(OBJ_FONT), &m_PrevLogFont);
  if (m_pOldFont) m_pDC->SelectObject(m_pOldFont);
  m_Font.DeleteObject();

  LOGFONTA request;
  request.lfHeight = tenthPoints;
  request.lfCharSet = DEFAULT_CHARSET;
  // At most LF_FACESIZE − 1 bytes are copied, which leaves room for the terminating zero.
  const std::size_t n = std::min<std::size_t>(faceName.size(), LF_FACESIZE - 1);
  std::copy_n(faceName.data(), n, request.lfFaceName);
  // This first font serves to obtain a description for the face, which is read back into m_LogFont
  // and then adjusted.
  const HFONT temporary = createPointFontIndirect(request);
  m_pDC->GetObject(temporary, &m_LogFont);

  // The height read back is that of the finished font; it is set to tenths of a point again
  // because createPointFontIndirect expects that unit.
  m_LogFont.lfHeight = tenthPoints;
  m_LogFont.lfWeight = m_nFontWeight;
  m_LogFont.lfItalic = static_cast<BYTE>(m_nFontItalic & 0xFF);
  m_LogFont.lfEscapement = truncSat(escapementDeg * 10);
  m_LogFont.lfOrientation = truncSat(orientationDeg * 10);
  const HFONT font = createPointFontIndirect(m_LogFont);
  m_Font.Attach(m_pDC, font);
  m_pOldFont = m_pDC->SelectObject(font);
  // The temporary font was not selected, so it can be deleted directly.
  m_pDC->DeleteObject(temporary);
  return &m_PrevLogFont;
}

// --- Device-context settings --------------------------------------------------------

UINT CZethDrawTool::SetTextAlign(UINT align) {
  // A shift left over from SetTextAlignEx would otherwise still move text drawn with the new
  // alignment.
  m_nTextYShift = 0;
  return m_pDC->SetTextAlign(align);
}

UINT CZethDrawTool::SetTextAlignEx(UINT align) {
  // TA_BASELINE shares a bit with TA_BOTTOM, so the whole mask is compared; a plain non-zero test
  // would treat TA_BOTTOM as baseline.
  if ((align & TA_BASELINE) != TA_BASELINE) return SetTextAlign(align);
  const double h = GetTextHeightA("dummy");
  // Multiplying by m_dScaleFact undoes the division in GetTextHeightA, so the shift is in
  // device-context units. An extent of 20 gives −10, and the text members subtract it, which moves
  // text by +10 in Y. The shift is measured with the current font, so choose the font first.
  m_nTextYShift = -RoundingOff(0.5 * h * m_dScaleFact);
  return m_pDC->SetTextAlign(align & ~TA_BASELINE);
}

int CZethDrawTool::ExcludeClipRect(int l, int t, int r, int b) {
  return m_pDC->ExcludeClipRect(mapX(l), mapY(t), mapX(r), mapY(b));
}
int CZethDrawTool::ExcludeClipRect(const RECT* rc) {
  // The rectangle overloads from here to Rectangle read rc directly; it must not be null.
  return ExcludeClipRect(rc->left, rc->top, rc->right, rc->bottom);
}
int CZethDrawTool::IntersectClipRect(int l, int t, int r, int b) {
  return m_pDC->IntersectClipRect(mapX(l), mapY(t), mapX(r), mapY(b));
}
int CZethDrawTool::IntersectClipRect(const RECT* rc) {
  return IntersectClipRect(rc->left, rc->top, rc->right, rc->bottom);
}

// --- Lines, curves, areas -------------------------------------------------------------

CPoint CZethDrawTool::MoveTo(int x, int y) { return m_pDC->MoveTo(mapX(x), mapY(y)); }

CPoint CZethDrawTool::MoveTo2(int x, int y) {
  // m_dScaleFact replaces both axis scales, so a y scale negated by Initialize has no effect here,
  // while the offsets still apply. Pair this with LineTo2 rather than LineTo to keep both ends in
  // the same mapping.
  return m_pDC->MoveTo(RoundingOff(x * m_dScaleFact + m_dOffsetX),
                       RoundingOff(y * m_dScaleFact + m_dOffsetY));
}

BOOL CZethDrawTool::LineTo(int x, int y) { return m_pDC->LineTo(mapX(x), mapY(y)); }

BOOL CZethDrawTool::LineTo2(int x, int y) {
  return m_pDC->LineTo(RoundingOff(x * m_dScaleFact + m_dOffsetX),
                       RoundingOff(y * m_dScaleFact + m_dOffsetY));
}

BOOL CZethDrawTool::Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  // The first four values bound the full ellipse; the last two points need not lie on it, since
  // GDI uses the rays from its centre through them to find where the arc starts and ends.
  return m_pDC->Arc(mapX(l), mapY(t), mapX(r), mapY(b), mapX(x3), mapY(y3), mapX(x4), mapY(y4));
}
BOOL CZethDrawTool::Arc(const RECT* rc, POINT s, POINT e) {
  return Arc(rc->left, rc->top, rc->right, rc->bottom, s.x, s.y, e.x, e.y);
}
BOOL CZethDrawTool::ArcTo(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  // Unlike Arc, GDI's ArcTo first draws a line from the current position to the start of the arc
  // and leaves the position at its end.
  return m_pDC->ArcTo(mapX(l), mapY(t), mapX(r), mapY(b), mapX(x3), mapY(y3), mapX(x4), mapY(y4));
}
BOOL CZethDrawTool::ArcTo(const RECT* rc, POINT s, POINT e) {
  return ArcTo(rc->left, rc->top, rc->right, rc->bottom, s.x, s.y, e.x, e.y);
}
BOOL CZethDrawTool::Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  return m_pDC->Pie(mapX(l), mapY(t), mapX(r), mapY(b), mapX(x3), mapY(y3), mapX(x4), mapY(y4));
}
BOOL CZethDrawTool::Pie(const RECT* rc, POINT s, POINT e) {
  return Pie(rc->left, rc->top, rc->right, rc->bottom, s.x, s.y, e.x, e.y);
}
BOOL CZethDrawTool::Ellipse(int l, int t, int r, int b) {
  return m_pDC->Ellipse(mapX(l), mapY(t), mapX(r), mapY(b));
}
BOOL CZethDrawTool::Ellipse(const RECT* rc) { return Ellipse(rc->left, rc->top, rc->right, rc->bottom); }
BOOL CZethDrawTool::Rectangle(int l, int t, int r, int b) {
  return m_pDC->Rectangle(mapX(l), mapY(t), mapX(r), mapY(b));
}
BOOL CZethDrawTool::Rectangle(const RECT* rc) {
  return Rectangle(rc->left, rc->top, rc->right, rc->bottom);
}
BOOL CZethDrawTool::Rectangle(POINT a, POINT b) { return Rectangle(a.x, a.y, b.x, b.y); }

BOOL CZethDrawTool::AngleArc(int x, int y, int r, float startDeg, float sweepDeg) {
  // There is one radius for both axes, so it takes m_dScaleFact, which should match the size of
  // the axis scales if the arc is to meet other shapes.
  return m_pDC->AngleArc(mapX(x), mapY(y), RoundingOff(r * m_dScaleFact), startDeg, sweepDeg);
}

BOOL CZethDrawTool::ExtFloodFill(int x, int y, COLORREF colour, UINT type) {
  return m_pDC->ExtFloodFill(mapX(x), mapY(y), colour, type);
}

BOOL CZethDrawTool::DrawIcon(int x, int y, HICON icon) {
  return m_pDC->DrawIcon(mapX(x), mapY(y), icon);
}

BOOL CZethDrawTool::DrawDragRect(const RECT* rc, SIZE size, const RECT* last, SIZE lastSize,
                                 CBrush* brush, CBrush* lastBrush) {
  return m_pDC->DrawDragRect(rc, size, last, lastSize, brush ? brush->GetSafeHandle() : nullptr,
                             lastBrush ? lastBrush->GetSafeHandle() : nullptr);
}

const POINT* CZethDrawTool::mapPoints(const POINT* pts, int count) {
  // The returned pointer refers to this shared buffer and holds until the next mapPoints call,
  // which may move or overwrite it. count must not be negative; the callers reject anything below
  // 2, apart from Polyline's own pieces.
  m_mapped.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) m_mapped[i] = POINT{mapX(pts[i].x), mapY(pts[i].y)};
  return m_mapped.data();
}

BOOL CZethDrawTool::Polyline(const POINT* pts, int count) {
  if (!pts || count < 2) return 0;
  if (count <= kPolylinePiece) return m_pDC->Polyline(mapPoints(pts, count), count);
  // Pieces of 15000 points, each but the last with the next piece's first
  // point as well, so that they join. A last piece of one point draws nothing
  // and does not make the whole call fail.
  const int pieces = (count + kPolylinePiece - 1) / kPolylinePiece;
  BOOL ok = 1;
  for (int i = 0; i < pieces; ++i) {
    const int first = i * kPolylinePiece;
    // For 40000 points there are 3 pieces: points 0 to 15000, 15000 to 30000, and 30000 to 39999.
    // The shared end points close the gaps between pieces.
    const int last = std::min(count - 1, (i + 1) * kPolylinePiece - 1) + (i + 1 < pieces ? 1 : 0);
    const int n = last - first + 1;
    const BOOL r = m_pDC->Polyline(mapPoints(pts + first, n), n);
    // With 30001 points the third piece is point 30000 alone; the second piece has already drawn
    // up to it, so its result is ignored.
    if (n >= 2 && !r) ok = 0;
  }
  return ok;
}

BOOL CZethDrawTool::PolylineTo(const POINT* pts, int count) {
  if (!pts || count < 2) return 0;
  return m_pDC->PolylineTo(mapPoints(pts, count), count);
}

BOOL CZethDrawTool::PolyBezier(const POINT* pts, int count) {
  if (!pts || count < 2) return 0;
  // GDI expects one start point plus three for each curve, so 4, 7, 10 and so on. That is left to
  // the caller, as this code checks just the lower limit.
  return m_pDC->PolyBezier(mapPoints(pts, count), count);
}

BOOL CZethDrawTool::PolyBezierTo(const POINT* pts, int count) {
  if (!pts || count < 2) return 0;
  // Here the current position is the start point, so the count should be a multiple of three.
  return m_pDC->PolyBezierTo(mapPoints(pts, count), count);
}

BOOL CZethDrawTool::Polygon(const POINT* pts, int count) {
  if (!pts || count < 2) return 0;
  return m_pDC->Polygon(mapPoints(pts, count), count);
}

BOOL CZethDrawTool::PolyDraw(const POINT* pts, const BYTE* types, int count) {
  if (!pts || !types || count < 2) return 0;
  // types runs parallel to pts, one entry for each point, and is passed on unchanged.
  return m_pDC->PolyDraw(mapPoints(pts, count), types, count);
}

BOOL CZethDrawTool::PolyPolyline(const POINT* pts, const DWORD* counts, int count) {
  if (!pts || !counts || count < 2) return 0;
  // The sum is kept in 64 bits so that large counts do not wrap before the limit is tested. pts
  // must hold as many points as all the counts together.
  long long total = 0;
  for (int i = 0; i < count; ++i) total += counts[i];
  if (total > std::numeric_limits<int>::max()) return 0;
  return m_pDC->PolyPolyline(mapPoints(pts, static_cast<int>(total)), counts, count);
}

BOOL CZethDrawTool::Circle(int x, int y, int r) {
  const double s = r * m_dScaleFact;
  const double cx = x * m_dScaleFactX + m_dOffsetX, cy = y * m_dScaleFactY + m_dOffsetY;
  // Each edge is rounded from the unrounded centre. With centre 5.0 and scaled radius 1.5, the x
  // edges 3.5 and 6.5 become 4 and 7. One radius for both axes keeps the shape a circle even if
  // the axis scales differ.
  return m_pDC->Ellipse(RoundingOff(cx - s), RoundingOff(cy - s), RoundingOff(cx + s),
                        RoundingOff(cy + s));
}

BOOL CZethDrawTool::Circle2(int x, int y, int r) {
  // 64-bit values keep the additions below from overflowing; truncSat then brings the edges back
  // into int range.
  const long long X = mapX(x), Y = mapY(y);
  return m_pDC->Ellipse(truncSat(X - r), truncSat(Y - r), truncSat(X + r), truncSat(Y + r));
}

BOOL CZethDrawTool::Circle3(int x, int y, int r) {
  const double cx = x * m_dScaleFactX + m_dOffsetX, cy = y * m_dScaleFactY + m_dOffsetY;
  // The extra unit makes up for GDI leaving the right and bottom edges out of a bounding box:
  // centre 5.0 and radius 3 give 2 and 9.
  return m_pDC->Ellipse(RoundingOff(cx - r), RoundingOff(cy - r), RoundingOff(cx + r + 1),
                        RoundingOff(cy + r + 1));
}

BOOL CZethDrawTool::Arch(int x, int y, int r, double deg1, double deg2) {
  double ax, ay, bx, by;
  // Start and end are the point (r, 0) turned by each angle. For centre (100, 100), r 50 and
  // angles 0 and 90 they are (150, 100) and (100, 150).
  rotate(r, 0, &ax, &ay, deg1);
  rotate(r, 0, &bx, &by, deg2);
  // The box is worked out in double, which avoids int overflow, and min and max keep its sides in
  // order for a negative radius too. It is still in drawing units; Arc does the mapping.
  const int l = truncSat(std::min(double(x) - r, double(x) + r));
  const int rt = truncSat(std::max(double(x) - r, double(x) + r));
  const int t = truncSat(std::min(double(y) - r, double(y) + r));
  const int b = truncSat(std::max(double(y) - r, double(y) + r));
  return Arc(l, t, rt, b, truncSat(x + ax), truncSat(y + ay), truncSat(x + bx), truncSat(y + by));
}

CPoint CZethDrawTool::DrawTick(int x, int y, int len, int horizontal) {
  return DrawTick2(mapX(x), mapY(y), len, horizontal);
}

CPoint CZethDrawTool::DrawTick2(int x, int y, int len, int horizontal) {
  // The length is already in device-context units here and is added after mapping, so the tick's
  // size and direction do not follow the axis scales. The sum is made in 64 bits and saturated.
  const long long d = RoundingOff(len * m_dScaleFact);
  m_pDC->MoveTo(x, y);
  if (horizontal == 0)
    m_pDC->LineTo(x, truncSat(static_cast<double>(y + d)));
  else
    m_pDC->LineTo(truncSat(static_cast<double>(x + d)), y);
  // LineTo has moved the current position to the tick's end, so reading it back gives the end in
  // drawing coordinates, ready for placing a label.
  return GetCurrentPosition();
}

int CZethDrawTool::FillRect(const RECT* rc, CBrush* brush) {
  if (!rc) return 0;
  const RECT m = mapRect(*rc);
  return m_pDC->FillRect(&m, brush ? brush->GetSafeHandle() : nullptr);
}

int CZethDrawTool::FrameRect(const RECT* rc, CBrush* brush) {
  if (!rc) return 0;
  RECT m = mapRect(*rc);
  // A negative scale reverses the mapped sides, so they are put in order before the frame is
  // drawn.
  if (m.left > m.right) std::swap(m.left, m.right);
  if (m.top > m.bottom) std::swap(m.top, m.bottom);
  return m_pDC->FrameRect(&m, brush ? brush->GetSafeHandle() : nullptr);
}

BOOL CZethDrawTool::InvertRect(const RECT* rc) {
  if (!rc) return 0;
  const RECT m = mapRect(*rc);
  return m_pDC->InvertRect(&m);
}

void CZethDrawTool::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
  // The size is rounded separately from the corner, so the far edge can differ from a mapped x +
  // cx: at scale 0.5, x = 1 and cx = 1 give corner 1 and width 1, thus edge 2, while mapX(2) is 1.
  m_pDC->FillSolidRect(mapX(x), mapY(y), RoundingOff(cx * m_dScaleFactX),
                       RoundingOff(cy * m_dScaleFactY), colour);
}

void CZethDrawTool::FillSolidRect(const RECT* rc, COLORREF colour) {
  if (!rc) return;
  RECT r = *rc;
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  // The differences are taken in double because right − left can exceed the int range. The swap
  // happens before mapping, so a negative scale still yields a negative size.
  FillSolidRect(r.left, r.top, truncSat(double(r.right) - r.left), truncSat(double(r.bottom) - r.top),
                colour);
}

void CZethDrawTool::Arrow(int x, int y, int len, double angleDeg, int headLen, double headAngleDeg,
                          int type) {
  const double a = angleDeg, h = headAngleDeg, H = headLen;
  // A head angle of 90° or more has no side length.
  if (!(std::abs(h) < 90.0)) return;
  const double pi = std::acos(-1.0);
  // Type 12 splits into position 1 and form 2. A negative type such as −5 gives position 0 and
  // form −5, which the range test rejects.
  const int position = type / 10;
  const int form = type - 10 * position;
  if (position < 0 || position > 2 || form < 0 || form > 2) return;

  double vx, vy;
  // Angle 0 points along +y, so the shaft is the vector (0, len) turned by the angle.
  rotate(0, len, &vx, &vy, a);
  const POINT S{x, y};
  const POINT F{RoundingOff(x + vx), RoundingOff(y + vy)};
  // headLen is measured along the shaft, so the slanted side is longer by 1 / cos(h): length 10 at
  // 60 degrees gives sides of 20.
  const double L = H / std::cos(h * pi / 180.0);
  double p1x, p1y, p2x, p2y;
  const double side = position == 1 ? -L : L;  // backward sides for a head at the far end
  rotate(0, side, &p1x, &p1y, a - h);
  rotate(0, side, &p2x, &p2y, a + h);
  // Offsets are added in double and rounded once, so errors do not build up from one corner to the
  // next.
  auto at = [](double bx, double by, double dx, double dy) {
    return POINT{RoundingOff(bx + dx), RoundingOff(by + dy)};
  };

  if (form == 0) {
    MoveTo(S);
    LineTo(F);
    // Position 2 matches neither branch, which leaves the bare shaft.
    if (position == 0) {
      MoveTo(S);
      LineTo(at(x, y, p1x, p1y));
      MoveTo(S);
      LineTo(at(x, y, p2x, p2y));
    } else if (position == 1) {
      // The head starts from the unrounded far end, so the rounding already done in F is not
      // carried into its corners.
      const double fx = x + vx, fy = y + vy;
      MoveTo(F);
      LineTo(at(fx, fy, p1x, p1y));
      MoveTo(F);
      LineTo(at(fx, fy, p2x, p2y));
    }
    return;
  }
  if (form == 1) {
    MoveTo(S);
    LineTo(F);
    // The start point is repeated to close the triangle explicitly; Polygon fills it with the
    // selected brush.
    const POINT head[4] = {S, at(x, y, p1x, p1y), at(x, y, p2x, p2y), S};
    Polygon(head, 4);
    return;
  }
  // The angle is halved to find where the shaft meets the head's base. With length 10 and angle 60
  // the base reaches 17.3 to each side and the shaft 5.8.
  const double L2 = H / std::cos(h / 2 * pi / 180.0);
  double q1x, q1y, q2x, q2y, q3x, q3y;
  rotate(0, L2, &q1x, &q1y, a - h / 2);
  rotate(0, L2, &q2x, &q2y, a + h / 2);
  // q3 is the middle of the head's base. Adding v − q3 to q1 and q2 slides them along the shaft
  // from the base to the far end, which gives the two tail corners.
  rotate(0, H, &q3x, &q3y, a);
  // The outline runs from the tip to one base corner, in to the shaft, along it and across the
  // tail, then back up the other side to the tip.
  const POINT outline[8] = {S,
                            at(x, y, p1x, p1y),
                            at(x, y, q1x, q1y),
                            at(x, y, vx - q3x + q1x, vy - q3y + q1y),
                            at(x, y, vx - q3x + q2x, vy - q3y + q2y),
                            at(x, y, q2x, q2y),
                            at(x, y, p2x, p2y),
                            S};
  Polygon(outline, 8);
}

// --- Text ---------------------------------------------------------------------------

std::string CZethDrawTool::narrow(const wchar_t* text) {
  if (!text) return {};
  // toStdString yields UTF-8, the encoding the narrow text members expect.
  return QString::fromWCharArray(text).toStdString();
}

BOOL CZethDrawTool::TextOutA(int x, int y, const char* text) {
  // The shift is subtracted after mapping, as it is already in device-context units; double
  // arithmetic avoids int overflow. Null text is drawn as an empty string.
  return m_pDC->TextOut(mapX(x), truncSat(static_cast<double>(mapY(y)) - m_nTextYShift),
                        text ? text : "");
}

BOOL CZethDrawTool::TextOutW(int x, int y, const wchar_t* text) {
  // The temporary string lives until the full expression ends, so the pointer stays valid
  // throughout the call.
  return TextOutA(x, y, narrow(text).c_str());
}

int CZethDrawTool::DrawTextA(const char* text, RECT* rc, UINT format) {
  if (!rc) return 0;
  // DrawText works on this copy, so a rectangle it computes, as with DT_CALCRECT, does not reach
  // the caller; the returned height does.
  RECT copy = mapRect(*rc);
  copy.top = truncSat(static_cast<double>(copy.top) - m_nTextYShift);
  copy.bottom = truncSat(static_cast<double>(copy.bottom) - m_nTextYShift);
  return m_pDC->DrawText(text ? text : "", &copy, format);
}

int CZethDrawTool::DrawTextW(const wchar_t* text, RECT* rc, UINT format) {
  return DrawTextA(narrow(text).c_str(), rc, format);
}

double CZethDrawTool::GetTextWidthA(const char* text) {
  // Fonts are created with heights scaled by m_dScaleFact, so dividing the extent by it returns to
  // drawing units: an extent of 40 at scale 0.5 is 80.
  return m_pDC->GetTextExtent(text ? text : "").cx / m_dScaleFact;
}
double CZethDrawTool::GetTextWidthW(const wchar_t* text) {
  return GetTextWidthA(narrow(text).c_str());
}
double CZethDrawTool::GetTextHeightA(const char* text) {
  return m_pDC->GetTextExtent(text ? text : "").cy / m_dScaleFact;
}
double CZethDrawTool::GetTextHeightW(const wchar_t* text) {
  return GetTextHeightA(narrow(text).c_str());
}

double CZethDrawTool::GetCharWidthA(const char* text) {
  // The code page 932 byte count is the display width.
  const int bytes = text ? tg::display_width(text) : 0;
  // Covers null and empty text alike and prevents a division by zero below.
  if (bytes == 0) return 0.0;
  return GetTextWidthA(text) / bytes;
}
double CZethDrawTool::GetCharWidthW(const wchar_t* text) {
  return GetCharWidthA(narrow(text).c_str());
}
