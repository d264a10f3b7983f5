#include "common/table_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "common/text.h"

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tg {

LineScanner::LineScanner(std::string_view bytes) : m_bytes(bytes) {
  if (m_bytes.starts_with(kUtf8Bom)) m_start = kUtf8Bom.size();
  m_pos = m_start;
}

void LineScanner::rewind() {
  m_pos = m_start;
  m_line = 0;
}

namespace {

// The first LF of [p, end), or nullptr. Table lines are a few dozen bytes:
// their LF is looked for 16 bytes at a time here, a call to memchr only for
// a longer line or the last bytes of the file.
inline const char* find_line_feed(const char* p, const char* const end) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  for (int i = 0; i < 4 && end - p >= 16; ++i, p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
    if (mask != 0) return p + std::countr_zero(mask);
  }
#endif
  return static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
}

}  // namespace

bool LineScanner::next(std::string_view& line) {
  const std::size_t size = m_bytes.size();
  if (m_pos >= size) return false;
  const char* base = m_bytes.data();
  const char* nl = find_line_feed(base + m_pos, base + size);
  const std::size_t end = nl ? std::size_t(nl - base) : size;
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

// The digits of a decimal number (read_decimal_float's grammar): n times ten
// to the power `scale`, exact while `exact` holds.
struct DecimalDigits {
  bool negative = false, exact = true;
  uint64_t n = 0;       // the significant digits kept
  int significant = 0;  // digits in n (at least those; leading zeros may count)
  int scale = 0;        // the power of ten of n's last digit
};

// The number that starts at `p`, read up to the first byte that cannot
// continue it, where `p` is left. False when no such number starts there.
[[gnu::always_inline]] inline bool scan_decimal(const char*& p, const char* const end,
                                                DecimalDigits& d) {
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint64_t n = 0;
  int significant = 0;
  int scale = 0;
  bool exact = true;  // false: more digits than the quick path holds
  const char* const whole = p;
  while (p < end && *p == '0') ++p;
  for (; p < end && is_ascii_digit(*p); ++p) {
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
    for (; p < end && is_ascii_digit(*p); ++p) {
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
    for (; p < end && is_ascii_digit(*p); ++p)
      if (exponent < 10000) exponent = exponent * 10 + (*p - '0');
    if (p == power) return false;
    scale += minus ? -exponent : exponent;
  }
  d.negative = negative;
  d.exact = exact;
  d.n = n;
  d.significant = significant;
  d.scale = scale;
  return true;
}

// The digits of a plain number from `p` on, with at most one point, up to the
// first other byte (`p` is left there): `n` the digits as one integer (exact
// up to 19 digits; callers take at most 15), `count` how many, `point` how
// many came before the point (-1: no point).
[[gnu::always_inline]] inline void scan_plain_digits(const char*& p, const char* end, uint64_t& n,
                                                     int& count, int& point) {
  for (; p < end; ++p) {
    const unsigned digit = unsigned(static_cast<unsigned char>(*p)) - unsigned('0');
    if (digit < 10) {
      n = n * 10 + digit;
      ++count;
    } else if (*p == '.' && point < 0) {
      point = count;
    } else {
      break;
    }
  }
}

// A whole cell: the common one first, up to 15 digits with at most one point
// and no exponent, in one plain pass (the same n, leading zeros adding
// nothing, and scale); anything else through scan_decimal.
[[gnu::always_inline]] inline bool scan_cell(std::string_view text, DecimalDigits& d) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p < end && *p == '-';
  {
    const char* q = negative ? p + 1 : p;
    uint64_t m = 0;
    int count = 0, point = -1;
    scan_plain_digits(q, end, m, count, point);
    if (q == end && count >= 1 && count <= 15) {
      d.negative = negative;
      d.exact = true;
      d.n = m;
      d.significant = count;
      d.scale = point < 0 ? 0 : point - count;
      return true;
    }
  }
  return scan_decimal(p, end, d) && p == end;
}

// Powers of ten that are exact doubles, and the nearest doubles to their
// inverses.
constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double kTenths[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                              1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
                              1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22};

// Powers of ten that are exact floats.
constexpr float kTensFloat[] = {1e0F, 1e1F, 1e2F, 1e3F, 1e4F, 1e5F, 1e6F, 1e7F, 1e8F, 1e9F, 1e10F};

// The float of scanned digits; the text [start, stop) they came from goes to
// std::from_chars where the quick path cannot decide.
bool to_float(const DecimalDigits& digits, const char* start, const char* stop, float& value) {
  const auto [negative, exact, n, significant, scale] = digits;
  if (exact && n == 0) {
    value = negative ? -0.0F : 0.0F;
    return true;
  }
  if (exact && significant <= 15 && scale >= -22 && scale <= 22) {
    // n < 10^15 and 10^scale are exact doubles, and n 10^scale one rounding;
    // the nearest double to 10^scale for a negative scale gives a product
    // within a unit of the exact value (a multiplication is several times
    // cheaper than the division by 10^-scale).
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
  const auto r = std::from_chars(start, stop, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != stop) return false;
  value = v;
  return true;
}

}  // namespace

bool read_decimal_float(std::string_view text, float& value) {
  DecimalDigits d;
  if (!scan_cell(text, d)) return false;
  // The cells of the series ("92.0", "8.25"): below 2^24 the digits are an
  // exact float, as is 10^k up to 10^10, so one float operation gives the
  // correctly rounded value, the one std::from_chars gives.
  if (d.exact && d.n < (uint64_t(1) << 24) && d.scale >= -10 && d.scale <= 10) {
    const auto n = float(d.n);
    const float f = d.scale >= 0 ? n * kTensFloat[d.scale] : n / kTensFloat[-d.scale];
    value = d.negative ? -f : f;
    return true;
  }
  return to_float(d, text.data(), text.data() + text.size(), value);
}

bool read_decimal_token(const char*& p, const char* end, float& value) {
  const char* q = p;
  DecimalDigits d;
  if (!scan_decimal(q, end, d) || (q < end && *q != ' ' && *q != '\t')) return false;
  if (!to_float(d, p, q, value)) return false;
  p = q;
  return true;
}

bool read_decimal_double(std::string_view text, double& value) {
  DecimalDigits d;
  if (!scan_cell(text, d)) return false;
  if (d.exact && d.significant <= 15 && d.scale >= -22 && d.scale <= 22) {
    // n < 10^15 and 10^|scale| are exact doubles: one operation rounds once
    // (a division, not a product with an inexact tenth, to round as
    // std::from_chars does).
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

namespace {

// One field of read_decimal_row from `p` (its delimiter or the row's `end`
// ends it), byte by byte: its value, and whether a delimiter ended it (`p`
// is then past it). False when the field is not a plain number.
inline bool row_field_scalar(const char*& p, const char* end, char delimiter, double& value,
                             bool& delimited) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (p < end && blank(*p)) ++p;
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint64_t n = 0;
  int digits = 0, point = -1;
  scan_plain_digits(p, end, n, digits, point);
  if (digits < 1 || digits > 15) return false;
  while (p < end && blank(*p)) ++p;
  delimited = p < end;
  if (delimited) {
    if (*p != delimiter) return false;
    ++p;
  }
  // n < 10^15 and 10^decimals are exact doubles: one division rounds once,
  // as read_decimal_double rounds.
  const int decimals = point < 0 ? 0 : digits - point;
  const double v = decimals == 0 ? double(n) : double(n) / kTens[decimals];
  value = negative ? -v : v;
  return true;
}

#if defined(__SSE2__)
constexpr uint64_t kPow10u64[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// Bit i tells whether byte i of the word `x` is of that kind.
struct WordKinds {
  uint32_t digit = 0, blank = 0, minus = 0;
};
inline WordKinds word_kinds(uint64_t x) {
  const __m128i v = _mm_cvtsi64_si128(static_cast<long long>(x));
  const auto is = [&v](char c) {
    return uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c)))) & 0xFF;
  };
  const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
  WordKinds k;
  k.digit =
      uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d))) & 0xFF;
  k.blank = is(' ') | is('\t') | is('\r');
  k.minus = is('-');
  return k;
}

