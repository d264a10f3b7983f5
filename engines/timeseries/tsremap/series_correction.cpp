#include "timeseries/tsremap/series_correction.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_fields.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/line_stream.h"
#include "common/table_text.h"
#include "common/text.h"
#include "timeseries/common/ts_csv_gumbel.h"
#include "timeseries/common/ts_rows.h"

namespace tg::tsremap {
namespace {

constexpr std::size_t kLineLength = 10000;
constexpr std::size_t kCellLength = 50;
constexpr std::size_t kHeaderLength = 1000;

const char* const kValueNames =
    ",wind_speed(correct),wind_speed_max(correct),wind_direction(correct),wind_speed_ratio,"
    "wind_direction_dangle,gust coefficient,coefficient";

// A data line as the series reader sees it: cut to its longest length, and
// a comma that ends it (before blanks) taken as a blank, which the splitter
// then drops with the blanks.
std::string_view data_line(std::string_view raw) {
  std::string_view line = raw.substr(0, kLineLength);
  const std::size_t last = line.find_last_not_of(" \t");
  if (last != std::string_view::npos && line[last] == ',') line = line.substr(0, last);
  return line;
}

bool after_last(const SeriesLayout& layout, std::size_t line_number) {
  return layout.row_last >= 1 && line_number >= std::size_t(layout.row_last);
}

// The number in a cell of the record, read free-form; error stop 2 naming the
// file and line when the cell is missing or holds no number. A decimal
// cell reads as read_number_line would read it; any other cell goes through
// read_number_line itself.
float cell_value(const std::vector<std::string_view>& cells, int32_t column,
                 const std::string& file, std::size_t line) {
  if (column < 1 || std::size_t(column) > cells.size()) error_stop(kErrorRead, 0, file, int64_t(line));
  const std::string_view cell = cells[std::size_t(column) - 1];
  float v = 0.0F;
  if (read_decimal_float(cell, v)) return v;
  const FreeTarget target[] = {&v};
  if (ts::read_number_line(cell, target) != kReadOk) error_stop(kErrorRead, 0, file, int64_t(line));
  return v;
}

// A corrected value in 12 columns with 5 decimals and its comma.
constexpr std::size_t kValueBytes = 13;

// Lines are read and written in blocks of this size: small enough to stay in
// the cache and be reused from file to file.
constexpr std::size_t kBlockBytes = std::size_t(1) << 16;

// A result written through a block buffer, rows formatted straight into it.
class OutputFile {
 public:
  explicit OutputFile(ResultFiles::File& file) : m_file(file), m_buffer(2 * kBlockBytes, '\0') {}
  void write(std::string_view text) {
    char* p = room(text.size());
    std::memcpy(p, text.data(), text.size());
    used(p + text.size());
  }
  // Space for `bytes` more at the end of the buffer; used() says how much of
  // it was filled.
  char* room(std::size_t bytes) {
    if (m_size + bytes > m_buffer.size()) {
      flush();
      if (bytes > m_buffer.size()) m_buffer.resize(bytes);
    }
    return m_buffer.data() + m_size;
  }
  void used(const char* end) {
    m_size = std::size_t(end - m_buffer.data());
    if (m_size >= kBlockBytes) flush();
  }
  void close() { flush(); }

 private:
  void flush() {
    m_file.write(std::string_view(m_buffer.data(), m_size));
    m_size = 0;
  }
  ResultFiles::File& m_file;
  std::string m_buffer;
  std::size_t m_size = 0;
};

}  // namespace

std::vector<Sector> read_ratio_file(const std::string& path) {
  LineStream in;
  errno = 0;
  if (!in.open(path)) error_stop(kErrorInternal, errno != 0 ? errno : EIO, path);
  std::string_view line;
  int32_t n = 0;
  if (!in.next(line) || !parse_int32(trim(line.substr(0, 12)), n) || n < 1) {
    error_stop(kErrorInternal, 0, path);
  }
  std::vector<Sector> table;
  in.next(line);  // the column names
  while (table.size() < std::size_t(n) && in.next(line)) {
    if (trim(line).empty()) continue;
    float v[6] = {};
    const FreeTarget targets[] = {&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]};
    // A row that does not give six numbers ends the table.
    if (ts::read_number_row(line, targets) != kReadOk) break;
    if (v[3] < 0.0F || v[5] < 0.0F) {
      console_line(
          fmt::format(" windspeed_ratio = {}, gust_coef = {}: a factor of a speed is not "
                      "negative",
                      v[3], v[5]));
      error_stop(kErrorInternal, 0, path, int64_t(in.line_number()));
    }
    table.push_back(Sector{v[1], v[3], v[4], v[5]});
  }
  // Missing rows would correct speeds by a ratio of 0.
  if (table.size() < std::size_t(n)) error_stop(kErrorInternal, 0, path, int64_t(in.line_number()));
  return table;
}

