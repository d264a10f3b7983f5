// The group reader of the engine control files: "&NAME", entries
// KEY[(i)][%COMP|.COMP] = value-list, closed by "/". One reader serves every
// engine; the search mode decides whether a group is looked for from the
// start of the file or forward from the end of the previous group.
#include "common/control_group.h"

#include "common/console.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace tg {

template <class T>
GroupSpec& GroupSpec::add_scalar(std::string key, T& v) {
  entries_.push_back(
      {to_upper_ascii(key), {}, 0, [&v](std::size_t) { return FreeTarget(&v); }, 0, {}});
  return *this;
}

GroupSpec& GroupSpec::add(std::string key, int32_t& v) { return add_scalar(std::move(key), v); }
GroupSpec& GroupSpec::add(std::string key, float& v) { return add_scalar(std::move(key), v); }
GroupSpec& GroupSpec::add(std::string key, double& v) { return add_scalar(std::move(key), v); }
GroupSpec& GroupSpec::add(std::string key, bool& v) { return add_scalar(std::move(key), v); }
GroupSpec& GroupSpec::add(std::string key, std::string& v) { return add_scalar(std::move(key), v); }
GroupSpec& GroupSpec::add_array(std::string key, std::size_t count,
                                std::function<FreeTarget(std::size_t)> element) {
  entries_.push_back({to_upper_ascii(key), {}, count, std::move(element), 0, {}});
  return *this;
}
GroupSpec& GroupSpec::add_component(std::string key, std::string component, std::size_t count,
                                    std::function<FreeTarget(std::size_t)> element) {
  entries_.push_back(
      {to_upper_ascii(key), to_upper_ascii(component), count, std::move(element), 0, {}});
  return *this;
}
GroupSpec& GroupSpec::add_component_array(
    std::string key, std::string component, std::size_t count, std::size_t elements,
    std::function<FreeTarget(std::size_t, std::size_t)> element) {
  entries_.push_back(
      {to_upper_ascii(key), to_upper_ascii(component), count, {}, elements, std::move(element)});
  return *this;
}

namespace {

bool is_alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_name_char(char c) { return is_alpha(c) || is_ascii_digit(c) || c == '_'; }
bool is_quote(char c) { return c == '\'' || c == '"'; }

// One item of a value list: `repeat` copies of a value, or of a null (an
// empty field, which leaves its target unchanged).
struct Item {
  uint64_t repeat = 1;
  bool null = false;
  bool quoted = false;
  std::string text;
  std::size_t line = 0;  // 0-based line of the value
};

// A key as written: name, optional index, optional component.
struct KeyRef {
  std::string name;
  std::optional<int64_t> index;
  std::string component;
};

class Cursor {
 public:
  Cursor(const std::vector<std::string>& lines, std::size_t line, std::size_t col)
      : lines_(lines), line_(line), col_(col) {}

  bool at_end() const { return line_ >= lines_.size(); }
  bool at_line_end() const { return at_end() || col_ >= lines_[line_].size(); }
  char peek() const { return at_line_end() ? '\n' : lines_[line_][col_]; }
  char peek_at(std::size_t offset) const {
    if (at_end()) return '\n';
    const std::string& s = lines_[line_];
    return col_ + offset < s.size() ? s[col_ + offset] : '\n';
  }
  void advance(std::size_t n = 1) { col_ += n; }
  void next_line() {
    ++line_;
    col_ = 0;
  }
  std::size_t line() const { return line_; }

  // Skips blanks on the current line only.
  void skip_blanks_in_line() {
    while (!at_line_end() && is_blank(peek())) advance();
  }
  // Skips blanks, line ends and '!' comments; stops at the next character
  // that means something, or at the end of the file.
  void skip_space() {
    while (!at_end()) {
      skip_blanks_in_line();
      if (at_line_end() || peek() == '!') {
        next_line();
        continue;
      }
      return;
    }
  }

