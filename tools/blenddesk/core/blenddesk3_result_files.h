// What BlendDesk3 reads of its engines' results, and the uncertainty table it
// writes itself when the uncertainty is not considered:
//   ymax.dat                          annual maxima of a site (TSB_Rirud1)
//   composition / modified Gumbel     rows n, R, U, Theta_d, F_T .. Y_C
//   ExtratropicalCyclone_2point.csv   seasonal two-point file (TSB_Razez2)
//   NonConsideration_XXXX.dat         the layout of TSB_RodizAze's result
// Every reader reads its file whole or refuses it: false, the output
// unchanged and a coded error naming the file and the line in `error`, when
// the file cannot be opened (code 1) or is empty, cut, holds a row of another
// width, a value that is not a whole finite number of its column (nan and inf
// included), a negative wind speed, or a header count that disagrees with
// the rows (code 2). No reader shows a message.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "tools/blenddesk/core/blenddesk3_records.h"

namespace tg::blenddesk {

// "NonConsideration_MCS.dat" or "NonConsideration_MCP.dat".
std::string NonConsiderationName(int method);

// Reads the years of the data section (&ymax_data up to its "/" line: the
// count "!ymax_year_num = n" and n rows of 14 values; the Time of a point
// only for a valid date from 1970 on, as local time) and the parameters of
// the group ymax_parameter (every key required), then ranks each kind by
// speed: Sorted[k] of the i-th year holds the i-th slowest point of kind k,
// with F = i / (n + 1) and Y = -ln(-ln F). Years are replaced; Label and
// File stay as the caller set them.
bool ReadYmaxFile(const std::string& path, YmaxData& ymax, tg::gui::ErrorSlot error = nullptr);

// Reads a composition, observation or modified Gumbel table into `rows`
// (replaced): the count "! data_num = n" and n rows of 8 (kinds T and E) or
// 10 values. When the table names a row "spec_r_no" (1-based) within its
// rows, that row is copied into `special`; otherwise `special` is left as it
// was.
bool ReadResultTable(const std::string& path, std::vector<ResultRow>& rows, ResultRow& special,
                     tg::gui::ErrorSlot error = nullptr);

// Reads a seasonal two-point file into `records` (replaced): every data line
// gives three records, for the column groups 1-3, 4-6 and 7-9 (U, F_E, Y_E);
// the third record of the first line is the point of the recurrence period.
// At least one data line of 10 values (the last the recurrence period).
bool ReadTwoPointFile(const std::string& path, std::vector<TwoPointRecord>& records,
                      tg::gui::ErrorSlot error = nullptr);

// Writes NonConsideration_XXXX.dat: the header lines and one row of twenty
// values per site ("%10d" integers, "%15.8f" reals, joined by ", "). False
// when the file cannot be written.
bool WriteNonConsideration(const std::string& path, const RodizAzeSettings& settings);

// Reads an uncertainty table (NonConsideration_XXXX.dat or a TSB_RodizAze
// result) into `settings`: Recurrence_period, F, Y and site_num from the
// header, data line k (20 values) into site k. The lines belong to the sites
// by position only, so a table whose site count differs from Sites.size()
// (the caller sizes the sites) is refused. The combined component's u and
// u_result become the site's U_C.
bool ReadRecurrencePeriod(const std::string& path, RodizAzeSettings& settings,
                          tg::gui::ErrorSlot error = nullptr);

}  // namespace tg::blenddesk
