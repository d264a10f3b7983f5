// The design-wind-speed result file (.tpk): one design site's label,
// position, height and elevation, and a table of 26 wind characteristics per
// wind direction. Written for every design site when a site list is saved;
// read back by the design-site dialogs and view, and by Gale5 as a site's
// ratio file of type 1.
#pragma once

#include <string>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"

namespace tg::gui {

// The most wind directions a result file may announce; a larger
// "n_wind_direction" makes the file unreadable rather than sizing the rows
// from it.
inline constexpr int kMaxWindDirections = 10000;

// Reads a result file whole into `result` (replaced as a whole). The header
// entries come from group "talven_peak"; "n_wind_direction" (required, 0 to
// kMaxWindDirections) gives the number of rows, which are then read from the
// table after the "&DATA" line (its "[...]" title line and the heading line
// passed over, blank lines too), one a line: a row's first 26 values set its
// columns (ClassP a whole number, the others finite; -9999.99 reads as the
// missing mark), values after the 26th are not read and columns a short row
// does not reach keep their defaults. The table ends at its "/" line or at
// the end of the file (the "/" may be left out, as may the last line end);
// rows it does not reach keep their defaults, and lines after the
// n_wind_direction-th row are not read. Files of version 1.0 or less hold
// Tilt and yaw in radians: they come back in degrees. Refused with a coded
// error naming the file and the line, `result` untouched: a file that cannot
// be opened (code 1), an empty file, a header group without its "/" (cut),
// a header value that does not parse, no "&DATA" table where rows are
// announced, a row value that is no number, a row whose direction, Etv or
// Yaw Gale5 refuses (DirectionRowProblem; code 2).
bool ReadDesignWindSpeedFile(const std::string& path, DesignWindSpeedResult& result,
                             ErrorSlot error = nullptr);

// Writes `result` as a version 2.00 result file through the whole-file writer
// (UTF-8, LF): header values with up to seven decimals, the table in fields
// of ten characters with three decimals and the missing mark as -9999.990.
// False when the file cannot be written; an old file is then unchanged.
bool WriteDesignWindSpeedFile(const std::string& path, const DesignWindSpeedResult& result);

}  // namespace tg::gui
