// Large text tables read at the speed of their bytes: the lines of a file held
// in memory as views (no string per line), the fields of a line as views (no
// string per field), and the encoding of the file's text fields decided once
// for the whole file, only when a text field is asked for.
//
// Which reader for which file:
//   - a file read whole (it is read once and its lines scanned as often as
//     the reader needs, e.g. a first pass that sizes the table):
//     read_file_bytes (text.h), then LineScanner over the bytes;
//   - a file too large to hold (step files of many thousand years):
//     LineStream (line_stream.h), the same line rules in chunks;
//   - a row of plain decimal numbers separated by commas (the fixed
//     fields put_f writes among them): read_decimal_row below, the
//     caller's general rules for any other row;
//   - numbers of a cell: read_decimal_float below, the general reader
//     (read_free_line, parse_float in free_format.h) for any other form;
//   - one value of a free-form record line (a speed among the step row's
//     values): find_plain_field below when the values before it are plain,
//     the general reader for any other line;
//   - values written into fixed columns: put_f / put_e / put_i
//     (fixed_fields.h) straight into a row buffer for layouts fixed in the
//     program, append_f / append_e / append_i (fixed_format.h) otherwise:
//     one float formatter, the first the quick path of the second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

// The lines of bytes held by the caller (they must outlive the scanner):
// lines end at LF with an optional CR before it, a last line without LF
// still counts, and a leading UTF-8 byte-order mark is no part of the first
// line, as LineReader and LineStream take them.
class LineScanner {
 public:
  LineScanner() = default;
  explicit LineScanner(std::string_view bytes);

  // The next line, a view into the bytes; false at the end.
  bool next(std::string_view& line);
  // 1-based number of the line that next() returned last.
  std::size_t line_number() const { return m_line; }
  // True once next() has returned the last line.
  bool at_end() const { return m_pos >= m_bytes.size(); }
  // Back to the first line.
  void rewind();
  std::string_view bytes() const { return m_bytes; }

  // The text of a field of these bytes as UTF-8: unchanged when the whole
  // file is UTF-8, else decoded from code page 932 (decode_text's rule for
  // the whole file; LF and the field separators are single bytes in both, so
  // a field decodes alone as it would within the file). The check of the
  // file runs once, on the first call.
  std::string text_of(std::string_view field) const;
  bool is_utf8() const;

 private:
  std::string_view m_bytes;
  std::size_t m_start = 0;  // after the byte-order mark
  std::size_t m_pos = 0;
  std::size_t m_line = 0;
  mutable int m_utf8 = -1;  // -1 not checked yet
};

// The fields of a line separated by one non-blank character (a comma), as
// the time-series engines count and split them:
//   - the line is taken without its leading and trailing blanks (space, tab,
//     CR, LF);
//   - count_fields: consecutive delimiters count empty fields, a leading one
//     an empty first field, a trailing one (blanks after it included) none;
//     an empty line has 0 fields;
//   - FieldSplitter: each field trimmed the same way, runs of spaces inside
//     it taken as one, cut to `field_length` bytes; an empty line gives one
//     empty field. A row of 16 to 64 bytes without blanks is split in one
//     vector pass over its bytes.
int32_t count_fields(std::string_view line, char delimiter);

// A decimal number of a table cell: an optional '-', digits with at most one
// '.' (at least one digit), then optionally 'E' or 'e', an optional sign and
// digits ("-1.5", "0.12345678E+02"); nothing else. Reads it into `value` as
// std::from_chars does (correctly rounded to the nearest float) and returns
// true; false, with `value` untouched, for anything else (Fortran forms such
// as "1d3" or "+2", repeats, text), which the caller hands to the general
// reader (parse_float, read_number_line) for its value or its verdict.
// Digits below 2^24 with a power of ten up to 10 (the cells of the series,
// "92.0") take one float operation on exact operands, correctly rounded. Up
// to 15 significant digits with a power of ten up to 22 take one double
// multiplication (within a unit of the exact value), rounded to float unless
// the double lies within two of its units of a float halfway point (then,
// and otherwise, std::from_chars).
bool read_decimal_float(std::string_view text, float& value);
// read_decimal_float on the token at `p` that ends at the first blank (space
// or tab) or at `end`: true with `p` moved past it, false (`p` and `value`
// untouched) when the token is not such a number.
bool read_decimal_token(const char*& p, const char* end, float& value);

// The same forms read into a double, as std::from_chars reads them: up to 15
// significant digits with a power of ten up to 22 take one exact double
// operation (correctly rounded), anything longer std::from_chars. False, with
// `value` untouched, for any other form and for a value beyond the doubles.
bool read_decimal_double(std::string_view text, double& value);

// The first `count` values of a row of plain decimal numbers separated by
// `delimiter` (a comma), without a copy or a call per field (a row in
// put_f's layout, every field as wide as the first with its point in the
// same place, two word loads a field; any other row byte by byte): each
// field is blanks
// (space, tab, CR), an optional '-', 1 to 15 digits with at most one '.',
// blanks, and ends at the delimiter or at the end of the row; each value is
// what read_decimal_double reads from the field. What follows the delimiter
// after the last field asked for is not looked at. True with values[0 ..
// count) set; false, with `values` unspecified, when the row holds fewer
// fields or one of the fields asked for takes any other form (empty, a sign
// '+', an exponent, more digits, text): the caller's general reader then
// takes the row and gives its values or its verdict.
bool read_decimal_row(std::string_view row, char delimiter, double* values, int count);

// The `position`-th (1-based) value of a free-form record line whose values
// up to it are all plain decimal numbers: an optional '-' then digits with at
// most one '.', at least one digit, at most 30 bytes; separated by blanks
// (space, tab) with at most one comma between two values. Sets `field` to
// that value and returns true. False when the line holds fewer values or
// anything else stands before the value's end (a leading comma or an empty
// field, '/', a repeat "r*v", an exponent, a longer number, any other byte):
// the caller's general reader then takes the line and gives its value or its
// verdict. The bytes after the value are not looked at. The bytes are
// classified 64 at a time and the rules checked on bit masks, so a line costs
// a few operations per 16 bytes instead of a branch per byte.
bool find_plain_field(std::string_view line, int32_t position, std::string_view& field);
namespace table_detail {
// find_plain_field without AVX2, which it takes where the processor has it:
// for the tests, which try both.
bool find_plain_field_sse2(std::string_view line, int32_t position, std::string_view& field);
}  // namespace table_detail

class FieldSplitter {
 public:
  // The fields of `line`, views into the line (or into this splitter, for a
  // field whose inner spaces are joined), valid until the next split.
  const std::vector<std::string_view>& split(std::string_view line, char delimiter,
                                             std::size_t field_length);
  const std::vector<std::string_view>& fields() const { return m_fields; }

 private:
  void add(const char* begin, const char* end, bool run, std::size_t field_length);
  // The quick pass for the common row, 16 to 64 bytes without a blank: each
  // field is the text between two delimiters as it stands. False, with
  // nothing split, for any other line.
  bool split_plain(std::string_view line, char delimiter, std::size_t field_length);
  std::vector<std::string_view> m_fields;
  std::string m_joined;  // fields with inner runs of spaces, joined
};

}  // namespace tg