// The value of the digits in the top `count` (1 to 8) bytes of the word
// `x`: the bytes below them read as '0', then eight_digits' three
// multiplications.
inline uint64_t top_digits(uint64_t x, int count) {
  const uint64_t below = count == 8 ? 0 : (uint64_t(1) << (8 * (8 - count))) - 1;
  x = (x & ~below) | (0x3030303030303030 & below);
  x -= 0x3030303030303030;
  x = x * 10 + (x >> 8);
  constexpr uint64_t kMask = 0x000000FF000000FF;
  constexpr uint64_t kHigh = 100 + (uint64_t(1) << 32) * 1000000;
  constexpr uint64_t kLow = 1 + (uint64_t(1) << 32) * 10000;
  return uint32_t((((x & kMask) * kHigh) + (((x >> 16) & kMask) * kLow)) >> 32);
}

// The row as put_f writes its fields: `count` fields of `width` (8 to 16)
// bytes, the delimiter after each but the last (after the last, the
// delimiter or the row's end), each field blanks, an optional '-', digits,
// the point at byte `whole` (1 to 8) and digits to the field's end: read
// with two word loads per field instead of a step per byte. False, values
// unspecified, for any other row: read_decimal_row's general loop takes it.
inline bool fixed_decimal_row(const char* row, const char* end, char delimiter, int width,
                              int whole, double* values, int count) {
  const int decimals = width - whole - 1;
  const uint32_t used = (0xFF00u >> whole) & 0xFF;  // the whole part's bytes, from the top
  const uint32_t fraction = (0xFF00u >> decimals) & 0xFF;
  for (int f = 0; f < count; ++f) {
    const char* q = row + std::size_t(f) * std::size_t(width + 1);
    if (q[whole] != '.') return false;
    if (q + width < end ? q[width] != delimiter : f + 1 < count) return false;
    uint64_t x, y;
    std::memcpy(&x, q, sizeof x);  // the whole part in its first bytes
    x = whole == 8 ? x : x << (8 * (8 - whole));
    std::memcpy(&y, q + width - 8, sizeof y);  // the decimals in its last bytes
    const WordKinds k = word_kinds(x);
    if ((word_kinds(y).digit & fraction) != fraction) return false;
    // From the point leftwards: digits, then at most one '-', then blanks.
    const int digits = std::countl_one(uint8_t(k.digit));
    if (digits == 0 || digits + decimals > 15) return false;
    const uint32_t rest = used & ((uint32_t(1) << (8 - digits)) - 1);
    const uint32_t sign = rest != 0 ? k.minus & (uint32_t(1) << (7 - digits)) : 0;
    if ((rest & ~sign & ~k.blank) != 0) return false;
    const uint64_t n = top_digits(x, digits) * kPow10u64[decimals] + top_digits(y, decimals);
    // As read_decimal_double: one correctly rounded division.
    const double v = double(n) / kTens[decimals];
    values[f] = sign != 0 ? -v : v;
  }
  return true;
}
#endif

}  // namespace

