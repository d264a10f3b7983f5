// zeth::Dc: a device context in the manner of the Windows drawing interface,
// drawing through QPainter. The context keeps the interface's object model
// (pens, brushes and fonts as handles, selection returning the previous
// object), its state (colours, modes, alignment, clip, saved states) and its
// mapping from logical to device units. The mapping is done here, not by
// QPainter: the painter's transform stays the identity, and every point that
// reaches it is a whole device pixel, so GDI's pixel rules can be kept:
// lines leave their end point un-inked, rectangles exclude their right and
// bottom edges, dashes belong to one-pixel pens only.
//
// Back ends: ImageDc (QImage), WidgetDc (a widget in its paint event), InfoDc
// (a widget's metrics only), SvgDc (the metafile), PrintDc (QPrinter or
// QPdfWriter, page by page) and RecordingDc (a log of every call, for tests).
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRegion>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawlib/drawing_types.h"

class QIcon;
class QImage;
class QPaintDevice;
class QPainter;
class QPainterPath;
class QPointF;

namespace zeth {

namespace raster {
class DashCursor;
}

// A pen, brush or font; created and owned by one Dc, named by its handle.
struct GdiObject {
  UINT type = 0;  // OBJ_PEN, OBJ_BRUSH or OBJ_FONT
  int id = 0;     // positive for created objects, negative for stock ones
  LOGPEN pen{};
  LOGBRUSH brush{};
  LOGFONTA font{};
};
using HGDIOBJ = GdiObject*;
using HPEN = GdiObject*;
using HBRUSH = GdiObject*;
using HFONT = GdiObject*;
using HICON = const QIcon*;

// What GetDeviceCaps reports; sizes in device pixels.
struct DeviceCaps {
  int technology = DT_RASDISPLAY;
  int width = 0;   // HORZRES
  int height = 0;  // VERTRES
  int dpiX = 96;
  int dpiY = 96;
  int physicalWidth = 0;  // printers only
  int physicalHeight = 0;
  int physicalOffsetX = 0;
  int physicalOffsetY = 0;
  int bitsPixel = 32;
};

// One logged call: its name, the integers that reached the context and any text.
struct DcCall {
  std::string name;
  std::vector<long long> args;
  std::string text;
  // "Name(a, b, c)" with " \"text\"" appended when there is text.
  std::string str() const;
};

class Dc {
 public:
  virtual ~Dc();
  Dc(const Dc&) = delete;
  Dc& operator=(const Dc&) = delete;

  // --- Objects ---
  HPEN CreatePen(int style, int width, COLORREF color);
  HBRUSH CreateSolidBrush(COLORREF color);
  HBRUSH CreateHatchBrush(int hatch, COLORREF color);
  HBRUSH CreateBrushIndirect(const LOGBRUSH& lb);
  HFONT CreateFontIndirect(const LOGFONTA& lf);
  HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                   DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                   DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, const char* face);
  HGDIOBJ GetStockObject(int which);
  // Selects the object and returns the one it replaces; null for a null handle.
  HGDIOBJ SelectObject(HGDIOBJ object);
  // Refuses (FALSE) a stock object and an object selected right now; an object
  // held by a saved state is replaced there by the default of its kind.
  BOOL DeleteObject(HGDIOBJ object);
  HGDIOBJ GetCurrentObject(UINT type) const;
  BOOL GetObject(HGDIOBJ object, LOGPEN* out) const;
  BOOL GetObject(HGDIOBJ object, LOGBRUSH* out) const;
  BOOL GetObject(HGDIOBJ object, LOGFONTA* out) const;
  // Objects created on this context and not yet deleted; type 0 counts all kinds.
  int LiveObjects(UINT type = 0) const;

