/*
 * Reduces the yearly typhoon and seasonal maxima to statistics and formats the text of ymax.dat.
 * The pieces form one file only in the order ymax_header, one ymax_row per year, ymax_parameters,
 * because the header opens the ymax_data group and the parameters begin with the "/" that closes
 * it. Rows show a maximum as it stands, while the statistics leave out the invalid ones.
 */
#include "timeseries/tsb_rirud1/annual_maxima.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "common/extreme_value.h"
#include "common/fixed_format.h"
#include "timeseries/common/ts_engine.h"

namespace tg::rirud1 {
namespace {

constexpr float kPi = 3.1415927f;

}  // namespace

bool is_valid_maximum(const year_max_rec& m) {
  // A year without a record of one kind keeps speed 0 and so drops out here, as does a NaN, which
  // fails the comparisons.
  return m.speed > 0.0f && m.speed < 999.0f && m.speed != 888.0f;
}

MaximaStatistics maxima_statistics(std::span<const year_max_rec> maxima) {
  std::vector<float> speeds;
  float sum_cos = 0, sum_sin = 0;
  for (const year_max_rec& m : maxima) {
    if (!is_valid_maximum(m)) continue;
    speeds.push_back(m.speed);
    // Directions are averaged as unit vectors, so 350 and 20 degrees give 5 and not the arithmetic
    // mean 185. Speed does not weight them.
    const float theta = m.direction * kPi / 180.0f;
    sum_cos += std::cos(theta);
    sum_sin += std::sin(theta);
  }
  MaximaStatistics s;
  s.n = int32_t(speeds.size());
  s.mean = array_mean(speeds);
  s.sigma = array_rms_dev(speeds);
  if (s.n > 0) {
    s.theta = std::atan2(sum_sin, sum_cos) * 180.0f / kPi;
    // atan2 gives -180 to 180 degrees, so a mean direction of 270 arrives as -90 and is turned
    // back.
    if (s.theta < 0.0f) s.theta += 360.0f;
  }
  return s;
}

TimeShares time_shares(int32_t table_lines, int32_t year_runs) {
  TimeShares t;
  // Widening comes before the product, which would overflow 32 bits from 4086 year runs on. For 47
  // runs and 3000 table lines, T_C = 24703200, T_T = 30000 and R_T is about 0.0012.
  t.T_C = int64_t(year_runs) * 525600;
  t.T_T = int64_t(table_lines) * 10;
  t.T_E = t.T_C - t.T_T;
  t.R_T = t.T_C == 0 ? 0.0f : float(t.T_T) / float(t.T_C);
  t.R_E = 1.0f - t.R_T;
  return t;
}

std::string ymax_header(int32_t year_count) {
  // At least three columns: a count of 1000 or more is shown whole.
  return "&ymax_data\n"
         "!ymax_year_num = " +
         fmt::format("{:3d}", year_count) +
         "\n"
         "!typhoon,,,,,,, seasonal,,,,,,\n"
         "! ye, mo, da, ho, mi,     wd,     ws,   ye, mo, da, ho, mi,     wd,     ws\n";
}

std::string ymax_row(const year_max_rec& tc, const year_max_rec& ec) {
  std::string out;
  append_observation(out, tc);
  out += ", ";
  append_observation(out, ec);
  out += '\n';
  return out;
}

std::string ymax_parameters(int32_t year_count, const MaximaStatistics& tc,
                            const MaximaStatistics& ec, const TimeShares& t) {
  std::string out = "/\n\n&ymax_parameter\nymax_year_num = " + ts::ts_int(year_count) + "\n\n";
  // Both kinds share one key layout and differ only in the suffix, as in average_v_ty and
  // average_v_sw. N_non0 counts valid maxima and can be less than ymax_year_num.
  auto kind = [&out](const MaximaStatistics& s, const char* suffix) {
    out += fmt::format("N_non0_{} = {}\n", suffix, ts::ts_int(s.n));
    out += fmt::format("average_v_{} = {}\n", suffix, ts::ts_real(s.mean));
    out += fmt::format("sigma_u_{} = {}\n", suffix, ts::ts_real(s.sigma));
    out += fmt::format("theta_{} = {}\n\n", suffix, ts::ts_real(s.theta));
  };
  kind(tc, "ty");
  kind(ec, "sw");
  // The minutes in 12 columns as the 32-bit counts of the layout; they are
  // computed in 64 bits so that a long table cannot wrap them.
  out += "T_C = " + fmt_i(t.T_C, 12) + "\n";
  out += "T_T = " + fmt_i(t.T_T, 12) + "\n";
  out += "T_E = " + fmt_i(t.T_E, 12) + "\n";
  out += "R_T = " + ts::ts_real(t.R_T) + "\n";
  out += "R_E = " + ts::ts_real(t.R_E) + "\n";
  out += "/\n";
  return out;
}

std::string statistics_line(const MaximaStatistics& s, const char* kind) {
  return fmt::format(" N(non0)={}, {} average={}, sigma_p={}, theta={}", ts::ts_int(s.n), kind,
                     ts::ts_real(s.mean), ts::ts_real(s.sigma), ts::ts_real(s.theta));
}

}  // namespace tg::rirud1
