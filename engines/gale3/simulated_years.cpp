/*
 * Draws yearly event counts by inverting a cumulative Poisson table, and writes these counts and
 * the simulated parameter rows as text. The counts from poiss go to write_typhoon_number and also
 * tell the caller how many rows to generate per year. Rows pass through apply_lower_limits, then
 * gather in the ParameterRowFile buffer, which reaches the file in blocks.
 */
#include "gale3/simulated_years.h"

#include <cerrno>
#include <cmath>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/general.h"
#include "common/paths.h"
#include "common/random.h"

namespace tg::gale3 {

bool poiss(std::span<int32_t> year_counts, float lambda) {
  const double lam = lambda;
  // A rate of 3.7 gives 17.4, cut to 17 entries for the counts 0 to 16.
  const double n_real = std::trunc(2.0 * lam + 10.0);
  // The negated test also rejects not-a-number, and it must precede the cast to int.
  if (!(n_real <= kPoissonTableMax)) return false;
  // A negative rate leaves no entry beyond the first; its years get 0.
  const int n_table = n_real < 1.0 ? 1 : static_cast<int>(n_real);

  // table[j] = P(count <= j), j = 0..n_table-1.
  std::array<double, kPoissonTableMax> table{};
  const double e = std::exp(-lam);
  table[0] = e;
  double factorial = 1.0;
  for (int i = 1; i < n_table; ++i) {
    factorial *= i;
    const double term = (1.0 / factorial) * e * std::pow(lam, i);
    // With lam = 2 the table starts 0.135, 0.406, 0.677, so a deviate of 0.5 gives a count of 2.
    table[static_cast<std::size_t>(i)] = table[static_cast<std::size_t>(i - 1)] + term;
  }
  for (int32_t& count : year_counts) {
    const double u = simulation_uniform();
    int j = 0;
    while (j < n_table && !(u < table[static_cast<std::size_t>(j)])) ++j;
    // A deviate at or above the last entry (a tail of about 1e-6 at most)
    // means a count of at least n_table: it gets n_table.
    count = j;
  }
  return true;
}

void check_rate(float rate, const LineReader& file) {
  if (!(rate >= 0.0f)) read_error_stop(file, kReadBadValue);
}

int64_t write_typhoon_number(const Gale3Run& run, std::span<const int32_t> year_counts) {
  const std::string path = run.R + "TyphoonNumber" + run.sid + ".txt";
  std::string text;
  text.reserve(year_counts.size() * 4);
  int64_t total = 0;
  for (const int32_t count : year_counts) {
    append_i(text, count, 3);
    text += '\n';
    total += count;
  }
  // Cleared so that an error code left by an earlier call is not reported for this open.
  errno = 0;
  std::FILE* file = std::fopen(find_path(path).c_str(), "wb");
  if (file == nullptr) error_stop(kErrorNotFound, errno != 0 ? errno : ENOENT, path);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // fclose stands first so that the file is closed even after a short write.
  if (std::fclose(file) != 0 || !written) error_stop(kErrorNotFound, errno, path);
  console(FreeLine() << "total of typhoons in" << static_cast<int32_t>(year_counts.size()) << " years="
                     << total);
  return total;
}

void progress_line(int32_t year) {
  // Integer and real division agree only on multiples of 1000: 2500 gives 2 against 2.5.
  if (static_cast<float>(year / 1000) == static_cast<float>(year) / 1000.0f) {
    console(FreeLine() << "parameters for" << year << "  years simulated");
  }
}

void apply_lower_limits(std::array<float, 5>& x, const Part3Parameters& p) {
  // The power is never negative, so a limit of zero or below never reaches log10.
  if (std::pow(10.0f, x[0]) < p.DP_MIN) x[0] = std::log10(p.DP_MIN);
  if (std::pow(10.0f, x[1]) < p.RM_MIN) x[1] = std::log10(p.RM_MIN);
  if (std::pow(10.0f, x[2]) < p.CC_MIN) x[2] = std::log10(p.CC_MIN);
}

namespace {
constexpr std::size_t kFlushBytes = 1 << 16;
}

ParameterRowFile::ParameterRowFile(const std::string& path) : path_(path) {
  errno = 0;
  file_ = std::fopen(find_path(path).c_str(), "wb");
  if (file_ == nullptr) error_stop(kErrorNotFound, errno != 0 ? errno : ENOENT, path);
  // The size is tested after a row is added; the spare bytes hold that row, normally 76
  // characters.
  buffer_.reserve(kFlushBytes + 128);
}

ParameterRowFile::~ParameterRowFile() {
  if (file_ != nullptr) {
    flush();
    std::fclose(file_);
  }
}

void ParameterRowFile::row(const std::array<float, 5>& x) {
  for (const float v : x) append_f(buffer_, v, 15, 9);
  buffer_ += '\n';
  if (buffer_.size() >= kFlushBytes) flush();
}

void ParameterRowFile::row(const std::array<double, 5>& x) {
  for (const double v : x) append_f(buffer_, v, 15, 9);
  buffer_ += '\n';
  if (buffer_.size() >= kFlushBytes) flush();
}

void ParameterRowFile::flush() {
  if (file_ == nullptr || buffer_.empty()) return;
  const bool written = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
  buffer_.clear();
  if (!written) {
    std::fclose(file_);
    // Cleared before the stop so that the destructor cannot close the file twice.
    file_ = nullptr;
    error_stop(kErrorNotFound, errno, path_);
  }
}

void ParameterRowFile::close() {
  if (file_ == nullptr) return;
  flush();
  std::FILE* file = file_;
  // Cleared first, so a second close() or the destructor does nothing.
  file_ = nullptr;
  if (std::fclose(file) != 0) error_stop(kErrorNotFound, errno, path_);
}

}  // namespace tg::gale3
