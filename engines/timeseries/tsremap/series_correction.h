// Correction of wind series by direction: the direction table of a site
// comparison result, the correction of one record, and a whole series file
// read and written as a stream.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/result_files.h"

namespace tg::tsremap {

// One direction sector: centre (degrees), wind-speed ratio, direction change
// (degrees) and gust coefficient.
struct Sector {
  float direction = 0.0F, ratio = 0.0F, change = 0.0F, gust = 0.0F;
};

// Reads the ratio file: line 1 the sector count n (an integer within its
// first 12 characters), line 2 skipped, then n rows whose first six values are
// the row number, direction, speed, ratio, change and gust coefficient. A file
// that does not open, an n below 1, fewer than n rows giving six finite
// numbers, or a negative ratio or gust coefficient (they multiply speeds) is
// error stop -1 naming the file and the line.
std::vector<Sector> read_ratio_file(const std::string& path);

// The marker of a value not set.
inline constexpr float kNotSet = -99999.9F;

// The output columns of one record, in order: corrected speed, corrected gust
// speed, corrected direction, ratio, direction change, gust coefficient,
// interpolation weight.
using Correction = std::array<float, 7>;

struct Bounds {
  float ws_upper = 100.0F, ws_lower = 0.0F, wd_upper = 360.0F, wd_lower = 0.0F;
};

// The correction of a record of speed ws and direction wd (degrees, already
// taken modulo 360) by the first sector it falls in; with `interpolate` the
// values are weighted between the two sectors around wd. Records outside the
// bounds, or in no sector, keep their speed and direction.
Correction correct_record(float ws, float wd, const std::vector<Sector>& table, bool interpolate,
                          const Bounds& bounds);

struct SeriesLayout {
  int32_t col_ws = 7, col_wd = 8;  // 1-based cells of speed and direction
  int32_t header_lines = 0;        // leading lines copied into the output
  int32_t row_first = 1;           // first data line
  int32_t row_last = -1;           // last data line; below 1: to the end
};

// The observations' marks of a missing (888.0) or never set (999.0) value.
inline bool is_missing_mark(float v) { return v == 888.0F || v == 999.0F; }

// Corrects one series file into `output`: the header lines, then every data
// line's cells followed by the seven corrected values (blank lines skipped).
// A record whose speed or direction is a missing mark is written uncorrected
// with the marks as read (ratio and change not set, gust coefficient 1);
// returns the number of such records. A speed or direction cell that is
// missing or not a number, and a series without a data line, are error stop 2
// naming the file and line.
std::size_t remap_series(const std::string& input, ResultFiles::File& output,
                         const SeriesLayout& layout, const std::vector<Sector>& table,
                         bool interpolate, const Bounds& bounds);

}  // namespace tg::tsremap
