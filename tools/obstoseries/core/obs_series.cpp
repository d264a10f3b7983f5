/*
 * Builds ten-minute series of station observations and keeps them in CSV files. A conversion lays
 * out empty slots in time order, reloads the values of an earlier output file into them, stores
 * the records of the observation files over those and writes the whole series back. The slot order
 * matters throughout, because both the reload and the fill functions search forward from their
 * last match. Absent values never replace stored ones when records are filled in, so repeated
 * conversions add to a file. ConvertToYearFiles checks all inputs in a first pass before a second
 * one writes.
 */
#include "tools/obstoseries/core/obs_series.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/dates.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::obs {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The time of a reloaded row (its first five fields, whole numbers), or
// nothing when the row names no valid time.
std::optional<SeriesTime> RowTime(const int (&v)[5]) {
  SeriesTime t{v[0], v[1], v[2], v[3], v[4], 0};
  // Day 31 passes this coarse test in each month; the exact length is looked up only once the
  // month is known to be valid.
  if (t.m_year < 1 || t.m_year > 2999 || t.m_month < 1 || t.m_month > 12 || t.m_day < 1 ||
      t.m_day > 31 || t.m_hour < 0 || t.m_hour > 24 || t.m_minute < 0 || t.m_minute > 59) {
    return std::nullopt;
  }
  if (t.m_day > DaysInMonth(t.m_year, t.m_month)) return std::nullopt;
  // FormatObsSeriesTo writes midnight as hour 24 of the day that ends, and this turns it back:
  // 2005-12-31 24:00 becomes 2006-01-01 00:00, the time its slot carries.
  if (t.m_hour == 24)
    t = AddMinutes(SeriesTime{t.m_year, t.m_month, t.m_day, 0, t.m_minute, 0}, 24 * 60);
  static const int64_t kEpoch = SeriesTime{1899, 12, 30, 0, 0, 0}.Key();
  if (t.Key() <= kEpoch) return std::nullopt;
  return t;
}

// Slot offset (1-144 less one) of a time code from 00:10 to 24:00.
std::optional<int> TimeCodeOffset(const ObservationRecord& r) {
  if (r.m_hour < 0 || r.m_hour > 24 || r.m_minute < 0 || r.m_minute > 50 || r.m_minute % 10 != 0)
    return std::nullopt;
  // 00:10 gives step 1 and offset 0, 24:00 gives step 144 and offset 143. 00:00 gives step 0 and
  // 24:10 step 145, and both count as no usable time.
  const int step = r.m_hour * 6 + r.m_minute / 10;
  if (step < 1 || step > kObservationLinesPerDay) return std::nullopt;
  return step - 1;
}

// Stores the values a record really has. Missing ones are passed over, so the slot keeps what a
// reload or an earlier block put there.
void StoreRecord(const ObservationRecord& r, SeriesSlot& slot) {
  if (r.m_precipitation != kMissingPrecipitation) slot.m_precipitation = r.m_precipitation;
  if (r.m_temperature != kMissingTemperature) slot.m_temperature = r.m_temperature / 10.0;
  if (r.m_direction != kMissingDirection) {
    const double degrees = r.m_direction * 22.5;
    // Code 16 is 360 degrees and is stored as 0. The product 16 * 22.5 is exact in a double, so
    // the comparison can be exact too.
    slot.m_direction = degrees == 360.0 ? 0.0 : degrees;
  }
  if (r.m_speed != kMissingSpeed) slot.m_speed = r.m_speed;
  if (r.m_sunshine != kMissingSunshine) slot.m_sunshine = r.m_sunshine;
  // This comes last because it replaces both values set above. Without it, direction code 0 would
  // be stored as 0 degrees, the same as code 16, and a calm could not be told from a wind of that
  // direction.
  if (r.m_direction == 0) {
    slot.m_direction = kCalmValue;
    slot.m_speed = kCalmValue;
  }
}

