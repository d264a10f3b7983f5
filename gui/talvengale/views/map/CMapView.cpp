/*
 * Draws a case's best-track map or zone map and copies it to the clipboard. OnRecompute takes the
 * data from the document and derives the plane extents in metres, plus the geographic box or the
 * contour lines. DrawPage then fits those extents into the device's drawing rectangle and stores
 * the result in m_rcMap and m_rcOuter, which the drawing routines read, mostly through ToPixel. A
 * recompute must therefore come before a drawing, and the rectangles must be set before a routine
 * runs; they describe the last device drawn on.
 */
#include "gui/talvengale/views/map/CMapView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "drawlib/CZethDrawTool.h"
#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/qt/page_output.h"
#include "gui/foundation/qt/text_cell.h"
#include "gui/foundation/qt/value_to_pixel.h"
#include "gui/talvengale/docview/core/command_ids.h"

namespace tg::views {

namespace {

using zeth::RECT;

constexpr zeth::COLORREF kBlack = zeth::RGB(0, 0, 0);
constexpr zeth::COLORREF kWhite = zeth::RGB(255, 255, 255);
constexpr zeth::COLORREF kGrey = zeth::RGB(128, 128, 128);
constexpr zeth::COLORREF kLand = zeth::RGB(200, 200, 200);
constexpr zeth::COLORREF kBlue = zeth::RGB(0, 0, 255);
constexpr zeth::COLORREF kRed = zeth::RGB(255, 0, 0);
constexpr int kMarkerLometric = 15;
constexpr int kGridDegrees = 5;
// The width of the copied picture, tenths of a millimetre.
constexpr int kCopyWidthLometric = 4200;

// A drawing tool on `dc` over `rc` for one drawing routine.
class ToolScope {
 public:
  // The tool may be null, so callers test the scope before using the arrow operator, which does
  // not check.
  ToolScope(QWidget* wnd, zeth::Dc& dc, const RECT& rc)
      : m_tool(CreateDrawTool(wnd, &dc), DestroyDrawTool), m_rc(rc) {
    if (m_tool) m_tool->Initialize(&m_rc, 0);
  }
  // The destructor body runs before the members are destroyed, so Finalize still has a live tool.
  ~ToolScope() {
    if (m_tool) m_tool->Finalize();
  }
  CZethDrawTool* operator->() const { return m_tool.get(); }
  explicit operator bool() const { return m_tool != nullptr; }

 private:
  std::unique_ptr<CZethDrawTool, void (*)(void*)> m_tool;
  // A copy, so the address given to Initialize stays valid until Finalize has run.
  RECT m_rc;
};

// The cast cuts towards zero, so half is added away from zero first: 2.5 gives 3, -2.5 gives -3,
// 2.4 gives 2.
int RoundHalfAway(double v) { return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5); }

// The cell of a character of the font `heightLometric` high.
zeth::SIZE TextCell(zeth::Dc& dc, int heightLometric) {
  zeth::SIZE cell{0, 0};
  tg::gui::MeasureTextCell(&dc, &cell, heightLometric, CMapView::kFontFace, 0.0);
  return cell;
}

// A font height in tenths of a millimetre as device units of `dc`.
int DeviceHeight(zeth::Dc& dc, int heightLometric) {
  // Font heights are negative here, hence the abs: -70 becomes a length of 70, or 7 mm. Taking the
  // difference of two converted points cancels the device's origin, and the outer abs its axis
  // direction.
  zeth::POINT pts[2] = {{0, 0}, {0, std::abs(heightLometric)}};
  tg::gui::LometricToDevice(&dc, pts);
  return std::abs(pts[1].y - pts[0].y);
}

// The largest rectangle of the extents' proportions inside `target`, at its
// top-left corner.
RECT FitExtents(const tg::gui::MapExtents& e, const RECT& target) {
  // The fitted size comes back as right and bottom counted from zero and is then moved to the
  // target's corner. Square extents in a 566 × 400 target give 400 × 400.
  const tg::gui::Rect r =
      tg::gui::FitSizeToAspect(std::fabs(e.maxX - e.minX), std::fabs(e.maxY - e.minY),
                               target.right - target.left, target.bottom - target.top);
  return RECT{target.left, target.top, target.left + r.right, target.top + r.bottom};
}

// An inverted rectangle counts as empty too.
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

CMapView::CMapView(CMapDoc* document, ViewServices services, QWidget* parent)
    : CResultView(document, std::move(services), parent), m_document(document) {}

bool CMapView::OnCommand(int id) {
  if (id == tg::docview::ID_EDIT_COPY) {
    CopyMapAsMetafile();
    return true;
  }
  return CResultView::OnCommand(id);
}

void CMapView::keyPressEvent(QKeyEvent* event) {
  // The modifiers are masked, so Ctrl+Shift+C copies as well. Accepting the event keeps it from
  // going on to the parent widget.
  if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier)) {
    CopyMapAsMetafile();
    event->accept();
    return;
  }
  CResultView::keyPressEvent(event);
}

