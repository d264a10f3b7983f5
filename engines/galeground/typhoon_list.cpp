#include "galeground/typhoon_list.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/text.h"
#include "galeground/result_file.h"

namespace tg::galeground {

int32_t full_year(int32_t yy) { return yy < 51 ? 2000 + yy : 1900 + yy; }

namespace {

// Fields of a closest-approach record row (yyid, mm, dd, hh, cn, ce, pc, dp,
// rm, cc, dir, dx_min, ddp, drm, dcc, row number).
constexpr std::size_t kRecordFields = 16;
constexpr std::size_t kDpField = 7;
constexpr std::size_t kRmField = 8;

[[noreturn]] void stop_at_row(const LineReader& file, int status) {
  error_stop(kErrorRead, status, file.name(), std::max<int64_t>(1, int64_t(file.line_number())));
}

std::vector<std::string_view> split_commas(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(line.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

}  // namespace

std::vector<ListedTyphoon> read_typhoon_list(const std::string& path) {
  LineReader file;
  errno = 0;
  if (!file.open(find_path(path))) error_stop(kErrorNotFound, open_status(), path);

  // Every non-blank line but the header is one typhoon.
  std::size_t count = 0;
  for (const std::string& line : file.lines())
    if (!trim(line).empty()) ++count;
  const int64_t n = int64_t(count) - 1;
  console(FreeLine() << "number of typhoons in the list" << int32_t(n));
  console(FreeLine() << "finish reading typhoon list");
  // Not even the header: the list was cut or never written.
  if (count == 0) stop_at_row(file, kReadEnd);

  // The header names the first field; without it the first typhoon would be
  // taken for the header and lost.
  std::string line;
  while (file.next(line) && trim(line).empty()) {
  }
  if (!iequals(trim(split_commas(line).front()), "yyid")) stop_at_row(file, kReadBadValue);
  if (n < 1) {
    error_stop(kErrorInternal, 0,
               "ERROR lines<=0 in the typhoon list: no typhoon selected in " + file.name());
  }

  std::vector<ListedTyphoon> list;
  list.reserve(std::size_t(n));
  // Each typhoon stands once in the list: a row repeated word for word would
  // count its winds twice (row text -> its first line).
  std::unordered_map<std::string, std::size_t> seen;
  while (file.next(line)) {
    if (trim(line).empty()) continue;
    if (const auto [it, added] = seen.try_emplace(trim(line), file.line_number()); !added) {
      error_stop(kErrorRead, 0,
                 fmt::format("{}: the same record as line {}", file.name(), it->second),
                 int64_t(file.line_number()));
    }
    const std::vector<std::string_view> fields = split_commas(line);
    // A row with other than the record's fields was cut or damaged.
    if (fields.size() != kRecordFields)
      stop_at_row(file, fields.size() < kRecordFields ? kReadShortRow : kReadBadValue);
    ListedTyphoon t;
    t.yyid = trim(fields.front());
    t.line = file.line_number();
    // The identifier names the track files: four digits, as the closest-
    // approach engine writes it.
    const bool digits =
        t.yyid.size() == 4 && t.yyid.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || !parse_int32(t.yyid, t.id)) stop_at_row(file, kReadBadValue);
    // The winds come from the track's points, not from this record: a record
    // without depth and radius still counts (as it does for the occurrence
    // rate), but is said, as it most likely marks a gap in the database.
    double dp = 0, rm = 0;
    if (parse_double(trim(fields[kDpField]), dp) && parse_double(trim(fields[kRmField]), rm) &&
        dp == 0 && rm == 0) {
      console_line(
          fmt::format("warning: {} line {}: dp 0 and rm 0: the track's points give the winds",
                      file.name(), t.line));
    }
    t.yy = t.id / 100;
    t.year = full_year(t.yy);
    // The annual rows close a year when the next typhoon's year differs, so a
    // year that comes back later would be written twice or backwards.
    if (!list.empty() && t.year < list.back().year) stop_at_row(file, 0);
    list.push_back(std::move(t));
  }
  return list;
}

}  // namespace tg::galeground
