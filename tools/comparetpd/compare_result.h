// The comparison engine's per-site result table (extract_<label>_result.csv)
// and the speed-up ratio file the tool makes of it (<label>_Ratio.txt), which
// the site wind engine reads as a design site's ratio file of type 0.
#pragma once

#include <string>
#include <string_view>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"

namespace tg::comparetpd {

// The heading line of the tool's ratio files.
inline constexpr std::string_view kRatioFileHeading = "n   dir      WSRatio  DAngle   EtS      GF";

// The most direction rows a result table holds (the engine's limit).
inline constexpr int kMaxResultRows = 360;

// The number of directions of a usual result table (the site view's fixtures
// use it); a table of any number of directions gives its ratio file.
inline constexpr int kRatioDirections = 16;

// "<resultFolder>extract_<label>_result.csv" and "<resultFolder><label>_Ratio.txt".
std::string CompareResultFileName(std::string_view resultFolder, std::string_view label);
std::string RatioFileName(std::string_view resultFolder, std::string_view label);

// Reads a result table into `table`: line 1 gives the row count N (a whole
// number from 0 to kMaxResultRows), line 2 is a heading, and the N non-blank
// lines that follow, split at commas (empty fields dropped), each of at least
// five finite numbers, set WINDDIR from field 2, Etv (speed-up ratio) from
// field 4 and yaw (deflection, degrees) from field 5. False, `table`
// unchanged, with the coded error naming the file and the line in `error`,
// when the file cannot be opened (code 1) or is empty, its count does not
// read, a row is short or holds a value that is no finite number, or the
// rows differ from the count (code 2); nothing is sized from a count that
// fails its check.
bool ReadCompareResult(gui::DesignWindSpeedResult& table, const std::string& path,
                       gui::ErrorSlot error = nullptr);

// Why the result table at `path` cannot give a ratio file; empty when it
// can. Usable means: ReadCompareResult reads it (else its coded error, or
// "the result file cannot be read" when it cannot be opened) and every
// speed-up ratio is above 0. Any number of directions N gives a ratio file
// of N + 1 lines (the heading alone for N = 0).
std::string CompareResultProblem(const std::string& path);

// The ratio file: kRatioFileHeading, then for N rows N + 1 lines
// "%3d %8.4f %8.4f %8.4f %8.4f %8.4f" (number, direction i * 360 / N, Etv,
// yaw, Ets, gust factor 1.995), the last line repeating row 0 at 360 degrees.
// False when the file cannot be written.
bool WriteRatioFile(const std::string& path, const gui::DesignWindSpeedResult& table);

// Reads a ratio file into 17 rows preset to 0, 22.5, ..., 360 degrees (see
// ReadSpeedUpRatioFile). False when it cannot be opened or is refused (the
// reader's coded error in `error`); the preset rows stay.
bool ReadRatioFile(gui::DesignWindSpeedResult& table, const std::string& path,
                   gui::ErrorSlot error = nullptr);

// LoadSiteViewData: the site view's per-direction table for one site of the
// comparison (ratio file type 0): the site's own rows when it carries any,
// else ReadRatioFile of `path` (the 17 preset rows when it cannot be read).
// False, with the coded error in `error`, when that file is there but
// refused (the preset rows are shown, no number of the file); a file that is
// not there is no failure.
bool LoadSiteViewData(gui::DesignWindSpeedResult& table, const std::string& path,
                      const gui::DesignSite& site, gui::ErrorSlot error = nullptr);

}  // namespace tg::comparetpd
