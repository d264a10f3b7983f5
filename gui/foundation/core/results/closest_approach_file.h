// The closest-approach list y2out<sid> that Gale2 writes into a case's folder
// y2out/, read into the track points the map, the case loader and the case
// dialogs use.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/track_point.h"

namespace tg::gui {

// A time of day h in hours as hour and minute: the hour is h cut toward zero,
// the minute the rest × 60 rounded half away from zero (12.5 gives 12:30,
// 6.99 gives 6:59, -0.5 gives 0:-30); a minute that rounds to 60 carries
// (6.999 gives 7:00).
void SplitHour(double h, int& hour, int& minute);

// Reads a closest-approach list whole: the first line is the header; every
// further non-blank line is one typhoon, comma-separated: yyid, mm, dd, hh
// (hours with decimals), cn, ce, pc, dp, rm, cc, dir, dx_min, ddp, drm, dcc;
// fields after the fifteenth are ignored, an empty field reads 0 in its own
// place. On success `points` holds one point per row in file order. False,
// with `points` untouched, when the file cannot be opened (code 1), or (code
// 2, naming the file and the line) it is empty, a row has fewer than 15
// fields or a field that is not a finite number as a whole (yyid, mm and dd
// whole numbers). A last line without its line end is whole, as Gale3 reads
// the list.
bool ReadClosestApproachFile(const std::string& path, std::vector<TrackPoint>& points,
                             ErrorSlot error = nullptr);

}  // namespace tg::gui

namespace tg::gui {

// The year range of a typhoon database's list typ_list.txt. Every line,
// trimmed, of at least three characters names one typhoon: its year followed
// by its two-digit number within the year ("5101", "0012", "196101"). Years
// below 100 are two-digit years: 0-40 mean 2000-2040, 41-99 mean 1941-1999.
// firstYear and lastYear are the smallest and largest year, both 0 when no
// line names one. False when the file cannot be opened (code 1) or a line's
// year part is not a number (code 2, naming the file and the line); the
// results are untouched then.
bool ReadTyphoonIdList(const std::string& path, int& firstYear, int& lastYear,
                       ErrorSlot error = nullptr);

// The number of closest-approach rows that identify a typhoon: dp > 0 and
// rm > 0 (zero, negative or NaN values do not count).
int CountValidTyphoons(const std::vector<TrackPoint>& records);

}  // namespace tg::gui
