/*
 * Turns text lines into typed values and typed values back into text. For reading, RecordScanner
 * cuts one record into tokens, pulling further lines from the LineReader as needed, and
 * read_targets passes the value tokens to store, which picks the parser for the target's type. The
 * scanner lives for one record, so leftover text and pending repeats end with it. Rows and single
 * lines take the same path through a private one-line reader. For writing, FreeLine settles the
 * separator first, then appends the item.
 */
#include "common/free_format.h"

#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

namespace tg {
namespace {

// The blanks that separate values within one line (its LF is already gone).
bool is_value_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One value of a record as the scanner found it.
struct Token {
  enum Kind { value, null, slash, end } kind = end;
  std::string text;
};

// Scans the values of one record from the lines of a LineReader.
class RecordScanner {
 public:
  explicit RecordScanner(LineReader& lines) : lines_(lines) {}

  // Starts the record on the next line; false at the end of the file.
  bool begin() { return lines_.next(line_) ? (pos_ = 0, true) : false; }

  Token next() {
    // Pending copies come before any new text. For "3*1.5" repeat_prefix sets repeat_ to 3, and
    // the call that found the prefix hands out the first copy itself, leaving two.
    if (repeat_ > 0) {
      --repeat_;
      return repeated_;
    }
    for (;;) {
      while (pos_ < line_.size() && is_value_blank(line_[pos_])) ++pos_;
      if (pos_ < line_.size()) break;
      // A record that runs out of values goes on to the next line.
      if (!lines_.next(line_)) return Token{Token::end, {}};
      pos_ = 0;
    }
    const char c = line_[pos_];
    // The comma after a value was already taken by skip_separator, so one met here closes an empty
    // field: "1,,2" gives 1, null, 2.
    if (c == ',') {
      ++pos_;
      return Token{Token::null, {}};
    }
    if (c == '/') {
      pos_ = line_.size();
      return Token{Token::slash, {}};
    }
    Token t{Token::value, {}};
    if (c == '\'' || c == '"') {
      t.text = quoted();
    } else {
      const std::size_t start = pos_;
      while (pos_ < line_.size() && !is_value_blank(line_[pos_]) && line_[pos_] != ',' &&
             line_[pos_] != '/') {
        // Without a count before it, '*' stays part of the word, so "a*b" is one value.
        if (line_[pos_] == '*' && repeat_prefix(start)) return next();
        ++pos_;
      }
      t.text = line_.substr(start, pos_ - start);
    }
    skip_separator();
    return t;
  }

 private:
  // "r*v" or "r*": sets up the repetition when the text before '*' is a count.
  bool repeat_prefix(std::size_t start) {
    int32_t r = 0;
    const std::string count = line_.substr(start, pos_ - start);
    // parse_int32 would accept a sign, so the digit test is what rejects "+3*1". A zero count
    // fails as well, and "0*5" stays a plain word.
    if (!parse_int32(count, r) || r <= 0 ||
        count.find_first_not_of("0123456789") != std::string::npos)
      return false;
    ++pos_;  // past '*'
    Token t{Token::null, {}};
    if (pos_ < line_.size() && (line_[pos_] == '\'' || line_[pos_] == '"')) {
      t = Token{Token::value, quoted()};
    } else if (pos_ < line_.size() && !is_value_blank(line_[pos_]) && line_[pos_] != ',' &&
               line_[pos_] != '/') {
      const std::size_t s = pos_;
      // A further '*' does not stop this loop: "2*3*4" gives the text "3*4" twice.
      while (pos_ < line_.size() && !is_value_blank(line_[pos_]) && line_[pos_] != ',' &&
             line_[pos_] != '/')
        ++pos_;
      t = Token{Token::value, line_.substr(s, pos_ - s)};
    }
    skip_separator();
    repeated_ = t;
    repeat_ = r;
    return true;
  }

  // A quoted text; a doubled quote stands for one.
  std::string quoted() {
    const char q = line_[pos_++];
    std::string s;
    // The text ends at the closing quote or at the end of the line; it does not run on to the next
    // line.
    while (pos_ < line_.size()) {
      if (line_[pos_] == q) {
        if (pos_ + 1 < line_.size() && line_[pos_ + 1] == q) {
          s += q;
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      s += line_[pos_++];
    }
    return s;
  }

  // Blanks and at most one comma after a value belong to that value.
  void skip_separator() {
    while (pos_ < line_.size() && is_value_blank(line_[pos_])) ++pos_;
    if (pos_ < line_.size() && line_[pos_] == ',') ++pos_;
  }

  LineReader& lines_;
  std::string line_;
  std::size_t pos_ = 0;
  int32_t repeat_ = 0;
  Token repeated_;
};

// The parsers write their target on success alone, so a value that does not fit leaves it as it
// was. The last branch is the text target, which takes any token unchanged.
bool store(const FreeTarget& target, const std::string& text) {
  return std::visit(
      [&](auto p) -> bool {
        using P = decltype(p);
        if constexpr (std::is_same_v<P, FreeSkip>) {
          return true;
        } else if constexpr (std::is_same_v<P, int32_t*>) {
          return parse_int32(text, *p);
        } else if constexpr (std::is_same_v<P, float*>) {
          return parse_float(text, *p);
        } else if constexpr (std::is_same_v<P, double*>) {
          return parse_double(text, *p);
        } else if constexpr (std::is_same_v<P, bool*>) {
          return parse_logical(text, *p);
        } else {
          *p = text;
          return true;
        }
      },
      target);
}

// Fortran exponent letters D and Q read as E; a leading '+' is allowed.
std::string normalise_number(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == 'd' || c == 'D' || c == 'q' || c == 'Q') c = 'e';
  // std::from_chars takes no leading '+', hence its removal: "+1d3" becomes "1e3".
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  return s;
}

template <class F>
bool parse_real(std::string_view text, F& value) {
  const std::string s = normalise_number(text);
  if (s.empty() || s[0] == '+') return false;
  // Only decimal forms: no "inf", "nan" or hexadecimal, which a damaged file
  // could otherwise carry into the results.
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '-' || c == '+'))
      return false;
  F v{};
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The number must use up the whole text and lie in the range of F: "1.5x" fails, and "1e39"
  // fails as float but reads as double.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

}  // namespace

bool parse_int32(std::string_view text, int32_t& value) {
  std::string_view s = text;
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s[0] == '+') return false;
  int32_t v = 0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // "12.0" stops at the point and "2147483648" overflows; both are refused.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  value = v;
  return true;
}

