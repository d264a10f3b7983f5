// Helpers for the tests of the simulation and modification steps: a result
// tree in a temporary folder with freshly seeded generators, writers of the
// model files in the layouts their producers use, and readers of the
// simulated rows.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/fixed_format.h"
#include "common/random.h"
#include "common/testkit/testkit.h"
#include "common/text.h"
#include "gale3/part3_parameters.h"

namespace tg::gale3::testing {

using Row = std::array<double, 5>;

// A work folder with R inside it, station 101, both control records at their
// defaults and both generators restarted from UNI_SEED = `seed`.
struct SimTree {
  tg::testing::TempDir tmp;
  Gale3Run run;
  explicit SimTree(int32_t seed = 0) {
    run.g.STATION_ID = 101;
    run.g.UNI_SEED = seed;
    reset_r276();
    init_random(false, run.g.UNI_SEED);
    select_simulation_generator(0);
    run.work_folder = tmp.path();
    run.R = tmp.path() + "R/";
    run.sid = "101";
    tg::testing::write_file(run.R + ".keep", "");
  }
  std::string at(const std::string& relative) const { return run.R + relative; }
  void put(const std::string& relative, const std::string& bytes) const {
    tg::testing::write_file(at(relative), bytes);
  }
  std::string get(const std::string& relative) const {
    return tg::testing::read_file(at(relative));
  }
  bool has(const std::string& relative) const { return tg::testing::exists(at(relative)); }
};

// Rows of five %15.9f fields; every line must have exactly that layout.
// An independent-model table: dp a true mixture, rm lognormal, cc Weibull,
// dir normal.
using ParaRows = std::array<std::array<double, 5>, 4>;
inline const ParaRows kRows = {{{0.15, 1.45, 2.2, 32.0, 0.4},
                                {0.12, 1.75, 3.1, 60.0, 1.0},
                                {0.14, 1.35, 2.6, 25.0, 0.0},
                                {28.0, 165.0, 0.0, 0.0, 0.0}}};

inline std::vector<Row> parse_rows(const std::string& text) {
  std::vector<Row> rows;
  for (const std::string& line : split_lines(text)) {
    EXPECT_EQ(line.size(), 75u) << "[" << line << "]";
    Row row{};
    for (std::size_t k = 0; k < 5 && line.size() >= 75; ++k)
      row[k] = std::stod(line.substr(15 * k, 15));
    rows.push_back(row);
  }
  return rows;
}

// The year counts of a TyphoonNumber file ("%3d" a line).
inline std::vector<int> parse_counts(const std::string& text) {
  std::vector<int> counts;
  for (const std::string& line : split_lines(text)) {
    EXPECT_EQ(line.size(), 3u) << "[" << line << "]";
    counts.push_back(std::stoi(line));
  }
  return counts;
}

inline double standard_normal_cdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Kolmogorov-Smirnov distance between a sample and a distribution function.
template <class Cdf>
double ks_distance(std::vector<double> sample, Cdf cdf) {
  std::sort(sample.begin(), sample.end());
  const double n = static_cast<double>(sample.size());
  double d = 0;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    const double f = cdf(sample[i]);
    d = std::max({d, f - static_cast<double>(i) / n, static_cast<double>(i + 1) / n - f});
  }
  return d;
}
// The distance that a sample of n from the law exceeds with probability 0.1 %.
inline double ks_limit(std::size_t n) { return 1.95 / std::sqrt(static_cast<double>(n)); }

// The mixed law of dp, rm, cc on the log10 scale, in double precision.
inline double mixed_cdf_double(double x, const std::array<double, 5>& m) {
  const double fn = standard_normal_cdf((x - m[1]) / m[0]);
  const double fw = 1.0 - std::exp(-std::pow(std::pow(10.0, x) / m[3], m[2]));
  return m[4] * fn + (1.0 - m[4]) * fw;
}

// <sid>nonODMpara.txt as the independent-model step writes it.
inline std::string nonodm_para_file(const std::array<std::array<double, 5>, 4>& rows, double aDs) {
  std::string text = "an\tbn\taw\tbw  k\n";
  for (const auto& row : rows) {
    for (const double v : row) text += fmt_f(v, 10, 5);
    text += '\n';
  }
  return text + " " + std::to_string(aDs) + "\n";
}

}  // namespace tg::gale3::testing

// Expects `statement` to end the run with the exit code and a line that
// contains `text`.
#define EXPECT_STOP(statement, exit_code, text) \
  EXPECT_ENGINE_ERROR(statement, exit_code, ::testing::HasSubstr(text))
