#include "timeseries/common/ts_csv_gumbel.h"

#include <cmath>

#include "common/console.h"
#include "common/text.h"
#include "timeseries/common/ts_engine.h"

namespace tg::ts {
namespace {

// The delimiter rule of the field routines: the character padded with blanks
// to the delimiter's length equals the delimiter.
bool is_delimiter(char c, std::string_view delimiter) {
  if (delimiter.empty()) return c == ' ';
  if (c != delimiter[0]) return false;
  for (char d : delimiter.substr(1))
    if (d != ' ') return false;
  return true;
}

}  // namespace

int64_t datetime_key(const datetime_rec& t) {
  return ((((int64_t(t.year) * 100 + t.month) * 100 + t.day) * 100 + t.hour) * 100 + t.minute) *
             100 +
         t.second;
}

void datetime_compare(const datetime_rec& a, const datetime_rec& b, int32_t& result) {
  const int64_t ka = datetime_key(a);
  const int64_t kb = datetime_key(b);
  result = ka < kb ? -1 : (ka == kb ? 0 : 1);
}

int32_t count_fields(std::string_view line, std::string_view delimiter) {
  const std::string text = trim(line);
  if (text.empty()) return 0;
  int32_t count = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!is_delimiter(text[i], delimiter)) {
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
  std::string text = trim(line);
  if (text.empty() || !is_delimiter(text.back(), delimiter)) text += delim;
  // Runs of blanks count as one.
  std::string collapsed;
  collapsed.reserve(text.size());
  for (char c : text) {
    if (c == ' ' && !collapsed.empty() && collapsed.back() == ' ') continue;
    collapsed += c;
  }

  const int32_t n = count_fields(collapsed, delimiter);
  if (n < 1) return 0;
  fields.assign(std::size_t(n), std::string());
  int32_t k = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < collapsed.size() && k < n; ++i) {
    if (!is_delimiter(collapsed[i], delimiter)) continue;
    ++k;
    if (i != 0) {
      std::string field = trim(std::string_view(collapsed).substr(start, i - start));
      if (field.size() > field_length) field.resize(field_length);
      fields[std::size_t(k - 1)] = std::move(field);
    }
    start = i + 1;
  }
  return n;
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
