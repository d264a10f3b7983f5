/*
 * Each keyword reader wraps its arguments as typed targets and goes through read_key, which
 * rewinds the file, has find_key locate the group and then the key, parses the text after the "="
 * and rewinds again. Keys can therefore be asked for in any order, each at the cost of a scan from
 * the top. KeySearch carries what differs between the readers: line width, the slash rule and the
 * echo. The two "&DATA" readers only move forward: read_data_block opens a file of its own, while
 * skip_to_data_marker leaves the caller's file at the new position.
 */
#include "ctpd/nml_key_reader.h"

#include <algorithm>
#include <ostream>

#include "common/error.h"
#include "common/free_format.h"

namespace tg::ctpd {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view skip_blanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && is_blank(s[i])) ++i;
  return s.substr(i);
}

struct KeySearch {
  std::size_t width = kKeyLineWidth;
  bool group_ends_at_slash = true;
  std::ostream* echo = nullptr;
};

// Finds the key line; returns the status and, for 0, the value text.
int32_t find_key(LineReader& file, std::string_view group, std::string_view key,
                 const KeySearch& how, std::string& value_text) {
  const std::string opener = "&" + tg::trim_right(group);
  std::string line, word;
  bool found = false;
  while (file.next(line)) {
    if (how.echo != nullptr) *how.echo << opener << '\n';
    // A false return leaves `word` as the previous line set it, so the line has to be skipped here
    // rather than compared.
    if (!first_word(line, word)) continue;
    if (word.size() >= opener.size() && word.compare(0, opener.size(), opener) == 0) {
      found = true;
      break;
    }
  }
  if (!found) return 2;

  const std::string wanted = tg::trim(key);
  while (file.next(line)) {
    std::string_view text(line);
    // The cut comes before the blanks are skipped, so indentation uses up part of the width, and a
    // value running past it is shortened.
    if (text.size() > how.width) text = text.substr(0, how.width);
    text = skip_blanks(text);
    const std::size_t eq = text.find('=');
    // Only the first "=" counts. A line "a = 1, b = 2" answers to the key "a" with the text " 1, b
    // = 2", and a search for "b" passes over it.
    if (eq != std::string_view::npos && tg::trim(text.substr(0, eq)) == wanted) {
      value_text = std::string(text.substr(eq + 1));
      if (how.echo != nullptr) {
        *how.echo << tg::trim_right(text) << '\n' << tg::trim_right(value_text) << '\n';
      }
      return 0;
    }
    // Leading blanks are already gone, so an indented slash ends the group as well; a slash after
    // the values of a key line does not.
    if (how.group_ends_at_slash && !text.empty() && text[0] == '/') return 3;
  }
  return 3;
}

// The lookup, the parse of the value text into `targets`, and the rewind.
int32_t read_key(LineReader& file, std::string_view group, std::string_view key,
                 std::span<const FreeTarget> targets, const KeySearch& how = {}) {
  // The caller may have left the file at any position, and a group above it would be missed
  // without this.
  file.rewind();
  std::string value_text;
  int32_t status = find_key(file, group, key, how, value_text);
  if (status == 0) {
    const int read = read_free_line(value_text, targets);
    // A list that ends early leaves the rest of the targets as they were.
    if (read != kReadOk && read != kReadEnd) status = 4;
  }
  // Reached for every status, so a failed lookup also leaves the file at its start.
  file.rewind();
  return status;
}

// The targets point straight at the caller's elements: values are parsed in place, and elements
// beyond the end of a short list are not touched.
template <class T>
int32_t read_key_array(LineReader& file, std::string_view group, std::string_view key,
                       std::span<T> values, const KeySearch& how = {}) {
  std::vector<FreeTarget> targets;
  targets.reserve(values.size());
  for (T& v : values) targets.emplace_back(&v);
  return read_key(file, group, key, targets, how);
}

}  // namespace

bool first_word(std::string_view line, std::string& word) {
  line = skip_blanks(line);
  if (line.empty() || line[0] == ',' || line[0] == '/') return false;
  word.clear();
  if (line[0] == '\'' || line[0] == '"') {
    const char quote = line[0];
    // The text 'it''s' gives it's. Without a closing quote the word runs to the end of the line.
    for (std::size_t i = 1; i < line.size(); ++i) {
      if (line[i] == quote) {
        if (i + 1 < line.size() && line[i + 1] == quote) {
          word += quote;
          ++i;
          continue;
        }
        break;
      }
      word += line[i];
    }
    return true;
  }
  const std::size_t end = line.find_first_of(" \t,/");
  word = line.substr(0, end);
  return true;
}

void read_nml_key_int(LineReader& file, std::string_view group, std::string_view key,
                      int32_t& value, int32_t& status) {
  const FreeTarget t[] = {&value};
  status = read_key(file, group, key, t);
}

void read_nml_key_real(LineReader& file, std::string_view group, std::string_view key, float& value,
                       int32_t& status) {
  const FreeTarget t[] = {&value};
  status = read_key(file, group, key, t);
}

