// Typhoon track files of the typhoon database: "y<id>.txt" (free-format text)
// or "y<id>.dat" (binary, "BIN" marker), each one TrackHeader followed by
// TrackPoint records: the header's count of them in the binary form, one a
// line in the text form.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tg {

inline constexpr double kTrackPi = 3.141592653589793;

struct TrackHeader {
  int32_t yy = 0;  // two-digit year
  int32_t id = 0;  // number within the year
  int32_t n = 0;   // number of points that follow
  std::array<int32_t, 6> extra{};
};

// One point; the defaults are those a text point keeps for values not given.
struct TrackPoint {
  int32_t mm = 0;
  int32_t dd = 0;
  double hh = 0;   // decimal hour
  double cn = 0;   // latitude: degrees in the file, radians after read_track
  double ce = 0;   // longitude: likewise
  double pc = 0;   // central pressure, hPa
  double dp = -1;  // central pressure depth, -1 when not known
  double rm = -1;  // radius of maximum wind, -1 when not known
  double cc = 0;   // translation speed, 0 when not known
  double dir = 0;  // direction of motion, degrees
};

struct Track {
  TrackHeader header;
  std::vector<TrackPoint> points;  // points[k - 1] is point k, k = 1..n
};

// The database's list of typhoons.
inline constexpr const char* kTypList = "typ_list.txt";

// The identifier of a typ_list.txt line: its first four characters, leading
// blanks removed and trailing blanks cut.
std::string typhoon_identifier(std::string_view list_line);

// database folder + "y" + identifier + ".txt"; the ".dat" name when no text
// file exists.
std::string track_path(const std::string& db_folder, std::string_view identifier);
// The same choice for many identifiers of one database folder: the folder is
// listed once, so that a database of thousands of files is not searched
// name by name for every track.
class TrackFolder {
 public:
  explicit TrackFolder(std::string db_folder);
  std::string track_path(std::string_view identifier) const;

 private:
  bool has_file(const std::string& name) const;
  std::string folder_;
  std::unordered_map<std::string, bool> names_;  // upper-case name -> is a regular file
  bool listed_ = false;
};

// `path` itself when a file of that name exists; otherwise the same path with
// its ending replaced by ".dat".
std::string track_path_or_binary(const std::string& path);

// What read_track accepts of a point; every value outside stops the run.
// Month, day and hour lie on the calendar (0 is the text form's "not given"),
// latitude and longitude on the globe, the central pressure is not negative,
// and every other real is finite and smaller than kTrackValueLimit in size:
// larger values are no measurement and would overflow the record fields
// that the steps write them into.
inline constexpr double kTrackValueLimit = 1.0e4;
inline bool track_point_in_range(const TrackPoint& p) {
  const auto within = [](double v, double lo, double hi) {
    return v >= lo && v <= hi;
  };  // false for NaN
  const auto sized = [](double v) { return std::fabs(v) < kTrackValueLimit; };
  return p.mm >= 0 && p.mm <= 12 && p.dd >= 0 && p.dd <= 31 && within(p.hh, 0.0, 24.0) &&
         within(p.cn, -90.0, 90.0) && within(p.ce, -180.0, 360.0) && p.pc >= 0.0 &&
         p.pc < kTrackValueLimit && sized(p.dp) && sized(p.rm) && sized(p.cc) && sized(p.dir);
}

// Reads one track; the form is taken from the file's first bytes ("BIN").
// Latitudes and longitudes come back in radians (degrees * pi / 180).
// Nothing is skipped: a file that does not exist (or is a folder) is error
// stop 1 naming it; every damage is error stop 2 naming the file and the
// line (text) or the point (binary):
// - text: a header without year and number, a point row that is short or
//   holds a value that is not a number (a row never continues on the next
//   line; '/' ends a row early and the values not given keep their
//   defaults), a negative count; the points are the file's lines, whatever
//   count the header gives, and a last line without its line end is whole;
// - binary: a negative count, a length that is not that of the count's
//   points (short, cut or longer);
// - both: a header year or number outside 0-99, a point value outside
//   track_point_in_range.
void read_track(const std::string& path, Track& track);

}  // namespace tg