// Sets the centred moving mean of the speed for the slots that have a full window around them.
// With a window of 18, a is 9 and b is 8, so slot i averages slots i - 9 to i + 8, and the first 9
// and last 8 slots get no mean. The window must be greater than 0, which the caller checks.
void ComputeMeans(StationSeries& series) {
  const int w = series.m_window;
  // The count is signed because n - b falls below zero for a series shorter than the window; the
  // loop then does not run, where an unsigned value would wrap.
  const auto n = static_cast<std::ptrdiff_t>(series.m_slots.size());
  const std::ptrdiff_t a = w / 2, b = (w - 1) / 2;
  for (std::ptrdiff_t i = a; i < n - b; ++i) {
    double sum = 0.0;
    int count = 0;
    for (std::ptrdiff_t k = std::max<std::ptrdiff_t>(0, i - a); k <= std::min(n - 1, i + b); ++k) {
      const double speed = series.m_slots[static_cast<std::size_t>(k)].m_speed;
      // A missing speed is left out of both sum and count, so the mean is taken over the values
      // present; speeds 2, 4 and one missing give 3.
      if (speed == kMissingValue) continue;
      sum += speed == kCalmValue ? 0.0 : speed;  // a calm is no wind, not 888 m/s
      ++count;
    }
    // A window with no speed at all leaves the mean as it was, which also avoids a division by
    // zero.
    if (count > 0) series.m_slots[static_cast<std::size_t>(i)].m_meanSpeed = sum / count;
  }
}

// Appends `value` as "%.1f" would print it. A value that is the double
// nearest to a tenth k / 10 prints as k / 10 (it lies far closer to it than
// to any other tenth), so the digits are written directly; anything else goes
// through {fmt}.
void AppendTenths(fmt::memory_buffer& out, double value) {
  const double scaled = value * 10.0;
  // The limit keeps the digits within the buffer and the conversion to uint64_t in range. NaN and
  // infinity fail the comparison and go to the general formatter.
  if (std::fabs(scaled) < 1e15) {
    const double k = std::nearbyint(scaled);
    // 12.3 gives k = 123, and 123 / 10.0 is the same double, so the digits are used. 12.34 also
    // gives k = 123 but differs from 12.3 and is left to the formatter.
    if (k / 10.0 == value) {
      // The sign bit is tested instead of value < 0 so that negative zero prints as "-0.0", as
      // printf does.
      if (std::signbit(value)) out.push_back('-');
      auto tenths = static_cast<uint64_t>(std::fabs(k));
      char digits[24];
      char* p = digits + sizeof digits;
      *--p = static_cast<char>('0' + tenths % 10);
      *--p = '.';
      tenths /= 10;
      // The body runs at least once, so that 0.5 gets its leading zero.
      do {
        *--p = static_cast<char>('0' + tenths % 10);
        tenths /= 10;
      } while (tenths != 0);
      out.append(p, digits + sizeof digits);
      return;
    }
  }
  fmt::format_to(fmt::appender(out), FMT_COMPILE("{:.1f}"), value);
}

