#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gale3/jacobi_eigen.h"

using namespace tg::gale3;
using V = std::vector<double>;

namespace {

// Column-major n×n from rows.
V from_rows(const std::vector<V>& rows) {
  const std::size_t n = rows.size();
  V a(n * n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j) a[j * n + i] = rows[i][j];
  return a;
}

}  // namespace

TEST(Jacobi, DiagonalMatrixNeedsNoRotation) {
  V a = from_rows({{3, 0, 0}, {0, 1, 0}, {0, 0, 2}});
  V d(3), v(9, 7);
  ASSERT_EQ(jacobi_eigen(3, a, d, v), 0);
  EXPECT_EQ(d, (V{3, 1, 2}));  // diagonal order, not sorted
  EXPECT_EQ(v, from_rows({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
}

TEST(Jacobi, EqualDiagonalAtThePivot) {
  // beta = 0: sin2θ = -1, c = √½, s = -√½; a(p,p) = α + apq, a(q,q) = α - apq.
  V a = from_rows({{2, 1}, {1, 2}});
  V d(2), v(4);
  ASSERT_EQ(jacobi_eigen(2, a, d, v), 0);
  EXPECT_EQ(d, (V{1, 3}));
  const double h = std::sqrt(0.5);
  const double s = -1.0 / (2 * h);
  EXPECT_EQ(v, (V{h, s, -s, h}));  // column-major: eigenvector of 1 is (c, s), of 3 is (-s, c)
}

TEST(Jacobi, DecomposesSymmetricMatrix) {
  // Two off-diagonal entries of the same largest magnitude, 1 and -1.
  const std::vector<V> rows{{4, 1, -1, 0.5}, {1, 3, 0.2, 0}, {-1, 0.2, 2, 0.3}, {0.5, 0, 0.3, 1}};
  V a = from_rows(rows);
  V d(4), v(16);
  ASSERT_EQ(jacobi_eigen(4, a, d, v), 0);
  // The exact doubles of the method with the first of equal pivots taken
  // (the later one gives 4.8609072660928305 and other eigenvectors).
  EXPECT_EQ(d, (V{4.860907266092831, 2.8140775895379386, 1.6673343542262062, 0.6576807901430246}));
  EXPECT_EQ(
      v, from_rows(
             {{0.8581447678293163, -0.25549462842333376, 0.3243930042771982, -0.3050888904401556},
              {0.43318498195724425, 0.8150338345768177, -0.3463770127214559, 0.16761141058970616},
              {-0.26013845657342716, 0.5198083999867681, 0.6860574686289779, -0.437552694487408},
              {0.09091926234558852, 0.015542543068221965, 0.5514683069520623, 0.829080709893152}}));
  for (int k = 0; k < 4; ++k) {
    for (int r = 0; r < 4; ++r) {
      double av = 0;
      for (int j = 0; j < 4; ++j) av += rows[r][j] * v[k * 4 + j];
      EXPECT_NEAR(av, d[k] * v[k * 4 + r], 2e-5);
    }
    for (int l = 0; l < 4; ++l) {
      double dot = 0;
      for (int j = 0; j < 4; ++j) dot += v[k * 4 + j] * v[l * 4 + j];
      EXPECT_NEAR(dot, k == l ? 1.0 : 0.0, 1e-12);
    }
  }
}

TEST(Jacobi, RefusesMatrixThatIsNotSymmetric) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const V& a0 : {from_rows({{1, 2}, {2.5, 1}}), from_rows({{1, nan}, {nan, 1}})}) {
    V a = a0, d(2, 9), v(4, 9);
    testing::internal::CaptureStdout();
    EXPECT_EQ(jacobi_eigen(2, a, d, v), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("対称な行列ではありません。"),
              std::string::npos);
    EXPECT_EQ(d, V(2, 9));
  }
}

TEST(Jacobi, RotationLimitStopsWithCode255) {
  V a = from_rows({{4, 1, 0.5}, {1, 3, 0.2}, {0.5, 0.2, 2}}), d(3), v(9);
  EXPECT_ENGINE_ERROR(jacobi_eigen(3, a, d, v, 2), 255, "");
}
