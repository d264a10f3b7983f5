// BlendDesk3's engine sequence on generated input: 100 sites, each with a
// sorted simulation result of 10,000 years and a ymax file of 10,000 years;
// TSB_Phase3, TSB_Gumbel, TSB_RodizAze on Phase3's tables (MCS) and on
// Gumbel's tables (MCP). Prints the wall and processor time of each engine
// run (console output discarded); on a busy machine the processor time is
// the steadier figure.
//
// usage: bench_ts_composition [--dir FOLDER] [--keep]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "common/testkit/testkit.h"
#include "timeseries/tsb_gumbel/tests/gumbel_test_support.h"

namespace {

namespace fs = std::filesystem;
// TSB_Gumbel refuses a control file with more than 1000 sites, which limits this number.
constexpr int kSites = 100;
// Serves both as the number of rows in each generated file and as the year count the ymax file
// declares; the two must agree or the file is refused.
constexpr int kYears = 10000;

std::string simulation_result(int site) {
  std::string out =
      "      ymxg,   ymxgdir,   ymxgAve, ymxgAve_d,       ymx,    ymxdir,    ymxAve, ymxAvedir,"
      "   con_ymx, conymxdir, conymxAve, conymxA_d,      Peak,         N,           F,        "
      "   Y\n";
  for (int i = 1; i <= kYears; ++i) {
    std::string row;
    for (int c = 1; c <= 13; ++c) {
      // Odd columns are speeds that grow with i, so the rows come out sorted without a sort:
      // column 1 of site 1 runs from 6.015 to 56.01 before rounding. Even columns are directions,
      // such as 340 for i = 100.
      const double v = c % 2 == 1 ? 5.0 + 0.005 * i + c + site * 0.01 : std::fmod(7.0 * i, 360.0);
      row += fmt::format("{}{:10.2f}", c == 1 ? "" : ",", v);
    }
    // Dividing by kYears + 1 keeps F strictly between 0 and 1. With kYears the last row would have
    // F = 1 and an infinite Y; here it has F = 0.99990001 and Y of about 9.21.
    const double F = double(i) / (kYears + 1);
    out += row + fmt::format(",{:10d},{:12.8f},{:12.8f}\n", i, F, -std::log(-std::log(F)));
  }
  return out;
}

struct Timing {
  double wall = 0, cpu = 0;
};

// The shell changes to the control file's folder first, because the control files name their data
// without a folder and give the current one for results.
Timing run_engine(const std::string& name, const fs::path& control) {
  const std::string cmd =
      fmt::format("cd '{}' && '{}' '{}' > /dev/null 2>&1", control.parent_path().string(),
                  tg::testing::engine_path(name), control.string());
  // The processor time is the difference of two readings; std::system returns only after the
  // engine has ended, so the second one includes it.
  const double cpu0 = tg::testing::children_cpu_seconds();
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = std::system(cmd.c_str());
  Timing t;
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  t.cpu = tg::testing::children_cpu_seconds() - cpu0;
  // This is the raw status of std::system, not the exit code: on Linux exit code 2 prints as 512.
  // The time is still reported and the next engine still runs.
  if (rc != 0) fmt::print("{} failed: {}\n", name, rc);
  return t;
}

// The label is separate from the program name because TSB_RodizAze is run twice.
void print_run(const char* label, const std::string& name, const fs::path& control) {
  const Timing t = run_engine(name, control);
  fmt::print("{:<16} {:7.3f} s wall {:7.3f} s cpu\n", label, t.wall, t.cpu);
}

}  // namespace