// Adds one titled section, or nothing for an empty list. The title shows the full count while at
// most ten items are listed: twelve items give ten lines and "... and 2 more".
void AddLimited(std::string& text, const char* title, const std::vector<std::string>& items) {
  static constexpr std::size_t kShown = 10;
  if (items.empty()) return;
  text += fmt::format("\n{} ({}):\n", title, items.size());
  for (std::size_t i = 0; i < items.size() && i < kShown; ++i) text += "  " + items[i] + "\n";
  if (items.size() > kShown) text += fmt::format("  ... and {} more\n", items.size() - kShown);
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1-12 has 0 days, which also keeps the index below inside the table.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Moves a time by minutes, forward or back, leaving the seconds alone. The shift is split into
// whole days and a time of day, and the days are then stepped one by one, so the cost grows with
// the number of days.
SeriesTime AddMinutes(SeriesTime t, int minutes) {
  int total = t.m_hour * 60 + t.m_minute + minutes;
  // Division rounds toward zero, so a negative total is rounded away from zero by hand to leave a
  // time of day from 0 to 1439. One minute before 00:00 is total -1, a shift of -1 day and a
  // remainder of 1439, which is 23:59.
  int dayShift = total >= 0 ? total / 1440 : -((-total + 1439) / 1440);
  total -= dayShift * 1440;
  t.m_hour = total / 60;
  t.m_minute = total % 60;
  for (; dayShift > 0; --dayShift) {
    if (++t.m_day > DaysInMonth(t.m_year, t.m_month)) {
      t.m_day = 1;
      if (++t.m_month > 12) {
        t.m_month = 1;
        ++t.m_year;
      }
    }
  }
  for (; dayShift < 0; ++dayShift) {
    if (--t.m_day < 1) {
      if (--t.m_month < 1) {
        t.m_month = 12;
        --t.m_year;
      }
      // The month has to be stepped back first, since the new day is the last one of that earlier
      // month: 1 March goes to 28 or 29 February.
      t.m_day = DaysInMonth(t.m_year, t.m_month);
    }
  }
  return t;
}

// Lays out the slots of a year from 1 January 00:10 to 00:00 of the next 1 January. Each day has
// 144 slots and ends with the midnight that opens the next day, matching a day block whose lines
// run from 00:10 to 24:00.
void MakeYearSlots(StationSeries& series, int year) {
  // 365 * 144 = 52560 and 366 * 144 = 52704.
  const std::size_t count = IsLeapYear(year) ? 52704 : 52560;
  // The size is compared first because front and back need a series that is not empty.
  if (series.m_slots.size() == count &&
      series.m_slots.front().m_time == SeriesTime{year, 1, 1, 0, 10, 0} &&
      series.m_slots.back().m_time == SeriesTime{year + 1, 1, 1, 0, 0, 0}) {
    // The same year again: the times stand, only the values start over.
    for (SeriesSlot& slot : series.m_slots) {
      const SeriesTime time = slot.m_time;
      slot = SeriesSlot{};
      slot.m_time = time;
    }
    return;
  }
  series.m_slots.clear();
  series.m_slots.reserve(IsLeapYear(year) ? 52704 : 52560);
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= DaysInMonth(year, month); ++day) {
      // Steps 1 to 143 cover 00:10 to 23:50; the slot for step 144 has the next day's date and is
      // made apart.
      for (int step = 1; step < kObservationLinesPerDay; ++step) {
        SeriesSlot slot;
        slot.m_time = SeriesTime{year, month, day, step / 6, (step % 6) * 10, 0};
        series.m_slots.push_back(slot);
      }
      SeriesSlot midnight;
      midnight.m_time = AddMinutes(SeriesTime{year, month, day, 0, 0, 0}, 24 * 60);
      series.m_slots.push_back(midnight);
    }
  }
}

// FinishedMessage returns early on an empty report, so a list added to the report has to be tested
// here as well or its entries may go unshown.
bool ConvertReport::Empty() const {
  return m_missingInputs.empty() && m_droppedBlocks.empty() && m_foldersNotMade.empty() &&
         m_filesNotWritten.empty() && m_monthsWithoutName.empty() && m_skippedTyphoons.empty() &&
         m_readInPart.empty() && !m_refused;
}

