// Eigenvalues and eigenvectors of a real symmetric matrix.
#pragma once

#include <cstdint>
#include <span>

namespace tg::gale3 {

// Rotations allowed before the iteration is taken as not converging; a 5×5
// covariance needs a few dozen.
inline constexpr int64_t kJacobiMaxRotations = 100000;

// a: n×n, column-major, symmetric on entry, diagonalised on return.
// d: the n eigenvalues in diagonal order (unsorted); v: n×n, eigenvector k in
// column k. Returns 0, or -1 with a console message when a is not exactly
// symmetric (d and v not set). Reaching max_rotations stops the run with
// code 255.
int32_t jacobi_eigen(int32_t n, std::span<double> a, std::span<double> d, std::span<double> v,
                     int64_t max_rotations = kJacobiMaxRotations);

}  // namespace tg::gale3
