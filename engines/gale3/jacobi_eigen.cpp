// Classical Jacobi method: each rotation removes the largest off-diagonal
// entry, until every off-diagonal entry is below a fixed threshold.
#include "gale3/jacobi_eigen.h"

#include <cmath>
#include <cstddef>

#include "common/console.h"
#include "common/error_stop.h"

namespace tg::gale3 {

// Rotates a in place until its off-diagonal part is negligible, collecting the same rotations in
// v, then copies the diagonal to d. Only the lower triangle is searched, so each rotation must
// keep both triangles equal.
int32_t jacobi_eigen(int32_t n, std::span<double> a, std::span<double> d, std::span<double> v,
                     int64_t max_rotations) {
  const auto at = [n](int32_t i, int32_t j) {
    return std::size_t(j) * std::size_t(n) + std::size_t(i);
  };

  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      if (a[at(i, j)] != a[at(j, i)]) {  // a NaN is never equal
        console(FreeLine() << "対称な行列ではありません。");
        return -1;
      }
    }
  }

  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = 0; j < n; ++j) v[at(i, j)] = i == j ? 1.0 : 0.0;
  }
  // The single-precision values of 1e-5 and -1e35, widened.
  const double eps = static_cast<double>(1.0e-5f);
  const double start_largest = static_cast<double>(-1.0e35f);

  for (int64_t rotations = 0;; ++rotations) {
    double largest = start_largest;
    int32_t p = 0, q = 0;
    for (int32_t i = 1; i < n; ++i) {
      for (int32_t j = 0; j < i; ++j) {
        // Strictly greater: the first of equal magnitudes stays, NaN never wins.
        if (std::fabs(a[at(i, j)]) > largest) {
          largest = std::fabs(a[at(i, j)]);
          p = i;
          q = j;
        }
      }
    }
    // For n = 1 the search visits nothing, largest keeps its negative start and the loop ends
    // without a rotation.
    if (largest < eps) break;
    if (rotations >= max_rotations) {
      error_stop(kErrorInternal, 0, "jacobi_eigen: no convergence within the rotation limit");
    }

    const double app = a[at(p, p)], aqq = a[at(q, q)], apq = a[at(p, q)];
    const double alpha = (app + aqq) / 2;
    const double beta = (app - aqq) / 2;
    const double gamma = std::sqrt(apq * apq + beta * beta);
    const double cos2 = std::fabs(beta) / gamma;
    // The sign makes beta * sin2 + apq * cos2 zero, which is the new entry at (p, q). Equal
    // diagonal entries give a 45-degree turn: app = aqq = 2 and apq = 1 give alpha = 2, t = 1 and
    // the eigenvalues 3 and 1.
    const double sin2 = beta == 0 ? -1.0 : (beta > 0 ? -apq / gamma : apq / gamma);
    // cos2 is not negative, so c is at least sqrt(1/2) and the division by 2 * c below cannot meet
    // zero.
    const double c = std::sqrt((1 + cos2) / 2);
    const double s = sin2 / (2 * c);

    // The passes k = p and k = q leave half-rotated values in the four entries where p and q
    // cross; the assignments after the loop replace them from app, aqq and apq, saved beforehand.
    for (int32_t k = 0; k < n; ++k) {
      const double akp = a[at(k, p)], akq = a[at(k, q)];
      a[at(k, p)] = akp * c - akq * s;
      a[at(p, k)] = a[at(k, p)];
      a[at(k, q)] = akp * s + akq * c;
      a[at(q, k)] = a[at(k, q)];
      const double vkp = v[at(k, p)], vkq = v[at(k, q)];
      v[at(k, p)] = vkp * c - vkq * s;
      v[at(k, q)] = vkp * s + vkq * c;
    }
    const double t = beta * cos2 - apq * sin2;
    a[at(p, p)] = alpha + t;
    a[at(q, q)] = alpha - t;
    a[at(p, q)] = 0;
    a[at(q, p)] = 0;
  }

  for (int32_t k = 0; k < n; ++k) d[std::size_t(k)] = a[at(k, k)];
  return 0;
}

}  // namespace tg::gale3
