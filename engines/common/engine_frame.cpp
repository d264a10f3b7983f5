// The start-up and end shared by the typhoon engines.
#include "common/engine_frame.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>

#include <fmt/format.h>

#include "common/console.h"
#include "common/control_value.h"
#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/general.h"
#include "common/paths.h"
#include "common/station_history.h"
#include "common/text.h"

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

// Steps 1 and 2 of start_engine: the frame with the groups read.
EngineFrame open_engine(int argc, char** argv, const EngineOptions& options,
                        const GroupSpec& own_group) {
  EngineFrame frame;
  frame.work_folder = with_trailing_slash(current_folder());
  frame.control_file = frame.work_folder + std::string(options.control_file_name);

  // Argument 1 names the control file; its folder is the work folder. The
  // file is opened by its full path, so a relative argument with a folder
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

  if (!folder_key_exists(frame.work_folder)) error_stop(kErrorNotFound, 0, frame.work_folder);
  frame.start_folder = with_trailing_slash(current_folder());
  if (!change_folder(find_path(frame.work_folder)))
    error_stop(kErrorNotFound, 0, frame.work_folder);
  if (options.announce_control_file) console_line("control file is [" + frame.control_file + "]");

  LineReader file;
  const std::string control_path = find_path(frame.control_file);
  if (!file.open(control_path)) {
    error_stop(kErrorNotFound, open_status(control_path), frame.control_file);
  }

  GroupFailure failure;
  const int general_status =
      read_control_group(file, general_group_spec(frame.general), options.search, &failure);
  if (general_status != 0 && !options.general_optional) {
    control_group_stop(frame.control_file, general_status, failure);
  }
  // An optional GENERAL that is there but does not read is ignored: the run
  // goes on with what the group gave before the fault, and says so.
  if (general_status > 0) {
    console_line("GENERAL not read, ignored [" + group_failure_detail(frame.control_file, failure) +
                 "]");
  }
  set_pause(frame.general.IS_PAUSE);
  if (const int st = read_control_group(file, own_group, options.search, &failure); st != 0) {
    control_group_stop(frame.control_file, st, failure);
  }

  // The station number names files: outside the station-history range it is
  // refused before any name is formed from it.
  const int32_t station = frame.general.STATION_ID;
  if (!options.general_optional && (station < 100 || station > 999)) {
    control_value_stop(frame.control_file, "STATION_ID",
                       fmt::format("{} is not a station number (100 to 999)", station));
  }
  return frame;
}

}  // namespace

int start_engine(int argc, char** argv, const EngineOptions& options, const GroupSpec& own_group,
                 const std::function<void(EngineFrame&)>& steps) {
  try {
    if (!options.banner.empty()) console(FreeLine() << options.banner);
    EngineFrame frame = open_engine(argc, argv, options, own_group);
    steps(frame);
    change_folder(frame.start_folder);
    wait_for_enter_if_paused();
    return 0;
  } catch (const Error& e) {
    return report_error(e);
  } catch (const std::bad_alloc&) {
    return report_error(Error::stop(kErrorAllocation, 0, {}));
  } catch (const std::exception& e) {
    return report_error(Error::fatal({(FreeLine() << "error!!" << e.what()).str()}));
  }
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

void load_station_history(const GeneralGroup& g) {
  int32_t status = 0;
  goi(g.OBSFILEPATH, status);
}

StationPosition require_station_position(const GeneralGroup& g) {
  const StationRecordDp r = goi3_dp(g.GOI_YY, g.GOI_MM, g.GOI_DD, g.STATION_ID);
  if (r.status != 1) {
    // A file that exists but did not load is a damaged file, not a missing one.
    if (const StationLoadFailure* f = goi_load_failure(g.STATION_ID)) {
      error_stop(kErrorRead, f->status, f->path, f->line);
    }
    error_stop(kErrorNotFound, 0, goi_station_file(g.OBSFILEPATH, g.STATION_ID));
  }
  return {r.lat, r.lon, r.height, r.yy, r.mm, r.dd};
}

}  // namespace tg
