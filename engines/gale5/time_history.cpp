#include "gale5/time_history.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include "common/error_stop.h"
#include "common/fixed_fields.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/text.h"
#include "gale5/input_checks.h"
#include "gale5/parallel.h"
#include "gale5/station_step.h"
#include "gale5/typhoon_counts.h"

namespace tg::gale5 {
namespace {

// The file mapped read-only for the length of the load.
class MappedFile {
 public:
  bool open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY);
    if (fd_ < 0) return false;
    struct stat st;
    if (::fstat(fd_, &st) != 0) return false;
    size_ = static_cast<std::size_t>(st.st_size);
    if (size_ == 0) return true;
    // Mapped whole at once: one call instead of a page fault every few pages.
    void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd_, 0);
    if (p == MAP_FAILED) return false;
    data_ = static_cast<const char*>(p);
    ::madvise(p, size_, MADV_SEQUENTIAL);
    return true;
  }
  ~MappedFile() {
    if (data_) ::munmap(const_cast<char*>(data_), size_);
    if (fd_ >= 0) ::close(fd_);
  }
  std::string_view text() const { return {data_ ? data_ : "", size_}; }

 private:
  int fd_ = -1;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};

// The file read front to back through one buffer, a window of whole lines
// at a time: a long file is read at the speed of the copy into the buffer,
// which stays in the cache, where a mapping's every new page would cost a
// walk of the page tables.
class LineWindows {
 public:
  // Small enough to stay in the cache and to cost few fresh pages, large
  // enough that the calls to read are few (a thousand lines at a time).
  static constexpr std::size_t kChunk = std::size_t{128} << 10;

  bool open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st;
    if (::fstat(fd_, &st) != 0) return false;
    size_ = static_cast<std::size_t>(st.st_size);
    buffer_.resize(kChunk);
    return true;
  }
  ~LineWindows() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::size_t size() const { return size_; }
  int error() const { return error_; }

  // The next lines, each with its line end, and the text after the last
  // line end at the end of the file; empty at the end of the file or when
  // reading fails (error() is then set).
  std::string_view next() {
    // What followed the last line end of the window before comes first.
    std::memmove(buffer_.data(), buffer_.data() + start_, filled_ - start_);
    filled_ -= start_;
    start_ = 0;
    for (;;) {
      if (filled_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
      ssize_t n = 0;
      if (!at_end_) {
        n = ::read(fd_, buffer_.data() + filled_, buffer_.size() - filled_);
        if (n < 0) {
          if (errno == EINTR) continue;
          error_ = errno;
          return {};
        }
        if (n == 0) at_end_ = true;
        filled_ += static_cast<std::size_t>(n);
      }
      const std::string_view text(buffer_.data(), filled_);
      if (at_end_) {
        start_ = filled_;
        return text;
      }
      const std::size_t last = text.rfind('\n');
      if (last != std::string_view::npos) {
        start_ = last + 1;
        return text.substr(0, start_);
      }
    }
  }

 private:
  int fd_ = -1;
  int error_ = 0;
  std::size_t size_ = 0;
  std::vector<char> buffer_;
  std::size_t filled_ = 0;  // bytes in the buffer
  std::size_t start_ = 0;   // where the next window starts
  bool at_end_ = false;
};

// The values of one record, kept from record to record as the free-format
// rules want (an empty field leaves its variable as it was).
struct RecordValues {
  int32_t year = 0, number = 0, typhoon = 0;
  double time = 0, lat = 0, lon = 0, pc = 0, dp = 0, rm = 0, c = 0, heading = 0;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool plain_real(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
      return false;
  return t[0] != '+';
}

}  // namespace

bool fast_decimal(std::string_view t, double& v) {
  std::size_t i = 0;
  const bool negative = i < t.size() && t[i] == '-';
  if (negative) ++i;
  uint64_t m = 0;
  int digits = 0, exp10 = 0;
  bool any = false, point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      any = true;
      if (m == 0 && c == '0') {
        if (point) --exp10;
        continue;
      }
      if (++digits > 15) return false;
      m = m * 10 + static_cast<uint64_t>(c - '0');
      if (point) --exp10;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) return false;
  if (i < t.size()) {
    if (t[i] != 'E' && t[i] != 'e') return false;
    ++i;
    bool eneg = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) eneg = t[i++] == '-';
    if (i >= t.size() || t.size() - i > 3) return false;
    int e = 0;
    for (; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      e = e * 10 + (t[i] - '0');
    }
    exp10 += eneg ? -e : e;
  }
  static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  double x = static_cast<double>(m);
  if (m != 0) {
    if (exp10 < -22 || exp10 > 22) return false;
    x = exp10 < 0 ? x / kExact[-exp10] : x * kExact[exp10];
  }
  v = negative ? -x : x;
  return true;
}

