#include "gale5/typhoon_counts.h"

#include <algorithm>
#include <cerrno>

#include <fmt/format.h>

#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/text.h"

namespace tg::gale5 {

std::vector<int32_t> read_typhoon_counts(const std::string& path, int32_t simu_year) {
  const std::string found = find_path(path);
  LineReader lines;
  errno = 0;
  if (!file_exists(found) || !lines.open(found)) error_stop(kErrorNotFound, errno, found);

  // Grown as the lines come, so a SIMU_YEAR beyond what the file holds
  // allocates nothing.
  std::vector<int32_t> counts;
  counts.reserve(static_cast<std::size_t>(std::min(simu_year, int32_t{1} << 20)));
  std::string line;
  while (static_cast<int32_t>(counts.size()) < simu_year) {
    if (!lines.next(line)) error_stop(kErrorRead, kReadEnd, found);
    if (trim(line).empty()) continue;  // a blank line holds no year
    // An integer field of three columns: blanks in it are ignored. A digit
    // right after it means a count wider than its field.
    std::string digits;
    for (char c : line.substr(0, 3))
      if (c != ' ' && c != '\t' && c != '\r') digits += c;
    const bool wider = line.size() > 3 && line[3] >= '0' && line[3] <= '9';
    int32_t n = 0;
    if (digits.empty() || wider || !parse_int32(digits, n))
      error_stop(kErrorRead, kReadBadValue, fmt::format("{} line {}", found, lines.line_number()));
    if (n < 0)
      error_stop(
          kErrorRead, 0,
          fmt::format("{} line {}: typhoon count {} is negative", found, lines.line_number(), n));
    counts.push_back(n);
  }
  return counts;
}

}  // namespace tg::gale5