// Without a document the earlier results stay as they are. Both modes fill m_extents, so ToPixel
// works the same for either map.
void CMapView::OnRecompute(int l) {
  (void)l;
  if (!m_document) return;
  const tg::gui::CaseData& c = m_document->caseData();
  if (m_document->mapMode() == 0) {
    m_box = tg::gui::ComputeBestTrackExtents(m_document->coastline(), c.rsim, c.BaseSite.Latitude,
                                             c.BaseSite.Longitude);
    m_extents = m_box.extents;
    return;
  }
  m_extents = tg::gui::ComputeZoneExtents(m_document->zoneData());
  // Contours are built here and not while painting, so changed zone data shows up after the next
  // recompute.
  tg::gui::BuildZoneContours(m_document->zoneData(), m_contours);
}

// Linear in both axes, with larger y higher up. With extents of ±1 000 000 m on a 400 × 400 map,
// the plane origin falls on pixel (200, 200).
zeth::POINT CMapView::ToPixel(double x, double y) const {
  return zeth::POINT{tg::gui::ValueToPixelX(&m_rcMap, x, m_extents.minX, m_extents.maxX),
                     tg::gui::ValueToPixelY(&m_rcMap, y, m_extents.minY, m_extents.maxY)};
}

int CMapView::MarkerSize(zeth::Dc& dc) const {
  zeth::POINT pts[2] = {{0, 0}, {kMarkerLometric, kMarkerLometric}};
  tg::gui::LometricToDevice(&dc, pts);
  // Measured along x and used for both directions.
  return std::abs(pts[1].x - pts[0].x);
}

void CMapView::DrawPage(zeth::Dc& dc) {
  if (!m_document) return;
  if (m_document->mapMode() == 0) {
    m_rcMap = FitExtents(m_extents, m_rcDraw);
    // This map has no axis margins, so outer and map rectangle are the same.
    m_rcOuter = m_rcMap;
    // Painting order matters: the land fill would hide a grid or track drawn before it.
    DrawCoastline(dc);
    DrawGrid(dc, m_printing);
    DrawTracks(dc);
    return;
  }
  m_rcOuter = FitExtents(m_extents, m_rcDraw);
  const zeth::SIZE a = TextCell(dc, kTitleFontHeight);
  const zeth::SIZE b = TextCell(dc, kLabelFontHeight);
  // The left margin holds seven label characters and the Y title, the bottom one a label line and
  // the X title. With a title cell of 10 × 20, a label cell of 5 × 10 and an outer rectangle of
  // 400 × 400 at the origin, left is 35 + 10 + 20 + 2 = 67, top 20, right 370 and bottom 400 - 52
  // = 348.
  m_rcMap = RECT{m_rcOuter.left + 7 * b.cx + a.cx + a.cy + 2, m_rcOuter.top + a.cy,
                 m_rcOuter.right - 3 * a.cx, m_rcOuter.bottom - (b.cy + 2 * a.cy + 2)};
  DrawZoneAxes(dc);
  DrawZoneMap(dc);
}

