#include "gui/foundation/core/results/best_track_file.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include "common/binary_io.h"
#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {

namespace {

constexpr std::size_t kMarkerBytes = 4;
constexpr std::size_t kHeaderBytes = 9 * 4;
constexpr std::size_t kPointBytes = 2 * 4 + 8 * 4;

// The comma-separated fields of a line by position: an empty field keeps its
// place.
std::vector<std::string> Fields(const std::string& line) {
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

double Real(const std::vector<std::string>& f, std::size_t i) {
  return i < f.size() ? ParseLeadingReal(f[i]).value_or(0.0) : 0.0;
}
int Int(const std::vector<std::string>& f, std::size_t i) {
  return i < f.size() ? ParseLeadingInt(f[i]).value_or(0) : 0;
}

bool ReadBytes(const std::string& path, std::string& bytes) {
  const std::string found = tg::find_path(path);
  struct stat st;
  return ::stat(found.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         tg::read_file_bytes(found, bytes);
}

}  // namespace

bool ReadTrackTextFile(TrackRecord& record, const std::string& path) {
  NamelistFile file;
  if (!file.Open(path)) return false;
  record = TrackRecord{};
  std::string line;
  if (file.NextLine(line)) {
    const std::vector<std::string> f = Fields(line);
    // Fields the header lacks leave theirs unchanged.
    const auto setInt = [&](std::size_t i, int& field) {
      if (i < f.size()) field = Int(f, i);
    };
    const auto setHour = [&](std::size_t i, int& hour, int& minute) {
      if (i < f.size()) SplitHour(Real(f, i), hour, minute);
    };
    setInt(0, record.year);
    setInt(1, record.number);
    setInt(3, record.startMonth);
    setInt(4, record.startDay);
    setHour(5, record.startHour, record.startMinute);
    setInt(6, record.endMonth);
    setInt(7, record.endDay);
    setHour(8, record.endHour, record.endMinute);
    record.id = record.year * 100 + record.number;
  }
  while (file.NextLine(line)) {
    if (tg::trim(line).empty()) continue;
    const std::vector<std::string> f = Fields(line);
    TrackPoint p;
    p.month = Int(f, 0);
    p.day = Int(f, 1);
    SplitHour(Real(f, 2), p.hour, p.minute);
    p.latitude = Real(f, 3);
    p.longitude = Real(f, 4);
    p.pc = Real(f, 5);
    for (std::size_t k = 0; k < 8; ++k) p.value[k] = Real(f, 6 + k);
    record.points.push_back(p);
  }
  return true;
}

bool ReadTrackBinaryFile(TrackRecord& record, const std::string& path, ReadNotes* notes) {
  std::string bytes;
  if (!ReadBytes(path, bytes)) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t at = kMarkerBytes;
  // Header integers the file no longer holds read 0.
  int32_t h[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 9 && at + 4 <= bytes.size(); ++i, at += 4) h[i] = tg::load_le_i32(data + at);
  at = kMarkerBytes + kHeaderBytes;
  record.year = h[0];
  record.number = h[1];
  record.startMonth = h[3];
  record.startDay = h[4];
  record.startHour = h[5];
  record.endMonth = h[6];
  record.endDay = h[7];
  record.endHour = h[8];
  record.id = record.year * 100 + record.number;
  const int32_t n = h[2];
  if (n < 1) return true;
  const std::size_t whole = at < bytes.size() ? (bytes.size() - at) / kPointBytes : 0;
  std::size_t count = static_cast<std::size_t>(n);
  if (count > whole) {
    if (notes != nullptr)
      notes->push_back(fmt::format("{}, byte {}: {} track points declared, {} whole in the file",
                                   path, kMarkerBytes + 2 * 4, n, whole));
    count = whole;
  }
  record.points.reserve(record.points.size() + count);
  for (std::size_t k = 0; k < count; ++k, at += kPointBytes) {
    const unsigned char* q = data + at;
    TrackPoint p;
    p.month = tg::load_le_i32(q);
    p.day = tg::load_le_i32(q + 4);
    SplitHour(static_cast<double>(tg::load_le_f32(q + 8)), p.hour, p.minute);
    p.latitude = static_cast<double>(tg::load_le_f32(q + 12));
    p.longitude = static_cast<double>(tg::load_le_f32(q + 16));
    p.pc = static_cast<double>(tg::load_le_f32(q + 20));
    for (int v = 0; v < 4; ++v) p.value[v] = static_cast<double>(tg::load_le_f32(q + 24 + 4 * v));
    record.points.push_back(p);
  }
  return true;
}

bool IsBinaryTrackFile(const std::string& path) {
  std::string bytes;
  if (!ReadBytes(path, bytes)) return false;
  return bytes.size() >= kMarkerBytes &&
         bytes.compare(0, kMarkerBytes, std::string("BIN\0", 4)) == 0;
}

}  // namespace tg::gui
