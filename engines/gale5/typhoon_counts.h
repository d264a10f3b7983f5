// The typhoon count of every simulated year, as the typhoon simulation engine
// wrote it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tg::gale5 {

// Reads the counts of years 1..simu_year (index 0 holds year 1) from the
// first three columns of the first simu_year lines that are not blank; lines
// after those are not read. A missing file or a folder: error stop 1 naming
// it. Fewer lines than years: error stop 2 naming it. A count that is not an
// integer, wider than its three columns, or negative: error stop 2 naming the
// file and the line.
std::vector<int32_t> read_typhoon_counts(const std::string& path, int32_t simu_year);

// The largest typhoon number a year can hold in the per-typhoon tables.
inline constexpr int32_t kMaxTyphoonsPerYear = 100;

}  // namespace tg::gale5
