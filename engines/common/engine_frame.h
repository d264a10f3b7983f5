// The start-up and end shared by the typhoon engines: control file and work
// folder from argument 1, GENERAL and the engine's own group, the engine's
// steps, and the one place where an error becomes the console line and the
// exit code. Each engine's main is one call of start_engine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/control_group.h"
#include "common/general.h"

namespace tg {

// What differs between the engines' start-ups.
struct EngineOptions {
  EngineOptions(std::string_view control_file, GroupSearch group_search)
      : control_file_name(control_file), search(group_search) {}

  std::string_view control_file_name;  // the default control file in the current folder
  GroupSearch search;                  // how GENERAL and the own group are found
  // GENERAL may be absent or unreadable (GaleWsr reads only IS_PAUSE from
  // it): one that does not read is noted on the console and the run goes on
  // with what it gave; the station number is not checked either.
  bool general_optional = false;
  std::string_view banner;  // printed before anything else when not empty
  // Print "control file is [<path>]" once in the work folder.
  bool announce_control_file = false;
};

struct EngineFrame {
  std::string start_folder;  // current folder at start, ends in '/'
  std::string work_folder;   // the control file's folder, ends in '/'
  std::string control_file;  // the control file as opened
  GeneralGroup general;      // the GENERAL group as read
};

// Runs an engine and returns its exit code:
//  1. the control file is argument 1 (else options.control_file_name in the
//     current folder); a relative argument is resolved against the start
//     folder and the file opened by that full path; its folder is the work
//     folder, which becomes the current folder;
//  2. GENERAL, then `own_group`, are read; the pause setting follows IS_PAUSE;
//     a STATION_ID outside 100-999 is refused (code 2, naming the control file);
//  3. steps(frame) runs the engine;
//  4. back to the start folder, the Enter wait when IS_PAUSE is true, exit 0.
// Every failure is thrown as tg::Error and ends here: a missing work folder or
// a failed change into it is code 1 naming the folder; a control file that
// cannot be opened is code 1 with the open status; a group not read is code 2
// with the reader's status, naming the file, the line, the key and the reason. Memory exhaustion is
// code 3; any other exception is an internal error (255) that names it. Nothing below ends the
// process.
int start_engine(int argc, char** argv, const EngineOptions& options, const GroupSpec& own_group,
                 const std::function<void(EngineFrame&)>& steps);

// One folder key: trims, turns '\' into '/', appends '/'. require_folder
// normalises, then stops with code 1 naming the key when the folder is
// missing; create_folder_key normalises and makes it (code 4 on failure). An
// empty key names no folder: missing, never the root folder.
void normalise_folder_key(std::string& key);
void require_folder(std::string& key);
void create_folder_key(std::string& key);

// Loads the station history from g.OBSFILEPATH.
void load_station_history(const GeneralGroup& g);
// The station's position at the GENERAL date (GOI_YY, GOI_MM, GOI_DD), in
// degrees. A station without a file stops the run with code 1 naming the
// station file; one whose file is malformed, out of range or without a record
// stops it with code 2 naming the file and the line.
struct StationPosition {
  double lat_deg = 0;
  double lon_deg = 0;
  double height = 0;
  int32_t yy = 0, mm = 0, dd = 0;  // date of the history record used
};
StationPosition require_station_position(const GeneralGroup& g);

}  // namespace tg
