// The speed-up ratio file: one design site's speed-up ratio Etv, wind
// deflection angle (Yaw, degrees) and EtS per wind direction, with the gust
// factor, in a small table that Gale5 reads as a site's ratio file of type 0.
#pragma once

#include <string>
#include <string_view>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"

namespace tg::gui {

// The heading line of the file as the design-site tool writes it.
inline constexpr std::string_view kSpeedUpRatioHeading =
    "n   dir      Etv      Yaw      EtS      GF";

// The gust factor every line of a written file carries.
inline constexpr double kSpeedUpGustFactor = 1.995;

// The number of data lines the reader takes: 16 directions and the line at
// 360 degrees that closes the circle.
inline constexpr int kSpeedUpRatioRows = 17;

// Writes `heading`, then for a result of n rows n + 1 lines
// "%3d %8.4f %8.4f %8.4f %8.4f %8.4f": the number from 1, the direction
// i * (360 / n) degrees from the row count, Etv, yaw and Ets of row i (row 0
// again on the last line, at 360 degrees) and the gust factor 1.995. A result
// without rows gives the heading alone. Written through the whole-file writer
// (UTF-8, LF); false when the file cannot be written, an old file unchanged.
bool WriteSpeedUpRatioFile(const std::string& path, const DesignWindSpeedResult& result,
                           std::string_view heading = kSpeedUpRatioHeading);

// What a site without a readable ratio file shows: 17 rows at 0, 22.5, ...,
// 360 degrees holding the missing mark.
DesignWindSpeedResult SpeedUpRatioPresetRows();

// Reads the file whole into `result` (replaced): its first line is the
// heading, whatever it holds; then exactly 17 rows, blank lines passed over,
// each "n dir Etv Yaw EtS [GF]" that sets WINDDIR, Etv, yaw and Ets of its row
// (the line number and the gust factor are not kept). Refused with a coded
// error naming the file and the line, `result` untouched: a file that cannot
// be opened (code 1), an empty file, a last line without its line end (cut),
// fewer or more than 17 rows, a row of other than 5 or 6 values, a value that
// is not a finite number (code 2).
bool ReadSpeedUpRatioFile(const std::string& path, DesignWindSpeedResult& result,
                          ErrorSlot error = nullptr);

}  // namespace tg::gui
