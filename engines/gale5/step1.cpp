// step1: the simulated closest-approach parameters of every typhoon turned
// into a straight track near the station, stepped every ten minutes while the
// typhoon is within DSMAX of the station, and written to the time-history file.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/general.h"
#include "common/geodesy.h"
#include "common/paths.h"
#include "common/station_history.h"
#include "common/text.h"
#include "gale5/driver.h"
#include "gale5/input_checks.h"
#include "gale5/surface_wind.h"
#include "gale5/track.h"

namespace tg::gale5 {
namespace {

// Steps back from the closest approach, and forward along the track, at most.
constexpr int kMaxBackSteps = 10000;
// A track that stays near the station for this many records (no speed, or a
// position that is no longer a number) is cut off with an anomaly line.
constexpr int kMaxTrackRecords = 30000;

// A text file written whole through a buffer; a failed write is error stop 1.
class TextOut {
 public:
  bool open(const std::string& path) {
    path_ = path;
    f_ = std::fopen(path.c_str(), "wb");
    return f_ != nullptr;
  }
  std::string& buffer() { return buf_; }
  void flush_if_full() {
    if (buf_.size() >= (std::size_t{1} << 20)) flush();
  }
  void flush() {
    if (!f_) return;
    if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size())
      error_stop(kErrorNotFound, errno, path_);
    buf_.clear();
  }
  void close() {
    flush();
    if (f_ && std::fclose(f_) != 0) error_stop(kErrorNotFound, errno, path_);
    f_ = nullptr;
  }
  ~TextOut() {
    if (f_) std::fclose(f_);
  }

 private:
  std::FILE* f_ = nullptr;
  std::string path_;
  std::string buf_;
};

[[noreturn]] void read_error_row(const std::string& path, const LineReader& lines, int status,
                                 std::string_view why) {
  error_stop(
      kErrorRead, status,
      fmt::format("{} line {}{}{}", path, lines.line_number(), why.empty() ? "" : ": ", why));
}

struct ParameterFile {
  const char* folder;
  const char* stem;
  const char* label;
};

// The five values of a simulated parameter row: log10 dp, log10 rm,
// log10 c, direction / 100, distance / 400.
struct ParameterRow {
  float x[5];
};

// The rows of every typhoon the counts give, one row a line, each checked as
// step1 will use it: dp at most kMaxDp hPa, rm positive and at most kMaxRm
// km, c at most kMaxSpeed km/h, the direction within -360..720 degrees, a
// finite distance. A row that does not parse or is short, or a file that ends
// before the last typhoon: error stop 2 naming the file (and the line).
std::vector<ParameterRow> read_parameter_rows(LineReader& lines, const std::string& path,
                                              const std::vector<int32_t>& counts) {
  int64_t total = 0;
  for (int32_t n : counts) total += std::max(n, 0);
  std::vector<ParameterRow> rows;
  rows.reserve(static_cast<std::size_t>(std::min<int64_t>(total, int64_t{1} << 20)));
  FreeReader in(lines);
  for (int64_t k = 0; k < total; ++k) {
    ParameterRow r{};
    const int st = in.read_row(r.x[0], r.x[1], r.x[2], r.x[3], r.x[4]);
    if (st == kReadEnd) {
      error_stop(kErrorRead, st,
                 fmt::format("{}: the file ends after {} of the {} rows the typhoon counts give",
                             path, k, total));
    }
    if (st != kReadOk) read_error_row(path, lines, st, {});
    const float dp = std::pow(10.0f, r.x[0]);
    const float rm = std::pow(10.0f, r.x[1]);
    const float c = std::pow(10.0f, r.x[2]);
    const float theta = 100.0f * r.x[3];
    const float dmin = 400.0f * r.x[4];
    if (!(dp <= kMaxDp))
      read_error_row(path, lines, 0, fmt::format("dp {} hPa is above {}", dp, kMaxDp));
    if (!(rm > 0.0f && rm <= kMaxRm))
      read_error_row(path, lines, 0, fmt::format("rm {} km is not in 0 to {}", rm, kMaxRm));
    if (!(c <= kMaxSpeed))
      read_error_row(path, lines, 0, fmt::format("c {} km/h is above {}", c, kMaxSpeed));
    if (!(theta >= -360.0f && theta <= 720.0f))
      read_error_row(path, lines, 0, fmt::format("direction {} is not in -360 to 720", theta));
    if (!std::isfinite(dmin))
      read_error_row(path, lines, 0, fmt::format("distance {} km is not finite", dmin));
    rows.push_back(r);
  }
  return rows;
}

void track_anomaly(const std::string& log, const char* what, float c, int32_t year) {
  append_anomaly_line(log,
                      fmt::format("timehis Error {}, cc={}, year={}", what, fmt_f(c, 10, 5), year));
}

}  // namespace

