// Namelist text as the GUI programs read and write it: the value lookup, the
// list splitter, the number formatter and the line writers of every project,
// case, settings and tool file.
//
// A file is a sequence of lines: "&GROUP" starts a group, "KEY = value," is an
// entry (optionally followed by "\t! comment"), "!" starts a comment line and
// "/" ends a group. Keys compare without regard to case, blanks and the
// difference between '%' and '.' (Param(3)%RangeX equals param (3).rangex).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/text.h"

namespace tg::gui {

// Appends the pieces of `text` cut at every occurrence of `separator` (one or
// more characters) to `list` and returns the list's size afterwards; an empty
// text returns 0 and leaves the list untouched.
//   - A full-width space (U+3000) counts as a blank.
//   - Pieces are trimmed of white space; empty pieces are dropped.
//   - A piece that opens with a double quote and holds no second one is joined,
//     separators included, with the following pieces up to the one holding the
//     closing quote ("x, y",z gives the two elements x, y and z).
//   - Finally every element of the list loses its leading double quotes and,
//     when longer than one character, its trailing ones.
int SplitValueList(std::vector<std::string>& list, std::string_view text,
                   std::string_view separator);

// A real number as GUI files hold it: precision N < 1 formats like "%f", N >= 1
// with N - 1 decimals (precision 8 gives seven); trailing zeros and then a
// trailing point are cut, "-0" becomes "0", and unless `integerForm` is set a
// text without a point gets ".0" (100 -> "100.0", 0.123456789 -> "0.1234568").
// Formatted through {fmt}, so the C locale has no say.
std::string FormatReal(int precision, bool integerForm, double value);

// The number at the start of a text as the standard text-to-number conversion
// reads it: leading white space and a sign allowed, reading stops at the first
// character that is not part of the number ("1961," reads as 1961, "12.7" as an
// integer 12). Empty when the text does not begin with a number or the number
// does not fit.
std::optional<int> ParseLeadingInt(std::string_view text);
std::optional<double> ParseLeadingReal(std::string_view text);

// Trims the line, cuts a "!" comment (a '!' inside single or double quotes is
// part of the value) with the blanks before it, and removes trailing commas.
// False when nothing usable is left: an empty line, a comment line or a line
// that begins with '/'.
bool StripNamelistLine(std::string& line);

// An open namelist file: its decoded lines (LF or CR LF ends, UTF-8 or code
// page 932) and a read position. Lookups through ReadNamelistValue index the
// file once, so reading every key of a file costs one pass, not one per key.
class NamelistFile {
 public:
  NamelistFile() = default;
  // False when the file cannot be opened or read. The name is looked for
  // exactly, then without regard to ASCII case.
  bool Open(const std::string& path);
  // The lines of an already decoded text.
  void SetText(std::string_view decodedText, std::string name = {});

  // Line by line reading for callers that read a part of the file themselves.
  bool NextLine(std::string& line) { return m_reader.next(line); }
  std::size_t Position() const { return m_reader.position(); }
  void SetPosition(std::size_t position) { m_reader.set_position(position); }
  void Rewind() { m_reader.rewind(); }
  const std::string& Name() const { return m_reader.name(); }
  const std::vector<std::string>& Lines() const { return m_reader.lines(); }

 private:
  friend std::string ReadNamelistValue(NamelistFile& file, std::string_view group,
                                       std::string_view key);
  struct GroupIndex {
    std::unordered_map<std::string, std::size_t> entries;  // key -> line of its first entry
    std::size_t end = 0;  // the position after the line that ends the group's search
  };
  void BuildIndex();

  tg::LineReader m_reader;
  bool m_indexed = false;
  std::unordered_map<std::string, GroupIndex> m_groups;  // first occurrence of each group
};

// The value of `key` in group `group` ("&" + the name, compared without regard
// to case, blanks after '&' allowed), searched from the group line up to the
// next line that begins with '&' (entries after the group's "/" line count).
// The first entry with that key wins; only a group's first occurrence is
// searched. The value is the text after '=' with following lines that hold no
// '=' appended after ", " (a list written over several lines); single quotes
// read as double quotes, and a value without a comma loses the quotes at its
// ends. Within a quoted value a doubled single quote stands for one. Empty
// when the group or the key is missing (an empty key leaves the file alone).
// Afterwards the file stands after the matched entry line, or where the
// search stopped.
std::string ReadNamelistValue(NamelistFile& file, std::string_view group, std::string_view key);

// "\t! " followed by the comment trimmed and stripped of leading '!'; empty
// when nothing is left.
std::string FormatNamelistComment(std::string_view comment);

// The line writers. Each appends one line ending in "\n" to `out`, the text
// of the file being built; the file is written whole with WriteWholeFile.
// "&GROUP<comment>"
void WriteNamelistGroup(std::string& out, std::string_view group, std::string_view comment = {});
// "!" and the text as given.
void WriteNamelistCommentLine(std::string& out, std::string_view text);
// "KEY = .true.,<comment>" or ".false."
void WriteNamelistLogical(std::string& out, std::string_view key, bool value,
                          std::string_view comment = {});
// "KEY = 12,<comment>"
void WriteNamelistInteger(std::string& out, std::string_view key, int value,
                          std::string_view comment = {});
// "KEY = <FormatReal(precision, false, value)>,<comment>"; precision 8 gives
// at most seven decimals and always a point.
void WriteNamelistReal(std::string& out, std::string_view key, double value,
                       std::string_view comment = {}, int precision = 8);
// "KEY = 'value',<comment>" with `quote`, "KEY = value,<comment>" without: the
// (quoted) value is trimmed as a whole and nothing is written when it is
// empty, so an empty quoted value writes two quotes and an empty bare value no
// line. A single quote inside a quoted value is doubled, as the engines read it.
void WriteNamelistString(std::string& out, std::string_view key, std::string_view value,
                         std::string_view comment, bool quote);

}  // namespace tg::gui
