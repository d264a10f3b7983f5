// What BlendDesk3 reads of its engines' results, and the uncertainty table it
// writes itself when the uncertainty is not considered:
//   ymax.dat                          annual maxima of a site (TSB_Rirud1)
//   composition / modified Gumbel     rows n, R, U, Theta_d, F_T .. Y_C
//   ExtratropicalCyclone_2point.csv   seasonal two-point file (TSB_Razez2)
//   NonConsideration_XXXX.dat         the layout of TSB_RodizAze's result
// No reader shows a message; a file that cannot be opened gives false.
// Fields are split with SplitValueList and read as leading numbers (a field
// that is not a number reads 0).
#pragma once

#include <string>
#include <vector>

#include "tools/blenddesk/core/blenddesk3_records.h"

namespace tg::blenddesk {

// "NonConsideration_MCS.dat" or "NonConsideration_MCP.dat".
std::string NonConsiderationName(int method);

// Reads the years of the data section (rows of at least 14 fields; the Time
// of a point only for a valid date from 1970 on, as local time) and the
// parameters of the group ymax_parameter (absent keys leave their fields),
// then ranks each kind by speed: Sorted[k] of the i-th year holds the i-th
// slowest point of kind k, with F = i / (n + 1) and Y = -ln(-ln F).
// Years are replaced; Label and File stay as the caller set them.
bool ReadYmaxFile(const std::string& path, YmaxData& ymax);

// Reads a composition or modified Gumbel table into `rows` (replaced). When
// the table names a row "spec_r_no" (1-based) within its rows, that row is
// copied into `special`; otherwise `special` is left as it was.
bool ReadResultTable(const std::string& path, std::vector<ResultRow>& rows, ResultRow& special);

// Reads a seasonal two-point file into `records` (replaced): every data line
// gives three records, for the column groups 1-3, 4-6 and 7-9 (U, F_E, Y_E);
// the third record of the first line is the point of the recurrence period.
bool ReadTwoPointFile(const std::string& path, std::vector<TwoPointRecord>& records);

// Writes NonConsideration_XXXX.dat: the header lines and one row of twenty
// values per site ("%10d" integers, "%15.8f" reals, joined by ", "). False
// when the file cannot be written.
bool WriteNonConsideration(const std::string& path, const RodizAzeSettings& settings);

// Reads an uncertainty table (NonConsideration_XXXX.dat or a TSB_RodizAze
// result) into `settings`: Recurrence_period, F and Y from the header, data
// line k into site k while k < Sites.size() (the caller sizes the sites);
// the combined component's u and u_result become the site's U_C.
bool ReadRecurrencePeriod(const std::string& path, RodizAzeSettings& settings);

// What an uncertainty table holds for matching its lines to the sites by
// position: the count of its "site_num" header line (-1 without one) and the
// number of its data lines, counted as ReadRecurrencePeriod counts them.
struct RecurrenceTableShape {
  int SiteNum = -1;
  int DataLines = 0;
};
// False, `shape` unchanged, when the file cannot be opened.
bool ReadRecurrenceTableShape(const std::string& path, RecurrenceTableShape& shape);

}  // namespace tg::blenddesk
