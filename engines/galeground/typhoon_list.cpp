#include "galeground/typhoon_list.h"

#include <cerrno>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "galeground/result_file.h"
#include "common/text.h"

namespace tg::galeground {

int32_t full_year(int32_t yy) { return yy < 51 ? 2000 + yy : 1900 + yy; }

namespace {

[[noreturn]] void stop_at_row(const std::string& path, std::size_t line, int status) {
  error_stop(kErrorRead, status, fmt::format("{} line {}", path, line));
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
  if (n < 1) error_stop(kErrorInternal, 0, "ERROR lines<=0 in the typhoon list");

  FreeReader reader(file);
  reader.skip_line();
  std::vector<ListedTyphoon> list;
  list.reserve(std::size_t(n));
  for (int64_t i = 0; i < n; ++i) {
    std::string field;
    const int status = reader.read(field);
    const std::size_t line = file.line_number();
    if (status != kReadOk) stop_at_row(path, line, status);
    ListedTyphoon t;
    t.yyid = trim(field.substr(0, 4));
    t.line = line;
    // The identifier names the track files: digits only.
    const bool digits = !t.yyid.empty() && t.yyid.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || !parse_int32(t.yyid, t.id)) stop_at_row(path, line, kReadBadValue);
    t.yy = t.id / 100;
    t.year = full_year(t.yy);
    // The annual rows close a year when the next typhoon's year differs, so a
    // year that comes back later would be written twice or backwards.
    if (!list.empty() && t.year < list.back().year) stop_at_row(path, line, 0);
    list.push_back(std::move(t));
  }
  return list;
}

}  // namespace tg::galeground
