// Whole-engine run of TsRemap on 47 generated one-year series (1961-2007,
// 52,560 or 52,704 lines each) with a 16-sector ratio file, interpolation on.
// Prints the wall and processor time of each run, lines per second, the
// engine's peak resident set, and the ratio to the floor measured in the same
// run (the series and the ratio file read once through a 128 KiB buffer, the
// results' bytes written into new files: common/testkit/io_floor.h).
//
// usage: bench_tsremap [--runs N] [--dir FOLDER] [--keep] [--engine PATH]
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <sys/resource.h>

#include "common/testkit/io_floor.h"
#include "common/testkit/testkit.h"
#include "timeseries/tsb_rirud1/tests/series_generator.h"

namespace {

namespace fs = std::filesystem;
using tg::testing::children_cpu_seconds;
using tg::testing::children_peak_mib;

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  bool keep = false;
  fs::path dir = fs::temp_directory_path() / "bench_tsremap";
  std::string engine = tg::testing::engine_path("TsRemap");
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
  std::string control = "&GENERAL\nTIMESERIES_FILE_NUM = 47,\n";
  std::size_t lines = 0;
  for (int y = 1961; y <= 2007; ++y) {
    const std::string series = rirud1_test::generate_year(y);
    for (char c : series) lines += c == '\n';
    tg::testing::write_file((dir / fmt::format("{}.csv", y)).string(), series);
    control += fmt::format("TIMESERIES_FILE({}) = '{}.csv',\n", y - 1960, y);
  }
  std::string ratio = fmt::format(
      "{:10d}\nid,winddirection,windspeed,windspeed_ratio,"
      "winddirection_def_angle,gust_coef,winddirection(pickup),\n",
      16);
  for (int i = 0; i < 16; ++i)
    ratio += fmt::format("{:3d},{:10.5f},{:10.5f},{:10.5f},{:10.5f},{:10.5f},{:10.5f},\n", i + 1,
                         22.5 * i, 10.0, 0.9 + 0.02 * i, double(i % 5), 1.4 + 0.01 * i, 22.5 * i);
  tg::testing::write_file((dir / "ratio.csv").string(), ratio);
  control +=
      "WINDSPEED_RATIO_FILE = 'ratio.csv',\nOUTPUT_FOLDER = 'out',\nROW_FIRST = 2,\n"
      "ISEXTRACTHEADER = .true.,\nCOL_WS = 7,\nCOL_WD = 6,\nINTERPOLATION_WD = .true.,\n"
      "IS_PAUSE = .false.,\n/\n";
  tg::testing::write_file((dir / "TsRemapDesk.tvi").string(), control);
  fs::create_directories(dir / "out");
  std::vector<fs::path> inputs{dir / "TsRemapDesk.tvi", dir / "ratio.csv"};
  for (int y = 1961; y <= 2007; ++y) inputs.push_back(dir / fmt::format("{}.csv", y));
  tg::bench::run_figures figures;
  for (int r = 0; r < runs; ++r) {
    const double cpu0 = children_cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    const tg::testing::RunResult res = tg::testing::run_program(engine,
                                                                {"TsRemapDesk.tvi"}, dir.string());
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = children_cpu_seconds() - cpu0;
    if (res.exit_code != 0) {
      fmt::print(stderr, "TsRemap failed ({}):\n{}\n", res.exit_code, res.output.substr(0, 2000));
      return 1;
    }
    std::vector<fs::path> outputs;
    for (const auto& e : fs::directory_iterator(dir / "out")) outputs.push_back(e.path());
    figures.add({wall, cpu}, tg::bench::io_floor(inputs, outputs, dir / "floor_scratch"));
    fmt::print(
        "TsRemap: 47 series, {} lines, {} ({:.2f} M lines/s cpu); peak RSS of the largest child "
        "so far {:.1f} MiB\n",
        lines, figures.last(), double(lines) / cpu / 1e6, children_peak_mib());
  }
  fmt::print("TsRemap median: {}\n", figures.medians());
  if (!keep) fs::remove_all(dir);
  return 0;
}