int main(int argc, char** argv) {
  fs::path dir = fs::temp_directory_path() / "bench_ts_composition";
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    // A "--dir" with no folder after it is ignored and the default stays.
    if (key == "--dir" && i + 1 < argc) dir = argv[++i];
    if (key == "--keep") keep = true;
  }
  // Everything in the folder is deleted here, so "--dir" must name one that holds nothing else.
  fs::remove_all(dir);
  fs::create_directories(dir);

  std::string phase3 = "&nml_TSB_Phase3\nu_kind = 6\n" + fmt::format("site_num = {}\n", kSites);
  std::vector<std::pair<std::string, std::string>> gumbel_sites;
  std::string mcs, mcp;
  for (int s = 1; s <= kSites; ++s) {
    const std::string label = fmt::format("S{:03d}", s);
    std::vector<float> speeds(kYears);
    // Every third year has no typhoon (3334 of 10,000), which gives TSB_Gumbel years without an
    // event to handle. The others lie between 10.0 and 49.9 m/s, for example 13.7 for i = 1.
    for (int i = 0; i < kYears; ++i)
      speeds[std::size_t(i)] = i % 3 == 0 ? 0.0f : 10.0f + float((i * 37) % 400) * 0.1f;
    tg::testing::write_file((dir / (label + "_ymax.dat")).string(),
                            gumbel_test::ymax_file(speeds, kYears));
    tg::testing::write_file((dir / (label + "_result_ymxV_S.txt")).string(), simulation_result(s));
    phase3 += fmt::format(
        "site_info({0}).ymax_file = '{1}_ymax.dat'\n"
        "site_info({0}).simulation_result_file = '{1}_result_ymxV_S.txt'\n"
        "site_info({0}).output_file = '{1}_Phase3.csv'\n",
        s, label);
    gumbel_sites.emplace_back(label, label + "_ymax.dat");
    // The deviation 3.25 and mean 18.5 of component 2 equal the seasonal defaults of ymax_file.
    const std::string site = fmt::format(
        "tu_site({0}).component(1).N = 47\ntu_site({0}).component(1).u = 40.0\n"
        "tu_site({0}).component(1).Sigma_N = 5.0\ntu_site({0}).component(2).N = 47\n"
        "tu_site({0}).component(2).u = 25.0\ntu_site({0}).component(2).Sigma_N = 3.25\n"
        "tu_site({0}).component(2).average_v = 18.5\n",
        s);
    // The two TSB_RodizAze inputs share the site text and differ in the table they read and in
    // calc_kind.
    mcs += site + fmt::format("tu_site({}).composition_result_file = '{}_Phase3.csv'\n", s, label);
    mcp += site +
           fmt::format("tu_site({}).composition_result_file = '{}_ModifiedGumbel.csv'\n", s, label);
  }
  phase3 += "output_folder = '.\\'\n/\n";
  const auto rodizaze = [](int kind, const std::string& sites) {
    return fmt::format(
        "&RodizAze_Parameters\nResultPath = '.\\'\ncalc_kind = {},\ntu_site_num = {},\n{}/\n", kind,
        kSites, sites);
  };
  tg::testing::write_file((dir / "CompositionCyclone.tvi").string(), phase3);
  tg::testing::write_file((dir / "TSB_Gumbel.tvi").string(),
                          gumbel_test::control_file(gumbel_sites));
  tg::testing::write_file((dir / "TSB_RodizAze_MCS.tvi").string(), rodizaze(1, mcs));
  tg::testing::write_file((dir / "TSB_RodizAze_MCP.tvi").string(), rodizaze(2, mcp));

  fmt::print("{} sites x {} rows\n", kSites, kYears);
  // The order matters: the MCS run reads the tables TSB_Phase3 writes and the MCP run those of
  // TSB_Gumbel.
  print_run("TSB_Phase3", "TSB_Phase3", dir / "CompositionCyclone.tvi");
  print_run("TSB_Gumbel", "TSB_Gumbel", dir / "TSB_Gumbel.tvi");
  print_run("TSB_RodizAze MCS", "TSB_RodizAze", dir / "TSB_RodizAze_MCS.tvi");
  print_run("TSB_RodizAze MCP", "TSB_RodizAze", dir / "TSB_RodizAze_MCP.tvi");
  if (!keep) fs::remove_all(dir);
  return 0;
}
