// What the two simulation steps share: Poisson year counts, the uniform
// deviate of the chosen generator, the year-count file, the progress line,
// the lower bounds and the row layout of the simulated-parameter files.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "common/text.h"
#include "gale3/part3_parameters.h"

namespace tg::gale3 {

// Largest Poisson table: rates of 45.5 and more need more entries.
inline constexpr int kPoissonTableMax = 100;

// Draws one Poisson count per year with mean `lambda`, in year order. False
// (counts untouched) when the table would need more than 100 entries or the
// rate is not a number.
bool poiss(std::span<int32_t> year_counts, float lambda);

// The annual rate read from `file` (its line last read): a negative rate would
// give every year 0 typhoons, so it is error stop 2 naming the file and line.
void check_rate(float rate, const LineReader& file);

// Writes TyphoonNumber<sid>.txt in R ("%3d" a line) and prints the total.
// Returns the total.
int64_t write_typhoon_number(const Gale3Run& run, std::span<const int32_t> year_counts);

// "parameters for <i>  years simulated" on every 1000th year.
void progress_line(int32_t year);

// x1..x3 (log10 of dp, rm, cc) raised to log10 of DP_MIN, RM_MIN, CC_MIN when
// the value lies below its limit; not-a-number values pass unchanged.
void apply_lower_limits(std::array<float, 5>& x, const Part3Parameters& p);

// Buffered writer of the simulated rows (five "%15.9f" fields a line). The
// file is created or truncated at open, so nothing of an earlier run stays.
class ParameterRowFile {
 public:
  // Error stop 1 with the open status and the path when it cannot be opened.
  explicit ParameterRowFile(const std::string& path);
  ~ParameterRowFile();
  ParameterRowFile(const ParameterRowFile&) = delete;
  ParameterRowFile& operator=(const ParameterRowFile&) = delete;

  void row(const std::array<float, 5>& x);
  void row(const std::array<double, 5>& x);
  // Flushes and closes; a failed write is error stop 1 naming the file.
  void close();
  const std::string& path() const { return path_; }

 private:
  void flush();
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string buffer_;
};

}  // namespace tg::gale3
