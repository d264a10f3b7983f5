// The group reader of the engine control files: "&NAME", entries
// KEY[(i)][%COMP|.COMP] = value-list, closed by "/". One reader serves every
// engine; the search mode decides whether a group is looked for from the
// start of the file or forward from the end of the previous group.
#include "common/control_group.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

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

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_name_char(char c) { return is_alpha(c) || is_digit(c) || c == '_'; }
bool is_quote(char c) { return c == '\'' || c == '"'; }

// One item of a value list: `repeat` copies of a value, or of a null (an
// empty field, which leaves its target unchanged).
struct Item {
  uint64_t repeat = 1;
  bool null = false;
  bool quoted = false;
  std::string text;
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
// of the file. Returns 0 or a positive status.
int read_items(Cursor& cur, std::vector<Item>& items) {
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
    // A repeat count: digits followed at once by '*'.
    std::size_t digits = 0;
    while (is_digit(cur.peek_at(digits))) ++digits;
    if (digits > 0 && cur.peek_at(digits) == '*') {
      uint64_t r = 0;
      for (std::size_t i = 0; i < digits; ++i) {
        r = r * 10 + uint64_t(cur.peek_at(i) - '0');
        if (r > (uint64_t(1) << 40)) return kGroupBadIndex;  // far beyond any array
      }
      if (r == 0) return kGroupBadValue;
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
      if (!cur.read_quoted(item.text)) return kGroupBadSyntax;
      item.quoted = true;
    } else {
      item.text = cur.read_word();
      if (item.text.empty()) return kGroupBadSyntax;
    }
    items.push_back(std::move(item));
    after_value = true;
  }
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

// Checks the whole entry first (index, number of values against the array,
// every value against its type), then stores: a bad entry changes nothing.
// `element_index` is the element an array component's key names (0: none).
int assign(const GroupSpec::Entry& entry, const KeyRef& key, std::size_t element_index,
           const std::vector<Item>& items) {
  uint64_t total = 0;
  for (const Item& item : items) total += item.repeat;
  if (total == 0) return 0;

  uint64_t first = 1;
  uint64_t capacity = 1;  // elements from `first` to the end
  std::function<FreeTarget(std::size_t)> target = entry.element;
  if (entry.elements > 0) {
    // The values fill the elements of one record.
    const int64_t record = key.index.value_or(1);
    if (record < 1 || uint64_t(record) > entry.count) return kGroupBadIndex;
    first = element_index > 0 ? element_index : 1;
    if (first > entry.elements) return kGroupBadIndex;
    capacity = entry.elements - first + 1;
    target = [&entry, record](std::size_t j) {
      return entry.array_element(std::size_t(record), j);
    };
  } else if (entry.count == 0) {
    if (key.index) return kGroupBadIndex;
  } else {
    if (key.index) {
      if (*key.index < 1 || uint64_t(*key.index) > entry.count) return kGroupBadIndex;
      first = uint64_t(*key.index);
    }
    capacity = entry.count - first + 1;
  }
  if (total > capacity) return kGroupBadIndex;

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
        if (!convert(item, target(std::size_t(e)), store)) return kGroupBadValue;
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

}  // namespace

int read_control_group(LineReader& file, const GroupSpec& group, GroupSearch mode) {
  if (mode == GroupSearch::from_start) file.rewind();
  const std::vector<std::string>& lines = file.lines();
  const auto start = find_group(lines, file.position(), group.name());
  if (!start) {
    file.set_position(lines.size());
    return kReadEnd;
  }

  Cursor cur(lines, start->first, start->second);
  for (;;) {
    cur.skip_space();
    if (cur.at_end()) {
      file.set_position(lines.size());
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
    if (!cur.looks_like_key()) return kGroupBadSyntax;

    KeyRef key;
    if (!cur.read_key(key)) return kGroupBadIndex;
    std::size_t element_index = 0;
    const GroupSpec::Entry* entry = find_entry(group, key, element_index);
    if (!entry) return kGroupUnknownKey;
    std::vector<Item> items;
    if (const int st = read_items(cur, items); st != 0) return st;
    if (const int st = assign(*entry, key, element_index, items); st != 0) return st;
  }
}

}  // namespace tg
