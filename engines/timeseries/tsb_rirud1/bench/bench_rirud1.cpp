// Whole-engine run of TSB_Rirud1 on generated input: 47 yearly series
// (1961-2007, 52,560 or 52,704 lines each) and a closest-approach time table
// of 3,000 lines listed typhoon by typhoon. Prints the wall time of the run,
// observation lines per second and the bytes written.
//
// The engine's processor time (user + system, from the child's resource
// usage) is printed beside the wall time: on a busy machine it is the steadier
// figure.
//
// usage: bench_tsb_rirud1 [--runs N] [--dir FOLDER] [--keep]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <sys/resource.h>

#include "common/testkit/testkit.h"
#include "timeseries/tsb_rirud1/tests/rirud1_test_support.h"
#include "timeseries/tsb_rirud1/tests/series_generator.h"

namespace {

namespace fs = std::filesystem;
using tg::testing::children_cpu_seconds;

// 3,000 hourly table lines: 100 passages of 30 hours, years in a shuffled order.
std::string generate_table() {
  std::string out;
  for (int p = 0; p < 100; ++p) {
    const int year = 1961 + (p * 17) % 47;
    const int month = 6 + p % 5;
    const int day = 1 + (p * 7) % 20;
    for (int h = 0; h < 30; ++h) {
      const int d = day + h / 24;
      out += fmt::format("{:2d},{:2d},{:2d},{:4.1f},{:10.2f},{:10.2f},\n", year % 100, month, d,
                         double(h % 24), 950.0 + h, 100.0 + h);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  bool keep = false;
  fs::path dir = fs::temp_directory_path() / "bench_tsb_rirud1";
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (key == "--keep") keep = true;
    if (i + 1 >= argc) continue;
    if (key == "--runs")
      runs = std::atoi(argv[++i]);
    else if (key == "--dir")
      dir = argv[++i];
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string files;
  std::size_t lines = 0;
  for (int y = 1961; y <= 2007; ++y) {
    const std::string series = rirud1_test::generate_year(y);
    for (char c : series) lines += c == '\n';
    --lines;  // the header line
    tg::testing::write_file((dir / fmt::format("{}.csv", y)).string(), series);
    files += fmt::format("AMeDAS_TS_file({}) = '{}.csv'\r\n", y - 1960, y);
  }
  tg::testing::write_file((dir / "rsim_time101.txt").string(), generate_table());
  const std::string control = (dir / "DivideWindVelocity.tvi").string();
  tg::testing::write_file(control, rirud1_test::blenddesk_control("", files, 47, ".\\",
                                                                  "rsim_time101.txt", 1961, 2007));

  double best = 1e9;
  double best_cpu = 1e9;
  for (int r = 0; r < runs; ++r) {
    const double cpu0 = children_cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    const tg::testing::RunResult result =
        tg::testing::run_program(tg::testing::engine_path("TSB_Rirud1"), {control}, dir.string());
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (result.exit_code != 0) {
      std::fprintf(stderr, "TSB_Rirud1 ended with %d\n%s\n", result.exit_code,
                   result.output.c_str());
      return 1;
    }
    best = std::min(best, s);
    best_cpu = std::min(best_cpu, children_cpu_seconds() - cpu0);
  }
  std::uintmax_t bytes = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.ends_with("_tc.csv") || name.ends_with("_ec.csv") || name == "TropicalCyclone.csv" ||
        name == "ExtratropicalCyclone.csv" || name == "ymax.dat") {
      bytes += e.file_size();
    }
  }
  fmt::print("TSB_Rirud1: 47 years, {} observation lines, 3000-line table\n", lines);
  fmt::print("wall time (best of {}): {:.3f} s\n", runs, best);
  fmt::print("processor time (best of {}): {:.3f} s\n", runs, best_cpu);
  fmt::print("lines per second (wall): {:.0f}\n", double(lines) / best);
  fmt::print("bytes written: {}\n", bytes);
  if (!keep) fs::remove_all(dir);
  return 0;
}
