// The numbers behind the composition tools' Gumbel graphs, apart from any
// drawing: the return-period scale, the axis ranges and their labelled
// values, the runs of a curve, the series whose markers and guide are shown,
// and the pages of the graph list.
//
// Notation: a graph plots the wind speed U (m/s) against the reduced variate
// y = -ln(-ln F) of its non-exceedance probability F. Kinds (origins) are
// index 0 TC (typhoon), 1 EC (seasonal), 2 the combined wind.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/blenddesk/core/blenddesk3_records.h"

namespace tg::blenddesk {

// A reduced variate that a table does not give.
inline constexpr double kNoVariate = 999.0;

// One mark of the return-period scale: R years, F = 1 - 1/R, y = -ln(-ln F).
struct ReturnPeriodMark {
  int R = 0;
  double F = 0.0;
  double Y = 0.0;
};

// The ten marks R = 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000 (y from
// 0.3665 to 7.6007).
std::vector<ReturnPeriodMark> BuildReturnPeriodScale();

// The ranges of a graph's axes: x the reduced variate, y the speed in m/s.
struct AxisRanges {
  double xMin = -10.0;
  double yMin = 0.0;
  double xMax = 10.0;
  double yMax = 1.0;
  double xStep = 5.0;
  double yStep = 0.05;

  friend bool operator==(const AxisRanges&, const AxisRanges&) = default;
};

// The ranges that every load sets: x -2 to 8 step 2, y 0 to 60 step 10.
AxisRanges LoadedAxisRanges();

// The labelled values of an axis from lo to hi: lo + i * Step for i = 0..N,
// where N = trunc((hi - lo) / step) and the step is doubled once when that
// count reaches 10 (0 to 30 at step 2 becomes step 4, N = 7). A step that is
// not positive gives N = 0 (the one value lo).
struct AxisTicks {
  double Step = 0.0;
  int N = 0;
};
AxisTicks PlanAxisTicks(double lo, double hi, double step);

// One point of a curve: (y of its kind, U).
struct CurvePoint {
  double Y = 0.0;
  double U = 0.0;
};

// The runs of the curve of `kind` through `rows` in file order: a row whose
// y of that kind is 999 gives no point and ends the run before it. Runs of
// one point are kept; the drawing skips them.
std::vector<std::vector<CurvePoint>> CurveRuns(const std::vector<ResultRow>& rows, int kind);

// The series whose markers and guide are drawn: none (-1) with no toggle on,
// the one series with exactly one on, the combined wind with two or three.
int SelectedSeries(const std::array<bool, 3>& toggles);

// One page of the graph list, nine graphs to a page.
struct GraphPage {
  int PageCount = 1;    // (sites - 1) / 9 + 1, so 1 also for no site
  int CurrentPage = 0;  // 1-based
  int First = 0;        // index of the page's first site
  int Count = 0;        // graphs on the page
};
// Page `page` of `sites` sites (a page below 1 is page 1). A page beyond the
// last holds no graph.
GraphPage PlanGraphPage(int sites, int page);

// The table a site's graph draws: for kMethodMcp "<label>_ModifiedGumbel.csv"
// in the folder of the site's output file, for kMethodMcs the output file.
std::string SiteCurveFile(const CompositionSiteEntry& site, int kind);

}  // namespace tg::blenddesk
