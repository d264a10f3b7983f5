#include "timeseries/tsb_wcd/wind_class_division.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <sys/stat.h>

#include "common/console.h"
#include "common/error.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/run_threads.h"
#include "common/table_text.h"
#include "common/work_ahead.h"
#include "timeseries/common/ts_engine.h"

namespace tg::wcd {
namespace {

constexpr int64_t kMinutesPerYear = 525600;
constexpr int64_t kMinutesPerRecord = 10;
constexpr int64_t kProgressEvery = 100000;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_token(char c) { return is_blank(c) || c == ',' || c == '/'; }

// Class counts are written like the other integers, in 12 columns at least.
std::string count_text(int64_t value) { return fmt_i(value, 12); }

// Counts the speeds of one file into `counts` (class counts only when there
// are classes). Returns 0, or the I/O status when the file does not open.
int32_t count_file(const std::string& path, int32_t header_lines, int32_t position,
                   const DivisionInput& in, const char* tag, std::vector<int64_t>& counts,
                   int64_t& records) {
  const auto each = [&](std::span<const float> speeds) {
    for (const float speed : speeds) {
      ++records;
      if (records == 1 || records % kProgressEvery == 0) {
        FreeLine line;
        line << tag << fmt_i(records, 10) << " =" << speed;
        console(line);
      }
      if (in.classes >= 1) ++counts[std::size_t(wind_class(speed, in.width, in.classes) - 1)];
    }
  };
  if (const int32_t status = read_speeds(path, header_lines, position, run_threads(), each);
      status != 0) {
    console_line(fmt::format(" Cannot find file or folder!! [{}] ecode=(1)", path));
    return status;
  }
  return 0;
}

}  // namespace

int32_t wind_class(float speed, float width, int32_t classes) {
  const float q = speed / width;
  if (!(q < float(classes))) return classes + 1;  // also the speeds of the last class
  if (q < 1.0F) return 1;                         // every speed below one width, negative too
  return int32_t(q) + 1;
}

bool SpeedRecords::open(const std::string& path, int32_t header_lines, int32_t position) {
  m_position = position;
  if (!m_lines.open(path)) return false;
  std::string_view line;
  for (int32_t i = 0; i < header_lines && m_lines.next(line); ++i) {
  }
  return true;
}

namespace {

// Digits a plain number may have: up to this many, the number lies between
// 1e-30 and 1e30 (or is 0), where a float neither overflows nor underflows.
constexpr std::ptrdiff_t kPlainDigits = 30;

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The end of the value that starts at p (its first byte is no separator), in
// one pass. `plain` tells whether it is a plain decimal number, an optional
// '-', digits and at most one '.', with 1 to kPlainDigits digits: a value
// that parse_float takes as it stands and reads in range. Anything else
// (exponents, Fortran forms, repeats, bad text) goes through parse_float.
const char* scan_value(const char* p, const char* end, bool& plain) {
  const char* s = p;
  if (*s == '-') ++s;
  const char* digits = s;
  while (s < end && is_digit(*s)) ++s;
  std::ptrdiff_t count = s - digits;
  if (s < end && *s == '.') {
    const char* fraction = ++s;
    while (s < end && is_digit(*s)) ++s;
    count += s - fraction;
  }
  if (s == end || ends_token(*s)) {
    plain = count >= 1 && count <= kPlainDigits;
    return s;
  }
  plain = false;
  while (s < end && !ends_token(*s)) ++s;
  return s;
}

}  // namespace

bool SpeedRecords::next(float& speed) {
  std::string_view line;
  while (m_lines.next(line)) {
    // Rows of plain values (the step rows) are checked 64 bytes at a time;
    // any other line is read value by value.
    std::string_view field;
    if (find_plain_field(line, m_position, field) && read_decimal_float(field, speed)) return true;
    if (read_speed_line(line, m_position, m_lines.name(), int64_t(m_lines.line_number()), speed))
      return true;
  }
  return false;
}

bool read_speed_line(std::string_view line, int32_t position, const std::string& file,
                     int64_t line_number, float& speed) {
  const auto want = std::size_t(position);
  std::size_t k = 0;
  // The speed, 0 until a value at its position sets it.
  float value = 0.0F;
  // A comma right after a value (blanks between) separates; any other comma
  // closes an empty field.
  bool after_value = false;
  const auto bad_value = [&]() { error_stop(kErrorRead, 0, file, line_number); };
  const char* p = line.data();
  const char* const end = p + line.size();
  while (p < end) {
    const char c = *p;
    if (is_blank(c)) {
      ++p;
      continue;
    }
    if (c == ',') {
      ++p;
      if (after_value) {
        after_value = false;
      } else if (++k >= want) {
        speed = value;
        return true;
      }
      continue;
    }
    if (c == '/') {
      speed = value;
      return true;
    }
    bool plain = false;
    const char* const token_end = scan_value(p, end, plain);
    const std::string_view token(p, std::size_t(token_end - p));
    p = token_end;
    after_value = true;
    if (plain) {
      // Every value up to the speed is checked; only the speed is converted.
      if (k + 1 == want) {
        float v = 0.0F;
        const auto r = std::from_chars(token.data(), token_end, v, std::chars_format::general);
        if (r.ec != std::errc() || r.ptr != token_end) bad_value();
        value = v;
      }
      ++k;
    } else if (const std::size_t star = token.find('*'); star == std::string_view::npos) {
      float v = 0.0F;
      if (!parse_float(token, v)) bad_value();
      if (k + 1 == want) value = v;
      ++k;
    } else {
      // r*v: r copies of v; r*: r empty fields.
      int32_t repeat = 0;
      if (!parse_int32(token.substr(0, star), repeat) || repeat < 1) bad_value();
      const std::string_view text = token.substr(star + 1);
      float v = 0.0F;
      if (!text.empty() && !parse_float(text, v)) bad_value();
      for (int32_t r = 0; r < repeat && k < want; ++r, ++k) {
        if (!text.empty() && k + 1 == want) value = v;
      }
    }
    if (k >= want) {
      speed = value;
      return true;
    }
  }
  // A record is one line: a line with values that ends before the speed
  // is a short row, never the start of a record on the next line.
  if (k > 0 || after_value) {
    error_stop(kErrorRead, kReadShortRow, file, line_number);
  }
  return false;  // a blank line
}

namespace {

struct FdCloser {
  int fd = -1;
  ~FdCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Bytes read at an offset into a buffer that a thread keeps from one stretch
// to the next (no allocation, no zero-filling per stretch).
class ByteWindow {
 public:
  // Reads the bytes [from, to) of `fd` after those already held when `from`
  // is where they end, else in their place. False on a read error.
  bool read(int fd, uint64_t from, uint64_t to) {
    if (from != m_begin + m_size) m_begin = from, m_size = 0;
    const std::size_t want = std::size_t(to - m_begin);
    if (want > m_capacity) {
      std::size_t grown = std::max(want, m_capacity * 2);
      auto bigger = std::make_unique_for_overwrite<char[]>(grown);
      std::copy(m_data.get(), m_data.get() + m_size, bigger.get());
      m_data = std::move(bigger);
      m_capacity = grown;
    }
    while (m_size < want) {
      const ssize_t n = ::pread(fd, m_data.get() + m_size, want - m_size, off_t(m_begin + m_size));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) break;  // the file was cut meanwhile: its bytes end here
      m_size += std::size_t(n);
    }
    return true;
  }
  uint64_t begin() const { return m_begin; }
  uint64_t end() const { return m_begin + m_size; }
  const char* at(uint64_t offset) const { return m_data.get() + (offset - m_begin); }
  // The first LF at or after `offset` within the bytes held, or end().
  uint64_t find_lf(uint64_t offset) const {
    const void* lf = offset < end() ? std::memchr(at(offset), '\n', end() - offset) : nullptr;
    return lf ? uint64_t(static_cast<const char*>(lf) - m_data.get()) + m_begin : end();
  }

