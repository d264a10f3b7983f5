/*
 * Implements numeric kernels on spans and column matrices. Templates in the unnamed namespace hold
 * most of the algorithms, and the exported functions mainly fix the element type, the operation
 * and the name passed to the size check. Long sequences and folds go through doubling blocks or
 * pairwise recursion, where later elements are built from ones already stored, so the order of the
 * loops matters. The triangle masks are built from two sequences and their outer difference.
 * Nothing is kept between calls.
 */
#include "common/array_arith.h"

#include <algorithm>
#include <cmath>

namespace tg {

namespace {

// Element arithmetic. 32-bit integers wrap around as two's complement instead
// of overflowing into undefined behaviour.
float add(float a, float b) { return a + b; }
double add(double a, double b) { return a + b; }
int32_t add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
float mul(float a, float b) { return a * b; }
double mul(double a, double b) { return a * b; }
complex_r mul(complex_r a, complex_r b) { return a * b; }
int32_t mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
int32_t sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// A negative length counts as empty; a bare cast would turn -1 into a huge size.
size_t count(int32_t n) { return n > 0 ? static_cast<size_t>(n) : 0; }

// Below these sizes each family uses its plain recurrence.
constexpr size_t kArithPlainMax = 16;  // plain while n <= 16
constexpr size_t kArithPlainHead = 8;  // the blocked form starts from 8 plain elements
constexpr size_t kGeomPlainMax = 4;    // plain while n <= 4
constexpr size_t kSumSplit = 16;       // pairwise split from n >= 16
constexpr size_t kProdSplit = 8;       // pairwise split from n >= 8
constexpr size_t kPolyFold = 8;        // folding from n >= 8 coefficients
constexpr size_t kPartialsSplit = 8;   // pairwise split from n >= 8

// With first 1, increment 1 and 20 elements, the head holds 1 to 8 and t is 8; the next block
// gives 9 to 16, t becomes 16, and the last block is cut to 17 to 20.
template <class T>
void arith_fill(T first, T increment, std::span<T> a) {
  const size_t n = a.size();
  if (n == 0) return;
  a[0] = first;
  if (n <= kArithPlainMax) {
    for (size_t k = 1; k < n; ++k) a[k] = add(a[k - 1], increment);
    return;
  }
  // Doubling blocks: the next block is the leading elements plus t.
  for (size_t k = 1; k < kArithPlainHead; ++k) a[k] = add(a[k - 1], increment);
  // At the top of each pass t equals k times increment, the distance between a[i] and a[i - k], so
  // t and k must double together.
  T t = mul(static_cast<T>(kArithPlainHead), increment);
  size_t k = kArithPlainHead;
  while (k < n) {
    const size_t e = std::min(2 * k, n);
    for (size_t i = k; i < e; ++i) a[i] = add(t, a[i - k]);
    t = add(t, t);
    k *= 2;
  }
}

template <class T>
std::vector<T> arith_seq(T first, T increment, int32_t n) {
  std::vector<T> a(count(n));
  arith_fill<T>(first, increment, a);
  return a;
}

template <class T>
std::vector<T> geom_seq(T first, T factor, int32_t n) {
  std::vector<T> a(count(n));
  const size_t len = a.size();
  if (len == 0) return a;
  a[0] = first;
  if (len <= kGeomPlainMax) {
    for (size_t k = 1; k < len; ++k) a[k] = mul(a[k - 1], factor);
    return a;
  }
  // Doubling blocks: the next block is the leading elements times t.
  a[1] = mul(a[0], factor);
  // At the top of each pass t is factor to the power k. First 3 and factor 2 start with 3, 6 and t
  // 4, which gives 12, 24; then t is 16 and gives 48, 96.
  T t = mul(factor, factor);
  size_t k = 2;
  while (k < len) {
    const size_t e = std::min(2 * k, len);
    for (size_t i = k; i < e; ++i) a[i] = mul(t, a[i - k]);
    // The squaring after the last block is not used, so a floating-point overflow there does not
    // reach the result.
    t = mul(t, t);
    k *= 2;
  }
  return a;
}

// Running sum or product: the pairwise split runs the same routine on the
// pair values and fills the odd positions from the even ones.
template <class T, class Op>
std::vector<T> running(std::span<const T> arr, T seed, size_t split, Op op) {
  const size_t n = arr.size();
  std::vector<T> out(n);
  if (n == 0) return out;
  // Each level applies the seed to its own first element; the pair values leave it out, so no
  // result holds it twice.
  out[0] = op(arr[0], seed);
  if (n < split) {
    for (size_t j = 1; j < n; ++j) out[j] = op(out[j - 1], arr[j]);
    return out;
  }
  // For the products of 1 to 8 the pairs are 2, 12, 30, 56, and their running product 2, 24, 720,
  // 40320 fills the odd positions. With an odd n the last element has no pair and is taken up by
  // the even loop.
  std::vector<T> pairs(n / 2);
  for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = op(arr[2 * i + 1], arr[2 * i]);
  const std::vector<T> paired = running<T>(pairs, seed, split, op);
  for (size_t i = 0; i < paired.size(); ++i) out[2 * i + 1] = paired[i];
  // Needs the odd positions filled first, as each even one extends its left neighbour by one
  // element.
  for (size_t j = 2; j < n; j += 2) out[j] = op(out[j - 1], arr[j]);
  return out;
}

// Polynomial value at one point; W is the arithmetic type, C the coefficients'.
template <class W, class C>
W poly_at(W x, std::span<const C> c) {
  const size_t n = c.size();
  if (n == 0) return W(0);
  if (n < kPolyFold) {
    // Horner's rule.
    W v = W(c[n - 1]);
    for (size_t i = n - 1; i-- > 0;) v = x * v + W(c[i]);
    return v;
  }
  // Pairwise folding: w(j) = w(2j-1) + p w(2j) halves the length, p squares.
  std::vector<W> w(n + 1);
  for (size_t i = 0; i < n; ++i) w[i] = W(c[i]);
  // p is the power of x that joins two neighbours: nine coefficients shrink to 5, 3, 2 and 1
  // entries, folded with x, x^2, x^4 and x^8.
  W p = x;
  size_t len = n;
  for (;;) {
    // Pads an odd length so that its last entry pairs with zero; after the first pass this slot
    // can hold a leftover of the longer array.
    w[len] = W(0);
    const size_t h = (len + 1) / 2;
    // Folding in place works because the write at j never overtakes the reads at 2j and 2j + 1
    // still to come.
    for (size_t j = 0; j < h; ++j) w[j] = w[2 * j] + p * w[2 * j + 1];
    if (h == 1) break;
    p = p * p;
    len = h;
  }
  return w[0];
}

template <class T>
std::vector<T> poly_at_vector(std::span<const T> x, std::span<const T> c) {
  const size_t m = x.size();
  const size_t n = c.size();
  std::vector<T> out(m, T(0));
  if (n == 0) return out;
  // The choice depends on the number of points too: ten coefficients are folded for up to ten
  // points but use Horner from eleven, so the last bits of a value can change with the number of
  // points passed.
  if (n < m || n < kPolyFold) {
    // Horner's rule on all points at once.
    std::fill(out.begin(), out.end(), c[n - 1]);
    for (size_t i = n - 1; i-- > 0;) {
      for (size_t j = 0; j < m; ++j) out[j] = x[j] * out[j] + c[i];
    }
    return out;
  }
  for (size_t j = 0; j < m; ++j) out[j] = poly_at<T, T>(x[j], c);
  return out;
}

// Selected points are packed, evaluated as one vector and spread back in the same order. The
// packed length, not that of x, decides which form poly_at_vector uses.
template <class T>
std::vector<T> poly_at_masked(std::span<const T> x, std::span<const T> c,
                              const std::vector<bool>& mask, const char* tag) {
  const size_t m = static_cast<size_t>(assert_eq2(size32(x.size()), size32(mask.size()), tag));
  std::vector<T> packed;
  for (size_t j = 0; j < m; ++j) {
    if (mask[j]) packed.push_back(x[j]);
  }
  const std::vector<T> values = poly_at_vector<T>(packed, c);
  std::vector<T> out(m, T(0));
  size_t next = 0;
  for (size_t j = 0; j < m; ++j) {
    if (mask[j]) out[j] = values[next++];
  }
  return out;
}

// u[3] equals a[3] + a[2] b + b^2 u[1], so the odd terms obey the same recurrence on pair values
// with b squared. Eight ones with b 2 give pairs of 3, then 3, 15, 63, 255 at the odd positions,
// and u[2] = 1 + 2 * 3 = 7.
template <class T>
std::vector<T> poly_partials(std::span<const T> a, T b) {
  const size_t n = a.size();
  std::vector<T> u(n);
  if (n == 0) return u;
  u[0] = a[0];
  if (n < kPartialsSplit) {
    for (size_t j = 1; j < n; ++j) u[j] = a[j] + b * u[j - 1];
    return u;
  }
  std::vector<T> pairs(n / 2);
  for (size_t i = 0; i < pairs.size(); ++i) pairs[i] = a[2 * i + 1] + a[2 * i] * b;
  const std::vector<T> paired = poly_partials<T>(pairs, b * b);
  for (size_t i = 0; i < paired.size(); ++i) u[2 * i + 1] = paired[i];
  for (size_t j = 2; j < n; j += 2) u[j] = a[j] + b * u[j - 1];
  return u;
}

// The operands are generic types because a std::vector of bool packs its elements and cannot be
// viewed as a span. op receives the element of a first, which matters for quotients and
// differences.
template <class R, class A, class B, class Op>
ColumnMatrix<R> outer(const A& a, const B& b, Op op) {
  ColumnMatrix<R> out(size32(a.size()), size32(b.size()));
  for (size_t i = 0; i < b.size(); ++i) {
    for (size_t j = 0; j < a.size(); ++j) out(size32(j), size32(i)) = op(a[j], b[i]);
  }
  return out;
}

// Updates run in the order of j, so repeated indices build on each other: when adding, source 5,
// 7, 1 with index 2, 2, 3 adds 12 to the second of two elements and skips the 1.
template <class T, class Op>
void scatter(std::span<T> dest, std::span<const T> source, std::span<const int32_t> index,
             const char* tag, Op op) {
  const int32_t n = assert_eq2(size32(source.size()), size32(index.size()), tag);
  const int64_t size = static_cast<int64_t>(dest.size());
  for (int32_t j = 0; j < n; ++j) {
    const int32_t i = index[static_cast<size_t>(j)];
    if (i >= 1 && i <= size) {
      T& d = dest[static_cast<size_t>(i - 1)];
      d = op(d, source[static_cast<size_t>(j)]);
    }
  }
}

int32_t diagonal_length(const ColumnMatrix<float>& mat) { return std::min(mat.rows(), mat.cols()); }

template <class T>
std::vector<T> get_diag(const ColumnMatrix<T>& mat, const char* tag) {
  const int32_t n = assert_eq2(mat.rows(), mat.cols(), tag);
  std::vector<T> out(count(n));
  for (int32_t j = 0; j < n; ++j) out[static_cast<size_t>(j)] = mat(j, j);
  return out;
}

// Both sequences count from 1, which cancels in the difference: third row, first column holds 2. A
// j or k of zero or less gives an empty side.
ColumnMatrix<int32_t> row_minus_col(int32_t j, int32_t k) {
  const std::vector<int32_t> rows = arith_seq_i(1, 1, j);
  const std::vector<int32_t> cols = arith_seq_i(1, 1, k);
  return outer_diff_i(rows, cols);
}

}  // namespace

std::vector<float> arith_seq_r(float first, float increment, int32_t n) {
  return arith_seq(first, increment, n);
}
std::vector<double> arith_seq_d(double first, double increment, int32_t n) {
  return arith_seq(first, increment, n);
}
// Wrapping 32-bit arithmetic is exact modulo 2^32, so for integers the doubling blocks give the
// same values as the plain recurrence.
std::vector<int32_t> arith_seq_i(int32_t first, int32_t increment, int32_t n) {
  return arith_seq(first, increment, n);
}
void arith_seq_d(double first, double increment, std::span<double> out) {
  arith_fill<double>(first, increment, out);
}

std::vector<float> geom_seq_r(float first, float factor, int32_t n) {
  return geom_seq(first, factor, n);
}
std::vector<double> geom_seq_d(double first, double factor, int32_t n) {
  return geom_seq(first, factor, n);
}
std::vector<int32_t> geom_seq_i(int32_t first, int32_t factor, int32_t n) {
  return geom_seq(first, factor, n);
}
std::vector<complex_r> geom_seq_c(complex_r first, complex_r factor, int32_t n) {
  return geom_seq(first, factor, n);
}

// The block scheme of geom_seq on whole columns, each row with its own factor. With first 1, 2,
// factors 3, 10 and more than four columns, t starts as 9, 100 and turns column 0 into column 2,
// which is 9, 200.
ColumnMatrix<double> geom_seq_dv(std::span<const double> first, std::span<const double> factor,
                                 int32_t n) {
  const int32_t m = assert_eq2(size32(first.size()), size32(factor.size()), "geom_seq_dv");
  ColumnMatrix<double> a(m, n);
  const int32_t cols = a.cols();
  if (cols == 0) return a;
  for (int32_t r = 0; r < m; ++r) a(r, 0) = first[static_cast<size_t>(r)];
  if (static_cast<size_t>(cols) <= kGeomPlainMax) {
    for (int32_t k = 1; k < cols; ++k) {
      for (int32_t r = 0; r < m; ++r) a(r, k) = a(r, k - 1) * factor[static_cast<size_t>(r)];
    }
    return a;
  }
  // Doubling blocks of columns, t the element-wise powers of the factors.
  for (int32_t r = 0; r < m; ++r) a(r, 1) = a(r, 0) * factor[static_cast<size_t>(r)];
  std::vector<double> t(static_cast<size_t>(m));
  for (size_t r = 0; r < t.size(); ++r) t[r] = factor[r] * factor[r];
  // 64-bit, since with more than 2^30 columns doubling k would leave the int32_t range.
  int64_t k = 2;
  while (k < cols) {
    const int64_t e = std::min<int64_t>(2 * k, cols);
    for (int64_t c = k; c < e; ++c) {
      for (int32_t r = 0; r < m; ++r) {
        a(r, static_cast<int32_t>(c)) =
            a(r, static_cast<int32_t>(c - k)) * t[static_cast<size_t>(r)];
      }
    }
    for (double& v : t) v = v * v;
    k *= 2;
  }
  return a;
}

std::vector<float> running_sum_r(std::span<const float> arr, float seed) {
  return running<float>(arr, seed, kSumSplit, [](float a, float b) { return add(a, b); });
}
std::vector<int32_t> running_sum_i(std::span<const int32_t> arr, int32_t seed) {
  return running<int32_t>(arr, seed, kSumSplit, [](int32_t a, int32_t b) { return add(a, b); });
}
std::vector<float> running_prod_r(std::span<const float> arr, float seed) {
  return running<float>(arr, seed, kProdSplit, [](float a, float b) { return mul(a, b); });
}

float poly_at_r(float x, std::span<const float> c) { return poly_at<float, float>(x, c); }
double poly_at_d(double x, std::span<const double> c) { return poly_at<double, double>(x, c); }
complex_r poly_at_rc(complex_r x, std::span<const float> c) {
  return poly_at<complex_r, float>(x, c);
}
complex_r poly_at_cc(complex_r x, std::span<const complex_r> c) {
  return poly_at<complex_r, complex_r>(x, c);
}
std::vector<float> poly_at_rv(std::span<const float> x, std::span<const float> c) {
  return poly_at_vector<float>(x, c);
}
std::vector<double> poly_at_dv(std::span<const double> x, std::span<const double> c) {
  return poly_at_vector<double>(x, c);
}
std::vector<float> poly_at_masked_rv(std::span<const float> x, std::span<const float> c,
                                     const std::vector<bool>& mask) {
  return poly_at_masked<float>(x, c, mask, "poly_at_masked_rv");
}
std::vector<double> poly_at_masked_dv(std::span<const double> x, std::span<const double> c,
                                      const std::vector<bool>& mask) {
  return poly_at_masked<double>(x, c, mask, "poly_at_masked_dv");
}

std::vector<float> poly_partials_r(std::span<const float> a, float b) {
  return poly_partials<float>(a, b);
}
std::vector<complex_r> poly_partials_c(std::span<const complex_r> a, complex_r b) {
  return poly_partials<complex_r>(a, b);
}

// Past z[0], only the entries at powers of two come from cos and sin; the rest are products of two
// earlier ones. For nn of 8, z[1], z[2] and z[4] are computed directly and z[7] is z[4] times
// z[3], itself z[2] times z[1], which keeps the chains of rounding short.
std::vector<complex_r> unit_roots_c(int32_t n, int32_t nn) {
  std::vector<complex_r> z(count(nn));
  const size_t len = z.size();
  if (len == 0) return z;
  const float theta = 6.2831855f / static_cast<float>(n);
  z[0] = complex_r(1.0f, 0.0f);
  size_t k = 1;
  while (k < len) {
    const float angle = static_cast<float>(k) * theta;
    z[k] = complex_r(std::cos(angle), std::sin(angle));
    const size_t e = std::min(2 * k, len);
    for (size_t i = k + 1; i < e; ++i) z[i] = z[k] * z[i - k];
    k *= 2;
  }
  return z;
}

ColumnMatrix<float> outer_prod_r(std::span<const float> a, std::span<const float> b) {
  return outer<float>(a, b, [](float x, float y) { return x * y; });
}
ColumnMatrix<double> outer_prod_d(std::span<const double> a, std::span<const double> b) {
  return outer<double>(a, b, [](double x, double y) { return x * y; });
}
ColumnMatrix<float> outer_quot_r(std::span<const float> a, std::span<const float> b) {
  return outer<float>(a, b, [](float x, float y) { return x / y; });
}
ColumnMatrix<float> outer_sum_r(std::span<const float> a, std::span<const float> b) {
  return outer<float>(a, b, [](float x, float y) { return x + y; });
}
ColumnMatrix<float> outer_diff_r(std::span<const float> a, std::span<const float> b) {
  return outer<float>(a, b, [](float x, float y) { return x - y; });
}
ColumnMatrix<double> outer_diff_d(std::span<const double> a, std::span<const double> b) {
  return outer<double>(a, b, [](double x, double y) { return x - y; });
}
ColumnMatrix<int32_t> outer_diff_i(std::span<const int32_t> a, std::span<const int32_t> b) {
  return outer<int32_t>(a, b, [](int32_t x, int32_t y) { return sub(x, y); });
}
ColumnMatrix<bool> outer_and(const std::vector<bool>& a, const std::vector<bool>& b) {
  return outer<bool>(a, b, [](bool x, bool y) { return x && y; });
}

void scatter_add_r(std::span<float> dest, std::span<const float> source,
                   std::span<const int32_t> index) {
  scatter<float>(dest, source, index, "scatter_add_r", [](float d, float s) { return d + s; });
}
void scatter_add_d(std::span<double> dest, std::span<const double> source,
                   std::span<const int32_t> index) {
  scatter<double>(dest, source, index, "scatter_add_d", [](double d, double s) { return d + s; });
}
// A comparison with NaN is false, so a NaN in source leaves dest as it was, and a NaN already in
// dest stays.
void scatter_max_r(std::span<float> dest, std::span<const float> source,
                   std::span<const int32_t> index) {
  scatter<float>(dest, source, index, "scatter_max_r",
                 [](float d, float s) { return s > d ? s : d; });
}
void scatter_max_d(std::span<double> dest, std::span<const double> source,
                   std::span<const int32_t> index) {
  scatter<double>(dest, source, index, "scatter_max_d",
                  [](double d, double s) { return s > d ? s : d; });
}

// The shorter side sets the expected length of diag: three values for a 3 x 5 matrix.
void diagadd_rv(ColumnMatrix<float>& mat, std::span<const float> diag) {
  const int32_t q = assert_eq2(size32(diag.size()), diagonal_length(mat), "diagadd_rv");
  for (int32_t j = 0; j < q; ++j) mat(j, j) = mat(j, j) + diag[static_cast<size_t>(j)];
}
void diagadd_rs(ColumnMatrix<float>& mat, float diag) {
  for (int32_t j = 0; j < diagonal_length(mat); ++j) mat(j, j) = mat(j, j) + diag;
}
void diagmult_rv(ColumnMatrix<float>& mat, std::span<const float> diag) {
  const int32_t q = assert_eq2(size32(diag.size()), diagonal_length(mat), "diagmult_rv");
  for (int32_t j = 0; j < q; ++j) mat(j, j) = mat(j, j) * diag[static_cast<size_t>(j)];
}
void diagmult_rs(ColumnMatrix<float>& mat, float diag) {
  for (int32_t j = 0; j < diagonal_length(mat); ++j) mat(j, j) = mat(j, j) * diag;
}
std::vector<float> get_diag_rv(const ColumnMatrix<float>& mat) {
  return get_diag(mat, "get_diag_rv");
}
std::vector<double> get_diag_dv(const ColumnMatrix<double>& mat) {
  return get_diag(mat, "get_diag_dv");
}
void put_diag_rv(std::span<const float> diag, ColumnMatrix<float>& mat) {
  const int32_t q = assert_eq2(size32(diag.size()), diagonal_length(mat), "put_diag_rv");
  for (int32_t j = 0; j < q; ++j) mat(j, j) = diag[static_cast<size_t>(j)];
}
void put_diag_rs(float diag, ColumnMatrix<float>& mat) {
  for (int32_t j = 0; j < diagonal_length(mat); ++j) mat(j, j) = diag;
}
void set_identity_r(ColumnMatrix<float>& mat) {
  // put_diag_rs writes the diagonal only, so everything is cleared before it; in the other order
  // the ones would be wiped.
  std::fill(mat.data().begin(), mat.data().end(), 0.0f);
  put_diag_rs(1.0f, mat);
}

ColumnMatrix<bool> upper_mask(int32_t j, int32_t k, int32_t extra) {
  const ColumnMatrix<int32_t> d = row_minus_col(j, k);
  ColumnMatrix<bool> mask(d.rows(), d.cols());
  // mask has the shape of d, so one flat index reaches the same element in both. In the first row
  // of a 3 x 3 mask the differences are 0, -1, -2: extra 0 gives false, true, true, and extra 1
  // takes in the diagonal.
  for (size_t i = 0; i < d.size(); ++i) mask.data()[i] = d.data()[i] < extra;
  return mask;
}

ColumnMatrix<bool> lower_mask(int32_t j, int32_t k, int32_t extra) {
  const ColumnMatrix<int32_t> d = row_minus_col(j, k);
  // Negated through sub, so the smallest int32_t wraps instead of overflowing. Extra 1 makes the
  // limit -1, and the diagonal, with difference 0, becomes true.
  const int32_t limit = sub(0, extra);
  ColumnMatrix<bool> mask(d.rows(), d.cols());
  for (size_t i = 0; i < d.size(); ++i) mask.data()[i] = d.data()[i] > limit;
  return mask;
}

float vec_norm_r(std::span<const float> v) {
  float sum = 0.0f;
  for (float x : v) sum = sum + x * x;
  return std::sqrt(sum);
}

}  // namespace tg
