#include "galeground/annual_max_wind.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "galeground/calwv.h"
#include "common/console.h"
#include "common/control_value.h"
#include "common/engine_frame.h"
#include "common/error_stop.h"
#include "common/random.h"
#include "common/free_format.h"
#include "common/general.h"
#include "common/geodesy.h"
#include "galeground/ground_rows.h"
#include "galeground/ground_track.h"
#include "common/paths.h"
#include "galeground/result_file.h"
#include "common/station_history.h"
#include "common/text.h"
#include "common/track_file.h"
#include "galeground/typhoon_list.h"
#include "galeground/vground_parameters.h"

namespace tg::galeground {

namespace {

constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr double kValidDistance = 500000.0;  // m
constexpr double kCalwvRoughness = double(0.01f);
constexpr double kSpeedFieldLimit = 1.0e5;   // m/s, the largest a F12.5 field shows
constexpr double kHeightFieldLimit = 1.0e8;  // m, the largest a F15.6 field shows

struct Site {
  double lat = 0;  // radians
  double lon = 0;
  double height = 0;
};

// ensure_folder of `parent` + `name`, returning the folder in the spelling
// it has on disk (an earlier run may have made it under another case).
std::string result_folder(const std::string& parent, const std::string& name) {
  const std::string folder = parent + name;
  ensure_folder(folder);
  return with_trailing_slash(find_path(folder));
}

}  // namespace

void annual_max_wind(const std::string& work_folder, const std::string& y2out_path,
                     const std::string& rdsct_path, const std::string& part3_result_path,
                     const GeneralGroup& g, const VgroundParameters& p, const std::string& control_file) {
  const std::string sid = trim(station_id_text(g.STATION_ID));

  const std::string anmax_folder = result_folder(result_folder(part3_result_path, kAnmaxFolder), sid + "/");
  const std::string each_folder = result_folder(result_folder(part3_result_path, kEachTyphoonFolder), sid + "/");

  // Every input is read and checked, and every wind computed, before the
  // first result file is replaced: a run that stops leaves an earlier run's
  // results as they were.
  const std::vector<ListedTyphoon> list = read_typhoon_list(y2out_path + "y2out" + sid);
  // The list runs in year order: a first year past its last writes no row.
  if (p.FITTING_YEAR_BEGIN > list.back().year) {
    control_value_stop(control_file, "FITTING_YEAR_BEGIN", "after the last year of " + y2out_path + "y2out" + sid);
  }

  // A station the history does not hold stops the run (code 1) instead of
  // placing the site at 0N 0E with rows of zeros.
  const StationPosition station = require_station_position(g);
  const Site site{station.lat_deg * kDegToRad, station.lon_deg * kDegToRad, station.height};
  console(FreeLine() << site.lat << site.lon);
  console(FreeLine() << goi3_dp(g.GOI_YY, g.GOI_MM, g.GOI_DD, g.STATION_ID).name);

  // Height above the displacement plane; Z0 enters nothing else. The power
  // law of the surface wind needs it above the plane.
  const double displacement = 8.55 * std::pow(p.Z0, 0.86);
  const double z = (p.OZ > 0 ? p.OZ : site.height) - displacement;
  if (!(z > 0)) {
    control_value_stop(control_file, p.OZ > 0 ? "OZ" : "Z0",
                       "the displacement height 8.55*Z0**0.86 reaches the site height");
  }

  const TrackFolder tracks(rdsct_path);
  std::vector<std::string> track_paths(list.size());
  std::vector<std::vector<GroundPoint>> track_points(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    track_paths[i] = tracks.track_path(list[i].yyid);
    track_points[i] = read_ground_track(track_paths[i]);
  }

  // The winds of every point with dp and rm, in list and track order: each
  // such point takes its random draw, near or far.
  std::vector<std::vector<PointWind>> winds(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    console(FreeLine() << list[i].yyid);
    const std::vector<GroundPoint>& track = track_points[i];
    winds[i].resize(track.size());
    for (std::size_t j = 0; j < track.size(); ++j) {
      const GroundPoint& q = track[j];
      PointWind& w = winds[i][j];
      w.distance = ddistnc(q.lat, q.lon, site.lat, site.lon);
      if (!(q.dp > 0 && q.rm > 0)) continue;
      const CalwvResult r = calwv({site.lat, site.lon, q.lat, q.lon, q.dp, q.rm, q.c, q.heading, z,
                                   kCalwvRoughness});
      w.ug = r.ug;
      w.ug_dir = r.ug_dir * kRadToDeg;
      w.us = r.us;
      w.us_dir = r.us_dir * kRadToDeg;
      w.usn = r.usn;
      w.usn_dir = r.usn_dir * kRadToDeg;
      w.zgy = r.zg + displacement;
      // Every value must be a number its fixed fields can show (speeds in
      // F12.5, the gradient height in F15.6): never asterisks or nan.
      const bool shown = std::fabs(w.ug) < kSpeedFieldLimit && std::fabs(w.us) < kSpeedFieldLimit &&
                         std::fabs(w.usn) < kSpeedFieldLimit && std::fabs(w.zgy) < kHeightFieldLimit &&
                         std::isfinite(w.ug_dir) && std::isfinite(w.us_dir) && std::isfinite(w.usn_dir);
      if (!shown) {
        error_stop(kErrorInternal, 0,
                   fmt::format("ERROR wind out of range (calwv) in {}, point {}", track_paths[i], j + 1));
      }
    }
  }

  ResultFile z1log, anmax, tymax;
  z1log.create(work_folder + "z1log.txt");
  z1log.line((FreeLine() << "output from vground5--cal_kaku").str());
  z1log.line(z1log_columns());
  anmax.create(anmax_folder + "anmax_" + sid + ".txt");
  anmax.line((FreeLine() << kAnmaxTitle).str());
  anmax.line(anmax_columns());
  tymax.create(anmax_folder + "tymax_" + sid + ".txt");
  tymax.line((FreeLine() << kAnmaxTitle).str());
  tymax.line(tymax_columns());

  ResultFile dir_out, all_typhoon;
  dir_out.create(each_folder + "Ug" + sid + "_dir_out.txt");
  dir_out.line((FreeLine() << kDirOutTitle).str());
  all_typhoon.create(each_folder + sid + "_all_typhoon.txt");
  all_typhoon.line(kAllTyphoonTitle);

  AnnualRows years(p.FITTING_YEAR_BEGIN);
  YearMax year_max;
  auto close_year = [&](int32_t year) {
    for (const std::string& row : years.close_year(year, year_max)) anmax.line(row);
    year_max = YearMax{};
  };

  int32_t ordinal = 0;  // typhoons with a valid point so far
  for (std::size_t i = 0; i < list.size(); ++i) {
    const ListedTyphoon& t = list[i];
    DirectedMax ug_max, us_max;
    if (i > 0 && t.yy != list[i - 1].yy) close_year(list[i - 1].year);

    const std::vector<GroundPoint>& track = track_points[i];
    const int32_t year_index = t.yy - list.front().yy + 1 + (t.yy < list.front().yy ? 100 : 0);

    // The valid points, in track order.
    std::vector<std::size_t> valid;
    for (std::size_t j = 0; j < track.size(); ++j) {
      const GroundPoint& q = track[j];
      const PointWind& w = winds[i][j];
      if (!(q.dp > 0 && q.rm > 0) || w.distance > kValidDistance) continue;
      valid.push_back(j);
      ug_max.offer(w.ug, w.ug_dir);
      us_max.offer(w.us, w.us_dir);
      year_max.ug.offer(w.ug, w.ug_dir);
      year_max.us.offer(w.us, w.us_dir);
      if (w.usn >= year_max.usn) year_max.usn = w.usn;
      dir_out.line(dir_out_row(year_index, t.yyid, w));
    }
    tymax.line(tymax_row(t.yyid, ug_max, us_max));

    ResultFile each;
    each.create(each_folder + sid + "_" + t.yyid + ".txt");
    if (!track.empty()) each.line(kTyphoonFileTitle);
    if (!valid.empty()) ++ordinal;
    std::string minutes = "00";
    for (std::size_t j : valid) {
      const std::string time = time_text(track[j], minutes);
      const int32_t index = int32_t(j + 1);
      each.line(typhoon_file_row(index, track[j], winds[i][j], time));
      all_typhoon.line(all_typhoon_row(ordinal, t.id, index, track[j], winds[i][j], time));
    }
    each.close();
  }
  close_year(list.back().year);

  z1log.close();
  anmax.close();
  tymax.close();
  dir_out.close();
  all_typhoon.close();
}

int vground_main(int argc, char** argv) {
  VgroundParameters p;
  return start_engine(argc, argv, {"GaleGround.tvi", GroupSearch::from_start}, vground_group_spec(p), [&](EngineFrame& frame) {
    check_vground_parameters(p, frame.control_file);
    GeneralGroup& g = frame.general;
    // All four are normalised before the first is tested. A key left blank
    // names no folder and fails its test.
    for (std::string* key : {&g.OBSFILEPATH, &g.Y2OUTPATH, &g.RDSCTPATH, &p.PART3_RESULTPATH})
      normalise_folder_key(*key);
    for (std::string* key : {&g.OBSFILEPATH, &g.Y2OUTPATH, &g.RDSCTPATH, &p.PART3_RESULTPATH})
      require_folder(*key);

    load_station_history(g);
    init_random(g.IS_UNI_SEED_RANDOM, g.UNI_SEED);
    annual_max_wind(frame.work_folder, g.Y2OUTPATH, g.RDSCTPATH, p.PART3_RESULTPATH, g, p, frame.control_file);
  });
}

}  // namespace tg::galeground
