/*
 * Throws the coded stops and offers small file checks, of which ensure_folder reports its failure
 * through error_stop.
 */
#include "common/error_stop.h"

#include <fmt/format.h>

#include <fstream>

#include "common/paths.h"
#include "common/text.h"

namespace tg {

void error_stop(int32_t code, int32_t status, std::string_view detail, int64_t line) {
  throw Error::stop(code, status, detail, line);
}

void read_error_stop(const LineReader& lines, int32_t status) {
  // A line number of 0 leaves the line out of the message.
  throw Error::stop(kErrorRead, status, lines.name(), static_cast<int64_t>(lines.line_number()));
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
  // A file of just the three bytes "BIN" fails here, as four must be read.
  if (!in.read(head, 4)) return false;
  return head[0] == 'B' && head[1] == 'I' && head[2] == 'N';
}

std::string station_id_text(int32_t station) {
  // -99 still fits three characters; -100 and 1000 do not.
  if (station > 999 || station < -99) return "***";
  return fmt::format("{:>3}", station);
}

}  // namespace tg
