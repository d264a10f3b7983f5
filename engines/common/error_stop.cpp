#include "error_stop.h"

#include <fmt/format.h>

#include <fstream>

#include "console.h"
#include "general.h"
#include "paths.h"
#include "text.h"

namespace tg {

std::string error_stop_message(int32_t code, int32_t status, std::string_view detail) {
  std::string msg;
  switch (code) {
    case kErrorNotFound: msg = "Cannot find file or folder!!"; break;
    case kErrorRead: msg = "file read error!!"; break;
    case kErrorAllocation: msg = "allocation error!!"; break;
    case kErrorCreateFolder: msg = "Failed to create subdirectory!!"; break;
    default: msg = "error!!"; break;
  }
  if (status != 0) msg += fmt::format(" ecode=({})", status);
  const std::string d = trim(detail);
  if (!d.empty()) msg += " [" + d + "]";
  return msg;
}

int error_stop_exit_code(int32_t code) {
  switch (code) {
    case 0:
    case kErrorNotFound:
    case kErrorRead:
    case kErrorAllocation:
    case kErrorCreateFolder: return code;
    default: return 255;  // -1 and any code no caller should pass: never success
  }
}

void error_stop(int32_t code, int32_t status, std::string_view detail) {
  if (code == kErrorNone) engine_exit(0);
  console(FreeLine() << error_stop_message(code, status, detail));
  if (general().IS_PAUSE) wait_for_enter();
  engine_exit(error_stop_exit_code(code));
}

void ensure_folder(const std::string& path) {
  if (folder_exists(path)) return;
  if (!make_folder(path)) error_stop(kErrorCreateFolder, 0, path);
}

bool is_bin_file(const std::string& path) {
  const std::string p = trim(path);
  if (!file_exists(p)) return false;
  std::ifstream in(find_path(p), std::ios::binary);
  if (!in) return false;
  char head[4];
  if (!in.read(head, 4)) return false;
  return head[0] == 'B' && head[1] == 'I' && head[2] == 'N';
}

std::string station_id_text(int32_t station) {
  if (station > 999 || station < -99) return "***";
  return fmt::format("{:>3}", station);
}

}  // namespace tg