bool read_decimal_row(std::string_view row, char delimiter, double* values, int count) {
  const char* p = row.data();
  const char* const end = p + row.size();
#if defined(__SSE2__)
  // The fixed layout, its field width and point taken from the first field.
  if (count > 0 && row.size() >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto at = [&v](char c) {
      return std::countr_zero(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c)))));
    };
    const int width = at(delimiter);
    const int whole = at('.');
    if (width >= 8 && width <= 16 && whole >= 1 && whole <= 8 && width - whole - 1 >= 1 &&
        width - whole - 1 <= 8 && row.size() + 1 >= std::size_t(count) * std::size_t(width + 1) &&
        fixed_decimal_row(p, end, delimiter, width, whole, values, count))
      return true;
  }
#endif
  bool delimited = true;
  for (int f = 0; f < count; ++f) {
    if (!delimited) return false;  // the row ended before this field
    if (!row_field_scalar(p, end, delimiter, values[f], delimited)) return false;
  }
  return true;
}

namespace {

// Bit i of each mask tells whether byte i of a block of 64 is of that kind.
struct ByteKinds {
  uint64_t blank = 0, comma = 0, digit = 0, dot = 0, minus = 0;
};

// The kinds of 64 bytes, 16 at a time (SSE2, or byte by byte elsewhere).
inline __attribute__((always_inline)) ByteKinds byte_kinds(const char* p) {
  ByteKinds k;
#if defined(__SSE2__)
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const auto bits = [i](__m128i is) {
      return uint64_t(uint32_t(_mm_movemask_epi8(is))) << (16 * i);
    };
    const auto is = [&v](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    k.blank |= bits(_mm_or_si128(is(' '), is('\t')));
    k.comma |= bits(is(','));
    k.dot |= bits(is('.'));
    k.minus |= bits(is('-'));
    // A digit is a byte whose distance above '0' is at most 9 (unsigned).
    const __m128i d = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    k.digit |= bits(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d));
  }
#else
  for (int i = 0; i < 64; ++i) {
    const char c = p[i];
    const uint64_t b = uint64_t(1) << i;
    if (c == ' ' || c == '\t') k.blank |= b;
    if (c == ',') k.comma |= b;
    if (c == '.') k.dot |= b;
    if (c == '-') k.minus |= b;
    if (c >= '0' && c <= '9') k.digit |= b;
  }
#endif
  return k;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define TG_PLAIN_FIELD_AVX2 1
// The same, 32 bytes at a time, on processors with AVX2.
__attribute__((target("avx2"))) inline ByteKinds byte_kinds_avx2(const char* p) {
  ByteKinds k;
#pragma GCC unroll 2
  for (int i = 0; i < 2; ++i) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * i));
    const auto bits = [i](__m256i is) __attribute__((target("avx2"))) {
      return uint64_t(uint32_t(_mm256_movemask_epi8(is))) << (32 * i);
    };
    const auto is = [&v](char c) __attribute__((target("avx2"))) {
      return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c));
    };
    k.blank |= bits(_mm256_or_si256(is(' '), is('\t')));
    k.comma |= bits(is(','));
    k.dot |= bits(is('.'));
    k.minus |= bits(is('-'));
    const __m256i d = _mm256_sub_epi8(v, _mm256_set1_epi8('0'));
    k.digit |= bits(_mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(9)), d));
  }
  return k;
}
#endif

