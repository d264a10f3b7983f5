/*
 * Turns a typhoon track, kept as comma-separated text or as packed binary, into one TrackRecord.
 * Both readers gather into a local record, pass each point through SplitHour for its time and
 * PointInRange for its limits, and move the result to the caller as the last step, so a refused
 * file changes nothing. The text reader starts from a fresh record, the binary reader from a copy
 * of the caller's. Where the form is unknown, IsBinaryTrackFile has to be asked first, since
 * neither reader tries the other form.
 */
#include "gui/foundation/core/results/best_track_file.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>
#include <sys/stat.h>

#include "common/binary_io.h"
#include "common/paths.h"
#include "common/text.h"
#include "common/track_file.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {

namespace {

constexpr std::size_t kMarkerBytes = 4;
constexpr std::size_t kHeaderBytes = 9 * 4;
// A point takes 40 bytes, and marker and header together take 40 as well, so a track of 3 points
// is a file of exactly 160 bytes.
constexpr std::size_t kPointBytes = 2 * 4 + 8 * 4;

// What the closest-approach engine accepts of a track, so that a track it
// refuses is not drawn as if it were sound: year and number two digits each,
// a point on the calendar and the globe with sized values.
bool HeaderInRange(int year, int number) {
  return year >= 0 && year <= 99 && number >= 0 && number <= 99;
}
// The first four values go to the check as dp, rm, cc and dir; later ones are not checked. The
// hour comes in apart from p, which holds it rounded to a minute: 23.995 is stored as 24:00, while
// the check must see the 23.995 of the file.
bool PointInRange(const TrackPoint& p, double hour) {
  tg::TrackPoint q;
  q.mm = p.month;
  q.dd = p.day;
  q.hh = hour;
  q.cn = p.latitude;
  q.ce = p.longitude;
  q.pc = p.pc;
  q.dp = p.value[0];
  q.rm = p.value[1];
  q.cc = p.value[2];
  q.dir = p.value[3];
  return tg::track_point_in_range(q);
}

// The comma-separated fields of a line by position: an empty field keeps its
// place.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    // At the last field comma is npos and the length runs far past the line, which substr cuts to
    // the line's end. A trailing comma yields one more, empty field: "a,," gives three.
    fields.push_back(tg::trim(line.substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return fields;
}

bool ReadBytes(const std::string& path, std::string& bytes) {
  const std::string found = tg::find_path(path);
  struct stat st;
  return ::stat(found.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         tg::read_file_bytes(found, bytes);
}

}  // namespace

bool ReadTrackTextFile(TrackRecord& record, const std::string& path, ErrorSlot error) {
  tg::LineReader reader;
  if (!OpenWholeTable(path, reader, false, error)) return false;
  TrackRecord read;
  std::string line;
  std::size_t number = 0;
  // The values of one line; an empty field reads 0 in its own place.
  std::vector<double> v;
  const auto values = [&](const std::vector<std::string>& f) {
    v.clear();
    for (std::size_t i = 0; i < f.size(); ++i) {
      const std::optional<double> x =
          f[i].empty() ? std::optional<double>(0.0) : ParseFiniteReal(f[i]);
      if (!x)
        return FailAtLine(error, path, fmt::format("value {} = {} is not a number", i + 1, f[i]),
                          number);
      v.push_back(*x);
    }
    return true;
  };
  // A whole number that fits an int: month, day, year, count.
  const auto whole = [&](std::size_t i, int& field) {
    // The limit of 2.0e9 lies below the largest 32-bit int, 2147483647, so the cast cannot
    // overflow. The caller must have made sure that v reaches index i.
    if (v[i] != std::trunc(v[i]) || std::fabs(v[i]) > 2.0e9)
      return FailAtLine(error, path,
                        fmt::format("value {} = {} is not a whole number", i + 1, v[i]), number);
    field = static_cast<int>(v[i]);
    return true;
  };
  int declared = 0;
  bool header = false;
  while (reader.next(line)) {
    if (tg::trim(line).empty()) continue;
    // Set before anything is parsed, because both lambdas report the line through this variable.
    number = reader.line_number();
    std::vector<std::string> f = Fields(line);
    if (!header) {
      // Year and number; the count (not used: the points are the lines),
      // start and end may be left out and keep their defaults, values after
      // the ninth are not read.
      header = true;
      if (f.size() < 2)
        return FailAtLine(error, path,
                          fmt::format("a header of {} values where the file takes year and number",
                                      f.size()),
                          number);
      // Cuts surplus fields but never pads, so text after the ninth cannot fail the file and a
      // short header still shows by its size which values it lacks.
      f.resize(std::min<std::size_t>(f.size(), 9));
      if (!values(f) || !whole(0, read.year) || !whole(1, read.number)) return false;
      if (v.size() > 2 && (!whole(2, declared) || declared < 0))
        return FailAtLine(error, path, fmt::format("the point count {} is negative", v[2]),
                          number);
      if ((v.size() > 3 && !whole(3, read.startMonth)) ||
          (v.size() > 4 && !whole(4, read.startDay)) || (v.size() > 6 && !whole(6, read.endMonth)) ||
          (v.size() > 7 && !whole(7, read.endDay)))
        return false;
      if (v.size() > 5) SplitHour(v[5], read.startHour, read.startMinute);
      if (v.size() > 8) SplitHour(v[8], read.endHour, read.endMinute);
      if (!HeaderInRange(read.year, read.number))
        return FailAtLine(error, path,
                          fmt::format("year {} or number {} is not two digits", read.year,
                                      read.number),
                          number);
      // Two digits each, as just checked, keep the number out of the year's places: year 51 and
      // number 1 give 5101, year 0 and number 12 give 12.
      read.id = read.year * 100 + read.number;
      continue;
    }
    // Month, day, hour, latitude, longitude and central pressure, then up to
    // eight further values; values after the fourteenth are not read.
    if (f.size() < 6)
      return FailAtLine(error, path,
                        fmt::format("a point of {} values where the file takes 6 to 14", f.size()),
                        number);
    // Fourteen fields less the six fixed ones leave eight, so k - 6 in the loop below stays within
    // 0 to 7.
    f.resize(std::min<std::size_t>(f.size(), 14));
    TrackPoint p;
    if (!values(f) || !whole(0, p.month) || !whole(1, p.day)) return false;
    SplitHour(v[2], p.hour, p.minute);
    p.latitude = v[3];
    p.longitude = v[4];
    p.pc = v[5];
    for (std::size_t k = 6; k < v.size(); ++k) p.value[k - 6] = v[k];
    if (!PointInRange(p, v[2]))
      return FailAtLine(error, path, "a point off the calendar or the globe", number);
    read.points.push_back(p);
  }
  record = std::move(read);
  return true;
}

bool ReadTrackBinaryFile(TrackRecord& record, const std::string& path, ErrorSlot error) {
  std::string bytes;
  if (!ReadBytes(path, bytes)) return FailOpen(error, path);
  // Records count from 1: the header, then one per point.
  const auto refuse = [&](const std::string& detail, std::size_t recordNo) {
    return FailAtLine(error, path, detail, recordNo);
  };
  if (bytes.size() < kMarkerBytes + kHeaderBytes)
    return refuse(fmt::format("the header holds {} of {} bytes: the file is cut", bytes.size(),
                              kMarkerBytes + kHeaderBytes),
                  1);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  int32_t h[9];
  for (int i = 0; i < 9; ++i) h[i] = tg::load_le_i32(data + kMarkerBytes + 4 * i);
  const int32_t n = h[2];
  // Has to come before the casts to size_t, where a negative count would turn into a huge one.
  if (n < 0) return refuse(fmt::format("the point count {} is negative", n), 1);
  const std::size_t at = kMarkerBytes + kHeaderBytes;
  // The division drops a partial point: 130 bytes after the header hold 3 whole ones, so a count
  // of 4 is refused at record 5, the first incomplete one. Bounding n by this also keeps n *
  // kPointBytes within the file's size.
  const std::size_t whole = (bytes.size() - at) / kPointBytes;
  if (static_cast<std::size_t>(n) > whole)
    return refuse(
        fmt::format("{} track points declared, {} whole in the file: the file is cut", n, whole),
        whole + 2);
  // Bytes after the count's points: the count would drop data.
  if (bytes.size() != at + static_cast<std::size_t>(n) * kPointBytes)
    return refuse(fmt::format("{} bytes after the {} declared track points", 
                              bytes.size() - at - static_cast<std::size_t>(n) * kPointBytes, n),
                  static_cast<std::size_t>(n) + 2);
  if (!HeaderInRange(h[0], h[1]))
    return refuse(fmt::format("year {} or number {} is not two digits", h[0], h[1]), 1);

  // Copied from the caller to keep the minutes. Points already in it would stay in front of those
  // read, which is why it must come in its default state.
  TrackRecord read = record;
  read.year = h[0];
  read.number = h[1];
  read.startMonth = h[3];
  read.startDay = h[4];
  read.startHour = h[5];
  read.endMonth = h[6];
  read.endDay = h[7];
  read.endHour = h[8];
  read.id = read.year * 100 + read.number;
  read.points.reserve(read.points.size() + static_cast<std::size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    const unsigned char* q = data + at + static_cast<std::size_t>(k) * kPointBytes;
    float f[8];
    for (int v = 0; v < 8; ++v) {
      f[v] = tg::load_le_f32(q + 8 + 4 * v);
      // Tested before SplitHour, since casting a NaN or infinite hour to int is undefined. Month
      // and day are values 1 and 2, which makes the first float value 3.
      if (!std::isfinite(f[v]))
        return refuse(fmt::format("value {} of point {} is not a finite number", v + 3, k + 1),
                      static_cast<std::size_t>(k) + 2);
    }
    TrackPoint p;
    p.month = tg::load_le_i32(q);
    p.day = tg::load_le_i32(q + 4);
    SplitHour(static_cast<double>(f[0]), p.hour, p.minute);
    p.latitude = static_cast<double>(f[1]);
    p.longitude = static_cast<double>(f[2]);
    p.pc = static_cast<double>(f[3]);
    // The file has four of the eight further values; the rest stay as TrackPoint initializes them.
    for (int v = 0; v < 4; ++v) p.value[v] = static_cast<double>(f[4 + v]);
    if (!PointInRange(p, static_cast<double>(f[0])))
      return refuse(fmt::format("point {} is off the calendar or the globe", k + 1),
                    static_cast<std::size_t>(k) + 2);
    read.points.push_back(p);
  }
  record = std::move(read);
  return true;
}

bool IsBinaryTrackFile(const std::string& path) {
  std::string bytes;
  if (!ReadBytes(path, bytes)) return false;
  // The length 4 is passed because the string would otherwise end before its zero byte.
  return bytes.size() >= kMarkerBytes &&
         bytes.compare(0, kMarkerBytes, std::string("BIN\0", 4)) == 0;
}

}  // namespace tg::gui
