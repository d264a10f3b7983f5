// The annual maxima file ymax.dat: one row of typhoon and seasonal maxima
// per observation file, then the group ymax_parameter with the statistics of
// the valid maxima and the typhoon share of the time.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "timeseries/tsb_rirud1/divide_wind_series.h"

namespace tg::rirud1 {

// A maximum that enters the statistics: speed above 0, below 999 and not 888.
bool is_valid_maximum(const year_max_rec& m);

// Statistics of the valid maxima of one kind (single precision): their count,
// mean speed and root-mean-square deviation (divisor n, m/s), and the
// direction of the sum of their unit direction vectors in [0, 360) degrees.
// All 0 when no maximum is valid.
struct MaximaStatistics {
  int32_t n = 0;
  float mean = 0;
  float sigma = 0;
  float theta = 0;
};
MaximaStatistics maxima_statistics(std::span<const year_max_rec> maxima);

// Minutes of the run and their typhoon share: T_C = year runs x 525600 (whole
// 365-day years), T_T = table lines x 10, T_E = T_C - T_T, R_T = T_T / T_C
// (0 when T_C is 0), R_E = 1 - R_T.
struct TimeShares {
  int64_t T_C = 0, T_T = 0, T_E = 0;
  float R_T = 0, R_E = 1;
};
TimeShares time_shares(int32_t table_lines, int32_t year_runs);

// The first four lines of the file, each ending in '\n'.
std::string ymax_header(int32_t year_count);
// One table row: the typhoon maximum, then the seasonal one, with '\n'.
std::string ymax_row(const year_max_rec& tc, const year_max_rec& ec);
// From the "/" that closes the table to the end of the file.
std::string ymax_parameters(int32_t year_count, const MaximaStatistics& tc,
                            const MaximaStatistics& ec, const TimeShares& t);
// The console line of one kind's statistics; `kind` is "TC" or "EC".
std::string statistics_line(const MaximaStatistics& s, const char* kind);

}  // namespace tg::rirud1