void read_nml_key_char(LineReader& file, std::string_view group, std::string_view key,
                       std::string& value, std::size_t length, int32_t& status) {
  // Read into a separate text so that a list without a value leaves `value`
  // exactly as it was; only a text that was read is cut or padded.
  std::string text = "\x01";  // no text of a file reads as this
  const FreeTarget t[] = {&text};
  status = read_key(file, group, key, t);
  // A key with nothing after its "=" ends here with status 0, and `value` keeps its old length as
  // well as its text.
  if (status != 0 || text == "\x01") return;
  // With length 5, "ab" gets three blanks and "abcdefg" becomes "abcde".
  text.resize(length, ' ');
  value = std::move(text);
}

void read_nml_key_logical(LineReader& file, std::string_view group, std::string_view key,
                          bool& value, int32_t& status) {
  const FreeTarget t[] = {&value};
  status = read_key(file, group, key, t);
}

void read_nml_key_real_array(LineReader& file, std::string_view group, std::string_view key,
                             std::span<float> values, int32_t& status) {
  status = read_key_array(file, group, key, values);
}

void read_nml_key_int_array(LineReader& file, std::string_view group, std::string_view key,
                            std::span<int32_t> values, int32_t& status) {
  status = read_key_array(file, group, key, values, KeySearch{.width = kWideKeyLineWidth});
}

void read_nml_key_int_array_echo(LineReader& file, std::string_view group, std::string_view key,
                                 int32_t n, std::span<int32_t> values, int32_t& status,
                                 std::ostream& console) {
  // A negative n asks for nothing, and n = 10 with a 4-element array asks for 4.
  const std::size_t count = n < 0 ? 0 : std::min(values.size(), static_cast<std::size_t>(n));
  status = read_key_array(file, group, key, values.first(count),
                          KeySearch{.group_ends_at_slash = false, .echo = &console});
}

void read_data_block(const std::string& path, int32_t block, int32_t ncol, int32_t nrow,
                     std::vector<float>& heights, std::vector<float>& values, int32_t& status) {
  // Stands for negative counts as well as for a file that does not open.
  status = 1;
  LineReader file;
  if (ncol < 0 || nrow < 0 || !file.open(tg::trim_right(path))) return;
  std::string line;
  for (;;) {
    if (!file.next(line)) {
      status = 2;
      return;
    }
    // Only the first five characters are compared, so "&DATA" followed by more text is accepted
    // here, unlike in skip_to_data_marker.
    if (line.compare(0, 5, "&DATA") == 0) break;
  }
  const auto cols = static_cast<std::size_t>(ncol);
  const auto rows = static_cast<std::size_t>(nrow);
  // Sizing waits until the marker is found, so status 1 and 2 leave both vectors alone. Longer
  // vectors are not shrunk, and their tails keep old values.
  if (heights.size() < rows + 1) heights.resize(rows + 1, 0.0f);
  if (values.size() < cols * rows) values.resize(cols * rows, 0.0f);
  status = 0;  // from here the end of the file ends the read quietly

  // Earlier blocks take 4 + nrow lines each, and 3 more precede the weights: block 3 with nrow =
  // 10 skips 2 * 14 + 3 = 31 lines. A block number below 1 reads block 1.
  const int64_t skip = static_cast<int64_t>(block > 1 ? block - 1 : 0) * (4 + nrow) + 3;
  for (int64_t k = 0; k < skip; ++k)
    if (!file.next(line)) return;
  std::vector<float> w(cols, 0.0f);
  if (!file.next(line)) return;
  if (read_free_line(line, [&] {
        std::vector<FreeTarget> t;
        for (float& v : w) t.emplace_back(&v);
        return t;
      }()) != kReadOk) {
    status = 3;
    return;
  }
  heights[0] = 0.0f;
  std::vector<FreeTarget> targets(cols + 1);
  for (std::size_t i = 0; i < rows; ++i) {
    if (!file.next(line)) return;
    targets[0] = &heights[i + 1];
    for (std::size_t k = 0; k < cols; ++k) targets[k + 1] = &values[k + i * cols];
    if (read_free_line(line, targets) != kReadOk) {
      status = 3;
      return;
    }
    for (std::size_t k = 0; k < cols; ++k) {
      float& v = values[k + i * cols];
      // A value of 500 with weight 20 becomes 0.5 * 0.2 = 0.1. Each row is scaled as soon as it is
      // read, so rows before a failing line already hold final values.
      v = (v / 1000.0f) * (w[k] / 100.0f);
    }
  }
}

// The search starts where the file stands, without a rewind, so a second call finds the next
// marker.
void skip_to_data_marker(LineReader& file) {
  std::string line;
  while (file.next(line)) {
    std::string_view text(line);
    if (text.size() > kKeyLineWidth) text = text.substr(0, kKeyLineWidth);
    if (tg::trim_right(text) == "&DATA") return;
  }
  throw Error::fatal({"read error: no &DATA line in [" + file.name() + "]"});
}

}  // namespace tg::ctpd