  // True when the text at the cursor reads as "KEY[(i)][%C|.C] =": the start
  // of the next entry rather than a value.
  bool looks_like_key() const {
    if (at_line_end() || !is_alpha(peek())) return false;
    const std::string& s = lines_[line_];
    std::size_t i = col_;
    while (i < s.size() && is_name_char(s[i])) ++i;
    while (i < s.size() && is_blank(s[i])) ++i;
    if (i < s.size() && s[i] == '(') {
      while (i < s.size() && s[i] != ')') ++i;
      if (i >= s.size()) return false;
      ++i;
      while (i < s.size() && is_blank(s[i])) ++i;
    }
    // Components, possibly nested: %C, .C(j)%D ...
    while (i < s.size() && (s[i] == '%' || s[i] == '.')) {
      std::size_t name = i + 1;
      while (name < s.size() && is_blank(s[name])) ++name;
      if (name >= s.size() || !is_alpha(s[name])) break;
      i = name;
      while (i < s.size() && is_name_char(s[i])) ++i;
      while (i < s.size() && is_blank(s[i])) ++i;
      if (i < s.size() && s[i] == '(') {
        while (i < s.size() && s[i] != ')') ++i;
        if (i >= s.size()) return false;
        ++i;
        while (i < s.size() && is_blank(s[i])) ++i;
      }
    }
    return i < s.size() && s[i] == '=';
  }

  // Reads "KEY[(i)][%C|.C] =" (looks_like_key() holds); false on a malformed index.
  bool read_key(KeyRef& key) {
    const std::string& s = lines_[line_];
    const std::size_t start = col_;
    while (!at_line_end() && is_name_char(peek())) advance();
    key.name = to_upper_ascii(std::string_view(s).substr(start, col_ - start));
    skip_blanks_in_line();
    if (peek() == '(') {
      advance();
      const std::size_t open = col_;
      while (peek() != ')') advance();
      const std::string inside = trim(std::string_view(s).substr(open, col_ - open));
      advance();
      int32_t index = 0;
      if (!parse_int32(inside, index)) return false;
      key.index = index;
      skip_blanks_in_line();
    }
    // A nested component path is kept in one form, "C(j)%D": indices without
    // blanks and '%' between the parts, whichever separator the file used.
    while (peek() == '%' || peek() == '.') {
      advance();
      skip_blanks_in_line();
      if (!key.component.empty()) key.component += '%';
      const std::size_t comp = col_;
      while (!at_line_end() && is_name_char(peek())) advance();
      key.component += to_upper_ascii(std::string_view(s).substr(comp, col_ - comp));
      skip_blanks_in_line();
      if (peek() == '(') {
        advance();
        const std::size_t open = col_;
        while (peek() != ')') advance();
        int32_t sub = 0;
        if (!parse_int32(trim(std::string_view(s).substr(open, col_ - open)), sub)) return false;
        advance();
        key.component += "(" + std::to_string(sub) + ")";
        skip_blanks_in_line();
      }
    }
    advance();  // '='
    return true;
  }

  // A quoted text at the cursor; a doubled quote stands for one. False when
  // the line ends before the closing quote.
  bool read_quoted(std::string& out) {
    const char quote = peek();
    advance();
    out.clear();
    while (!at_line_end()) {
      const char c = peek();
      advance();
      if (c == quote) {
        if (peek() == quote) {
          out += quote;
          advance();
          continue;
        }
        return true;
      }
      out += c;
    }
    return false;
  }

  // An unquoted value: up to a blank, comma, slash or comment.
  std::string read_word() {
    const std::string& s = lines_[line_];
    const std::size_t start = col_;
    while (!at_line_end()) {
      const char c = peek();
      if (is_blank(c) || c == ',' || c == '/' || c == '!') break;
      advance();
    }
    return s.substr(start, col_ - start);
  }

