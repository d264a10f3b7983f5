// The speed-up ratio file: one design site's speed-up ratio Etv, wind
// deflection angle (Yaw, degrees) and EtS per wind direction, with the gust
// factor, in a small table that Gale5 reads as a site's ratio file of type 0.
#pragma once

#include <optional>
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

// Why the values of one direction row cannot drive Gale5's site wind model,
// as Gale5 judges a row of a site's ratio file or design-wind-speed file;
// empty when they can. `previous` is the direction of the row before (none
// for the first row), `first` that of the first row. The direction lies in
// -360 to 720, above the row before and at most a turn after the first (the
// line that closes the circle stands a full turn after it); Etv lies in 0 to
// below 10 and Yaw in -360 to 360, or holds the missing mark.
std::string DirectionRowProblem(double direction, std::optional<double> previous, double first,
                                double etv, double yaw);

// What a site without a readable ratio file shows: 17 rows at 0, 22.5, ...,
// 360 degrees holding the missing mark.
DesignWindSpeedResult SpeedUpRatioPresetRows();

// Reads the file into `result` (replaced): the 17 preset rows of
// SpeedUpRatioPresetRows, then the file's first line, the heading, is passed
// over whatever it holds, and its next 17 data lines (blank lines pass) each
// set their row from "n dir Etv Yaw EtS GF": WINDDIR, Etv, yaw and Ets as far
// as the line has values (a line of three sets WINDDIR and Etv only); the
// gust factor is checked, not kept, and values after it are not read. Rows
// the file does not reach keep their preset direction and the missing mark;
// lines after the seventeenth data line are not read (a 36-direction file
// gives its first 17 lines). A last line without its line end is whole.
// The values are those Gale5 takes: the number a whole number, the
// direction in -360 to 720 and above the row before (at most a turn after
// the first), Etv 0 to below 10, Yaw -360 to 360, the gust factor 1 to below 10,
// Etv and Yaw being allowed the missing mark. Refused with a coded error
// naming the file and the line, `result` untouched: a file that cannot be
// opened (code 1), an empty file, a value that is not a finite number or
// lies outside its range (code 2).
bool ReadSpeedUpRatioFile(const std::string& path, DesignWindSpeedResult& result,
                          ErrorSlot error = nullptr);

}  // namespace tg::gui
