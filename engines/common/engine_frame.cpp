// The start-up and end sequence shared by the typhoon engines.
#include "engine_frame.h"

#include <cerrno>
#include <cstdio>

#include "console.h"
#include "error_stop.h"
#include "free_format.h"
#include "general.h"
#include "paths.h"
#include "station_history.h"
#include "text.h"

namespace tg {
namespace {

// "C:..." names a Windows drive, which does not exist here: such a path is
// reported as missing rather than taken as a relative folder named "C:".
bool has_drive_letter(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

bool folder_key_exists(const std::string& key) {
  return !key.empty() && !has_drive_letter(key) && folder_exists(key);
}

// The open status of a file that LineReader cannot open: errno of a plain open.
int open_status(const std::string& path) {
  errno = 0;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
    return EIO;
  }
  return errno != 0 ? errno : ENOENT;
}

}  // namespace

EngineFrame start_engine(int argc, char** argv, std::string_view default_control_file,
                         const GroupSpec& own_group, GroupSearch search) {
  EngineFrame frame;
  // Step 2: the current folder and the engine's default control file.
  frame.work_folder = with_trailing_slash(current_folder());
  frame.control_file = frame.work_folder + std::string(default_control_file);

  // Step 3: argument 1 names the control file; its folder is the work folder.
  // The file is opened by its full path, so a relative argument with a folder
  // part finds the file it names.
  if (argc >= 2) {
    console(FreeLine() << "getarg(0)=" << trim(argv[0]));
    console(FreeLine() << "getarg(1)=" << std::string_view(argv[1]));
    const std::string arg = to_slash(trim(argv[1]));
    if (arg.empty()) {
      frame.control_file.clear();  // names no file: the open below fails
    } else {
      frame.control_file = absolute_path(arg);
      frame.work_folder = with_trailing_slash(folder_of(frame.control_file));
    }
  }

  // Steps 4 and 5.
  if (!folder_key_exists(frame.work_folder)) error_stop(kErrorNotFound, 0, frame.work_folder);
  frame.start_folder = with_trailing_slash(current_folder());
  if (!change_folder(find_path(frame.work_folder))) error_stop(kErrorNotFound, 0, frame.work_folder);

  // Step 6.
  LineReader file;
  const std::string control_path = find_path(frame.control_file);
  if (!file.open(control_path)) {
    error_stop(kErrorNotFound, open_status(control_path), frame.control_file);
  }

  // Steps 7 and 8.
  if (const int st = read_control_group(file, general_group_spec(), search); st != 0) {
    error_stop(kErrorRead, st, frame.control_file);
  }
  if (const int st = read_control_group(file, own_group, search); st != 0) {
    error_stop(kErrorRead, st, frame.control_file);
  }

  // The station number names files: outside the station-history range it is
  // refused before any name is formed from it.
  const int32_t station = general().STATION_ID;
  if (station < 100 || station > 999) error_stop(kErrorRead, 0, frame.control_file);
  return frame;
}

void normalise_folder_key(std::string& key) { key = folder_key(key); }

void require_folder(std::string& key) {
  normalise_folder_key(key);
  if (!folder_key_exists(key)) error_stop(kErrorNotFound, 0, key);
}

void create_folder_key(std::string& key) {
  normalise_folder_key(key);
  // An empty key names no folder and a drive path cannot be made here.
  if (key.empty() || has_drive_letter(key)) error_stop(kErrorCreateFolder, 0, key);
  ensure_folder(key);
}

void load_station_history() {
  int32_t status = 0;
  goi(general().OBSFILEPATH, status);
}

StationPosition require_station_position() {
  const GeneralGroup& g = general();
  const StationRecordDp r = goi3_dp(g.GOI_YY, g.GOI_MM, g.GOI_DD, g.STATION_ID);
  if (r.status != 1) error_stop(kErrorNotFound, 0, goi_station_file(g.OBSFILEPATH, g.STATION_ID));
  return {r.lat, r.lon, r.height, r.yy, r.mm, r.dd};
}

void finish_engine(const EngineFrame& frame) {
  change_folder(frame.start_folder);
  if (general().IS_PAUSE) wait_for_enter();
  engine_exit(0);
}

}  // namespace tg
