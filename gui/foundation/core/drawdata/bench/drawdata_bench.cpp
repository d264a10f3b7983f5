// Reading a simulated-sample file of 200 000 rows (100 000 simulated years at
// two typhoons a year) into plotting positions, and writing its drawing
// data. The normal-quantile searches dominate the read; the second benchmark
// runs them without carrying the bracket from one sample to the next, the
// way a search from the first bracket for every sample would cost.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "gui/foundation/core/drawdata/typhoon_drawdata.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/results/tc_result_readers.h"

namespace {

namespace fs = std::filesystem;
using namespace tg::gui;

constexpr int kRows = 200000;

// A drc-af file of kRows rows in Gale3's layout (five "%15.9f" columns),
// removed when the benchmark ends.
class SampleFile {
 public:
  SampleFile() {
    std::string pattern = (fs::temp_directory_path() / "tg-drawdata-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    m_folder = pattern + "/";
    std::minstd_rand random(12345);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::string text;
    for (int i = 0; i < kRows; ++i)
      text += fmt::format("{:15.9f}{:15.9f}{:15.9f}{:15.9f}{:15.9f}\n", 1.2 + u(random),
                          1.0 + u(random), 1.2 + 0.6 * u(random), 0.5 + 2.0 * u(random),
                          2.0 * u(random) - 1.0);
    if (!WriteWholeFile(path(), text)) throw std::runtime_error("cannot write the sample file");
  }
  ~SampleFile() { fs::remove_all(m_folder); }
  std::string path() const { return m_folder + "drc-af101.txt"; }
  std::string folder() const { return m_folder; }

 private:
  std::string m_folder;
};

const SampleFile& Samples() {
  static const SampleFile file;
  return file;
}

void BM_ReadSimulatedSamples(benchmark::State& state) {
  const SampleFile& file = Samples();
  for (auto _ : state) {
    CorrelationSamples s;
    if (!ReadCorrelationSamples(file.path(), s, false)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(s.theta_x.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ReadSimulatedSamples)->Unit(benchmark::kMillisecond);

void BM_QuantilesSearchedFromTheFirstBracket(benchmark::State& state) {
  for (auto _ : state) {
    double sum = 0.0;
    for (int k = 0; k < kRows; ++k) {
      int first = 0;
      if (const auto z = BracketedNormalQuantile((k + 1.0) / (kRows + 1.0), first)) sum += *z;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_QuantilesSearchedFromTheFirstBracket)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteCorrelExpect(benchmark::State& state) {
  const SampleFile& file = Samples();
  CorrelationSamples s;
  ReadCorrelationSamples(file.path(), s, false);
  for (auto _ : state)
    if (!WriteCorrelExpectDrawData(file.folder() + "DrawData_Correl_E_MOD.dat", s))
      state.SkipWithError("write failed");
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WriteCorrelExpect)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
