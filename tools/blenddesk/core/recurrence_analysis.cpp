/*
 * Finds the rows of a result table at a recurrence period and turns them into the inputs of the
 * uncertainty calculation. AnalyseResultTable has to run first: it fills the points of a run, with
 * AverageDirection supplying the averaged directions, and MakeUncertaintySite then reads those
 * points. MakeUncertaintySite takes the seasonal speed, which SeasonalRecurrenceSpeed computes, as
 * an argument. The table rows are expected in rising order of speed and F, because the searches
 * stop at the first row that crosses a limit.
 */
#include "tools/blenddesk/core/recurrence_analysis.h"

#include <cmath>

namespace tg::blenddesk {

namespace {

// Above every probability; a variate or probability of 999 has no value.
constexpr double kNoValue = 999.0;

// F and Y belong to the kind, U to the whole row. The direction is passed in so that one row can
// give both an averaged and a raw point.
RunPoint PointOf(const std::vector<ResultRow>& rows, int index, int kind, double theta) {
  const ResultRow& row = rows[index];
  RunPoint p;
  p.Index = index;
  p.F = row.Pairs[kind].F;
  p.Y = row.Pairs[kind].Y;
  p.U = row.U;
  p.Theta = theta;
  return p;
}

}  // namespace

bool AnalyseResultTable(const std::vector<ResultRow>& rows, CompositionRun& run, double Um) {
  run.N = static_cast<int>(rows.size());
  if (rows.empty()) return false;
  const double target = 1.0 - 1.0 / static_cast<double>(run.RecurrencePeriod);
  const int last = run.N - 1;
  for (int k = 0; k < 3; ++k) {
    int index = last;
    for (int j = 1; j < run.N; ++j) {
      const double F = rows[j].Pairs[k].F;
      // For R = 50 the target is 0.98: with F = 0.970, 0.979, 0.981 the third row ends the search
      // and the second is taken. Starting at j = 1 keeps j - 1 a valid index.
      if (target < F && F < kNoValue) {
        index = j - 1;
        break;
      }
    }
    run.Points[k] = PointOf(rows, index, k, AverageDirection(rows, index, Um));
    run.RawPoints[k] = PointOf(rows, index, k, rows[index].Direction);
    const int next = index + 1 <= last ? index + 1 : index;
    run.NextPoints[k] = PointOf(rows, next, k, rows[next].Direction);
  }
  return true;
}

double AverageDirection(const std::vector<ResultRow>& rows, int index, double Um) {
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return 0.0;
  if (Um == 0.0) return rows[index].Direction;
  const double pi = std::acos(-1.0);
  const double h = std::fabs(Um) * 0.5;
  const double U0 = rows[index].U;
  double sumCos = 0.0;
  double sumSin = 0.0;
  int count = 0;
  const auto add = [&](const ResultRow& row) {
    sumCos += std::cos(row.Direction * pi / 180.0);
    sumSin += std::sin(row.Direction * pi / 180.0);
    ++count;
  };
  add(rows[index]);
  for (int j = index - 1; j >= 0 && rows[j].U >= U0 - h; --j) add(rows[j]);
  for (std::size_t j = index + 1; j < rows.size() && rows[j].U <= U0 + h; ++j) add(rows[j]);
  // Directions 350 and 20 average to 5 this way, not to 185. atan2 gives -180 to 180, so 360 is
  // added before fmod: -10 becomes 350.
  const double degrees = std::atan2(sumSin / count, sumCos / count) * 180.0 / pi;
  return std::fmod(degrees + 360.0, 360.0);
}

CompositionSite MakeUncertaintySite(const CompositionSiteEntry& site, int method,
                                    const YmaxData& ymax, double seasonalSpeed,
                                    bool isConsideration) {
  // Any method other than kMethodMcp reads the MCS run.
  const CompositionRun& run = site.Runs[method == kMethodMcp ? kMethodMcp : kMethodMcs];
  CompositionSite s;
  for (int c = 0; c < 3; ++c) {
    SiteComponent& comp = s.component[c];
    comp.N = run.N;
    comp.u = run.Points[c].U;
    comp.theta_d = run.Points[c].Theta;
    comp.Sigma_N = ymax.Parameters[c].sigma_u;
    comp.average_v = ymax.Parameters[c].average_v;
  }
  // The seasonal part comes from the observed maxima, not from the table.
  SiteComponent& seasonal = s.component[1];
  // Replaces what the loop took from the table; Sigma_N and average_v stay. This has to precede
  // the copy to u_result, which would otherwise carry the table's speed.
  seasonal.u = seasonalSpeed;
  seasonal.N = ymax.Parameters[1].N;
  seasonal.theta_d = ymax.Parameters[1].theta;
  if (!isConsideration) {
    for (SiteComponent& comp : s.component) comp.u_result = comp.u;
    s.U_C = s.component[0].u;
  }
  s.Theta_d = run.Points[0].Theta;
  s.Y = run.Points[0].Y;
  s.R = run.RecurrencePeriod;
  s.label = site.Label;
  s.composition_result_file =
      site.Label + (method == kMethodMcp ? "_ModifiedGumbel.csv" : "_Composition.csv");
  return s;
}

double SeasonalRecurrenceSpeed(double mean, double sigma, int recurrencePeriod) {
  const float m = static_cast<float>(mean);
  const float s = static_cast<float>(sigma);
  const float F = 1.0f - 1.0f / static_cast<float>(recurrencePeriod);
  // For R = 50, mean 20 and sigma 3, y is about 3.902 and the speed 3 * (3.902 - 0.577) / 1.2825 +
  // 20, about 27.78.
  const float y = -std::log(-std::log(F));
  return s * (y - 0.5772157f) / 1.2825499f + m;
}

}  // namespace tg::blenddesk
