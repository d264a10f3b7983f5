// Reading every key of a large namelist file: the indexed lookup against the
// search from the first line that the format describes.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/tests/literal_namelist_scan.h"

namespace {

using namespace tg::gui;

// `records` sites of 20 keys each, as a design-site list holds them.
std::string SiteListText(int records) {
  std::string out;
  WriteNamelistCommentLine(out, " Design site list");
  WriteNamelistGroup(out, "General");
  WriteNamelistInteger(out, "SiteNum", records, {});
  for (int i = 1; i <= records; ++i) {
    const std::string site = fmt::format("Site({}).", i);
    WriteNamelistString(out, site + "SiteName", fmt::format("Site {}", i), {}, true);
    WriteNamelistReal(out, site + "Latitude", 35.0 + i * 1e-3, {});
    WriteNamelistReal(out, site + "Longitude", 139.0 + i * 1e-3, {});
    WriteNamelistReal(out, site + "Height", 10.0, {});
    WriteNamelistString(out, site + "roughness_file", fmt::format("./r/site{}.txt", i), {}, true);
    WriteNamelistInteger(out, site + "ratio_file_type", 0, {});
    WriteNamelistString(out, site + "ratio_file", fmt::format("./s/site{}_Ratio.txt", i), {}, true);
    WriteNamelistLogical(out, site + "use_specified_ymax", false, {});
    WriteNamelistString(out, site + "ymax_file", "", {}, true);
    WriteNamelistString(out, site + "output_file", fmt::format("./o/{}.txt", i), {}, true);
    WriteNamelistString(out, site + "dws_result_file", fmt::format("./d/{}.txt", i), {}, true);
    for (int k = 12; k <= 20; ++k)
      WriteNamelistReal(out, fmt::format("{}Extra{}", site, k), k, "x");
  }
  out += "/\n";
  return out;
}

std::vector<std::string> AllKeys(int records) {
  std::vector<std::string> keys = {"SiteNum"};
  const char* names[] = {"SiteName",    "Latitude",           "Longitude",
                         "Height",      "roughness_file",     "ratio_file_type",
                         "ratio_file",  "use_specified_ymax", "ymax_file",
                         "output_file", "dws_result_file"};
  for (int i = 1; i <= records; ++i) {
    for (const char* n : names) keys.push_back(fmt::format("Site({}).{}", i, n));
    for (int k = 12; k <= 20; ++k) keys.push_back(fmt::format("Site({}).Extra{}", i, k));
  }
  return keys;
}

// Open (decode and split) and read every key, as a reader of the file does.
void BM_IndexedEveryKey(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const std::string text = SiteListText(records);
  const std::vector<std::string> keys = AllKeys(records);
  for (auto _ : state) {
    NamelistFile file;
    file.SetText(text);
    std::size_t total = 0;
    for (const std::string& key : keys) total += ReadNamelistValue(file, "General", key).size();
    benchmark::DoNotOptimize(total);
  }
  state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_IndexedEveryKey)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The search from the first line for every key: quadratic in the file's size
// (a 1000-site file takes minutes, so only the 100-site file runs here).
void BM_LiteralEveryKey(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  NamelistFile file;
  file.SetText(SiteListText(records));
  const std::vector<std::string> keys = AllKeys(records);
  for (auto _ : state) {
    std::size_t total = 0;
    for (const std::string& key : keys)
      total += testing::LiteralNamelistScan(file.Lines(), "General", key).value.size();
    benchmark::DoNotOptimize(total);
  }
  state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_LiteralEveryKey)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
