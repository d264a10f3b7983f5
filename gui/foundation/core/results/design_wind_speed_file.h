// The design-wind-speed result file (.tpk): one design site's label,
// position, height and elevation, and a table of 26 wind characteristics per
// wind direction. Written for every design site when a site list is saved;
// read back by the design-site dialogs and view, and by Gale5 as a site's
// ratio file of type 1.
#pragma once

#include <string>

#include "gui/foundation/core/model/design_wind_speed_result.h"

namespace tg::gui {

// The most wind directions a result file may announce; a larger
// "n_wind_direction" makes the file unreadable rather than sizing the rows
// from it.
inline constexpr int kMaxWindDirections = 10000;

// Reads a result file into `result` (replaced as a whole). The header entries
// come from group "talven_peak"; "n_wind_direction" sizes the rows, which are
// then read from the table after the "&DATA" line (its "[...]" title line and
// the heading line passed over). A table value of -9999.99 reads as the
// missing mark; a short or absent line leaves its row at the defaults. Files
// of version 1.0 or less hold Tilt and yaw in radians: they come back in
// degrees. Blank lines within the table are passed over.
// False, with `result` untouched, when the file cannot be opened or when it
// announces more than kMaxWindDirections rows.
bool ReadDesignWindSpeedFile(const std::string& path, DesignWindSpeedResult& result);

// Writes `result` as a version 2.00 result file through the whole-file writer
// (UTF-8, LF): header values with up to seven decimals, the table in fields
// of ten characters with three decimals and the missing mark as -9999.990.
// False when the file cannot be written; an old file is then unchanged.
bool WriteDesignWindSpeedFile(const std::string& path, const DesignWindSpeedResult& result);

}  // namespace tg::gui
