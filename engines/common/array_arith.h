// Array arithmetic of the numerical routines: progressions, running sums and
// products, polynomial values and partial terms, roots of unity, outer,
// scatter and diagonal operations, triangle masks and the length of a vector.
//
// Long vectors use blocked (doubling) or pairwise-split forms. Since those can
// differ in the last bits from the plain recurrences, the size limits at which
// each family switches are part of its result and must not change.
// Positions that are data (scatter indices) count from 1.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <vector>

#include "common/array_utils.h"

namespace tg {

using complex_r = std::complex<float>;

// Arithmetic progressions: plain recurrence for n <= 16, doubling blocks above.
std::vector<float> arith_seq_r(float first, float increment, int32_t n);
std::vector<double> arith_seq_d(double first, double increment, int32_t n);
std::vector<int32_t> arith_seq_i(int32_t first, int32_t increment, int32_t n);
// The same values as arith_seq_d(first, increment, out.size()), written into
// `out` without allocating.
void arith_seq_d(double first, double increment, std::span<double> out);

// Geometric progressions: plain recurrence for n <= 4, doubling blocks above.
std::vector<float> geom_seq_r(float first, float factor, int32_t n);
std::vector<double> geom_seq_d(double first, double factor, int32_t n);
std::vector<int32_t> geom_seq_i(int32_t first, int32_t factor, int32_t n);
std::vector<complex_r> geom_seq_c(complex_r first, complex_r factor, int32_t n);
// Row j is the progression of first[j] and factor[j]: an m x n matrix.
ColumnMatrix<double> geom_seq_dv(std::span<const double> first, std::span<const double> factor,
                                 int32_t n);

// Running sums (split pairwise from 16 elements) and product (from 8).
std::vector<float> running_sum_r(std::span<const float> arr, float seed = 0.0f);
std::vector<int32_t> running_sum_i(std::span<const int32_t> arr, int32_t seed = 0);
std::vector<float> running_prod_r(std::span<const float> arr, float seed = 1.0f);

// c[0] + c[1] x + ... + c[n-1] x^(n-1): Horner below 8 coefficients, pairwise
// folding from 8.
float poly_at_r(float x, std::span<const float> c);
double poly_at_d(double x, std::span<const double> c);
complex_r poly_at_rc(complex_r x, std::span<const float> c);
complex_r poly_at_cc(complex_r x, std::span<const complex_r> c);
// At each of m points: vector Horner when n < m or n < 8, else the scalar form
// per point.
std::vector<float> poly_at_rv(std::span<const float> x, std::span<const float> c);
std::vector<double> poly_at_dv(std::span<const double> x, std::span<const double> c);
// Only the points whose mask is true are evaluated (as one vector); the others
// give 0. The mask must be as long as x.
std::vector<float> poly_at_masked_rv(std::span<const float> x, std::span<const float> c,
                                     const std::vector<bool>& mask);
std::vector<double> poly_at_masked_dv(std::span<const double> x, std::span<const double> c,
                                      const std::vector<bool>& mask);

// Partial terms of synthetic division by (x - b): u[0] = a[0],
// u[j] = a[j] + b u[j-1]; split pairwise from 8 elements.
std::vector<float> poly_partials_r(std::span<const float> a, float b);
std::vector<complex_r> poly_partials_c(std::span<const complex_r> a, complex_r b);

// The first nn powers of exp(2 pi i / n), in single precision.
std::vector<complex_r> unit_roots_c(int32_t n, int32_t nn);

// Element (j, i) is a[j] combined with b[i]: an a.size() x b.size() matrix.
ColumnMatrix<float> outer_prod_r(std::span<const float> a, std::span<const float> b);
ColumnMatrix<double> outer_prod_d(std::span<const double> a, std::span<const double> b);
ColumnMatrix<float> outer_quot_r(std::span<const float> a, std::span<const float> b);
ColumnMatrix<float> outer_sum_r(std::span<const float> a, std::span<const float> b);
ColumnMatrix<float> outer_diff_r(std::span<const float> a, std::span<const float> b);
ColumnMatrix<double> outer_diff_d(std::span<const double> a, std::span<const double> b);
ColumnMatrix<int32_t> outer_diff_i(std::span<const int32_t> a, std::span<const int32_t> b);
ColumnMatrix<bool> outer_and(const std::vector<bool>& a, const std::vector<bool>& b);

// dest[index[j]] += source[j] (or takes the larger) in the order of j; index
// counts from 1 and an index outside 1..dest.size() is skipped. source and
// index must have equal sizes.
void scatter_add_r(std::span<float> dest, std::span<const float> source,
                   std::span<const int32_t> index);
void scatter_add_d(std::span<double> dest, std::span<const double> source,
                   std::span<const int32_t> index);
void scatter_max_r(std::span<float> dest, std::span<const float> source,
                   std::span<const int32_t> index);
void scatter_max_d(std::span<double> dest, std::span<const double> source,
                   std::span<const int32_t> index);

// Diagonal operations over the leading min(rows, cols) diagonal elements.
void diagadd_rv(ColumnMatrix<float>& mat, std::span<const float> diag);
void diagadd_rs(ColumnMatrix<float>& mat, float diag);
void diagmult_rv(ColumnMatrix<float>& mat, std::span<const float> diag);
void diagmult_rs(ColumnMatrix<float>& mat, float diag);
std::vector<float> get_diag_rv(const ColumnMatrix<float>& mat);
std::vector<double> get_diag_dv(const ColumnMatrix<double>& mat);
void put_diag_rv(std::span<const float> diag, ColumnMatrix<float>& mat);
void put_diag_rs(float diag, ColumnMatrix<float>& mat);
void set_identity_r(ColumnMatrix<float>& mat);

// j x k logical matrices: upper_mask is true where row - col < extra (strictly
// above the diagonal for extra 0), lower_mask where row - col > -extra.
ColumnMatrix<bool> upper_mask(int32_t j, int32_t k, int32_t extra = 0);
ColumnMatrix<bool> lower_mask(int32_t j, int32_t k, int32_t extra = 0);

// Euclidean length, summed and rooted in single precision.
float vec_norm_r(std::span<const float> v);

}  // namespace tg
