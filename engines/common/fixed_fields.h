// Fixed fields written straight into a row buffer, for the writers of long
// tables (step rows by the hundred million, corrected series, result tables)
// whose layouts are fixed when the program is built. Each gives exactly the
// bytes of tg::append_f / append_e / append_i (fixed_format.h), the asterisks
// of a value too wide for its field and the dropped leading zero included: a
// value the fast path cannot decide with certainty (near a rounding tie, too
// large, not finite, too wide for its field, or one column too wide so that
// its leading zero would go) is handed to those writers.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/fixed_format.h"

namespace tg {

namespace field_detail {

inline constexpr double kPow10[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
inline constexpr uint64_t kPow10u[] = {1,      10,      100,      1000,      10000,
                                       100000, 1000000, 10000000, 100000000, 1000000000};

// "00" .. "99"
struct DigitPairs {
  char d[200];
  constexpr DigitPairs() : d() {
    for (int i = 0; i < 100; ++i) {
      d[2 * i] = static_cast<char>('0' + i / 10);
      d[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
inline constexpr DigitPairs kDigitPairs{};

// The eight decimal digits of n < 10^8 as ASCII, the most significant in the
// lowest byte (little-endian order): n split into two halves of four digits,
// each split into digit pairs and the pairs into digits, all lanes at once
// by multiplications with reciprocals that are exact over their ranges
// (10486 / 2^20 for a division by 100 below 10^4, 103 / 2^10 for one by 10
// below 100; checked over every n).
inline uint64_t eight_digits(uint32_t n) {
  const uint64_t halves = (n / 10000) | (static_cast<uint64_t>(n % 10000) << 32);
  const uint64_t high_pairs = ((halves * 10486) >> 20) & ((0x7FULL << 32) | 0x7FULL);
  const uint64_t pairs = ((halves - 100 * high_pairs) << 16) + high_pairs;
  uint64_t digits = (pairs * 103) >> 10;
  digits &= (0xFULL << 48) | (0xFULL << 32) | (0xFULL << 16) | 0xFULL;
  digits += (pairs - 10 * digits) << 8;
  return digits + 0x3030303030303030ULL;
}

// Writes the decimal digits of v ending just before `end`, at least
// `min_digits` of them (zero-padded); returns the first.
inline char* put_digits_back(char* end, uint64_t v, int min_digits) {
  char* q = end;
  while (v >= 100) {
    q -= 2;
    std::memcpy(q, kDigitPairs.d + 2 * (v % 100), 2);
    v /= 100;
  }
  if (v >= 10) {
    q -= 2;
    std::memcpy(q, kDigitPairs.d + 2 * v, 2);
  } else {
    *--q = static_cast<char>('0' + v);
  }
  while (end - q < min_digits) *--q = '0';
  return q;
}

void put_f_slow(char* p, double value, int width, int decimals);
void put_e_slow(char* p, double value, int width, int decimals);
void put_i_slow(char* p, int64_t value, int width);

inline constexpr char kBlanks[24] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                     ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// Powers of ten that are exact doubles.
inline constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

}  // namespace field_detail

// Fw.d into p[0..W), returns p + W.
template <int W, int D>
inline char* put_f(char* p, double value) {
  // Room for a sign and a digit before the point: the drop of a leading zero
  // (".50" in F3.2) is left to the common writer.
  static_assert(D >= 1 && D <= 9 && W >= D + 3 && W - D - 1 <= 9 && W <= 16);
  const double x = std::fabs(value) * field_detail::kPow10[D];
  // x carries at most half an ulp of error (one rounded product), below
  // x * 2^-53; away from a tie by more than twice that, rounding x to the
  // nearest integer rounds the exact value the same way.
  if (x < 4.0e15) {  // false for NaN and infinities as well
    // x rounded to the nearest integer by one addition: above 2^52 a double
    // holds integers only, and the integer stands in the low bits. Its
    // distance from x is exact (the two lie within a factor of two of each
    // other, or x is below one half), so the test below is the same as that
    // of x's fraction against one half.
    constexpr double kTwo52 = 4503599627370496.0;
    const double shifted = x + kTwo52;
    const double residual = (shifted - kTwo52) - x;
    if (std::fabs(std::fabs(residual) - 0.5) > x * 2.3e-16) {
      uint64_t r;
      std::memcpy(&r, &shifted, sizeof r);
      r -= std::bit_cast<uint64_t>(kTwo52);
      constexpr uint64_t scale = field_detail::kPow10u[D];
      const uint64_t whole = r / scale;
      const bool negative = std::signbit(value);
      // Columns left for the whole part (and the sign) decide the fit.
      if (whole < field_detail::kPow10u[W - D - 1 - (negative ? 1 : 0)]) {
        std::memcpy(p, field_detail::kBlanks, W);
        // The decimals: a fixed number of digit pairs from the right.
        uint32_t f = static_cast<uint32_t>(r - whole * scale);
        char* q = p + W;
        if constexpr (D >= 4 && D <= 8 && std::endian::native == std::endian::little) {
          // All decimals at once, the last D of eight digits.
          const uint64_t digits = field_detail::eight_digits(f);
          q -= D;
          std::memcpy(q, reinterpret_cast<const char*>(&digits) + (8 - D), D);
        } else {
#pragma GCC unroll 4
          for (int i = 0; i < D / 2; ++i) {
            q -= 2;
            std::memcpy(q, field_detail::kDigitPairs.d + 2 * (f % 100), 2);
            f /= 100;
          }
          if (D % 2 != 0) *--q = static_cast<char>('0' + f);
        }
        *--q = '.';
        uint32_t w = static_cast<uint32_t>(whole);
        if constexpr (W - D - 1 >= 4 && std::endian::native == std::endian::little) {
          // Up to four digits without a branch on their count: two digit
          // pairs, the leading zeros blanked by a mask (F6.1 and wider).
          if (w < 10000) {
            uint32_t digits4;
            std::memcpy(&digits4, field_detail::kDigitPairs.d + 2 * (w / 100), 2);
            std::memcpy(reinterpret_cast<char*>(&digits4) + 2,
                        field_detail::kDigitPairs.d + 2 * (w % 100), 2);
            const int count = 1 + (w >= 10) + (w >= 100) + (w >= 1000);
            const uint32_t keep = ~uint32_t(0) << (8 * (4 - count));
            digits4 = (digits4 & keep) | (0x20202020U & ~keep);
            std::memcpy(q - 4, &digits4, 4);
            if (negative) q[-1 - count] = '-';
            return p + W;
          }
        }
        while (w >= 100) {
          q -= 2;
          std::memcpy(q, field_detail::kDigitPairs.d + 2 * (w % 100), 2);
          w /= 100;
        }
        if (w >= 10) {
          q -= 2;
          std::memcpy(q, field_detail::kDigitPairs.d + 2 * w, 2);
        } else {
          *--q = static_cast<char>('0' + w);
        }
        if (negative) q[-1] = '-';
        return p + W;
      }
    }
  }
  field_detail::put_f_slow(p, value, W, D);
  return p + W;
}

// Ew.d into p[0..W), returns p + W: "0.ddddE+xx" with the sign before it,
// right-aligned. The D digits are |value| scaled by one exact power of ten
// and rounded to an integer; as in put_f, a value that lies too near a tie
// for that one rounding to decide (or zero, or beyond 1e-12..1e15) goes to
// the common writer.
template <int W, int D>
inline char* put_e(char* p, double value) {
  static_assert(D >= 1 && D <= 9 && W >= D + 7 && W <= 24);
  const double a = std::fabs(value);
  if (a >= 1e-12 && a < 1e15) {  // false for zero, NaN and infinities
    // Decimal exponent E with 10^(E-1) <= a < 10^E, estimated from the binary
    // one and corrected by the digits the scaling gives.
    uint64_t bits;
    std::memcpy(&bits, &a, sizeof bits);
    const int b = static_cast<int>(bits >> 52) - 1022;  // 2^(b-1) <= a < 2^b
    int e = (((b - 1) * 78913) >> 18) + 1;              // 78913 / 2^18 just above log10(2)
    if (e >= 0 && a >= field_detail::kExactPow10[e]) ++e;
    for (int tries = 0; tries < 3; ++tries) {
      const int k = D - e;
      const double x = k >= 0 ? a * field_detail::kExactPow10[k] : a / field_detail::kExactPow10[-k];
      const uint64_t n = static_cast<uint64_t>(x);
      const double frac = x - static_cast<double>(n);
      if (!(std::fabs(frac - 0.5) > x * 2.3e-16)) break;
      const uint64_t r = n + (frac > 0.5 ? 1u : 0u);
      if (r < field_detail::kPow10u[D - 1]) {
        --e;
      } else if (r >= field_detail::kPow10u[D]) {
        ++e;
      } else {
        const bool negative = value < 0;
        std::memcpy(p, field_detail::kBlanks, W);  // a fixed size: no call
        char* q = p + W;
        const int ae = e < 0 ? -e : e;
        q -= 2;
        std::memcpy(q, field_detail::kDigitPairs.d + 2 * ae, 2);
        *--q = e < 0 ? '-' : '+';
        *--q = 'E';
        q = field_detail::put_digits_back(q, r, D);
        *--q = '.';
        *--q = '0';
        if (negative) *--q = '-';
        return p + W;
      }
    }
  }
  field_detail::put_e_slow(p, value, W, D);
  return p + W;
}

// Iw into p[0..W), returns p + W.
template <int W>
inline char* put_i(char* p, int64_t value) {
  static_assert(W >= 1 && W < 20);
  if constexpr (W >= 2) {
    // Below 100 (months, days, hours, minutes): one digit pair, its zero
    // blanked below 10.
    if (static_cast<uint64_t>(value) < 100) {
      std::memcpy(p, field_detail::kBlanks, W);
      std::memcpy(p + W - 2, field_detail::kDigitPairs.d + 2 * value, 2);
      if (value < 10) p[W - 2] = ' ';
      return p + W;
    }
  }
  if (value >= 0 && value < static_cast<int64_t>(field_detail::kPow10u[W < 9 ? W : 9])) {
    std::memcpy(p, field_detail::kBlanks, W);  // a fixed size: no call
    field_detail::put_digits_back(p + W, static_cast<uint64_t>(value), 1);
    return p + W;
  }
  field_detail::put_i_slow(p, value, W);
  return p + W;
}

// A field that often repeats its value from row to row (a site's height,
// exponent or sigma): the text of the last value is kept and copied.
template <int W, int D>
class RepeatedField {
 public:
  char* put(char* p, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    if (!valid_ || bits != bits_) {
      put_f<W, D>(text_, value);
      bits_ = bits;
      valid_ = true;
    }
    std::memcpy(p, text_, W);
    return p + W;
  }

 private:
  char text_[W] = {};
  uint64_t bits_ = 0;
  bool valid_ = false;
};

}  // namespace tg