void CMapView::DrawCoastline(zeth::Dc& dc) {
  ToolScope tool(this, dc, m_rcDraw);
  if (!tool) return;
  tool->SetBrush(zeth::BS_SOLID, kBlack, 0);
  tool->FrameRect2(&m_rcMap);
  // Saved before clipping, so that RestoreDC lifts the clip for the routines that use the same
  // device next. Coastlines can reach far beyond the map and need the clip.
  const int saved = tool->SaveDC();
  tool->IntersectClipRect(&m_rcMap);
  tool->SetPen(zeth::PS_SOLID, 0, kGrey);
  tool->SetBrush(zeth::BS_SOLID, kLand, 0);
  std::vector<zeth::POINT> pts;
  for (const auto& line : m_document->coastline().polylines) {
    pts.clear();
    for (const auto& p : line.points) pts.push_back(ToPixel(p.x, p.y));
    // An empty polyline has no points to pass on and is skipped.
    if (!pts.empty()) tool->Polygon(pts.data(), static_cast<int>(pts.size()));
  }
  tool->RestoreDC(saved);
}

// Projects a node for each whole degree of the geographic box, then joins the nodes of every fifth
// row and column. The one-degree spacing lets the lines follow the curve of the projection.
void CMapView::DrawGrid(zeth::Dc& dc, bool printing) {
  ToolScope tool(this, dc, m_rcDraw);
  if (!tool) return;
  const tg::gui::CaseData& c = m_document->caseData();
  tool->SetFont(DeviceHeight(dc, kLabelFontHeight), 0.0, kFontFace, 0.0);
  const int labelHeight = TextCell(dc, kLabelFontHeight).cy;
  // Widens the box to whole degrees: a minimum of 26.0 becomes 25.1 and is cut to 25, a maximum of
  // 43.9 becomes 44.8 and is cut to 44.
  const int latLo = static_cast<int>(std::trunc(m_box.latMin - 0.9));
  const int latHi = static_cast<int>(std::trunc(m_box.latMax + 0.9));
  const int lonLo = static_cast<int>(std::trunc(m_box.lonMin - 0.9));
  const int lonHi = static_cast<int>(std::trunc(m_box.lonMax + 0.9));
  // A reversed box would make the node count zero or negative, so it ends the routine before the
  // array is sized.
  if (latHi < latLo || lonHi < lonLo) return;
  const int rows = latHi - latLo + 1, cols = lonHi - lonLo + 1;
  // Node (row i, column j) at latitude latLo + i, longitude lonLo + j.
  std::vector<zeth::POINT> node(static_cast<std::size_t>(rows) * cols);
  // Nodes lie row by row; the reference returned lets the loop below write through it.
  const auto at = [&](int i, int j) -> zeth::POINT& {
    return node[static_cast<std::size_t>(i) * cols + j];
  };
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      // Angles go in as minutes of arc, longitude before latitude: 35° is 2100. The base site is
      // the projection's origin, so it lies at plane point (0, 0).
      const tg::gui::PlanePoint q = tg::gui::LatLonToLocalXY(
          tg::gui::kMapEllipsoid, c.BaseSite.Longitude * 60.0, c.BaseSite.Latitude * 60.0,
          (lonLo + j) * 60.0, (latLo + i) * 60.0, 270.0);
      at(i, j) = ToPixel(q.x, q.y);
    }
  const int saved = tool->SaveDC();
  tool->IntersectClipRect(&m_rcMap);

  int labelRow = 0, labelCol = 0;
  // Rows run from south to north, so this finds the lowest one with room for a label beneath it.
  // With the bottom at 400 and labels 12 high, the node must lie above 385. If none fits, row 0 is
  // used.
  for (int i = 0; i < rows; ++i)
    if (at(i, 0).y < m_rcMap.bottom - (labelHeight + 3)) {
      labelRow = i;
      break;
    }
  // Likewise the first column from the west that starts inside the left edge, for the latitude
  // labels.
  for (int j = 0; j < cols; ++j)
    if (at(0, j).x >= m_rcMap.left) {
      labelCol = j;
      break;
    }

  tool->SetPen(zeth::PS_SOLID, 0, kGrey);
  std::vector<zeth::POINT> line;
  for (int i = 0; i < rows; ++i) {
    // The remainder is also 0 for negative multiples, so -5 gets a line as 5 does. Columns 128 to
    // 151 give 130, 135, 140, 145 and 150.
    if ((latLo + i) % kGridDegrees != 0) continue;
    line.clear();
    for (int j = 0; j < cols; ++j) line.push_back(at(i, j));
    tool->Polyline(line.data(), static_cast<int>(line.size()));
  }
  for (int j = 0; j < cols; ++j) {
    if ((lonLo + j) % kGridDegrees != 0) continue;
    line.clear();
    for (int i = 0; i < rows; ++i) line.push_back(at(i, j));
    tool->Polyline(line.data(), static_cast<int>(line.size()));
  }

  tool->SetTextColor(printing ? kBlack : kGrey);
  // An opaque background keeps the grid line from running through the digits.
  tool->SetBkMode(zeth::OPAQUE);
  tool->SetTextAlign(zeth::TA_CENTER | zeth::TA_TOP);
  for (int j = 0; j < cols; ++j) {
    if ((lonLo + j) % kGridDegrees != 0) continue;
    const zeth::POINT p = at(labelRow, j);
    tool->TextOutA(p.x, p.y + 1, fmt::format("{:.0f}", double(lonLo + j)).c_str());
  }
  tool->SetTextAlign(zeth::TA_LEFT | zeth::TA_TOP);
  for (int i = 0; i < rows; ++i) {
    if ((latLo + i) % kGridDegrees != 0) continue;
    const zeth::POINT p = at(i, labelCol);
    // Raised by half the label height, so the text is centred on its parallel.
    tool->TextOutA(p.x + 2, p.y - labelHeight / 2,
                   fmt::format("{:.0f}", double(latLo + i)).c_str());
  }
  tool->RestoreDC(saved);
}