namespace {

template <class T>
bool parse_exact(std::string_view t, T& v) {
  const char* end = t.data() + t.size();
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) {
    if (!plain_real(t)) return false;
    if (fast_decimal(t, v)) return true;
    r = std::from_chars(t.data(), end, v, std::chars_format::general);
  } else {
    r = std::from_chars(t.data(), end, v);
  }
  return r.ec == std::errc() && r.ptr == end;
}

// The common case: one record on one line, eleven plain values separated by
// blanks and single commas. Anything else (empty fields, repeat counts,
// slashes, quotes, Fortran exponents, a record over several lines) is left to
// the free-format reader.
bool parse_plain_line(std::string_view line, RecordValues& v) {
  std::string_view tok[11];
  std::size_t pos = 0;
  for (int k = 0; k < 11; ++k) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    if (pos >= line.size()) return false;
    const std::size_t start = pos;
    while (pos < line.size() && !is_blank(line[pos]) && line[pos] != ',') {
      const char c = line[pos];
      if (c == '/' || c == '*' || c == '\'' || c == '"') return false;
      ++pos;
    }
    if (pos == start) return false;  // an empty field
    tok[k] = line.substr(start, pos - start);
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    if (pos < line.size() && line[pos] == ',') ++pos;
  }
  RecordValues r = v;
  if (!parse_exact(tok[0], r.year) || !parse_exact(tok[1], r.number) ||
      !parse_exact(tok[2], r.time) || !parse_exact(tok[3], r.lat) || !parse_exact(tok[4], r.lon) ||
      !parse_exact(tok[5], r.pc) || !parse_exact(tok[6], r.dp) || !parse_exact(tok[7], r.rm) ||
      !parse_exact(tok[8], r.c) || !parse_exact(tok[9], r.heading) ||
      !parse_exact(tok[10], r.typhoon))
    return false;
  v = r;
  return true;
}

// The record as step1 writes it (write_track_record): I5 ',' I2 ',', eight
// ' ' E12.5 ',' and I7 at fixed columns, the E fields as "0.ddddd" with a
// two-digit exponent. Gives what parse_plain_line gives for such a line, with
// the same single rounding of the decimal mantissa and power of ten as
// fast_decimal; false for any other line.
bool parse_step1_line(std::string_view line, RecordValues& v) {
  constexpr std::size_t kLength = 128;
  if (line.size() != kLength) return false;
  const char* t = line.data();
  const auto digit = [](char c) { return static_cast<unsigned>(c - '0') <= 9u; };
  // A right-aligned unsigned integer of w columns.
  const auto integer = [&](const char* f, int w, int32_t& out) {
    int i = 0;
    while (i < w && f[i] == ' ') ++i;
    if (i == w) return false;
    int32_t n = 0;
    for (; i < w; ++i) {
      if (!digit(f[i])) return false;
      n = n * 10 + (f[i] - '0');
    }
    out = n;
    return true;
  };
  // " 0.dddddE+xx" or "-0.dddddE-xx".
  const auto real = [&](const char* f, double& out) {
    if ((f[0] != ' ' && f[0] != '-') || f[1] != '0' || f[2] != '.' || f[8] != 'E' ||
        (f[9] != '+' && f[9] != '-'))
      return false;
    uint64_t m = 0;
    for (int i = 3; i < 8; ++i) {
      if (!digit(f[i])) return false;
      m = m * 10 + static_cast<uint64_t>(f[i] - '0');
    }
    if (!digit(f[10]) || !digit(f[11])) return false;
    const int e = (f[10] - '0') * 10 + (f[11] - '0');
    // fast_decimal's mantissa and power: the digits after the point, less
    // the leading zeros that it skips (which change neither).
    int exp10 = (f[9] == '-' ? -e : e) - 5;
    if (exp10 < -22 || exp10 > 22) return false;
    double x = static_cast<double>(m);
    if (m != 0) x = exp10 < 0 ? x / field_detail::kExactPow10[-exp10] : x * field_detail::kExactPow10[exp10];
    out = f[0] == '-' ? -x : x;
    return true;
  };
  if (t[5] != ',' || t[8] != ',') return false;
  RecordValues r = v;
  if (!integer(t, 5, r.year) || !integer(t + 6, 2, r.number)) return false;
  double* const reals[8] = {&r.time, &r.lat, &r.lon, &r.pc, &r.dp, &r.rm, &r.c, &r.heading};
  for (int k = 0; k < 8; ++k) {
    const char* f = t + 9 + 14 * k;
    if (f[0] != ' ' || f[13] != ',' || !real(f + 1, *reals[k])) return false;
  }
  if (!integer(t + 121, 7, r.typhoon)) return false;
  v = r;
  return true;
}

