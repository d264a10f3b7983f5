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
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/text.h"
#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/read_notes.h"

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

// A field that is a number as a whole, trimmed (the engines' number forms):
// empty for text, trailing characters ("12abc"), "nan", "inf" and numbers too
// large for the type.
std::optional<int32_t> ParseWholeInt(std::string_view text);
std::optional<double> ParseFiniteReal(std::string_view text);

// A logical value as the engines read it (an optional '.', then T or F in
// either case, then anything: T, .F., true, .TRUE. ...); empty for any other
// text, which the desktop readers take as false, telling it with
// LogicalValueNote: "<file>, line <line>: <key> = <text> is not a logical
// value (T, F, .TRUE., .FALSE.): read as false".
std::optional<bool> ParseLogicalValue(std::string_view text);
std::string LogicalValueNote(std::string_view file, std::size_t line, std::string_view key,
                             std::string_view text);

// A table file (rows of values, not a namelist) read whole: its decoded lines
// in `reader`, named by `path`. Refused with a coded error: a file that cannot
// be opened (code 1); one without a non-blank line, or, when `endedLines`, one
// whose last line has no line end (code 2: the writer ends every line, so
// the file was cut).
bool OpenWholeTable(const std::string& path, tg::LineReader& reader, bool endedLines,
                    ErrorSlot error);

// The table readers' error: code 2, "<path>: <detail>, line <line>"; false.
bool FailAtLine(ErrorSlot error, std::string_view path, std::string_view detail, std::size_t line);

// Trims the line, cuts a "!" comment (a '!' inside single or double quotes is
// part of the value) with the blanks before it, and removes trailing commas.
// False when nothing usable is left: an empty line, a comment line or a line
// that begins with '/'.
bool StripNamelistLine(std::string& line);

// An open namelist file: its decoded text (LF or CR LF ends, UTF-8 or code
// page 932), its lines as spans of that text, and a read position. Lookups
// through ReadNamelistValue index the file once, so reading every key of a
// file costs one pass, not one per key. The text is held once: a line is a
// view into it, made a string only where a caller asks for one.
class NamelistFile {
 public:
  NamelistFile() = default;
  // False when the file cannot be opened or read. The name is looked for
  // exactly, then without regard to ASCII case.
  bool Open(const std::string& path);
  // The lines of an already decoded text.
  void SetText(std::string_view decodedText, std::string name = {});

  // Line by line reading for callers that read a part of the file themselves.
  bool NextLine(std::string& line);
  std::size_t Position() const { return m_position; }
  void SetPosition(std::size_t position) { m_position = position; }
  void Rewind() { m_position = 0; }
  const std::string& Name() const { return m_name; }
  // The number of lines, and line `index` (0-based, below LineCount()) as a
  // view into the file's text, valid while the file holds this text.
  std::size_t LineCount() const { return m_lines.size(); }
  std::string_view Line(std::size_t index) const {
    return std::string_view(m_text).substr(m_lines[index].begin, m_lines[index].length);
  }
  // Every line as a string, made on the first call (for callers that keep
  // the lines of a small file as strings).
  const std::vector<std::string>& Lines() const;

  // Where things stand, 1-based, for error texts; 0 when absent: the line of
  // a group's first occurrence, of the first entry of `key` in it, and of the
  // header of a group that the file leaves open (no "/" line after it before
  // the end of the file: the file was cut).
  std::size_t GroupLine(std::string_view group);
  std::size_t EntryLine(std::string_view group, std::string_view key);
  std::size_t OpenGroupAtEnd();
  // True when the file holds no group, entry or "/" line (blanks and
  // comments only).
  bool HoldsNothing();
  // The 1-based line of every group's first occurrence, in file order.
  std::vector<std::size_t> GroupLines();

 private:
  friend std::string ReadNamelistValue(NamelistFile& file, std::string_view group,
                                       std::string_view key);
  struct LineSpan {
    std::size_t begin = 0;
    std::size_t length = 0;
  };
  struct GroupIndex {
    std::size_t end = 0;   // the position after the line that ends the group's search
    std::size_t line = 0;  // position of the group line
  };
  // The first entry of a key in a group: the key's comparison form is
  // m_keyText[keyBegin, keyBegin + keyLength). An entry of a plain key and
  // one '=' keeps where its value stands in the text, m_text[valueBegin,
  // valueEnd), after the '=' to the end of the stripped line, and whether
  // the value holds a quote.
  struct EntryIndex {
    std::size_t hash = 0;
    std::size_t group = 0;
    std::size_t keyBegin = 0;
    std::size_t keyLength = 0;
    std::size_t line = 0;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    bool plain = false;
    bool quoted = false;
  };
  void TakeText(std::string text, std::string name);
  void BuildIndex();
  // The group (index into m_groupList) of that name; -1 when absent.
  std::ptrdiff_t FindGroup(std::string_view group);
  // The first entry of a key (in its comparison form) in a group; null when
  // absent.
  const EntryIndex* FindEntry(std::size_t group, std::string_view keyForm) const;

  std::string m_text;             // the decoded text, without a byte-order mark
  std::vector<LineSpan> m_lines;  // spans of m_text
  std::string m_name;
  std::size_t m_position = 0;  // lines read so far: the 1-based number of the last one
  mutable std::vector<std::string> m_lineStrings;  // Lines(), once asked for
  mutable bool m_lineStringsMade = false;

