// Whole-engine runs of Gale5 on a generated case: a time history of
// --years simulated years with --per-year typhoons each, then the sites of
// --sites (1, 10 and 50 by default) on one thread and on every core. Prints
// site-steps per second (in all, and per thread), the site-steps per second
// that each site beyond the first adds, and the bytes written per site-step.
// The case goes to /dev/shm when there is one: a run writes gigabytes, and on
// a disk the kernel's write-back throttling, not the engine, would set the
// figures (two threads could come out slower than one).
//
// Each figure is the median of --runs runs; each run is followed by its floor
// (common/testkit/io_floor.h: the case's inputs read once through a 128 KiB
// buffer, the results' bytes written into new files), and the median floor
// and ratio are printed beside it. --save copies the results of each line's
// last run into FOLDER/<sites>x<threads>.
//
// usage: bench_gale5_sites [--years N] [--per-year K] [--sites 1,10,50]
//                          [--threads 1,8] [--runs 3] [--dir FOLDER] [--keep]
//                          [--engine PATH] [--save FOLDER]
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <sys/wait.h>

#include "common/testkit/io_floor.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

std::vector<int> int_list(const char* text) {
  std::vector<int> out;
  for (const char* p = text; *p;) {
    out.push_back(std::atoi(p));
    while (*p && *p != ',') ++p;
    if (*p == ',') ++p;
  }
  return out;
}

// Runs the engine in `dir` with TALVEN_THREADS set, output to /dev/null;
// returns the wall time in seconds.
double run_engine(const std::string& engine, const fs::path& dir, int threads) {
  ::setenv("TALVEN_THREADS", std::to_string(threads).c_str(), 1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  const std::string control = (dir / "Gale5.tvi").string();
  char* argv[] = {const_cast<char*>(engine.c_str()), const_cast<char*>(control.c_str()), nullptr};
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, engine.c_str(), &actions, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", engine.c_str());
    std::exit(1);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  const auto t1 = std::chrono::steady_clock::now();
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "Gale5 failed in %s\n", dir.c_str());
    std::exit(1);
  }
  return std::chrono::duration<double>(t1 - t0).count();
}

std::string control(int years, int timehis_flag, int n_site) {
  std::string s =
      "&General\nObsFilePath = '.\\ObsFileT\\'\nstation_id = 101\nuni_seed_type = 0\n"
      "is_uni_seed_random = .false.\nuni_seed = 0\n/\n";
  s += fmt::format("&Part5_Parameters\nPart3_ResultPath = '.\\Result_Part3\\'\nSimu_year = {}\n",
                   years);
  s += fmt::format("timehis_run_flag = {}\ninput_file_type = 1\ndsmax = 500.0\nn_site = {}\n",
                   timehis_flag, n_site);
  for (int i = 1; i <= n_site; ++i) {
    // Half the sites with a speed-up ratio file, half without.
    const bool ratio = i % 2 == 1;
    s += fmt::format("Site({0}).height = {1}\nSite({0}).z0 = 0.05\nSite({0}).sigma_speed = 2.6\n",
                     i, 10 + i % 20);
    s += fmt::format("Site({0}).sigma_ratio = 0.1\nSite({0}).roughness_file = '.\\rough.txt'\n", i);
    s += fmt::format("Site({0}).ratio_file_type = {1}\nSite({0}).ratio_file = '{2}'\n", i,
                     ratio ? 0 : -1, ratio ? ".\\ratio.txt" : "");
    s += fmt::format("Site({0}).output_file = '.\\out\\s{0}_result.txt'\n", i);
  }
  return s + "is_calug_P13 = .true.\n/\n";
}

void write_case(const fs::path& dir, int years, int per_year) {
  write_text(dir / "ObsFileT/101", "101,BENCH\nrem\nrem\nrem\n1951,01,01,35,0.0,135,0.0,10.0\n");
  std::string counts, rows;
  std::minstd_rand rng(20261217);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int y = 0; y < years; ++y) {
    counts += fmt::format("{:3d}\n", per_year);
    for (int k = 0; k < per_year; ++k) {
      const double dp = 15.0 * std::pow(80.0 / 15.0, u(rng));
      const double rm = 20.0 + 80.0 * u(rng);
      const double c = 15.0 + 45.0 * u(rng);
      const double theta = 360.0 * u(rng);
      const double dmin = -500.0 + 1000.0 * u(rng);
      rows += fmt::format("{:15.9f}{:15.9f}{:15.9f}{:15.9f}{:15.9f}\n", std::log10(dp),
                          std::log10(rm), std::log10(c), theta / 100.0, dmin / 400.0);
    }
  }
  write_text(dir / "Result_Part3/TyphoonNumber101.txt", counts);
  write_text(dir / "Result_Part3/modified/drc-af101.txt", rows);
  std::string rough, ratio = "n   dir      Etv      Yaw      EtS      GF\n";
  for (int k = 1; k <= 36; ++k) rough += fmt::format("{}\t0.05\n", k);
  for (int i = 0; i <= 16; ++i)
    ratio += fmt::format("{:3d} {:8.4f} {:8.4f} {:8.4f} {:8.4f} {:8.4f}\n", i + 1, 22.5 * i,
                         0.85 + 0.02 * (i % 16), (i % 5) * 2.0 - 4.0, 1.0, 1.995);
  write_text(dir / "rough.txt", rough);
  write_text(dir / "ratio.txt", ratio);
}

