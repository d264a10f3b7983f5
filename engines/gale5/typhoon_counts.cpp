#include "gale5/typhoon_counts.h"

#include <fmt/format.h>

#include <cerrno>

#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/text.h"

namespace tg::gale5 {

std::vector<int32_t> read_typhoon_counts(const std::string& path, int32_t simu_year) {
  const std::string found = find_path(path);
  LineReader lines;
  errno = 0;
  if (!file_exists(found) || !lines.open(found)) error_stop(kErrorNotFound, errno, path);

  std::vector<int32_t> counts(static_cast<std::size_t>(simu_year), 0);
  std::string line;
  for (int32_t year = 1; year <= simu_year; ++year) {
    if (!lines.next(line)) error_stop(kErrorRead, kReadEnd, found);
    // An integer field of three columns: blanks in it are ignored, an
    // empty field is 0.
    std::string digits;
    for (char c : line.substr(0, 3))
      if (c != ' ' && c != '\t' && c != '\r') digits += c;
    int32_t n = 0;
    if (!digits.empty() && !parse_int32(digits, n))
      error_stop(kErrorRead, kReadBadValue, fmt::format("{} line {}", found, year));
    counts[static_cast<std::size_t>(year - 1)] = n;
  }
  return counts;
}

}  // namespace tg::gale5
