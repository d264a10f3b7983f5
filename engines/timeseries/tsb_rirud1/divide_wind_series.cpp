#include "timeseries/tsb_rirud1/divide_wind_series.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_fields.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/run_threads.h"
#include "common/table_text.h"
#include "common/text.h"
#include "timeseries/common/ts_csv_gumbel.h"
#include "timeseries/common/ts_rows.h"

namespace tg::rirud1 {
namespace {

constexpr std::size_t kFieldLength = 20;  // the widest field of the layout

// The number readers below run once per field of each observation (tens of
// millions of calls per run): the plain forms are read directly, every other
// form by the common parsers, so the values and verdicts are theirs.

// True when the four bytes from the field's start lie within the line (a
// field may also be a view into the splitter, when it joined inner spaces).
bool four_bytes_within(std::string_view field, std::string_view line) {
  const auto at = reinterpret_cast<std::uintptr_t>(field.data());
  const auto begin = reinterpret_cast<std::uintptr_t>(line.data());
  return at >= begin && at - begin + 4 <= line.size();
}

bool read_int(std::string_view t, std::string_view line, int32_t& v) {
  const std::size_t n = t.size();
  if constexpr (std::endian::native == std::endian::little) {
    // One to four digits (the year to the minute) read as one word when four
    // bytes can be read from the field's start: the field's bytes shifted to
    // the top, '0' before them, all checked and summed at once, without a
    // branch on their count.
    if (n - 1 < 4 && four_bytes_within(t, line)) {
      uint32_t x;
      std::memcpy(&x, t.data(), 4);
      const unsigned shift = 8 * unsigned(4 - n);
      x = (x << shift) | (0x30303030U & ((uint32_t(1) << shift) - 1));
      if ((((x + 0x46464646U) | (x - 0x30303030U)) & 0x80808080U) == 0) {
        x -= 0x30303030U;
        x = x * 10 + (x >> 8);  // two-digit values in bytes 0 and 2
        v = int32_t((x & 0xFFU) * 100 + ((x >> 16) & 0xFFU));
        return true;
      }
    }
  }
  // One to nine digits: the value cannot overflow.
  if (!t.empty() && t.size() <= 9) {
    int32_t n = 0;
    std::size_t i = 0;
    for (; i < t.size() && unsigned(t[i] - '0') < 10U; ++i) n = n * 10 + (t[i] - '0');
    if (i == t.size()) {
      v = n;
      return true;
    }
  }
  return parse_int32(t, v);
}

bool read_float(std::string_view t, float& v) {
  return read_decimal_float(t, v) || parse_float(t, v);
}

// "yyyy, mm, dd, hh, mi, ddd.d, sss.s": I4, then I2 and F6.1 fields after
// ", ", into p[0..kObservationBytes).
constexpr std::size_t kObservationBytes = 4 + 4 * 4 + 2 * 8;

// The fields after the year, ", mm, dd, hh, mi, ddd.d, sss.s".
char* put_after_year(char* p, const year_max_rec& r) {
  for (int32_t v : {r.t.month, r.t.day, r.t.hour, r.t.minute}) {
    p[0] = ',', p[1] = ' ';
    p = put_i<2>(p + 2, v);
  }
  p[0] = ',', p[1] = ' ';
  p = put_f<6, 1>(p + 2, double(r.direction));
  p[0] = ',', p[1] = ' ';
  return put_f<6, 1>(p + 2, double(r.speed));
}

char* put_observation(char* p, const year_max_rec& r) {
  return put_after_year(put_i<4>(p, r.t.year), r);
}

// The head checks on the first data line; `fail` throws with the line named.
template <class Note, class Fail>
ObservationHead head_of(const std::string& line, int64_t line_number, const DivideSettings& s,
                        Note note, Fail fail) {
  ObservationHead head;
  head.line = line_number;
  std::vector<std::string> fields;
  head.fields = ts::split_fields(line, ",", fields, kFieldLength);
  if (fields.empty() || !parse_int32(fields[0], head.year)) fail(kReadBadValue);
  if (head.year < s.period_s || head.year > s.period_e) {
    // A year outside the period would count as a year without typhoons.
    note(fmt::format(" The observation year {} lies outside PERIOD_S = {} .. PERIOD_E = {}",
                     head.year, s.period_s, s.period_e));
    fail(0);
  }
  // Year to minute and both used columns must lie within the line.
  const int32_t needed = std::max({5, s.col_ws, s.col_wd});
  if (head.fields < needed || s.col_ws < 1 || s.col_wd < 1) fail(kReadShortRow);
  return head;
}

// The month of the rows: they run in time order, so that a file changes
// months a dozen times and its length and first minute are looked up then.
struct RowMonth {
  int32_t year = 0, month = 0;  // month 0: none yet
  int32_t days = 0;
  int64_t first_minute = 0;  // minute_of_year of its 1st, 00:00
};

// Minutes from 1 January 00:00 of the record's year to its time (24:00 is
// the next day's 00:00, so it follows 23:50 and equals nothing else of a
// calendar time of the same year).
// The month must be 1-12 (a calendar time).
int64_t minute_of_year(const ts::datetime_rec& t) {
  // Days before each month, of a common and of a leap year.
  static constexpr int32_t kBefore[2][12] = {
      {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
      {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};
  const int64_t days = kBefore[ts::is_leap_year(t)][t.month - 1] + t.day - 1;
  return days * 1440 + int64_t(t.hour) * 60 + t.minute;
}

// A date of the calendar as the series write it (24:00 ends a day); `m`
// becomes the row's month when its month is one of 1-12.
bool is_calendar_time(const ts::datetime_rec& t, RowMonth& m) {
  if (t.month < 1 || t.month > 12) return false;
  if (t.month != m.month || t.year != m.year) {
    m.year = t.year, m.month = t.month;
    m.days = ts::month_length(t.year, t.month);
    ts::datetime_rec first;
    first.year = t.year, first.month = t.month, first.day = 1;
    m.first_minute = minute_of_year(first);
  }
  return t.day >= 1 && t.day <= m.days && t.hour >= 0 && t.minute >= 0 && t.minute <= 59 &&
         (t.hour < 24 || (t.hour == 24 && t.minute == 0));
}

// "yyyy/m/d hh:mm" of a row for the messages.
std::string row_time_text(const ts::datetime_rec& t) {
  return fmt::format("{}/{}/{} {:02d}:{:02d}", t.year, t.month, t.day, t.hour, t.minute);
}

std::string date_text(const ts::datetime_rec& t) {
  std::string s = fmt_i(t.year, 4);
  for (int32_t v : {t.month, t.day, t.hour, t.minute}) s += ", " + fmt_i(v, 2);
  return s;
}

ts::datetime_rec time_of_key(int64_t k) {
  ts::datetime_rec t;
  t.year = int32_t(k / 10000000000);
  t.month = int32_t(k / 100000000 % 100);
  t.day = int32_t(k / 1000000 % 100);
  t.hour = int32_t(k / 10000 % 100);
  t.minute = int32_t(k / 100 % 100);
  t.second = int32_t(k % 100);
  return t;
}

// Rows appended to a string without a call per row: the string is grown
// ahead in large steps, the rows written into it in place, and it is cut to
// them when the writer goes (an error included).
class RowWriter {
 public:
  // `expected`: the bytes the rows will likely take, made room for at once.
  RowWriter(std::string& text, std::size_t expected) : m_text(text), m_used(text.size()) {
    m_text.resize(m_used + expected);
  }
  ~RowWriter() { m_text.resize(m_used); }
  RowWriter(const RowWriter&) = delete;
  RowWriter& operator=(const RowWriter&) = delete;

  // Room for `n` bytes at the end of the rows.
  char* room(std::size_t n) {
    if (m_text.size() - m_used < n) m_text.resize(std::max(2 * m_text.size(), m_used + n + 4096));
    return m_text.data() + m_used;
  }
  // The rows end at `end` (within the room given last).
  void end_at(const char* end) { m_used = std::size_t(end - m_text.data()); }

 private:
  std::string& m_text;
  std::size_t m_used;
};

bool can_be_maximum(const year_max_rec& r, const year_max_rec& max) {
  return r.speed > max.speed && r.speed < 999.0f && r.speed != 888.0f && r.direction >= 0.0f &&
         r.direction < 360.0f && r.direction != 888.0f;
}

}  // namespace

void append_observation(std::string& out, const year_max_rec& r) {
  char row[kObservationBytes];
  out.append(row, std::size_t(put_observation(row, r) - row));
}

bool is_header_line(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r\n");
  return first == std::string_view::npos || line[first] == '#';
}

ObservationHead check_observation_head(const std::string& path, const DivideSettings& s) {
  if (!file_exists(path)) error_stop(kErrorNotFound, 0, path);
  std::ifstream in(find_path(path), std::ios::binary);
  if (!in) error_stop(kErrorNotFound, 0, path);
  std::string line;
  int64_t number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (is_header_line(line)) continue;
    return head_of(line, number, s, [](const std::string& text) { console_line(text); },
                   [&](int32_t status) { error_stop(kErrorRead, status, path, number); });
  }
  error_stop(kErrorRead, 0, path);  // no data line
}

namespace {

// Divides one file into `y` (its console lines, rows and maxima); throws
// the error that stops it, its console lines before it in `y`.
void divide_into(YearDivision& y, std::string& bytes, const std::string& path,
                 const TyphoonTimes& table, const DivideSettings& s) {
  const auto note = [&y](std::string text) { y.console.push_back(std::move(text)); };
  // What the formulas cannot take: a console line, then error stop 2 naming
  // the file and the line (ts::value_error's output, kept in order).
  const auto value_error = [&](std::string_view what, int64_t line) {
    note(fmt::format(" {}", what));
    error_stop(kErrorRead, 0, path, line);
  };
  DivisionResult& result = y.result;
  for (year_max_rec* m : {&result.tc, &result.ec}) m->t = ts::datetime_rec{};
  note((FreeLine() << std::string(57, '-')).str());

  // The file is read once and scanned as views: the values are numbers,
  // which read the same from the bytes as from the decoded text, and every
  // line break is a single byte in either encoding.
  const std::string found_path = find_path(path);
  if (!read_file_bytes(found_path, bytes)) error_stop(kErrorNotFound, 0, path);
  LineScanner lines(bytes);
  note((FreeLine() << "AMeDAS_TS_DATA file=[" << path << "]").str());
  // A line that does not read names the file as it was found.
  const auto line_error = [&](int32_t status) {
    error_stop(kErrorRead, status, found_path, int64_t(lines.line_number()));
  };

  std::string_view line;
  bool found = false;
  while (!found && lines.next(line)) found = !is_header_line(line);
  if (!found) error_stop(kErrorRead, 0, path);  // no data line
  const ObservationHead head =
      head_of(std::string(line), int64_t(lines.line_number()), s, note, line_error);

  ts::datetime_rec start;
  start.year = head.year, start.month = 1, start.day = 1, start.hour = 0, start.minute = 10;
  note("ts_date  =" + date_text(start));
  result.tc.t.year = result.ec.t.year = head.year;

  // The first table time not earlier than the year's first observation.
  auto next = std::lower_bound(table.keys.begin(), table.keys.end(), ts::datetime_key(start));
  if (next != table.keys.end()) note("rsim_date=" + date_text(time_of_key(*next)));
  result.tc.speed = result.tc.direction = 0.0f;
  result.ec.speed = result.ec.direction = 0.0f;

  // A row is written in some 40 bytes from some 25: the seasonal rows, most
  // of the file, in one and a half times its size.
  RowWriter tc_rows(y.tc, 0), ec_rows(y.ec, bytes.size() / 2 * 3);
  char year_text[4];
  put_i<4>(year_text, head.year);

  // A series that one engine writes for another ends its last row with a
  // line end; without it the row may be cut inside its last value.
  const bool cut_at_end = !bytes.empty() && bytes.back() != '\n';
  int64_t previous_minute = 0, previous_line = 0;
  ts::datetime_rec previous_time;
  RowMonth month;

  // The first data line is a record too.
  const std::string_view first = line;
  bool at_first = true;
  FieldSplitter splitter;
  const auto ws = std::size_t(s.col_ws - 1);
  const auto wd = std::size_t(s.col_wd - 1);
  while (at_first || lines.next(line)) {
    if (at_first) line = first, at_first = false;
    // A blank line (a row begins with a digit, looked at first).
    if (line.empty() || ((line[0] == ' ' || line[0] == '\t' || line[0] == '\r') &&
                         line.find_first_not_of(" \t\r") == std::string::npos)) {
      continue;
    }
    // A trailing comma closes the last field rather than opening an empty
    // one; fields are not cut.
    const auto& fields = splitter.split(line, ',', std::string_view::npos);
    if (int32_t(fields.size()) < head.fields) line_error(kReadShortRow);
    year_max_rec r;
    if (!read_int(fields[0], line, r.t.year) || !read_int(fields[1], line, r.t.month) ||
        !read_int(fields[2], line, r.t.day) || !read_int(fields[3], line, r.t.hour) ||
        !read_int(fields[4], line, r.t.minute) || !read_float(fields[wd], r.direction) ||
        !read_float(fields[ws], r.speed)) {
      line_error(kReadBadValue);
    }
    if (r.t.year < s.period_s) continue;
    if (r.t.year > s.period_e) break;
    const int64_t line_number = int64_t(lines.line_number());
    if (cut_at_end && lines.at_end()) {
      value_error("the last row has no line end: the file is cut inside it", line_number);
    }
    if (!is_calendar_time(r.t, month)) {
      value_error(
                      fmt::format("{}/{}/{} {}:{} is no date and time of the calendar", r.t.year,
                                  r.t.month, r.t.day, r.t.hour, r.t.minute),
                      line_number);
    }
    // One year per file, in time order, each time once: a row out of order
    // would put a typhoon record among the seasonal ones and the other way
    // round, a row of another year would lend its maximum to this one.
    if (r.t.year != head.year) {
      value_error(
                      fmt::format("{} leaves the file's year {} (its first data line, line {})",
                                  row_time_text(r.t), head.year, head.line),
                      line_number);
    }
    const int64_t minute =
        month.first_minute + int64_t(r.t.day - 1) * 1440 + int64_t(r.t.hour) * 60 + r.t.minute;
    if (previous_line > 0 && minute <= previous_minute) {
      value_error(
          fmt::format("{} {} the time of line {} ({}): the rows must follow each other in time",
                      row_time_text(r.t),
                      minute == previous_minute ? "repeats" : "runs back before", previous_line,
                      row_time_text(previous_time)),
          line_number);
    }
    previous_minute = minute;
    previous_line = line_number;
    previous_time = r.t;
    if (!(r.speed >= 0.0f)) {
      value_error(fmt::format("the speed {} m/s is negative", r.speed), line_number);
    }
    if (!(r.direction >= 0.0f)) {
      value_error(fmt::format("the direction {} degrees is negative", r.direction),
                      line_number);
    }

    const int64_t key = ts::datetime_key(r.t);
    while (next != table.keys.end() && *next < key) ++next;
    const bool typhoon = next != table.keys.end() && *next == key;

    RowWriter& rows = typhoon ? tc_rows : ec_rows;
    // Every row written is of the file's year: its text is kept.
    char* const at = rows.room(kObservationBytes + 1);
    std::memcpy(at, year_text, 4);
    char* const end = put_after_year(at + 4, r);
    *end = '\n';
    rows.end_at(end + 1);

    year_max_rec& max = typhoon ? result.tc : result.ec;
    if (can_be_maximum(r, max)) max = r;
  }
  note("");
  note((FreeLine() << "year [" << head.year << "] end.").str());
  note("");
}

}  // namespace

void divide_year(YearDivision& y, std::string& bytes, const std::string& path,
                 const TyphoonTimes& table, const DivideSettings& s) noexcept {
  y.console.clear();
  y.tc.clear();
  y.ec.clear();
  y.result = DivisionResult{};
  y.error = nullptr;
  try {
    divide_into(y, bytes, path, table, s);
  } catch (...) {
    y.error = std::current_exception();
  }
}

void write_year_files(YearDivision& y, const DivisionFiles& files) noexcept {
  if (y.error) return;
  try {
    // Each result exists afterwards, empty or not.
    files.tc_year->write(y.tc);
    files.ec_year->write(y.ec);
    // Closed on this thread: the year files are closed in parallel.
    files.tc_year->close();
    files.ec_year->close();
  } catch (...) {
    y.error = std::current_exception();
  }
}

DivisionResult emit_year(const YearDivision& y, const DivisionFiles& files) {
  for (const std::string& line : y.console) console_line(line);
  if (y.error) std::rethrow_exception(y.error);
  files.tc_all->write(y.tc);
  files.ec_all->write(y.ec);
  return y.result;
}

DivisionResult divide_wind_series(const std::string& path, const TyphoonTimes& table,
                                  const DivideSettings& s, const DivisionFiles& files) {
  YearDivision y;
  std::string bytes;
  divide_year(y, bytes, path, table, s);
  write_year_files(y, files);
  return emit_year(y, files);
}

void divide_wind_series(const std::vector<std::string>& paths, const TyphoonTimes& table,
                        const DivideSettings& s, const std::vector<DivisionFiles>& files,
                        const std::function<void(const DivisionResult&)>& divided) {
  const std::size_t n = paths.size();
  const std::size_t thread_count = std::min<std::size_t>(std::size_t(run_threads()), n);
  // Files are divided ahead on the threads, each writing its year's own
  // files, at most `window` of them held at once, and emitted here in order:
  // the console lines and the combined files are those of one thread, and
  // the first file in order that fails stops the run. The divisions emitted
  // come back to `spare` with their buffers, and each thread keeps its
  // buffer of file bytes: megabytes a file, not asked of the system again.
  const std::size_t window = 2 * std::max<std::size_t>(thread_count, 1);
  std::vector<std::optional<YearDivision>> divided_years(n);
  std::vector<YearDivision> spare;
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0, emitted = 0;
  bool stop = false;
  const auto work = [&] {
    std::string bytes;
    for (;;) {
      std::size_t i = 0;
      YearDivision y;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stop || next >= n || next < emitted + window; });
        if (stop || next >= n) return;
        i = next++;
        if (!spare.empty()) {
          y = std::move(spare.back());
          spare.pop_back();
        }
      }
      divide_year(y, bytes, paths[i], table, s);
      write_year_files(y, files[i]);
      const std::lock_guard<std::mutex> lock(mutex);
      divided_years[i] = std::move(y);
      changed.notify_all();
    }
  };
  // Every thread ends before this function does, whichever way it leaves.
  struct Threads {
    std::vector<std::thread> list;
    std::mutex& mutex;
    std::condition_variable& changed;
    bool& stop;
    ~Threads() {
      {
        const std::lock_guard<std::mutex> lock(mutex);
        stop = true;
      }
      changed.notify_all();
      for (std::thread& t : list) t.join();
    }
  } threads{{}, mutex, changed, stop};
  if (thread_count > 1) {
    // A thread that cannot start leaves its files to the others, or to this
    // one below.
    try {
      for (std::size_t t = 0; t < thread_count; ++t) threads.list.emplace_back(work);
    } catch (const std::system_error&) {
    }
  }
  YearDivision y;
  std::string bytes;
  for (std::size_t i = 0; i < n; ++i) {
    if (threads.list.empty()) {
      divide_year(y, bytes, paths[i], table, s);
      write_year_files(y, files[i]);
      divided(emit_year(y, files[i]));
      continue;
    }
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return divided_years[i].has_value(); });
      y = std::move(*divided_years[i]);
      divided_years[i].reset();
    }
    divided(emit_year(y, files[i]));
    const std::lock_guard<std::mutex> lock(mutex);
    spare.push_back(std::move(y));
    ++emitted;
    changed.notify_all();
  }
}

DivisionResult divide_wind_series(const std::string& work_folder, const std::string& path,
                                  const TyphoonTimes& table, const DivideSettings& s) {
  const ObservationHead head = check_observation_head(path, s);
  ResultFiles results(path);
  const std::string year_text = fmt::format("{:04d}", head.year);
  const DivisionFiles files{&results.add_output(work_folder + year_text + "_tc.csv", path),
                            &results.add_output(work_folder + year_text + "_ec.csv", path),
                            &results.add_output(work_folder + "TropicalCyclone.csv", path),
                            &results.add_output(work_folder + "ExtratropicalCyclone.csv", path)};
  const DivisionResult r = divide_wind_series(path, table, s, files);
  results.commit();
  return r;
}

}  // namespace tg::rirud1