Correction correct_record(float ws, float wd, const std::vector<Sector>& table, bool interpolate,
                          const Bounds& bounds) {
  float ratio = kNotSet, change = kNotSet, gust = 1.0F, weight = 0.0F;
  const bool valid = bounds.ws_lower <= ws && ws <= bounds.ws_upper && bounds.wd_lower <= wd &&
                     wd <= bounds.wd_upper;
  const std::size_t n = table.size();
  if (valid && n > 0) {
    const float h = 360.0F / float(n) * 0.5F;
    for (std::size_t j = 0; j < n; ++j) {
      const float d = table[j].direction;
      if (!interpolate) {
        if ((d - h <= wd && wd < d + h) || (d - h + 360.0F <= wd && wd < d + h + 360.0F)) {
          ratio = table[j].ratio;
          change = table[j].change;
          gust = table[j].gust;
          break;
        }
        continue;
      }
      std::size_t s1 = 0, s2 = 0;
      if ((d - h <= wd && wd <= d) || (d - h + 360.0F <= wd && wd < d + 360.0F)) {
        s1 = j == 0 ? n - 1 : j - 1;
        s2 = j;
      } else if (d <= wd && wd < d + h) {
        s1 = j;
        s2 = j + 1 == n ? 0 : j + 1;
      } else {
        continue;
      }
      const float e = table[s1].direction;
      float f = table[s2].direction;
      if (wd == e) {
        weight = 0.0F;
      } else if (wd == f) {
        weight = 1.0F;
      } else {
        if (e > f) f += 360.0F;
        weight = e == f ? 0.0F : (wd - e) / (f - e);
      }
      const Sector& a = table[s1];
      const Sector& b = table[s2];
      ratio = a.ratio + weight * (b.ratio - a.ratio);
      change = a.change + weight * (b.change - a.change);
      gust = a.gust + weight * (b.gust - a.gust);
      break;
    }
  }
  float speed = ws, direction = wd;
  if (ratio != kNotSet) speed = ws * ratio;
  if (change != kNotSet) direction = std::fmod(wd + change + 360.0F, 360.0F);
  return {speed, speed * gust, direction, ratio, change, gust, weight};
}

std::size_t remap_series(const std::string& input, ResultFiles::File& output,
                         const SeriesLayout& layout, const std::vector<Sector>& table,
                         bool interpolate, const Bounds& bounds) {
  std::size_t marked = 0;
  // The file is read once; the first pass over its lines finds the widest
  // data line, which fixes the cells of every row. Each thread reads its
  // files into one buffer: a fresh buffer per file would be mapped, faulted in
  // and unmapped again each time, and every unmap stalls all the run's threads.
  thread_local std::string bytes;
  const bool opened = read_file_bytes(input, bytes);
  LineScanner in(bytes);
  std::size_t columns = 0;
  std::string_view raw;
  while (opened && in.next(raw)) {
    if (in.line_number() < std::size_t(layout.row_first)) continue;
    // A comma that ends the line opens no field here either.
    columns = std::max(columns, std::size_t(count_fields(raw.substr(0, kLineLength), ',')));
    if (after_last(layout, in.line_number())) break;
  }
  in.rewind();

  OutputFile out(output);
  std::vector<std::string> headers;
  bool headers_written = false;
  const auto write_headers = [&]() {
    headers_written = true;
    for (std::size_t i = 0; i < headers.size(); ++i) {
      std::string t = trim(headers[i]);
      if (t.empty()) {
        t.assign(columns > 0 ? columns - 1 : 0, ',');
      } else if (t.back() == ',') {
        t.back() = ' ';
      }
      if (i + 1 == headers.size()) t += kValueNames;
      out.write(trim(t + ","));
      out.write("\n");
    }
  };

  FieldSplitter splitter;
  // The longest row: every cell at its longest with its comma, the values.
  const std::size_t row_bytes = columns * (kCellLength + 1) + 7 * kValueBytes + 1;
  std::size_t data_rows = 0;
  while (opened && in.next(raw)) {
    const std::size_t number = in.line_number();
    if (number <= std::size_t(layout.header_lines))
      headers.emplace_back(raw.substr(0, kHeaderLength));
    if (number < std::size_t(layout.row_first)) continue;
    if (trim_view(raw).empty()) continue;
    ++data_rows;
    if (!headers_written) write_headers();
    const std::vector<std::string_view>& cells = splitter.split(data_line(raw), ',', kCellLength);
    const float wd_read = cell_value(cells, layout.col_wd, input, number);
    const float ws = cell_value(cells, layout.col_ws, input, number);
    char* q = out.room(row_bytes);
    for (std::size_t c = 0; c < columns; ++c) {
      if (c < cells.size()) q = std::copy(cells[c].begin(), cells[c].end(), q);
      *q++ = ',';
    }
    Correction values;
    if (is_missing_mark(ws) || is_missing_mark(wd_read)) {
      // A missing reading is no direction or speed to correct: the marks
      // stay as read, so the output still shows the gap.
      values = {ws, ws, wd_read, kNotSet, kNotSet, 1.0F, 0.0F};
      ++marked;
    } else {
      values = correct_record(ws, std::fmod(wd_read, 360.0F), table, interpolate, bounds);
    }
    for (float v : values) {
      q = put_f<12, 5>(q, double(v));
      *q++ = ',';
    }
    *q++ = '\n';
    out.used(q);
    if (after_last(layout, number)) break;
  }
  // A series without data would leave a result of headers only.
  if (data_rows == 0) error_stop(kErrorRead, 0, input, int64_t(in.line_number()));
  out.close();
  output.close();  // on this thread: the results are closed in parallel
  return marked;
}

}  // namespace tg::tsremap
