// A site profile file read back for the comparison, and its evaluation at an
// extraction height.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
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

// The columns whose values the rows must agree on (1-based; 0, or a column
// the file does not have, leaves its check out).
struct tpd_checks {
  int32_t z_column = 0;  // height above ground, m: rises strictly from level to level
  int32_t k_column = 0;  // turbulent energy, m2/s2: 0 or more
};

// Reads a profile file: line 1 the level count N in free format, line 2 the
// column names (their count C by blank-separated fields), then N records of C
// reals in free format (a record may run over lines; values after the C-th on
// a line are ignored), and nothing but blank lines after them. What the rows
// must satisfy: every value finite (kReadBadValue), the heights of
// `checks.z_column` rising strictly from level to level (kTpdHeightOrder: two
// levels at one height leave no slope to interpolate on), the energies of
// `checks.k_column` never negative (kTpdNegativeEnergy); the other columns
// (speed components, pressure, dissipation, height above sea level) take any
// finite value. Returns 0 when the whole file was read and holds to that,
// else the open or read status (non-zero; kTpdExtraRow for a row after the
// N-th), and then sets `line` (when given) to the line where the reading
// stopped (the line that ends the offending level); the levels read so far
// stay in `profile`.
int32_t read_tpd_profile(const std::string& path, tpd_profile& profile,
                         std::size_t* line = nullptr, const tpd_checks& checks = {});
// read_tpd_profile on the bytes of a file read already; `name` names it.
int32_t parse_tpd_profile(std::string_view bytes, const std::string& name, tpd_profile& profile,
                          std::size_t* line = nullptr, const tpd_checks& checks = {});

// Read status of a profile whose rows go on after its level count, of one
// whose heights do not rise, and of one with a negative turbulent energy.
inline constexpr int32_t kTpdExtraRow = 5020;
inline constexpr int32_t kTpdHeightOrder = 5021;
inline constexpr int32_t kTpdNegativeEnergy = 5022;

// What a read status of read_tpd_profile means, for the error message ("" for
// a status without a text of its own).
std::string_view tpd_status_reason(int32_t status);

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
