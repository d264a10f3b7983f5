// A site profile file read back for the comparison, and its evaluation at an
// extraction height.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tg::ctpd {

// One profile file in memory: data(level, column), both 1-based, level 1 the
// first row of the file.
struct tpd_profile {
  float direction = 0;  // the slot's nominal direction, degrees
  std::string header;   // the column-name line without leading or trailing blanks
  int32_t levels = 0;
  int32_t columns = 0;
  std::vector<float> data;  // row after row

  float at(int32_t level, int32_t column) const {
    return data[std::size_t(level - 1) * std::size_t(columns) + std::size_t(column - 1)];
  }
};

// One slot's values at the extraction height and its eight direction
// quantities (windspeed, winddirection, inflow_to_wd, sigma_u, I_u, I,
// peakfactor, gust_coef).
struct direction_result {
  float direction = 0;
  std::string header;
  std::vector<float> values;  // one per profile column
  std::array<float, 8> stats{};
};

// Reads a profile file: line 1 the level count N in free format, line 2 the
// column names (their count C by blank-separated fields), then N records of C
// reals in free format (a record may run over lines; values after the C-th on
// a line are ignored; numbers are decimal, so always finite), and nothing but
// blank lines after them. Returns 0 when the whole file was read, else the
// open or read status (non-zero; kTpdExtraRow for a row after the N-th), and
// then sets `line` (when given) to the line where the reading stopped; the
// levels read so far stay in `profile`.
int32_t read_tpd_profile(const std::string& path, tpd_profile& profile,
                         std::size_t* line = nullptr);

// Read status of a profile whose rows go on after its level count.
inline constexpr int32_t kTpdExtraRow = 5020;

// True when some pair of successive levels brackets `height` in column
// `z_column` (1..C), that is when interp_profile_at_height sets the values.
bool profile_covers_height(const tpd_profile& profile, float height, int32_t z_column);

// Linear interpolation of every column at `height` between the first pair of
// successive levels a <= height <= c of column `z_column`; two levels of equal
// height give the lower level's values. Without such a pair the values keep
// what they held. result.values must be sized; direction and header are
// copied. Always returns 0.
int32_t interp_profile_at_height(const tpd_profile& profile, float height, int32_t z_column,
                                 direction_result& result);

}  // namespace tg::ctpd
