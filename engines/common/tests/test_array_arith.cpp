/*
 * Pins down the exact results of the array arithmetic routines: progressions, running sums and
 * products, polynomials, roots of unity, and outer, scatter and diagonal operations. Longer inputs
 * take blocked or split orders of evaluation that round differently from a simple loop, so several
 * tests demand exact equality on both sides of the length where the order changes. Fractional
 * fixtures expose the order of operations, while small integers, which floats hold exactly, check
 * the mathematics whatever the order. The tests share no state.
 */
#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include <gtest/gtest.h>

#include "common/array_arith.h"

using namespace tg;

namespace {

// The plain recurrences, to show that the fixtures below tell them apart from
// the blocked and split forms.
std::vector<float> plain_arith(float first, float inc, int n) {
  // Each element comes from the rounded one before it, so rounding errors build up along the
  // vector. The result has one element even for n below 1.
  std::vector<float> a = {first};
  for (int k = 1; k < n; ++k) a.push_back(a.back() + inc);
  return a;
}
std::vector<float> plain_geom(float first, float factor, int n) {
  std::vector<float> a = {first};
  for (int k = 1; k < n; ++k) a.push_back(a.back() * factor);
  return a;
}

}  // namespace

// Up to 16 elements follow the plain recurrence. At 17 the first eight still do, the next eight
// are those plus 8 * inc, and the stride then doubles.
TEST(ArrayArith, ArithmeticProgressionBlocksAbove16) {
  const float first = 0.1f, inc = 0.7f;
  EXPECT_EQ(arith_seq_r(first, inc, 16), plain_arith(first, inc, 16));
  const std::vector<float> a = arith_seq_r(first, inc, 17);
  ASSERT_EQ(a.size(), 17u);
  // One multiplication, rounded once; adding inc eight times could give other bits.
  const float eight = 8.0f * inc;
  for (size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(a[k], plain_arith(first, inc, 8)[k]) << k;
    EXPECT_EQ(a[k + 8], eight + a[k]) << k;
  }
  // Element 16 starts again from a[0] with a stride of 16 * inc, 0.1 + 11.2 = 11.3 before
  // rounding, and does not build on a[15].
  EXPECT_EQ(a[16], (eight + eight) + a[0]);
  // If both forms agreed on these inputs, the equalities above would say nothing about the order
  // of evaluation.
  EXPECT_NE(a, plain_arith(first, inc, 17));

  // ln Gamma's denominators: x + 1 ... x + 6 by the plain recurrence, and the
  // allocation-free form gives the same bits.
  const double x = static_cast<double>(0.3f);
  std::vector<double> plain = {x + 1.0};
  for (int k = 1; k < 6; ++k) plain.push_back(plain.back() + 1.0);
  EXPECT_EQ(arith_seq_d(x + 1.0, 1.0, 6), plain);
  std::array<double, 6> den;
  // This overload takes the length from the array it fills, here 6.
  arith_seq_d(x + 1.0, 1.0, den);
  EXPECT_EQ(std::vector<double>(den.begin(), den.end()), plain);
  // 40 elements go past the block limit, and integers do not round: 1 + 39 * 1 = 40.
  EXPECT_EQ(arith_seq_i(1, 1, 40).back(), 40);
}

// Up to four elements follow the plain recurrence. With five, elements 2 and 3 are f * f times
// elements 0 and 1, and the squared factor is squared again for element 4.
TEST(ArrayArith, GeometricProgressionBlocksAbove4) {
  const float first = 0.1f, f = 1.1f;
  EXPECT_EQ(geom_seq_r(first, f, 4), plain_geom(first, f, 4));
  const std::vector<float> a = geom_seq_r(first, f, 5);
  const float f2 = f * f;
  EXPECT_EQ(a[1], first * f);
  EXPECT_EQ(a[2], f2 * a[0]);
  EXPECT_EQ(a[3], f2 * a[1]);
  EXPECT_EQ(a[4], (f2 * f2) * a[0]);
  EXPECT_NE(a, plain_geom(first, f, 5));
  EXPECT_EQ(geom_seq_i(3, 2, 10).back(), 3 * 512);
  // Element k is i^(k + 1), so c[3] = i^4 = 1 and c[5] = i^6 = -1. Negative and positive zero
  // compare equal, so the sign of a zero part does not matter.
  const std::vector<complex_r> c = geom_seq_c({0, 1}, {0, 1}, 6);  // powers of i
  EXPECT_EQ(c[3], complex_r(1, 0));
  EXPECT_EQ(c[5], complex_r(-1, 0));

  // Each row of the matrix form is the scalar progression of that row.
  const std::vector<double> firsts = {0.1, 3.7}, factors = {1.1, 0.3};
  // 3 and 9 lie on either side of the scalar form's limit of 4, so the rows must change form where
  // the scalar does.
  for (int32_t n : {3, 9}) {
    const ColumnMatrix<double> m = geom_seq_dv(firsts, factors, n);
    ASSERT_EQ(m.rows(), 2);
    ASSERT_EQ(m.cols(), n);
    for (int32_t r = 0; r < 2; ++r) {
      const std::vector<double> row = geom_seq_d(firsts[size_t(r)], factors[size_t(r)], n);
      for (int32_t k = 0; k < n; ++k) EXPECT_EQ(m(r, k), row[size_t(k)]) << r << " " << k;
    }
  }
}