// One record by the free-format reader from the text that starts at `from`;
// `lines_used` is set to the number of lines it took.
int read_free_record(std::string_view rest, std::size_t max_lines, RecordValues& v,
                     std::size_t& lines_used) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < max_lines && end < rest.size(); ++n) {
    const std::size_t nl = rest.find('\n', end);
    end = nl == std::string_view::npos ? rest.size() : nl + 1;
  }
  LineReader lines;
  lines.set_text(rest.substr(0, end));
  FreeReader in(lines);
  const int st =
      in.read(v.year, v.number, v.time, v.lat, v.lon, v.pc, v.dp, v.rm, v.c, v.heading, v.typhoon);
  lines_used = lines.line_number();
  if (st == kReadEnd && end < rest.size())
    return kReadEnd + 1000;  // window too short: caller widens it
  return st;
}

}  // namespace

namespace {

TrackRecord to_record(const RecordValues& v) {
  return TrackRecord{v.year, v.number, v.typhoon, v.lat, v.lon, v.dp, v.rm, v.c, v.heading};
}

// A record the tables can hold and the model can use: positions on the
// globe, a typhoon within the limits step1 keeps, numbers that fit the
// result rows' fields.
bool in_tables(const RecordValues& v, int32_t simu_year) {
  return v.year >= 1 && v.year <= simu_year && v.typhoon >= 1 && v.typhoon <= kMaxTyphoonsPerYear &&
         v.number >= -9999 && v.number <= 99999 && std::isfinite(v.time) && std::isfinite(v.pc) &&
         v.lat >= -90.0 && v.lat <= 90.0 && v.lon >= -360.0 && v.lon <= 360.0 && v.dp >= 0.0 &&
         v.dp <= static_cast<double>(kMaxDp) && v.rm > 0.0 && v.rm <= static_cast<double>(kMaxRm) &&
         v.c >= 0.0 && v.c <= static_cast<double>(kMaxSpeed) && v.heading >= -720.0 &&
         v.heading <= 720.0;
}

std::size_t line_end(std::string_view text, std::size_t pos) {
  const std::size_t nl = text.find('\n', pos);
  return nl == std::string_view::npos ? text.size() : nl;
}

// Reads the line at pos if it is plain; `end` is set to where it ends (its
// line end or the end of the text). A line as step1 writes it is tried first
// at its known length: the fixed-column reader accepts no line end within it.
bool read_plain_line(std::string_view text, std::size_t pos, RecordValues& v, std::size_t& end) {
  constexpr std::size_t kStep1Line = 128;
  if (pos + kStep1Line < text.size() && text[pos + kStep1Line] == '\n' &&
      parse_step1_line(text.substr(pos, kStep1Line), v)) {
    end = pos + kStep1Line;
    return true;
  }
  end = line_end(text, pos);
  return parse_plain_line(text.substr(pos, end - pos), v);
}

// The plain lines of text[begin, end) (whole lines), up to the first line
// that is not plain or not within the tables: `stop` is its offset (end when
// none) and `lines` the number of lines before it. `full` is set when the
// records' place had no room for them all.
template <class T>
struct PlainPart {
  LargeVector<T> records;
  RecordValues last;
  std::size_t stop = 0;
  std::size_t lines = 0;
  bool full = false;
};
constexpr std::size_t kReadAhead = 2048;
constexpr std::size_t kStep1LineBytes = 129;  // line end included

// Records are read a block at a time and then converted together: the
// reading and the converting each keep to their own code and data.
constexpr std::size_t kBlock = 256;

template <class T>
void convert_block(const RecordConverter<T>& convert, std::span<const TrackRecord> block,
                   LargeVector<T>& out) {
  const std::size_t at = out.size();
  out.resize(at + block.size());
  convert(block, out.data() + at);
}

// Reads the part's plain lines and hands their records to take(block), a
// block at a time, which returns false when it has no room for them.
template <class T, class Take>
void read_plain_part(std::string_view text, std::size_t begin, std::size_t end, int32_t simu_year,
                     PlainPart<T>& part, Take take) {
  std::array<TrackRecord, kBlock> block;
  std::size_t n = 0;
  std::size_t pos = begin;
  while (pos < end) {
    // The text is read once, straight through: asked for well ahead of use
    // it arrives while the lines before are read.
    __builtin_prefetch(text.data() + std::min(text.size() - 1, pos + kReadAhead));
    std::size_t e = 0;
    if (!read_plain_line(text, pos, part.last, e) || !in_tables(part.last, simu_year)) break;
    block[n++] = to_record(part.last);
    if (n == kBlock) {
      if (!take(std::span<const TrackRecord>(block.data(), n))) {
        part.full = true;
        return;
      }
      n = 0;
    }
    pos = e + 1;
    ++part.lines;
  }
  if (!take(std::span<const TrackRecord>(block.data(), n))) part.full = true;
  part.stop = std::min(pos, end);
}

// True when the text and the parts' bounds are whole numbers of lines as
// step1 writes them: then, if every line is a record, part k's records
// start at record bounds[k] / kStep1LineBytes.
bool in_step1_lines(std::string_view text, const std::vector<std::size_t>& bounds) {
  return std::all_of(bounds.begin(), bounds.end(),
                     [](std::size_t b) { return b % kStep1LineBytes == 0; }) &&
         text.size() % kStep1LineBytes == 0;
}

// Reads the record of the line at `pos` of `text` into `v` and moves `pos`
// past the line and `line_no` on to it. False for a blank line, and for a
// line that does not read or holds a value outside the tables, which sets
// `failure` naming the file as `found` and the line.
bool read_record_line(std::string_view text, std::size_t& pos, std::size_t& line_no,
                      int32_t simu_year, const std::string& found, RecordValues& v,
                      InputFailure& failure) {
  std::size_t e = 0;
  const bool plain = read_plain_line(text, pos, v, e);
  const std::string_view line = text.substr(pos, e - pos);
  pos = e + 1;
  ++line_no;
  if (!plain) {
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) return false;
    std::size_t used = 0;
    int st = read_free_record(line, 1, v, used);
    if (st == kReadEnd) st = kReadShortRow;
    if (st != kReadOk) {
      failure = InputFailure{kErrorRead, st, fmt::format("{} line {}", found, line_no)};
      return false;
    }
  }
  if (!in_tables(v, simu_year)) {
    failure = InputFailure{kErrorRead, 0, fmt::format("{} line {}", found, line_no)};
    return false;
  }
  return true;
}

