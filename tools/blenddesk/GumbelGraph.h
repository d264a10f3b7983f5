// GumbelGraph: the drawing of one Gumbel plot of the composition tools, shared
// by the graph dialog (one plot fitted to the page) and the graph list (nine
// plots, one to a cell): the frame with its texts, ticks and legend, then the
// curves, the annual-maximum markers, the design-point guide and the
// return-period scale. Everything is drawn in device units (a drawing tool in
// mode 0) on any zeth::Dc, so a recording context can check the positions.
//
// Kinds (series) are index 0 TC, 1 EC, 2 the combined wind. BlendDesk3 takes
// its curve pens and legend place from its second graph style and its marker
// pens from the first; BlendDesk1 draws everything with its only style.
#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "drawlib/DeviceContext.h"
#include "tools/blenddesk/core/blenddesk3_records.h"
#include "tools/blenddesk/core/gumbel_graph_plan.h"
#include "tools/common/graph_style.h"

class QPainter;
class QWidget;

namespace tg::tools {

enum class GumbelTool { BlendDesk3, BlendDesk1 };

// The face of every text of the graphs.
inline constexpr const char* kGraphFace = "ＭＳ ゴシック";

// The running tool's graph styles, or the tool's own when no tool
// application runs (tests).
std::vector<GraphStyle> ToolGraphStyles(GumbelTool tool);

// One plot's place and texts.
struct GumbelCell {
  zeth::RECT outer{};  // the cell, or the whole drawing
  zeth::RECT plot{};   // GraphPlotRect(outer)
  blenddesk::AxisRanges ranges;
  std::string title;
  std::string xLabel;
  std::string yLabel;
  zeth::RECT legend{};  // the legend's frame as DrawGraphFrame drew it; empty for none
};

// What one plot shows.
struct GumbelContent {
  GumbelTool tool = GumbelTool::BlendDesk3;
  const std::vector<GraphStyle>* styles = nullptr;
  std::array<bool, 3> curves{};  // curves drawn (BlendDesk1: TC and EC only)
  // BlendDesk3: the series of the markers and the guide, -1 for none; the
  // legend begins with that series' marker entry when `markerEntry` is set.
  int selected = -1;
  bool markerEntry = false;
  int markerStyle = 0;   // the graph style whose pen draws the markers
  int sampleRadii = 10;  // length of a legend sample in marker radii
  const std::vector<blenddesk::ResultRow>* rows = nullptr;
  const blenddesk::YmaxData* ymax = nullptr;
  // BlendDesk3: the guide goes to (guideY, guideSpeeds[selected]).
  double guideY = 0.0;
  std::array<double, 3> guideSpeeds{};
  // BlendDesk1: one guide per shown curve, to its point.
  std::array<blenddesk::CurvePoint, 3> guidePoints{};
  const std::vector<blenddesk::ReturnPeriodMark>* scale = nullptr;
};

// The plot inside `outer`: inset by 10 % of its width on the left, 10 % of
// its height at the top, 5 % right and 15 % bottom (each truncated).
zeth::RECT GraphPlotRect(const zeth::RECT& outer);

// The radius of a marker: 0.6 mm in device units of `dc`.
int MarkerRadius(zeth::Dc* dc);

// Frame, title, axis labels, ticks and their labels, and the legend of one
// plot; sets cell.legend. `wnd` is the window the drawing belongs to (may be null).
void DrawGraphFrame(QWidget* wnd, zeth::Dc* dc, GumbelCell& cell, const GumbelContent& content);

// Curves, markers, guides and the return-period scale, clipped to the plot.
void DrawGraphData(QWidget* wnd, zeth::Dc* dc, const GumbelCell& cell,
                   const GumbelContent& content);

// Fills `rect` with the window colour of the page (white).
void FillGraphBackground(zeth::Dc* dc, const zeth::RECT& rect);

// The drawing of a page that a graph window keeps as a bitmap: fitted to the
// page aspect at the top-left of the target, redrawn only when marked (or when
// the target changed), otherwise copied from the bitmap.
class GraphBitmapCache {
 public:
  // Draws the page into `dc` over the drawing rectangle.
  using DrawPage = std::function<void(zeth::Dc* dc, const zeth::RECT& drawing)>;

  void MarkForRedraw() { m_redraw = true; }
  bool RedrawMarked() const { return m_redraw; }
  // Paints the graph on `painter` (the widget's), for the target rectangle
  // `target` of the widget.
  void Paint(QWidget* widget, QPainter& painter, const QRect& target, const DrawPage& draw);
  // The drawing rectangle of the last paint.
  const QRect& DrawingRect() const { return m_drawing; }

 private:
  QImage m_bitmap;
  QRect m_target;
  QRect m_drawing;
  bool m_redraw = true;
};

// Puts the page on the clipboard as an image of the tool's export size
// (800 x 600 fitted to the page: 800 x 565) and as SVG of `screenSize` (the
// window's client size at `screenDpi`).
void CopyGraphPage(const QSize& screenSize, int screenDpi, const GraphBitmapCache::DrawPage& draw);

}  // namespace tg::tools
