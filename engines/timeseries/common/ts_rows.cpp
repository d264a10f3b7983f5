/*
 * Parses lines of numeric text into typed targets and turns failures into error stops that carry
 * the file name. RowFile pulls text from its line stream, and its read passes each line to
 * read_number_row, whose failure status travels through fail to row_error. RowFile::open must come
 * first, since it stores the name those messages use.
 */
#include "timeseries/common/ts_rows.h"

#include <cmath>
#include <cstdio>
#include <variant>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/paths.h"
#include "timeseries/common/ts_csv_gumbel.h"

namespace tg::ts {

int read_number_row(std::string_view line, std::span<const FreeTarget> targets) {
  const int status = read_number_line(line, targets);
  // The line is the whole row, so running out of text means missing values: "1, 2" for three
  // targets is a short row.
  if (status == kReadEnd) return kReadShortRow;
  if (status != kReadOk) return status;
  for (const FreeTarget& t : targets) {
    // Targets are already overwritten when this test runs, so a caller must not use them after
    // kReadBadValue.
    if (const float* const* f = std::get_if<float*>(&t); f != nullptr && !std::isfinite(**f))
      return kReadBadValue;
    if (const double* const* d = std::get_if<double*>(&t); d != nullptr && !std::isfinite(**d))
      return kReadBadValue;
  }
  return kReadOk;
}

void row_error(const std::string& file, int64_t line, int32_t status) {
  error_stop(kErrorRead, status, file, line);
}

void value_error(const std::string& file, std::string_view what, int64_t line) {
  console_line(fmt::format(" {}", what));
  error_stop(kErrorRead, 0, file, line);
}

void check_row_count(std::string_view key, int64_t declared, int64_t found, const std::string& file,
                     int64_t line) {
  if (declared == found) return;
  console_line(fmt::format(" {} = {}, but the table holds {} rows", key, declared, found));
  row_error(file, line);
}

bool ends_with_line_end(const std::string& path) {
  std::FILE* f = std::fopen(find_path(path).c_str(), "rb");
  if (f == nullptr) return false;
  bool ends = false;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    if (size == 0) {
      // An empty file has no last byte, so the seek to one byte before its end cannot serve here.
      ends = true;
    } else if (size > 0 && std::fseek(f, -1, SEEK_END) == 0) {
      ends = std::fgetc(f) == '\n';
    }
  }
  std::fclose(f);
  return ends;
}

void RowFile::open(const std::string& path) {
  m_name = path;
  if (!m_lines.open(find_path(path))) error_stop(kErrorNotFound, 0, path);
}

bool RowFile::next_line(std::string_view& line) {
  if (m_lines.next(line)) return true;
  // The stream returns false both at the end and on a read error; without this test a failed read
  // would pass for a complete table.
  if (m_lines.failed()) row_error(m_name, 0);
  return false;
}

bool RowFile::next_row(std::string_view& line) {
  while (next_line(line))
    if (!trim_view(line).empty()) return true;
  return false;
}

void RowFile::read(std::string_view line, std::span<const FreeTarget> targets) const {
  const int status = read_number_row(line, targets);
  if (status != kReadOk) fail(status);
}

void RowFile::fail(int32_t status) const { row_error(m_name, line_number(), status); }

}  // namespace tg::ts
