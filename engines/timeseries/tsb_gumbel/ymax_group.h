// The group YMAX_PARAMETER of a site's ymax.dat (as TSB_Rirud1 writes it),
// read by TSB_Gumbel and TSB_Phase3.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/control_group.h"
#include "common/text.h"

namespace tg::ts {

struct YmaxParameters {
  int32_t YMAX_YEAR_NUM = 0;  // years of the sample
  int32_t N_NON0_TY = 0, N_NON0_SW = 0;
  float AVERAGE_V_TY = 0, SIGMA_U_TY = 0, THETA_TY = 0;  // typhoon maxima (m/s, degrees)
  float AVERAGE_V_SW = 0, SIGMA_U_SW = 0, THETA_SW = 0;  // seasonal maxima
  double T_C = 0, T_T = 0, T_E = 0;                      // minute counts, read and not used
  float R_T = 0, R_E = 0;
};

GroupSpec ymax_group_spec(YmaxParameters& y);

// The typhoon annual maxima of the data section (after "&ymax_data", up to
// the "/" that closes it), in file order, echoing every non-blank line read.
// Every row holds the 14 values of a typhoon and a seasonal maximum; speeds
// not above 0, at or above 999 and exactly 888 (marks of a missing maximum)
// are not taken, but their rows count. A row that cannot be read, a section
// that the file ends inside, or a row count other than `years` is code 2
// naming `path` and the line; `years` below 1 with no rows is accepted
// (no speeds).
// `echo` false reads without the console lines (a reader that only checks
// the section).
std::vector<float> read_typhoon_speeds(LineReader& file, int32_t years, const std::string& path,
                                       bool echo = true);

// The range of every value of the group, as TSB_Rirud1 writes them (its
// statistics of the valid annual maxima, speeds in (0, 999) m/s):
//   N_NON0_TY, N_NON0_SW      0 .. YMAX_YEAR_NUM (0 when that is below 1)
//   AVERAGE_V_TY, _SW         0 .. below 999 m/s
//   SIGMA_U_TY, _SW           0 .. below 999 m/s
//   THETA_TY, _SW             0 .. 360 degrees
//   T_C                       0 or more minutes; T_T, T_E 0 .. T_C
//   R_T, R_E                  0 .. 1
// YMAX_YEAR_NUM below 1 is the design's "no years" case, which each engine
// reports in its own way. A value out of range is code 2 naming `path` and
// the line of the key, with the key, its value and why on the console.
void check_ymax_parameters(const YmaxParameters& y, const std::string& path);

// Sorts the speeds (positive, no NaN) ascending.
void sort_ascending(std::vector<float>& v);

}  // namespace tg::ts
