// Reading one typhoon track in text or binary form, with its count checked
// against what the file holds.
#include "common/track_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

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

TrackRead read_binary(const std::string& path, Track& track) {
  std::string bytes;
  if (!read_file_bytes(path, bytes)) error_stop(kErrorNotFound, 0, path);
  if (bytes.size() < kBinHeaderBytes) return TrackRead::short_binary;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  TrackHeader& h = track.header;
  h.yy = load_le_i32(b + 4);
  h.id = load_le_i32(b + 8);
  h.n = load_le_i32(b + 12);
  for (std::size_t k = 0; k < 6; ++k) h.extra[k] = load_le_i32(b + 16 + 4 * k);
  if (h.n < 0 || (bytes.size() - kBinHeaderBytes) / kBinPointBytes < std::size_t(h.n)) {
    return TrackRead::short_binary;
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
  }
  to_radians(track);
  return TrackRead::ok;
}

void read_text(const std::string& path, Track& track) {
  LineReader file;
  if (!file.open(path)) error_stop(kErrorNotFound, 0, path);
  FreeReader reader(file);
  TrackHeader& h = track.header;
  int st = reader.read(h.yy, h.id, h.n, h.extra[0], h.extra[1], h.extra[2], h.extra[3], h.extra[4], h.extra[5]);
  if (st != kReadOk) error_stop(kErrorRead, st, path);
  if (h.n < 0) error_stop(kErrorRead, 0, path);
  // Points are added as they are read, so a count larger than the file holds
  // never sizes anything: the file ends first.
  track.points.reserve(std::min<std::size_t>(std::size_t(h.n), 100000));
  for (int32_t k = 0; k < h.n; ++k) {
    TrackPoint& p = track.points.emplace_back();
    st = reader.read(p.mm, p.dd, p.hh, p.cn, p.ce, p.pc, p.dp, p.rm, p.cc, p.dir);
    if (st != kReadOk) error_stop(kErrorRead, st, path);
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
    const bool regular = ::stat((with_trailing_slash(found) + name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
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
  const std::size_t name = path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
  const std::size_t dot = path.find_last_of('.');
  const std::string stem = (dot != std::string::npos && dot >= name) ? path.substr(0, dot) : path;
  return stem + ".dat";
}

TrackRead read_track(const std::string& path, Track& track) {
  track.header = TrackHeader{};
  track.points.clear();
  if (!file_exists(path)) error_stop(kErrorNotFound, 0, path);
  const std::string found = find_path(path);
  if (is_bin_file(found)) return read_binary(found, track);
  read_text(found, track);
  return TrackRead::ok;
}

}  // namespace tg
