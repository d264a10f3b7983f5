// tgcase run as a program on generated projects, each command against the
// floor measured in the same run (the files the command finds in the
// project read once through a 128 KiB buffer, the bytes of the files it
// wrote written into new files: common/testkit/io_floor.h):
//   - convert: one typhoon case of 100 design sites, each with an annual-
//     maximum table of 10,000 simulated years in Gale5's layout (thirteen
//     "%10.2f" fields a row), turned into the sorted tables, their parameter
//     files and the case's drawing data;
//   - open-save: one typhoon case of 1,000 design sites, opened and saved.
// Prints each run's wall and processor time (user + system of the child),
// the floor's and the ratios, then the medians. A job of a megabyte takes
// a few milliseconds to start alone, which the floor of its bytes (well
// below one) does not hold: its floor is also measured as a process of its
// own, started as tgcase is (io_floor_process), and printed beside.
//
// The floor writes new files; each run of a command is timed the same way,
// the files its run before made removed first (not timed). With --replace
// a run replaces the files of the run before it instead: on ext4 with
// online discard each file removed costs a few milliseconds of its own, and
// each file that replaces one waits for the disk (FileWriteGroup), which
// the floor's new files never do.
//
// usage: bench_tgcase [--runs N] [--dir FOLDER] [--keep] [--tgcase PATH]
//                     [--only convert|open-save] [--replace]
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/fixed_format.h"
#include "common/testkit/io_floor.h"
#include "common/testkit/testkit.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/project/bench/large_project.h"
#include "gui/foundation/core/project/project_file.h"

namespace {

namespace fs = std::filesystem;
using namespace tg::gui;

void Write(const std::string& path, const std::string& text) {
  if (!WriteWholeFile(path, text)) throw std::runtime_error("cannot write " + path);
}

// A project `folder`/bench.tgp with one typhoon case "Large" of `sites`
// design sites written by the project's own writers; with `years` > 0 each
// site has an annual-maximum table of that many rows, values drawn from a
// fixed generator. Returns the project file.
std::string GenerateProject(const fs::path& folder, int sites, int years) {
  fs::remove_all(folder);
  const std::string path =
      tg::gui::bench::WriteLargeProject(folder.string() + "/", sites, years, true);
  const std::string caseFolder = folder.string() + "/Project/EtV/Large/";
  std::minstd_rand random(20261217);
  std::uniform_real_distribution<double> speed(0.0, 80.0), direction(0.0, 360.0);
  for (int i = 1; i <= sites && years > 0; ++i) {
    std::string text =
        "      ymxg,   ymxgdir,   ymxgAve, ymxgAve_d,       ymx,    ymxdir,    ymxAve, "
        "ymxAvedir,   con_ymx, conymxdir, conymxAve, conymxA_d,      Peak\n";
    for (int y = 0; y < years; ++y) {
      for (int k = 0; k < 13; ++k) {
        if (k > 0) text += ',';
        tg::append_f(text, k % 2 == 1 && k < 12 ? direction(random) : speed(random), 10, 2);
      }
      text += '\n';
    }
    Write(caseFolder + fmt::format("Site{:04d}_result_ymxV.txt", i), text);
  }
  return path;
}

// Every file under `folder` with its last write time.
std::map<fs::path, fs::file_time_type> Snapshot(const fs::path& folder) {
  std::map<fs::path, fs::file_time_type> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) files[e.path()] = e.last_write_time();
  return files;
}

// Runs `args` on tgcase `runs` times, each run followed by its floor; the
// outputs of a run are removed before the next unless `replace`.
bool Measure(const std::string& label, const std::string& tgcase,
             const std::vector<std::string>& args, const fs::path& folder, int runs, bool replace) {
  // The inputs: what the project holds before the command first runs.
  std::vector<fs::path> inputs;
  for (const auto& [path, time] : Snapshot(folder)) inputs.push_back(path);
  tg::bench::run_figures figures, process_figures;
  std::vector<fs::path> made;  // by the run before
  for (int r = 0; r < runs; ++r) {
    if (!replace)
      for (const fs::path& p : made)
        if (std::find(inputs.begin(), inputs.end(), p) == inputs.end()) fs::remove(p);
    const auto before = Snapshot(folder);
    const double cpu0 = tg::testing::children_cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    const tg::testing::RunResult res = tg::testing::run_program(tgcase, args, folder.string());
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = tg::testing::children_cpu_seconds() - cpu0;
    if (res.exit_code != 0) {
      fmt::print(stderr, "tgcase {} failed ({}):\n{}\n", label, res.exit_code,
                 res.output.substr(0, 2000));
      return false;
    }
    // The outputs: the files the run made or rewrote.
    std::vector<fs::path> outputs;
    for (const auto& [path, time] : Snapshot(folder)) {
      const auto was = before.find(path);
      if (was == before.end() || was->second != time) outputs.push_back(path);
    }
    made = outputs;
    const fs::path scratch = folder.parent_path() / "floor_scratch";
    figures.add({wall, cpu}, tg::bench::io_floor(inputs, outputs, scratch));
    process_figures.add({wall, cpu}, tg::bench::io_floor_process(inputs, outputs, scratch));
    fmt::print("tgcase {}: {} in, {} files out: {}\n", label, inputs.size(), outputs.size(),
               figures.last());
    fmt::print("  against the floor as a process: {}\n", process_figures.last());
  }
  fmt::print("tgcase {} median of {}: {}\n", label, runs, figures.medians());
  fmt::print("tgcase {} median of {} against the floor as a process: {}\n", label, runs,
             process_figures.medians());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (tg::bench::io_floor_child(argc, argv)) return 0;
  int runs = 7;
  bool keep = false;
  fs::path dir = fs::temp_directory_path() / "bench_tgcase";
  std::string tgcase = TGCASE_PATH;
  std::string only;
  bool replace = false;
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (key == "--keep") keep = true;
    if (key == "--replace") replace = true;
    if (i + 1 >= argc) continue;
    if (key == "--runs")
      runs = std::atoi(argv[++i]);
    else if (key == "--dir")
      dir = argv[++i];
    else if (key == "--tgcase")
      tgcase = argv[++i];
    else if (key == "--only")
      only = argv[++i];
  }
  try {
    fs::create_directories(dir);
    if (only.empty() || only == "convert") {
      const std::string project = GenerateProject(dir / "convert", 100, 10000);
      if (!Measure("convert (100 sites x 10,000 years)", tgcase,
                   {"convert", project, "--years", "10000"}, dir / "convert", runs, replace))
        return 1;
    }
    if (only.empty() || only == "open-save") {
      const std::string project = GenerateProject(dir / "open-save", 1000, 0);
      if (!Measure("open-save (1,000 sites)", tgcase, {"open-save", project}, dir / "open-save",
                   runs, replace))
        return 1;
    }
  } catch (const std::exception& e) {
    fmt::print(stderr, "{}\n", e.what());
    return 1;
  }
  if (!keep) fs::remove_all(dir);
  return 0;
}