// Puts the rows of an earlier output file back into the slots of the same time. The rows are
// gathered in a list first and stored only when the last one has been checked, so a refused file
// leaves the series as it was. Rows without a valid time, outside the period or without a matching
// slot are skipped without an error. The slots must be in ascending time order.
bool ReloadSeriesFile(const std::string& path, StationSeries& series,
                      const std::optional<SeriesPeriod>& period, gui::ErrorSlot error) {
  std::string bytes;
  if (!tg::read_file_bytes(tg::find_path(path), bytes)) return gui::FailOpen(error, path);
  gui::CheckedNamelist file;
  if (!file.SetText(tg::decode_text(bytes), path)) return file.Result(error);
  const std::vector<std::string>& lines = file.File().Lines();
  if (lines.size() < 3)
    file.Fail(fmt::format("the file holds {} of its 3 header lines: it is cut", lines.size()),
              lines.size());
  // The writer ends every line; a last line without its end was cut.
  else if (bytes.back() != '\n')
    file.Fail("the last line has no line end: the file is cut", lines.size());
  if (!file.Ok()) return file.Result(error);
  // The period filters only when both ends lie after 30 December 1899; otherwise rows of any time
  // are considered.
  const bool filtered = period && period->m_start.Key() > SeriesTime{1899, 12, 30}.Key() &&
                        period->m_end.Key() > SeriesTime{1899, 12, 30}.Key();
  // The rows are checked whole before any slot changes.
  struct Match {
    std::size_t slot;
    SeriesTime time;
    double values[5];
  };
  std::vector<Match> matches;
  std::vector<std::string_view> fields;
  const auto& slots = series.m_slots;
  auto search = slots.begin();
  static constexpr const char* kColumns[] = {
      "the year",  "the month",     "the day",     "the hour", "the minute",    "the direction",
      "the speed", "precipitation", "temperature", "sunshine", "the mean speed"};
  // The index counts from 0, so 3 is the first line after the headers, and messages use n + 1.
  for (std::size_t n = 3; n < lines.size(); ++n) {
    std::string_view line = lines[n];
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    SplitCsvFields(line, fields);
    // Eleven fields include the mean speed, ten come from a series written without a window.
    if (fields.size() != 10 && fields.size() != 11) {
      file.Fail(fmt::format("the row holds {} fields where it takes 10 or 11", fields.size()),
                n + 1);
      return file.Result(error);
    }
    int v[5] = {0, 0, 0, 0, 0};
    Match m{};
    // Fields 0 to 4 are the time and 5 to 9 the values. An eleventh field must still be a number
    // but is not kept, because the mean is computed anew on writing.
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i < 5)
        v[i] = file.ParseInt(fields[i], kColumns[i], n + 1).value_or(0);
      else if (const auto x = file.ParseReal(fields[i], kColumns[i], n + 1); x && i < 10)
        m.values[i - 5] = *x;
    }
    if (!file.Ok()) return file.Result(error);
    const std::optional<SeriesTime> time = RowTime(v);
    if (!time) continue;
    const int64_t key = time->Key();
    if (filtered && (key < period->m_start.Key() || key > period->m_end.Key())) continue;
    // The search starts behind the last match, so a slot takes at most one row. A row that repeats
    // a time or goes back in time finds no equal key from there on and is skipped, which means the
    // first of two equal rows counts.
    const auto found =
        std::lower_bound(search, slots.end(), key,
                         [](const SeriesSlot& s, int64_t k) { return s.m_time.Key() < k; });
    if (found == slots.end() || found->m_time.Key() != key) continue;
    m.slot = static_cast<std::size_t>(found - slots.begin());
    m.time = *time;
    matches.push_back(m);
    search = found + 1;
  }
  for (const Match& m : matches) {
    SeriesSlot& slot = series.m_slots[m.slot];
    slot.m_time = m.time;
    slot.m_direction = m.values[0];
    slot.m_speed = m.values[1];
    slot.m_precipitation = m.values[2];
    slot.m_temperature = m.values[3];
    slot.m_sunshine = m.values[4];
    // A mean belongs to the old neighbours of the slot; ComputeMeans sets it again when the series
    // is written.
    slot.m_meanSpeed = kMissingValue;
  }
  return true;
}

// Places day blocks into a series of one year by finding the slot at 00:10 of the block's day and
// counting on from it. Blocks have to come in date order, since the search never goes back before
// the last placed one. Blocks that do not fit are dropped and, given a report, listed there; the
// remaining ones are still placed.
void FillSeriesFromDays(const std::vector<ObservationDay>& days, StationSeries& series,
                        int fileYear, const std::string& fileName, ConvertReport* report) {
  auto& slots = series.m_slots;
  std::size_t s = 0;
  for (const ObservationDay& day : days) {
    const auto drop = [&](const char* why) {
      if (report == nullptr) return;
      report->m_droppedBlocks.push_back(fmt::format("{}: {} {:05d} {:04d}-{:02d}-{:02d}", fileName,
                                                    why, day.m_station, day.m_year, day.m_month,
                                                    day.m_day));
    };
    if (day.m_station != series.m_station.m_number || day.m_year != fileYear) {
      drop("another station or year,");
      continue;
    }
    std::size_t j = s;
    // The year needs no test here, as the block's year was compared above. The closing slot on 1
    // January of the next year is at 00:00 and so cannot be taken for a day's start.
    while (j < slots.size() &&
           !(slots[j].m_time.m_month == day.m_month && slots[j].m_time.m_day == day.m_day &&
             slots[j].m_time.m_hour == 0 && slots[j].m_time.m_minute == 10)) {
      ++j;
    }
    if (j == slots.size()) {
      drop("day not in the series after the previous block,");
      continue;
    }
    // The position moves only when a day was found, so a dropped block does not hinder those after
    // it.
    s = j;
    for (std::size_t i = 0; i < day.m_records.size(); ++i) {
      const ObservationRecord& r = day.m_records[i];
      // A line with a usable time goes to that time even when lines before it are absent; one
      // without goes by its position, so the third line of a block falls on 00:30.
      const std::size_t index =
          s + static_cast<std::size_t>(TimeCodeOffset(r).value_or(static_cast<int>(i)));
      // Near the end of the series a block can reach past the last slot, and those records are
      // left out.
      if (index >= slots.size()) continue;
      StoreRecord(r, slots[index]);
    }
  }
}

