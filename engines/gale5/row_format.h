// Fast fixed-field writers for the step rows, which Gale5 writes by the
// hundred million. Each gives exactly the bytes of tg::append_f / append_i
// (fixed_format.h); a value the fast path cannot decide with certainty (near
// a rounding tie, too large, not finite, too wide for its field) is handed to
// those writers.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fixed_format.h"

namespace tg::gale5 {

namespace detail {

inline constexpr double kPow10[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
inline constexpr uint64_t kPow10u[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

void put_f_slow(char* p, double value, int width, int decimals);
void put_i_slow(char* p, int64_t value, int width);

}  // namespace detail

// Fw.d into p[0..W), returns p + W.
template <int W, int D>
inline char* put_f(char* p, double value) {
  static_assert(D >= 1 && D <= 9 && W > D + 1 && W < 24);
  const double x = std::fabs(value) * detail::kPow10[D];
  // x carries at most half an ulp of error (one rounded product), below
  // x * 2^-53; away from a tie by more than twice that, rounding x to the
  // nearest integer rounds the exact value the same way.
  if (x < 4.0e15) {  // false for NaN and infinities as well
    const double n = std::floor(x);
    const double frac = x - n;
    if (std::fabs(frac - 0.5) > x * 2.3e-16) {
      uint64_t r = static_cast<uint64_t>(n) + (frac > 0.5 ? 1u : 0u);
      char buf[24];
      char* e = buf + sizeof buf;
      char* q = e;
      for (int k = 0; k < D; ++k) {
        *--q = static_cast<char>('0' + r % 10);
        r /= 10;
      }
      *--q = '.';
      do {
        *--q = static_cast<char>('0' + r % 10);
        r /= 10;
      } while (r != 0);
      if (std::signbit(value)) *--q = '-';
      const int len = static_cast<int>(e - q);
      if (len <= W) {
        std::memset(p, ' ', static_cast<std::size_t>(W - len));
        std::memcpy(p + (W - len), q, static_cast<std::size_t>(len));
        return p + W;
      }
    }
  }
  detail::put_f_slow(p, value, W, D);
  return p + W;
}

// Iw into p[0..W), returns p + W.
template <int W>
inline char* put_i(char* p, int64_t value) {
  static_assert(W >= 1 && W < 20);
  if (value >= 0 && value < static_cast<int64_t>(detail::kPow10u[W < 9 ? W : 9])) {
    char* q = p + W;
    uint64_t r = static_cast<uint64_t>(value);
    do {
      *--q = static_cast<char>('0' + r % 10);
      r /= 10;
    } while (r != 0);
    while (q > p) *--q = ' ';
    return p + W;
  }
  detail::put_i_slow(p, value, W);
  return p + W;
}

}  // namespace tg::gale5