void CMapView::DrawTracks(zeth::Dc& dc) {
  ToolScope tool(this, dc, m_rcDraw);
  if (!tool) return;
  const int saved = tool->SaveDC();
  tool->IntersectClipRect(&m_rcMap);
  tool->SetPen(zeth::PS_SOLID, 0, kBlack);
  std::vector<zeth::POINT> pts;
  for (const auto& track : m_document->tracks()) {
    // A single point makes no line.
    if (track.points.size() < 2) continue;
    pts.clear();
    for (const auto& p : track.points) pts.push_back(ToPixel(p.x, p.y));
    tool->Polyline(pts.data(), static_cast<int>(pts.size()));
  }
  // The search radius is in kilometres, the plane in metres. For 500 km on a map 400 pixels wide
  // over 2 000 000 m, the scale is 0.0002 and the circle's radius 100 pixels.
  const double radius = m_document->caseData().rsim * 1000.0;
  const double range = m_extents.maxX - m_extents.minX;
  // A zero range would divide by zero, so the scale falls back to 1.
  const double scale =
      IsEmptyRect(m_rcMap) || range == 0.0 ? 1.0 : (m_rcMap.right - m_rcMap.left) / range;
  const zeth::POINT base = ToPixel(0.0, 0.0);
  tool->SetPen(zeth::PS_SOLID, 0, kBlue);
  // No fill, so land, grid and tracks stay visible inside the circle. The base site comes
  // afterwards and lies on top of them.
  tool->SetBrush(zeth::BS_NULL, kWhite, 0);
  tool->Circle3(base.x, base.y, RoundHalfAway(radius * scale));
  const int m = MarkerSize(dc);
  tool->SetPen(zeth::PS_SOLID, 0, kWhite);
  tool->SetBrush(zeth::BS_SOLID, kRed, 0);
  tool->Circle2(base.x, base.y, m);
  tool->SetPen(zeth::PS_SOLID, 0, kBlack);
  tool->SetBrush(zeth::BS_SOLID, kBlack, 0);
  tool->RestoreDC(saved);
}

