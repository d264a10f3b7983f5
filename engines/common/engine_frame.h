// The start-up and end sequence shared by the typhoon engines: defaults,
// control file and work folder from argument 1, GENERAL and the engine's own
// group, folder checks, station history and random seeding.
// An engine's main program, in order: set_general_defaults and its own group
// defaults; start_engine; normalise/require/create its folder keys;
// load_station_history; its steps; finish_engine.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "control_group.h"

namespace tg {

struct EngineFrame {
  std::string start_folder;  // current folder at start, ends in '/'
  std::string work_folder;   // the control file's folder, ends in '/'
  std::string control_file;  // the control file as opened
};

// Frame steps 2-9: arguments, work folder, change into it, open the control
// file, read GENERAL and then `own_group` (the caller has set both groups'
// defaults, step 1). Every failure ends the run through the error stop:
// a missing work folder or a failed change into it is code 1 naming the
// folder; a control file that cannot be opened is code 1 with the open status;
// a group not read is code 2 with the reader's status; a STATION_ID outside
// 100-999 is code 2 naming the control file. A relative argument is resolved
// against the start folder and the file opened by that full path.
EngineFrame start_engine(int argc, char** argv, std::string_view default_control_file,
                         const GroupSpec& own_group, GroupSearch search);

// Frame step 10 for one folder key: trims, turns '\' into '/', appends '/'.
// require_folder normalises, then stops with code 1 naming the key when the
// folder is missing; create_folder_key normalises and makes it (code 4 on
// failure). An empty key names no folder: missing, never the root folder.
void normalise_folder_key(std::string& key);
void require_folder(std::string& key);
void create_folder_key(std::string& key);

// Frame step 12: loads the station history from OBSFILEPATH.
void load_station_history();
// The station's position at the GENERAL date (GOI_YY, GOI_MM, GOI_DD), in
// degrees; a station the history does not hold stops the run with code 1,
// naming the station file.
struct StationPosition {
  double lat_deg = 0;
  double lon_deg = 0;
  double height = 0;
  int32_t yy = 0, mm = 0, dd = 0;  // date of the history record used
};
StationPosition require_station_position();

// Frame steps 14-16: back to the start folder, the Enter wait when IS_PAUSE
// is true, exit code 0.
[[noreturn]] void finish_engine(const EngineFrame& frame);

}  // namespace tg
