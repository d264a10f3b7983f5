#include "ground_track.h"

#include <cerrno>

#include "binary_io.h"
#include "error_stop.h"
#include "free_format.h"
#include "paths.h"
#include "result_file.h"
#include "text.h"

namespace tg::galeground {

namespace {

constexpr double kDegToRad = 3.141592653589793 / 180.0;

// Database units to the units of the wind model.
void convert(GroundPoint& p) {
  p.lat *= kDegToRad;
  p.lon *= kDegToRad;
  p.heading *= kDegToRad;
  p.dp *= 100.0;
  p.rm *= 1000.0;
  p.c /= 3.6;
}

std::vector<GroundPoint> read_binary(const std::string& path) {
  std::string bytes;
  if (!read_file_bytes(path, bytes)) error_stop(kErrorRead, open_status(), path);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  constexpr std::size_t kHeader = 4 + 9 * 4;
  constexpr std::size_t kPoint = 10 * 4;
  if (bytes.size() < kHeader) error_stop(kErrorRead, kReadEnd, path);
  const int32_t announced = load_le_i32(data + 4 + 2 * 4);
  const std::size_t n = announced > 0 ? std::min(std::size_t(announced), kMaxGroundPoints) : 0;
  if (bytes.size() < kHeader + n * kPoint) error_stop(kErrorRead, kReadEnd, path);
  std::vector<GroundPoint> points(n);
  for (std::size_t k = 0; k < n; ++k) {
    const unsigned char* q = data + kHeader + k * kPoint;
    GroundPoint& p = points[k];
    p.month = int16_t(load_le_i32(q));
    p.day = int16_t(load_le_i32(q + 4));
    p.hour = load_le_f32(q + 8);
    p.lat = load_le_f32(q + 12);
    p.lon = load_le_f32(q + 16);
    p.pc = load_le_f32(q + 20);
    p.dp = load_le_f32(q + 24);
    p.rm = load_le_f32(q + 28);
    p.c = load_le_f32(q + 32);
    p.heading = load_le_f32(q + 36);
  }
  return points;
}

bool blank_from(const LineReader& file, std::size_t position) {
  const auto& lines = file.lines();
  for (std::size_t i = position; i < lines.size(); ++i)
    if (!trim(lines[i]).empty()) return false;
  return true;
}

// After the header line, ten free-format values a point up to the end of
// the file.
std::vector<GroundPoint> read_text(const std::string& path) {
  LineReader file;
  errno = 0;
  if (!file.open(path)) error_stop(kErrorRead, open_status(), path);
  FreeReader reader(file);
  if (reader.skip_line() != kReadOk) error_stop(kErrorRead, kReadEnd, path);
  std::vector<GroundPoint> points;
  while (points.size() < kMaxGroundPoints) {
    const std::size_t start = file.position();
    GroundPoint p;
    int32_t month = 0, day = 0;
    const int status = reader.read(month, day, p.hour, p.lat, p.lon, p.pc, p.dp, p.rm, p.c, p.heading);
    if (status == kReadEnd && blank_from(file, start)) break;
    if (status != kReadOk) error_stop(kErrorRead, status, path + " line " + std::to_string(file.line_number()));
    p.month = int16_t(month);
    p.day = int16_t(day);
    points.push_back(p);
  }
  return points;
}

}  // namespace

std::string track_path(const std::string& rdsct_path, const std::string& yyid) {
  const std::string text = find_path(rdsct_path + "y" + yyid + ".txt");
  if (file_exists(text)) return text;
  return find_path(rdsct_path + "y" + yyid + ".dat");
}

std::vector<GroundPoint> read_ground_track(const std::string& path) {
  if (!file_exists(path)) error_stop(kErrorNotFound, 0, path);
  std::vector<GroundPoint> points = is_bin_file(path) ? read_binary(path) : read_text(path);
  for (GroundPoint& p : points) convert(p);
  return points;
}

}  // namespace tg::galeground
