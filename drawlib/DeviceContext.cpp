/*
 * Draws lines, shapes, text and images with GDI-style calls onto a QPaintDevice through a
 * QPainter, and can log the calls it receives. A typical drawing call logs itself, maps its
 * logical coordinates to device pixels with dev or devRect, and passes a drawing lambda to stroke
 * or fill, which take pen, brush, background and raster operation from m_state. Thin pens on a
 * 32-bit raster image bypass QPainter and are written pixel by pixel. SaveDC and RestoreDC stack
 * whole copies of m_state, whose object handles are raw pointers into lists this class owns.
 * Without a painter, many calls still log and update the state, so a context can serve for
 * measuring or recording alone.
 */
#include "drawlib/DeviceContext.h"

#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include <fmt/format.h>

#include "drawlib/clipping.h"
#include "drawlib/raster.h"
#include "drawlib/text_lines.h"

namespace zeth {

using raster::dashPattern;
using raster::dashRuns;
using raster::fromQRgb;
using raster::hatchStyle;
using raster::pixel;
using raster::saturate;
using raster::toQColor;

namespace {

// The family that renders faces not installed here and Japanese text.
const char* const kFallbackFamily = "IPAGothic";
// Cell height in device pixels of a font whose height is 0 (the default size).
constexpr int kDefaultCell = 16;

// Fills the fixed-size face array. The memset pads the rest with zeros, so the name is terminated
// even when it is cut to LF_FACESIZE - 1 bytes, and a null face gives an empty name.
void copyFace(char (&dest)[LF_FACESIZE], const char* face) {
  std::memset(dest, 0, LF_FACESIZE);
  if (!face) return;
  // Cut at a UTF-8 character boundary so that the name stays valid.
  std::size_t n = std::strlen(face);
  if (n > LF_FACESIZE - 1) {
    // face[n] is the first byte left out. While it is a continuation byte (10xxxxxx) the cut lies
    // inside a character, so n moves back: if a three-byte character starts at n - 1, one step
    // drops it whole.
    n = LF_FACESIZE - 1;
    while (n > 0 && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(dest, face, n);
}

}  // namespace

// Formats a logged call as name(arg, arg), for example LineTo(10, 20). The quoted text follows
// only when it is not empty, so a call logged with empty text looks the same as one logged without
// any.
std::string DcCall::str() const {
  std::string s = name + "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) s += ", ";
    s += fmt::format("{}", args[i]);
  }
  s += ")";
  if (!text.empty()) s += fmt::format(" \"{}\"", text);
  return s;
}

// --- Construction -------------------------------------------------------------

Dc::Dc(QPaintDevice* device, const DeviceCaps& caps, bool paint, bool raster)
    : m_device(device), m_caps(caps), m_raster(raster) {
  // Takes the template object by value, so o can be altered and reused for the next stock object.
  // Handles are plain pointers to these objects; holding them by unique_ptr keeps the addresses
  // fixed while the vector grows.
  auto stock = [&](int which, GdiObject o) {
    // Negative and offset by one, so that a stock index of 0 gives id -1 and not 0, the value
    // FillRect and FrameRect log for a null brush. GetStockObject searches by the same formula.
    o.id = -(which + 1);
    m_stock.push_back(std::make_unique<GdiObject>(o));
  };
  GdiObject o;
  o.type = OBJ_BRUSH;
  o.brush = {BS_SOLID, 0xFFFFFF, 0};
  stock(WHITE_BRUSH, o);
  o.brush = {BS_SOLID, 0, 0};
  stock(BLACK_BRUSH, o);
  o.brush = {BS_NULL, 0, 0};
  stock(NULL_BRUSH, o);
  // Starts afresh so that no brush fields carry over into the pens; the same is done before the
  // font.
  o = GdiObject{};
  o.type = OBJ_PEN;
  o.pen = {PS_SOLID, {0, 0}, 0xFFFFFF};
  stock(WHITE_PEN, o);
  o.pen = {PS_SOLID, {0, 0}, 0};
  stock(BLACK_PEN, o);
  o.pen = {PS_NULL, {0, 0}, 0};
  stock(NULL_PEN, o);
  o = GdiObject{};
  o.type = OBJ_FONT;
  o.font.lfWeight = FW_NORMAL;
  copyFace(o.font.lfFaceName, "System");
  stock(SYSTEM_FONT, o);
  // The defaults must be selected after the stock list is filled and before painting begins. From
  // here on pen, brush and font are non-null, because SelectObject accepts owned objects only;
  // stroke and the font code dereference them without a check.
  m_state.pen = GetStockObject(BLACK_PEN);
  m_state.brush = GetStockObject(WHITE_BRUSH);
  m_state.font = GetStockObject(SYSTEM_FONT);
  if (paint) beginPaint();
}

// QPainter must be ended while its device still exists, so the device has to outlive this object
// unless endPaint was called earlier.
Dc::~Dc() { endPaint(); }

// Opens a painter on the device and returns false if there is no device or QPainter refuses it. In
// both cases m_painter is left empty after a failed begin, which the drawing methods take as a
// sign to skip the output.
bool Dc::beginPaint() {
  if (!m_device) return false;
  m_painter = std::make_unique<QPainter>();
  if (!m_painter->begin(m_device)) {
    m_painter.reset();
    return false;
  }
  m_painter->setRenderHint(QPainter::Antialiasing, false);
  // Raster output uses hard pixel edges for text too; currentQFont asks for the same through the
  // font's style strategy.
  if (m_raster) m_painter->setRenderHint(QPainter::TextAntialiasing, false);
  // A new painter starts unclipped, so a clip already held in the state has to be handed to it.
  applyClip();
  return true;
}

void Dc::endPaint() {
  if (m_painter && m_painter->isActive()) m_painter->end();
  m_painter.reset();
}

// Appends one entry to the log, or does nothing when no log is attached. Many callers log before
// they validate, so the log can also hold calls that were then rejected, such as SetBkMode with an
// unknown mode.
void Dc::record(const char* name, std::initializer_list<long long> args, std::string_view text) {
  if (!m_log) return;
  m_log->push_back(DcCall{name, std::vector<long long>(args), std::string(text)});
}

// Logs a point list as the head values, the point count, then x and y in turn. PolyPolyline with
// polylines of 2 and 3 points gives 2, 5 and then ten coordinates.
void Dc::recordPoints(const char* name, const POINT* pts, int count,
                      std::initializer_list<long long> head) {
  if (!m_log) return;
  DcCall call{name, std::vector<long long>(head), {}};
  call.args.push_back(count);
  for (int i = 0; i < count; ++i) {
    call.args.push_back(pts[i].x);
    call.args.push_back(pts[i].y);
  }
  m_log->push_back(std::move(call));
}

// --- Objects --------------------------------------------------------------------

GdiObject* Dc::addObject(GdiObject object) {
  // Gives the object the next id and takes ownership. The returned pointer serves as the handle
  // and stays valid until DeleteObject erases the entry, since the vector moves only the
  // unique_ptrs.
  object.id = m_nextId++;
  m_objects.push_back(std::make_unique<GdiObject>(object));
  return m_objects.back().get();
}

// Compares addresses without dereferencing the argument, so a handle that belongs to another
// context or was already deleted can be tested. Callers that read object->type must let this check
// go first.
bool Dc::owns(HGDIOBJ object) const {
  if (!object) return false;
  for (const auto& o : m_objects)
    if (o.get() == object) return true;
  for (const auto& o : m_stock)
    if (o.get() == object) return true;
  return false;
}

// A negative width is stored as 0, and stroke draws width 0 as a line one device pixel wide in
// whatever mapping mode. The style is kept as given.
HPEN Dc::CreatePen(int style, int width, COLORREF color) {
  record("CreatePen", {style, width, color});
  GdiObject o;
  o.type = OBJ_PEN;
  o.pen = {static_cast<UINT>(style), {std::max(0, width), 0}, color};
  return addObject(o);
}

// Delegates to CreateBrushIndirect, so the log shows that name and not this one; CreateHatchBrush
// does the same.
HBRUSH Dc::CreateSolidBrush(COLORREF color) {
  return CreateBrushIndirect(LOGBRUSH{BS_SOLID, color, 0});
}

HBRUSH Dc::CreateHatchBrush(int hatch, COLORREF color) {
  return CreateBrushIndirect(LOGBRUSH{BS_HATCHED, color, hatch});
}

HBRUSH Dc::CreateBrushIndirect(const LOGBRUSH& lb) {
  record("CreateBrushIndirect", {lb.lbStyle, lb.lbColor, lb.lbHatch});
  GdiObject o;
  o.type = OBJ_BRUSH;
  o.brush = lb;
  return addObject(o);
}

HFONT Dc::CreateFontIndirect(const LOGFONTA& lf) {
  record("CreateFont",
         {lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight, lf.lfItalic,
          lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet},
         lf.lfFaceName);
  GdiObject o;
  o.type = OBJ_FONT;
  o.font = lf;
  o.font.lfFaceName[LF_FACESIZE - 1] = 0;
  return addObject(o);
}

// Packs the arguments into a LOGFONTA and goes through CreateFontIndirect, which does the logging.
// A null face becomes an empty name, for which currentQFont picks the fallback family.
HFONT Dc::CreateFont(int height, int width, int escapement, int orientation, int weight,
                     DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                     DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                     const char* face) {
  LOGFONTA lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  copyFace(lf.lfFaceName, face);
  return CreateFontIndirect(lf);
}

// Looks a stock object up by its id. An index the constructor did not register gives null, and
// SelectObject then refuses it.
HGDIOBJ Dc::GetStockObject(int which) {
  for (const auto& o : m_stock)
    if (o->id == -(which + 1)) return o.get();
  return nullptr;
}

// Puts the object into the slot for its type and returns the one it replaces, so that the caller
// can select it back before deleting its own. An object this context does not own is refused with
// null and is not logged, as logging would dereference it.
HGDIOBJ Dc::SelectObject(HGDIOBJ object) {
  if (!owns(object)) return nullptr;
  record("SelectObject", {static_cast<long long>(object->type), object->id});
  // The font slot takes whatever is neither pen nor brush. That holds because the create methods
  // here make just pens, brushes and fonts; a further object type would need its own branch.
  HGDIOBJ* slot = object->type == OBJ_PEN     ? &m_state.pen
                  : object->type == OBJ_BRUSH ? &m_state.brush
                                              : &m_state.font;
  HGDIOBJ previous = *slot;
  *slot = object;
  return previous;
}

// Frees an object made by this context. Stock objects are refused because only m_objects is
// searched, and an object that is currently selected is refused because m_state would be left
// pointing at freed memory.
BOOL Dc::DeleteObject(HGDIOBJ object) {
  if (!object) return 0;
  auto it = std::find_if(m_objects.begin(), m_objects.end(),
                         [&](const auto& o) { return o.get() == object; });
  if (it == m_objects.end()) return 0;
  if (m_state.pen == object || m_state.brush == object || m_state.font == object) return 0;
  record("DeleteObject", {static_cast<long long>(object->type), object->id});
  // States saved by SaveDC may still hold the handle. They are switched to the default stock
  // object, so a later RestoreDC cannot bring back a dangling pointer.
  for (State& s : m_saved) {
    if (s.pen == object) s.pen = GetStockObject(BLACK_PEN);
    if (s.brush == object) s.brush = GetStockObject(WHITE_BRUSH);
    if (s.font == object) s.font = GetStockObject(SYSTEM_FONT);
  }
  // The font cache is keyed by address, and a font created later may be allocated at the same one.
  // Without this reset it would be drawn with the deleted font's QFont.
  if (m_qfontFor == object) m_qfontFor = nullptr;
  m_objects.erase(it);
  return 1;
}

HGDIOBJ Dc::GetCurrentObject(UINT type) const {
  switch (type) {
    case OBJ_PEN:
      return m_state.pen;
    case OBJ_BRUSH:
      return m_state.brush;
    case OBJ_FONT:
      return m_state.font;
    default:
      return nullptr;
  }
}

// The overload chosen by the out type must match the object's type; a mismatch, a foreign handle
// or a null out gives 0 and leaves the output untouched. The other two overloads follow the same
// rule.
BOOL Dc::GetObject(HGDIOBJ object, LOGPEN* out) const {
  if (!owns(object) || object->type != OBJ_PEN || !out) return 0;
  *out = object->pen;
  return 1;
}

BOOL Dc::GetObject(HGDIOBJ object, LOGBRUSH* out) const {
  if (!owns(object) || object->type != OBJ_BRUSH || !out) return 0;
  *out = object->brush;
  return 1;
}

BOOL Dc::GetObject(HGDIOBJ object, LOGFONTA* out) const {
  if (!owns(object) || object->type != OBJ_FONT || !out) return 0;
  *out = object->font;
  return 1;
}

// Counts the objects created and not yet deleted, of one type or, for type 0, of all types. Stock
// objects live in a separate list and are not counted.
int Dc::LiveObjects(UINT type) const {
  return static_cast<int>(std::count_if(m_objects.begin(), m_objects.end(), [&](const auto& o) {
    return type == 0 || o->type == type;
  }));
}

// --- State ----------------------------------------------------------------------

COLORREF Dc::SetTextColor(COLORREF c) {
  // Like the setters below, this returns the value it replaces, so that a caller can restore it.
  // Setters that check their argument return 0 and keep the old value when it is out of range.
  record("SetTextColor", {c});
  return std::exchange(m_state.textColor, c);
}
COLORREF Dc::GetTextColor() const { return m_state.textColor; }
COLORREF Dc::SetBkColor(COLORREF c) {
  record("SetBkColor", {c});
  return std::exchange(m_state.bkColor, c);
}
COLORREF Dc::GetBkColor() const { return m_state.bkColor; }
int Dc::SetBkMode(int mode) {
  record("SetBkMode", {mode});
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(m_state.bkMode, mode);
}
int Dc::GetBkMode() const { return m_state.bkMode; }
int Dc::SetPolyFillMode(int mode) {
  record("SetPolyFillMode", {mode});
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return std::exchange(m_state.polyFillMode, mode);
}
int Dc::GetPolyFillMode() const { return m_state.polyFillMode; }
int Dc::SetROP2(int rop) {
  record("SetROP2", {rop});
  if (rop < R2_BLACK || rop > R2_WHITE) return 0;
  return std::exchange(m_state.rop2, rop);
}
int Dc::GetROP2() const { return m_state.rop2; }
int Dc::SetArcDirection(int dir) {
  record("SetArcDirection", {dir});
  if (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE) return 0;
  return std::exchange(m_state.arcDirection, dir);
}
int Dc::GetArcDirection() const { return m_state.arcDirection; }
UINT Dc::SetTextAlign(UINT align) {
  record("SetTextAlign", {align});
  return std::exchange(m_state.textAlign, align);
}
UINT Dc::GetTextAlign() const { return m_state.textAlign; }

int Dc::SaveDC() {
  // Pushes a full copy of the state, including the clip, the current position and the selected
  // handles. The result is the new depth, so the first save returns 1, the number RestoreDC takes
  // as an absolute level.
  record("SaveDC", {});
  m_saved.push_back(m_state);
  return static_cast<int>(m_saved.size());
}

// A positive level names a saved state counted from 1, a negative one counts back from the latest.
// With three saved states, level -1 restores the third and leaves two, while level 1 restores the
// first and leaves none. Level 0 or one beyond the stack fails and changes nothing.
BOOL Dc::RestoreDC(int level) {
  record("RestoreDC", {level});
  const int n = static_cast<int>(m_saved.size());
  int keep = 0;  // saved states left after the restore
  if (level > 0 && level <= n)
    keep = level - 1;
  else if (level < 0 && -level <= n)
    keep = n + level;
  else
    return 0;
  // Copied out before the resize, which discards the restored state and those saved after it.
  m_state = m_saved[keep];
  m_saved.resize(keep);
  // The painter holds its own copy of the clip and does not notice the assignment to m_state.
  applyClip();
  return 1;
}

void Dc::applyClip() {
  if (!m_painter) return;
  if (m_state.clipped)
    m_painter->setClipRegion(m_state.clip);
  else
    m_painter->setClipping(false);
}

static int regionType(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Narrows the clip to its overlap with a rectangle and returns the kind of region left. The
// rectangle is mapped to device pixels here and stored that way, so later changes to the mapping
// mode or the viewport origin do not move the clip.
int Dc::IntersectClipRect(int l, int t, int r, int b) {
  record("IntersectClipRect", {l, t, r, b});
  double L, T, R, B;
  devRect(RECT{l, t, r, b}, &L, &T, &R, &B, true);
  const QRegion rect(QRect(saturate(L), saturate(T), saturate(R - L), saturate(B - T)));
  // m_state.clip has a meaning only while clipped is set, so the first rectangle becomes the clip
  // instead of being intersected with it.
  m_state.clip = m_state.clipped ? m_state.clip.intersected(rect) : rect;
  m_state.clipped = true;
  applyClip();
  return regionType(m_state.clip);
}

int Dc::ExcludeClipRect(int l, int t, int r, int b) {
  record("ExcludeClipRect", {l, t, r, b});
  double L, T, R, B;
  devRect(RECT{l, t, r, b}, &L, &T, &R, &B, true);
  const QRegion rect(QRect(saturate(L), saturate(T), saturate(R - L), saturate(B - T)));
  // With no clip set, drawing is limited by the device alone, so the subtraction starts from the
  // whole device area.
  if (!m_state.clipped) m_state.clip = QRegion(0, 0, m_caps.width, m_caps.height);
  m_state.clip = m_state.clip.subtracted(rect);
  m_state.clipped = true;
  applyClip();
  return regionType(m_state.clip);
}

// --- Mapping --------------------------------------------------------------------

int Dc::SetMapMode(int mode) {
  // Only these two modes are supported; others return 0 and leave the mapping as it was.
  record("SetMapMode", {mode});
  if (mode != MM_TEXT && mode != MM_LOMETRIC) return 0;
  return std::exchange(m_state.mapMode, mode);
}
int Dc::GetMapMode() const { return m_state.mapMode; }

POINT Dc::SetViewportOrg(int x, int y) {
  record("SetViewportOrg", {x, y});
  return std::exchange(m_state.viewportOrg, POINT{x, y});
}
POINT Dc::GetViewportOrg() const { return m_state.viewportOrg; }

// MM_LOMETRIC units are 0.1 mm, so 254 of them make an inch: at 96 dpi, lx = 254 lies 96 pixels
// right of the viewport origin. In MM_TEXT a unit is a pixel.
double Dc::devX(double lx) const {
  if (m_state.mapMode == MM_LOMETRIC) return m_state.viewportOrg.x + lx * m_caps.dpiX / 254.0;
  return m_state.viewportOrg.x + lx;
}
double Dc::devY(double ly) const {
  // The y axis points up in MM_LOMETRIC and down on the device, hence the minus sign. A point
  // below the origin has a negative logical y.
  if (m_state.mapMode == MM_LOMETRIC) return m_state.viewportOrg.y - ly * m_caps.dpiY / 254.0;
  return m_state.viewportOrg.y + ly;
}
// Maps a logical point and passes both coordinates through pixel(). The drawing methods use this
// rather than devX and devY, so that shapes sharing a logical point also share the device point.
QPointF Dc::dev(long long x, long long y) const {
  return QPointF(pixel(devX(static_cast<double>(x))), pixel(devY(static_cast<double>(y))));
}
// Scales a length without the origin or the axis flip, so a positive length stays positive in both
// mapping modes. Use devX or devY for positions.
double Dc::lenDevX(double l) const {
  return m_state.mapMode == MM_LOMETRIC ? l * m_caps.dpiX / 254.0 : l;
}
double Dc::lenDevY(double l) const {
  return m_state.mapMode == MM_LOMETRIC ? l * m_caps.dpiY / 254.0 : l;
}
// Inverse of devX, used to write a device position back into the logical current position after
// arcs and text.
double Dc::logX(double dx) const {
  if (m_state.mapMode == MM_LOMETRIC) return (dx - m_state.viewportOrg.x) * 254.0 / m_caps.dpiX;
  return dx - m_state.viewportOrg.x;
}
double Dc::logY(double dy) const {
  if (m_state.mapMode == MM_LOMETRIC) return (m_state.viewportOrg.y - dy) * 254.0 / m_caps.dpiY;
  return dy - m_state.viewportOrg.y;
}

// Maps two opposite corners. With normalise the results are swapped into ascending order, which
// MM_LOMETRIC needs because a larger logical y lies higher up. Without it the order is kept, so
// that FillRect, FrameRect and InvertRect can treat an inverted rectangle as empty.
void Dc::devRect(const RECT& rc, double* l, double* t, double* r, double* b, bool normalise) const {
  const QPointF a = dev(rc.left, rc.top), c = dev(rc.right, rc.bottom);
  *l = a.x();
  *t = a.y();
  *r = c.x();
  *b = c.y();
  if (normalise) {
    if (*l > *r) std::swap(*l, *r);
    if (*t > *b) std::swap(*t, *b);
  }
}

// Converts the points in place. A null array or a negative count fails, while a count of 0
// succeeds and does nothing.
BOOL Dc::LPtoDP(POINT* pts, int count) const {
  if (!pts || count < 0) return 0;
  for (int i = 0; i < count; ++i)
    pts[i] = POINT{saturate(devX(pts[i].x)), saturate(devY(pts[i].y))};
  return 1;
}

BOOL Dc::DPtoLP(POINT* pts, int count) const {
  if (!pts || count < 0) return 0;
  for (int i = 0; i < count; ++i)
    pts[i] = POINT{saturate(logX(pts[i].x)), saturate(logY(pts[i].y))};
  return 1;
}

int Dc::GetDeviceCaps(int index) const {
  switch (index) {
    case TECHNOLOGY:
      return m_caps.technology;
    case HORZSIZE:
      // Size in millimetres: pixels times 25.4 over dpi, with both factors scaled by ten to stay
      // in integers. For 960 pixels at 96 dpi this is 960 * 254 / 960 = 254.
      return MulDiv(m_caps.width, 254, m_caps.dpiX * 10);
    case VERTSIZE:
      return MulDiv(m_caps.height, 254, m_caps.dpiY * 10);
    case HORZRES:
      return m_caps.width;
    case VERTRES:
      return m_caps.height;
    case BITSPIXEL:
      return m_caps.bitsPixel;
    case PLANES:
      return 1;
    case LOGPIXELSX:
      return m_caps.dpiX;
    case LOGPIXELSY:
      return m_caps.dpiY;
    case PHYSICALWIDTH:
      return m_caps.physicalWidth;
    case PHYSICALHEIGHT:
      return m_caps.physicalHeight;
    case PHYSICALOFFSETX:
      return m_caps.physicalOffsetX;
    case PHYSICALOFFSETY:
      return m_caps.physicalOffsetY;
    default:
      return 0;
  }
}

POINT Dc::GetCurrentPosition() const { return m_state.current; }

// --- Pens, brushes, raster operations --------------------------------------------

bool Dc::applyRop(QColor* color) {
  using M = QPainter::CompositionMode;
  // Turns the ROP2 code into a painter composition mode. It may replace the caller's colour, as
  // for R2_BLACK, and returns false for R2_NOP, in which case the caller must not draw. Non-raster
  // devices are treated as R2_COPYPEN, since Qt's raster operations are not available on every
  // paint engine.
  M mode = QPainter::CompositionMode_SourceOver;
  switch (m_raster ? m_state.rop2 : R2_COPYPEN) {
    case R2_NOP:
      return false;
    case R2_BLACK:
      *color = Qt::black;
      break;
    case R2_WHITE:
      *color = Qt::white;
      break;
    case R2_NOT:
      mode = QPainter::RasterOp_NotDestination;
      break;
    case R2_XORPEN:
      mode = QPainter::RasterOp_SourceXorDestination;
      break;
    case R2_NOTXORPEN:
      mode = QPainter::RasterOp_NotSourceXorDestination;
      break;
    case R2_MASKPEN:
      mode = QPainter::RasterOp_SourceAndDestination;
      break;
    case R2_MERGEPEN:
      mode = QPainter::RasterOp_SourceOrDestination;
      break;
    case R2_NOTCOPYPEN:
      mode = QPainter::RasterOp_NotSource;
      break;
    case R2_NOTMERGEPEN:
      mode = QPainter::RasterOp_NotSourceAndNotDestination;
      break;
    case R2_MASKNOTPEN:
      mode = QPainter::RasterOp_NotSourceAndDestination;
      break;
    case R2_MASKPENNOT:
      mode = QPainter::RasterOp_SourceAndNotDestination;
      break;
    case R2_NOTMASKPEN:
      mode = QPainter::RasterOp_NotSourceOrNotDestination;
      break;
    case R2_MERGENOTPEN:
      mode = QPainter::RasterOp_NotSourceOrDestination;
      break;
    case R2_MERGEPENNOT:
      mode = QPainter::RasterOp_SourceOrNotDestination;
      break;
    default:
      break;
  }
  // The mode stays set on the painter after the call. Code that draws without applyRop, such as
  // text and images, therefore sets SourceOver itself.
  if (m_painter->compositionMode() != mode) m_painter->setCompositionMode(mode);
  return true;
}

// Sets up the painter's pen from the selected pen and runs draw with it. In OPAQUE mode a dashed
// pen runs draw twice, first for the gaps and then for the dashes, so draw must be repeatable and
// must not change state.
template <class Draw>
void Dc::stroke(Draw&& draw) {
  QPainter* p = m_painter.get();
  if (!p) return;
  const LOGPEN& lp = m_state.pen->pen;
  if (lp.lopnStyle == PS_NULL) return;
  QColor color = toQColor(lp.lopnColor);
  if (!applyRop(&color)) return;
  // Width 0 stands for the thinnest line and is not scaled; the branch below raises it to one
  // pixel.
  const double width = lp.lopnWidth.x <= 0 ? 0.0 : pixel(lenDevX(lp.lopnWidth.x));
  QPen pen(color);
  bool dashed = false;
  // The style applies to pens of at most one logical unit, whatever that
  // unit is in device pixels (0.1 mm is several printer dots); wider pens
  // draw solid.
  if (width <= 1 || lp.lopnWidth.x <= 1) {
    // Thin pens: the end point stays un-inked (flat cap), dashes apply.
    const double w = std::max(1.0, width);
    // Qt's cosmetic pens ignore the painter's transform. A thin pen that maps to several device
    // dots is therefore given as an ordinary pen of width w.
    pen.setWidthF(w);
    pen.setCosmetic(w <= 1);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    QList<qreal> dashes = dashPattern(lp.lopnStyle);
    if (!dashes.isEmpty()) {
      // On vector devices finer than a screen the pattern keeps its size on
      // the page, as at 96 dpi. Qt counts the pattern in pen widths.
      const double scale = (m_raster ? 1.0 : std::max(1.0, m_caps.dpiX / 96.0)) / w;
      // Dividing by w undoes Qt's scaling by the pen width. At 192 dpi on a vector device with w =
      // 2 the factor is 2 / 2 = 1, so an entry of 3 covers 3 pen widths, or 6 dots, as long on the
      // page as 3 dots at 96 dpi.
      for (qreal& d : dashes) d *= scale;
      pen.setDashPattern(dashes);
      dashed = true;
    }
  } else {
    // Wider pens draw solid whatever the style, with round ends and joins.
    pen.setWidthF(width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  // The same draw calls serve for fill and stroke. Without this, drawRect or drawPolygon would
  // paint the interior again with the brush left over from fill.
  p->setBrush(Qt::NoBrush);
  if (dashed && m_state.bkMode == OPAQUE) {
    QColor bk = toQColor(m_state.bkColor);
    // The result can be ignored, because R2_NOP already returned above. The call may still change
    // bk, as R2_BLACK and R2_WHITE apply to the gaps too.
    applyRop(&bk);
    QPen gaps(pen);
    // Drops the dash pattern copied from pen, so the background colour runs along the whole line
    // and the dashes are drawn on top of it.
    gaps.setStyle(Qt::SolidLine);
    gaps.setColor(bk);
    p->setPen(gaps);
    draw();
  }
  p->setPen(pen);
  draw();
}

// Paints an area with a brush. draw issues the painter calls, twice for a hatch in OPAQUE mode:
// the background first, then the pattern. shape supplies the same area as a path and is evaluated
// only for hatches on non-raster devices, so other fills do not pay for building it.
template <class Draw, class Shape>
void Dc::fill(HGDIOBJ brush, Draw&& draw, Shape&& shape) {
  QPainter* p = m_painter.get();
  if (!p || !brush) return;
  const LOGBRUSH& lb = brush->brush;
  if (lb.lbStyle == BS_NULL) return;
  QColor color = toQColor(lb.lbColor);
  // The outline belongs to stroke; a pen left from an earlier call would otherwise enlarge the
  // filled area.
  p->setPen(Qt::NoPen);
  if (lb.lbStyle == BS_HATCHED) {
    if (m_state.bkMode == OPAQUE) {
      QColor bk = toQColor(m_state.bkColor);
      if (applyRop(&bk)) {
        p->setBrush(bk);
        draw();
      }
    }
    // Must come after the background pass, which set the colour and the mode for bk.
    if (!applyRop(&color)) return;
    if (!m_raster) {
      hatchLines(shape(), lb.lbHatch, color);
      return;
    }
    p->setBrush(QBrush(color, hatchStyle(lb.lbHatch)));
  } else {
    if (!applyRop(&color)) return;
    p->setBrush(color);
  }
  draw();
}

void Dc::hatchLines(const QPainterPath& shape, LONG hatch, const QColor& color) {
  QPainter* p = m_painter.get();
  const QRectF box = shape.boundingRect();
  if (box.isEmpty()) return;
  const double scale = std::max(1.0, m_caps.dpiX / 96.0);
  const double step = 8.0 * scale, half = scale / 2;
  // The lines as thin bands intersected with the shape: the SVG generator
  // knows no clip paths, so the result must be a plain filled path.
  QPainterPath bands;
  // Adds one line from a to b as a closed four-sided polygon. across is half the thickness as a
  // vector, added on one side and subtracted on the other.
  auto band = [&](QPointF a, QPointF b, QPointF across) {
    bands.addPolygon(QPolygonF({a - across, b - across, b + across, a + across, a - across}));
  };
  const bool horizontal = hatch == HS_HORIZONTAL || hatch == HS_CROSS;
  const bool vertical = hatch == HS_VERTICAL || hatch == HS_CROSS;
  const bool forward = hatch == HS_FDIAGONAL || hatch == HS_DIAGCROSS;
  const bool backward = hatch == HS_BDIAGONAL || hatch == HS_DIAGCROSS;
  const double h = box.height();
  // Lines on a grid fixed to the device origin, as pattern brushes are.
  if (horizontal)
    for (double y = std::ceil(box.top() / step) * step; y <= box.bottom(); y += step)
      band(QPointF(box.left(), y), QPointF(box.right(), y), QPointF(0, half));
  if (vertical)
    for (double x = std::ceil(box.left() / step) * step; x <= box.right(); x += step)
      band(QPointF(x, box.top()), QPointF(x, box.bottom()), QPointF(half, 0));
  if (forward)  // "\\": x − y constant
    for (double c = std::floor((box.left() - box.bottom()) / step) * step;
         c <= box.right() - box.top(); c += step)
      band(QPointF(c + box.top(), box.top()), QPointF(c + box.top() + h, box.bottom()),
           QPointF(half, 0));
  if (backward)  // "/": x + y constant
    for (double c = std::floor((box.left() + box.top()) / step) * step;
         c <= box.right() + box.bottom(); c += step)
      band(QPointF(c - box.top(), box.top()), QPointF(c - box.top() - h, box.bottom()),
           QPointF(half, 0));
  bands.setFillRule(Qt::WindingFill);
  const QPainterPath hatchArea = shape.intersected(bands);
  p->setPen(Qt::NoPen);
  p->setBrush(color);
  p->drawPath(hatchArea);
}

// Tells whether the selected pen can be drawn by rasterSegment: a raster context with a painter, a
// 32-bit target image, and a visible pen at most one device pixel wide. rasterSegment relies on
// this and uses the image without checking it again.
bool Dc::rasterCosmetic() {
  if (!m_raster || !m_painter) return false;
  const QImage* img = targetImage();
  if (!img || img->depth() != 32) return false;
  const LOGPEN& lp = m_state.pen->pen;
  if (lp.lopnStyle == PS_NULL) return false;
  return lp.lopnWidth.x <= 0 || pixel(lenDevX(lp.lopnWidth.x)) <= 1;
}

// Writes one line straight into the image. The painter is not involved, so the raster operation,
// the background mode, the image bounds and the clip region are all applied here by hand. The dash
// cursor belongs to the caller, so the pattern can run on from one segment to the next.
void Dc::rasterSegment(QPointF a, QPointF b, raster::DashCursor& dashes) {
  const QRectF box = clip::safeBox(m_caps.width, m_caps.height);
  // Long lines are cut before they are walked, so that the loop does not step through pixels far
  // outside the box. The part cut off does not advance the dash cursor.
  if (!box.contains(a) || !box.contains(b)) {
    const std::optional<QLineF> cut = clip::segment(a, b, box);
    if (!cut) return;
    a = cut->p1();
    b = cut->p2();
  }
  QImage* img = targetImage();
  uchar* bits = img->bits();
  const qsizetype bpl = img->bytesPerLine();
  const int w = img->width(), h = img->height();
  const LOGPEN& lp = m_state.pen->pen;
  const QRgb ink = toQColor(lp.lopnColor).rgb(), gap = toQColor(m_state.bkColor).rgb();
  const bool opaque = m_state.bkMode == OPAQUE;
  const int rop = m_state.rop2;
  const QRegion* region = m_state.clipped ? &m_state.clip : nullptr;
  raster::walkLine(static_cast<int>(a.x()), static_cast<int>(a.y()), static_cast<int>(b.x()),
                   static_cast<int>(b.y()), [&](int x, int y) {
                     // Advanced before the visibility test, so hidden pixels use up the pattern
                     // too. Otherwise the dashes would shift with the clip or the image edge.
                     const bool on = dashes.next();
                     // Gap pixels are written only in OPAQUE mode, in the background colour. The
                     // bounds test has to precede the write below, which computes the address
                     // without a check.
                     if ((on || opaque) && x >= 0 && y >= 0 && x < w && y < h &&
                         (!region || region->contains(QPoint(x, y)))) {
                       QRgb* px = reinterpret_cast<QRgb*>(bits + y * bpl) + x;
                       *px = raster::ropPixel(rop, on ? ink : gap, *px);
                     }
                   });
}

// Draws a single device-space line, starting the dash pattern anew. Thin pens on raster images go
// to rasterSegment; others go through stroke after being cut to the box, and a line with no part
// in the box draws nothing.
void Dc::strokeSegment(const QPointF& a, const QPointF& b) {
  if (!m_painter) return;
  if (rasterCosmetic()) {
    raster::DashCursor dashes(dashRuns(m_state.pen->pen.lopnStyle));
    rasterSegment(a, b, dashes);
    return;
  }
  QPointF c = a, d = b;
  const QRectF box = clip::safeBox(m_caps.width, m_caps.height);
  if (!box.contains(c) || !box.contains(d)) {
    const std::optional<QLineF> cut = clip::segment(c, d, box);
    if (!cut) return;
    c = cut->p1();
    d = cut->p2();
  }
  stroke([&] { m_painter->drawLine(c, d); });
}

void Dc::strokePolyline(const QPointF* pts, int count) {
  if (!m_painter || count < 2) return;
  if (rasterCosmetic()) {
    // One cursor for the whole polyline, so the dashes continue around the corners instead of
    // restarting at each vertex.
    raster::DashCursor dashes(dashRuns(m_state.pen->pen.lopnStyle));
    for (int i = 1; i < count; ++i) rasterSegment(pts[i - 1], pts[i], dashes);
    return;
  }
  const QRectF box = clip::safeBox(m_caps.width, m_caps.height);
  // A polyline wholly inside the box is drawn in one call, which keeps its joins. If a point lies
  // outside, the segments are cut and drawn one by one, still within a single stroke call.
  bool inside = true;
  for (int i = 0; i < count && inside; ++i) inside = box.contains(pts[i]);
  if (inside) {
    stroke([&] { m_painter->drawPolyline(pts, count); });
    return;
  }
  stroke([&] {
    for (int i = 1; i < count; ++i)
      if (const std::optional<QLineF> cut = clip::segment(pts[i - 1], pts[i], box))
        m_painter->drawLine(*cut);
  });
}

// --- Lines and curves ---------------------------------------------------------------

POINT Dc::MoveTo(int x, int y) {
  // Moves the current position without drawing and returns the old one. The position is kept in
  // logical units, so it is mapped anew with whatever mapping is set when it is next used.
  record("MoveTo", {x, y});
  return std::exchange(m_state.current, POINT{x, y});
}

// The current position advances even without a painter, so a recording or measuring context
// follows the same positions as a drawing one.
BOOL Dc::LineTo(int x, int y) {
  record("LineTo", {x, y});
  strokeSegment(dev(m_state.current.x, m_state.current.y), dev(x, y));
  m_state.current = POINT{x, y};
  return 1;
}

BOOL Dc::Polyline(const POINT* pts, int count) {
  recordPoints("Polyline", pts, count);
  if (!pts || count < 2) return 0;
  if (m_painter) {
    // m_points is scratch storage kept between calls to save allocations. Its contents are valid
    // only until the next polyline call.
    m_points.resize(count);
    for (int i = 0; i < count; ++i) m_points[i] = dev(pts[i].x, pts[i].y);
    strokePolyline(m_points.data(), count);
  }
  return 1;
}

// Uses the current position as the first vertex, so a single point is enough, and then moves it to
// the last point. Polyline neither reads nor changes the current position.
BOOL Dc::PolylineTo(const POINT* pts, int count) {
  recordPoints("PolylineTo", pts, count);
  if (!pts || count < 1) return 0;
  if (m_painter) {
    m_points.resize(count + 1);
    m_points[0] = dev(m_state.current.x, m_state.current.y);
    for (int i = 0; i < count; ++i) m_points[i + 1] = dev(pts[i].x, pts[i].y);
    strokePolyline(m_points.data(), count + 1);
  }
  m_state.current = pts[count - 1];
  return 1;
}

BOOL Dc::PolyPolyline(const POINT* pts, const DWORD* counts, int polylines) {
  if (!pts || !counts || polylines < 1) return 0;
  long long total = 0;
  // counts gives the length of each polyline, and their points follow one another in pts, so the
  // sum is the number of points to log.
  for (int i = 0; i < polylines; ++i) total += counts[i];
  recordPoints("PolyPolyline", pts, static_cast<int>(total), {polylines});
  // The lengths are checked before drawing starts, so one polyline with fewer than two points
  // makes the whole call fail with nothing drawn.
  for (int i = 0; i < polylines; ++i)
    if (counts[i] < 2) return 0;
  if (m_painter) {
    const POINT* p = pts;
    for (int i = 0; i < polylines; ++i) {
      const int n = static_cast<int>(counts[i]);
      m_points.resize(n);
      for (int k = 0; k < n; ++k) m_points[k] = dev(p[k].x, p[k].y);
      strokePolyline(m_points.data(), n);
      p += n;
    }
  }
  return 1;
}

BOOL Dc::PolyBezier(const POINT* pts, int count) {
  recordPoints("PolyBezier", pts, count);
  // One start point plus three per curve: 4 points make one curve and 7 make two, while 5 or 6 are
  // refused.
  if (!pts || count < 4 || count % 3 != 1) return 0;
  if (m_painter) {
    QPainterPath path(dev(pts[0].x, pts[0].y));
    for (int i = 1; i + 2 < count; i += 3)
      path.cubicTo(dev(pts[i].x, pts[i].y), dev(pts[i + 1].x, pts[i + 1].y),
                   dev(pts[i + 2].x, pts[i + 2].y));
    stroke([&] { m_painter->drawPath(path); });
  }
  return 1;
}

// The start comes from the current position, so the count must be a multiple of three: 6 points
// make two curves. The position then moves to the last point.
BOOL Dc::PolyBezierTo(const POINT* pts, int count) {
  recordPoints("PolyBezierTo", pts, count);
  if (!pts || count < 3 || count % 3 != 0) return 0;
  if (m_painter) {
    QPainterPath path(dev(m_state.current.x, m_state.current.y));
    for (int i = 0; i + 2 < count; i += 3)
      path.cubicTo(dev(pts[i].x, pts[i].y), dev(pts[i + 1].x, pts[i + 1].y),
                   dev(pts[i + 2].x, pts[i + 2].y));
    stroke([&] { m_painter->drawPath(path); });
  }
  m_state.current = pts[count - 1];
  return 1;
}

BOOL Dc::PolyDraw(const POINT* pts, const BYTE* types, int count) {
  recordPoints("PolyDraw", pts, count);
  if (!pts || !types || count < 1) return 0;
  // Check the types first: an invalid sequence draws nothing.
  for (int i = 0; i < count; ++i) {
    const BYTE t = types[i] & ~PT_CLOSEFIGURE;
    if (t == PT_BEZIERTO) {
      // A curve takes three consecutive PT_BEZIERTO entries. The range test comes first, so that
      // types is not read past its end when the list stops in the middle of a curve.
      if (i + 2 >= count || (types[i + 1] & ~PT_CLOSEFIGURE) != PT_BEZIERTO ||
          (types[i + 2] & ~PT_CLOSEFIGURE) != PT_BEZIERTO)
        return 0;
      i += 2;
    } else if (t != PT_MOVETO && t != PT_LINETO) {
      return 0;
    }
  }
  QPainterPath path(dev(m_state.current.x, m_state.current.y));
  for (int i = 0; i < count; ++i) {
    const BYTE t = types[i] & ~PT_CLOSEFIGURE;
    if (t == PT_MOVETO) {
      path.moveTo(dev(pts[i].x, pts[i].y));
    } else if (t == PT_LINETO) {
      path.lineTo(dev(pts[i].x, pts[i].y));
    } else {
      path.cubicTo(dev(pts[i].x, pts[i].y), dev(pts[i + 1].x, pts[i + 1].y),
                   dev(pts[i + 2].x, pts[i + 2].y));
      // Steps to the last point of the curve, so the close flag tested below is that of the end
      // point; a flag on a control point has no effect.
      i += 2;
    }
    if (types[i] & PT_CLOSEFIGURE) path.closeSubpath();
  }
  if (m_painter) stroke([&] { m_painter->drawPath(path); });
  m_state.current = pts[count - 1];
  return 1;
}

// Arc, ArcTo, Pie (kind 0, 1, 2): the part of the ellipse in the box from the
// start radial (x3, y3) to the end radial (x4, y4), in the arc direction as
// seen on the device.
void Dc::arcPath(int l, int t, int r, int b, int x3, int y3, int x4, int y4, int kind,
                 bool fromCurrent) {
  double L, T, R, B;
  devRect(RECT{l, t, r, b}, &L, &T, &R, &B, true);
  // The right and bottom edges are excluded. A box from 0 to 10 gets a width of 9, so a thin
  // outline ends on pixel 9. Tiny boxes are held at 0 rather than going negative.
  const QRectF box(L, T, std::max(0.0, R - L - 1), std::max(0.0, B - T - 1));
  const QPointF c = box.center();
  const double rx = std::max(box.width() / 2, 1e-9), ry = std::max(box.height() / 2, 1e-9);
  // Angles on the ellipse's parameter, counterclockwise on the screen.
  auto angle = [&](const QPointF& p) {
    // Scaling the offsets by the opposite radius turns the radial's direction into the ellipse's
    // own parameter angle, which arcTo expects. The minus on y makes angles grow counterclockwise
    // although device y points down. The lower limit on rx and ry keeps a flat box from losing the
    // direction altogether.
    return std::atan2(-(p.y() - c.y()) * rx, (p.x() - c.x()) * ry) * 180.0 / M_PI;
  };
  const double a3 = angle(dev(x3, y3)), a4 = angle(dev(x4, y4));
  // Counterclockwise sweep brought into 0 to 360; a clockwise arc is the same span less 360. From
  // 90 to 0 degrees this gives 270, or -90 clockwise. Equal radials mean the whole ellipse: 360,
  // or clockwise first 0 and then -360.
  double sweep = std::fmod(a4 - a3 + 720.0, 360.0);
  if (sweep == 0) sweep = 360.0;
  if (m_state.arcDirection == AD_CLOCKWISE) sweep -= 360.0;
  if (sweep == 0) sweep = -360.0;
  QPainterPath path;
  if (kind == 2) {
    path.moveTo(c);
    // Starting at the centre makes arcTo add the first radius, and closeSubpath adds the second.
    path.arcTo(box, a3, sweep);
    path.closeSubpath();
  } else {
    // From the current position, arcTo first draws a straight line to the start of the arc.
    // arcMoveTo goes there without drawing.
    if (fromCurrent)
      path.moveTo(dev(m_state.current.x, m_state.current.y));
    else
      path.arcMoveTo(box, a3);
    path.arcTo(box, a3, sweep);
  }
  // Done before the painter test, so ArcTo moves the current position in a context without output
  // too. The end point is converted back to logical units.
  if (kind == 1) {
    const QPointF end = path.currentPosition();
    m_state.current = POINT{saturate(logX(pixel(end.x()))), saturate(logY(pixel(end.y())))};
  }
  if (!m_painter) return;
  if (kind == 2)
    fill(
        m_state.brush, [&] { m_painter->drawPath(path); }, [&] { return path; });
  stroke([&] { m_painter->drawPath(path); });
}

BOOL Dc::Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  record("Arc", {l, t, r, b, x3, y3, x4, y4});
  arcPath(l, t, r, b, x3, y3, x4, y4, 0, false);
  return 1;
}

BOOL Dc::ArcTo(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  record("ArcTo", {l, t, r, b, x3, y3, x4, y4});
  arcPath(l, t, r, b, x3, y3, x4, y4, 1, true);
  return 1;
}

BOOL Dc::Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  record("Pie", {l, t, r, b, x3, y3, x4, y4});
  arcPath(l, t, r, b, x3, y3, x4, y4, 2, false);
  return 1;
}

BOOL Dc::AngleArc(int x, int y, int r, float startDeg, float sweepDeg) {
  // The log holds integers, so the angles are stored in thousandths of a degree: 45.5 becomes
  // 45500.
  record("AngleArc", {x, y, r, std::lround(startDeg * 1000.0), std::lround(sweepDeg * 1000.0)});
  if (r < 0) return 0;
  const QPointF c = dev(x, y);
  const double rx = lenDevX(r), ry = lenDevY(r);
  const QRectF box(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
  QPainterPath path(dev(m_state.current.x, m_state.current.y));
  // Draws a line from the current position to the start of the arc, then the arc itself. Positive
  // sweeps run counterclockwise, as QPainterPath defines them; the arc direction in the state is
  // not consulted.
  path.arcTo(box, startDeg, sweepDeg);
  const QPointF end = path.currentPosition();
  m_state.current = POINT{saturate(logX(pixel(end.x()))), saturate(logY(pixel(end.y())))};
  if (m_painter) stroke([&] { m_painter->drawPath(path); });
  return 1;
}

// --- Areas -----------------------------------------------------------------------

BOOL Dc::Ellipse(int l, int t, int r, int b) {
  record("Ellipse", {l, t, r, b});
  if (!m_painter) return 1;
  double L, T, R, B;
  devRect(RECT{l, t, r, b}, &L, &T, &R, &B, true);
  // One pixel less on each axis because the right and bottom edges are excluded, as in arcPath.
  // The interior is filled before the outline, so the pen ends up on top.
  const QRectF box(L, T, std::max(0.0, R - L - 1), std::max(0.0, B - T - 1));
  fill(
      m_state.brush, [&] { m_painter->drawEllipse(box); },
      [&] {
        QPainterPath path;
        path.addEllipse(box);
        return path;
      });
  stroke([&] { m_painter->drawEllipse(box); });
  return 1;
}

BOOL Dc::Rectangle(int l, int t, int r, int b) {
  record("Rectangle", {l, t, r, b});
  if (!m_painter) return 1;
  double L, T, R, B;
  devRect(RECT{l, t, r, b}, &L, &T, &R, &B, true);
  // Clamping the edges to the box limits the coordinates given to the painter when a rectangle is
  // very large.
  const QRectF box = clip::safeBox(m_caps.width, m_caps.height);
  L = std::clamp(L, box.left(), box.right());
  R = std::clamp(R, box.left(), box.right());
  T = std::clamp(T, box.top(), box.bottom());
  B = std::clamp(B, box.top(), box.bottom());
  const LOGPEN& lp = m_state.pen->pen;
  const bool noPen = lp.lopnStyle == PS_NULL;
  // Right and bottom edges are excluded; without a pen the area is one pixel
  // smaller still, as the outline would have covered it.
  const double inset = noPen ? 1 : 0;
  const bool thin = lp.lopnWidth.x <= 0 || pixel(lenDevX(lp.lopnWidth.x)) <= 1;
  QRectF inside(L, T, R - L - inset, B - T - inset);
  // A thin outline covers the border pixels itself, so the fill keeps clear of them and a raster
  // operation such as XOR does not hit them twice. Rectangle(0, 0, 10, 10) fills pixels 1 to 8 and
  // outlines 0 and 9; without a pen it fills 0 to 8.
  if (!noPen && thin) inside = QRectF(L + 1, T + 1, R - L - 2, B - T - 2);
  if (inside.width() > 0 && inside.height() > 0)
    fill(
        m_state.brush, [&] { m_painter->drawRect(inside); },
        [&] {
          QPainterPath path;
          path.addRect(inside);
          return path;
        });
  if (R - L >= 1 && B - T >= 1)
    stroke([&] { m_painter->drawRect(QRectF(L, T, R - L - 1, B - T - 1)); });
  return 1;
}

// Closes the figure implicitly and accepts two points or more. Points beyond the box are cut away
// first, and the same cut polygon then serves for both fill and outline.
BOOL Dc::Polygon(const POINT* pts, int count) {
  recordPoints("Polygon", pts, count);
  if (!pts || count < 2) return 0;
  if (!m_painter) return 1;
  QPolygonF poly(count);
  for (int i = 0; i < count; ++i) poly[i] = dev(pts[i].x, pts[i].y);
  const QRectF box = clip::safeBox(m_caps.width, m_caps.height);
  if (!box.contains(poly.boundingRect())) poly = clip::polygon(poly, box);
  const Qt::FillRule rule = m_state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
  fill(
      m_state.brush, [&] { m_painter->drawPolygon(poly, rule); },
      [&] {
        QPainterPath path;
        path.addPolygon(poly);
        path.closeSubpath();
        path.setFillRule(rule);
        return path;
      });
  stroke([&] { m_painter->drawPolygon(poly, rule); });
  return 1;
}

// Fills with the given brush, which need not be selected, and draws no outline. An empty rectangle
// counts as success. In MM_LOMETRIC top must be the larger value: top 0 and bottom -100 is filled,
// top 0 and bottom 100 is empty.
int Dc::FillRect(const RECT* rc, HBRUSH brush) {
  if (!rc) return 0;
  record("FillRect", {rc->left, rc->top, rc->right, rc->bottom, brush ? brush->id : 0});
  if (!owns(brush) || brush->type != OBJ_BRUSH) return 0;
  double L, T, R, B;
  devRect(*rc, &L, &T, &R, &B, false);
  // As mapped: an inverted rectangle is empty.
  if (L >= R || T >= B || !m_painter) return 1;
  const QRectF area(L, T, R - L, B - T);
  fill(
      brush, [&] { m_painter->drawRect(area); },
      [&] {
        QPainterPath path;
        path.addRect(area);
        return path;
      });
  return 1;
}

int Dc::FrameRect(const RECT* rc, HBRUSH brush) {
  if (!rc) return 0;
  record("FrameRect", {rc->left, rc->top, rc->right, rc->bottom, brush ? brush->id : 0});
  if (!owns(brush) || brush->type != OBJ_BRUSH) return 0;
  double L, T, R, B;
  devRect(*rc, &L, &T, &R, &B, false);
  if (L >= R || T >= B || !m_painter) return 1;
  // One logical unit wide, at least one pixel; the four sides do not overlap.
  const double w = std::max(1.0, pixel(lenDevX(1))), h = std::max(1.0, pixel(lenDevY(1)));
  // Top and bottom take the full width and the sides only the height between them, so that corners
  // are not painted twice under a raster operation. A 10 by 10 frame with w = h = 1 gives
  // (0,0,10,1), (0,9,10,1), (0,1,1,8) and (9,1,1,8). The tests and std::min drop or trim sides
  // when the rectangle is thinner than two lines.
  std::vector<QRectF> sides{QRectF(L, T, R - L, std::min(h, B - T))};
  if (B - T > h) sides.emplace_back(L, std::max(T + h, B - h), R - L, std::min(h, B - T - h));
  if (B - T > 2 * h) {
    sides.emplace_back(L, T + h, std::min(w, R - L), B - T - 2 * h);
    if (R - L > w)
      sides.emplace_back(std::max(L + w, R - w), T + h, std::min(w, R - L - w), B - T - 2 * h);
  }
  fill(
      brush, [&] { m_painter->drawRects(sides.data(), static_cast<int>(sides.size())); },
      [&] {
        QPainterPath path;
        for (const QRectF& r : sides) path.addRect(r);
        return path;
      });
  return 1;
}

BOOL Dc::InvertRect(const RECT* rc) {
  if (!rc) return 0;
  record("InvertRect", {rc->left, rc->top, rc->right, rc->bottom});
  // Inverting needs to read the pixels back, so non-raster devices report failure.
  if (!m_raster || !m_painter) return 0;
  double L, T, R, B;
  devRect(*rc, &L, &T, &R, &B, false);
  if (L >= R || T >= B) return 1;
  m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
  // The mode ignores the source colour, so black is merely a value to pass. Inverting the same
  // area again restores it.
  m_painter->fillRect(QRectF(L, T, R - L, B - T), Qt::black);
  m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  return 1;
}

void Dc::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  record("FillSolidRect", {x, y, cx, cy, color});
  // As the framework's member: it fills through the background colour and
  // leaves it set to the fill colour.
  m_state.bkColor = color;
  if (!m_painter) return;
  double L, T, R, B;
  // The far corner is added in double, so that x + cx cannot overflow int before saturate() brings
  // it into range.
  devRect(RECT{x, y, saturate(static_cast<double>(x) + cx), saturate(static_cast<double>(y) + cy)},
          &L, &T, &R, &B, true);
  const QRectF box = clip::safeBox(m_caps.width, m_caps.height);
  L = std::clamp(L, box.left(), box.right());
  R = std::clamp(R, box.left(), box.right());
  T = std::clamp(T, box.top(), box.bottom());
  B = std::clamp(B, box.top(), box.bottom());
  if (R <= L || B <= T) return;
  // The fill is a plain copy, whatever ROP2 mode is selected.
  m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  m_painter->fillRect(QRectF(L, T, R - L, B - T), toQColor(color));
}

// Fills the area connected to the start point through left, right, upper and lower neighbours.
// With FLOODFILLSURFACE it spreads over pixels equal to color, otherwise over pixels that differ
// from it, so color is then the border. A start outside the image, the area or the clip returns 0.
BOOL Dc::ExtFloodFill(int x, int y, COLORREF color, UINT type) {
  record("ExtFloodFill", {x, y, color, type});
  QImage* img = targetImage();
  if (!img || !m_painter) return 0;
  const QPointF p = dev(x, y);
  const int w = img->width(), h = img->height();
  if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h) return 0;
  const int sx = static_cast<int>(p.x()), sy = static_cast<int>(p.y());
  // Reads the image directly and compares as COLORREF, the form in which color is passed.
  auto at = [&](int px, int py) {
    return fromQRgb(reinterpret_cast<const QRgb*>(img->constScanLine(py))[px]);
  };
  auto inside = [&](int px, int py) {
    const COLORREF c = at(px, py);
    return type == FLOODFILLSURFACE ? c == color : c != color;
  };
  if (!inside(sx, sy)) return 0;
  if (m_state.clipped && !m_state.clip.contains(QPoint(sx, sy))) return 0;
  // Scan-line fill over a visited mask; the spans found are then painted
  // with the brush, so that hatches, ROP2 and the clip apply as elsewhere.
  std::vector<unsigned char> seen(static_cast<std::size_t>(w) * h, 0);
  std::vector<QPoint> stack{QPoint(sx, sy)};
  // Filled runs, painted only after the search ends. Painting during it would change the pixels
  // that inside still has to test.
  std::vector<QRect> spans;
  while (!stack.empty()) {
    const QPoint s = stack.back();
    stack.pop_back();
    int px = s.x();
    const int py = s.y();
    // A seed may have been covered by another run since it was pushed, so it is checked again when
    // taken from the stack.
    if (seen[static_cast<std::size_t>(py) * w + px] || !inside(px, py)) continue;
    int left = px;
    while (left > 0 && !seen[static_cast<std::size_t>(py) * w + left - 1] && inside(left - 1, py))
      --left;
    int right = px;
    while (right + 1 < w && !seen[static_cast<std::size_t>(py) * w + right + 1] &&
           inside(right + 1, py))
      ++right;
    for (int i = left; i <= right; ++i) seen[static_cast<std::size_t>(py) * w + i] = 1;
    spans.emplace_back(left, py, right - left + 1, 1);
    for (int ny : {py - 1, py + 1}) {
      if (ny < 0 || ny >= h) continue;
      // Pushes one seed for each unbroken stretch in the neighbouring row, not one per pixel. If
      // pixels 2 to 4 and 7 to 9 are open, the seeds are 2 and 7, and each run then widens by
      // itself.
      bool open = false;
      for (int i = left; i <= right; ++i) {
        const bool in = !seen[static_cast<std::size_t>(ny) * w + i] && inside(i, ny);
        if (in && !open) stack.emplace_back(i, ny);
        open = in;
      }
    }
  }
  fill(
      m_state.brush,
      [&] {
        for (const QRect& r : spans) m_painter->drawRect(QRectF(r));
      },
      [] { return QPainterPath(); });
  return 1;
}

BOOL Dc::DrawDragRect(const RECT* rc, SIZE size, const RECT* last, SIZE lastSize, HBRUSH brush,
                      HBRUSH lastBrush) {
  (void)brush;
  (void)lastBrush;
  if (rc)
    record("DrawDragRect",
           {rc->left, rc->top, rc->right, rc->bottom, size.cx, size.cy, last ? 1 : 0});
  if (!m_raster || !m_painter || !rc) return 0;
  // Frames are inverted, so drawing the same frame twice restores the picture.
  auto invertFrame = [&](const RECT& r, SIZE s) {
    double L, T, R, B;
    devRect(r, &L, &T, &R, &B, true);
    const double w = std::max(1.0, pixel(lenDevX(s.cx))), h = std::max(1.0, pixel(lenDevY(s.cy)));
    QRegion frame(QRect(saturate(L), saturate(T), saturate(R - L), saturate(B - T)));
    // Removing the inner rectangle leaves a region of separate parts, so each frame pixel is
    // inverted once. If the rectangle is too small to have an inside, nothing is removed and it is
    // inverted whole.
    frame -= QRegion(
        QRect(saturate(L + w), saturate(T + h), saturate(R - L - 2 * w), saturate(B - T - 2 * h)));
    m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect& part : frame) m_painter->fillRect(part, Qt::black);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  };
  // Erases the previous frame by inverting it again. The caller must pass the same rectangle and
  // size as before, under the same mapping, or traces of the old frame remain.
  if (last) invertFrame(*last, lastSize);
  invertFrame(*rc, size);
  return 1;
}

BOOL Dc::DrawIcon(int x, int y, HICON icon) {
  record("DrawIcon", {x, y});
  if (!icon || icon->isNull()) return 0;
  if (!m_painter) return 1;
  const QPointF p = dev(x, y);
  m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The icon is always 32 by 32 device pixels; the mapping mode moves it but does not scale it.
  icon->paint(m_painter.get(), QRect(p.toPoint(), QSize(32, 32)));
  return 1;
}

// Forwards to StretchBlt with equal source and target sizes, so the log gets two entries for one
// call when there is a source.
BOOL Dc::BitBlt(int x, int y, int w, int h, Dc* src, int xs, int ys, DWORD rop) {
  record("BitBlt", {x, y, w, h, xs, ys, rop});
  if (!src) return 0;
  return StretchBlt(x, y, w, h, src, xs, ys, w, h, rop);
}

BOOL Dc::StretchBlt(int x, int y, int w, int h, Dc* src, int xs, int ys, int ws, int hs,
                    DWORD rop) {
  (void)rop;  // every transfer copies
  record("StretchBlt", {x, y, w, h, xs, ys, ws, hs});
  if (!src || !src->image()) return 0;
  if (!m_painter) return 1;
  double L, T, R, B, sl, st, sr, sb;
  devRect(RECT{x, y, saturate(static_cast<double>(x) + w), saturate(static_cast<double>(y) + h)},
          &L, &T, &R, &B, true);
  // The source rectangle goes through the source context's own mapping. Equal logical sizes can
  // therefore still scale the image if the two contexts differ in mapping mode or dpi.
  src->devRect(
      RECT{xs, ys, saturate(static_cast<double>(xs) + ws), saturate(static_cast<double>(ys) + hs)},
      &sl, &st, &sr, &sb, true);
  m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  m_painter->drawImage(QRectF(L, T, R - L, B - T), *src->image(), QRectF(sl, st, sr - sl, sb - st));
  return 1;
}

// --- Text ------------------------------------------------------------------------

int Dc::fontHeightDevice() const {
  // The sign of lfHeight chooses between cell and character height, which currentQFont deals with;
  // only the size is returned here. The result is 0 for the default height.
  const LONG h = m_state.font->font.lfHeight;
  return static_cast<int>(pixel(std::abs(lenDevY(std::abs(static_cast<double>(h))))));
}

// Builds the QFont for the selected font and caches it with its metrics. Both the font handle and
// the mapping mode form the key, because in MM_LOMETRIC the pixel height depends on the dpi. The
// reference points to a member that the next rebuild overwrites.
const QFont& Dc::currentQFont() {
  if (m_qfontFor == m_state.font && m_qfontMapMode == m_state.mapMode) return m_qfont;
  const LOGFONTA& lf = m_state.font->font;
  QString family = QString::fromUtf8(lf.lfFaceName);
  if (family.isEmpty() || !QFontDatabase::hasFamily(family)) family = kFallbackFamily;
  QFont f;
  f.setFamilies({family, kFallbackFamily});
  f.setWeight(
      static_cast<QFont::Weight>(lf.lfWeight <= 0 ? 400 : std::clamp<int>(lf.lfWeight, 1, 1000)));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  f.setKerning(false);
  if (m_raster) f.setStyleStrategy(QFont::NoAntialias);
  int h = fontHeightDevice();
  // A negative height gives the character size and is used as it stands, so -20 in MM_TEXT means
  // 20 pixels. Positive heights, and a height of 0 after the default is filled in, mean the cell
  // and need the search below.
  const bool cell = lf.lfHeight > 0 || h == 0;
  if (h == 0) h = kDefaultCell;
  f.setPixelSize(std::max(1, h));
  if (cell) {
    // Height > 0 asks for the cell (ascent + descent): search the pixel size
    // whose cell comes nearest, from the family's own proportion.
    auto cellOf = [&](int px) {
      f.setPixelSize(px);
      const QFontMetrics m = m_device ? QFontMetrics(f, m_device) : QFontMetrics(f);
      return m.ascent() + m.descent();
    };
    // Scales h by the ratio of the wanted to the measured cell. For h = 16, if a pixel size of 16
    // gives a cell of 20, the first guess is 256 / 20 = 12.8, rounded to 13; sizes 12, 14, 11 and
    // 15 are then tried unless 13 already fits.
    int px = std::max(1, static_cast<int>(std::lround(double(h) * h / std::max(1, cellOf(h)))));
    int best = px, bestErr = std::abs(cellOf(px) - h);
    for (int cand : {px - 1, px + 1, px - 2, px + 2}) {
      if (cand < 1 || bestErr == 0) continue;
      const int err = std::abs(cellOf(cand) - h);
      if (err < bestErr) {
        best = cand;
        bestErr = err;
      }
    }
    // cellOf changes f each time it measures, so the best size has to be set again after the
    // search.
    f.setPixelSize(best);
  }
  m_qfont = f;
  m_metrics.emplace(m_device ? QFontMetricsF(m_qfont, m_device) : QFontMetricsF(m_qfont));
  m_qfontFor = m_state.font;
  m_qfontMapMode = m_state.mapMode;
  return m_qfont;
}

// Refreshes the cache before returning the metrics. Reading m_metrics directly could give those of
// a font selected earlier.
const QFontMetricsF& Dc::currentMetrics() {
  currentQFont();
  return *m_metrics;
}

int Dc::textWidthDevice(const QString& text) {
  return static_cast<int>(std::lround(currentMetrics().horizontalAdvance(text)));
}

void Dc::fontMetricsDevice(int* ascent, int* descent) {
  const QFontMetricsF& m = currentMetrics();
  *ascent = static_cast<int>(std::lround(m.ascent()));
  *descent = static_cast<int>(std::lround(m.descent()));
}

SIZE Dc::GetTextExtent(std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  int asc = 0, desc = 0;
  fontMetricsDevice(&asc, &desc);
  // Empty text has width 0 but still the full line height. Sizes are measured in device pixels and
  // then scaled to logical units: at 96 dpi in MM_LOMETRIC, 96 pixels become 254.
  const int w = s.isEmpty() ? 0 : textWidthDevice(s);
  const double sx = m_state.mapMode == MM_LOMETRIC ? 254.0 / m_caps.dpiX : 1.0;
  const double sy = m_state.mapMode == MM_LOMETRIC ? 254.0 / m_caps.dpiY : 1.0;
  return SIZE{saturate(w * sx), saturate((asc + desc) * sy)};
}

int Dc::GetTextFace(int size, char* buffer) const {
  const char* face = m_state.font->font.lfFaceName;
  // Without a buffer the result is the size needed, including the terminator. With one it is the
  // number of bytes copied, without the terminator, which is always written.
  if (!buffer || size <= 0) return static_cast<int>(std::strlen(face)) + 1;
  const int n = std::min<int>(size - 1, static_cast<int>(std::strlen(face)));
  std::memcpy(buffer, face, n);
  buffer[n] = 0;
  return n;
}

std::string Dc::GetTextFace() const { return m_state.font->font.lfFaceName; }

BOOL Dc::TextOut(int x, int y, std::string_view text) {
  record("TextOut", {x, y}, text);
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (s.isEmpty()) return 1;
  const UINT align = m_state.textAlign;
  // With TA_UPDATECP the x and y arguments are ignored, and the text starts at the current
  // position.
  const bool updateCp = align & TA_UPDATECP;
  const QPointF ref = updateCp ? dev(m_state.current.x, m_state.current.y) : dev(x, y);
  int asc = 0, desc = 0;
  fontMetricsDevice(&asc, &desc);
  const int w = textWidthDevice(s);
  double ox = 0;
  // The alignment flags share bits: in the Windows values TA_CENTER (6) includes TA_RIGHT (2), and
  // TA_BASELINE (24) includes TA_BOTTOM (8). The wider value has to be compared in full first, or
  // centred text would be taken for right-aligned.
  if ((align & TA_CENTER) == TA_CENTER)
    ox = -(w / 2);
  else if (align & TA_RIGHT)
    ox = -w;
  // Offset of the baseline from the reference point. By default that point is the top of the line,
  // so the baseline lies asc below it; for TA_BOTTOM it lies desc above.
  double base = asc;
  if ((align & TA_BASELINE) == TA_BASELINE)
    base = 0;
  else if (align & TA_BOTTOM)
    base = -desc;
  // Escapement turns the text counterclockwise on the page, about the reference point.
  const double deg = m_state.font->font.lfEscapement / 10.0;
  // Moves the position along the direction of the text: forward by the width, back for
  // right-aligned text, and not at all for centred text. At 90 degrees the cosine is 0 and the
  // sine 1, so the device y falls by w.
  if (updateCp) {
    const double rad = deg * M_PI / 180.0;
    const double advance = (align & TA_CENTER) == TA_CENTER ? 0 : (align & TA_RIGHT) ? -w : w;
    m_state.current = POINT{saturate(logX(pixel(ref.x() + advance * std::cos(rad)))),
                            saturate(logY(pixel(ref.y() - advance * std::sin(rad))))};
  }
  if (!m_painter) return 1;
  QPainter* p = m_painter.get();
  QTransform t;
  t.translate(ref.x(), ref.y());
  // Qt's rotation is clockwise on a y-down device for positive angles, so the sign is reversed.
  // The background rectangle below is drawn under the same transform and turns with the text.
  if (deg != 0) t.rotate(-deg);
  p->setTransform(t);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if (m_state.bkMode == OPAQUE)
    p->fillRect(QRectF(ox, base - asc, w, asc + desc), toQColor(m_state.bkColor));
  p->setFont(currentQFont());
  p->setPen(toQColor(m_state.textColor));
  p->drawText(QPointF(ox, base), s);
  // Other drawing methods pass plain device coordinates and expect no transform on the painter.
  p->resetTransform();
  return 1;
}

// Lays text out in lines within a rectangle and returns the total height in logical units,
// positive in both mapping modes. With DT_CALCRECT it changes rc and draws nothing; without a
// painter it still returns the height.
int Dc::DrawText(std::string_view text, RECT* rc, UINT format) {
  if (!rc) return 0;
  record("DrawText", {rc->left, rc->top, rc->right, rc->bottom, format}, text);
  double L, T, R, B;
  devRect(*rc, &L, &T, &R, &B, true);
  int asc = 0, desc = 0;
  fontMetricsDevice(&asc, &desc);
  const int lineHeight = asc + desc;

  struct Line {
    QString text;
    std::vector<int> underlines;
    int width = 0;
  };
  const QString all = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const auto measure = [&](std::u16string_view run) {
    return textWidthDevice(QString::fromUtf16(run.data(), static_cast<qsizetype>(run.size())));
  };
  const std::u16string_view utf16(QStringView(all).utf16(), static_cast<std::size_t>(all.size()));
  std::vector<Line> lines;
  // Line breaking works in device pixels: the width limit R - L and the measure callback use the
  // same unit. The lines come back with the positions of the characters to underline.
  for (textlines::TextLine& tl : textlines::layoutText(utf16, format, R - L, measure)) {
    Line ln;
    ln.text = QString::fromStdU16String(tl.text);
    ln.underlines = std::move(tl.underlines);
    ln.width = ln.text.isEmpty() ? 0 : textWidthDevice(ln.text);
    lines.push_back(std::move(ln));
  }

  const int total = lineHeight * static_cast<int>(lines.size());
  const double sy = m_state.mapMode == MM_LOMETRIC ? 254.0 / m_caps.dpiY : 1.0;
  const double sx = m_state.mapMode == MM_LOMETRIC ? 254.0 / m_caps.dpiX : 1.0;
  const int heightLogical = saturate(total * sy);
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& ln : lines) widest = std::max(widest, ln.width);
    rc->right = saturate(static_cast<double>(rc->left) + widest * sx);
    // The bottom lies below the top, which in MM_LOMETRIC means a smaller y. With top 0 and a
    // height of 120 the bottom becomes -120 there and 120 in MM_TEXT.
    const double down = m_state.mapMode == MM_LOMETRIC ? -1.0 : 1.0;
    rc->bottom = saturate(static_cast<double>(rc->top) + down * heightLogical);
    return heightLogical;
  }
  if (!m_painter) return heightLogical;

  QPainter* p = m_painter.get();
  double y = T;
  // Vertical alignment applies to single-line text only; other text starts at the top. With a
  // 31-pixel rectangle and a 20-pixel line, DT_VCENTER gives floor(5.5) = 5, a whole pixel.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = T + std::floor((B - T - lineHeight) / 2);
    else if (format & DT_BOTTOM)
      y = B - lineHeight;
  }
  // Paired with the restore at the end, which also undoes the clip set next. Without it the text
  // rectangle would go on limiting later drawing, as m_state knows nothing of it.
  p->save();
  if (!(format & DT_NOCLIP)) p->setClipRect(QRectF(L, T, R - L, B - T), Qt::IntersectClip);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  p->setFont(currentQFont());
  const QColor textColor = toQColor(m_state.textColor);
  for (const Line& ln : lines) {
    double x = L;
    if (format & DT_CENTER)
      x = L + std::floor((R - L - ln.width) / 2);
    else if (format & DT_RIGHT)
      x = R - ln.width;
    if (m_state.bkMode == OPAQUE && ln.width > 0)
      p->fillRect(QRectF(x, y, ln.width, lineHeight), toQColor(m_state.bkColor));
    p->setPen(textColor);
    p->drawText(QPointF(x, y + asc), ln.text);
    for (int u : ln.underlines) {
      // The widths of the text before and up to the character give the two ends of the underline.
      // For u = 2 these are the widths of the first two and the first three characters. The line
      // is one pixel high, just below the baseline.
      const double x0 = x + textWidthDevice(ln.text.left(u));
      const double x1 = x + textWidthDevice(ln.text.left(u + 1));
      p->fillRect(QRectF(x0, y + asc + 1, x1 - x0, 1), textColor);
    }
    y += lineHeight;
  }
  p->restore();
  return heightLogical;
}

}  // namespace zeth
