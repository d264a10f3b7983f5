#include "common/table_text.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "common/text.h"

namespace tg {

LineScanner::LineScanner(std::string_view bytes) : m_bytes(bytes) {
  if (m_bytes.starts_with(kUtf8Bom)) m_start = kUtf8Bom.size();
  m_pos = m_start;
}

void LineScanner::rewind() {
  m_pos = m_start;
  m_line = 0;
}

bool LineScanner::next(std::string_view& line) {
  const std::size_t size = m_bytes.size();
  if (m_pos >= size) return false;
  const char* base = m_bytes.data();
  const void* nl = std::memchr(base + m_pos, '\n', size - m_pos);
  const std::size_t end = nl ? std::size_t(static_cast<const char*>(nl) - base) : size;
  std::size_t e = end;
  if (e > m_pos && base[e - 1] == '\r') --e;
  line = std::string_view(base + m_pos, e - m_pos);
  m_pos = nl ? end + 1 : size;
  ++m_line;
  return true;
}

bool LineScanner::is_utf8() const {
  if (m_utf8 < 0) m_utf8 = is_valid_utf8(m_bytes) ? 1 : 0;
  return m_utf8 == 1;
}

std::string LineScanner::text_of(std::string_view field) const {
  return is_utf8() ? std::string(field) : decode_cp932(field);
}

int32_t count_fields(std::string_view line, char delimiter) {
  const std::string_view text = trim_view(line);
  if (text.empty()) return 0;
  // Fields of a table are a few bytes: a plain loop beats a call per field.
  const char* p = text.data();
  const char* const end = p + text.size();
  int32_t count = 1;
  while (p < end) {
    if (*p++ != delimiter) continue;
    // The delimiter and the spaces after it separate this field from the next.
    while (p < end && *p == ' ') ++p;
    if (p < end) ++count;  // a trailing delimiter adds no field
  }
  return count;
}

namespace {

// The digits of a decimal cell (read_decimal_float's grammar): n times ten
// to the power `scale`, exact while `exact` holds; false for other forms.
struct DecimalDigits {
  bool negative = false, exact = true;
  uint64_t n = 0;       // the significant digits kept
  int significant = 0;  // digits in n, leading zeros not counted
  int scale = 0;        // the power of ten of n's last digit
};

[[gnu::always_inline]] inline bool scan_decimal(std::string_view text, DecimalDigits& d) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint64_t n = 0;
  int significant = 0;
  int scale = 0;
  bool exact = true;
  const auto is_digit = [](char c) { return unsigned(c - '0') < 10U; };
  // Leading zeros, of the whole part and (when it has no other digit) of the
  // fraction, only count as digits; the digits after them go into n.
  const char* const first = p;
  while (p < end && *p == '0') ++p;
  const char* run = p;
  while (p < end && is_digit(*p)) ++p;
  bool digits = p != first;
  const auto keep = [&](const char* b, const char* e, bool fraction) {
    const int count = int(e - b);
    if (significant + count <= 19) {
      for (; b < e; ++b) n = n * 10 + uint64_t(*b - '0');
      significant += count;
      if (fraction) scale -= count;
      return;
    }
    for (; b < e; ++b) {  // more digits than the quick path holds
      if (significant < 19) {
        n = n * 10 + uint64_t(*b - '0');
        ++significant;
        if (fraction) --scale;
      } else {
        exact = false;
        if (!fraction) ++scale;
      }
    }
  };
  keep(run, p, false);
  if (p < end && *p == '.') {
    ++p;
    const char* fraction = p;
    if (n == 0)
      while (p < end && *p == '0') ++p;
    scale -= int(p - fraction);
    run = p;
    while (p < end && is_digit(*p)) ++p;
    digits = digits || p != fraction;
    keep(run, p, true);
  }
  if (!digits) return false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool minus = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    if (p == end) return false;
    int exponent = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
      if (exponent < 10000) exponent = exponent * 10 + (*p - '0');
    scale += minus ? -exponent : exponent;
  }
  if (p != end) return false;
  d.negative = negative;
  d.exact = exact;
  d.n = n;
  d.significant = significant;
  d.scale = scale;
  return true;
}

