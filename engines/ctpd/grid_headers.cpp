/*
 * Reads two kinds of grid file header, resets a fixed-record text file, and offers small inline
 * writers and a date step; these groups do not depend on one another. The header readers take
 * lines from the caller's LineReader and, on success, leave it just past the header lines they
 * accepted. Unreadable values throw, while a damaged or incomplete map header is reported through
 * status.
 */
#include "ctpd/grid_headers.h"

#include <fstream>
#include <ostream>
#include <vector>

#include "common/error.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "ctpd/nml_key_reader.h"
#include "timeseries/common/ts_datetime.h"

namespace tg::ctpd {

namespace {

constexpr std::size_t kHeaderWidth = 80;

std::string cut(std::string_view line, std::size_t width) {
  return std::string(line.substr(0, std::min(line.size(), width)));
}

std::string without_leading_blanks(std::string_view s) {
  const std::size_t b = s.find_first_not_of(" \t");
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

[[noreturn]] void fatal(const std::string& cause, const LineReader& file) {
  throw Error::fatal({cause + " [" + file.name() + "]"});
}

}  // namespace

void read_hgf_header(LineReader& file, int32_t& cols, int32_t& rows) {
  cols = 0;
  rows = 0;
  std::string line, word;
  for (;;) {
    // The end of the header shows only once a line too many has been read, so the reader must be
    // able to go back in front of it. A line without a word ends the header too.
    const std::size_t before = file.position();
    if (!file.next(line)) return;
    if (!first_word(line, word) || word.empty() || word[0] != '%') {
      file.set_position(before);
      return;
    }
    word = cut(word, kHeaderWidth);
    if (word.compare(1, 3, "HGF") == 0) {
      // Compared as text, so 1.0 or 1.000 is refused as well.
      if (trim_right(without_leading_blanks(word.substr(4))) != "1.00")
        fatal("Error in HGF version", file);
    } else if (word.compare(1, 4, "COLS") == 0 || word.compare(1, 4, "ROWS") == 0) {
      // In %COLS120 the digits start at the sixth character, hence substr(5) below; a repeated
      // keyword overwrites the earlier value.
      int32_t& target = word.compare(1, 4, "COLS") == 0 ? cols : rows;
      const std::string value = trim_right(without_leading_blanks(word.substr(5)));
      if (!parse_int32(value, target))
        fatal("read error: " + word.substr(1, 4) + " value [" + value + "]", file);
    } else if (word.size() < 2 || word[1] != '%') {
      fatal("Error in header of HGF file", file);
    }
  }
}

map_header read_map_header(LineReader& file, int32_t& status) {
  map_header h;
  status = 0;
  std::string line;
  if (!file.next(line)) {
    status = 3;
    return h;
  }
  const std::string first = trim_right(cut(line, kHeaderWidth));
  if (first == "<TALVEN_MAP x-y>") {
    h.kind = 2;
    status = 1;
    return h;
  }
  if (first != "<TALVEN_MAP lon-lat>") {
    status = 3;
    return h;
  }
  h.kind = 1;
  // Ties each key to fields of h, so values land straight in the returned header. The read flag
  // tells a missing key from one given as 0.
  struct Entry {
    const char* name;
    std::vector<FreeTarget> targets;
    bool read = false;
  } entries[] = {
      {"n_lon", {&h.n_lon}},
      {"n_lat", {&h.n_lat}},
      {"d_lon", {&h.d_lon}},
      {"d_lat", {&h.d_lat}},
      {"base_longitude", {&h.base_longitude[0], &h.base_longitude[1]}},
      {"base_latitude", {&h.base_latitude[0], &h.base_latitude[1]}},
  };
  for (;;) {
    if (!file.next(line)) {
      status = 3;
      return h;
    }
    std::string text = cut(line, kHeaderWidth);
    if (!text.empty() && text[0] == '#') continue;
    if (trim_right(text) == "--DATA--") {
      for (const Entry& e : entries)
        if (!e.read) status = 2;
      return h;
    }
    // Takes entries off the front of text until no '=' is left. In "n_lon = 10, n_lat = 20," the
    // '=' is at 6 and the comma at 10, so the value is " 10" and erasing 11 characters leaves the
    // next entry.
    for (std::size_t eq = text.find('='); eq != std::string::npos; eq = text.find('=')) {
      const std::size_t comma = text.find(',');
      // Every entry closes with a comma; one that does not is a damaged header.
      if (comma == std::string::npos) {
        status = 3;
        return h;
      }
      const std::string name = trim(std::string_view(text).substr(0, eq));
      // A comma ahead of the '=' yields a name that matches no key; the text up to it is dropped
      // and the next pass sees the entry itself. A value ends at its first comma, so the two
      // numbers of base_longitude cannot be separated by one.
      const std::string value = comma > eq ? text.substr(eq + 1, comma - eq - 1) : std::string();
      // Names not in the table are skipped without an error.
      for (Entry& e : entries) {
        if (name != e.name) continue;
        if (trim(value).empty() || read_free_line(value, e.targets) != kReadOk)
          fatal("read error: value of " + name + " [" + trim(value) + "]", file);
        e.read = true;
      }
      text.erase(0, comma + 1);
    }
  }
}

void reset_direct_file(const std::string& path) {
  std::string bytes;
  if (!read_file_bytes(path, bytes)) throw Error::stop(kErrorNotFound, 0, path);
  std::vector<std::string> records = split_lines(bytes);
  if (records.empty()) throw Error::stop(kErrorRead, kReadEnd, path, 1);
  // At least 8, so that the count field fits even when record 1 is shorter.
  const std::size_t length = std::max<std::size_t>(records[0].size(), 8);
  int32_t n = 0;
  if (!parse_int32(trim(std::string_view(records[0]).substr(0, 8)), n))
    throw Error::stop(kErrorRead, kReadBadValue, path, 1);
  // A count beyond the lines present lengthens the file. With n = 3 and five lines, records 4 and
  // 5 stay as they are.
  if (n > 0 && static_cast<std::size_t>(n) > records.size())
    records.resize(static_cast<std::size_t>(n));
  for (int32_t r = 2; r <= n; ++r)
    records[static_cast<std::size_t>(r - 1)] = std::string(length, ' ');
  records[0] = fmt_i(1, 8);
  records[0].resize(length, ' ');
  std::string out;
  for (const std::string& r : records) out += r + '\n';
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << out;
  // Closing flushes the buffer, so a write that fails late is still seen by the test below.
  file.close();
  if (!file) throw Error::stop(kErrorNotFound, 0, path);
}

void write_trimmed_inline(std::ostream& out, std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return;
  const std::size_t last = text.find_last_not_of(' ');
  for (std::size_t i = first; i <= last; ++i) out.put(text[i]);
}

void write_int_inline(std::ostream& out, int32_t value) {
  write_trimmed_inline(out, std::to_string(value));
}

void write_blanks_inline(std::ostream& out, int32_t n) {
  for (int32_t i = 0; i < n; ++i) out.put(' ');
}

void add_time_length(const time_length_rec& in, time_length_rec& out, int32_t count,
                     const std::string& unit, int32_t& status) {
  out.text = in.text;
  const ts::datetime_rec from{in.year, in.month, in.day, in.hour, in.minute, in.second};
  ts::datetime_rec to{out.year, out.month, out.day, out.hour, out.minute, out.second};
  ts::datetime_add(from, to, count, unit, status);
  if (status != 0) return;
  out.year = to.year;
  out.month = to.month;
  out.day = to.day;
  out.hour = to.hour;
  out.minute = to.minute;
  out.second = to.second;
}

}  // namespace tg::ctpd