// a + b + carry over 64 bits, the carry out left in `carry`.
inline __attribute__((always_inline)) uint64_t add_carrying(uint64_t a, uint64_t b, bool& carry) {
  uint64_t s = 0;
  const bool c1 = __builtin_add_overflow(a, b, &s);
  const bool c2 = __builtin_add_overflow(s, uint64_t(carry), &s);
  carry = c1 || c2;
  return s;
}

// find_plain_field with the byte kinds of `Kinds`.
template <ByteKinds (*Kinds)(const char*)>
inline __attribute__((always_inline)) bool plain_field_with(std::string_view line, int32_t position,
                                                            std::string_view& field) {
  if (position < 1) return false;
  constexpr std::size_t kNone = std::size_t(-1);
  const std::size_t n = line.size();
  // What each block takes from the one before: its last byte's kinds (the
  // line starts as after a comma, so that a leading comma is an empty field),
  // the carries of the sums, the values' bytes for the length check.
  uint64_t last_value = 0, last_dot = 0, last_comma = 1;
  int run_before = 0;  // bytes of the value that runs on into this block
  bool carry_dot = false, carry_comma = false, carry_digit = false;
  int32_t seen = 0;           // values passed
  std::size_t start = kNone;  // of the wanted value
  for (std::size_t off = 0; off <= n; off += 64) {
    // The block past the line's end reads as blanks, which end a value as
    // the line's end does.
    char padded[64];
    const char* p = line.data() + off;
    if (n - off < 64) {
      if (n > off) std::memcpy(padded, p, n - off);
      std::memset(padded + (n - off), ' ', 64 - (n - off));
      p = padded;
    }
    const ByteKinds k = Kinds(p);
    const uint64_t separator = k.blank | k.comma;
    const uint64_t value = ~separator;
    const uint64_t after_value = (value << 1) | last_value;  // byte before is a value's
    const uint64_t starts = value & ~after_value;
    const uint64_t ends = separator & after_value;

    // Bytes that break the rules wherever they lie before the wanted value's
    // end: any other byte in a value, a '-' after a value's first byte.
    uint64_t broken = (value & ~(k.digit | k.dot | k.minus)) | (k.minus & ~starts);
    // A second '.' in a value: the first byte after a '.' and the digits
    // that follow it is a '.' again (the sum carries through the digits).
    broken |= add_carrying((k.dot << 1) | last_dot, k.digit, carry_dot) & ~k.digit & k.dot;
    // An empty field: the first byte after a comma and its blanks is a comma.
    broken |= add_carrying((k.comma << 1) | last_comma, k.blank, carry_comma) & ~k.blank & k.comma;
    // A value of 31 bytes or more: 31 value bytes in a row (bit i left set
    // when bytes i-30..i all are), or as many with the bytes before.
    uint64_t run = value;
    run &= run << 1;
    run &= run << 2;
    run &= run << 4;
    run &= run << 8;
    run &= run << 15;
    broken |= run;
    if (run_before > 0 && run_before < 31 && run_before + std::countr_one(value) >= 31)
      broken |= uint64_t(1) << (30 - run_before);
    run_before = value == ~uint64_t(0) ? run_before + 64 : std::countl_one(value);
    // A value without a digit: from its first byte on through its other
    // bytes the sum carries to its first digit, or to the separator after it.
    const uint64_t no_digit = value & ~k.digit;
    const uint64_t digitless = add_carrying(starts, no_digit, carry_digit) & ~no_digit & separator;

    last_value = value >> 63;
    last_dot = k.dot >> 63;
    last_comma = k.comma >> 63;

    uint64_t after_start = ~uint64_t(0);
    if (start == kNone) {
      // Past the values before the wanted one, a value at a time.
      uint64_t s = starts;
      // A block whose values all lie before the wanted one is passed whole.
      if (const int32_t c = std::popcount(s); seen + c < position) {
        seen += c;
        s = 0;
      }
      while (s != 0 && seen + 1 < position) {
        s &= s - 1;
        ++seen;
      }
      if (s == 0) {
        if (broken | digitless) return false;
        continue;
      }
      const int bit = std::countr_zero(s);
      start = off + std::size_t(bit);
      after_start = ~((uint64_t(2) << bit) - 1);
    }
    const uint64_t end_bits = ends & after_start;
    if (end_bits == 0) {
      if (broken | digitless) return false;
      continue;
    }
    const int end_bit = std::countr_zero(end_bits);
    const uint64_t before_end = (uint64_t(1) << end_bit) - 1;
    if ((broken & before_end) | (digitless & (before_end | (uint64_t(1) << end_bit)))) return false;
    const std::size_t end = std::min(n, off + std::size_t(end_bit));
    field = line.substr(start, end - start);
    return true;
  }
  return false;
}