 private:
  std::unique_ptr<char[]> m_data;
  std::size_t m_capacity = 0, m_size = 0;
  uint64_t m_begin = 0;
};

// Where the data lines start: after `header_lines` lines taken as LineStream
// takes them, and how many lines were skipped (fewer at a short file).
bool skip_header(int fd, uint64_t size, int32_t header_lines, uint64_t& start, int64_t& skipped) {
  start = 0;
  skipped = 0;
  if (header_lines <= 0) return true;
  ByteWindow bytes;
  for (uint64_t want = uint64_t(1) << 16;; want *= 4) {
    const uint64_t n = std::min(want, size);
    if (!bytes.read(fd, 0, n)) return false;
    LineScanner lines(std::string_view(bytes.at(0), std::size_t(bytes.end())));
    std::string_view line;
    skipped = 0;
    while (skipped < header_lines && lines.next(line)) ++skipped;
    const bool whole = bytes.end() == size || bytes.end() < n;
    if (skipped < header_lines && whole) {
      start = bytes.end();
      return true;
    }
    if (skipped == header_lines) {
      // The last header line ends at its LF (a CR before it), or at the end
      // of the bytes: then its LF may come in the next block.
      uint64_t pos = uint64_t(line.data() + line.size() - bytes.at(0));
      if (pos < bytes.end() && *bytes.at(pos) == '\r') ++pos;
      if (pos < bytes.end() && *bytes.at(pos) == '\n') {
        start = pos + 1;
        return true;
      }
      if (whole) {
        start = bytes.end();
        return true;
      }
    }
  }
}

// The records of one stretch of the data lines: the lines that start within
// it, each read whole.
struct SpeedStretch {
  std::vector<float> speeds;
  int64_t lines = 0;     // lines read, a refused one included (the last)
  bool refused = false;  // the general reader refuses the last line read
  std::string refused_line;
  bool ended = false;  // a read failed: the lines end after these, as LineStream ends them
};

}  // namespace

int32_t read_speeds(const std::string& path, int32_t header_lines, int32_t position, int threads,
                    const std::function<void(std::span<const float>)>& each,
                    std::size_t stretch_bytes) {
  FdCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return errno != 0 ? errno : EIO;
  struct stat st {};
  uint64_t start = 0;
  int64_t skipped = 0;
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      !skip_header(file.fd, uint64_t(st.st_size), header_lines, start, skipped)) {
    // Not a plain file (a pipe, a device, a folder) or unreadable: one line
    // after the other, with LineStream's verdict.
    SpeedRecords records;
    errno = 0;
    if (!records.open(path, header_lines, position)) return errno != 0 ? errno : EIO;
    float speed = 0.0F;
    while (records.next(speed)) each(std::span<const float>(&speed, 1));
    return 0;
  }
  const uint64_t size = uint64_t(st.st_size);
  const uint64_t stride = std::max<uint64_t>(stretch_bytes, 64);
  const std::size_t count = start < size ? std::size_t((size - start + stride - 1) / stride) : 0;
  const int fd = file.fd;

