// Gale2's driver and its two steps: the selection of typhoons that came near
// the station, then their closest-approach records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/general.h"

namespace tg::gale2 {

struct Part2Parameters;

// The process entry: engine frame, folder checks, station history, driver;
// returns the exit code.
int part2_main(int argc, char** argv);

// The driver: the selection is read and checked, then y2fctl_list.txt,
// then the two steps. Folders end in '/'; `control_file` is named by the
// errors of control values that the data cannot use.
void run_compact(const GeneralGroup& g, const Part2Parameters& p, const std::string& work_folder,
                 const std::string& rdsct_path, const std::string& y2out_path, const std::string& control_file);

// What the selection step finds, gathered before any file is written.
struct TrackSelection {
  double lat_deg = 0, lon_deg = 0;  // station position at the GENERAL date
  int32_t yy = 0, mm = 0, dd = 0;   // date of the station-history record used
  std::vector<std::string> tracks;  // track paths of the selected typhoons, in list order
  std::vector<std::string> rsim_rows;   // rows of rsim_time<sid>.txt
  std::vector<std::string> dxlog_rows;  // point rows of dxlog.txt
};

// Reads the station position, typ_list.txt and every listed track of the
// period, and selects the typhoons with a point within RSIM km of the station
// at a central pressure of at most PC0 hPa. Writes nothing. Error stop 1 for
// a missing list, track or station file; error stop 2 naming the file and
// the line for a blank list, a line whose identifier is not digits and every
// damage of a station or track file; error stop 2 naming the control file
// and DB_PERIOD_BEGIN when the period holds no listed typhoon.
TrackSelection select_tracks(const GeneralGroup& g, const Part2Parameters& p, const std::string& rdsct_path,
                             const std::string& control_file);

// Track selection: writes y2fctl<sid>, rsim_time<sid>.txt, dxlog.txt and the
// station row of y2fctl_list.txt from what select_tracks found.
void y2_0tpict(const TrackSelection& s, int32_t station_id, float rsim, float pc0, const std::string& work_folder,
               const std::string& list_path);

// Closest-approach records of the tracks listed in y2fctl<sid>: writes
// y2out<sid> in y2out_path and fort.700 in the work folder, both once every
// listed track has been read and every record formed. A record field that
// its fixed field cannot show stops the run (code 2, naming the track)
// before anything is written.
void y2_4tpicd8mte2d3d(int32_t station_id, const std::string& work_folder, const std::string& y2out_path);

// The station text without blanks ("101").
std::string sid_text(int32_t station_id);

inline constexpr const char* kListFile = "y2fctl_list.txt";
inline constexpr const char* kDxLog = "dxlog.txt";
inline constexpr const char* kTrace700 = "fort.700";

}  // namespace tg::gale2
