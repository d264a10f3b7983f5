// Whole-engine runs of TSB_WCD, kind 1, on generated step rows in the site
// wind engine's layout (21 values, the speed at 13; 350 rows a year), for
// 1,000 and 10,000 years (--rows N for one other count). The first run
// follows the file's writing, the later ones find it in the page cache.
// Each run prints its wall and processor time, rows per second, and the
// ratio to its floor measured in the same run: reading the file once from a
// warm page cache through a 128 KiB buffer (what `cat file > /dev/null`
// costs) and writing the result's bytes.
//
// usage: bench_tsb_wcd [--rows N] [--runs N] [--dir FOLDER] [--keep] [--engine PATH]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <sys/resource.h>

#include "common/testkit/io_floor.h"
#include "common/testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
using tg::bench::clock_type;
using tg::bench::median;
using tg::bench::seconds_since;
using tg::testing::children_cpu_seconds;
using tg::testing::children_peak_mib;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// `rows` step rows written in blocks, speeds spread over 0 .. 120 m/s.
void write_steps(const std::string& path, long rows) {
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  std::string block =
      "iyy,iid,ug,ugdir,ugn,ugdir,us,usdir,usn,usdirn,convUs,convDir,convUn,conveDirn,Up,hiII,"
      "newheight,varsigma,ranN,zg,alphau\r\n";
  for (long i = 0; i < rows; ++i) {
    const double speed = double((i * 7919) % 120000) / 1000.0;
    block += fmt::format("{:5d},{:5d},", int(1 + i / 350), int(1 + i % 7));
    for (int v = 3; v <= 15; ++v) block += fmt::format("{:12.6f},", v == 13 ? speed : 1.25 * v);
    for (int v = 16; v <= 20; ++v) block += fmt::format("{:7.3f},", 0.5 * v);
    block += "\r\n";
    if (block.size() > (1 << 20)) {
      std::fwrite(block.data(), 1, block.size(), f.get());
      block.clear();
    }
  }
  std::fwrite(block.data(), 1, block.size(), f.get());
}

int bench_rows(const fs::path& root, long rows, int runs, const std::string& engine) {
  const fs::path dir = root / fmt::format("rows_{}", rows);
  fs::create_directories(dir);
  const auto g0 = clock_type::now();
  write_steps((dir / "site01_sw.csv").string(), rows);
  tg::testing::write_file((dir / "TSB_WCD.tvi").string(),
                          fmt::format("&NML_TSB_WCD DATA_KIND=1, TC_FILE='site01_sw.csv', "
                                      "SIMU_YEAR={}, HEADER_ROW_NUM=1, WS_COLUMN=13, "
                                      "OUTPUT_FOLDER='.' /\n",
                                      std::max(1L, rows / 350)));
  const double mbytes = double(fs::file_size(dir / "site01_sw.csv")) / 1e6;
  fmt::print("TSB_WCD kind 1, {} rows ({} years, {:.1f} MB), generated in {:.1f} s\n", rows,
             rows / 350, mbytes, seconds_since(g0));
  std::vector<double> walls, cpus, ratios, cpu_ratios;
  for (int r = 0; r < runs; ++r) {
    const double cpu0 = children_cpu_seconds();
    const auto t0 = clock_type::now();
    const tg::testing::RunResult res =
        tg::testing::run_program(engine, {"TSB_WCD.tvi"}, dir.string());
    const double wall = seconds_since(t0);
    const double cpu = children_cpu_seconds() - cpu0;
    if (res.exit_code != 0) {
      fmt::print(stderr, "TSB_WCD failed ({}):\n{}\n", res.exit_code, res.output);
      return 1;
    }
    const auto [floor_wall, floor_cpu] =
        tg::bench::io_floor({dir / "site01_sw.csv"}, {dir / "ws_class.dat"}, root / "scratch");
    walls.push_back(wall);
    cpus.push_back(cpu);
    ratios.push_back(wall / floor_wall);
    cpu_ratios.push_back(cpu / floor_cpu);
    fmt::print(
        "  {:6}: {:.3f} s wall, {:.3f} s cpu ({:.2f} M rows/s); floor {:.3f} s, {:.3f} s cpu: "
        "{:.2f}x wall, {:.2f}x cpu; peak RSS of the largest child so far {:.1f} MiB\n",
        r == 0 ? "first" : "cached", wall, cpu, double(rows) / wall / 1e6, floor_wall, floor_cpu,
        ratios.back(), cpu_ratios.back(), children_peak_mib());
  }
  fmt::print("  median: {:.3f} s wall, {:.3f} s cpu; {:.2f}x the floor wall, {:.2f}x cpu\n",
             median(walls), median(cpus), median(ratios), median(cpu_ratios));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  long rows = 0;
  int runs = 3;
  bool keep = false;
  fs::path dir = fs::temp_directory_path() / "bench_tsb_wcd";
  std::string engine = tg::testing::engine_path("TSB_WCD");
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (key == "--keep") keep = true;
    if (i + 1 >= argc) continue;
    if (key == "--rows")
      rows = std::atol(argv[++i]);
    else if (key == "--runs")
      runs = std::atoi(argv[++i]);
    else if (key == "--dir")
      dir = argv[++i];
    else if (key == "--engine")
      engine = argv[++i];
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::vector<long> counts =
      rows > 0 ? std::vector<long>{rows} : std::vector<long>{350L * 1000, 350L * 10000};
  for (long n : counts)
    if (bench_rows(dir, n, runs, engine) != 0) return 1;
  if (!keep) fs::remove_all(dir);
  return 0;
}