// A count of zero or less gives an empty result. A polynomial without coefficients is 0, and its
// vector form still returns one value per point.
TEST(ArrayArith, EmptyAndOneElement) {
  EXPECT_TRUE(arith_seq_r(1, 1, 0).empty());
  EXPECT_TRUE(geom_seq_d(1, 2, -3).empty());
  EXPECT_TRUE(running_sum_r({}).empty());
  EXPECT_TRUE(poly_partials_r({}, 2.0f).empty());
  EXPECT_TRUE(unit_roots_c(4, 0).empty());
  EXPECT_EQ(poly_at_r(3.0f, {}), 0.0f);
  EXPECT_EQ(poly_at_rv(std::vector<float>{1, 2}, {}), (std::vector<float>{0, 0}));
  EXPECT_EQ(arith_seq_r(2.5f, 1, 1), std::vector<float>{2.5f});
  EXPECT_EQ(geom_seq_r(2.5f, 3, 1), std::vector<float>{2.5f});
  // The seed enters at the first element: 2.5 + 1 = 3.5 here, and 2.5 * 2 = 5 for the product.
  EXPECT_EQ(running_sum_r(std::vector<float>{2.5f}, 1.0f), std::vector<float>{3.5f});
  EXPECT_EQ(running_prod_r(std::vector<float>{2.5f}, 2.0f), std::vector<float>{5.0f});
}

TEST(ArrayArith, RunningSumsSplitFrom16AndProductFrom8) {
  const std::vector<float> r = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f,
                                0.9f, 1.1f, 1.3f, 1.7f, 1.9f, 2.3f, 2.9f, 3.1f};
  const float seed = 0.01f;
  std::vector<float> plain = {r[0] + seed};
  for (size_t j = 1; j < r.size(); ++j) plain.push_back(plain.back() + r[j]);
  // Fifteen elements is the longest sum that must still match the plain loop; the sixteenth brings
  // in the split.
  const std::vector<float> fifteen(r.begin(), r.end() - 1);
  EXPECT_EQ(running_sum_r(fifteen, seed), std::vector<float>(plain.begin(), plain.end() - 1));
  const std::vector<float> s = running_sum_r(r, seed);
  EXPECT_EQ(s[0], r[0] + seed);
  // Odd positions come from running sums over adjacent pairs, with the seed added to the first
  // pair after its two elements.
  EXPECT_EQ(s[3], ((r[1] + r[0]) + seed) + (r[3] + r[2]));  // from the pair sums
  // Even positions add their own element to the finished sum just before them.
  EXPECT_EQ(s[2], s[1] + r[2]);
  EXPECT_NE(s, plain);
  // Exact values: the split form sums correctly.
  std::vector<int32_t> ints(37);
  for (size_t j = 0; j < ints.size(); ++j) ints[j] = int32_t(j) + 1;
  const std::vector<int32_t> si = running_sum_i(ints, 5);
  // At j = 3 the sum is 1 + 2 + 3 + 4 plus the seed 5, and 4 * 5 / 2 + 5 = 15. The odd length 37
  // leaves a last element without a partner.
  for (size_t j = 0; j < si.size(); ++j) EXPECT_EQ(si[j], int32_t((j + 1) * (j + 2) / 2 + 5)) << j;

  const std::vector<float> p = {1.1f, 1.3f, 1.7f, 1.9f, 2.3f, 2.9f, 3.1f, 3.7f};
  std::vector<float> plain_p = {p[0] * 0.3f};
  for (size_t j = 1; j < p.size(); ++j) plain_p.push_back(plain_p.back() * p[j]);
  const std::vector<float> seven(p.begin(), p.end() - 1);
  EXPECT_EQ(running_prod_r(seven, 0.3f), std::vector<float>(plain_p.begin(), plain_p.end() - 1));
  const std::vector<float> rp = running_prod_r(p, 0.3f);
  // The same pairing as for sums, already in use at eight elements, with the seed multiplied into
  // the first pair.
  EXPECT_EQ(rp[3], ((p[1] * p[0]) * 0.3f) * (p[3] * p[2]));
  EXPECT_NE(rp, plain_p);
  std::vector<float> twos(20, 2.0f);
  EXPECT_EQ(running_prod_r(twos).back(), std::ldexp(1.0f, 20));
}

