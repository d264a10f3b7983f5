/*
 * Draws one plot into a device context, and keeps or copies a page of such plots. DrawGraphFrame
 * draws the texts, ticks and legend and records the legend's rectangle in the cell; DrawGraphData
 * reads it, so this order matters. Both turn values into pixels through Px and Py, which need the
 * cell's plot rectangle and ranges set beforehand. Text sizes derive from the plot's top margin or
 * height, so they scale with the plot. GraphBitmapCache and CopyGraphPage take the page's drawing
 * as a callback, for the screen and for the clipboard.
 */
#include "tools/blenddesk/GumbelGraph.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "common/text.h"
#include "drawlib/CZethDrawTool.h"
#include "drawlib/ImageDc.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/qt/page_output.h"
#include "gui/foundation/qt/text_cell.h"
#include "gui/foundation/qt/value_to_pixel.h"
#include "tools/common/ToolApp.h"

namespace tg::tools {

namespace {

using zeth::POINT;

// A new bitmap of `size` at `dpi` dots per inch, filled white.
QImage NewBitmap(const QSize& size, int dpi) {
  QImage image(size, QImage::Format_RGB32);
  // Qt takes the resolution per metre: 96 dpi / 0.0254 = 3779.5, rounded to 3780.
  const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  return image;
}
using zeth::RECT;

constexpr zeth::COLORREF kBlack = zeth::RGB(0, 0, 0);
constexpr zeth::COLORREF kGuideGrey = zeth::RGB(200, 200, 200);
constexpr zeth::COLORREF kCrossCyan = zeth::RGB(0, 255, 255);

zeth::COLORREF Colour(const Rgb& c) { return zeth::RGB(c.r, c.g, c.b); }

void SetSeriesPen(CZethDrawTool& tool, const SeriesStyle& style) {
  tool.SetPen(style.PenStyle, style.PenWidth, Colour(style.Colour));
}

// Null when there are no styles or when either index is out of range; callers test it and draw
// nothing for that series. The pointer leads into the content's style list.
const SeriesStyle* StyleOf(const GumbelContent& c, std::size_t graphStyle, int series) {
  if (!c.styles || graphStyle >= c.styles->size()) return nullptr;
  const auto& list = (*c.styles)[graphStyle].Series;
  return series >= 0 && series < static_cast<int>(list.size()) ? &list[series] : nullptr;
}

// The graph style of the curves and the legend.
std::size_t CurveStyleIndex(const GumbelContent& c) {
  return c.tool == GumbelTool::BlendDesk3 ? 1 : 0;
}

int CurveCount(const GumbelContent& c) { return c.tool == GumbelTool::BlendDesk3 ? 3 : 2; }

// Whether the curve of `series` is drawn (and listed in the legend).
bool CurveShown(const GumbelContent& c, int series) {
  if (!c.curves[series]) return false;
  if (c.tool == GumbelTool::BlendDesk1) {
    const SeriesStyle* style = StyleOf(c, 0, series);
    return style && style->Visible;
  }
  return true;
}

int Px(const GumbelCell& cell, double x) {
  return gui::ValueToPixelX(&cell.plot, x, cell.ranges.xMin, cell.ranges.xMax);
}
int Py(const GumbelCell& cell, double y) {
  return gui::ValueToPixelY(&cell.plot, y, cell.ranges.yMin, cell.ranges.yMax);
}

void Line(CZethDrawTool& tool, int x1, int y1, int x2, int y2) {
  tool.MoveTo(x1, y1);
  tool.LineTo(x2, y2);
}

// `m` is the plot's top margin; a third of it is the text height and the tick length. With m = 21
// both are 7 pixels.
void DrawTicks(CZethDrawTool& tool, const GumbelCell& cell, int m) {
  const RECT& plot = cell.plot;
  const blenddesk::AxisRanges& r = cell.ranges;
  tool.SetFont(std::abs(m / 3), 0, kGraphFace, 0);
  tool.SetPen(zeth::PS_SOLID, 0, kBlack);

  const blenddesk::AxisTicks xt = blenddesk::PlanAxisTicks(r.xMin, r.xMax, r.xStep);
  const int xLo = Px(cell, r.xMin), xHi = Px(cell, r.xMax);
  tool.SetTextAlign(zeth::TA_TOP | zeth::TA_CENTER);
  for (int i = 0; i <= xt.N; ++i) {
    // Computed from the index, not summed up, so rounding errors do not build up along the axis.
    const double v = r.xMin + i * xt.Step;
    const int px = Px(cell, v);
    if (px < std::min(xLo, xHi) || px > std::max(xLo, xHi)) continue;
    tool.TextOutA(px, plot.bottom + 1, gui::FormatReal(5, true, v).c_str());
    if (i > 0 && i < xt.N) Line(tool, px, plot.bottom, px, plot.bottom - m / 3);
  }

  const blenddesk::AxisTicks yt = blenddesk::PlanAxisTicks(r.yMin, r.yMax, r.yStep);
  const int yLo = Py(cell, r.yMin), yHi = Py(cell, r.yMax);
  tool.SetTextAlign(zeth::TA_TOP | zeth::TA_RIGHT);
  for (int i = 0; i <= yt.N; ++i) {
    const double v = r.yMin + i * yt.Step;
    const int py = Py(cell, v);
    // Pixels grow downwards, so yHi normally lies above yLo; min and max make the test work for
    // either direction.
    if (py < std::min(yLo, yHi) || py > std::max(yLo, yHi)) continue;
    // The text hangs from its top, so half its height is taken off to centre it on the tick.
    tool.TextOutA(plot.left - 1, py - (m / 3) / 2, gui::FormatReal(5, false, v).c_str());
    if (i > 0 && i < yt.N) Line(tool, plot.left, py, plot.left + m / 3, py);
  }
}

void DrawLegend(zeth::Dc* dc, CZethDrawTool& tool, GumbelCell& cell, const GumbelContent& c,
                int m) {
  // Emptied first: on an early return below the cell then reports no legend, and the guide is not
  // clipped by an old one.
  cell.legend = RECT{};
  const RECT& plot = cell.plot;
  const std::size_t styleIndex = CurveStyleIndex(c);
  if (!c.styles || styleIndex >= c.styles->size()) return;
  const GraphStyle& place = (*c.styles)[styleIndex];
  // The offsets are percentages of the plot: a width of 500 and an offset of 5 put the legend 25
  // pixels in.
  const int left = plot.left + (plot.right - plot.left) * place.LegendOffsetX / 100;
  const int top = plot.top + (plot.bottom - plot.top) * place.LegendOffsetY / 100;

  tool.SetFont(std::abs(m / 4), 0, kGraphFace, 0);
  tool.SetTextAlign(zeth::TA_TOP | zeth::TA_LEFT);
  const int N = static_cast<int>(tool.GetCharHeightA("W"));
  const int W = static_cast<int>(tool.GetCharWidthA("W"));
  const int h = N / 2;
  const int r = MarkerRadius(dc);
  const int L = c.sampleRadii * r;

  std::vector<const SeriesStyle*> entries;
  if (c.tool == GumbelTool::BlendDesk3 && c.selected >= 0 && c.markerEntry)
    entries.push_back(StyleOf(c, 0, c.selected));
  for (int i = 0; i < CurveCount(c); ++i)
    if (CurveShown(c, i)) entries.push_back(StyleOf(c, styleIndex, i));

  std::size_t longest = 0;
  for (const SeriesStyle* e : entries)
    if (e) longest = std::max<std::size_t>(longest, tg::display_width(e->Name));

  // Starts one text height above the frame because each drawn entry first moves down by N + h.
  // With N = 12 and h = 6 the first two entries lie at top + 6 and top + 24.
  int y = top - N;
  int nameX = 0;
  bool drawn = false;
  tool.SetBrush(zeth::BS_HOLLOW, kBlack, 0);
  for (const SeriesStyle* e : entries) {
    if (!e || !e->Visible) continue;
    y += N + h;
    SetSeriesPen(tool, *e);
    const int x0 = left + W;
    if (e->Marker == 1) {
      tool.Circle2(x0 + L / 2, y + std::max(r, h), r);
      // A circle taller than the text pushes its name down towards its middle: N = 12 and r = 8
      // give (16 - 12 + 1) / 2 = 2 pixels.
      if (N < 2 * r) y += (2 * r - N + 1) / 2;
    } else {
      Line(tool, x0, y + h, x0 + L, y + h);
    }
    nameX = x0 + L + W;
    tool.TextOutA(nameX, y, e->Name.c_str());
    drawn = true;
  }
  if (!drawn) return;
  // The width allows one W for each column of the longest name plus one spare; names of entries
  // left out as invisible count too.
  cell.legend = RECT{left, top, nameX + static_cast<int>(longest + 1) * W, y + N + h};
  tool.SetBrush(zeth::BS_SOLID, kBlack, 0);
  tool.FrameRect2(&cell.legend);
}

void DrawDottedGuide(CZethDrawTool& tool, const RECT& plot, int px, int py) {
  tool.SetPen(zeth::PS_DOT, 0, kGuideGrey);
  const POINT pts[3] = {{px, plot.bottom}, {px, py}, {plot.left, py}};
  tool.Polyline(pts, 3);
}

void DrawReturnPeriodScale(CZethDrawTool& tool, const GumbelCell& cell,
                           const std::vector<blenddesk::ReturnPeriodMark>& scale) {
  const RECT& plot = cell.plot;
  // A twenty-fifth of the plot's height sets text and spacing: with 250 pixels a is 10, the base
  // line lies 20 above the bottom and the marks reach up to 30.
  const int a = (plot.bottom - plot.top) / 25;
  tool.SetFont(a, 0, kGraphFace, 0);
  tool.SetTextColor(kBlack);
  tool.SetTextAlign(zeth::TA_BOTTOM | zeth::TA_LEFT);
  tool.SetPen(zeth::PS_SOLID, 0, kBlack);
  const int y1 = plot.bottom - 2 * a;
  const int y2 = plot.bottom - 3 * a;
  for (const blenddesk::ReturnPeriodMark& mark : scale) {
    const int px = Px(cell, mark.Y);
    Line(tool, px, y1, px, y2);
    const std::string label = fmt::format("{}", mark.R);
    const int half = static_cast<int>(tool.GetTextWidthA(label.c_str()) / 2);
    tool.TextOutA(px - half, y2 + 2, label.c_str());
  }
  if (scale.size() >= 2) Line(tool, Px(cell, scale.front().Y), y1, Px(cell, scale.back().Y), y1);
}

}  // namespace

// A running tool's styles, when it has some, win whatever `tool` says. The list is returned by
// value and GumbelContent only points to one, so the caller has to keep it while drawing.
std::vector<GraphStyle> ToolGraphStyles(GumbelTool tool) {
  if (const ToolApp* app = ToolApp::Instance(); app && !app->m_GraphStyles.empty())
    return app->m_GraphStyles;
  return tool == GumbelTool::BlendDesk3 ? MakeBlendDesk3GraphStyles() : MakeBlendDesk1GraphStyles();
}

// An outer rectangle of 297 x 210 at the origin gives left 29, top 21, right 283 and bottom 179.
RECT GraphPlotRect(const RECT& outer) {
  const int w = outer.right - outer.left;
  const int h = outer.bottom - outer.top;
  return RECT{outer.left + static_cast<int>(0.1 * w), outer.top + static_cast<int>(0.1 * h),
              outer.right - static_cast<int>(0.05 * w), outer.bottom - static_cast<int>(0.15 * h)};
}

int MarkerRadius(zeth::Dc* dc) {
  // Two points are converted and subtracted, so the position of the origin drops out.
  POINT radius[2] = {{0, 0}, {6, 0}};
  gui::LometricToDevice(dc, radius);
  return std::abs(radius[1].x - radius[0].x);
}

void DrawGraphFrame(QWidget* wnd, zeth::Dc* dc, GumbelCell& cell, const GumbelContent& content) {
  CZethDrawTool tool(wnd, dc);
  RECT outer = cell.outer;
  tool.Initialize(&outer, 0);
  const RECT& plot = cell.plot;
  // The text sizes follow this margin: 21 gives 14 for the title, 10 for the axis labels, 7 for
  // the ticks and 5 for the legend.
  const int m = plot.top - outer.top;

  tool.SetBrush(zeth::BS_SOLID, kBlack, 0);
  tool.FrameRect2(&plot);
  tool.SetTextColor(kBlack);
  tool.SetBkMode(zeth::TRANSPARENT);

  tool.SetFont(std::abs(CZethDrawTool::RoundingOff(m / 1.5)), 0, kGraphFace, 0);
  tool.SetTextAlign(zeth::TA_BOTTOM | zeth::TA_LEFT);
  tool.TextOutA(plot.left + 2, plot.top - 2, cell.title.c_str());

  const int axisHeight = std::abs(m / 2);
  tool.SetFont(axisHeight, 0, kGraphFace, 0);
  tool.SetTextAlign(zeth::TA_TOP | zeth::TA_CENTER);
  tool.TextOutA((plot.left + plot.right) / 2, plot.bottom + std::abs(m / 3) + 2,
                cell.xLabel.c_str());
  tool.SetFont(axisHeight, 90, kGraphFace, 0);
  tool.TextOutA(outer.left + 2, (plot.top + plot.bottom) / 2, cell.yLabel.c_str());

  DrawTicks(tool, cell, m);
  DrawLegend(dc, tool, cell, content, m);
  tool.Finalize();
}

void DrawGraphData(QWidget* wnd, zeth::Dc* dc, const GumbelCell& cell,
                   const GumbelContent& content) {
  CZethDrawTool tool(wnd, dc);
  RECT plot = cell.plot;
  tool.Initialize(&plot, 0);
  // The clip to the plot must be undone at the end, or the next cell drawn on the same context
  // would be cut to this one.
  const int saved = dc->SaveDC();
  tool.IntersectClipRect(&plot);
  const int r = MarkerRadius(dc);

  if (content.rows) {
    for (int i = 0; i < CurveCount(content); ++i) {
      const SeriesStyle* style = StyleOf(content, CurveStyleIndex(content), i);
      if (!style || !CurveShown(content, i)) continue;
      SetSeriesPen(tool, *style);
      for (const auto& run : blenddesk::CurveRuns(*content.rows, i)) {
        if (run.size() < 2) continue;
        std::vector<POINT> pts;
        for (const blenddesk::CurvePoint& p : run) pts.push_back({Px(cell, p.Y), Py(cell, p.U)});
        tool.Polyline(pts.data(), static_cast<int>(pts.size()));
      }
    }
  }

  const int sel = content.selected;
  if (content.tool == GumbelTool::BlendDesk3 && sel >= 0 && sel < 3) {
    // Without a style or maxima the markers are left out, but the guide below is still drawn.
    if (const SeriesStyle* style = StyleOf(content, content.markerStyle, sel);
        style && content.ymax) {
      SetSeriesPen(tool, *style);
      tool.SetBrush(zeth::BS_HOLLOW, kBlack, 0);
      for (const blenddesk::YmaxYear& year : content.ymax->Years)
        tool.Circle2(Px(cell, year.Y), Py(cell, year.Sorted[sel].Speed), r);
    }
    // The guide never crosses the legend.
    const int guideSaved = dc->SaveDC();
    const RECT& legend = cell.legend;
    if (legend.right > legend.left && legend.bottom > legend.top) tool.ExcludeClipRect(&legend);
    const int px = Px(cell, content.guideY);
    const int py = Py(cell, content.guideSpeeds[sel]);
    DrawDottedGuide(tool, plot, px, py);
    tool.SetPen(zeth::PS_SOLID, 0, kCrossCyan);
    Line(tool, px - r, py + r, px + r, py - r);
    Line(tool, px + r, py + r, px - r, py - r);
    // Ends the exclusion of the legend, so the return-period scale is clipped by the plot alone.
    dc->RestoreDC(guideSaved);
  }
  if (content.tool == GumbelTool::BlendDesk1) {
    for (int i = 0; i < 2; ++i) {
      if (!CurveShown(content, i)) continue;
      const blenddesk::CurvePoint& p = content.guidePoints[i];
      DrawDottedGuide(tool, plot, Px(cell, p.Y), Py(cell, p.U));
    }
  }

  if (content.scale) DrawReturnPeriodScale(tool, cell, *content.scale);
  dc->RestoreDC(saved);
  tool.Finalize();
}

void FillGraphBackground(zeth::Dc* dc, const RECT& rect) {
  const QColor window = QPalette().color(QPalette::Base);
  dc->FillSolidRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    zeth::RGB(window.red(), window.green(), window.blue()));
}