std::uintmax_t count_lines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::uintmax_t n = 0;
  char buf[1 << 16];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) n += buf[i] == '\n';
    if (!in) break;
  }
  return n;
}

// The regular files under `dir`, sorted.
std::vector<fs::path> files_under(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file()) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int years = 1000, per_year = 3, runs = 3;
  std::vector<int> sites{1, 10, 50};
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<int> threads{1, cores};
  fs::path dir, save;
  bool keep = false;
  std::string engine = std::string(TALVEN_ENGINE_DIR) + "/Gale5";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : "";
    if (a == "--years")
      years = std::atoi(v), ++i;
    else if (a == "--per-year")
      per_year = std::atoi(v), ++i;
    else if (a == "--sites")
      sites = int_list(v), ++i;
    else if (a == "--runs")
      runs = std::max(1, std::atoi(v)), ++i;
    else if (a == "--threads")
      threads = int_list(v), ++i;
    else if (a == "--dir")
      dir = v, ++i;
    else if (a == "--keep")
      keep = true;
    else if (a == "--engine")
      engine = v, ++i;
    else if (a == "--save")
      save = v, ++i;
    else {
      std::fprintf(
          stderr,
          "usage: %s [--years N] [--per-year K] [--sites 1,10,50] [--threads 1,%d] [--runs "
          "3] [--dir F] [--keep] [--engine PATH] [--save F]\n",
          argv[0], cores);
      return 2;
    }
  }
  if (dir.empty()) {
    std::error_code ec;
    const fs::path memory = "/dev/shm";
    const fs::path base = fs::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0
                              ? memory
                              : fs::temp_directory_path();
    std::string tmpl = (base / "gale5-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    dir = tmpl;
  }

  write_case(dir, years, per_year);
  write_text(dir / "Gale5.tvi", control(years, 1, 0));
  const double t_history = run_engine(engine, dir, cores);
  const std::uintmax_t steps = count_lines(dir / "Result_Part3/o101.txt");
  std::printf(
      "Gale5 on %d years x %d typhoons: %ju time steps, time history written in %.2f s (%s)\n",
      years, per_year, steps, t_history, dir.c_str());
  std::printf("%6s %8s %9s %15s %15s %17s %10s %9s %7s\n", "sites", "threads", "seconds",
              "site-steps/s", "per thread", "added per site/s", "bytes/step", "floor s", "ratio");
  std::vector<fs::path> inputs = files_under(dir / "Result_Part3");
  for (const char* name : {"Gale5.tvi", "rough.txt", "ratio.txt", "ObsFileT/101"})
    inputs.push_back(dir / name);

  for (int t : threads) {
    double t_one = 0;
    for (int n : sites) {
      write_text(dir / "Gale5.tvi", control(years, 0, n));
      // The median of the runs: a shared machine's speed drifts.
      std::vector<double> times, floors, ratios;
      for (int r = 0; r < runs; ++r) {
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
        times.push_back(run_engine(engine, dir, t));
        std::vector<fs::path> outputs = files_under(dir / "out");
        outputs.push_back(dir / "Sg_log.txt");
        floors.push_back(tg::bench::io_floor(inputs, outputs, dir / "floor_scratch").wall);
        ratios.push_back(times.back() / floors.back());
      }
      if (!save.empty()) {
        const fs::path to = save / fmt::format("{}x{}", n, t);
        fs::remove_all(to);
        fs::create_directories(to);
        for (const fs::path& p : files_under(dir / "out")) fs::copy_file(p, to / p.filename());
      }
      std::sort(times.begin(), times.end());
      const double secs = times[times.size() / 2];
      std::uintmax_t bytes = fs::file_size(dir / "Sg_log.txt");
      for (const auto& e : fs::directory_iterator(dir / "out")) bytes += e.file_size();
      const double site_steps = static_cast<double>(steps) * n;
      if (n == sites.front()) t_one = secs;
      const std::string added =
          n > sites.front() ? fmt::format("{:.0f}", static_cast<double>(steps) *
                                                        (n - sites.front()) / (secs - t_one))
                            : "-";
      std::printf("%6d %8d %9.3f %15.0f %15.0f %17s %10.1f %9.3f %6.2fx\n", n, t, secs,
                  site_steps / secs, site_steps / secs / std::min(t, n), added.c_str(),
                  static_cast<double>(bytes) / site_steps, tg::bench::median(floors),
                  tg::bench::median(ratios));
      std::fflush(stdout);
      fs::remove_all(dir / "out");
    }
  }
  if (!keep) fs::remove_all(dir);
  return 0;
}