  bool m_indexed = false;
  std::unordered_map<std::string, std::size_t> m_groups;  // name -> index into m_groupList
  std::vector<GroupIndex> m_groupList;
  std::string m_lastGroupAsked;  // the name FindGroup was asked for last, as given
  std::ptrdiff_t m_lastGroupFound = -1;
  std::string m_keyText;  // the entries' keys in comparison form, end to end
  std::vector<EntryIndex> m_entries;
  std::vector<std::uint32_t> m_slots;  // open addressing: 1 + index into m_entries, 0 free
  // How each line reads for a value that may continue onto it (what the
  // lookup looks at after an entry line): skipped, ends the value, or to be
  // taken apart.
  std::vector<std::uint8_t> m_lineKind;
  std::size_t m_openGroupAtEnd = 0;  // 1-based line of a group left open at the end
  bool m_holdsNothing = true;
};

// Whether a key must be in the file.
enum class Need { Optional, Required };

// The limits a number read from a file must keep; both ends included unless
// marked open.
struct ValueLimits {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool lowOpen = false;
  bool highOpen = false;
  bool Holds(double v) const {
    return (lowOpen ? v > low : v >= low) && (highOpen ? v < high : v <= high);
  }
};
inline constexpr ValueLimits kAnyValue{};
constexpr ValueLimits Between(double low, double high) { return {low, high, false, false}; }
constexpr ValueLimits Above(double low) {
  return {low, std::numeric_limits<double>::infinity(), true, false};
}

// The reading rule of every namelist file of the desktop programs: a file is
// read whole or refused with one coded error naming the file and the line.
// Open refuses a file that cannot be opened (code 1), holds nothing, holds a
// NUL byte (no text file does; a NUL inside a name would cut the file names
// made from it) or ends inside a group (code 2 each: the last group has no
// "/" line, so the file was cut). A last line without its line end is no
// damage: files edited by hand often end so. Then each typed read takes the
// value of a key: a required group or key that is missing, a value that does
// not parse as a whole (the engines' number forms; "nan", "inf" and numbers
// too large for the type are not numbers) or lies outside its limits is an
// error (code 2) naming the line of the key, or of its group when the key is
// missing. An optional key that is absent or empty leaves the member as it
// is. Keys that a reader does not ask for are never looked at. The first
// error is kept and every later read does nothing, so a reader reads its keys
// and asks Ok() once.
//
// Logical values take the engines' form (tg::parse_logical: an optional '.',
// then T or F in either case, then anything: T, .F., true, .TRUE. ...); any
// other text reads as false and leaves a note, "<file>, line <n>: ...", for
// the reader's caller to pass on (the output pane, a tool's standard error).
class CheckedNamelist {
 public:
  bool Open(const std::string& path);
  // The lines of an already decoded text, checked as Open checks a file.
  bool SetText(std::string_view decodedText, std::string name);

  bool Ok() const { return !m_error.has_value(); }
  const std::optional<tg::Error>& Error() const { return m_error; }
  // Ok(), after handing the error (when there is one) to `slot`.
  bool Result(ErrorSlot slot) const;
  NamelistFile& File() { return m_file; }
  const std::string& Name() const { return m_file.Name(); }

  // What was read leniently, one "<file>, line <n>: <detail>" each.
  const ReadNotes& Notes() const { return m_notes; }
  // Appends the notes to `notes` (nothing when null).
  void PassNotes(ReadNotes* notes) const;
  void Note(std::string_view detail, std::size_t line);

  // Keeps the first error: "<file>: <detail>, line <line>"; returns false.
  bool Fail(std::string_view detail, std::size_t line);
  // Fails when the group is missing: at the line of a group whose name is
  // the wanted one misspelt (at most two letters added, dropped or changed),
  // else at the end of the file.
  bool RequireGroup(std::string_view group);
  bool HasKey(std::string_view group, std::string_view key);
  // The line of the key, or of its group when the key is missing, or the
  // last line when the group is missing too.
  std::size_t LineOf(std::string_view group, std::string_view key);

  // The value as ReadNamelistValue gives it; empty when absent (an error
  // when required). Nothing after an earlier error.
  std::optional<std::string> Value(std::string_view group, std::string_view key, Need need);
  void Text(std::string_view group, std::string_view key, std::string& member,
            Need need = Need::Optional);
  void Int(std::string_view group, std::string_view key, int32_t& member,
           ValueLimits limits = kAnyValue, Need need = Need::Optional);
  void Real(std::string_view group, std::string_view key, double& member,
            ValueLimits limits = kAnyValue, Need need = Need::Optional);
  void Logical(std::string_view group, std::string_view key, bool& member,
               Need need = Need::Optional);
  // The first `count` blank-separated reals of one value (fewer when the
  // value holds fewer and `all` is false), each finite; further parts are
  // not read.
  std::optional<std::vector<double>> Reals(std::string_view group, std::string_view key,
                                           std::size_t count, bool all, Need need);

  // Parses `text` as the value of `key` on `line`: an error when it is not a
  // whole number of that type or lies outside `limits`.
  std::optional<int32_t> ParseInt(std::string_view text, std::string_view key, std::size_t line,
                                  ValueLimits limits = kAnyValue);
  std::optional<double> ParseReal(std::string_view text, std::string_view key, std::size_t line,
                                  ValueLimits limits = kAnyValue);

 private:
  bool CheckWhole();
  bool FailMissingGroup(std::string_view group);
  NamelistFile m_file;
  std::optional<tg::Error> m_error;
  ReadNotes m_notes;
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
