/*
 * Computes what a Gumbel graph shows: scale marks, axis ticks, curve runs, the highlighted series,
 * the page and the file to load. The functions share no state and can be called in any order.
 * Series indexes must match the order of ResultRow's Pairs.
 */
#include "tools/blenddesk/core/gumbel_graph_plan.h"

#include <algorithm>
#include <cmath>

#include "gui/foundation/core/kit/paths.h"

namespace tg::blenddesk {

std::vector<ReturnPeriodMark> BuildReturnPeriodScale() {
  static constexpr int kPeriods[] = {2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000};
  std::vector<ReturnPeriodMark> scale;
  for (const int R : kPeriods) {
    ReturnPeriodMark mark;
    mark.R = R;
    // The literal 1.0 forces real division; R = 100 gives F = 0.99 and Y = 4.600.
    mark.F = 1.0 - 1.0 / R;
    mark.Y = -std::log(-std::log(mark.F));
    scale.push_back(mark);
  }
  return scale;
}

AxisRanges LoadedAxisRanges() {
  AxisRanges r;
  r.xMin = -2.0;
  r.xMax = 8.0;
  r.xStep = 2.0;
  r.yMin = 0.0;
  r.yMax = 60.0;
  r.yStep = 10.0;
  return r;
}

AxisTicks PlanAxisTicks(double lo, double hi, double step) {
  AxisTicks ticks;
  if (!(step > 0.0)) return ticks;
  const auto count = [&](double s) {
    const double n = std::trunc((hi - lo) / s);
    // Reversed limits give 0, and the cap keeps the cast within int.
    return n > 0.0 ? static_cast<int>(std::min(n, 1e6)) : 0;
  };
  ticks.Step = step;
  ticks.N = count(step);
  // Limits -2 to 8 at step 1 count 10, so the step becomes 2 and N = 5.
  if (ticks.N >= 10) {
    ticks.Step = 2.0 * step;
    ticks.N = count(ticks.Step);
  }
  return ticks;
}

std::vector<std::vector<CurvePoint>> CurveRuns(const std::vector<ResultRow>& rows, int kind) {
  std::vector<std::vector<CurvePoint>> runs;
  std::vector<CurvePoint> run;
  for (const ResultRow& row : rows) {
    const double y = row.Pairs[kind].Y;
    if (y == kNoVariate) {
      if (!run.empty()) runs.push_back(std::move(run));
      // A moved-from vector has an unspecified content; clearing makes it ready for the next run.
      run.clear();
      continue;
    }
    run.push_back({y, row.U});
  }
  if (!run.empty()) runs.push_back(std::move(run));
  return runs;
}

int SelectedSeries(const std::array<bool, 3>& toggles) {
  const int on = static_cast<int>(std::count(toggles.begin(), toggles.end(), true));
  if (on == 0) return -1;
  if (on >= 2) return 2;
  return static_cast<int>(std::find(toggles.begin(), toggles.end(), true) - toggles.begin());
}

GraphPage PlanGraphPage(int sites, int page) {
  GraphPage p;
  const int n = std::max(sites, 0);
  // Integer division truncates toward zero, so no sites gives -1 / 9 + 1 = 1 page.
  p.PageCount = (n - 1) / 9 + 1;
  p.CurrentPage = page > 0 ? page : 1;
  if (n <= 9) {
    p.First = 0;
    p.Count = n;
  } else {
    p.First = 9 * p.CurrentPage - 9;
    // For 20 sites page 3 starts at 18 and holds 19 % 9 + 1 = 2.
    p.Count = n >= 9 * p.CurrentPage ? 9 : (n - 1) % 9 + 1;
  }
  // A page past the sites holds only the sites that exist.
  p.Count = std::clamp(std::min(p.Count, n - p.First), 0, 9);
  return p;
}

std::string SiteCurveFile(const CompositionSiteEntry& site, int kind) {
  if (kind != kMethodMcp) return site.OutputFile;
  std::string name = "$(Description)_ModifiedGumbel.csv";
  name.replace(0, std::string_view("$(Description)").size(), site.Label);
  return tg::gui::SplitFolderAndFileName(site.OutputFile).folder + name;
}

}  // namespace tg::blenddesk
