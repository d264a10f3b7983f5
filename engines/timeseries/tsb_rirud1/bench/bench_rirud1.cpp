// Whole-engine run of TSB_Rirud1 on generated input: 47 yearly series
// (1961-2007, 52,560 or 52,704 lines each) and a closest-approach time table
// of 3,000 lines listed typhoon by typhoon. Prints, for each run, the wall
// and processor time of the engine (user + system, from the child's resource
// usage: on a busy machine the steadier figure), the floor measured in the
// same run (the inputs read once through a 128 KiB buffer, the results' bytes
// written into new files: common/testkit/io_floor.h) and the ratios; then
// the medians.
//
// usage: bench_tsb_rirud1 [--runs N] [--dir FOLDER] [--keep] [--engine PATH]
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <sys/resource.h>

#include "common/testkit/io_floor.h"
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
  int runs = 5;
  bool keep = false;
  fs::path dir = fs::temp_directory_path() / "bench_tsb_rirud1";
  std::string engine = tg::testing::engine_path("TSB_Rirud1");
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (key == "--keep") keep = true;
    if (i + 1 >= argc) continue;
    if (key == "--runs")
      runs = std::atoi(argv[++i]);
    else if (key == "--dir")
      dir = argv[++i];
    else if (key == "--engine")
      engine = argv[++i];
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

  std::vector<fs::path> inputs{control, dir / "rsim_time101.txt"};
  for (int y = 1961; y <= 2007; ++y) inputs.push_back(dir / fmt::format("{}.csv", y));
  const auto is_result = [](const std::string& name) {
    return name.ends_with("_tc.csv") || name.ends_with("_ec.csv") ||
           name == "TropicalCyclone.csv" || name == "ExtratropicalCyclone.csv" ||
           name == "ymax.dat";
  };
  fmt::print("TSB_Rirud1: 47 years, {} observation lines, 3000-line table\n", lines);
  tg::bench::run_figures figures;
  for (int r = 0; r < runs; ++r) {
    const double cpu0 = children_cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    const tg::testing::RunResult result = tg::testing::run_program(engine, {control}, dir.string());
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = children_cpu_seconds() - cpu0;
    if (result.exit_code != 0) {
      fmt::print(stderr, "TSB_Rirud1 ended with {}\n{}\n", result.exit_code,
                 result.output.substr(0, 2000));
      return 1;
    }
    std::vector<fs::path> outputs;
    for (const auto& e : fs::directory_iterator(dir))
      if (is_result(e.path().filename().string())) outputs.push_back(e.path());
    figures.add({wall, cpu}, tg::bench::io_floor(inputs, outputs, dir / "floor_scratch"));
    fmt::print("TSB_Rirud1: {} ({:.2f} M lines/s wall)\n", figures.last(),
               double(lines) / wall / 1e6);
  }
  std::uintmax_t bytes = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (is_result(e.path().filename().string())) bytes += e.file_size();
  fmt::print("bytes written: {}\n", bytes);
  fmt::print("TSB_Rirud1 median of {}: {}\n", runs, figures.medians());
  if (!keep) fs::remove_all(dir);
  return 0;
}
