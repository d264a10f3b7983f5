#include "time_history.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include "error_stop.h"
#include "free_format.h"
#include "paths.h"
#include "text.h"
#include "typhoon_counts.h"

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
    void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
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
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+')) return false;
  return t[0] != '+';
}

template <class T>
bool parse_exact(std::string_view t, T& v) {
  const char* end = t.data() + t.size();
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) {
    if (!plain_real(t)) return false;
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
  if (!parse_exact(tok[0], r.year) || !parse_exact(tok[1], r.number) || !parse_exact(tok[2], r.time) ||
      !parse_exact(tok[3], r.lat) || !parse_exact(tok[4], r.lon) || !parse_exact(tok[5], r.pc) ||
      !parse_exact(tok[6], r.dp) || !parse_exact(tok[7], r.rm) || !parse_exact(tok[8], r.c) ||
      !parse_exact(tok[9], r.heading) || !parse_exact(tok[10], r.typhoon))
    return false;
  v = r;
  return true;
}

// One record by the free-format reader from the text that starts at `from`;
// `lines_used` is set to the number of lines it took.
int read_free_record(std::string_view rest, std::size_t max_lines, RecordValues& v, std::size_t& lines_used) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < max_lines && end < rest.size(); ++n) {
    const std::size_t nl = rest.find('\n', end);
    end = nl == std::string_view::npos ? rest.size() : nl + 1;
  }
  LineReader lines;
  lines.set_text(rest.substr(0, end));
  FreeReader in(lines);
  const int st = in.read(v.year, v.number, v.time, v.lat, v.lon, v.pc, v.dp, v.rm, v.c, v.heading, v.typhoon);
  lines_used = lines.line_number();
  if (st == kReadEnd && end < rest.size()) return kReadEnd + 1000;  // window too short: caller widens it
  return st;
}

}  // namespace

InputFailure load_time_history(const std::string& path, int32_t simu_year, std::vector<TrackRecord>& records) {
  records.clear();
  const std::string found = find_path(path);
  MappedFile file;
  errno = 0;
  if (!file_exists(found) || !file.open(found)) return InputFailure{kErrorNotFound, errno, path};
  const std::string_view text = file.text();

  RecordValues v;
  std::size_t pos = 0;
  std::size_t line_no = 0;  // lines before `pos`
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::size_t line_end = nl == std::string_view::npos ? text.size() : nl;
    if (parse_plain_line(text.substr(pos, line_end - pos), v)) {
      pos = nl == std::string_view::npos ? text.size() : nl + 1;
      ++line_no;
    } else {
      std::size_t used = 0;
      int st = read_free_record(text.substr(pos), 256, v, used);
      if (st == kReadEnd + 1000) st = read_free_record(text.substr(pos), SIZE_MAX, v, used);
      if (st == kReadEnd) break;  // the end of the file ends the list
      if (st != kReadOk)
        return InputFailure{kErrorRead, st, fmt::format("{} line {}", found, line_no + used)};
      for (std::size_t n = 0; n < used && pos < text.size(); ++n) {
        const std::size_t e = text.find('\n', pos);
        pos = e == std::string_view::npos ? text.size() : e + 1;
      }
      line_no += used;
    }
    if (v.year < 1 || v.year > simu_year || v.typhoon < 1 || v.typhoon > kMaxTyphoonsPerYear)
      return InputFailure{kErrorRead, 0, fmt::format("{} line {}", found, line_no)};
    records.push_back(TrackRecord{v.year, v.number, v.typhoon, v.lat, v.lon, v.dp, v.rm, v.c, v.heading});
  }
  return {};
}

}  // namespace tg::gale5
