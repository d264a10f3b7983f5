// Track selection: every typhoon of the database that had a point within RSIM
// km of the station with a central pressure of at most PC0 hPa.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include <fmt/format.h>

#include "common/console.h"
#include "common/control_value.h"
#include "common/engine_frame.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/geodesy.h"
#include "common/paths.h"
#include "common/text.h"
#include "common/track_file.h"
#include "gale2/gale2.h"
#include "gale2/part2_parameters.h"
#include "gale2/result_file.h"

namespace tg::gale2 {
namespace {

// The four-digit year of a list line's identifier, from the first two
// characters of the line (a leading blank ignored; the line's identifier is
// digits): 50-99 in the 1900s, the rest in the 2000s.
int32_t identifier_year(std::string_view raw) {
  int32_t yy = 0;
  for (std::size_t i = 0; i < 2 && i < raw.size(); ++i) {
    if (raw[i] >= '0' && raw[i] <= '9') yy = yy * 10 + (raw[i] - '0');
  }
  return (yy >= 50 && yy <= 99) ? 1900 + yy : 2000 + yy;
}

[[noreturn]] void list_stop(const LineReader& list, int status) {
  error_stop(kErrorRead, status, list.name(), std::max<int64_t>(1, int64_t(list.line_number())));
}

}  // namespace

TrackSelection select_tracks(const GeneralGroup& g, const Part2Parameters& p,
                             const std::string& rdsct_path, const std::string& control_file) {
  TrackSelection s;
  // A missing list means a wrong database folder, not a quiet season.
  const std::string typ_list = rdsct_path + kTypList;
  LineReader list;
  if (!file_exists(typ_list) || !list.open(find_path(typ_list)))
    error_stop(kErrorNotFound, 0, typ_list);

  const StationPosition station = require_station_position(g);
  s.lat_deg = station.lat_deg;
  s.lon_deg = station.lon_deg;
  s.yy = station.yy;
  s.mm = station.mm;
  s.dd = station.dd;
  const double st_lat = station.lat_deg * kTrackPi / 180.0;
  const double st_lon = station.lon_deg * kTrackPi / 180.0;
  // The thresholds as the doubles the second step reads back from y2fctl<sid>.
  const double rsim = double(p.RSIM);
  const double pc0 = double(p.PC0);

  const TrackFolder database(rdsct_path);
  Track track;
  std::string row;
  std::string line;
  bool listed = false;     // a typhoon line seen
  bool in_period = false;  // a typhoon line read
  // A typhoon listed twice word for word would be counted twice (line text
  // -> its first line).
  std::unordered_map<std::string, std::size_t> seen;
  while (list.next(line)) {
    if (trim(line).empty()) continue;
    listed = true;
    if (const auto [it, added] = seen.try_emplace(trim(line), list.line_number()); !added) {
      error_stop(kErrorRead, 0,
                 fmt::format("{}: the same record as line {}", list.name(), it->second),
                 int64_t(list.line_number()));
    }
    const std::string_view raw =
        std::string_view(line).substr(0, std::min<std::size_t>(4, line.size()));
    const std::string identifier = typhoon_identifier(line);
    // The identifier names the track file: digits only.
    if (identifier.empty() || identifier.find_first_not_of("0123456789") != std::string::npos) {
      list_stop(list, kReadBadValue);
    }
    if (p.DB_PERIOD_FLAG == 1 && trim_right(raw).size() >= 2) {
      const int32_t year = identifier_year(raw);
      if (year < p.DB_PERIOD_BEGIN || year > p.DB_PERIOD_END) continue;
    }
    in_period = true;

    const std::string path = database.track_path(identifier);
    read_track(path, track);

    int32_t flag = -1;
    const bool traced = track.header.yy == 68 && track.header.id == 10;
    for (std::size_t i = 0; i < track.points.size(); ++i) {
      const TrackPoint& q = track.points[i];
      const double d = ddistnc(q.cn, q.ce, st_lat, st_lon) / 1000.0;
      if (d <= rsim && q.pc <= pc0) {
        flag = 1;
        row.clear();
        append_i(row, track.header.yy, 2);
        row += ',';
        append_i(row, q.mm, 2);
        row += ',';
        append_i(row, q.dd, 2);
        row += ',';
        append_f(row, q.hh, 4, 1);
        row += ',';
        append_f(row, q.pc, 10, 2);
        row += ',';
        append_f(row, d, 10, 2);
        row += ',';
        s.rsim_rows.push_back(row);
      }
      if (traced) {
        row.clear();
        append_i(row, int64_t(i + 1), 4);
        append_f(row, d, 10, 2);
        append_f(row, q.pc, 10, 2);
        append_i(row, flag, 3);
        s.dxlog_rows.push_back(row);
      }
    }
    if (flag == 1) s.tracks.push_back(trim_right(path));
  }
  // A list without a typhoon, or a period without one, selects nothing
  // because nothing was looked at: that is no empty season.
  if (!listed) list_stop(list, kReadEnd);
  if (!in_period)
    control_value_stop(control_file, "DB_PERIOD_BEGIN",
                       "no typhoon of " + typ_list + " in the period");
  return s;
}

void y2_0tpict(const TrackSelection& s, int32_t station_id, float rsim, float pc0,
               const std::string& work_folder, const std::string& list_path) {
  const std::string sid = sid_text(station_id);

  ResultFile dxlog;
  dxlog.open_or_stop(work_folder + kDxLog);
  dxlog.line((FreeLine() << "output from compact-3--y2_0tpict").str());
  dxlog.line(fmt::format(" {:>3}{:>8}{:>8}{:>8}", "i", "dx", "pc(i)", "i_min"));

  // The station row of the run's list; left out when the file cannot be opened.
  {
    ResultFile row;
    if (row.open(list_path, ResultFile::Mode::append)) {
      std::string text = fmt_i(station_id, 6, 6);
      text += ',';
      append_f(text, s.lat_deg, 11, 6);
      text += ',';
      append_f(text, s.lon_deg, 11, 6);
      for (const int32_t v : {s.yy, s.mm, s.dd}) {
        text += ',';
        append_i(text, v, 5);
      }
      row.line(text);
      row.close();
    }
  }

  console(FreeLine() << "rsim = " << rsim);
  console(FreeLine() << "pc0  = " << pc0);

  // The thresholds are passed on as the doubles this step compares with, so
  // that the second step selects by exactly the same values.
  ResultFile fctl;
  fctl.open_or_stop(work_folder + "y2fctl" + sid);
  fctl.line((FreeLine() << "y2out" + sid).str());
  fctl.line((FreeLine() << s.lat_deg << "," << s.lon_deg).str());
  fctl.line((FreeLine() << double(rsim) << "," << double(pc0)).str());
  for (const std::string& path : s.tracks) fctl.line(path);

  ResultFile rsim_time;
  rsim_time.open_or_stop(work_folder + "rsim_time" + sid + ".txt");
  for (const std::string& row : s.rsim_rows) rsim_time.line(row);
  for (const std::string& row : s.dxlog_rows) dxlog.line(row);

  rsim_time.close();
  fctl.close();
  dxlog.close();
}

}  // namespace tg::gale2
