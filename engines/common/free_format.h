// The engines' free (list-directed) layout: reading records of typed values
// from text lines, and writing lines of values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/text.h"

namespace tg {

// Read statuses, passed on to the error stop as its status: 0 read, -1 the
// end of the file came first, a positive number for a value that does not
// fit its target.
inline constexpr int kReadOk = 0;
inline constexpr int kReadEnd = -1;
inline constexpr int kReadBadValue = 5010;
// A row that ends before the values its layout needs (read_row).
inline constexpr int kReadShortRow = -2;

// A value a reader does not keep.
struct FreeSkip {};

using FreeTarget = std::variant<int32_t*, float*, double*, std::string*, bool*, FreeSkip>;

// Reads records from a LineReader by the free-format rules:
// - values are separated by blanks, tabs or one comma (with blanks around it);
// - an empty field (two commas) leaves its target unchanged;
// - "r*v" stands for r copies of v, "r*" for r empty fields;
// - '/' ends the record: targets not reached keep their values;
// - a record that runs out of values on a line continues on the next one;
// - after the record's last value the rest of that line is skipped;
// - a text target takes a quoted text, or an unquoted word (up to a blank,
//   comma or slash).
class FreeReader {
 public:
  explicit FreeReader(LineReader& lines) : lines_(lines) {}

  int read_targets(std::span<const FreeTarget> targets);
  template <class... T>
  int read(T&... targets) {
    const FreeTarget list[] = {to_target(targets)...};
    return read_targets(list);
  }
  int read_array(std::span<double> values);
  int read_array(std::span<float> values);
  int read_array(std::span<int32_t> values);
  // Takes one line and no value (a record read with an empty list).
  int skip_line();

  // One row of a table file: the next line that is not blank holds every
  // value of the record. A row with fewer values than targets is
  // kReadShortRow (it never continues on the next line); the end of the file
  // before the row is kReadEnd. lines().line_number() names the row read.
  int read_row_targets(std::span<const FreeTarget> targets);
  template <class... T>
  int read_row(T&... targets) {
    const FreeTarget list[] = {to_target(targets)...};
    return read_row_targets(list);
  }

  LineReader& lines() { return lines_; }

 private:
  static FreeTarget to_target(int32_t& v) { return &v; }
  static FreeTarget to_target(float& v) { return &v; }
  static FreeTarget to_target(double& v) { return &v; }
  static FreeTarget to_target(std::string& v) { return &v; }
  static FreeTarget to_target(bool& v) { return &v; }
  static FreeTarget to_target(FreeSkip&) { return FreeSkip{}; }
  LineReader& lines_;
};

// Parses the numbers of one text as a record of free-format values; used where
// a single line is parsed on its own. Returns a read status as FreeReader.
int read_free_line(std::string_view line, std::span<const FreeTarget> targets);

// Number parsing shared by every reader: Fortran forms accepted (".5", "1.",
// "1d3", "+2"); false for anything else, including trailing characters.
bool parse_int32(std::string_view text, int32_t& value);
bool parse_double(std::string_view text, double& value);
bool parse_float(std::string_view text, float& value);
// Fortran logical: optional '.', then T or F in either case, then anything.
bool parse_logical(std::string_view text, bool& value);

// One free-format output line. It begins with a blank; every item after the
// first is separated from the one before by a blank, except that adjacent
// texts join. Integers take 11 columns right-aligned (so a line of integers
// shows them 12 columns apart), reals the shortest form that reads back to the
// same value, logicals T or F.
class FreeLine {
 public:
  FreeLine() : text_(" ") {}
  FreeLine& operator<<(std::string_view text);
  FreeLine& operator<<(const char* text) { return *this << std::string_view(text); }
  FreeLine& operator<<(const std::string& text) { return *this << std::string_view(text); }
  FreeLine& operator<<(int32_t value);
  FreeLine& operator<<(int64_t value);
  FreeLine& operator<<(double value);
  FreeLine& operator<<(float value);
  FreeLine& operator<<(bool value);
  const std::string& str() const { return text_; }

 private:
  void separate(bool is_text);
  std::string text_;
  bool first_ = true;
  bool last_was_text_ = false;
};

}  // namespace tg