  // Stretch i holds the lines that start in [start + i * stride, its next);
  // a line starts at `start` or after an LF.
  const auto prepare = [&path, position, size, start, stride, fd](std::size_t i) {
    thread_local ByteWindow bytes;
    SpeedStretch r;
    const uint64_t lo = start + i * stride;
    const uint64_t hi = std::min(size, lo + stride);
    // From the byte before lo (an LF there makes lo a line start), to past hi
    // by a little, more while the last line goes on.
    const uint64_t from = lo > 0 ? lo - 1 : 0;
    uint64_t to = std::min(size, hi + 4096);
    if (!bytes.read(fd, from, to)) {
      r.ended = true;
      return r;
    }
    uint64_t first = lo;
    if (i > 0) {
      first = bytes.find_lf(from) + 1;
      if (first > hi) return r;  // no line starts here
    }
    uint64_t last = hi == size ? bytes.end() : bytes.find_lf(hi - 1);
    while (last == bytes.end() && bytes.end() < size) {
      const uint64_t searched = bytes.end();
      to = std::min(size, searched + std::max<uint64_t>(stride, 4096));
      if (!bytes.read(fd, searched, to)) {
        r.ended = true;
        return r;
      }
      last = bytes.find_lf(searched);
    }
    const uint64_t stop = std::min(last + 1, bytes.end());
    // The scanner sees the LF before a line that is not the file's first, so
    // that only the file's own first bytes may be a byte-order mark.
    const uint64_t view_from = first > 0 ? first - 1 : 0;
    LineScanner lines(std::string_view(bytes.at(view_from), std::size_t(stop - view_from)));
    std::string_view line, field;
    if (first > 0) lines.next(line);
    r.speeds.reserve(std::size_t((stop - first) / 64 + 1));
    while (lines.next(line)) {
      ++r.lines;
      float speed = 0.0F;
      if (find_plain_field(line, position, field) && read_decimal_float(field, speed)) {
        r.speeds.push_back(speed);
        continue;
      }
      try {
        if (read_speed_line(line, position, path, 0, speed)) r.speeds.push_back(speed);
      } catch (const Error&) {
        // Its line number is known in file order only: the caller reads the
        // line again and stops there.
        r.refused = true;
        r.refused_line.assign(line);
        break;
      }
    }
    return r;
  };

  std::optional<WorkAhead<SpeedStretch>> ahead;
  if (count > 1 && threads > 1)
    ahead.emplace(count, std::size_t(threads) * 2, threads, std::function(prepare));
  int64_t line_number = skipped;
  for (std::size_t i = 0; i < count; ++i) {
    std::optional<SpeedStretch> r;
    if (ahead) r = ahead->take(i);
    if (!r) r = prepare(i);
    each(r->speeds);
    line_number += r->lines;
    if (r->refused) {
      if (ahead) ahead->stop();
      float speed = 0.0F;
      read_speed_line(r->refused_line, position, path, line_number, speed);
      // The line refused above reads the same here, so this is not reached.
      error_stop(kErrorRead, 0, path, line_number);
    }
    if (r->ended) break;
  }
  return 0;
}