#ifdef TG_PLAIN_FIELD_AVX2
__attribute__((target("avx2,bmi,popcnt"), flatten)) bool plain_field_avx2(std::string_view line,
                                                                          int32_t position,
                                                                          std::string_view& field) {
  return plain_field_with<byte_kinds_avx2>(line, position, field);
}

const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
         __builtin_cpu_supports("popcnt");
}();
#endif

}  // namespace

bool table_detail::find_plain_field_sse2(std::string_view line, int32_t position,
                                         std::string_view& field) {
  return plain_field_with<byte_kinds>(line, position, field);
}

bool find_plain_field(std::string_view line, int32_t position, std::string_view& field) {
#ifdef TG_PLAIN_FIELD_AVX2
  if (kHasAvx2) return plain_field_avx2(line, position, field);
#endif
  return table_detail::find_plain_field_sse2(line, position, field);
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

bool FieldSplitter::split_plain(std::string_view line, char delimiter, std::size_t field_length) {
#if defined(__SSE2__)
  const std::size_t n = line.size();
  if (n < 16 || n > 64) return false;
  const char* const p = line.data();
  // Bit i: byte i is the delimiter, or a blank. The last 16 bytes are read
  // from n - 16, over bytes read already, so that no byte past the line is.
  uint64_t delimiters = 0;
  unsigned blanks = 0;
  const __m128i d = _mm_set1_epi8(delimiter);
  for (std::size_t at = 0;; at += 16) {
    if (at + 16 > n) at = n - 16;
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
    const auto is = [&v](char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    delimiters |= uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, d)))) << at;
    blanks |= unsigned(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(is(' '), is('\t')), _mm_or_si128(is('\r'), is('\n')))));
    if (at + 16 == n) break;
  }
  // A blank delimiter is a blank too: the general pass takes that line.
  if (blanks != 0) return false;
  // A trailing delimiter opens no field.
  const bool last = (delimiters >> (n - 1)) == 0;
  std::size_t count = last ? 1 : 0;
  for (uint64_t d = delimiters; d != 0; d &= d - 1) ++count;
  // The rows of a table have as many fields as the row before: the vector
  // keeps its size, and the fields are stored in place.
  if (m_fields.size() != count) m_fields.resize(count);
  std::string_view* field = m_fields.data();
  std::size_t start = 0;
  for (; delimiters != 0; delimiters &= delimiters - 1) {
    const auto at = std::size_t(std::countr_zero(delimiters));
    std::size_t length = at - start;
    if (length > field_length) length = field_length;
    *field++ = std::string_view(p + start, length);
    start = at + 1;
  }
  if (last) {
    std::size_t length = n - start;
    if (length > field_length) length = field_length;
    *field = std::string_view(p + start, length);
  }
  return true;
#else
  return false;
#endif
}

const std::vector<std::string_view>& FieldSplitter::split(std::string_view line, char delimiter,
                                                          std::size_t field_length) {
  if (split_plain(line, delimiter, field_length)) return m_fields;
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
