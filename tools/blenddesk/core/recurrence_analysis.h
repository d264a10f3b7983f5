// BlendDesk3's own computation between its engine runs: the row of a
// composition or modified Gumbel table at the recurrence period for each kind
// (T, E, C), the wind direction averaged around it, and the per-site inputs of
// the uncertainty calculation.
#pragma once

#include <vector>

#include "tools/blenddesk/core/blenddesk3_records.h"

namespace tg::blenddesk {

// Fills `run` from the table `rows` at run.RecurrencePeriod (R years, target
// F = 1 - 1/R): for each kind the recurrence row is the row before the first
// row j >= 1 whose F lies above the target and below 999 (no value), or the
// last row when there is none; row 0 is never tried. Points take the
// direction averaged over the window U0 +- |Um|/2 (AverageDirection),
// RawPoints the row's own direction, NextPoints the following row (the same
// row when it is the last). N is the number of rows. False, with only N = 0
// set, when there are no rows. Um in m/s.
bool AnalyseResultTable(const std::vector<ResultRow>& rows, CompositionRun& run, double Um);

// The mean direction, degrees in [0, 360), of the row at `index` and its
// neighbours whose speeds lie within U0 +- |Um|/2 of its speed U0: each walk,
// down and up from the row, stops at the first row outside the window. The
// mean is that of the unit vectors. 0 when the index lies outside the rows;
// the row's own direction when Um is 0.
double AverageDirection(const std::vector<ResultRow>& rows, int index, double Um);

// The uncertainty inputs of one site for `method` (kMethodMcs, kMethodMcp):
// from the site's run of that method, its annual maxima `ymax` and the
// seasonal recurrence speed `seasonalSpeed` (U_E, m/s). When the uncertainty
// is not considered the results are the speeds themselves (u_result = u,
// U_C = the typhoon speed); otherwise TSB_RodizAze computes them.
CompositionSite MakeUncertaintySite(const CompositionSiteEntry& site, int method,
                                    const YmaxData& ymax, double seasonalSpeed,
                                    bool isConsideration);

// The seasonal recurrence speed U_E, m/s, of a site for `recurrencePeriod`
// years (>= 2): the Gumbel line of the seasonal annual maxima by the method of
// moments, mean `mean` and deviation `sigma` (m/s, the ymax file's
// average_v_sw and sigma_u_sw), at F = 1 - 1/R, in single precision as
// TSB_Razez2 computes the third point of its two-point file.
double SeasonalRecurrenceSpeed(double mean, double sigma, int recurrencePeriod);

}  // namespace tg::blenddesk
