// Track selection: every typhoon of the database that had a point within RSIM
// km of the station with a central pressure of at most PC0 hPa.
#include <cmath>

#include <fmt/format.h>

#include "common/console.h"
#include "common/engine_frame.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "gale2/gale2.h"
#include "common/geodesy.h"
#include "common/paths.h"
#include "gale2/result_file.h"
#include "common/text.h"
#include "common/track_file.h"

namespace tg::gale2 {
namespace {

// The four-digit year of a list line's identifier: its first two characters
// (blanks ignored), 50-99 in the 1900s, the rest in the 2000s. False when
// they are not a number.
bool identifier_year(std::string_view raw, int32_t& year) {
  int32_t yy = 0;
  bool negative = false;
  for (std::size_t i = 0; i < 2 && i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == ' ' || c == '\t') continue;
    if (c == '-' && i == 0) {
      negative = true;
      continue;
    }
    if (c == '+' && i == 0) continue;
    if (c < '0' || c > '9') return false;
    yy = yy * 10 + (c - '0');
  }
  if (negative) yy = -yy;
  year = (yy >= 50 && yy <= 99) ? 1900 + yy : 2000 + yy;
  return true;
}

}  // namespace

void y2_0tpict(int32_t station_id, float rsim, float pc0, int32_t db_period_flag,
               int32_t db_period_begin, int32_t db_period_end, const std::string& work_folder,
               const std::string& list_path, const std::string& rdsct_path, const GeneralGroup& g) {
  const std::string sid = sid_text(station_id);

  ResultFile dxlog;
  dxlog.open_or_stop(work_folder + kDxLog);
  dxlog.line((FreeLine() << "output from compact-3--y2_0tpict").str());
  dxlog.line(fmt::format(" {:>3}{:>8}{:>8}{:>8}", "i", "dx", "pc(i)", "i_min"));

  // A missing list means a wrong database folder, not a quiet season.
  const std::string typ_list = rdsct_path + kTypList;
  LineReader list;
  if (!file_exists(typ_list) || !list.open(find_path(typ_list))) error_stop(kErrorNotFound, 0, typ_list);

  const StationPosition station = require_station_position(g);

  // The station row of the run's list; left out when the file cannot be opened.
  {
    ResultFile row;
    if (row.open(list_path, ResultFile::Mode::append)) {
      std::string text = fmt_i(station_id, 6, 6);
      text += ',';
      append_f(text, station.lat_deg, 11, 6);
      text += ',';
      append_f(text, station.lon_deg, 11, 6);
      for (const int32_t v : {station.yy, station.mm, station.dd}) {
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
  const double rsim_d = double(rsim);
  const double pc0_d = double(pc0);
  ResultFile fctl;
  fctl.open_or_stop(work_folder + "y2fctl" + sid);
  fctl.line((FreeLine() << "y2out" + sid).str());
  fctl.line((FreeLine() << station.lat_deg << "," << station.lon_deg).str());
  fctl.line((FreeLine() << rsim_d << "," << pc0_d).str());
  const double st_lat = station.lat_deg * kTrackPi / 180.0;
  const double st_lon = station.lon_deg * kTrackPi / 180.0;

  ResultFile rsim_time;
  rsim_time.open_or_stop(work_folder + "rsim_time" + sid + ".txt");

  const TrackFolder database(rdsct_path);
  Track track;
  std::string row;
  std::string line;
  while (list.next(line)) {
    const std::string_view raw = std::string_view(line).substr(0, std::min<std::size_t>(4, line.size()));
    const std::string identifier = typhoon_identifier(line);
    if (db_period_flag == 1 && trim_right(raw).size() >= 2) {
      int32_t year = 0;
      if (!identifier_year(raw, year)) error_stop(kErrorRead, kReadBadValue, typ_list);
      if (year < db_period_begin || year > db_period_end) continue;
    }

    const std::string path = database.track_path(identifier);
    if (read_track(path, track) != TrackRead::ok) continue;

    int32_t flag = -1;
    const bool traced = track.header.yy == 68 && track.header.id == 10;
    for (std::size_t i = 0; i < track.points.size(); ++i) {
      const TrackPoint& p = track.points[i];
      const double d = ddistnc(p.cn, p.ce, st_lat, st_lon) / 1000.0;
      if (d <= rsim_d && p.pc <= pc0_d) {
        flag = 1;
        row.clear();
        append_i(row, track.header.yy, 2);
        row += ',';
        append_i(row, p.mm, 2);
        row += ',';
        append_i(row, p.dd, 2);
        row += ',';
        append_f(row, p.hh, 4, 1);
        row += ',';
        append_f(row, p.pc, 10, 2);
        row += ',';
        append_f(row, d, 10, 2);
        row += ',';
        rsim_time.line(row);
      }
      if (traced) {
        row.clear();
        append_i(row, int64_t(i + 1), 4);
        append_f(row, d, 10, 2);
        append_f(row, p.pc, 10, 2);
        append_i(row, flag, 3);
        dxlog.line(row);
      }
    }
    if (flag == 1) fctl.line(trim_right(path));
  }

  rsim_time.close();
  fctl.close();
  dxlog.close();
}

}  // namespace tg::gale2
