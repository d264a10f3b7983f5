/*
 * Reads closest-approach rows into track points, finds the year range of a typhoon id list and
 * counts the rows with positive dp and rm. Each reader works on local values and hands them over
 * after the last line has passed, so one bad line leaves the caller's data as it was. SplitHour,
 * the step from decimal hours to hour and minute, also serves the best-track readers.
 */
#include "gui/foundation/core/results/closest_approach_file.h"

#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {

namespace {

constexpr std::size_t kFieldCount = 15;  // yyid ... dcc

// The comma-separated fields of a row, trimmed, empty ones kept.
std::vector<std::string> SplitRow(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(tg::trim(line.substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

}  // namespace

void SplitHour(double h, int& hour, int& minute) {
  hour = static_cast<int>(std::trunc(h));
  // The remainder takes the sign of h, so hour and minute never disagree in sign: -1.75 gives -1
  // and -45. h must be finite and fit an int.
  const double f = (h - hour) * 60.0;
  minute = static_cast<int>(f >= 0.0 ? std::trunc(f + 0.5) : std::trunc(f - 0.5));
  // A minute that rounds to a whole hour carries into the hour.
  if (minute == 60) {
    ++hour;
    minute = 0;
  } else if (minute == -60) {
    // The same carry for negative times: -0.999 rounds to -60 minutes and becomes hour -1, minute
    // 0.
    --hour;
    minute = 0;
  }
}

bool ReadClosestApproachFile(const std::string& path, std::vector<TrackPoint>& points,
                             ErrorSlot error) {
  tg::LineReader reader;
  if (!OpenWholeTable(path, reader, false, error)) return false;
  std::vector<TrackPoint> read;
  std::string line;
  // Its names are not looked at: columns are taken by position alone.
  reader.next(line);  // the header
  while (reader.next(line)) {
    if (tg::trim(line).empty()) continue;
    const std::vector<std::string> fields = SplitRow(line);
    const std::size_t row = reader.line_number();
    if (fields.size() < kFieldCount)
      return FailAtLine(error, path,
                        fmt::format("{} fields where the row needs {}", fields.size(), kFieldCount),
                        row);
    double v[kFieldCount];
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      // An empty field reads 0 in its own place.
      const std::optional<double> number =
          fields[i].empty() ? std::optional<double>(0.0) : ParseFiniteReal(fields[i]);
      // The first three fields are cast to int below, and the bound of 2.0e9 keeps that cast in
      // range.
      if (!number || (i < 3 && *number != std::trunc(*number)) ||
          (i < 3 && std::fabs(*number) > 2.0e9))
        return FailAtLine(error, path,
                          fmt::format("field {} '{}' is not a number", i + 1, fields[i]), row);
      v[i] = *number;
    }
    TrackPoint p;
    p.id = static_cast<int>(v[0]);
    p.month = static_cast<int>(v[1]);
    p.day = static_cast<int>(v[2]);
    SplitHour(v[3], p.hour, p.minute);
    p.latitude = v[4];
    p.longitude = v[5];
    p.pc = v[6];
    // Fields 8 to 15 of the row, dp to dcc, land in value[0] to value[7], so dp, rm, cc and dir
    // sit where the best-track range check looks for them.
    for (int k = 0; k < 8; ++k) p.value[k] = v[7 + k];
    read.push_back(p);
  }
  points = std::move(read);
  return true;
}

}  // namespace tg::gui

namespace tg::gui {

bool ReadTyphoonIdList(const std::string& path, int& firstYear, int& lastYear, ErrorSlot error) {
  tg::LineReader reader;
  if (!reader.open(path)) return FailOpen(error, path);
  int first = 0, last = 0;
  bool any = false;
  std::string line;
  while (reader.next(line)) {
    const std::string id = tg::trim(line);
    if (id.size() < 3) continue;
    // The last two characters are the typhoon's number within its year.
    const std::string_view yearPart = std::string_view(id).substr(0, id.size() - 2);
    const std::optional<int> parsed = ParseLeadingInt(yearPart);
    if (!parsed)
      return Fail(error, tg::kErrorRead, fmt::format("{}: '{}' names no year", path, id),
                  static_cast<int64_t>(reader.line_number()));
    int year = *parsed;
    // One chain, so a year already raised to 2000 is not tested again: "5101" leaves 51 and gives
    // 1951, "0012" gives 2000, and the 1961 of "196101" passes unchanged.
    if (year >= 0 && year <= 40)
      year += 2000;
    else if (year >= 41 && year <= 99)
      year += 1900;
    // The first year sets both ends; starting from 0 instead would leave 0 as the smallest year.
    if (!any) {
      first = last = year;
      any = true;
    } else {
      if (year < first) first = year;
      if (year > last) last = year;
    }
  }
  firstYear = first;
  lastYear = last;
  return true;
}

// Counts rows, not distinct ids, so a typhoon listed twice counts twice.
int CountValidTyphoons(const std::vector<TrackPoint>& records) {
  int count = 0;
  for (const TrackPoint& r : records)
    if (r.dp() > 0.0 && r.rm() > 0.0) ++count;  // false for NaN too
  return count;
}

}  // namespace tg::gui
