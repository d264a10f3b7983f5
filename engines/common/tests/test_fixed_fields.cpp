// The fixed fields written straight into a row against the common fixed-field
// writers, which they must match byte for byte.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixed_format.h"
#include "common/fixed_fields.h"

namespace tg {
namespace {

template <int W, int D>
std::string fast(double v) {
  char buf[32];
  put_f<W, D>(buf, v);
  return std::string(buf, W);
}

template <int W, int D>
void expect_same(double v) {
  ASSERT_EQ((fast<W, D>(v)), fmt_f(v, W, D)) << "value " << fmt_e(v, 25, 17);
}

template <int W, int D>
void check_values(std::mt19937_64& rng) {
  const double special[] = {0.0,
                            -0.0,
                            1e-9,
                            -1e-9,
                            0.5,
                            0.0005,
                            -0.0005,
                            0.0000005,
                            -0.0000005,
                            1.0 / 3,
                            999.9995,
                            9999.9995,
                            -999.9995,
                            12345.678,
                            1e12,
                            -1e12,
                            std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            0.125,
                            0.375,
                            2.5e-7,
                            360.0,
                            359.99999949999999};
  for (double v : special) expect_same<W, D>(v);
  // Either side of every power of ten that the field can hold, both signs:
  // the width of the whole part, where a minus sign goes, a carry into one
  // more digit, a value one column too wide.
  for (int k = -8; k <= 9; ++k) {
    const double ten = std::pow(10.0, k);
    for (const double v : {ten, std::nextafter(ten, 0.0), std::nextafter(ten, 1e300),
                           ten * (1 - 4e-10), ten * (1 - 6e-10), ten - 5e-7, ten - 4e-7}) {
      expect_same<W, D>(v);
      expect_same<W, D>(-v);
    }
  }
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 200000; ++i) {
    // Magnitudes from 1e-3 to 1e6, both signs, doubles and widened floats.
    const double mag = std::pow(10.0, -3 + 9 * unit(rng));
    double v = (i & 1) ? -mag : mag;
    if (i % 3 == 0) v = static_cast<double>(static_cast<float>(v));
    expect_same<W, D>(v);
    // Values on and next to a decimal tie of the field's last digit.
    const double tie = (std::floor(mag * std::pow(10.0, D)) + 0.5) / std::pow(10.0, D);
    expect_same<W, D>(tie);
    expect_same<W, D>(std::nextafter(tie, 0.0));
    expect_same<W, D>(std::nextafter(tie, 1e300));
  }
}

// Every layout the table writers use: step rows (F12.6, F7.3, F10.2),
// corrected series (F12.5), comparison tables (F10.5, F10.2), divided
// observations (F6.1, its four columns before the point the narrowest).
TEST(FixedFields, FixedFieldsMatchCommonWriter) {
  std::mt19937_64 rng(20261217);
  check_values<6, 1>(rng);
  check_values<12, 6>(rng);
  check_values<7, 3>(rng);
  check_values<10, 2>(rng);
  check_values<12, 5>(rng);
  check_values<10, 5>(rng);
}

// The eight-digit conversion behind the wider decimals, against printf over
// a stride through 0..10^8 that meets every digit in every place, and the
// ends of each four-digit half.
TEST(FixedFields, EightDigitsMatchPrintf) {
  const auto check = [](uint32_t n) {
    char want[16];
    std::snprintf(want, sizeof want, "%08u", n);
    const uint64_t digits = field_detail::eight_digits(n);
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(&digits), 8), std::string(want, 8));
  };
  for (uint32_t n = 0; n < 100000000; n += 997) check(n);
  for (uint32_t n : {9999u, 10000u, 99990000u, 99999999u, 12345678u, 10000001u}) check(n);
}

template <int W, int D>
void expect_same_e(double v) {
  char buf[32];
  put_e<W, D>(buf, v);
  ASSERT_EQ(std::string(buf, W), fmt_e(v, W, D)) << "value " << fmt_e(v, 25, 17);
}

// The time-history field E12.5 and the profile tables' E16.8, of
// single-precision values.
TEST(FixedFields, ExponentFieldsMatchCommonWriter) {
  const auto same = [](double v) {
    expect_same_e<12, 5>(v);
    expect_same_e<16, 8>(v);
  };
  // Exact decimal ties of the fifth digit (33/32 = 1.03125, 999995, 99999.5),
  // carries into the next power of ten, zeros, the ends of the fast range and
  // values beyond it.
  const double special[] = {0.0,
                            -0.0,
                            1.03125,
                            -1.03125,
                            999995.0,
                            99999.5,
                            0.999995f,
                            9.99995f,
                            0.0999999f,
                            99999.9f,
                            1.0,
                            0.1,
                            10.0,
                            1e-12,
                            9.99e-13,
                            1e15,
                            1e20,
                            -1e-20,
                            1e-45f,
                            3.4e38f,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN(),
                            0.16666667f,
                            35.5f,
                            135.25f,
                            -150.0f};
  for (double v : special) same(v);
  // Random single-precision bit patterns over the whole range, and values of
  // the sizes a time history holds.
  std::mt19937 rng(20261217);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < 300000; ++i) {
    const uint32_t bits = static_cast<uint32_t>(rng());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    same(f);
    same(static_cast<float>((i & 1 ? -1000.0f : 1000.0f) * unit(rng)));
  }
}

TEST(FixedFields, IntegerFieldsMatchCommonWriter) {
  std::vector<int64_t> values{999LL, 1000LL, 99999LL, 100000LL, -9999LL, -10000LL};
  for (int64_t v = -120; v <= 120; ++v) values.push_back(v);  // around the two-digit path
  for (int64_t v : values) {
    char buf[8];
    put_i<5>(buf, v);
    EXPECT_EQ(std::string(buf, 5), fmt_i(v, 5)) << v;
    put_i<3>(buf, v);
    EXPECT_EQ(std::string(buf, 3), fmt_i(v, 3)) << v;
    put_i<2>(buf, v);
    EXPECT_EQ(std::string(buf, 2), fmt_i(v, 2)) << v;
  }
}

}  // namespace
}  // namespace tg