// Writes into the margin between outer and map rectangle, so no clip is set here.
void CMapView::DrawZoneAxes(zeth::Dc& dc) {
  ToolScope tool(this, dc, m_rcDraw);
  if (!tool) return;
  tool->SetBrush(zeth::BS_SOLID, kBlack, 0);
  tool->FrameRect2(&m_rcOuter);
  tool->SetTextColor(kBlack);
  tool->SetBkMode(zeth::TRANSPARENT);

  tool->SetFontWeight(700);
  tool->SetFont(DeviceHeight(dc, kTitleFontHeight), 0.0, kFontFace, 0.0);
  const int titleHeight = static_cast<int>(tool->GetCharHeightA("W"));
  tool->SetTextAlign(zeth::TA_CENTER | zeth::TA_BOTTOM);
  tool->TextOutA((m_rcMap.left + m_rcMap.right) / 2, m_rcOuter.bottom - titleHeight / 2, "X");
  tool->SetTextAlign(zeth::TA_LEFT | zeth::TA_BOTTOM);
  // The text is aligned by its bottom, so half its height is added to centre the letter on the
  // map's middle.
  tool->TextOutA(m_rcOuter.left + titleHeight / 2,
                 (m_rcMap.top + m_rcMap.bottom) / 2 + titleHeight / 2, "Y");
  // Back to normal weight before the label font is chosen, so just the two axis letters are bold.
  tool->SetFontWeight(400);

  tool->SetFont(DeviceHeight(dc, kLabelFontHeight), 0.0, kFontFace, 0.0);
  // The label height serves as tick length and, halved, centres the y labels on their values.
  const int tick = TextCell(dc, kLabelFontHeight).cy;
  tool->SetPen(zeth::PS_SOLID, 0, kBlack);
  // Labelled values: start + k step within the extents, the start and step
  // from the axis-step rule on a copy of the extents.
  const auto values = [](double lo, double hi) {
    std::vector<double> out;
    double a = std::min(lo, hi), b = std::max(lo, hi);
    const double step = tg::gui::ComputeAxisStep(a, b);
    // Written as a negation so that a NaN step gives no labels either.
    if (!(step > 0.0)) return out;
    // The limit ends the loop even if the step is tiny against the range.
    for (int k = 0; k < 10000; ++k) {
      // Multiplying avoids the rounding error that repeated adding would build up. From -2000 with
      // step 1000, k = 4 gives 2000, which the small tolerance keeps despite rounding, and k = 5
      // ends the loop.
      const double v = a + k * step;
      if (v > std::max(lo, hi) + step * 1e-9) break;
      if (v >= std::min(lo, hi) - step * 1e-9) out.push_back(v);
    }
    return out;
  };
  const auto label = [](double v) { return tg::gui::FormatReal(2, true, v); };
  tool->SetTextAlign(zeth::TA_CENTER | zeth::TA_TOP);
  for (const double v : values(m_extents.minX, m_extents.maxX)) {
    const int x = ToPixel(v, m_extents.minY).x;
    tool->TextOutA(x, m_rcMap.bottom + 1, label(v).c_str());
    // Values at the ends get a label but no tick, which would fall on the map's frame.
    if (v > m_extents.minX && v < m_extents.maxX) {
      tool->MoveTo(x, m_rcMap.bottom);
      tool->LineTo(x, m_rcMap.bottom - tick);
    }
  }
  tool->SetTextAlign(zeth::TA_RIGHT | zeth::TA_TOP);
  for (const double v : values(m_extents.minY, m_extents.maxY)) {
    const int y = ToPixel(m_extents.minX, v).y;
    tool->TextOutA(m_rcMap.left - 1, y - tick / 2, label(v).c_str());
    if (v > m_extents.minY && v < m_extents.maxY) {
      tool->MoveTo(m_rcMap.left, y);
      tool->LineTo(m_rcMap.left + tick, y);
    }
  }
}

