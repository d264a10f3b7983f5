// CZethDrawTool: draws on a zeth::Dc in the caller's own drawing coordinates.
//
// Notation: a point (x, y) in drawing units reaches the device context as
//   X = R(x · sx + ox),  Y = R(y · sy + oy)
// with sx, sy = m_dScaleFactX, m_dScaleFactY, ox, oy = m_dOffsetX, m_dOffsetY
// and R the rounding rule of RoundingOff (halves away from zero). Lengths
// (radii, tick lengths, font heights, text extents) use m_dScaleFact alone.
//
// A caller creates a tool for one drawing pass: set origin, scales and
// offsets, Initialize, set pens, brushes and fonts, draw, Finalize, destroy.
// The tool owns one pen, one brush and one font at a time and keeps them
// selected; Finalize gives the device context back as it was.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawlib/DeviceContext.h"

class QWidget;

struct CPoint : zeth::POINT {
  CPoint() = default;
  CPoint(zeth::LONG x_, zeth::LONG y_) : zeth::POINT{x_, y_} {}
  CPoint(const zeth::POINT& p) : zeth::POINT(p) {}  // NOLINT: as the framework converts
};

// A GDI object handle owned by the tool: deleted by DeleteObject or at the end
// of the holder's life.
class CGdiObjectHolder {
 public:
  CGdiObjectHolder() = default;
  CGdiObjectHolder(const CGdiObjectHolder&) = delete;
  CGdiObjectHolder& operator=(const CGdiObjectHolder&) = delete;
  ~CGdiObjectHolder() { DeleteObject(); }
  void Attach(zeth::Dc* dc, zeth::HGDIOBJ object) {
    DeleteObject();
    m_dc = dc;
    m_hObject = object;
  }
  // Deletes the held object on its device context; FALSE when none is held.
  zeth::BOOL DeleteObject() {
    if (!m_hObject || !m_dc) return 0;
    const zeth::BOOL ok = m_dc->DeleteObject(m_hObject);
    m_hObject = nullptr;
    return ok;
  }
  zeth::HGDIOBJ GetSafeHandle() const { return m_hObject; }

 private:
  zeth::Dc* m_dc = nullptr;
  zeth::HGDIOBJ m_hObject = nullptr;
};
class CPen : public CGdiObjectHolder {};
class CBrush : public CGdiObjectHolder {};
class CFont : public CGdiObjectHolder {};

class CZethDrawTool {
 public:
  // The widget is kept and never drawn on; the device context is not owned.
  CZethDrawTool(QWidget* wnd, zeth::Dc* dc) : m_pWnd(wnd), m_pDC(dc) {}
  // Destroys brush, font and pen, in that order (nothing is left after Finalize).
  virtual ~CZethDrawTool();

  // --- Life cycle ---
  // mode 0: viewport origin (0, 0); mode 1: origin (OrgX, OrgY) and the y scale
  // negated; mode 2: origin (OrgX, OrgY + rc->bottom). Then a hollow brush, a
  // black one-pixel pen, SetFont(50, 0, null, 0), black text, TRANSPARENT,
  // TA_LEFT | TA_TOP. A second call keeps what the first saved for Finalize.
  void Initialize(zeth::RECT* rc, int mode);
  // Selects the saved pen, font and brush back, deletes the tool's own and
  // restores the viewport origin saved by Initialize.
  void Finalize();

  // --- Accessors ---
  zeth::Dc* GetDCPointer() const { return m_pDC; }
  void SetOrgX(int x) { m_nOrgX = x; }
  int GetOrgX() const { return m_nOrgX; }
  void SetOrgY(int y) { m_nOrgY = y; }
  int GetOrgY() const { return m_nOrgY; }
  // Also sets the second scale while that is exactly 0.
  void SetScaleFact(double s) {
    m_dScaleFact = s;
    if (m_dScaleFact2 == 0.0) m_dScaleFact2 = s;
  }
  double GetScaleFact() const { return m_dScaleFact; }
  void SetScaleFact2(double s) { m_dScaleFact2 = s; }
  double GetScaleFact2() const { return m_dScaleFact2; }
  void SetScaleFactX(double s) { m_dScaleFactX = s; }
  double GetScaleFactX() const { return m_dScaleFactX; }
  void SetScaleFactY(double s) { m_dScaleFactY = s; }
  double GetScaleFactY() const { return m_dScaleFactY; }
  void SetOffsetX(double o) { m_dOffsetX = o; }
  double GetOffsetX() const { return m_dOffsetX; }
  void SetOffsetY(double o) { m_dOffsetY = o; }
  double GetOffsetY() const { return m_dOffsetY; }
  int GetFontWeight() const { return m_nFontWeight; }
  int SetFontWeight(int w) { return std::exchange(m_nFontWeight, w); }
  int IsFontItalic() const { return m_nFontItalic; }
  int SetFontItalic(int i) { return std::exchange(m_nFontItalic, i); }
  void SetFontStyle(int weight, int italic) {
    m_nFontWeight = weight;
    m_nFontItalic = italic;
  }
  void GetFontStyle(int* weight, int* italic) const {
    *weight = m_nFontWeight;
    *italic = m_nFontItalic;
  }
  CPen* GetPen() { return &m_Pen; }
  CBrush* GetBrush() { return &m_Brush; }
  CFont* GetFont() { return &m_Font; }
  // Colour of the tool's pen (0 when it has none).
  zeth::COLORREF GetPenColor() const;