std::string ws_class_text(const DivisionInput& in, const ClassCounts& counts) {
  const bool two = in.kind == 2;
  const int64_t simu_minute = int64_t(in.years) * kMinutesPerYear;
  // Both ratios in single precision.
  float ratio = 0.0F;
  if (two) {
    const int64_t all = counts.tc_records + counts.ec_records;
    if (all > 0) ratio = float(counts.tc_records) / float(all);
  } else if (simu_minute > 0) {
    ratio = float(counts.tc_records * kMinutesPerRecord) / float(simu_minute);
  }

  std::string t = "&class_parameter\n";
  t += "wsc_kind = " + ts::ts_int(in.kind) + " ! 1:simu, 2:tc/ec\n";
  if (two) {
    t += "observation_year = " + ts::ts_int(in.years) + "\n";
    t += "tc_num = " + ts::ts_int64(counts.tc_records) + "\n";
    t += "ec_num = " + ts::ts_int64(counts.ec_records) + "\n";
  } else {
    t += "simu_year = " + ts::ts_int(in.years) + "\n";
  }
  t += "simu_minute = " + ts::ts_int64(simu_minute) + "\n";
  t += "tc_minute = " + ts::ts_int64(counts.tc_records * kMinutesPerRecord) + "\n";
  if (two) t += "ec_minute = " + ts::ts_int64(counts.ec_records * kMinutesPerRecord) + "\n";
  t += "tc_ratio = " + ts::ts_real(ratio * 100.0F) + " ! (%)\n";
  t += "\n";
  t += "class_num = " + ts::ts_int(in.classes) + "\n";
  t += "class_width = " + fmt_f(double(in.width), 7, 2) + "\n";
  t += "/\n\n";
  t += two ? "! class, tcnum, tc, ec\n" : "! class, tcnum, tc\n";
  t += "&DATA\n";

  int64_t total = 0;
  float tc_sum = 0.0F, ec_sum = 0.0F;
  const std::size_t n = std::size_t(in.classes) + 1;
  for (std::size_t l = 0; l < n; ++l) {
    const int64_t tc = l < counts.tc.size() ? counts.tc[l] : 0;
    const int64_t ec = l < counts.ec.size() ? counts.ec[l] : 0;
    float tc_share = 0.0F, ec_share = 0.0F;
    if (counts.tc_records != 0) tc_share = float(tc) / float(counts.tc_records) * 100.0F;
    if (two && counts.ec_records != 0) ec_share = float(ec) / float(counts.ec_records) * 100.0F;
    tc_sum += tc_share;
    ec_sum += ec_share;
    total += tc;
    t += fmt_f(double(float(l) * in.width), 7, 2) + ", " + count_text(tc) + ", " +
         ts::ts_real(tc_share);
    if (two) t += ", " + ts::ts_real(ec_share);
    t += "\n";
  }
  t += "total  , " + count_text(total) + ", " + ts::ts_real(tc_sum);
  if (two) t += ", " + ts::ts_real(ec_sum);
  t += "\n/\n";
  return t;
}

int32_t wind_class_division(const DivisionInput& in, ResultFiles::File& result) {
  console_line(std::string(57, '-'));
  console_line("Class division start.");

  ClassCounts counts;
  try {
    counts.tc.assign(std::size_t(in.classes) + 1, 0);
    if (in.kind == 2) counts.ec.assign(std::size_t(in.classes) + 1, 0);
  } catch (const std::bad_alloc&) {
    error_stop(kErrorAllocation, 1);
  }

  int32_t status =
      count_file(in.tc_file, in.header_tc, in.position_tc, in, "tc ", counts.tc, counts.tc_records);
  if (status != 0) return status;
  console_line(fmt::format(" read tc_data rows = {}", counts.tc_records));
  if (counts.tc_records == 0) {
    console_line(" data size error!!");
    status = -1;
  }
  if (in.kind == 2) {
    const int32_t ec_status = count_file(in.ec_file, in.header_ec, in.position_ec, in, "ec ",
                                         counts.ec, counts.ec_records);
    if (ec_status != 0) return ec_status;
    console_line(fmt::format(" read ec_data rows = {}", counts.ec_records));
    if (counts.tc_records + counts.ec_records == 0) {
      console_line(" data size error!!");
      return -1;
    }
  }

  result.write(ws_class_text(in, counts));
  console_line("Class division end.");
  return status;
}

}  // namespace tg::wcd