void CMapView::DrawZoneMap(zeth::Dc& dc) {
  ToolScope tool(this, dc, m_rcDraw);
  if (!tool) return;
  tool->SetBrush(zeth::BS_SOLID, kBlack, 0);
  tool->FrameRect2(&m_rcMap);
  const int saved = tool->SaveDC();
  tool->IntersectClipRect(&m_rcMap);
  tool->SetPen(zeth::PS_SOLID, 0, kBlack);
  std::vector<zeth::POINT> pts;
  // Contour points are already plane coordinates and need no projection, unlike the sites below.
  for (const auto& line : m_contours.lines) {
    pts.clear();
    for (const auto& p : line.points) pts.push_back(ToPixel(p.x, p.y));
    tool->Polyline(pts.data(), static_cast<int>(pts.size()));
  }
  const tg::gui::ZoneMapData& zone = m_document->zoneData();
  const tg::gui::CaseData& c = m_document->caseData();
  // The origin here is the zone's centre, not the base site as in the grid, because the contours
  // are measured from it.
  const auto local = [&](double lat, double lon) {
    const tg::gui::PlanePoint q =
        tg::gui::LatLonToLocalXY(tg::gui::kMapEllipsoid, zone.cent_lon * 60.0, zone.cent_lat * 60.0,
                                 lon * 60.0, lat * 60.0, 270.0);
    return ToPixel(q.x, q.y);
  };
  const int m = MarkerSize(dc);
  if (!c.Sites.empty()) {
    tool->SetPen(zeth::PS_SOLID, 0, kWhite);
    tool->SetBrush(zeth::BS_SOLID, kBlue, 0);
    for (const auto& site : c.Sites) {
      const zeth::POINT p = local(site.Latitude, site.Longitude);
      tool->Circle2(p.x, p.y, m);
    }
  }
  tool->SetPen(zeth::PS_SOLID, 0, kWhite);
  tool->SetBrush(zeth::BS_SOLID, kRed, 0);
  const zeth::POINT base = local(c.BaseSite.Latitude, c.BaseSite.Longitude);
  // Drawn after the design sites, so the base site stays visible where they overlap. The square
  // reaches one marker size to each side of its centre.
  tool->Rectangle(base.x - m, base.y - m, base.x + m, base.y + m);
  tool->SetPen(zeth::PS_SOLID, 0, kBlack);
  tool->SetBrush(zeth::BS_NULL, kWhite, 0);
  tool->RestoreDC(saved);
}

void CMapView::CopyMapAsMetafile() {
  // The wait cursor needs a UI service; when there is one, it lasts until this method returns.
  std::optional<tg::gui::WaitCursor> wait;
  if (services().ui) wait.emplace(*services().ui);
  // Just the ratio of the two lengths counts: 2000 km by 1000 km gives a picture 4200 by 2100. A
  // zero width gives a square.
  const double w = std::fabs(m_extents.maxX - m_extents.minX) / 1000.0;
  const double hgt = std::fabs(m_extents.maxY - m_extents.minY) / 1000.0;
  // The picture is 420 mm wide with the map's proportions, in 0.1 mm.
  const double h = w > 0.0 ? kCopyWidthLometric * hgt / w : kCopyWidthLometric;
  const zeth::RECT frame{0, 0, kCopyWidthLometric, static_cast<int>(h)};
  const tg::gui::ViewImage image = ExportImage();
  tg::gui::PageCopy copy;
  copy.exportSize = QSize(image.BmpSize_X, image.BmpSize_Y);
  copy.exportDpi = image.DPI;
  // The bitmap has the page's shape, as every copied page; the vector copy
  // the map's.
  copy.aspect = AspectSource();
  copy.vectorAspect = frame;
  // At 254 dots per inch a device unit is 0.1 mm: the SVG frame is 420 mm wide.
  copy.vectorSize = QSize(frame.right, std::max(1, frame.bottom));
  copy.vectorDpi = 254;
  copy.background = zeth::RGB(255, 255, 255);
  copy.title = QCoreApplication::applicationName();
  copy.description = copy.title + QStringLiteral("[JMA Best Track]");
  tg::gui::CopyPageToClipboard(copy,
                               [this](zeth::Dc& dc, const zeth::RECT& rc) { DrawPageOn(dc, rc); });
  // Drawing for the copy replaces the stored map rectangles, so the view is marked for a fresh
  // drawing that sets them for the screen again.
  m_bRedraw = 1;
  update();
}

}  // namespace tg::views
