/*
 * Turns a text table of typhoon times into sorted integer keys without repeats, plus two counts
 * taken in file order. The reader checks a row's year, date, hour and finiteness before the row is
 * converted, because the conversion itself checks nothing. Sorting waits until the last row is
 * read.
 */
#include "timeseries/tsb_rirud1/typhoon_times.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/text.h"
#include "timeseries/common/ts_csv_gumbel.h"
#include "timeseries/common/ts_rows.h"

namespace tg::rirud1 {

ts::datetime_rec typhoon_entry_time(int32_t yy, int32_t month, int32_t day, float hour) {
  ts::datetime_rec t;
  t.year = yy > 40 ? 1900 + yy : 2000 + yy;
  t.month = month;
  t.day = day;
  t.hour = int32_t(hour);
  // The fraction in 10-minute steps, halves away from zero.
  t.minute = int32_t(std::lround((hour - float(t.hour)) * 6.0f)) * 10;
  t.second = 0;
  // Tested after rounding, so hour 0.05 (0.3 of a step) lands here too. Stepping back one hour
  // lets the calendar change day, month or year: 1 March 2001 0.0 becomes 28 February 23:00, then
  // hour 24.
  if (t.hour == 0 && t.minute == 0) {
    int32_t status = 0;
    ts::datetime_add(t, t, -1, "h", status);
    t.hour = 24;
  }
  return t;
}

TyphoonTimes read_typhoon_times(const std::string& path) {
  LineReader lines;
  if (!lines.open(find_path(path))) error_stop(kErrorNotFound, 0, path);
  FreeReader reader(lines);
  TyphoonTimes table;
  int32_t previous_yy = 0;
  for (;;) {
    int32_t yy = 0, month = 0, day = 0;
    float hour = 0, pressure = 0, distance = 0;
    const int status = reader.read_row(yy, month, day, hour, pressure, distance);
    if (status == kReadEnd) break;
    if (status != kReadOk) read_error_stop(lines, status);
    const int64_t at = int64_t(lines.line_number());
    auto refuse = [&](const std::string& why) { ts::value_error(path, why, at); };
    if (yy < 0 || yy > 99) refuse(fmt::format("year {}: a two-digit year lies in 0..99", yy));
    const int32_t year = yy > 40 ? 1900 + yy : 2000 + yy;
    // The month is tested first, so month_length only gets 1 to 12.
    if (month < 1 || month > 12 || day < 1 || day > ts::month_length(year, month))
      refuse(fmt::format("{}/{}/{} is no date of the calendar", year, month, day));
    // One decimal of the hour: 0.0 to 23.9, each tenth a 10-minute step.
    if (!(hour >= 0.0f && hour < 23.95f))
      refuse(fmt::format("hour {}: a decimal hour lies in 0.0..23.9", hour));
    if (!std::isfinite(pressure) || !std::isfinite(distance))
      refuse(fmt::format("pressure {}, distance {}: not finite", pressure, distance));
    // Year 0 is valid, so the first row is recognised by the count; years 99, 99, 0, 99 give three
    // runs.
    if (table.lines == 0 || yy != previous_yy) ++table.year_runs;
    previous_yy = yy;
    ++table.lines;
    table.keys.push_back(ts::datetime_key(typhoon_entry_time(yy, month, day, hour)));
  }
  // unique drops only adjacent repeats, hence the sort first.
  std::sort(table.keys.begin(), table.keys.end());
  table.keys.erase(std::unique(table.keys.begin(), table.keys.end()), table.keys.end());
  return table;
}

}  // namespace tg::rirud1