// One record a line, every line in turn; `found` is the file's path as
// found, `path` as given. A line that ends before its record does (a cut
// last line among them) stops the load, never continues on the next one.
template <class T>
InputFailure read_lines_in_turn(const std::string& path, const std::string& found,
                                int32_t simu_year, LargeVector<T>& out,
                                const RecordConverter<T>& convert) {
  LineWindows file;
  errno = 0;
  if (!file.open(found)) return InputFailure{kErrorNotFound, errno, path};
  // Room for lines as step1 writes them; other lines are shorter and grow it.
  out.reserve(file.size() / 128 + 1);
  std::array<TrackRecord, kBlock> block;
  std::size_t n = 0;
  RecordValues v;
  std::size_t line_no = 0;
  for (std::string_view text = file.next(); !text.empty(); text = file.next()) {
    std::size_t pos = 0;
    while (pos < text.size()) {
      InputFailure failure;
      if (!read_record_line(text, pos, line_no, simu_year, found, v, failure)) {
        if (failure) return failure;
        continue;  // a blank line
      }
      block[n++] = to_record(v);
      if (n == kBlock) {
        convert_block(convert, std::span<const TrackRecord>(block.data(), n), out);
        n = 0;
      }
    }
  }
  if (file.error() != 0) return InputFailure{kErrorNotFound, file.error(), path};
  convert_block(convert, std::span<const TrackRecord>(block.data(), n), out);
  return {};
}

}  // namespace

