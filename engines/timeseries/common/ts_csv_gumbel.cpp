#include "timeseries/common/ts_csv_gumbel.h"

#include <charconv>
#include <cmath>
#include <variant>

#include "common/console.h"
#include "common/text.h"
#include "timeseries/common/ts_engine.h"

namespace tg::ts {
namespace {

// The delimiter rule of the field routines: the character padded with blanks
// to the delimiter's length equals the delimiter. Decided once per line.
class Delimiter {
 public:
  explicit Delimiter(std::string_view delimiter)
      : m_char(delimiter.empty() ? ' ' : delimiter[0]),
        m_usable(delimiter.size() < 2 ||
                 delimiter.find_first_not_of(' ', 1) == std::string_view::npos) {}
  bool matches(char c) const { return m_usable && c == m_char; }

 private:
  char m_char;
  bool m_usable;
};

// A value of digits, points and minus signs only: parse_float has nothing to
// rewrite in it and reads it with std::from_chars as it stands, as here.
bool plain_decimal(std::string_view text) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
  return !text.empty();
}

bool read_plain_float(std::string_view text, float& value) {
  float v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  value = v;
  return true;
}

}  // namespace

void datetime_compare(const datetime_rec& a, const datetime_rec& b, int32_t& result) {
  const int64_t ka = datetime_key(a);
  const int64_t kb = datetime_key(b);
  result = ka < kb ? -1 : (ka == kb ? 0 : 1);
}

std::string_view trim_view(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

int32_t count_fields(std::string_view line, std::string_view delimiter) {
  const std::string_view text = trim_view(line);
  if (text.empty()) return 0;
  const Delimiter is_delimiter(delimiter);
  int32_t count = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!is_delimiter.matches(text[i])) {
      ++i;
      continue;
    }
    // The delimiter and the blanks after it separate this field from the next.
    std::size_t next = i + 1;
    if (next >= text.size()) break;  // a trailing delimiter adds no field
    while (next < text.size() && text[next] == ' ') ++next;
    if (next >= text.size()) break;
    ++count;
    i = next;
  }
  return count;
}

int32_t split_fields(std::string_view line, std::string_view delimiter,
                     std::vector<std::string>& fields, std::size_t field_length) {
  fields.clear();
  const char delim = delimiter.empty() ? ' ' : delimiter[0];
  const Delimiter is_delimiter(delimiter);
  // The trimmed line with a delimiter appended unless it ends in one, runs of
  // blanks counting as one.
  const std::string_view text = trim_view(line);
  std::string collapsed;
  collapsed.reserve(text.size() + 1);
  const auto add = [&collapsed](char c) {
    if (c != ' ' || collapsed.empty() || collapsed.back() != ' ') collapsed += c;
  };
  for (char c : text) add(c);
  if (text.empty() || !is_delimiter.matches(text.back())) add(delim);

  const int32_t n = count_fields(collapsed, delimiter);
  if (n < 1) return 0;
  fields.assign(std::size_t(n), std::string());
  int32_t k = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < collapsed.size() && k < n; ++i) {
    if (!is_delimiter.matches(collapsed[i])) continue;
    ++k;
    if (i != 0) {
      const std::string_view field =
          trim_view(std::string_view(collapsed).substr(start, i - start));
      fields[std::size_t(k - 1)] = field.substr(0, field_length);
    }
    start = i + 1;
  }
  return n;
}

int read_number_line(std::string_view line, std::span<const FreeTarget> targets) {
  if (targets.empty()) return read_free_line(line, targets);
  for (const FreeTarget& t : targets)
    if (!std::holds_alternative<int32_t*>(t) && !std::holds_alternative<float*>(t) &&
        !std::holds_alternative<double*>(t))
      return read_free_line(line, targets);
  // The separators and value ends of the free-format scanner: blanks (space,
  // tab, CR), one comma with blanks around it; a value ends at a blank, comma
  // or slash.
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  const std::size_t end = line.size();
  std::size_t pos = 0;
  for (const FreeTarget& target : targets) {
    while (pos < end && blank(line[pos])) ++pos;
    if (pos == end) return kReadEnd;  // one line: the record cannot go on
    const char c = line[pos];
    if (c == ',' || c == '/' || c == '\'' || c == '"') return read_free_line(line, targets);
    const std::size_t start = pos;
    while (pos < end && !blank(line[pos]) && line[pos] != ',' && line[pos] != '/') {
      if (line[pos] == '*') return read_free_line(line, targets);
      ++pos;
    }
    const std::string_view text = line.substr(start, pos - start);
    bool ok = false;
    if (int32_t* const* i = std::get_if<int32_t*>(&target))
      ok = parse_int32(text, **i);
    else if (float* const* f = std::get_if<float*>(&target))
      ok = plain_decimal(text) ? read_plain_float(text, **f) : parse_float(text, **f);
    else
      ok = parse_double(text, *std::get<double*>(target));
    if (!ok) return kReadBadValue;
    while (pos < end && blank(line[pos])) ++pos;
    if (pos < end && line[pos] == ',') ++pos;
  }
  return kReadOk;
}

int32_t gumbel_moments(float x, float mean, float sigma, float& F, float& y) {
  if (sigma == 0.0f) return 1;
  y = (x - mean) * 1.2825499f / sigma + 0.5772157f;
  F = 1.0f / std::exp(1.0f / std::exp(y));
  return 0;
}

void compose_probabilities(std::span<compose_row> rows, float mean_e, float sigma_e) {
  console(FreeLine() << "data_size=" << ts_int(int32_t(rows.size())));
  for (compose_row& r : rows) {
    if (!(r.U > 0.0f)) continue;
    if (gumbel_moments(r.U, mean_e, sigma_e, r.F_E, r.Y_E) == 1) {
      r.F_C = r.F_T;
      r.Y_C = r.Y_T;
      continue;
    }
    r.F_C = r.F_E * r.F_T;
    if (r.F_C != 0.0f) r.Y_C = -std::log(-std::log(r.F_C));
  }
}

}  // namespace tg::ts