namespace {

// Days since 30 December 1899 of a valid date.
int64_t DayNumber(int year, int month, int day) {
  const gui::DateTime date = gui::MakeDate(year, month, day, 0, 0);
  return date.valid ? static_cast<int64_t>(std::floor(date.value)) : INT64_MIN;
}

}  // namespace

// Fills slots by comparing full times instead of counting positions, which suits a period that
// starts at any time of day. Records without a valid time are skipped, since a position says
// nothing here. The slots must ascend in time, because blocks before the last one that matched are
// not searched again.
void FillSeriesFromDayBlocks(const std::vector<ObservationDay>& days, StationSeries& series) {
  std::vector<int64_t> blockDays(days.size());
  for (std::size_t k = 0; k < days.size(); ++k) {
    blockDays[k] = DayNumber(days[k].m_year, days[k].m_month, days[k].m_day);
  }
  std::size_t b = 0;
  for (SeriesSlot& slot : series.m_slots) {
    const SeriesTime& t = slot.m_time;
    const int64_t d = DayNumber(t.m_year, t.m_month, t.m_day);
    // The marker for an invalid date must not reach d - 1 below, which would overflow.
    if (d == INT64_MIN) continue;
    const int64_t key = t.Key();
    for (std::size_t k = b; k < days.size(); ++k) {
      // Only the block of the slot's own day or of the day before can match: the slot 3 July 00:00
      // takes its values from the 24:00 line of 2 July.
      if (blockDays[k] == INT64_MIN || blockDays[k] < d - 1 || blockDays[k] > d) continue;
      const ObservationDay& day = days[k];
      const SeriesTime midnight{day.m_year, day.m_month, day.m_day, 0, 0, 0};
      for (const ObservationRecord& r : day.m_records) {
        if (r.m_hour < 0 || r.m_hour > 24 || r.m_minute < 0 || r.m_minute > 59) continue;
        if (AddMinutes(midnight, r.m_hour * 60 + r.m_minute).Key() != key) continue;
        StoreRecord(r, slot);
        b = k;
        // This leaves only the loop over the records. The following blocks are still searched, and
        // one with the same time stores its values over these.
        break;
      }
    }
  }
}

// Returns false only when the file could not be read or was refused; blocks dropped while filling
// do not count as failure. Without a report the file is checked just the same, but nothing is
// noted.
bool FillSeriesFromObservationFile(const std::string& path, StationSeries& series, int fileYear,
                                   ConvertReport* report, gui::ErrorSlot error) {
  std::vector<ObservationDay> days;
  if (!ReadObservationFile(path, days, error, report ? &report->m_readInPart : nullptr))
    return false;
  FillSeriesFromDays(days, series, fileYear, tg::file_name_of(path), report);
  return true;
}