template <class T>
InputFailure load_time_history_as(const std::string& path, int32_t simu_year, LargeVector<T>& out,
                                  int threads, const RecordConverter<T>& convert) {
  out.clear();
  const std::string found = find_path(path);
  errno = 0;
  if (!file_exists(found)) return InputFailure{kErrorNotFound, errno, path};
  struct stat st;
  if (::stat(found.c_str(), &st) != 0) return InputFailure{kErrorNotFound, errno, path};

  // Parts of whole lines, read side by side as long as every line is plain;
  // one part is read a window at a time.
  const std::size_t n_parts = std::max<std::size_t>(
      1, std::min<std::size_t>(threads, static_cast<std::size_t>(st.st_size) / (1 << 20)));
  if (n_parts == 1) return read_lines_in_turn(path, found, simu_year, out, convert);
  MappedFile file;
  errno = 0;
  if (!file.open(found)) return InputFailure{kErrorNotFound, errno, path};
  const std::string_view text = file.text();
  std::vector<std::size_t> bounds{0};
  for (std::size_t k = 1; k < n_parts; ++k) {
    const std::size_t b = std::max(bounds.back(), k * text.size() / n_parts);
    bounds.push_back(b < text.size() ? std::min(text.size(), line_end(text, b) + 1) : text.size());
  }
  bounds.push_back(text.size());
  std::vector<PlainPart<T>> parts(n_parts);

  // Several parts of lines as step1 writes them: each part's records are
  // converted straight into their place in `out`, and nothing is joined,
  // when every line turns out to be a record; else the text is read again
  // the general way.
  if (n_parts > 1 && in_step1_lines(text, bounds)) {
    out.resize(text.size() / kStep1LineBytes);
    parallel_blocks(
        n_parts, threads,
        [&](std::size_t b, std::size_t e) {
          for (std::size_t k = b; k < e; ++k) {
            T* at = out.data() + bounds[k] / kStep1LineBytes;
            std::size_t room = (bounds[k + 1] - bounds[k]) / kStep1LineBytes;
            read_plain_part(text, bounds[k], bounds[k + 1], simu_year, parts[k],
                            [&](std::span<const TrackRecord> block) {
                              if (block.size() > room) return false;
                              convert(block, at);
                              at += block.size();
                              room -= block.size();
                              return true;
                            });
          }
        },
        1);
    bool whole = true;
    for (std::size_t k = 0; k < n_parts; ++k)
      whole = whole && !parts[k].full && parts[k].stop == bounds[k + 1] &&
              parts[k].lines == (bounds[k + 1] - bounds[k]) / kStep1LineBytes;
    if (whole) return {};
    out = LargeVector<T>();
    parts.assign(n_parts, PlainPart<T>());
  }

  parallel_blocks(
      n_parts, threads,
      [&](std::size_t b, std::size_t e) {
        for (std::size_t k = b; k < e; ++k) {
          PlainPart<T>& part = parts[k];
          // Room for lines as step1 writes them; other lines are shorter and grow it.
          part.records.reserve((bounds[k + 1] - bounds[k]) / 128 + 1);
          read_plain_part(text, bounds[k], bounds[k + 1], simu_year, part,
                          [&](std::span<const TrackRecord> block) {
                            convert_block(convert, block, part.records);
                            return true;
                          });
        }
      },
      1);

  // One part is taken as it is; several are joined.
  if (n_parts == 1) {
    out.swap(parts[0].records);
  } else {
    std::size_t total = 0;
    for (const PlainPart<T>& part : parts) total += part.records.size();
    out.reserve(total);
  }
  RecordValues v;
  std::size_t pos = 0;
  std::size_t line_no = 0;  // lines before pos
  for (std::size_t k = 0; k < n_parts; ++k) {
    PlainPart<T>& part = parts[k];
    if (n_parts > 1) {
      out.insert(out.end(), part.records.begin(), part.records.end());
      part.records = {};
    }
    if (!part.records.empty() || part.lines > 0) v = part.last;
    pos = part.stop;
    line_no += part.lines;
    if (pos < bounds[k + 1]) break;  // the rest is read one record at a time
  }

  // One record a line: a line that ends before its record does (a cut last
  // line among them) stops the load, never continues on the next one.
  while (pos < text.size()) {
    InputFailure failure;
    if (!read_record_line(text, pos, line_no, simu_year, found, v, failure)) {
      if (failure) return failure;
      continue;  // a blank line
    }
    const TrackRecord record = to_record(v);
    convert_block(convert, std::span<const TrackRecord>(&record, 1), out);
  }
  return {};
}

InputFailure load_time_history(const std::string& path, int32_t simu_year, TrackRecords& records,
                               int threads) {
  return load_time_history_as<TrackRecord>(path, simu_year, records, threads,
                                           [](std::span<const TrackRecord> in, TrackRecord* out) {
                                             std::copy(in.begin(), in.end(), out);
                                           });
}

template InputFailure load_time_history_as<StationStep>(const std::string&, int32_t,
                                                        LargeVector<StationStep>&, int,
                                                        const RecordConverter<StationStep>&);

}  // namespace tg::gale5