 private:
  const std::vector<std::string>& lines_;
  std::size_t line_;
  std::size_t col_;
};

// Reads the value list after "KEY =", up to the next key, '/', '&' or the end
// of the file. Returns 0 or a positive status with `why` set.
int read_items(Cursor& cur, std::vector<Item>& items, GroupFailure& why) {
  bool after_value = false;  // a value stands before the cursor with no comma yet
  for (;;) {
    cur.skip_space();
    if (cur.at_end()) return 0;
    const char c = cur.peek();
    if (c == '/' || c == '&') return 0;
    if (c == ',') {
      cur.advance();
      if (after_value) {
        after_value = false;
      } else {
        items.push_back(Item{1, true, false, {}});
      }
      continue;
    }
    if (cur.looks_like_key()) return 0;

    Item item;
    item.line = cur.line();
    why.line = cur.line() + 1;
    // A repeat count: digits followed at once by '*'.
    std::size_t digits = 0;
    while (is_ascii_digit(cur.peek_at(digits))) ++digits;
    if (digits > 0 && cur.peek_at(digits) == '*') {
      uint64_t r = 0;
      for (std::size_t i = 0; i < digits; ++i) {
        r = r * 10 + uint64_t(cur.peek_at(i) - '0');
        if (r > (uint64_t(1) << 40)) {  // far beyond any array
          why.reason = "a repeat count beyond any array";
          return kGroupBadIndex;
        }
      }
      if (r == 0) {
        why.reason = "a repeat count of 0";
        return kGroupBadValue;
      }
      item.repeat = r;
      cur.advance(digits + 1);
      const char v = cur.peek();
      if (is_blank(v) || v == ',' || v == '/' || v == '!' || cur.at_line_end()) {
        // "r*" alone: r empty fields; a comma after it is its separator.
        item.null = true;
        items.push_back(item);
        after_value = true;
        continue;
      }
    }
    if (is_quote(cur.peek())) {
      if (!cur.read_quoted(item.text)) {
        why.reason = "a quoted text not closed on its line";
        return kGroupBadSyntax;
      }
      item.quoted = true;
    } else {
      item.text = cur.read_word();
      if (item.text.empty()) {
        why.reason = fmt::format("'{}' where a value belongs", cur.peek());
        return kGroupBadSyntax;
      }
    }
    items.push_back(std::move(item));
    after_value = true;
  }
}

// An unquoted number as Fortran writes one: sign, digits with at most one
// point, an exponent (E, D or Q) with optional sign. `integral` tells whether
// it has neither point nor exponent.
bool is_number_form(std::string_view s, bool& integral) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (is_ascii_digit(s[i])) {
      ++digits;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  integral = !point;
  if (i == s.size()) return true;
  const char e = s[i];
  if (!(e == 'e' || e == 'E' || e == 'd' || e == 'D' || e == 'q' || e == 'Q')) return false;
  integral = false;
  ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!is_ascii_digit(s[i])) return false;
  return true;
}

// "nan", "inf", "infinity" in any case, with an optional sign.
bool is_not_finite_word(std::string_view s) {
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  const std::string w = to_upper_ascii(s);
  return w == "NAN" || w == "INF" || w == "INFINITY" || w.rfind("NAN(", 0) == 0;
}

// Why an item does not convert into its target.
std::string value_reason(const Item& item, const FreeTarget& target) {
  const std::string shown = "'" + item.text + "'";
  if (std::holds_alternative<std::string*>(target)) return shown + " is a text without quotes";
  if (item.quoted) return shown + " is a quoted text where a value belongs";
  if (std::holds_alternative<bool*>(target))
    return shown + " is not a logical value (T or F, .true. or .false.)";
  if (is_not_finite_word(item.text)) return shown + " is not a finite number";
  bool integral = false;
  const bool number = is_number_form(item.text, integral);
  if (std::holds_alternative<int32_t*>(target)) {
    if (number && integral) return shown + " is outside the range of a 4-byte integer";
    if (number) return shown + " is a real where an integer belongs";
    return shown + " is not an integer";
  }
  if (number)
    return shown + (std::holds_alternative<float*>(target)
                        ? " is outside the range of a 4-byte real"
                        : " is outside the range of an 8-byte real");
  return shown + " is not a number";
}

// Converts one item into its target; stores only when `store` is true.
bool convert(const Item& item, const FreeTarget& target, bool store) {
  if (std::holds_alternative<FreeSkip>(target)) return true;
  if (auto* p = std::get_if<std::string*>(&target)) {
    if (!item.quoted) return false;
    if (store) **p = item.text;
    return true;
  }
  if (item.quoted) return false;
  if (auto* p = std::get_if<int32_t*>(&target)) {
    int32_t v = 0;
    if (!parse_int32(item.text, v)) return false;
    if (store) **p = v;
    return true;
  }
  if (auto* p = std::get_if<float*>(&target)) {
    float v = 0;
    if (!parse_float(item.text, v)) return false;
    if (store) **p = v;
    return true;
  }
  if (auto* p = std::get_if<double*>(&target)) {
    double v = 0;
    if (!parse_double(item.text, v)) return false;
    if (store) **p = v;
    return true;
  }
  if (auto* p = std::get_if<bool*>(&target)) {
    bool v = false;
    if (!parse_logical(item.text, v)) return false;
    if (store) **p = v;
    return true;
  }
  return false;
}

