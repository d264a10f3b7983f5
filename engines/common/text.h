// Text files as the engines read them: bytes decoded once (UTF-8 as is,
// anything else from code page 932), split into lines with LF or CRLF ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

// White space of a text line, the line end included: blank, tab, CR, LF.
inline constexpr bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// c with a..z made A..Z; every other byte as it is.
inline constexpr char upper_ascii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// An ASCII decimal digit.
inline constexpr bool is_ascii_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The UTF-8 byte-order mark that some editors put at the start of a file.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Valid UTF-8 is returned unchanged but for a leading byte-order mark, which
// is dropped; any other byte string is decoded from code page 932 (iconv
// "CP932", which keeps 0x5C a backslash). Bytes that neither decoding accepts
// become U+FFFD so that nothing is dropped silently.
std::string decode_text(std::string_view bytes);
bool is_valid_utf8(std::string_view bytes);
// Code page 932 bytes to UTF-8 without the UTF-8 test, for fields of a byte
// layout that are code page 932 by definition (half-width katakana pairs can
// form valid UTF-8). Undefined bytes become U+FFFD.
std::string decode_cp932(std::string_view bytes);

// Reads a whole file as raw bytes; false when it cannot be opened or read.
bool read_file_bytes(const std::string& path, std::string& out);
// read_file_bytes with the reason of a failure: 0, else the errno of the open
// (ENOENT for a name that is not there), or EIO for a name that opens but
// cannot be read (a folder, a failed read). `out` is then empty.
int read_file_status(const std::string& path, std::string& out);
// Why a file cannot be read, for a reader that keeps no errno of its own:
// the errno of a plain open, EIO when it opens.
int open_status(const std::string& path);

// Leading and trailing blanks (space, tab, CR, LF) removed.
std::string trim(std::string_view text);
// trim without a copy: a view into `text`.
std::string_view trim_view(std::string_view text);
std::string trim_right(std::string_view text);
std::string to_upper_ascii(std::string_view text);
bool iequals(std::string_view a, std::string_view b);

// Display columns of a UTF-8 text: full-width characters count two, ASCII and
// half-width katakana one; this equals the byte count in code page 932.
int display_width(std::string_view utf8);
// Pads with blanks, or cuts at a character boundary, to exactly `columns`
// display columns (a full-width character that would straddle the end is
// replaced by a blank).
std::string pad_columns(std::string_view utf8, int columns);

// All lines of a decoded text file, read at open. Line ends are LF with an
// optional CR before them; a last line without LF still counts. A leading
// byte-order mark is no part of the first line.
class LineReader {
 public:
  LineReader() = default;
  // False when the file cannot be opened or read.
  bool open(const std::string& path);
  void set_text(std::string_view decoded_text, std::string name = {});

  // The next line into `line`; false at the end of the file.
  bool next(std::string& line);
  bool at_end() const { return pos_ >= lines_.size(); }
  // 1-based number of the line that next() returned last.
  std::size_t line_number() const { return pos_; }
  std::size_t position() const { return pos_; }
  void set_position(std::size_t pos) { pos_ = pos; }
  void rewind() { pos_ = 0; }
  const std::string& name() const { return name_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  std::size_t pos_ = 0;
  std::string name_;
};

// Splits a decoded text into lines by the rules of LineReader.
std::vector<std::string> split_lines(std::string_view text);

}  // namespace tg