TEST(ArrayArith, PolynomialValues) {
  // Small integers are exact in every form: 1 + 2x + 3x^2 + ... at x = 2.
  for (int n : {1, 7, 8, 9, 17}) {
    std::vector<float> c(static_cast<size_t>(n));
    std::vector<double> cd(static_cast<size_t>(n));
    double exact = 0;
    // Horner from the highest coefficient down, filling the coefficients on the way. The largest
    // result, at n = 17, is 16 * 2^17 + 1 = 2097153, still below 2^24 and so exact in a float.
    for (int i = n; i-- > 0;) {
      c[size_t(i)] = float(i + 1);
      cd[size_t(i)] = i + 1;
      exact = 2 * exact + (i + 1);
    }
    EXPECT_EQ(poly_at_r(2.0f, c), float(exact)) << n;
    EXPECT_EQ(poly_at_d(2.0, cd), exact) << n;
    EXPECT_EQ(poly_at_rc({2.0f, 0.0f}, c), complex_r(float(exact), 0)) << n;
  }
  // 1 + x + x^2 + x^3 at x = i is 0; with 8 coefficients also 0.
  const std::vector<complex_r> ones4(4, {1, 0}), ones8(8, {1, 0});
  EXPECT_EQ(poly_at_cc({0, 1}, ones4), complex_r(0, 0));
  EXPECT_EQ(poly_at_cc({0, 1}, ones8), complex_r(0, 0));

  // Nine coefficients: the scalar form folds, so it differs from Horner here.
  const std::vector<float> c = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
  auto horner = [&](float x) {
    float v = c.back();
    // The test comes before the decrement, so the unsigned index handles coefficient 0 and then
    // stops.
    for (size_t i = c.size() - 1; i-- > 0;) v = x * v + c[i];
    return v;
  };
  // The two checks work together: the folded form must round differently from Horner yet stay
  // within 1e-6 of it.
  EXPECT_NE(poly_at_r(0.7f, c), horner(0.7f));
  EXPECT_NEAR(poly_at_r(0.7f, c), horner(0.7f), 1e-6);
  // Points fewer than coefficients: the scalar form per point; more points:
  // Horner on the whole vector.
  EXPECT_EQ(poly_at_rv(std::vector<float>{0.7f, -0.3f}, c)[0], poly_at_r(0.7f, c));
  // Ten points against nine coefficients select Horner, and the one 0.7f gives a value to compare
  // with the lambda.
  std::vector<float> many(10, -0.3f);
  many[4] = 0.7f;
  EXPECT_EQ(poly_at_rv(many, c)[4], horner(0.7f));
  // Masked: only the true points count towards the choice, the rest are 0.
  const std::vector<float> masked = poly_at_masked_rv(
      many, c, {false, false, false, false, true, false, false, false, false, true});
  EXPECT_EQ(masked[4], poly_at_r(0.7f, c));
  EXPECT_EQ(masked[0], 0.0f);
  EXPECT_EQ(masked[9], poly_at_r(-0.3f, c));
}

TEST(ArrayArith, PartialTermsOfSyntheticDivision) {
  // u[j] = a[0] b^j + ... + a[j]: exact for small integers in both forms.
  for (int n : {3, 8, 9}) {
    const std::vector<float> a(static_cast<size_t>(n), 1.0f);
    const std::vector<float> u = poly_partials_r(a, 2.0f);
    // With ones and b = 2 each term doubles the last and adds 1: 1, 3, 7, which is 2^(j + 1) - 1.
    for (size_t j = 0; j < u.size(); ++j) EXPECT_EQ(u[j], std::ldexp(1.0f, int(j) + 1) - 1) << n;
  }
  const std::vector<float> c = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
  const std::vector<float> u = poly_partials_r(c, 0.7f);
  EXPECT_EQ(u[1], (c[1] + c[0] * 0.7f));
  EXPECT_EQ(u[2], c[2] + 0.7f * u[1]);
  const std::vector<complex_r> uc = poly_partials_c(std::vector<complex_r>(9, {1, 0}), {0, 1});
  EXPECT_EQ(uc[3], complex_r(0, 0));  // 1 + i + i^2 + i^3
}