  // --- State ---
  COLORREF SetTextColor(COLORREF c);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF c);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const;
  int SetROP2(int rop);
  int GetROP2() const;
  int SetArcDirection(int dir);
  int GetArcDirection() const;
  UINT SetTextAlign(UINT align);
  UINT GetTextAlign() const;
  // Saves the state; returns its level (1 for the first).
  int SaveDC();
  // level > 0: back to that level; level < 0: that many levels back (−1 the last).
  BOOL RestoreDC(int level);
  // Clip in logical units; the result is the region type (NULLREGION...).
  int IntersectClipRect(int l, int t, int r, int b);
  int ExcludeClipRect(int l, int t, int r, int b);

  // --- Mapping: MM_TEXT (pixels, y down) and MM_LOMETRIC (0.1 mm, y up) ---
  int SetMapMode(int mode);
  int GetMapMode() const;
  POINT SetViewportOrg(int x, int y);
  POINT GetViewportOrg() const;
  BOOL LPtoDP(POINT* pts, int count = 1) const;
  BOOL DPtoLP(POINT* pts, int count = 1) const;
  int GetDeviceCaps(int index) const;
  POINT GetCurrentPosition() const;

  // --- Lines and curves (logical units) ---
  POINT MoveTo(int x, int y);
  BOOL LineTo(int x, int y);
  BOOL Polyline(const POINT* pts, int count);
  BOOL PolylineTo(const POINT* pts, int count);
  BOOL PolyPolyline(const POINT* pts, const DWORD* counts, int polylines);
  BOOL PolyBezier(const POINT* pts, int count);
  BOOL PolyBezierTo(const POINT* pts, int count);
  BOOL PolyDraw(const POINT* pts, const BYTE* types, int count);
  BOOL Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
  BOOL ArcTo(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
  BOOL AngleArc(int x, int y, int r, float startDeg, float sweepDeg);

  // --- Areas ---
  BOOL Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
  BOOL Ellipse(int l, int t, int r, int b);
  BOOL Rectangle(int l, int t, int r, int b);
  BOOL Polygon(const POINT* pts, int count);
  int FillRect(const RECT* rc, HBRUSH brush);
  int FrameRect(const RECT* rc, HBRUSH brush);
  BOOL InvertRect(const RECT* rc);
  // Normalised; colour only (no pen, brush or ROP2). Leaves the bk colour set
  // to the fill colour, as the framework's member does.
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  BOOL ExtFloodFill(int x, int y, COLORREF color, UINT type);
  BOOL DrawDragRect(const RECT* rc, SIZE size, const RECT* last, SIZE lastSize, HBRUSH brush,
                    HBRUSH lastBrush);
  BOOL DrawIcon(int x, int y, HICON icon);
  BOOL BitBlt(int x, int y, int w, int h, Dc* src, int xs, int ys, DWORD rop);
  BOOL StretchBlt(int x, int y, int w, int h, Dc* src, int xs, int ys, int ws, int hs, DWORD rop);

  // --- Text (UTF-8) ---
  BOOL TextOut(int x, int y, std::string_view text);
  // Draws (or with DT_CALCRECT measures into *rc) and returns the height in
  // logical units.
  int DrawText(std::string_view text, RECT* rc, UINT format);
  // GetTextExtentPoint32: the extent in logical units.
  SIZE GetTextExtent(std::string_view text);
  // The face of the selected font as it was given; the length copied.
  int GetTextFace(int size, char* buffer) const;
  std::string GetTextFace() const;

  // True for image devices: ROP2, flood fill, InvertRect and DrawDragRect
  // work there (elsewhere ROP2 draws as R2_COPYPEN).
  bool isImageDevice() const { return m_raster; }
  // The bitmap behind an image device, else null.
  virtual const QImage* image() const { return nullptr; }
  // Ends painting; later drawing calls do nothing. Back ends call it when done.
  void endPaint();

 protected:
  // device: the paint device, null for information-only contexts.
  // paint: begin a painter on it. raster: a bitmap device (ROP2, flood fill).
  Dc(QPaintDevice* device, const DeviceCaps& caps, bool paint, bool raster);
  void setCallLog(std::vector<DcCall>* log) { m_log = log; }
  void setCaps(const DeviceCaps& caps) { m_caps = caps; }
  QPainter* painter() const { return m_painter.get(); }
  bool beginPaint();
  // For back ends whose device exists only after the base is built.
  void rebind(QPaintDevice* device) {
    m_device = device;
    beginPaint();
  }

  // Text measured in device pixels with the selected font; RecordingDc
  // replaces these by a fixed model.
  virtual int textWidthDevice(const QString& text);
  virtual void fontMetricsDevice(int* ascent, int* descent);
  // Device height of the selected font's |lfHeight| (0 for a default size).
  int fontHeightDevice() const;
  // The bitmap that flood fill reads, null on other devices.
  virtual QImage* targetImage() { return nullptr; }

 private:
  struct State {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int polyFillMode = ALTERNATE;
    int rop2 = R2_COPYPEN;
    int arcDirection = AD_COUNTERCLOCKWISE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
    POINT viewportOrg{};
    POINT current{};
    bool clipped = false;
    QRegion clip;
  };

  void record(const char* name, std::initializer_list<long long> args, std::string_view text = {});
  void recordPoints(const char* name, const POINT* pts, int count,
                    std::initializer_list<long long> head = {});
  GdiObject* addObject(GdiObject object);
  bool owns(HGDIOBJ object) const;
  void applyClip();

  // logical → device, unrounded and rounded to whole pixels
  double devX(double lx) const;
  double devY(double ly) const;
  QPointF dev(long long x, long long y) const;
  double lenDevX(double l) const;
  double lenDevY(double l) const;
  double logX(double dx) const;
  double logY(double dy) const;
  // device rectangle [l, r) × [t, b) of a logical rectangle, normalised or as mapped
  void devRect(const RECT& rc, double* l, double* t, double* r, double* b, bool normalise) const;

  // Outline with the selected pen (dash gaps in the bk colour when OPAQUE).
  template <class Draw>
  void stroke(Draw&& draw);
  // Inside with a brush (hatch gaps in the bk colour when OPAQUE). Vector
  // devices get hatches as lines clipped to the shape, 8 lines an inch-sixth
  // apart as on a 96-dpi screen: their pattern brushes are device pixels or
  // missing altogether.
  template <class Draw, class Shape>
  void fill(HGDIOBJ brush, Draw&& draw, Shape&& shape);
  void hatchLines(const QPainterPath& shape, LONG hatch, const QColor& color);
  bool applyRop(QColor* color);
  void strokeSegment(const QPointF& a, const QPointF& b);
  // One-pixel pens on image devices: GDI's own line rule (Bresenham, start
  // pixel inked, end pixel not, whatever the direction), dashes continuing
  // from segment to segment, ROP2 per pixel. False when it does not apply.
  bool rasterCosmetic();
  void rasterSegment(QPointF a, QPointF b, raster::DashCursor& dashes);
  void strokePolyline(const QPointF* pts, int count);
  void arcPath(int l, int t, int r, int b, int x3, int y3, int x4, int y4, int kind,
               bool fromCurrent);

  const QFont& currentQFont();
  const QFontMetricsF& currentMetrics();

  QPaintDevice* m_device = nullptr;
  DeviceCaps m_caps;
  bool m_raster = false;
  std::unique_ptr<QPainter> m_painter;
  std::vector<DcCall>* m_log = nullptr;

  std::vector<std::unique_ptr<GdiObject>> m_objects;
  std::vector<std::unique_ptr<GdiObject>> m_stock;
  int m_nextId = 1;
  State m_state;
  std::vector<State> m_saved;

  // The selected font resolved for the device, rebuilt when it or the mapping changes.
  HGDIOBJ m_qfontFor = nullptr;
  int m_qfontMapMode = 0;
  QFont m_qfont;
  std::optional<QFontMetricsF> m_metrics;

  std::vector<QPointF> m_points;  // reused for every mapped point array
};

}  // namespace zeth
