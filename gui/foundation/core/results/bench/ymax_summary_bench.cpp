// Summarizing the annual maxima of a case of 100 design sites over 10,000
// simulated years, as the run control does after Gale5: each site's table is
// read, sorted, written back as the sorted table and its parameter file.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "common/fixed_format.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace {

namespace fs = std::filesystem;
using namespace tg::gui;

// A typhoon case folder EtV/Bench/ holding one annual-maximum table per site
// in Gale5's layout (its header, thirteen "%10.2f" fields a row), with speeds
// and directions drawn from a fixed generator; removed when the benchmark
// ends.
class GeneratedCase {
 public:
  GeneratedCase(int sites, int years) {
    std::string pattern = (fs::temp_directory_path() / "tg-ymax-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    m_folder = pattern + "/";
    m_case.CaseName = "Bench";
    m_case.L = years;
    m_case.Recurrence_period = 50;
    m_case.MovingAvarageRange = 2.0;
    const std::string caseFolder = m_folder + "EtV/Bench/";
    fs::create_directories(caseFolder);
    std::minstd_rand random(20261217);
    std::uniform_real_distribution<double> speed(0.0, 80.0), direction(0.0, 360.0);
    for (int s = 1; s <= sites; ++s) {
      DesignSite site;
      site.SiteName = fmt::format("Site{:03d}", s);
      m_case.Sites.push_back(site);
      std::string text =
          "      ymxg,   ymxgdir,   ymxgAve, ymxgAve_d,       ymx,    ymxdir,    ymxAve, "
          "ymxAvedir,   con_ymx, conymxdir, conymxAve, conymxA_d,      Peak\n";
      for (int y = 0; y < years; ++y) {
        for (int c = 0; c < 13; ++c) {
          if (c > 0) text += ',';
          tg::append_f(text, c % 2 == 1 && c < 12 ? direction(random) : speed(random), 10, 2);
        }
        text += '\n';
      }
      if (!WriteWholeFile(caseFolder + site.SiteName + "_result_ymxV.txt", text))
        throw std::runtime_error("cannot write the benchmark tables");
    }
  }
  ~GeneratedCase() {
    std::error_code ec;
    fs::remove_all(m_folder, ec);
  }
  std::string root() const { return m_folder + "EtV/"; }
  const CaseData& caseData() const { return m_case; }

 private:
  std::string m_folder;
  CaseData m_case;
};

void BM_SummarizeYmaxResults(benchmark::State& state) {
  const GeneratedCase generated(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    std::vector<YmaxSummary> summaries;
    std::vector<YmaxResult> results;
    SummarizeYmaxResults(generated.root(), summaries, results, generated.caseData());
    if (summaries.empty() || summaries.back().Simulation_length != state.range(1))
      state.SkipWithError("a site was not summarized");
    benchmark::DoNotOptimize(results);
  }
}
BENCHMARK(BM_SummarizeYmaxResults)
    ->Args({100, 10000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