  // Drawing value → DC coordinate: add one half, then truncate toward zero
  // (−2.7 gives −2); saturated at the int32 range.
  int VtoLP_X(double v) const;
  int VtoLP_Y(double v) const;
  // DC coordinate → drawing value, unrounded; 0 when the scale is 0.
  double LPtoV_X(int p) const;
  double LPtoV_Y(int p) const;
  // Rule R: halves away from zero; saturated at the int32 range, NaN gives 0.
  static int RoundingOff(double x);
  // Turns (x, y) by deg degrees (counterclockwise when y points up).
  static void rotate(double x, double y, double* x2, double* y2, double deg);
  // The device context's current position in drawing coordinates (rule R);
  // an axis with scale 0 gives 0.
  CPoint GetCurrentPosition() const;

  // --- Pens, brushes, fonts ---
  void SetPen(int style, int width, zeth::COLORREF colour);
  void SetBrush(zeth::UINT style, zeth::COLORREF colour, zeth::LONG hatch);
  // Height in drawing units (scaled by m_dScaleFact), angles in degrees; a
  // null face keeps the face of the selected font.
  void SetFont(int height, double escapementDeg, const char* face, double orientationDeg);
  // As SetFont, scaled by m_dScaleFact2.
  void SetFont2(int height, double escapementDeg, const char* face, double orientationDeg);
  // As SetFont with the size in points turned into 0.1 mm (truncated).
  void SetPointFont(int points, double escapementDeg, const char* face, double orientationDeg);
  // A font of tenthPoints / 10 points on this device (unscaled); returns the
  // description of the font it replaced, valid while the tool lives.
  zeth::LOGFONTA* SetPointFont0(int tenthPoints, double escapementDeg, const char* face,
                                double orientationDeg);

  // --- Device-context settings ---
  int SaveDC() { return m_pDC->SaveDC(); }
  int RestoreDC(int saved) { return m_pDC->RestoreDC(saved); }
  zeth::COLORREF SetBkColor(zeth::COLORREF c) { return m_pDC->SetBkColor(c); }
  zeth::COLORREF GetBkColor() const { return m_pDC->GetBkColor(); }
  int SetBkMode(int m) { return m_pDC->SetBkMode(m); }
  int GetBkMode() const { return m_pDC->GetBkMode(); }
  int SetPolyFillMode(int m) { return m_pDC->SetPolyFillMode(m); }
  int GetPolyFillMode() const { return m_pDC->GetPolyFillMode(); }
  int SetROP2(int m) { return m_pDC->SetROP2(m); }
  int GetROP2() const { return m_pDC->GetROP2(); }
  zeth::COLORREF SetTextColor(zeth::COLORREF c) { return m_pDC->SetTextColor(c); }
  zeth::COLORREF GetTextColor() const { return m_pDC->GetTextColor(); }
  int SetArcDirection(int d) { return m_pDC->SetArcDirection(d); }
  int GetArcDirection() const { return m_pDC->GetArcDirection(); }
  // Shift 0, then the alignment; returns the previous alignment.
  zeth::UINT SetTextAlign(zeth::UINT align);
  // With both TA_BASELINE bits: top alignment and a shift of half the height
  // of "dummy", so that text is centred on its point in y-up mappings.
  zeth::UINT SetTextAlignEx(zeth::UINT align);
  int ExcludeClipRect(int l, int t, int r, int b);
  int ExcludeClipRect(const zeth::RECT* rc);
  int IntersectClipRect(int l, int t, int r, int b);
  int IntersectClipRect(const zeth::RECT* rc);

