/*
 * Formats the computed winds as fixed-width text rows for the result files and decides which years
 * get an annual row. The two per-point tables share point_fields and differ only in their leading
 * integers. Two pieces of state pass between calls: the minutes text that time_text updates for
 * its caller, and the last written year in AnnualRows, which needs years closed in rising order.
 */
#include "galeground/ground_rows.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/text.h"

namespace tg::galeground {

namespace {

constexpr double kRowRadToDeg = 180.0 / 3.141592653589793;

// Pads on the left only; text longer than the width is not cut and shifts the columns after it.
std::string right(std::string_view text, int width) { return fmt::format("{:>{}}", text, width); }

std::string speed_columns(const char* first) {
  return " " + right(first, 5) + right("grad", 10) + right("  grad_dir", 10) + right("surf", 10) +
         right("  surf_dir", 10);
}

}  // namespace

std::string z1log_columns() {
  return " " + right("n", 3) + right("kaku1", 8) + right("sodo1(kk)", 10) + right("z12", 8);
}
std::string anmax_columns() { return speed_columns("year"); }
std::string tymax_columns() { return speed_columns("yyid"); }

std::string anmax_row(int32_t year, const YearMax& m) {
  // Only the last two digits of the year are shown: 2005 appears as 5.
  std::string row = fmt_i(year % 100, 4) + "     ";
  for (double v : {m.ug.speed, m.ug.dir, m.us.speed, m.us.dir, m.usn}) append_f(row, v, 12, 5);
  return row;
}

std::string tymax_row(const std::string& yyid, const DirectedMax& ug, const DirectedMax& us) {
  std::string row = right(yyid, 5);
  for (double v : {ug.speed, ug.dir, us.speed, us.dir}) append_f(row, v, 12, 5);
  return row;
}

std::string dir_out_row(int32_t year_index, const std::string& yyid, const PointWind& w) {
  std::string row = fmt_i(year_index, 6) + right(yyid, 6);
  // The four zeros are constant fillers that bring the row to ten values.
  for (double v : {w.ug, w.ug_dir, w.us, w.us_dir, w.usn, w.usn_dir, 0.0, 0.0, 0.0, 0.0})
    append_f(row, v, 13, 6);
  return row;
}

std::string point_fields(const GroundPoint& p, const PointWind& w, const std::string& time) {
  std::string row;
  // Wind directions are already in degrees, but the heading is still in radians. Metres become km
  // and m/s becomes km/h, so c = 10 prints as 36.
  const double values[] = {double(p.hour),
                           p.lat,
                           p.lon,
                           w.us,
                           w.us_dir,
                           w.ug,
                           w.ug_dir,
                           w.zgy,
                           p.pc,
                           w.distance / 1000.0,
                           p.rm / 1000.0,
                           p.c * 3.6,
                           p.heading * kRowRadToDeg,
                           w.usn,
                           w.usn_dir};
  for (double v : values) {
    append_f(row, v, 15, 6);
    row += ',';
  }
  return row + time;
}

std::string all_typhoon_row(int32_t ordinal, int32_t id, int32_t index, const GroundPoint& p,
                            const PointWind& w, const std::string& time) {
  std::string row;
  for (int32_t v : {ordinal, id, index, int32_t(p.month), int32_t(p.day)}) row += fmt_i(v, 4) + ",";
  return row + point_fields(p, w, time);
}

std::string typhoon_file_row(int32_t index, const GroundPoint& p, const PointWind& w,
                             const std::string& time) {
  std::string row;
  for (int32_t v : {index, int32_t(p.month), int32_t(p.day)}) row += fmt_i(v, 4) + ",";
  return row + point_fields(p, w, time);
}

std::string time_text(const GroundPoint& p, std::string& minutes) {
  // Tenths of an hour stand for ten-minute steps: 13.7 gives t near 7 and "40". The extra 0.01 in
  // the limits absorbs single-precision error. Above 8.01 no branch applies and the previous row's
  // minutes remain.
  const float t = (p.hour - std::trunc(p.hour)) * 10.0f;
  if (t <= 0.01f)
    minutes = "00";
  else if (t < 2.01f)
    minutes = "10";
  else if (t < 3.01f)
    minutes = "20";
  else if (t < 5.01f)
    minutes = "30";
  else if (t < 7.01f)
    minutes = "40";
  else if (t < 8.01f)
    minutes = "50";
  const int hour = int(std::trunc(p.hour));
  // The clamps keep each number within two characters; 5 July at 9.5 hours gives "07/05  9:30".
  return fmt::format("{:02d}/{:02d} {}:{}", std::clamp<int>(p.month, 0, 99),
                     std::clamp<int>(p.day, 0, 99),
                     right(std::to_string(std::clamp(hour, 0, 99)), 2), minutes);
}

std::vector<std::string> AnnualRows::close_year(int32_t year, const YearMax& m) {
  std::vector<std::string> rows;
  // The begin year is tested only until a row is written, and no gap is filled before that row.
  // With begin 1990, closing 1985, 1992 and 1995 yields nothing, then 1992, then 1993 to 1995,
  // with 1993 and 1994 holding default maxima.
  if (!last_written_) {
    if (year < begin_) return rows;
  } else {
    if (year <= *last_written_) error_stop(kErrorInternal, 0, "annual rows out of year order");
    for (int32_t y = *last_written_ + 1; y < year; ++y) rows.push_back(anmax_row(y, YearMax{}));
  }
  rows.push_back(anmax_row(year, m));
  last_written_ = year;
  return rows;
}

}  // namespace tg::galeground
