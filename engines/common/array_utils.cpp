/*
 * Gives the numerical routines their checks, resizing copies, exchanges and position searches. The
 * reallocating functions and the unmasked array exchanges are thin wrappers that hand a file-local
 * template their own name, which then appears in the error text. A failed check or a failed
 * reallocation ends in stop_with, which throws, so the code after a check may rely on its
 * condition. The array exchanges compare shapes before they touch an element, so a mismatch leaves
 * both operands as they were. No state is kept between calls.
 */
#include "common/array_utils.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "common/error.h"
#include "common/free_format.h"

namespace tg {

namespace {

// A fatal numerical error or failed assertion: the free-format line of head
// and tag, then the termination text; exit code 255.
[[noreturn]] void stop_with(std::string_view head, std::string_view tag,
                            std::string_view termination) {
  FreeLine line;
  line << head << tag;
  // Callers pass a view of a temporary string, which is destroyed while the exception unwinds, so
  // the termination text is copied into a string of its own here.
  throw Error::fatal({line.str(), std::string(termination)});
}

// k is the digit that tells which check failed; assert_v, which has no digit in its name, uses
// '5'.
[[noreturn]] void assertion_failed(char k, std::string_view tag, std::string_view who) {
  std::string text = "nrerror: an assertion failed with this tag:";
  text += k;
  stop_with(text, tag, std::string("program terminated by ") + std::string(who));
}

// The digits go on from those of assertion_failed, '6' to '9', so the digit alone identifies the
// check.
[[noreturn]] void assert_eq_failed(char k, std::string_view tag, std::string_view who) {
  std::string text = "nrerror: an assert_eq failed with this tag:";
  text += k;
  stop_with(text, tag, std::string("program terminated by ") + std::string(who));
}

// Builds the new array beside the old one, which stays unchanged even when the allocation fails. V
// may be a vector or a string, since only resize, size and iterators are needed.
template <class V>
V reallocate_vector(const V& old, int32_t n, std::string_view who) {
  V fresh;
  try {
    // A negative n must become 0 before the cast, or it would turn into a huge unsigned size.
    // resize also zeroes the elements that the copy below does not reach.
    fresh.resize(static_cast<size_t>(std::max(n, 0)));
  } catch (const std::bad_alloc&) {
    nrerror(std::string(who) + ": problem in attempt to allocate memory");
  } catch (const std::length_error&) {
    nrerror(std::string(who) + ": problem in attempt to allocate memory");
  }
  // Growing 3 elements to 5 keeps 3 and leaves two zeros; shrinking 5 to 3 keeps the first 3.
  const size_t keep = std::min(old.size(), fresh.size());
  std::copy_n(old.begin(), keep, fresh.begin());
  return fresh;
}

template <class T>
ColumnMatrix<T> reallocate_matrix(const ColumnMatrix<T>& old, int32_t n, int32_t m,
                                  std::string_view who) {
  ColumnMatrix<T> fresh;
  try {
    // The constructor counts negative sizes as 0 and fills with T(), so cells outside the overlap
    // are already zero.
    fresh = ColumnMatrix<T>(n, m);
  } catch (const std::bad_alloc&) {
    nrerror(std::string(who) + ": problem in attempt to allocate memory");
  } catch (const std::length_error&) {
    nrerror(std::string(who) + ": problem in attempt to allocate memory");
  }
  const int32_t rows = std::min(old.rows(), fresh.rows());
  const int32_t cols = std::min(old.cols(), fresh.cols());
  // Copied by row and column rather than as one block, because a new row count moves the elements:
  // going from 2 rows to 3, element (0, 1) moves from flat place 2 to 3.
  for (int32_t c = 0; c < cols; ++c) {
    for (int32_t r = 0; r < rows; ++r) fresh(r, c) = old(r, c);
  }
  return fresh;
}

template <class T>
void copy_array(std::span<const T> src, std::span<T> dest, int32_t& n_copied,
                int32_t& n_not_copied) {
  // With 5 source elements and 3 places, 3 are copied and 2 reported as left over. With 2 elements
  // and 4 places the counts are 2 and 0, and the last two places keep their old values.
  const size_t n = std::min(src.size(), dest.size());
  std::copy_n(src.begin(), n, dest.begin());
  n_copied = size32(n);
  n_not_copied = size32(src.size() - n);
}

template <class T>
void exchange_vectors(std::span<T> a, std::span<T> b, std::string_view tag) {
  // swap_ranges takes its length from a alone, so b must be shown to be as long first.
  assert_eq2(size32(a.size()), size32(b.size()), tag);
  std::swap_ranges(a.begin(), a.end(), b.begin());
}

template <class T>
void exchange_matrices(ColumnMatrix<T>& a, ColumnMatrix<T>& b, std::string_view tag) {
  // Rows and columns are compared separately, because a 2 x 3 and a 3 x 2 matrix both hold 6
  // elements.
  assert_eq2(a.rows(), b.rows(), tag);
  assert_eq2(a.cols(), b.cols(), tag);
  std::swap_ranges(a.data().begin(), a.data().end(), b.data().begin());
}

}  // namespace

void nrerror(std::string_view message) {
  stop_with("nrerror: ", message, "program terminated by nrerror");
}

void assert1(bool n1, std::string_view tag) {
  if (!n1) assertion_failed('1', tag, "assert1");
}

void assert2(bool n1, bool n2, std::string_view tag) {
  if (!(n1 && n2)) assertion_failed('2', tag, "assert2");
}

void assert3(bool n1, bool n2, bool n3, std::string_view tag) {
  if (!(n1 && n2 && n3)) assertion_failed('3', tag, "assert3");
}

void assert4(bool n1, bool n2, bool n3, bool n4, std::string_view tag) {
  if (!(n1 && n2 && n3 && n4)) assertion_failed('4', tag, "assert4");
}

void assert_v(const std::vector<bool>& n, std::string_view tag) {
  if (std::find(n.begin(), n.end(), false) != n.end()) assertion_failed('5', tag, "assert_v");
}

int32_t assert_eq2(int32_t n1, int32_t n2, std::string_view tag) {
  if (n1 != n2) assert_eq_failed('6', tag, "assert_eq2");
  return n1;
}

int32_t assert_eq3(int32_t n1, int32_t n2, int32_t n3, std::string_view tag) {
  // Comparing neighbours is enough, since equality carries over from n1 through n2 to n3.
  if (n1 != n2 || n2 != n3) assert_eq_failed('7', tag, "assert_eq3");
  return n1;
}

int32_t assert_eq4(int32_t n1, int32_t n2, int32_t n3, int32_t n4, std::string_view tag) {
  if (n1 != n2 || n2 != n3 || n3 != n4) assert_eq_failed('8', tag, "assert_eq4");
  return n1;
}

int32_t assert_eqn(std::span<const int32_t> nn, std::string_view tag) {
  // Must come before the loop and the return, which rely on nn[0] being there.
  if (nn.empty()) assert_eq_failed('9', tag, "assert_eqn");
  for (int32_t v : nn) {
    if (v != nn[0]) assert_eq_failed('9', tag, "assert_eqn");
  }
  return nn[0];
}

std::vector<float> reallocate_rv(const std::vector<float>& old, int32_t n) {
  return reallocate_vector(old, n, "reallocate_rv");
}

std::vector<int32_t> reallocate_iv(const std::vector<int32_t>& old, int32_t n) {
  return reallocate_vector(old, n, "reallocate_iv");
}

// The added characters of a longer string are '\0', not blanks, and they count in its size.
std::string reallocate_hv(const std::string& old, int32_t n) {
  return reallocate_vector(old, n, "reallocate_hv");
}

ColumnMatrix<float> reallocate_rm(const ColumnMatrix<float>& old, int32_t n, int32_t m) {
  return reallocate_matrix(old, n, m, "reallocate_rm");
}

ColumnMatrix<int32_t> reallocate_im(const ColumnMatrix<int32_t>& old, int32_t n, int32_t m) {
  return reallocate_matrix(old, n, m, "reallocate_im");
}

void copy_array_rv(std::span<const float> src, std::span<float> dest, int32_t& n_copied,
                   int32_t& n_not_copied) {
  copy_array(src, dest, n_copied, n_not_copied);
}

void copy_array_dv(std::span<const double> src, std::span<double> dest, int32_t& n_copied,
                   int32_t& n_not_copied) {
  copy_array(src, dest, n_copied, n_not_copied);
}

void copy_array_iv(std::span<const int32_t> src, std::span<int32_t> dest, int32_t& n_copied,
                   int32_t& n_not_copied) {
  copy_array(src, dest, n_copied, n_not_copied);
}

void exchange_i(int32_t& a, int32_t& b) { std::swap(a, b); }
void exchange_r(float& a, float& b) { std::swap(a, b); }
void exchange_8(double& a, double& b) { std::swap(a, b); }
void exchange_16(std::complex<double>& a, std::complex<double>& b) { std::swap(a, b); }

void exchange_rv(std::span<float> a, std::span<float> b) { exchange_vectors(a, b, "exchange_rv"); }
void exchange_8v(std::span<double> a, std::span<double> b) {
  exchange_vectors(a, b, "exchange_8v");
}
void exchange_16v(std::span<std::complex<double>> a, std::span<std::complex<double>> b) {
  exchange_vectors(a, b, "exchange_16v");
}
void exchange_8m(ColumnMatrix<double>& a, ColumnMatrix<double>& b) {
  exchange_matrices(a, b, "exchange_8m");
}
void exchange_16m(ColumnMatrix<std::complex<double>>& a, ColumnMatrix<std::complex<double>>& b) {
  exchange_matrices(a, b, "exchange_16m");
}

void masked_exchange_r(float& a, float& b, bool mask) {
  if (mask) std::swap(a, b);
}

void masked_exchange_rv(std::span<float> a, std::span<float> b, const std::vector<bool>& mask) {
  // The common length doubles as the loop bound, so one check covers the indexing of all three
  // arrays.
  const int32_t n =
      assert_eq3(size32(a.size()), size32(b.size()), size32(mask.size()), "masked_exchange_rv");
  for (int32_t j = 0; j < n; ++j) {
    if (mask[static_cast<size_t>(j)])
      std::swap(a[static_cast<size_t>(j)], b[static_cast<size_t>(j)]);
  }
}

void masked_exchange_rm(ColumnMatrix<float>& a, ColumnMatrix<float>& b,
                        const ColumnMatrix<bool>& mask) {
  assert_eq3(a.rows(), b.rows(), mask.rows(), "masked_exchange_rm");
  assert_eq3(a.cols(), b.cols(), mask.cols(), "masked_exchange_rm");
  // One flat index serves all three matrices because equal row and column counts put each (r, c)
  // at the same place.
  for (size_t j = 0; j < a.size(); ++j) {
    if (mask.data()[j]) std::swap(a.data()[j], b.data()[j]);
  }
}

int32_t first_true_loc(const std::vector<bool>& mask) {
  const auto it = std::find(mask.begin(), mask.end(), true);
  // For false, false, true the distance is 2 and the result 3. With no true among three it is 4,
  // so a caller must compare the result with the size before using it as a position.
  return size32(static_cast<size_t>(it - mask.begin())) + 1;
}

namespace {

// 1-based place of the first element that beats every one before it and
// `start`; 1 when none does (an empty array, or nothing beats `start`).
template <class T, class Beats>
int32_t first_extreme_loc(std::span<const T> arr, T start, Beats beats) {
  int32_t loc = 1;
  T best = start;
  for (size_t j = 0; j < arr.size(); ++j) {
    // With std::greater, 2, 5, 5 gives 2: the second 5 does not beat the first, so ties keep the
    // earliest place. A NaN compares false and is passed over.
    if (beats(arr[j], best)) {
      best = arr[j];
      loc = size32(j) + 1;
    }
  }
  return loc;
}

}  // namespace

int32_t largest_loc_r(std::span<const float> arr) {
  return first_extreme_loc(arr, -std::numeric_limits<float>::infinity(), std::greater<float>());
}

// An array holding only INT32_MIN never beats the start value, yet the result 1 is still its first
// largest element.
int32_t largest_loc_i(std::span<const int32_t> arr) {
  return first_extreme_loc(arr, std::numeric_limits<int32_t>::min(), std::greater<int32_t>());
}

int32_t smallest_loc_r(std::span<const float> arr) {
  return first_extreme_loc(arr, std::numeric_limits<float>::infinity(), std::less<float>());
}

}  // namespace tg
