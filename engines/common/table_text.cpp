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

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The value of eight digits read as one little-endian word, or false when one
// of the bytes is not a digit: three multiplications instead of eight steps
// (the profile tables' E16.8 values carry eight digits after the point).
bool eight_digits(const char* p, uint64_t& value) {
  if constexpr (std::endian::native != std::endian::little) {
    return false;
  } else {
    uint64_t x;
    std::memcpy(&x, p, sizeof x);
    if ((((x + 0x4646464646464646) | (x - 0x3030303030303030)) & 0x8080808080808080) != 0)
      return false;
    x -= 0x3030303030303030;
    x = x * 10 + (x >> 8);  // pairs of digits
    constexpr uint64_t kMask = 0x000000FF000000FF;
    constexpr uint64_t kHigh = 100 + (uint64_t(1000000) << 32);
    constexpr uint64_t kLow = 1 + (uint64_t(10000) << 32);
    value = uint32_t((((x & kMask) * kHigh) + (((x >> 16) & kMask) * kLow)) >> 32);
    return true;
  }
}

// The number that starts at `p` (read_decimal_float's forms), read up to the
// first byte that cannot continue it, where `p` is left. False when no such
// number starts there, or it is beyond the floats.
bool parse_decimal(const char*& p, const char* const end, float& value) {
  const char* const start = p;
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint64_t n = 0;        // the significant digits kept
  int significant = 0;   // digits in n, leading zeros not counted
  int scale = 0;         // the power of ten of n's last digit
  bool exact = true;     // false: more digits than the quick path holds
  const char* const whole = p;
  while (p < end && *p == '0') ++p;
  for (; p < end && is_digit(*p); ++p) {
    if (significant < 19) {
      n = n * 10 + uint64_t(*p - '0');
      ++significant;
    } else {
      exact = false;
    }
  }
  bool digits = p != whole;
  if (p < end && *p == '.') {
    ++p;
    const char* const fraction = p;
    if (n == 0) {
      // Zeros before the first significant digit only move the scale (a
      // zero of E16.8 has eight of them).
      while (end - p >= 8 && std::memcmp(p, "00000000", 8) == 0) p += 8;
      while (p < end && *p == '0') ++p;
      scale -= int(p - fraction);
    }
    // From here on every digit is significant (n is 0 only before the first).
    uint64_t eight = 0;
    while (end - p >= 8 && significant <= 11 && eight_digits(p, eight)) {
      n = n * 100000000 + eight;
      significant += 8;
      scale -= 8;
      p += 8;
    }
    for (; p < end && is_digit(*p); ++p) {
      if (significant < 19) {
        n = n * 10 + uint64_t(*p - '0');
        ++significant;
        --scale;
      } else {
        exact = false;
      }
    }
    digits = digits || p != fraction;
  }
  if (!digits) return false;
  if (p < end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool minus = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+')) ++p;
    const char* const power = p;
    int exponent = 0;
    for (; p < end && is_digit(*p); ++p)
      if (exponent < 10000) exponent = exponent * 10 + (*p - '0');
    if (p == power) return false;
    scale += minus ? -exponent : exponent;
  }
  if (exact && n == 0) {
    value = negative ? -0.0F : 0.0F;
    return true;
  }
  if (exact && significant <= 15 && scale >= -22 && scale <= 22) {
    // n < 10^15 and 10^scale are exact doubles, and n 10^scale one rounding;
    // the nearest double to 10^scale for a negative scale gives a product
    // within a unit of the exact value (a multiplication is several times
    // cheaper than the division by 10^-scale).
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    static constexpr double kTenths[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                         1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                                         1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};
    const double d = scale >= 0 ? double(n) * kTens[scale] : double(n) * kTenths[-scale];
    // Within the normal floats, a double more than two of its units from a
    // halfway point between two floats rounds to the float the exact value
    // rounds to (the exact value lies within one unit of the double, on its
    // side).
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
  const auto r = std::from_chars(start, p, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != p) return false;
  value = v;
  return true;
}

}  // namespace

bool read_decimal_float(std::string_view text, float& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  float v = 0.0F;
  if (!parse_decimal(p, end, v) || p != end) return false;
  value = v;
  return true;
}

bool read_decimal_token(const char*& p, const char* end, float& value) {
  const char* q = p;
  float v = 0.0F;
  if (!parse_decimal(q, end, v) || (q < end && *q != ' ' && *q != '\t')) return false;
  p = q;
  value = v;
  return true;
}

void FieldSplitter::add(const char* b, const char* e, bool run, std::size_t field_length) {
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
