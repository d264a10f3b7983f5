/*
 * Builds the text of the comparison's tables in memory and returns it as strings. A count line
 * comes first, then a header line, except that an empty profile table has no header. Rows are
 * assembled by small helpers that each append one fixed-width number and a comma to the same
 * string. Columns match the header by position alone, so a change to what a row writes needs the
 * same change in the header text.
 */
#include "ctpd/compare_tables.h"

#include "common/fixed_fields.h"
#include "common/fixed_format.h"

namespace tg::ctpd {

namespace {

constexpr const char* kStatsNames[8] = {
    "windspeed", "winddirection", "inflow_to_wd", "sigma_u", "I_u", "I", "peakfactor", "gust_coef"};
// The names follow the write order of a row: id, direction, the values of one pickup row, then id1
// and id2.
constexpr const char* kProgressHeader =
    "id,winddirection,windspeed,winddirection,coefficient,windspeed_ratio,winddirection_dangle,"
    "gust_coef,winddirection(pickup1),winddirection(pickup2),dangle(pickup1),dangle(pickup2),"
    "windspeed(pickup1),windspeed(pickup2),U_pred(pickup1),U_pred(pickup2),K_pred(pickup1),"
    "K_pred(pickup2),id1,id2,";
constexpr const char* kResultHeader =
    "id,winddirection,windspeed,windspeed_ratio,winddirection_def_angle,gust_coef,"
    "winddirection(pickup),";

// Appends a field of W columns written by `put` (fixed_fields.h) and a comma.
template <int W, class Put>
void put_field(std::string& out, Put put) {
  // One column beyond W is reserved for the comma. `put` must return the position just past its W
  // characters, or the comma lands in the wrong column.
  const std::size_t at = out.size();
  out.resize(at + W + 1);
  *put(out.data() + at) = ',';
}

template <int W, int D>
void e_field(std::string& out, float v) {
  put_field<W>(out, [v](char* p) { return put_e<W, D>(p, double(v)); });
}

template <int W, int D>
void f_field(std::string& out, float v) {
  put_field<W>(out, [v](char* p) { return put_f<W, D>(p, double(v)); });
}

template <int W>
void i_field(std::string& out, int64_t v) {
  put_field<W>(out, [v](char* p) { return put_i<W>(p, v); });
}

void count_line(std::string& out, std::size_t n) {
  append_i(out, int64_t(n), 10);
  out += '\n';
}

}  // namespace

std::string format_profile_table(std::span<const direction_result> results) {
  std::string out;
  count_line(out, results.size());
  // The header is taken from the first result, so an empty set has to stop after the count line.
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
  // The closing comma matches the one that ends each row's last field.
  out += ",\n";
  for (const direction_result& r : results) {
    for (const float v : r.values) e_field<16, 8>(out, v);
    for (const float v : r.stats) e_field<16, 8>(out, v);
    out += '\n';
  }
  return out;
}

std::string format_progress_table(std::span<const direction_comparison> comparisons,
                                  std::span<const std::string> notes) {
  // The count line precedes the rows, so they are summed first: directions with 3 and 2 rows give
  // 5. Notes are not counted.
  std::size_t total = 0;
  for (const direction_comparison& dc : comparisons) total += dc.rows.size();
  std::string out;
  count_line(out, total);
  out += kProgressHeader;
  out += '\n';
  for (std::size_t p = 0; p < comparisons.size(); ++p) {
    const direction_comparison& dc = comparisons[p];
    for (std::size_t r = 0; r < dc.rows.size(); ++r) {
      i_field<2>(out, int64_t(p + 1));
      f_field<10, 2>(out, dc.direction);
      for (const float v : dc.rows[r]) f_field<10, 5>(out, v);
      // id1 and id2 run parallel to rows and must be at least as long.
      i_field<3>(out, dc.id1[r]);
      i_field<3>(out, dc.id2[r]);
      out += '\n';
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
    i_field<3>(out, int64_t(p + 1));
    for (const float v : comparisons[p].selected) f_field<10, 5>(out, v);
    out += '\n';
  }
  return out;
}

}  // namespace tg::ctpd
