// Reading one typhoon track in text or binary form: a binary track's count
// checked against what the file holds, a text track's points its lines.
#include "common/track_file.h"

#include <dirent.h>

#include <array>
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <sys/stat.h>

#include "common/binary_io.h"
#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/text.h"

namespace tg {
namespace {

constexpr std::size_t kBinHeaderBytes = 4 + 9 * 4;
constexpr std::size_t kBinPointBytes = 10 * 4;

void to_radians(Track& track) {
  for (TrackPoint& p : track.points) {
    p.cn = p.cn * kTrackPi / 180.0;
    p.ce = p.ce * kTrackPi / 180.0;
  }
}

// The two digits of the header's year and number name the typhoon in every
// record the steps write ("%02d%02d").
bool header_in_range(const TrackHeader& h) {
  return h.yy >= 0 && h.yy <= 99 && h.id >= 0 && h.id <= 99 && h.n >= 0;
}

// Error stop 2 for a text track: the line read last, or line 1 of a file
// that holds no line at all.
[[noreturn]] void text_stop(const LineReader& file, int status) {
  error_stop(kErrorRead, status, file.name(), std::max<int64_t>(1, int64_t(file.line_number())));
}

[[noreturn]] void binary_stop(const std::string& path, int status, std::size_t point) {
  error_stop(kErrorRead, status, point == 0 ? path : fmt::format("{}, point {}", path, point));
}

void read_binary(const std::string& path, Track& track) {
  std::string bytes;
  if (!read_file_bytes(path, bytes)) error_stop(kErrorNotFound, 0, path);
  if (bytes.size() < kBinHeaderBytes) binary_stop(path, kReadEnd, 0);
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  TrackHeader& h = track.header;
  h.yy = load_le_i32(b + 4);
  h.id = load_le_i32(b + 8);
  h.n = load_le_i32(b + 12);
  for (std::size_t k = 0; k < 6; ++k) h.extra[k] = load_le_i32(b + 16 + 4 * k);
  if (!header_in_range(h)) binary_stop(path, kReadBadValue, 0);
  // The count and the length must agree: a short file lost points, a longer
  // one holds points the count would drop.
  const std::size_t body = bytes.size() - kBinHeaderBytes;
  if (body % kBinPointBytes != 0 || body / kBinPointBytes != std::size_t(h.n)) {
    binary_stop(path, body / kBinPointBytes < std::size_t(h.n) ? kReadEnd : 0, 0);
  }
  track.points.resize(std::size_t(h.n));
  for (std::size_t k = 0; k < track.points.size(); ++k) {
    const unsigned char* q = b + kBinHeaderBytes + kBinPointBytes * k;
    TrackPoint& p = track.points[k];
    p.mm = load_le_i32(q);
    p.dd = load_le_i32(q + 4);
    p.hh = double(load_le_f32(q + 8));
    p.cn = double(load_le_f32(q + 12));
    p.ce = double(load_le_f32(q + 16));
    p.pc = double(load_le_f32(q + 20));
    p.dp = double(load_le_f32(q + 24));
    p.rm = double(load_le_f32(q + 28));
    p.cc = double(load_le_f32(q + 32));
    p.dir = double(load_le_f32(q + 36));
    if (!track_point_in_range(p)) binary_stop(path, kReadBadValue, k + 1);
  }
  to_radians(track);
}

void read_text(const std::string& path, Track& track) {
  LineReader file;
  if (!file.open(path)) error_stop(kErrorNotFound, 0, path);
  FreeReader reader(file);
  TrackHeader& h = track.header;
  // The header: year and number, then the count and six values that no step
  // uses (hours may carry decimals); values after the year and number may be
  // left out.
  std::string line;
  do {
    if (!file.next(line)) text_stop(file, kReadEnd);
  } while (trim(line).empty());
  int st = read_free_line(line, std::array<FreeTarget, 2>{&h.yy, &h.id});
  if (st != kReadOk) text_stop(file, st == kReadEnd ? kReadShortRow : st);
  double unused[6] = {};
  st = read_free_line(line, std::array<FreeTarget, 9>{FreeSkip{}, FreeSkip{}, &h.n, &unused[0],
                                                      &unused[1], &unused[2], &unused[3],
                                                      &unused[4], &unused[5]});
  if (st != kReadOk && st != kReadEnd) text_stop(file, st);
  for (std::size_t k = 0; k < 6; ++k) h.extra[k] = static_cast<int32_t>(unused[k]);
  if (!header_in_range(h)) text_stop(file, kReadBadValue);
  // One point a line up to the end of the file: the number of points is the
  // number of lines, whatever count the header gives (the count is kept).
  for (;;) {
    TrackPoint p;
    st = reader.read_row(p.mm, p.dd, p.hh, p.cn, p.ce, p.pc, p.dp, p.rm, p.cc, p.dir);
    if (st == kReadEnd) break;
    if (st != kReadOk) text_stop(file, st);
    if (!track_point_in_range(p)) text_stop(file, kReadBadValue);
    track.points.push_back(p);
  }
  to_radians(track);
}

}  // namespace

std::string typhoon_identifier(std::string_view list_line) {
  return trim(list_line.substr(0, std::min<std::size_t>(4, list_line.size())));
}

std::string track_path(const std::string& db_folder, std::string_view identifier) {
  const std::string text = db_folder + "y" + std::string(identifier) + ".txt";
  if (file_exists(text)) return text;
  return db_folder + "y" + std::string(identifier) + ".dat";
}

TrackFolder::TrackFolder(std::string db_folder) : folder_(std::move(db_folder)) {
  const std::string found = find_path(folder_);
  DIR* d = ::opendir(found.empty() ? "." : found.c_str());
  if (!d) return;
  listed_ = true;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    struct stat st;
    const bool regular =
        ::stat((with_trailing_slash(found) + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
    auto [it, inserted] = names_.emplace(to_upper_ascii(name), regular);
    if (!inserted) it->second = it->second || regular;
  }
  ::closedir(d);
}

bool TrackFolder::has_file(const std::string& name) const {
  if (!listed_) return file_exists(folder_ + name);
  const auto it = names_.find(to_upper_ascii(name));
  return it != names_.end() && it->second;
}

std::string TrackFolder::track_path(std::string_view identifier) const {
  const std::string text = "y" + std::string(identifier) + ".txt";
  if (has_file(text)) return folder_ + text;
  return folder_ + "y" + std::string(identifier) + ".dat";
}

std::string track_path_or_binary(const std::string& path) {
  if (file_exists(path)) return path;
  const std::size_t name =
      path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
  const std::size_t dot = path.find_last_of('.');
  const std::string stem = (dot != std::string::npos && dot >= name) ? path.substr(0, dot) : path;
  return stem + ".dat";
}


void read_track(const std::string& path, Track& track) {
  track.header = TrackHeader{};
  track.points.clear();
  if (!file_exists(path)) error_stop(kErrorNotFound, 0, path);
  const std::string found = find_path(path);
  if (is_bin_file(found)) {
    read_binary(found, track);
  } else {
    read_text(found, track);
  }
}

}  // namespace tg