bool parse_double(std::string_view text, double& value) { return parse_real(text, value); }
bool parse_float(std::string_view text, float& value) { return parse_real(text, value); }

bool parse_logical(std::string_view text, bool& value) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '.') ++i;
  if (i >= text.size()) return false;
  // One letter decides, so ".TRUE." and "Total" both read as true.
  const char c = text[i];
  if (c == 'T' || c == 't') {
    value = true;
    return true;
  }
  if (c == 'F' || c == 'f') {
    value = false;
    return true;
  }
  return false;
}

int FreeReader::read_targets(std::span<const FreeTarget> targets) {
  RecordScanner scan(lines_);
  if (!scan.begin()) return kReadEnd;
  for (const FreeTarget& target : targets) {
    const Token t = scan.next();
    // Targets filled before the lines ran out, or before a bad value, keep what was read; the
    // caller gets a status but no count.
    if (t.kind == Token::end) return kReadEnd;
    if (t.kind == Token::slash) return kReadOk;
    if (t.kind == Token::null) continue;
    if (!store(target, t.text)) return kReadBadValue;
  }
  return kReadOk;
}

template <class T>
static int read_array_of(FreeReader& r, std::span<T> values) {
  std::vector<FreeTarget> targets;
  targets.reserve(values.size());
  for (T& v : values) targets.emplace_back(&v);
  return r.read_targets(targets);
}

int FreeReader::read_array(std::span<double> values) { return read_array_of(*this, values); }
int FreeReader::read_array(std::span<float> values) { return read_array_of(*this, values); }
int FreeReader::read_array(std::span<int32_t> values) { return read_array_of(*this, values); }

int FreeReader::skip_line() {
  std::string line;
  return lines_.next(line) ? kReadOk : kReadEnd;
}

int FreeReader::read_row_targets(std::span<const FreeTarget> targets) {
  std::string line;
  do {
    if (!lines_.next(line)) return kReadEnd;
  } while (trim(line).empty());
  // The row gets a reader holding this line alone, so a missing value cannot pull in the next row.
  // The inner kReadEnd then means a short row, distinct from the end of the file above.
  LineReader one;
  one.set_text(line);
  FreeReader row(one);
  const int status = row.read_targets(targets);
  return status == kReadEnd ? kReadShortRow : status;
}

int read_free_line(std::string_view line, std::span<const FreeTarget> targets) {
  LineReader one;
  one.set_text(line);
  FreeReader r(one);
  return r.read_targets(targets);
}

void FreeLine::separate(bool is_text) {
  // The constructor's blank already precedes the first item. "a" then "b" gives " ab"; "a" then
  // 1.5 gives " a 1.5".
  if (!first_ && !(is_text && last_was_text_)) text_ += ' ';
  first_ = false;
  last_was_text_ = is_text;
}

FreeLine& FreeLine::operator<<(std::string_view text) {
  separate(true);
  text_ += text;
  return *this;
}

FreeLine& FreeLine::operator<<(int32_t value) { return *this << static_cast<int64_t>(value); }

FreeLine& FreeLine::operator<<(int64_t value) {
  separate(false);
  // Eleven columns hold every int32_t ("-2147483648" is 11 characters); a longer int64_t widens
  // the line and is not cut.
  fmt::format_to(std::back_inserter(text_), "{:>11}", value);
  return *this;
}

// fmt writes 5.0 as "5", so ".0" is added to keep it a real; "1e+20", inf and nan stay as they
// are. The template keeps floats as float: 0.1f gives "0.1", where a widened double would give
// 0.10000000149011612.
template <class F>
static void append_real(std::string& out, F value) {
  const std::size_t start = out.size();
  fmt::format_to(std::back_inserter(out), "{}", value);
  const std::string_view s(out.data() + start, out.size() - start);
  if (std::isfinite(value) && s.find_first_of(".e") == std::string_view::npos) out += ".0";
}

FreeLine& FreeLine::operator<<(double value) {
  separate(false);
  append_real(text_, value);
  return *this;
}

FreeLine& FreeLine::operator<<(float value) {
  separate(false);
  append_real(text_, value);
  return *this;
}

FreeLine& FreeLine::operator<<(bool value) {
  separate(false);
  text_ += value ? 'T' : 'F';
  return *this;
}

}  // namespace tg
