// The one row reader of the time-series engines: numeric tables read line by
// line, every row whole. A row that does not parse, holds a non-finite value
// or ends before its last value, a count that disagrees with the rows
// present, and a file that ends before its table does, all stop the run with
// error stop 2 naming the file and the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/free_format.h"
#include "common/line_stream.h"

namespace tg::ts {

// The numbers of one line into `targets` (integers and reals, free format as
// read_number_line reads them). Returns kReadOk, kReadShortRow for a line
// that ends before the last target, or kReadBadValue for a value that does
// not parse or is not finite.
int read_number_row(std::string_view line, std::span<const FreeTarget> targets);

// Error stop 2 naming the file and the line (1-based; 0 names no line).
[[noreturn]] void row_error(const std::string& file, int64_t line, int32_t status = 0);

// A value that the formulas cannot take: the console line " <what>" (the
// key, its value and why it is refused), then error stop 2 naming the file
// and, when `line` > 0, the line.
[[noreturn]] void value_error(const std::string& file, std::string_view what, int64_t line = 0);

// A count the file declares against the rows it holds: a console line naming
// the key, the count and the rows found, then error stop 2 naming the file
// and `line` (where the table ends).
void check_row_count(std::string_view key, int64_t declared, int64_t found, const std::string& file,
                     int64_t line);

// True when the file's last byte is a line end (LF), or the file is empty.
// A table that one engine writes for another always ends its last row with
// one: a last row without it is taken as cut inside that row, even when its
// values still parse ("..., 5" where the row was "..., 5.0"). False as well
// when the file cannot be read.
bool ends_with_line_end(const std::string& path);

// A table file read as a stream of lines (memory stays bounded however long
// the file is; the values are numbers, which read the same from the bytes as
// from the decoded text).
class RowFile {
 public:
  // Opens the file; error stop 1 naming it when it cannot be opened.
  void open(const std::string& path);
  // The next line, blank ones included; false at the end of the file. A read
  // error is error stop 2 naming the file.
  bool next_line(std::string_view& line);
  // The next line that is not blank; false at the end of the file.
  bool next_row(std::string_view& line);
  // Reads the numbers of `line`, the line last returned: a failure is error
  // stop 2 naming the file and the line.
  void read(std::string_view line, std::span<const FreeTarget> targets) const;
  template <class... T>
  void read_row(std::string_view line, T&... targets) const {
    const FreeTarget list[] = {FreeTarget(&targets)...};
    read(line, list);
  }

  [[noreturn]] void fail(int32_t status = 0) const;
  int64_t line_number() const { return int64_t(m_lines.line_number()); }
  const std::string& name() const { return m_name; }

 private:
  LineStream m_lines{std::size_t(1) << 16};
  std::string m_name;
};

}  // namespace tg::ts