void GraphBitmapCache::Paint(QWidget* widget, QPainter& painter, const QRect& target,
                             const DrawPage& draw) {
  // QRect::right() is left + width - 1, while the right of a RECT lies one past the last pixel,
  // hence the sums.
  const RECT fitted =
      gui::FitPageRect(RECT{target.left(), target.top(), target.left() + target.width(),
                            target.top() + target.height()},
                       gui::kA4LandscapeLometric);
  const QRect drawing(fitted.left, fitted.top, fitted.right - fitted.left,
                      fitted.bottom - fitted.top);
  if (target != m_target) m_redraw = true;
  m_target = target;
  m_drawing = drawing;
  // The mark stays set here, so the next paint with room draws the page.
  if (drawing.isEmpty()) return;
  if (m_redraw || m_bitmap.size() != drawing.size()) {
    m_redraw = false;
    m_bitmap = NewBitmap(drawing.size(), widget->logicalDpiX());
    zeth::ImageDc dc(m_bitmap);
    // The page is drawn from (0, 0) and not from its place in the widget; a caller that tests
    // mouse points has to subtract the corner of DrawingRect().
    draw(&dc, RECT{0, 0, drawing.width(), drawing.height()});
  }
  painter.drawImage(drawing.topLeft(), m_bitmap);
}

void CopyGraphPage(const QSize& screenSize, int screenDpi, const GraphBitmapCache::DrawPage& draw) {
  gui::PageCopy copy;
  // Without a tool application the export size and resolution stay as PageCopy sets them.
  if (const ToolApp* app = ToolApp::Instance()) {
    copy.exportSize = QSize(app->m_GraphImageWidth, app->m_GraphImageHeight);
    copy.exportDpi = app->m_GraphImageDpi;
  }
  copy.vectorSize = screenSize;
  copy.vectorDpi = screenDpi;
  copy.title = QGuiApplication::applicationName();
  gui::CopyPageToClipboard(copy, [&draw](zeth::Dc& dc, const RECT& rc) { draw(&dc, rc); });
}

}  // namespace tg::tools
