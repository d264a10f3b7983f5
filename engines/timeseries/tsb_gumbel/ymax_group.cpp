/*
 * Turns a site's ymax text into checked input: a group specification that ties the parameter keys
 * to a struct, the list of typhoon speeds from the data rows, and a range check of the parameter
 * values. The parameters have to be read first, since their year count is what the data rows are
 * counted against. The range check works on the filled struct alone and goes back to the file only
 * to find the line of a value it refuses.
 */
#include "timeseries/tsb_gumbel/ymax_group.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/free_format.h"
#include "timeseries/common/ts_rows.h"

namespace tg::ts {

GroupSpec ymax_group_spec(YmaxParameters& y) {
  GroupSpec g("YMAX_PARAMETER");
  g.add("YMAX_YEAR_NUM", y.YMAX_YEAR_NUM)
      .add("N_NON0_TY", y.N_NON0_TY)
      .add("N_NON0_SW", y.N_NON0_SW)
      .add("AVERAGE_V_TY", y.AVERAGE_V_TY)
      .add("SIGMA_U_TY", y.SIGMA_U_TY)
      .add("THETA_TY", y.THETA_TY)
      .add("AVERAGE_V_SW", y.AVERAGE_V_SW)
      .add("SIGMA_U_SW", y.SIGMA_U_SW)
      .add("THETA_SW", y.THETA_SW)
      .add("T_C", y.T_C)
      .add("T_T", y.T_T)
      .add("T_E", y.T_E)
      .add("R_T", y.R_T)
      .add("R_E", y.R_E);
  return g;
}

namespace {
// Speeds at or above this, and exactly kMissingMark, mark a missing maximum.
constexpr float kMissingAtOrAbove = 999.0f;
// Compared for equality, which is exact because a float holds 888 without rounding: 887.9 and
// 888.5 are still taken as speeds.
constexpr float kMissingMark = 888.0f;
}  // namespace

std::vector<float> read_typhoon_speeds(LineReader& file, int32_t years, const std::string& path,
                                       bool echo) {
  std::vector<float> speeds;
  int64_t rows = 0;
  // The caller may have used the reader already, for example on the parameter group behind the
  // table, so the search starts again at the top.
  file.rewind();
  bool in_data = false;
  bool closed = false;
  std::string raw;
  while (file.next(raw)) {
    const std::string line = trim(raw);
    if (line.empty()) continue;
    if (echo) console_line("[" + line + "]");
    if (!in_data) {
      // Only the first 10 characters are compared, in lower case; everything before this line is
      // echoed but not interpreted.
      if (line.compare(0, 10, "&ymax_data") == 0) in_data = true;
      continue;
    }
    // A new group header ends the table as well as "/" does.
    if (line[0] == '/' || line[0] == '&') {
      closed = true;
      break;
    }
    if (line[0] == '!') continue;
    int32_t ye = 0, mo = 0, da = 0, ho = 0, mi = 0;
    float wd = 0, ws = 0, seasonal[7] = {};
    const FreeTarget targets[] = {&ye,          &mo,          &da,          &ho,
                                  &mi,          &wd,          &ws,          &seasonal[0],
                                  &seasonal[1], &seasonal[2], &seasonal[3], &seasonal[4],
                                  &seasonal[5], &seasonal[6]};
    // The seasonal half is parsed but not kept: a row cut after the typhoon speed is thus refused.
    const int status = read_number_row(line, targets);
    if (status != kReadOk) row_error(path, int64_t(file.line_number()), status);
    // Counted before the speed is judged: ten rows holding one 999 and one 888 give eight speeds
    // but still match a year count of 10.
    ++rows;
    // The negated comparison also drops a NaN, which would break the ordering std::sort relies on
    // in sort_ascending.
    if (!(ws > 0.0f) || ws >= kMissingAtOrAbove || ws == kMissingMark) continue;
    speeds.push_back(ws);
  }
  // The table must be closed: a file cut inside it has lost rows.
  if (in_data && !closed) row_error(path, int64_t(file.line_number()));
  // A text without any "&ymax_data" line has no rows either, so it passes here only when `years`
  // is below 1.
  if (years < 1 && rows == 0) return speeds;
  check_row_count("YMAX_YEAR_NUM", years, rows, path, int64_t(file.line_number()));
  return speeds;
}

namespace {

// The cast matters: std::isalnum is undefined for a negative char, which a non-ASCII byte can be.
bool is_key_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The line of the group YMAX_PARAMETER where `key` takes its value (the last
// such line: the last value given is the one read), 0 when none is found.
int64_t ymax_key_line(const std::string& path, std::string_view key) {
  LineReader file;
  if (!file.open(path)) return 0;
  int64_t found = 0;
  bool in_group = false;
  std::string raw;
  while (file.next(raw)) {
    // Only the file's text is put in capitals, so `key` must come in capitals: "sigma_u_ty = -1.0"
    // is found as SIGMA_U_TY.
    const std::string line = to_upper_ascii(trim(raw));
    std::size_t from = 0;
    if (!in_group) {
      const std::size_t at = line.find("&YMAX_PARAMETER");
      if (at != 0) continue;
      in_group = true;
      // The length of "&YMAX_PARAMETER", so that keys given on the header line itself are found
      // too.
      from = 15;
    } else if (!line.empty() && (line[0] == '/' || line[0] == '&')) {
      break;
    }
    // Tries each hit, as one line may give several keys. For R_T, "XR_T = 1" fails on the
    // character before the hit and "R_TX = 1" on the one after it.
    for (std::size_t at = line.find(key, from); at != std::string::npos;
         at = line.find(key, at + 1)) {
      if (at > 0 && is_key_char(line[at - 1])) continue;
      std::size_t after = at + key.size();
      while (after < line.size() && (line[after] == ' ' || line[after] == '\t')) ++after;
      if (after < line.size() && line[after] == '=') found = int64_t(file.line_number());
    }
  }
  return found;
}

}  // namespace

void check_ymax_parameters(const YmaxParameters& y, const std::string& path) {
  // The file is searched for the key's line only when a value is refused.
  const auto refuse = [&path](std::string_view key, auto value, std::string_view why) {
    value_error(path, fmt::format("{} = {}: {}", key, value, why), ymax_key_line(path, key));
  };
  // A year count of -1 becomes 0, so a count of 0 passes and 1 is refused.
  const int32_t years = std::max(y.YMAX_YEAR_NUM, 0);
  for (const auto& [key, n] : {std::pair{"N_NON0_TY", y.N_NON0_TY}, {"N_NON0_SW", y.N_NON0_SW}}) {
    if (n < 0 || n > years)
      refuse(key, n, fmt::format("a count of years must lie in 0 .. YMAX_YEAR_NUM = {}", years));
  }
  for (const auto& [key, v] :
       {std::pair{"AVERAGE_V_TY", y.AVERAGE_V_TY}, {"AVERAGE_V_SW", y.AVERAGE_V_SW}}) {
    // Written as "not inside the range" because every comparison with NaN is false; a test for
    // "outside" would let NaN through.
    if (!(v >= 0.0f && v < kMissingAtOrAbove))
      refuse(key, v, "a mean of annual maxima lies in 0 .. 999 m/s");
  }
  for (const auto& [key, v] :
       {std::pair{"SIGMA_U_TY", y.SIGMA_U_TY}, {"SIGMA_U_SW", y.SIGMA_U_SW}}) {
    if (v < 0.0f) refuse(key, v, "a standard deviation cannot be negative");
    // NaN passes the test above and is caught here. A deviation of 0 is accepted, as a sample with
    // a single speed has it.
    if (!(v < kMissingAtOrAbove)) refuse(key, v, "a deviation of annual maxima lies below 999 m/s");
  }
  for (const auto& [key, v] : {std::pair{"THETA_TY", y.THETA_TY}, {"THETA_SW", y.THETA_SW}}) {
    if (!(v >= 0.0f && v <= 360.0f)) refuse(key, v, "a direction lies in 0 .. 360 degrees");
  }
  // T_C is checked before it serves as the upper limit of T_T and T_E: with T_C = 1000, T_T = 100
  // passes and -10 is refused.
  if (!(y.T_C >= 0.0)) refuse("T_C", y.T_C, "a count of minutes cannot be negative");
  for (const auto& [key, v] : {std::pair{"T_T", y.T_T}, {"T_E", y.T_E}}) {
    if (!(v >= 0.0 && v <= y.T_C))
      refuse(key, v, fmt::format("a share of T_C = {} minutes lies in 0 .. T_C", y.T_C));
  }
  for (const auto& [key, v] : {std::pair{"R_T", y.R_T}, {"R_E", y.R_E}}) {
    if (!(v >= 0.0f && v <= 1.0f)) refuse(key, v, "a share of time lies in 0 .. 1");
  }
}

void sort_ascending(std::vector<float>& v) {
  // The speeds are positive numbers, so any ascending sort gives the same
  // sequence as the exchange sort; this one stays fast for long samples.
  std::sort(v.begin(), v.end());
}

}  // namespace tg::ts
