// Whole-engine run of TSB_WCD, kind 1, on generated step rows in the site
// wind engine's layout (20 values, the speed at 13). Prints rows per second
// of the run (wall and processor time) and the engine's peak resident set.
//
// usage: bench_tsb_wcd [--rows N] [--runs N] [--dir FOLDER] [--keep]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <sys/resource.h>

#include "common/testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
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

}  // namespace

int main(int argc, char** argv) {
  long rows = 5000000;
  int runs = 3;
  bool keep = false;
  fs::path dir = fs::temp_directory_path() / "bench_tsb_wcd";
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
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  write_steps((dir / "site01_sw.csv").string(), rows);
  tg::testing::write_file((dir / "TSB_WCD.tvi").string(),
                          "&NML_TSB_WCD DATA_KIND=1, TC_FILE='site01_sw.csv', SIMU_YEAR=5000, "
                          "HEADER_ROW_NUM=1, WS_COLUMN=13, OUTPUT_FOLDER='.' /\n");
  const std::string bytes =
      fmt::format("{:.1f} MB", double(fs::file_size(dir / "site01_sw.csv")) / 1e6);
  for (int r = 0; r < runs; ++r) {
    const double cpu0 = children_cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    const tg::testing::RunResult res = tg::testing::run_program(tg::testing::engine_path("TSB_WCD"),
                                                                {"TSB_WCD.tvi"}, dir.string());
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = children_cpu_seconds() - cpu0;
    if (res.exit_code != 0) {
      fmt::print(stderr, "TSB_WCD failed ({}):\n{}\n", res.exit_code, res.output);
      return 1;
    }
    fmt::print(
        "TSB_WCD kind 1: {} rows ({}) in {:.3f} s wall, {:.3f} s cpu: {:.2f} M rows/s wall, "
        "{:.2f} M rows/s cpu; peak RSS of the largest child so far {:.1f} MiB\n",
        rows, bytes, wall, cpu, double(rows) / wall / 1e6, double(rows) / cpu / 1e6,
        children_peak_mib());
  }
  if (!keep) fs::remove_all(dir);
  return 0;
}