TEST(ArrayArith, UnitRoots) {
  // The first argument is the order of the root and the second the number of powers, which may be
  // smaller, as in the last check.
  const std::vector<complex_r> z = unit_roots_c(8, 8);
  ASSERT_EQ(z.size(), 8u);
  EXPECT_EQ(z[0], complex_r(1, 0));
  for (size_t k = 0; k < z.size(); ++k) {
    const double angle = 2 * M_PI * double(k) / 8;
    EXPECT_NEAR(z[k].real(), std::cos(angle), 1e-6) << k;
    EXPECT_NEAR(z[k].imag(), std::sin(angle), 1e-6) << k;
  }
  EXPECT_EQ(unit_roots_c(4, 3).size(), 3u);
}

TEST(ArrayArith, OuterScatterAndDiagonal) {
  const ColumnMatrix<float> d =
      outer_diff_r(std::vector<float>{1, 2}, std::vector<float>{10, 20, 30});
  ASSERT_EQ(d.rows(), 2);
  ASSERT_EQ(d.cols(), 3);
  EXPECT_EQ(d(1, 2), 2.0f - 30.0f);
  EXPECT_EQ(outer_quot_r(std::vector<float>{1, 2}, std::vector<float>{4, 8})(1, 0), 0.5f);
  EXPECT_EQ(outer_and({true, false}, {true, true})(1, 1), false);

  std::vector<float> dest = {1, 1, 1};
  // Indices count from 1, so both entries with index 2 add to dest[1]: 1 + 7 + 11 = 19.
  scatter_add_r(dest, std::vector<float>{5, 7, 9, 11}, std::vector<int32_t>{0, 2, 4, 2});
  EXPECT_EQ(dest, (std::vector<float>{1, 1 + 7 + 11, 1}));  // 0 and 4 are skipped
  // Each target keeps the larger value: max(1, 5) = 5 and max(19, 30) = 30.
  scatter_max_r(dest, std::vector<float>{5, 30}, std::vector<int32_t>{1, 2});
  EXPECT_EQ(dest, (std::vector<float>{5, 30, 1}));

  // The fill of 7 shows that the off-diagonal elements are cleared, and the extra column that a
  // non-square matrix is accepted.
  ColumnMatrix<float> m(2, 3, 7.0f);
  set_identity_r(m);
  for (int32_t r = 0; r < 2; ++r)
    for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(m(r, c), r == c ? 1.0f : 0.0f) << r << c;
  diagadd_rv(m, std::vector<float>{2, 3});
  // The diagonal goes from 1, 1 to 3, 4 by the addition and to 6, 8 by the doubling.
  diagmult_rs(m, 2.0f);
  EXPECT_EQ(m(0, 0), 6.0f);
  EXPECT_EQ(m(1, 1), 8.0f);
  EXPECT_EQ(m(0, 1), 0.0f);
  ColumnMatrix<float> sq(2, 2, 4.0f);
  put_diag_rv(std::vector<float>{1, 2}, sq);
  EXPECT_EQ(get_diag_rv(sq), (std::vector<float>{1, 2}));
  EXPECT_FLOAT_EQ(vec_norm_r(std::vector<float>{3, 4}), 5.0f);
}

TEST(ArrayArith, TriangleMasks) {
  const ColumnMatrix<bool> upper = upper_mask(3, 3);
  // Without the third argument the diagonal is false; an offset of 1 moves the boundary by one and
  // takes it in.
  const ColumnMatrix<bool> upper1 = upper_mask(3, 3, 1);
  const ColumnMatrix<bool> lower = lower_mask(3, 4);
  for (int32_t r = 0; r < 3; ++r) {
    for (int32_t c = 0; c < 3; ++c) {
      EXPECT_EQ(upper(r, c), r < c) << r << c;
      EXPECT_EQ(upper1(r, c), r <= c) << r << c;
    }
    for (int32_t c = 0; c < 4; ++c) EXPECT_EQ(lower(r, c), r > c) << r << c;
  }
}