// Powers of ten that are exact doubles.
constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace

bool read_decimal_float(std::string_view text, float& value) {
  DecimalDigits digits;
  if (!scan_decimal(text, digits)) return false;
  const auto [negative, exact, n, significant, scale] = digits;
  const char* const end = text.data() + text.size();
  if (exact && n == 0) {
    value = negative ? -0.0F : 0.0F;
    return true;
  }
  if (exact && significant <= 15 && scale >= -22 && scale <= 22) {
    // n < 10^15 and 10^|scale| are exact doubles: one operation rounds once.
    const double d = scale >= 0 ? double(n) * kTens[scale] : double(n) / kTens[-scale];
    // Within the normal floats, a double that is not near a halfway point
    // between two floats rounds to the float the exact value rounds to (the
    // exact value lies within half a unit of the double, on its side).
    if (d >= 1e-37 && d <= 3e38) {
      const uint64_t below = std::bit_cast<uint64_t>(d) & ((uint64_t(1) << 29) - 1);
      const int64_t from_half = int64_t(below) - (int64_t(1) << 28);
      if (from_half > 2 || from_half < -2) {
        const float f = float(d);
        value = negative ? -f : f;
        return true;
      }
    }
  }
  float v = 0.0F;
  const auto r = std::from_chars(text.data(), end, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != end) return false;
  value = v;
  return true;
}

bool read_decimal_double(std::string_view text, double& value) {
  DecimalDigits d;
  if (!scan_decimal(text, d)) return false;
  if (d.exact && d.significant <= 15 && d.scale >= -22 && d.scale <= 22) {
    // n < 10^15 and 10^|scale| are exact doubles: one operation rounds once.
    const double v = d.scale >= 0 ? double(d.n) * kTens[d.scale] : double(d.n) / kTens[-d.scale];
    value = d.negative ? -v : v;
    return true;
  }
  double v = 0.0;
  const char* const end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != end) return false;
  value = v;
  return true;
}

// Inlined into split(), its one caller: a call per field of every row costs.
[[gnu::always_inline]] inline void FieldSplitter::add(const char* b, const char* e, bool run,
                                                      std::size_t field_length) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (b < e && blank(*b)) ++b;
  while (e > b && blank(e[-1])) --e;
  std::string_view field(b, std::size_t(e - b));
  if (run && field.find("  ") != std::string_view::npos) {
    const std::size_t from = m_joined.size();
    for (char c : field)
      if (c != ' ' || m_joined.size() == from || m_joined.back() != ' ') m_joined += c;
    field = std::string_view(m_joined).substr(from);
  }
  if (field.size() > field_length) field = field.substr(0, field_length);
  m_fields.push_back(field);
}

const std::vector<std::string_view>& FieldSplitter::split(std::string_view line, char delimiter,
                                                          std::size_t field_length) {
  m_fields.clear();
  const std::string_view text = trim_view(line);
  // Joined fields are never longer than the line: reserved once, so that the
  // views into it stay valid while more are added.
  m_joined.clear();
  if (m_joined.capacity() < text.size()) m_joined.reserve(text.size());
  // One pass: each field's bounds, and whether it holds a run of spaces to
  // join.
  const char* p = text.data();
  const char* const end = p + text.size();
  const char* start = p;
  bool run = false;
  for (; p < end; ++p) {
    const char c = *p;
    if (c == delimiter) {
      add(start, p, run, field_length);
      start = p + 1;
      run = false;
    } else if (c == ' ' && p + 1 < end && p[1] == ' ') {
      run = true;
    }
  }
  // The text after the last delimiter is a field unless the line ends in one
  // (an empty line is one empty field).
  if (start < end || text.empty()) add(start, end, run, field_length);
  return m_fields;
}

}  // namespace tg