void step1(const Gale5Run& run, const std::vector<int32_t>& counts,
           const std::string& time_history) {
  const Part5Parameters& p = run.p;
  const GeneralGroup& g = run.g;
  const std::string anomaly_log = run.work_folder + p.log_file;

  console(FreeLine() << "INITIALIZATION of parameters");
  console(FreeLine() << "sid? " << g.STATION_ID);
  const float dt = kTrackStep;

  console(FreeLine() << "calling goi3 ...");
  const StationRecordSp station = goi3(g.GOI_YY, g.GOI_MM, g.GOI_DD, g.STATION_ID);
  if (station.status != 1)
    error_stop(kErrorNotFound, 0, goi_station_file(g.OBSFILEPATH, g.STATION_ID));
  console(FreeLine() << trim(station.name));

  // The parameter file is chosen, opened and read before the time history
  // of an earlier run is replaced; the console shows the steps in the
  // designed order all the same.
  const auto print_selection = [] {
    console(FreeLine() << "Use (1) modified data (2) nonmodified data (3) nonODM data :");
  };
  static constexpr ParameterFile kFiles[] = {{kModifiedFolder, "drc-af", "(1) modified data"},
                                             {kModifiedFolder, "dprma", "(2) nonmodified data"},
                                             {kNonOdmFolder, "dprma", "(3) nonODM data"}};
  if (p.INPUT_FILE_TYPE < 1 || p.INPUT_FILE_TYPE > 3) {
    print_selection();
    console(FreeLine() << "Wrong selection!");
    error_stop(kErrorRead, 0, run.control_file);
  }
  const ParameterFile& which = kFiles[p.INPUT_FILE_TYPE - 1];
  const std::string param_name = run.R + which.folder + which.stem + run.sid + ".txt";
  const std::string param_path = find_path(param_name);
  const auto print_parameter_file = [&] {
    console(FreeLine() << "Open file " + param_path);
    console(FreeLine() << which.label);
  };
  LineReader param_lines;
  errno = 0;
  if (!file_exists(param_path) || !param_lines.open(param_path)) {
    print_selection();
    print_parameter_file();
    error_stop(kErrorNotFound, errno, param_name);
  }
  const std::vector<ParameterRow> rows = read_parameter_rows(param_lines, param_path, counts);

  TextOut out;
  errno = 0;
  if (!out.open(time_history)) error_stop(kErrorNotFound, errno, time_history);
  console(FreeLine() << "temporarily file created " << time_history);
  print_selection();
  print_parameter_file();

  const float slat = station.lat * kPiSingle / 180.0f;
  const float slon = station.lon * kPiSingle / 180.0f;
  console(FreeLine() << "Writing data to HDD ...");

  TextOut tyid;
  bool tyid_open = false;
  std::size_t next_row = 0;
  std::string& buf = out.buffer();
  for (int32_t y = 1; y <= p.SIMU_YEAR; ++y) {
    const int32_t n = counts[static_cast<std::size_t>(y - 1)];
    for (int32_t k = 1; k <= n; ++k) {
      // fort.321 lists every typhoon's year and number; the first typhoon
      // of the run starts it afresh.
      if (!tyid_open) {
        tyid_open = true;
        const std::string tyid_path = run.work_folder + kTyidFileName;
        errno = 0;
        if (!tyid.open(tyid_path)) error_stop(kErrorNotFound, errno, tyid_path);
      }
      tyid.buffer() += (FreeLine() << "tyid=" << y << k).str();
      tyid.buffer() += '\n';

      const float p_amb = normal_dev(1011.915f, 3.6028f);
      const float* x = rows[next_row++].x;
      const float dp = std::pow(10.0f, x[0]);
      const float rm = std::pow(10.0f, x[1]);
      const float c = std::pow(10.0f, x[2]);
      const float theta = 100.0f * x[3];
      const float dmin = 400.0f * x[4];
      const float heading = theta < 270.0f ? theta - 90.0f : theta - 450.0f;
      const float heading_rad = heading * kPiSingle / 180.0f;

      if (y >= 100000 || k >= 100) {
        out.close();
        tyid.close();
        throw Error::fatal({(FreeLine() << "error in tyID definition!Check!").str()});
      }

      // Closest approach: |dmin| across the track from the station, to the
      // right of the heading for dmin >= 0.
      float lat = slat, lon = slon;
      move_great_circle_rad(
          lat, lon, std::fabs(dmin),
          dmin >= 0 ? heading_rad - kPiSingle / 2.0f : heading_rad + kPiSingle / 2.0f);
      // Track start: back along the track to the last point within DSMAX.
      const float back = heading_rad + kPiSingle;
      for (int j = 1; j <= kMaxBackSteps; ++j) {
        float clat = lat, clon = lon;
        move_great_circle_rad(clat, clon, c * dt, back);
        if (sdistnc(clat, clon, slat, slon) / 1000.0f > p.DSMAX) break;
        lat = clat;
        lon = clon;
        if (j == kMaxBackSteps) {
          console(FreeLine() << "Error 10000" << c);
          track_anomaly(anomaly_log, "10000", c, y);
        }
      }
      // Forward from the start until the track leaves DSMAX or the typhoon fills.
      float lat_deg = lat * 180.0f / kPiSingle;
      float lon_deg = lon * 180.0f / kPiSingle;
      float t = 0.0f;
      for (int written = 0;; ++written) {
        if (track_ended(slat, slon, dp, lat_deg * kPiSingle / 180.0f, lon_deg * kPiSingle / 180.0f,
                        p_amb, p.DSMAX))
          break;
        if (!std::isfinite(lat_deg) || !std::isfinite(lon_deg)) {
          console(FreeLine() << "Error position" << c);
          track_anomaly(anomaly_log, "position", c, y);
          break;
        }
        if (written == kMaxTrackRecords) {
          console(FreeLine() << "Error 30000" << c);
          track_anomaly(anomaly_log, "30000", c, y);
          break;
        }
        write_track_record(buf, y, k, t, lat_deg, lon_deg, dp, rm, c, heading, p_amb, k);
        t += dt;
        move_great_circle(lat_deg, lon_deg, c, heading, dt);
        out.flush_if_full();
      }
      tyid.flush_if_full();
    }
  }
  out.close();
  tyid.close();
}

}  // namespace tg::gale5
