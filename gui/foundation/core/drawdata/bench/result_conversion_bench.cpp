// The result conversion's own work on a case, as the run control does after
// Gale5: Gale3's parameter files with 30,000 simulated samples, Gale2's list
// of the database's typhoons, GaleGround's annual maxima, and 100 design
// sites whose factors are looked up in their 16-direction design-wind-speed
// files. The sites have no annual-maximum tables, so the summary (measured
// by bench_ymax_summary) is left out.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "gui/foundation/core/drawdata/result_conversion.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/results/design_wind_speed_file.h"

namespace {

namespace fs = std::filesystem;
using namespace tg::gui;

// A typhoon case folder EtV/Bench/ with the engines' files, values drawn
// from a fixed generator; removed when the benchmark ends.
class GeneratedCase {
 public:
  // Builds the whole case on disk: `samples` sets the rows of the modified sample file and `sites`
  // the number of design sites. A folder or file that cannot be made throws, so no timing starts
  // on an incomplete case.
  GeneratedCase(int sites, int samples) {
    // mkdtemp replaces the X's inside the string itself, so `pattern` holds the real folder name
    // afterwards.
    std::string pattern = (fs::temp_directory_path() / "tg-conversion-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    m_folder = pattern + "/";
    m_case.CaseName = "Bench";
    m_case.input_file_type = 1;
    const std::string folder = m_folder + "EtV/Bench/";
    const std::string part3 = folder + "Result_Part3/";
    for (const char* sub : {"nonODMonly", "step5", "modified", "anmaxV/101"})
      fs::create_directories(part3 + sub);
    fs::create_directories(folder + "y2out");
    // The fixed seed lets the same program convert the same values run after run.
    std::minstd_rand random(20261217);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // One heading line and n tab-separated rows. The first three columns lie between 1 and 2, the
    // fourth between 0 and 1, and the last is centred on 0, so it takes both signs.
    auto sampleFile = [&](int n) {
      std::string text = "dp\trm\tcc\tdir\tdx_min\n";
      for (int i = 0; i < n; ++i)
        text +=
            fmt::format("{:.4f}\t{:.4f}\t{:.4f}\t{:.4f}\t{:.4f}\n", 1.0 + unit(random),
                        1.0 + unit(random), 1.0 + unit(random), unit(random), unit(random) - 0.5);
      return text;
    };
    Write(part3 + "nonODMonly/101nonODMpara.txt",
          "An\tbn\taw\tbw  k\n"
          "   0.14833   1.72803   3.46840  62.82660   0.78600\n"
          "   0.20802   1.49861   2.59447  39.34067   0.63300\n"
          "   0.20802   1.49861   2.59447  39.34067   0.63300\n"
          "  31.07842 162.41584   0.00000   0.00000   0.00000\n"
          " -167.48992168757965\n");
    Write(part3 + "step5/Oc101.txt", " Oc\n  2.1489\n");
    // This file stays at 150 rows; only the modified one below grows with the benchmark's second
    // argument.
    Write(part3 + "step5/Correl101.txt", sampleFile(150));
    Write(part3 + "modified/drc-af101.txt", sampleFile(samples));
    std::string ids = "yyid,mm\n", anmax = " title\n year   ug   ugdir\n";
    // 47 years with three typhoons each give 141 ids, made of the two-digit year and the number
    // within it: 1961 starts with 6101 and 2000 ends with 0003. The annual maxima get one row per
    // year.
    for (int year = 1961; year <= 2007; ++year) {
      for (int k = 1; k <= 3; ++k) ids += fmt::format("{:02d}{:02d},1\n", year % 100, k);
      anmax += fmt::format("{:4d}     {:12.5f}{:12.5f}\n", year % 100, 40.0 * unit(random),
                           360.0 * unit(random));
    }
    Write(folder + "y2out/y2out101", ids);
    Write(part3 + "anmaxV/101/anmax_101.txt", anmax);
    // Sixteen directions from 0 to 337.5 degrees. The factors are never below 1.0, which the check
    // in BM_ConvertCaseResults relies on.
    DesignWindSpeedResult ws;
    for (int j = 0; j < 16; ++j) {
      DesignWsRow row;
      row.WINDDIR = 22.5 * j;
      row.Etv = row.Ets = row.Eti = 1.0 + unit(random);
      ws.rows.push_back(row);
    }
    // The sites share one table but each has its own file, so every site costs a separate read.
    // The case keeps the bare file name, while the file itself goes into the case folder.
    for (int s = 1; s <= sites; ++s) {
      DesignSite site;
      site.SiteName = fmt::format("Site{:03d}", s);
      site.dws_result_file = site.SiteName + ".tpk";
      if (!WriteDesignWindSpeedFile(folder + site.dws_result_file, ws))
        throw std::runtime_error("cannot write the benchmark files");
      m_case.Sites.push_back(site);
    }
  }
  ~GeneratedCase() {
    // The overload with an error code does not throw when the removal fails; an exception leaving
    // a destructor would end the program.
    std::error_code ec;
    fs::remove_all(m_folder, ec);
  }
  std::string root() const { return m_folder + "EtV/"; }
  const CaseData& caseData() const { return m_case; }

 private:
  static void Write(const std::string& path, const std::string& text) {
    if (!WriteWholeFile(path, text)) throw std::runtime_error("cannot write the benchmark files");
  }
  std::string m_folder;
  CaseData m_case;
};

// The case is generated before the loop, so making its files is not timed. Each pass starts with
// empty result vectors.
void BM_ConvertCaseResults(benchmark::State& state) {
  const GeneratedCase generated(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    std::vector<YmaxSummary> summaries;
    std::vector<YmaxResult> results;
    ConvertCaseResults(generated.root(), generated.caseData(), summaries, results);
    // The size is compared first, so back() is reached only when there is one result per site. An
    // EtS below 1.0 cannot come from the generated tables and shows that the last site's lookup
    // failed.
    if (results.size() != static_cast<std::size_t>(state.range(0)) || results.back().EtS < 1.0)
      state.SkipWithError("a site was not converted");
    benchmark::DoNotOptimize(results);
  }
}
// 100 sites and 30000 samples, read as range(0) and range(1). Wall-clock time is used because it
// includes waiting for files, which processor time leaves out.
BENCHMARK(BM_ConvertCaseResults)->Args({100, 30000})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
