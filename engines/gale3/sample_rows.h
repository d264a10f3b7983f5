// The observed-sample rows that several steps read: five numbers a record.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/free_format.h"
#include "common/text.h"

namespace tg::gale3 {

using Row5 = std::array<double, 5>;

// Reads `n` rows of five free-format numbers, one row a line. A row that
// cannot be read (a bad value, fewer than five values, or the end of the
// file), or a value beyond the range of single precision, is error stop 2
// with the read status, the file and the line: rows are never left undefined.
std::vector<Row5> read_rows5(FreeReader& reader, int32_t n);

// Number of lines of a file (a last line without a line end counts).
inline int32_t line_count(const LineReader& reader) { return static_cast<int32_t>(reader.lines().size()); }

// One column of the rows, sorted ascending.
std::vector<double> sorted_column(const std::vector<Row5>& rows, int column);

// The observed sample file <sid>x.txt: prints "path=" and its line count,
// returns its rows and fills `sorted` with each column sorted ascending. An
// empty file is error stop 2 naming it.
std::vector<Row5> read_x_sample(const std::string& path, std::vector<double> (&sorted)[5]);

}  // namespace tg::gale3
