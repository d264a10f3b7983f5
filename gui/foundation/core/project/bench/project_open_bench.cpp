// Opening a project whose one case holds the most design sites a case may
// hold: the case file, the design-site list and Gale5.tvi each carry a block
// of keys per site, so the open reads some 30 000 keys of two 1000-site files.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/project/bench/large_project.h"
#include "gui/foundation/core/project/project_file.h"

namespace {

namespace fs = std::filesystem;
using namespace tg::gui;

// A project folder with one typhoon case of `sites` design sites, written by
// the project's own writers; removed when the benchmark ends.
class LargeProject {
 public:
  explicit LargeProject(int sites) {
    std::string pattern = (fs::temp_directory_path() / "tg-project-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    m_folder = pattern + "/";
    m_path = bench::WriteLargeProject(m_folder, sites, 0, false);
  }
  ~LargeProject() {
    std::error_code ec;
    fs::remove_all(m_folder, ec);
  }
  const std::string& path() const { return m_path; }

 private:
  std::string m_folder;
  std::string m_path;
};

void BM_OpenProject(benchmark::State& state) {
  const LargeProject project(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ProjectData p;
    ProjectSettings s;
    if (!OpenProject(project.path(), p, s, {}) ||
        p.TyphoonCases[0].Sites.size() != static_cast<std::size_t>(state.range(0)))
      state.SkipWithError("the project did not open whole");
    benchmark::DoNotOptimize(p);
  }
}
BENCHMARK(BM_OpenProject)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