namespace {

// Writes three header lines and one row per slot. The means are computed into the series first, so
// formatting changes it. A window of 0 leaves out the mean column in both the header and the rows.
void FormatObsSeriesTo(StationSeries& series, fmt::memory_buffer& out) {
  if (series.m_window > 0) ComputeMeans(series);
  const StationRecord& st = series.m_station;
  out.reserve(series.m_slots.size() * 56 + 1024);
  auto it = fmt::appender(out);
  fmt::format_to(it,
                 "# 観測所番号, 観測所名（漢字）, 観測所名（ｶﾀｶﾅ）, 観測所名（ｶﾀｶﾅ略）, "
                 "緯度（北緯）－度, 緯度（北緯）－分（0.1分）, 経度（東経）－度, "
                 "経度（東経）－分（0.1分）, 海抜高度（m）\n");
  fmt::format_to(it, "# {:05d}, {}, {}, {}, {:3d}, {:4.1f}, {:3d}, {:4.1f}, {}\n", st.m_number,
                 st.m_nameKanji, st.m_nameKatakana, st.m_shortName, st.m_latitudeDegrees,
                 st.m_latitudeMinutes10 / 10.0, st.m_longitudeDegrees,
                 st.m_longitudeMinutes10 / 10.0, st.m_altitude);
  fmt::format_to(it, "# 年, 月, 日, 時, 分, 風向, 風速, 降水量, 気温, 日照時間{}\n",
                 series.m_window > 0 ? ", 3時間平均" : "");
  for (const SeriesSlot& slot : series.m_slots) {
    SeriesTime t = slot.m_time;
    // Midnight is written as hour 24 of the day it ends. One minute less gives 23:59 of that day,
    // and hour and minute are then set: 2006-01-01 00:00 is written as 2005, 12, 31, 24, 00.
    if (t.m_hour == 0 && t.m_minute == 0) {
      t = AddMinutes(t, -1);
      t.m_hour = 24;
      t.m_minute = 0;
    }
    // The digits are placed by hand only where four digits hold the year and two the other parts;
    // the other branch writes the same layout for wider or negative values.
    if (t.m_year >= 0 && t.m_year <= 9999 && t.m_month >= 0 && t.m_month <= 99 && t.m_day >= 0 &&
        t.m_day <= 99 && t.m_hour >= 0 && t.m_hour <= 99 && t.m_minute >= 0 && t.m_minute <= 99) {
      const char time[] = {static_cast<char>('0' + t.m_year / 1000),
                           static_cast<char>('0' + t.m_year / 100 % 10),
                           static_cast<char>('0' + t.m_year / 10 % 10),
                           static_cast<char>('0' + t.m_year % 10),
                           ',',
                           ' ',
                           static_cast<char>('0' + t.m_month / 10),
                           static_cast<char>('0' + t.m_month % 10),
                           ',',
                           ' ',
                           static_cast<char>('0' + t.m_day / 10),
                           static_cast<char>('0' + t.m_day % 10),
                           ',',
                           ' ',
                           static_cast<char>('0' + t.m_hour / 10),
                           static_cast<char>('0' + t.m_hour % 10),
                           ',',
                           ' ',
                           static_cast<char>('0' + t.m_minute / 10),
                           static_cast<char>('0' + t.m_minute % 10)};
      out.append(time, time + sizeof time);
    } else {
      fmt::format_to(it, "{:04d}, {:02d}, {:02d}, {:02d}, {:02d}", t.m_year, t.m_month, t.m_day,
                     t.m_hour, t.m_minute);
    }
    for (double v : {slot.m_direction, slot.m_speed, slot.m_precipitation, slot.m_temperature,
                     slot.m_sunshine}) {
      out.append(std::string_view(", "));
      AppendTenths(out, v);
    }
    if (series.m_window > 0) {
      out.append(std::string_view(", "));
      AppendTenths(out, slot.m_meanSpeed);
    }
    out.push_back('\n');
  }
}

}  // namespace

std::string FormatObsSeries(StationSeries& series) {
  fmt::memory_buffer out;
  FormatObsSeriesTo(series, out);
  return fmt::to_string(out);
}

bool WriteObsSeries(const std::string& path, StationSeries& series) {
  fmt::memory_buffer out;
  FormatObsSeriesTo(series, out);
  return gui::WriteWholeFile(path, std::string_view(out.data(), out.size()));
}

std::string YearFileName(int station, int year) {
  return fmt::format("{:05d}_{:04d}.csv", station, year);
}

