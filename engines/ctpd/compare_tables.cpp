#include "ctpd/compare_tables.h"

#include "common/fixed_format.h"

namespace tg::ctpd {

namespace {

constexpr const char* kStatsNames[8] = {
    "windspeed", "winddirection", "inflow_to_wd", "sigma_u", "I_u", "I", "peakfactor", "gust_coef"};
constexpr const char* kProgressHeader =
    "id,winddirection,windspeed,winddirection,coefficient,windspeed_ratio,winddirection_dangle,"
    "gust_coef,winddirection(pickup1),winddirection(pickup2),dangle(pickup1),dangle(pickup2),"
    "windspeed(pickup1),windspeed(pickup2),U_pred(pickup1),U_pred(pickup2),K_pred(pickup1),"
    "K_pred(pickup2),id1,id2,";
constexpr const char* kResultHeader =
    "id,winddirection,windspeed,windspeed_ratio,winddirection_def_angle,gust_coef,"
    "winddirection(pickup),";

void count_line(std::string& out, std::size_t n) {
  append_i(out, int64_t(n), 10);
  out += '\n';
}

}  // namespace

std::string format_profile_table(std::span<const direction_result> results) {
  std::string out;
  count_line(out, results.size());
  if (results.empty()) return out;
  // The profile's column line, each blank a comma, then the stats names.
  std::string header = results[0].header;
  for (char& c : header)
    if (c == ' ') c = ',';
  out += header;
  for (const char* name : kStatsNames) {
    out += ',';
    out += name;
  }
  out += ",\n";
  for (const direction_result& r : results) {
    for (const float v : r.values) {
      append_e(out, v, 16, 8);
      out += ',';
    }
    for (const float v : r.stats) {
      append_e(out, v, 16, 8);
      out += ',';
    }
    out += '\n';
  }
  return out;
}

std::string format_progress_table(std::span<const direction_comparison> comparisons,
                                  std::span<const std::string> notes) {
  std::size_t total = 0;
  for (const direction_comparison& dc : comparisons) total += dc.rows.size();
  std::string out;
  count_line(out, total);
  out += kProgressHeader;
  out += '\n';
  for (std::size_t p = 0; p < comparisons.size(); ++p) {
    const direction_comparison& dc = comparisons[p];
    for (std::size_t r = 0; r < dc.rows.size(); ++r) {
      append_i(out, int64_t(p + 1), 2);
      out += ',';
      append_f(out, dc.direction, 10, 2);
      out += ',';
      for (const float v : dc.rows[r]) {
        append_f(out, v, 10, 5);
        out += ',';
      }
      append_i(out, dc.id1[r], 3);
      out += ',';
      append_i(out, dc.id2[r], 3);
      out += ",\n";
    }
  }
  for (const std::string& note : notes) out += "! " + note + "\n";
  return out;
}

std::string format_result_csv(std::span<const direction_comparison> comparisons) {
  std::string out;
  count_line(out, comparisons.size());
  out += kResultHeader;
  out += '\n';
  for (std::size_t p = 0; p < comparisons.size(); ++p) {
    append_i(out, int64_t(p + 1), 3);
    out += ',';
    for (const float v : comparisons[p].selected) {
      append_f(out, v, 10, 5);
      out += ',';
    }
    out += '\n';
  }
  return out;
}

}  // namespace tg::ctpd