std::string key_text(const KeyRef& key);

// Checks the whole entry first (index, number of values against the array,
// every value against its type), then stores: a bad entry changes nothing.
// `element_index` is the element an array component's key names (0: none).
// A positive status comes with `why` set.
int assign(const GroupSpec::Entry& entry, const KeyRef& key, std::size_t element_index,
           const std::vector<Item>& items, GroupFailure& why, std::vector<GroupFailure>& notes) {
  uint64_t total = 0;
  for (const Item& item : items) total += item.repeat;
  if (total == 0) return 0;

  uint64_t first = 1;
  uint64_t capacity = 1;  // elements from `first` to the end
  std::function<FreeTarget(std::size_t)> target = entry.element;
  if (entry.elements > 0) {
    // The values fill the elements of one record.
    const int64_t record = key.index.value_or(1);
    if (record < 1 || uint64_t(record) > entry.count) {
      why.reason = fmt::format("index {} outside 1 to {}", record, entry.count);
      return kGroupBadIndex;
    }
    first = element_index > 0 ? element_index : 1;
    if (first > entry.elements) {
      why.reason = fmt::format("element outside 1 to {}", entry.elements);
      return kGroupBadIndex;
    }
    capacity = entry.elements - first + 1;
    target = [&entry, record](std::size_t j) {
      return entry.array_element(std::size_t(record), j);
    };
  } else if (entry.count == 0) {
    if (key.index) {
      why.reason = "an index on a key that holds one value";
      return kGroupBadIndex;
    }
  } else {
    if (key.index) {
      if (*key.index < 1 || uint64_t(*key.index) > entry.count) {
        why.reason = fmt::format("index {} outside 1 to {}", *key.index, entry.count);
        return kGroupBadIndex;
      }
      first = uint64_t(*key.index);
    }
    capacity = entry.count - first + 1;
  }
  if (total > capacity) {
    why.reason = capacity == 1 ? fmt::format("{} values for one", total)
                               : fmt::format("{} values for {} places", total, capacity);
    return kGroupBadIndex;
  }

  for (int pass = 0; pass < 2; ++pass) {
    const bool store = pass == 1;
    uint64_t element = first;
    for (const Item& item : items) {
      if (item.null) {
        element += item.repeat;
        continue;
      }
      // The repeated copies share one value: check it once, store it into each.
      const uint64_t last = store ? element + item.repeat : element + 1;
      for (uint64_t e = element; e < last; ++e) {
        // A logical written in no form of T or F is read as false and told,
        // as the desktop side reads it: a hand-edited flag never stops a run.
        const FreeTarget place = target(std::size_t(e));
        if (bool* const* flag = std::get_if<bool*>(&place);
            flag != nullptr && !item.quoted && !convert(item, place, false)) {
          if (store) {
            **flag = false;
            if (e == element)
              notes.push_back({item.line + 1, key_text(key),
                               value_reason(item, place) + ": read as false"});
          }
          continue;
        }
        if (!convert(item, place, store)) {
          why.line = item.line + 1;
          why.reason = value_reason(item, place);
          return kGroupBadValue;
        }
      }
      element += item.repeat;
    }
  }
  return 0;
}

// The entry a key names. A component written with a trailing "(j)" that
// names no entry itself may name element j of an array component.
const GroupSpec::Entry* find_entry(const GroupSpec& group, const KeyRef& key,
                                   std::size_t& element_index) {
  element_index = 0;
  for (const GroupSpec::Entry& e : group.entries()) {
    if (e.key == key.name && e.component == key.component) return &e;
  }
  const std::string& c = key.component;
  if (c.empty() || c.back() != ')') return nullptr;
  const std::size_t open = c.rfind('(');
  int32_t j = 0;
  if (open == std::string::npos ||
      !parse_int32(std::string_view(c).substr(open + 1, c.size() - open - 2), j))
    return nullptr;
  const std::string_view base = std::string_view(c).substr(0, open);
  for (const GroupSpec::Entry& e : group.entries()) {
    if (e.elements > 0 && e.key == key.name && e.component == base) {
      // An element outside the array is an index error, not an unknown key.
      element_index = j < 1 ? e.elements + 1 : std::size_t(j);
      return &e;
    }
  }
  return nullptr;
}