  // --- Lines, curves, areas ---
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(zeth::POINT p) { return MoveTo(p.x, p.y); }
  // Both axes scaled by m_dScaleFact.
  CPoint MoveTo2(int x, int y);
  CPoint MoveTo2(zeth::POINT p) { return MoveTo2(p.x, p.y); }
  zeth::BOOL LineTo(int x, int y);
  zeth::BOOL LineTo(zeth::POINT p) { return LineTo(p.x, p.y); }
  zeth::BOOL LineTo2(int x, int y);
  zeth::BOOL LineTo2(zeth::POINT p) { return LineTo2(p.x, p.y); }
  zeth::BOOL Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
  zeth::BOOL Arc(const zeth::RECT* rc, zeth::POINT start, zeth::POINT end);
  zeth::BOOL ArcTo(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
  zeth::BOOL ArcTo(const zeth::RECT* rc, zeth::POINT start, zeth::POINT end);
  zeth::BOOL Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
  zeth::BOOL Pie(const zeth::RECT* rc, zeth::POINT start, zeth::POINT end);
  zeth::BOOL Ellipse(int l, int t, int r, int b);
  zeth::BOOL Ellipse(const zeth::RECT* rc);
  zeth::BOOL Rectangle(int l, int t, int r, int b);
  zeth::BOOL Rectangle(const zeth::RECT* rc);
  zeth::BOOL Rectangle(zeth::POINT a, zeth::POINT b);
  // Radius scaled by m_dScaleFact; angles unchanged.
  zeth::BOOL AngleArc(int x, int y, int r, float startDeg, float sweepDeg);
  zeth::BOOL ExtFloodFill(int x, int y, zeth::COLORREF colour, zeth::UINT type);
  zeth::BOOL DrawIcon(int x, int y, zeth::HICON icon);
  zeth::BOOL DrawIcon(zeth::POINT p, zeth::HICON icon) { return DrawIcon(p.x, p.y, icon); }
  // Unmapped.
  zeth::BOOL DrawDragRect(const zeth::RECT* rc, zeth::SIZE size, const zeth::RECT* last,
                          zeth::SIZE lastSize, CBrush* brush, CBrush* lastBrush);

  // Point arrays: fewer than 2 points draw nothing and return 0. Polyline
  // hands the device at most 15001 points at a time, the pieces joined; it
  // returns TRUE when every piece of two or more points was drawn.
  zeth::BOOL Polyline(const zeth::POINT* pts, int count);
  zeth::BOOL PolylineTo(const zeth::POINT* pts, int count);
  zeth::BOOL PolyBezier(const zeth::POINT* pts, int count);
  zeth::BOOL PolyBezierTo(const zeth::POINT* pts, int count);
  zeth::BOOL Polygon(const zeth::POINT* pts, int count);
  zeth::BOOL PolyDraw(const zeth::POINT* pts, const zeth::BYTE* types, int count);
  // count is the number of polylines; fewer than 2 draw nothing and return 0.
  zeth::BOOL PolyPolyline(const zeth::POINT* pts, const zeth::DWORD* counts, int count);

  // Radius in drawing units scaled by m_dScaleFact, about the mapped centre.
  zeth::BOOL Circle(int x, int y, int r);
  zeth::BOOL Circle(zeth::POINT p, int r) { return Circle(p.x, p.y, r); }
  // Radius in DC units about the mapped, rounded centre.
  zeth::BOOL Circle2(int x, int y, int r);
  zeth::BOOL Circle2(zeth::POINT p, int r) { return Circle2(p.x, p.y, r); }
  // Radius in DC units about the unrounded centre, one unit wider right and down.
  zeth::BOOL Circle3(int x, int y, int r);
  zeth::BOOL Circle3(zeth::POINT p, int r) { return Circle3(p.x, p.y, r); }
  // The arc of the circle (x, y, r) from deg1 to deg2 (from +x toward +y).
  zeth::BOOL Arch(int x, int y, int r, double deg1, double deg2);
  zeth::BOOL Arch(zeth::POINT p, int r, double deg1, double deg2) {
    return Arch(p.x, p.y, r, deg1, deg2);
  }
  // A tick of len · m_dScaleFact DC units from the mapped point, along +y
  // (horizontal 0) or +x; returns its end in drawing coordinates.
  CPoint DrawTick(int x, int y, int len, int horizontal);
  CPoint DrawTick(zeth::POINT p, int len, int horizontal) {
    return DrawTick(p.x, p.y, len, horizontal);
  }
  // As DrawTick from an unmapped DC point.
  CPoint DrawTick2(int x, int y, int len, int horizontal);
  CPoint DrawTick2(zeth::POINT p, int len, int horizontal) {
    return DrawTick2(p.x, p.y, len, horizontal);
  }

  // Sides mapped, not reordered; a null brush fills nothing.
  int FillRect(const zeth::RECT* rc, CBrush* brush);
  int FillRect2(const zeth::RECT* rc) { return FillRect(rc, &m_Brush); }
  // Sides mapped and reordered.
  int FrameRect(const zeth::RECT* rc, CBrush* brush);
  int FrameRect2(const zeth::RECT* rc) { return FrameRect(rc, &m_Brush); }
  zeth::BOOL InvertRect(const zeth::RECT* rc);
  // Corner mapped; width and height scaled without offsets.
  void FillSolidRect(int x, int y, int cx, int cy, zeth::COLORREF colour);
  // The rectangle reordered in drawing coordinates first.
  void FillSolidRect(const zeth::RECT* rc, zeth::COLORREF colour);

  // A shaft from (x, y) of length len at angleDeg (0 along +y, positive toward
  // −x) with a head of length headLen and half-angle headAngleDeg. type =
  // 10 · position + form: position 0 head at the start, 1 at the far end,
  // 2 shaft alone (line form) or as position 0; form 0 lines, 1 filled head,
  // 2 outline arrow. Other forms, and head angles of 90° or more, draw nothing.
  void Arrow(int x, int y, int len, double angleDeg, int headLen, double headAngleDeg, int type);

  // --- Text (narrow text is UTF-8; wide text is converted to it) ---
  // At (X, Y − m_nTextYShift).
  zeth::BOOL TextOutA(int x, int y, const char* text);
  zeth::BOOL TextOutA(zeth::POINT p, const char* text) { return TextOutA(p.x, p.y, text); }
  zeth::BOOL TextOutW(int x, int y, const wchar_t* text);
  zeth::BOOL TextOutW(zeth::POINT p, const wchar_t* text) { return TextOutW(p.x, p.y, text); }
  // In a mapped copy of rc (its top and bottom lowered by the shift); the
  // caller's rectangle is left as it was. Returns the height DrawText reports.
  int DrawTextA(const char* text, zeth::RECT* rc, zeth::UINT format);
  int DrawTextW(const wchar_t* text, zeth::RECT* rc, zeth::UINT format);
  // Extent in drawing units (divided by m_dScaleFact).
  double GetTextWidthA(const char* text);
  double GetTextWidthW(const wchar_t* text);
  double GetTextHeightA(const char* text);
  double GetTextHeightW(const wchar_t* text);
  // Width per code page 932 byte (display column); 0 for an empty text.
  double GetCharWidthA(const char* text);
  double GetCharWidthW(const wchar_t* text);
  double GetCharHeightA(const char* text) { return GetTextHeightA(text); }
  double GetCharHeightW(const wchar_t* text) { return GetTextHeightW(text); }

 private:
  int mapX(int x) const;
  int mapY(int y) const;
  zeth::RECT mapRect(const zeth::RECT& rc) const;
  void setFontScaled(int height, double scale, double escapementDeg, const char* face,
                     double orientationDeg);
  zeth::HFONT createPointFontIndirect(const zeth::LOGFONTA& lf);
  const zeth::POINT* mapPoints(const zeth::POINT* pts, int count);
  static std::string narrow(const wchar_t* text);

  QWidget* m_pWnd = nullptr;
  zeth::Dc* m_pDC = nullptr;
  CPen m_Pen;
  zeth::HPEN m_pOldPen = nullptr;
  CFont m_Font;
  zeth::HFONT m_pOldFont = nullptr;
  CBrush m_Brush;
  zeth::HBRUSH m_pOldBrush = nullptr;
  int m_nFontWeight = zeth::FW_DONTCARE;
  int m_nFontItalic = 0;
  zeth::LOGBRUSH m_LogBrush{};
  zeth::LOGFONTA m_LogFont{};
  zeth::LOGFONTA m_PrevLogFont{};
  int m_nOrgX = 0;
  int m_nOrgY = 0;
  double m_dScaleFact = 1.0;
  double m_dScaleFact2 = 0.0;
  double m_dScaleFactX = 1.0;
  double m_dScaleFactY = 1.0;
  double m_dOffsetX = 0.0;
  double m_dOffsetY = 0.0;
  int m_nTextYShift = 0;
  zeth::POINT m_ptSavedViewportOrg{};
  bool m_bInitialized = false;        // between Initialize and Finalize
  std::vector<zeth::POINT> m_mapped;  // reused by the point-array members
};

// A new tool for the widget and device context; null when memory runs out.
CZethDrawTool* CreateDrawTool(QWidget* wnd, zeth::Dc* dc);
// Frees a tool made by CreateDrawTool (Finalize it first).
void DestroyDrawTool(void* tool);