// The names are joined without a separator, so the output folder must already end in '/'.
std::string StationFolder(const ConvertRequest& request, int station) {
  if (request.m_noneCreateSiteFolder) return request.m_outputFolder;
  return fmt::format("{}{:05d}/", request.m_outputFolder, station);
}

// Tells a file that does not exist, which a conversion accepts, from one that exists but cannot be
// read or is refused. Treating the latter as absent would let the writing pass replace a file
// whose values were not loaded.
bool IsAbsentFile(const std::optional<tg::Error>& error, const std::string& path) {
  return error && error->code() == tg::kErrorNotFound && !tg::file_exists(path);
}

namespace {

// One pass of ConvertToYearFiles. The checking pass reads every file the
// writing pass will read and stops at the first refusal; it makes and writes
// nothing.
void ConvertYears(const ConvertRequest& request, bool write, ConvertReport& report) {
  for (const StationRecord& station : request.m_stations) {
    const std::string folder = StationFolder(request, station.m_number);
    if (write) {
      if (!request.m_noneCreateSiteFolder) tg::make_folder(folder);
      if (!tg::folder_exists(folder)) {
        report.m_foldersNotMade.push_back(folder);
        continue;
      }
    }
    StationSeries series;
    series.m_station = station;
    const auto& months = request.m_months;
    std::size_t i = 0;
    // Each turn handles a run of neighbouring months of the same year and writes its file once. If
    // the year comes up again in a later run, the reload brings back what the earlier run wrote.
    while (i < months.size()) {
      const int year = months[i].m_year;
      // Whether a name exists depends here on the year alone, so January stands for all months.
      // The month is stepped over singly to report each one.
      if (ObsInputFileName(1, year, station.m_number).empty()) {
        if (write)
          report.m_monthsWithoutName.push_back(
              fmt::format("{:05d} {:04d}-{:02d}", station.m_number, year, months[i].m_month));
        ++i;
        continue;
      }
      const std::string path = folder + YearFileName(station.m_number, year);
      MakeYearSlots(series, year);
      std::optional<tg::Error> error;
      // The reload comes before the fill so that new observations replace old values and gaps in
      // them leave the old ones standing.
      if (!ReloadSeriesFile(path, series, std::nullopt, &error) && !IsAbsentFile(error, path)) {
        report.m_refused = std::move(error);
        return;
      }
      for (; i < months.size() && months[i].m_year == year; ++i) {
        const MonthFolderEntry& entry = months[i];
        const std::string input = request.m_dataFolder + entry.m_subPath +
                                  ObsInputFileName(entry.m_month, year, station.m_number);
        if (FillSeriesFromObservationFile(input, series, year, write ? &report : nullptr, &error))
          continue;
        if (!IsAbsentFile(error, input)) {
          report.m_refused = std::move(error);
          return;
        }
        if (write) report.m_missingInputs.push_back(input);
      }
      // The file is written even if inputs of the run were absent; its slots then hold the
      // reloaded values or stay missing.
      if (write && !WriteObsSeries(path, series)) report.m_filesNotWritten.push_back(path);
    }
  }
}

}  // namespace

ConvertReport ConvertToYearFiles(const ConvertRequest& request) {
  ConvertReport report;
  // The first pass fills and formats nothing on disk; it sets at most m_refused, so the lists are
  // still empty when the second one begins.
  ConvertYears(request, false, report);
  if (report.m_refused) return report;
  ConvertYears(request, true, report);
  return report;
}

std::string FinishedMessage(const ConvertReport& report) {
  std::string text = "Finished.";
  if (report.Empty()) return text;
  text += "\n";
  AddLimited(text, "Observation files not found", report.m_missingInputs);
  AddLimited(text, "Day blocks dropped", report.m_droppedBlocks);
  AddLimited(text, "Observation files read in part", report.m_readInPart);
  AddLimited(text, "Months of years without file names", report.m_monthsWithoutName);
  AddLimited(text, "Station folders not made", report.m_foldersNotMade);
  AddLimited(text, "Files not written", report.m_filesNotWritten);
  AddLimited(text, "Typhoons skipped", report.m_skippedTyphoons);
  // Each section ends with a line end, and the last of these is not wanted in the message.
  if (text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace tg::obs