// The line index and column after "&NAME" of the first line at or after
// `from` that opens the group.
std::optional<std::pair<std::size_t, std::size_t>> find_group(const std::vector<std::string>& lines,
                                                              std::size_t from,
                                                              std::string_view name) {
  for (std::size_t i = from; i < lines.size(); ++i) {
    const std::string& s = lines[i];
    std::size_t c = 0;
    while (c < s.size() && is_blank(s[c])) ++c;
    if (c >= s.size() || s[c] != '&') continue;
    ++c;
    if (s.size() - c < name.size() || !iequals(std::string_view(s).substr(c, name.size()), name))
      continue;
    const std::size_t after = c + name.size();
    if (after < s.size() && is_name_char(s[after])) continue;  // a longer name
    return std::make_pair(i, after);
  }
  return std::nullopt;
}

// The key as an entry names it, in one form: KEY(i)%COMP.
std::string key_text(const KeyRef& key) {
  std::string text = key.name;
  if (key.index) text += fmt::format("({})", *key.index);
  if (!key.component.empty()) text += "%" + key.component;
  return text;
}

int read_group(LineReader& file, const GroupSpec& group, GroupSearch mode, GroupFailure& why,
               std::vector<GroupFailure>& notes) {
  if (mode == GroupSearch::from_start) file.rewind();
  const std::vector<std::string>& lines = file.lines();
  const auto start = find_group(lines, file.position(), group.name());
  if (!start) {
    file.set_position(lines.size());
    why.reason = fmt::format("no group &{}", group.name());
    return kReadEnd;
  }

  Cursor cur(lines, start->first, start->second);
  for (;;) {
    cur.skip_space();
    if (cur.at_end()) {
      file.set_position(lines.size());
      why.line = start->first + 1;
      why.reason = fmt::format("the group &{} has no closing '/'", group.name());
      return kReadEnd;
    }
    const char c = cur.peek();
    if (c == '/') {
      // The rest of this line is ignored; the next search starts below it.
      file.set_position(cur.line() + 1);
      return 0;
    }
    if (c == ',') {
      cur.advance();
      continue;
    }
    const std::size_t key_line = cur.line() + 1;
    why.line = key_line;
    if (!cur.looks_like_key()) {
      why.reason = fmt::format("'{}' where an entry KEY = value belongs",
                               trim(std::string_view(lines[cur.line()])));
      return kGroupBadSyntax;
    }

    KeyRef key;
    if (!cur.read_key(key)) {
      why.reason = "an index that is not a whole number";
      return kGroupBadIndex;
    }
    why.key = key_text(key);
    std::size_t element_index = 0;
    const GroupSpec::Entry* entry = find_entry(group, key, element_index);
    if (!entry) {
      why.reason = fmt::format("no such key in &{}", group.name());
      return kGroupUnknownKey;
    }
    std::vector<Item> items;
    if (const int st = read_items(cur, items, why); st != 0) return st;
    why.line = key_line;  // an index or count fault is the key's
    if (const int st = assign(*entry, key, element_index, items, why, notes); st != 0)
      return st;
    why = GroupFailure{};
  }
}

}  // namespace

int read_control_group(LineReader& file, const GroupSpec& group, GroupSearch mode,
                       GroupFailure* failure) {
  GroupFailure why;
  std::vector<GroupFailure> notes;
  const int status = read_group(file, group, mode, why, notes);
  if (status == 0)
    for (const GroupFailure& note : notes)
      console_line(" " + group_failure_detail(file.name(), note));
  if (failure != nullptr) *failure = status == 0 ? GroupFailure{} : std::move(why);
  return status;
}

std::string group_failure_detail(std::string_view file, const GroupFailure& failure) {
  std::string detail(file);
  if (failure.line > 0) detail += fmt::format(", line {}", failure.line);
  if (!failure.key.empty()) detail += ", key " + failure.key;
  if (!failure.reason.empty()) detail += ": " + failure.reason;
  return detail;
}

}  // namespace tg
