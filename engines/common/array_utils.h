// The numerical routines' small toolkit: the fatal numerical error and the
// assertions, a column-major matrix, reallocation keeping contents, copying,
// exchanging, and searches for the first true, largest or smallest element.
//
// A failed check writes one free-format line ("nrerror: ..." followed at once
// by the caller's tag), then the termination text, and ends the process with
// exit code 255 so that a caller never takes the failed run for a finished one.
#pragma once

#include <complex>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tg {

// An array's element count as the 32-bit count the routines take and report
// (their arrays stay far below 2^31 elements).
inline int32_t size32(size_t n) { return static_cast<int32_t>(n); }

// A two-dimensional array stored column by column. Element access is 0-based:
// m(r, c) with 0 <= r < rows(), 0 <= c < cols().
template <class T>
class ColumnMatrix {
 public:
  ColumnMatrix() = default;
  ColumnMatrix(int32_t rows, int32_t cols, T value = T())
      : rows_(rows < 0 ? 0 : rows),
        cols_(cols < 0 ? 0 : cols),
        data_(static_cast<size_t>(rows_) * static_cast<size_t>(cols_), value) {}

  int32_t rows() const { return rows_; }
  int32_t cols() const { return cols_; }
  size_t size() const { return data_.size(); }

  typename std::vector<T>::reference operator()(int32_t r, int32_t c) {
    return data_[static_cast<size_t>(c) * static_cast<size_t>(rows_) + static_cast<size_t>(r)];
  }
  typename std::vector<T>::const_reference operator()(int32_t r, int32_t c) const {
    return data_[static_cast<size_t>(c) * static_cast<size_t>(rows_) + static_cast<size_t>(r)];
  }
  std::vector<T>& data() { return data_; }
  const std::vector<T>& data() const { return data_; }

 private:
  int32_t rows_ = 0;
  int32_t cols_ = 0;
  std::vector<T> data_;
};

// ---- Fatal numerical error and assertions ---------------------------------

// Writes " nrerror: <message>" and "program terminated by nrerror", exit 255.
[[noreturn]] void nrerror(std::string_view message);

// Each returns at once when its conditions hold; otherwise it writes
// "nrerror: an assertion failed with this tag:<k>" joined to the tag and the
// termination text "program terminated by assert<k>", and exits with 255.
void assert1(bool n1, std::string_view tag);
void assert2(bool n1, bool n2, std::string_view tag);
void assert3(bool n1, bool n2, bool n3, std::string_view tag);
void assert4(bool n1, bool n2, bool n3, bool n4, std::string_view tag);
// Every element true (an empty array passes); the line carries ":5".
void assert_v(const std::vector<bool>& n, std::string_view tag);

// Equal integers return their common value; otherwise the line is
// "nrerror: an assert_eq failed with this tag:<6|7|8|9>" and the tag.
int32_t assert_eq2(int32_t n1, int32_t n2, std::string_view tag);
int32_t assert_eq3(int32_t n1, int32_t n2, int32_t n3, std::string_view tag);
int32_t assert_eq4(int32_t n1, int32_t n2, int32_t n3, int32_t n4, std::string_view tag);
// Every element equals the first; an empty array has no common value and fails.
int32_t assert_eqn(std::span<const int32_t> nn, std::string_view tag);

// ---- Reallocation ----------------------------------------------------------
// A new array of n elements (n x m for the matrices; negative sizes count as
// 0) holding the leading overlap of the old one; the rest is zero. A failed
// allocation ends the run through nrerror ("reallocate_rv: problem in
// attempt to allocate memory", with the routine's own name).

std::vector<float> reallocate_rv(const std::vector<float>& old, int32_t n);
std::vector<int32_t> reallocate_iv(const std::vector<int32_t>& old, int32_t n);
std::string reallocate_hv(const std::string& old, int32_t n);
ColumnMatrix<float> reallocate_rm(const ColumnMatrix<float>& old, int32_t n, int32_t m);
ColumnMatrix<int32_t> reallocate_im(const ColumnMatrix<int32_t>& old, int32_t n, int32_t m);

// ---- Copy, exchange, locate ------------------------------------------------

// Copies the first min(source, dest) elements; n_not_copied is what is left
// of the source.
void copy_array_rv(std::span<const float> src, std::span<float> dest, int32_t& n_copied,
                   int32_t& n_not_copied);
void copy_array_dv(std::span<const double> src, std::span<double> dest, int32_t& n_copied,
                   int32_t& n_not_copied);
void copy_array_iv(std::span<const int32_t> src, std::span<int32_t> dest, int32_t& n_copied,
                   int32_t& n_not_copied);

void exchange_i(int32_t& a, int32_t& b);
void exchange_r(float& a, float& b);
void exchange_8(double& a, double& b);
void exchange_16(std::complex<double>& a, std::complex<double>& b);
// Arrays and matrices of equal shape (checked through assert_eq2 with the
// routine's name as tag), exchanged element by element.
void exchange_rv(std::span<float> a, std::span<float> b);
void exchange_8v(std::span<double> a, std::span<double> b);
void exchange_16v(std::span<std::complex<double>> a, std::span<std::complex<double>> b);
void exchange_8m(ColumnMatrix<double>& a, ColumnMatrix<double>& b);
void exchange_16m(ColumnMatrix<std::complex<double>>& a, ColumnMatrix<std::complex<double>>& b);

void masked_exchange_r(float& a, float& b, bool mask);
void masked_exchange_rv(std::span<float> a, std::span<float> b, const std::vector<bool>& mask);
void masked_exchange_rm(ColumnMatrix<float>& a, ColumnMatrix<float>& b,
                        const ColumnMatrix<bool>& mask);

// Positions counted from 1. first_true_loc gives size + 1 when none is true.
int32_t first_true_loc(const std::vector<bool>& mask);
// The first largest (smallest) element: only a strictly greater (smaller)
// one moves the position, starting at 1 from -inf (+inf, INT32_MIN).
int32_t largest_loc_r(std::span<const float> arr);
int32_t largest_loc_i(std::span<const int32_t> arr);
int32_t smallest_loc_r(std::span<const float> arr);

}  // namespace tg
