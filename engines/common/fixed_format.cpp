#include "common/fixed_format.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

namespace tg {
namespace {

void fit(std::string& out, std::string_view s, int width) {
  if (static_cast<int>(s.size()) > width) {
    out.append(static_cast<std::size_t>(width), '*');
    return;
  }
  out.append(static_cast<std::size_t>(width) - s.size(), ' ');
  out.append(s);
}

using uint128 = unsigned __int128;  // GCC and Clang on 64-bit targets

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr uint64_t kPowersOf10[] = {1,      10,      100,      1000,      10000,
                                    100000, 1000000, 10000000, 100000000, 1000000000};

// "{:.{d}f}" of {fmt} for finite values below 1e9 in size and d up to 9,
// written straight from the binary value: the value times 10^d rounded to the
// nearest integer exactly (ties to even, as {fmt} does), then its digits. The
// result table writers format millions of values; the general formatter
// spends most of its time on the format string. Returns the length written
// to `buf` (at least 21 bytes), or 0 outside that range.
std::size_t fixed_digits(char* buf, double value, int decimals) {
  if (decimals < 0 || decimals > 9 || !(std::fabs(value) < 1e9)) return 0;
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const int biased = int((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
  // |value| = mantissa * 2^-shift, shift > 22 below 1e9.
  const uint64_t mantissa = biased == 0 ? fraction : fraction | (uint64_t(1) << 52);
  const int shift = biased == 0 ? 1074 : 1075 - biased;
  // scaled < 2^53 * 10^9 < 2^83: exact in 128 bits.
  const uint128 scaled = uint128(mantissa) * kPowersOf10[decimals];
  uint64_t rounded = 0;
  if (shift < 100) {
    const uint128 one = 1;
    const uint128 rest = scaled & ((one << shift) - 1);
    const uint128 half = one << (shift - 1);
    rounded = uint64_t(scaled >> shift);
    if (rest > half || (rest == half && (rounded & 1) != 0)) ++rounded;
  }  // else scaled < 2^83 <= half a unit: rounds to 0

  // The digits from the last decimal up, two at a time, into the end of a
  // scratch buffer, then moved into place.
  char text[32];
  char* q = text + sizeof text;
  int fraction_digits = decimals;
  while (fraction_digits >= 2) {
    const unsigned pair = unsigned(rounded % 100);
    rounded /= 100;
    q -= 2;
    std::memcpy(q, kDigitPairs + 2 * pair, 2);
    fraction_digits -= 2;
  }
  if (fraction_digits == 1) {
    *--q = char('0' + rounded % 10);
    rounded /= 10;
  }
  if (decimals > 0) *--q = '.';
  while (rounded >= 100) {
    const unsigned pair = unsigned(rounded % 100);
    rounded /= 100;
    q -= 2;
    std::memcpy(q, kDigitPairs + 2 * pair, 2);
  }
  if (rounded >= 10) {
    q -= 2;
    std::memcpy(q, kDigitPairs + 2 * rounded, 2);
  } else {
    *--q = char('0' + rounded);
  }
  if (bits >> 63) *--q = '-';
  const std::size_t size = std::size_t(text + sizeof text - q);
  std::memcpy(buf, q, size);
  return size;
}

}  // namespace

void append_i(std::string& out, int64_t value, int width) {
  const fmt::format_int digits(value);
  fit(out, std::string_view(digits.data(), digits.size()), width);
}

std::string fmt_i(int64_t value, int width) {
  std::string s;
  append_i(s, value, width);
  return s;
}

std::string fmt_i(int64_t value, int width, int min_digits) {
  // Iw.m: the digits zero-padded to m, the sign before them.
  const uint64_t mag =
      value < 0 ? uint64_t(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string digits = fmt::format("{:0{}}", mag, min_digits);
  if (min_digits == 0 && mag == 0) digits.clear();
  if (value < 0) digits.insert(0, 1, '-');
  std::string s;
  fit(s, digits, width);
  return s;
}

void append_f(std::string& out, double value, int width, int decimals) {
  char buf[512];
  std::size_t size = fixed_digits(buf, value, decimals);
  if (size == 0 && std::isfinite(value) && decimals >= 0 && decimals <= 100) {
    // Beyond the integer path: std::to_chars at the same precision, the
    // correctly rounded digits, the same text as "{:.{d}f}".
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) size = std::size_t(r.ptr - buf);
  }
  if (size == 0) {
    const auto r = fmt::format_to_n(buf, sizeof buf, "{:.{}f}", value, decimals);
    size = std::min<std::size_t>(r.size, sizeof buf);
  }
  std::string_view s(buf, size);
  if (static_cast<int>(s.size()) == width + 1) {
    // Fortran drops the optional leading zero of a value below one in size.
    if (s.substr(0, 2) == "0.")
      s.remove_prefix(1);
    else if (s.substr(0, 3) == "-0.") {
      buf[1] = '-';
      s = std::string_view(buf + 1, s.size() - 1);
    }
  }
  fit(out, s, width);
}

std::string fmt_f(double value, int width, int decimals) {
  std::string s;
  append_f(s, value, width, decimals);
  return s;
}

void append_e(std::string& out, double value, int width, int decimals) {
  if (!std::isfinite(value)) {
    fit(out, value != value ? "NaN" : (value < 0 ? "-Infinity" : "Infinity"), width);
    return;
  }
  // The mantissa's digits, rounded once from the d.ddd form: 0.d1d2... x 10^(e+1).
  // Built in stack buffers: the time-history writer calls this millions of times.
  char digits[128];
  const int nd = std::clamp(decimals, 0, 100);
  int exponent = 0;
  if (value != 0.0) {
    char sci[160];
    const auto r =
        fmt::format_to_n(sci, sizeof sci - 1, "{:.{}e}", std::fabs(value), nd > 0 ? nd - 1 : 0);
    sci[r.size] = '\0';
    int k = 0;
    std::size_t i = 0;
    for (; sci[i] != 'e'; ++i)
      if (sci[i] != '.' && k < nd) digits[k++] = sci[i];
    exponent = std::atoi(sci + i + 1) + 1;
    while (k < nd) digits[k++] = '0';
  } else {
    std::fill(digits, digits + nd, '0');
  }
  const int ae = std::abs(exponent);
  if (ae > 999) {
    out.append(static_cast<std::size_t>(width), '*');
    return;
  }
  const bool negative = std::signbit(value) && value != 0.0;
  char text[160];
  int len = 0;
  const int exp_len = 4;  // "E+dd", or "+ddd" for a three-digit exponent
  const bool keep_zero = (negative ? 1 : 0) + 2 + nd + exp_len <= width;
  if (negative) text[len++] = '-';
  if (keep_zero) text[len++] = '0';
  text[len++] = '.';
  std::copy(digits, digits + nd, text + len);
  len += nd;
  if (ae <= 99) {
    text[len++] = 'E';
    text[len++] = exponent < 0 ? '-' : '+';
    text[len++] = static_cast<char>('0' + ae / 10);
    text[len++] = static_cast<char>('0' + ae % 10);
  } else {
    text[len++] = exponent < 0 ? '-' : '+';
    text[len++] = static_cast<char>('0' + ae / 100);
    text[len++] = static_cast<char>('0' + ae / 10 % 10);
    text[len++] = static_cast<char>('0' + ae % 10);
  }
  fit(out, std::string_view(text, static_cast<std::size_t>(len)), width);
}

std::string fmt_e(double value, int width, int decimals) {
  std::string s;
  append_e(s, value, width, decimals);
  return s;
}

}  // namespace tg
