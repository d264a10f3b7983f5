/*
 * Draws one speed-up ratio chart in two passes, axes and then series, with the chart's title and
 * data column taken from a RatioChart entry. Both passes turn values into pixels with the shown
 * limits of AxisRange, so they need the same range and chart rectangle for dots and ticks to
 * agree. Each pass sets up and finalizes its own drawing tool on the context. The axes are drawn
 * unclipped, since their labels lie outside the frame, while the series is clipped to it.
 */
#include "gui/foundation/qt/ratio_charts.h"

#include <cmath>
#include <cstdlib>

#include "drawlib/CZethDrawTool.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/qt/site_drawing.h"
#include "gui/foundation/qt/value_to_pixel.h"

namespace tg::designsite {

using tg::gui::DesignWsRow;

// The pointer to member lets one series routine plot any of the columns. The array has kChartCount
// elements, so a missing entry would be left with a null title and column.
const RatioChart kRatioCharts[kChartCount] = {
    {"EtV", &DesignWsRow::Etv},
    {"Yaw", &DesignWsRow::yaw},
    {"EtS", &DesignWsRow::Ets},
};

namespace {

constexpr zeth::COLORREF kBlack = zeth::RGB(0, 0, 0);
constexpr zeth::COLORREF kGrey = zeth::RGB(128, 128, 128);
constexpr zeth::COLORREF kRed = zeth::RGB(255, 0, 0);
constexpr int kMarkerLometric = 8;  // 0.8 mm

}  // namespace

void DrawRatioAxes(zeth::Dc* dc, const zeth::RECT& target, const zeth::RECT& panel,
                   const zeth::RECT& chart, const AxisRange& range, const RatioChart& member,
                   const RatioChartFonts& fonts) {
  // The space above the chart sets the sizes: m = 30 gives a title 20 high, axis titles 15 and
  // labels and ticks 10. The absolute values keep the sizes from going negative when m is.
  const int m = chart.top - panel.top;
  const int titleHeight = std::abs(CZethDrawTool::RoundingOff(m / 1.5));
  const int axisTitleHeight = std::abs(m / 2);
  const int t = std::abs(m / 3);
  const int width = chart.right - chart.left;
  const int height = chart.bottom - chart.top;

  zeth::RECT rc = target;
  CZethDrawTool tool(nullptr, dc);
  tool.Initialize(&rc, 0);

  tool.SetBrush(zeth::BS_SOLID, kBlack, 0);
  tool.FrameRect2(&chart);

  tool.SetPen(zeth::PS_SOLID, 0, kGrey);
  const int yc = tg::gui::ValueToPixelY(&chart, range.yCenter, range.shownYMin, range.shownYMax);
  tool.MoveTo(tg::gui::ValueToPixelX(&chart, 0.0, range.shownXMin, range.shownXMax), yc);
  tool.LineTo(tg::gui::ValueToPixelX(&chart, 360.0, range.shownXMin, range.shownXMax), yc);
  tool.SetPen(zeth::PS_SOLID, 0, kBlack);

  tool.SetTextColor(kBlack);
  tool.SetBkMode(zeth::TRANSPARENT);
  tool.SetFont(titleHeight, 0.0, fonts.titleFace.c_str(), 0.0);
  tool.SetTextAlign(zeth::TA_LEFT | zeth::TA_BOTTOM);
  tool.TextOutA(chart.left + 2, chart.top - 2, member.title);

  tool.SetFont(axisTitleHeight, 0.0, fonts.axisTitleFace.c_str(), 0.0);
  tool.SetTextAlign(zeth::TA_CENTER | zeth::TA_TOP);
  tool.TextOutA(chart.left + width / 2, chart.bottom + t + 2, "Wind Direction (Deg.)");
  tool.SetFont(axisTitleHeight, 90.0, fonts.axisTitleFace.c_str(), 0.0);
  // Four label heights plus 2 leave room for the y labels between the frame and the turned title:
  // 42 units when t is 10.
  tool.TextOutA(chart.left - 4 * t - 2, chart.top + height / 2, member.title);

  tool.SetFont(t, 0.0, fonts.tickLabelFace.c_str(), 0.0);
  tool.SetTextAlign(zeth::TA_CENTER | zeth::TA_TOP);
  // Tick values come from the set range, but their places from the shown one. From 0 to 360 with a
  // pitch of 45 this gives nine labels and seven tick marks, as the ends get no mark.
  for (double v : tg::gui::AxisTickValues(range.xMin, range.xMin, range.xMax, range.xPitch)) {
    const int x = tg::gui::ValueToPixelX(&chart, v, range.shownXMin, range.shownXMax);
    tool.TextOutA(x, chart.bottom + 1, tg::gui::FormatReal(2, true, v).c_str());
    if (v > range.xMin && v < range.xMax) {
      tool.MoveTo(x, chart.bottom);
      tool.LineTo(x, chart.bottom - t);
    }
  }
  tool.SetTextAlign(zeth::TA_RIGHT | zeth::TA_TOP);
  for (double v : tg::gui::AxisTickValues(range.yMin, range.yMin, range.yMax, range.yPitch)) {
    const int y = tg::gui::ValueToPixelY(&chart, v, range.shownYMin, range.shownYMax);
    // The text is aligned by its top edge, so it is raised by half its height to centre it on the
    // tick. The false flag keeps the decimal on whole values, where the x labels drop it.
    tool.TextOutA(chart.left - 1, y - t / 2, tg::gui::FormatReal(2, false, v).c_str());
    if (v > range.yMin && v < range.yMax) {
      tool.MoveTo(chart.left, y);
      tool.LineTo(chart.left + t, y);
    }
  }
  tool.Finalize();
}

void DrawRatioSeries(zeth::Dc* dc, const zeth::RECT& target, const zeth::RECT& chart,
                     const AxisRange& range, const RatioChart& member,
                     const std::vector<DesignWsRow>& rows) {
  const int radius = tg::gui::LometricLengthX(dc, kMarkerLometric);

  zeth::RECT rc = target;
  CZethDrawTool tool(nullptr, dc);
  tool.Initialize(&rc, 0);
  // Intersecting can just narrow the clip region, so the state is saved here and restoring it is
  // what lifts the clip.
  const int saved = tool.SaveDC();
  tool.IntersectClipRect(&chart);

  std::vector<zeth::POINT> points;
  points.reserve(rows.size());
  // A row with a missing value keeps its point, so the line leaves the chart and comes back rather
  // than joining the neighbouring rows directly.
  for (const DesignWsRow& row : rows)
    points.push_back(
        {tg::gui::ValueToPixelX(&chart, row.WINDDIR, range.shownXMin, range.shownXMax),
         tg::gui::ValueToPixelY(&chart, row.*member.column, range.shownYMin, range.shownYMax)});

  tool.SetPen(zeth::PS_SOLID, 0, kRed);
  tool.Polyline(points.data(), static_cast<int>(points.size()));
  tool.SetBrush(zeth::BS_SOLID, kRed, 0);
  // The dots follow the line so that they lie on top of it.
  for (const zeth::POINT& p : points) tool.Circle2(p, radius);

  tool.SetPen(zeth::PS_SOLID, 0, kBlack);
  tool.SetBrush(zeth::BS_SOLID, kBlack, 0);
  tool.RestoreDC(saved);
  tool.Finalize();
}

}  // namespace tg::designsite
