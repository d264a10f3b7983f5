// A small Gale5 case written by the tests: station 101 at 35N 135E, the
// typhoon simulation engine's counts and parameter rows, site files and the
// control file in the layout the desktop program writes.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/testkit/testkit.h"

namespace tg::gale5::testcase {

using tg::testing::TempDir;
using tg::testing::write_file;

// One simulated typhoon by its physical parameters.
struct Typhoon {
  // dp, rm and c must be above zero because parameter_row takes their logarithms; dmin may be
  // negative.
  double dp, rm, c, theta, dmin;  // hPa, km, km/h, degrees, km
};

// The defaults describe a site without a ratio file (ratio_type -1) that reads the rough.txt put
// down by write_case. Several sites in one case need different output names, since the default is
// the same for each.
struct Site {
  double height = 10.0;
  int flag_hi = 0;
  double z0 = 0.05;
  double sigma_speed = 2.6;
  double sigma_ratio = 0.1;
  std::string roughness = ".\\rough.txt";
  int ratio_type = -1;
  std::string ratio_file;
  std::string output = ".\\site_result.txt";
};

// counts holds one entry per simulated year and typhoons lists the storms of those years in order,
// so simu_year should equal the size of counts and the counts should add up to the number of
// typhoons: 0 + 2 + 2 = 4 here. Nothing checks this, so change the three together.
struct Case {
  int simu_year = 3;
  std::vector<int> counts{0, 2, 2};
  std::vector<Typhoon> typhoons{
      {50.0, 40.0, 36.0, 90.0, 0.0},    // due east over the station
      {40.0, 60.0, 30.0, 300.0, 50.0},  // towards west-south-west, 50 km off
      {10.0, 50.0, 30.0, 180.0, 20.0},  // filled: p_amb - dp above 985 hPa
      {60.0, 30.0, 45.0, 200.0, -30.0},
  };
  // Selects which of the three parameter files write_case fills, 1 to 3.
  int input_file_type = 1;
  int timehis_flag = 1;
  double dsmax = 100.0;
  int uni_seed_type = 0;
  std::vector<Site> sites{Site{}};
  // Set it to state a count in the control file that differs from the Site blocks written.
  std::optional<int> n_site;  // default: the number of sites
  std::string part5_extra;    // further keys of PART5_PARAMETERS
};

// One row for each of 36 directions, all with the same z0, so the result does not depend on wind
// direction.
inline std::string roughness_text(double z0) {
  std::string s;
  for (int k = 1; k <= 36; ++k) s += fmt::format("{}\t{}\n", k, z0);
  return s;
}

// A speed-up ratio file with ratios and deflections that vary by direction.
inline std::string ratio_text() {
  std::string s = "n   dir      Etv      Yaw      EtS      GF\n";
  // Row 17, at 360 degrees, repeats row 1 through i % 16, so interpolation closes the circle. For
  // i = 7 the row has direction 157.5, ratio 0.8 + 0.21 = 1.01 and deflection 2 * 2.5 - 5 = 0. The
  // StepRows test repeats these formulas, so change both together.
  for (int i = 0; i <= 16; ++i) {
    const int r = i % 16;
    s += fmt::format("{:3d} {:8.4f} {:8.4f} {:8.4f} {:8.4f} {:8.4f}\n", i + 1, 22.5 * i,
                     0.8 + 0.03 * r, (r % 5) * 2.5 - 5.0, 1.0, 1.995);
  }
  return s;
}

// Speeds and sizes go out as base-10 logarithms, the angle over 100 and the distance over 400:
// theta 300 and dmin 50 become 3.0 and 0.125.
inline std::string parameter_row(const Typhoon& t) {
  return fmt::format("{:15.9f}{:15.9f}{:15.9f}{:15.9f}{:15.9f}\n", std::log10(t.dp),
                     std::log10(t.rm), std::log10(t.c), t.theta / 100.0, t.dmin / 400.0);
}

inline std::string control_text(const Case& c) {
  std::string s =
      "! control file of the tests\n&General\nObsFilePath = '.\\ObsFileT\\'\n\nstation_id = 101\n";
  s += fmt::format(
      "is_pause = .false.\nuni_seed_type = {}\nis_uni_seed_random = .false.\nuni_seed = 0\n/\n\n",
      c.uni_seed_type);
  s += "&Part5_Parameters\nPart3_ResultPath = '.\\Result_Part3\\'\n";
  s += fmt::format("Simu_year = {}\ntimehis_run_flag = {}\ninput_file_type = {}\ndsmax = {}\n",
                   c.simu_year, c.timehis_flag, c.input_file_type, c.dsmax);
  s += fmt::format("n_site = {}\n", c.n_site.value_or(static_cast<int>(c.sites.size())));
  for (std::size_t i = 0; i < c.sites.size(); ++i) {
    const Site& t = c.sites[i];
    // Site numbers in the control file count from 1.
    const std::string p = fmt::format("Site({})", i + 1);
    s += fmt::format("\n{0}.height = {1}\t!heigh(m)\n{0}.flag_hi = {2}\n{0}.z0 = {3}\t!z0\n", p,
                     t.height, t.flag_hi, t.z0);
    s += fmt::format("{0}.sigma_speed = {1}\n{0}.sigma_ratio = {2}\n{0}.roughness_file = '{3}'\n",
                     p, t.sigma_speed, t.sigma_ratio, t.roughness);
    s += fmt::format("{0}.ratio_file_type = {1}\n{0}.ratio_file = '{2}'\n{0}.output_file = '{3}'\n",
                     p, t.ratio_type, t.ratio_file, t.output);
  }
  // The extra keys land inside the still open Part5_Parameters group. The next text starts with a
  // line break, so the last key needs none of its own.
  s += c.part5_extra;
  s += "\n! call Part5 function\nis_calug_P13 = .true.\n/\n";
  return s;
}

// Writes the whole case into dir.
inline void write_case(const TempDir& dir, const Case& c) {
  write_file(dir / "ObsFileT/101",
             "101,TEST_STATION\nrem\nrem\nrem\n1951,01,01,35,0.0,135,0.0,10.0\n");
  std::string counts;
  for (int n : c.counts) counts += fmt::format("{:3d}\n", n);
  write_file(dir / "Result_Part3/TyphoonNumber101.txt", counts);
  std::string rows;
  for (const Typhoon& t : c.typhoons) rows += parameter_row(t);
  const char* files[] = {"Result_Part3/modified/drc-af101.txt",
                         "Result_Part3/modified/dprma101.txt",
                         "Result_Part3/nonODMonly/dprma101.txt"};
  // The check keeps the index inside the array; with another type no parameter file is written at
  // all.
  if (c.input_file_type >= 1 && c.input_file_type <= 3)
    write_file(dir / files[c.input_file_type - 1], rows);
  write_file(dir / "rough.txt", roughness_text(0.05));
  write_file(dir / "ratio.txt", ratio_text());
  write_file(dir / "Gale5.tvi", control_text(c));
}

inline tg::testing::RunResult run_gale5(const TempDir& dir, int threads = 0) {
  // The thread count is passed through the environment. With threads at 0 the variable is removed,
  // so a value set in the caller's shell cannot change the run.
  if (threads > 0) {
    ::setenv("TALVEN_THREADS", std::to_string(threads).c_str(), 1);
  } else {
    ::unsetenv("TALVEN_THREADS");
  }
  auto r =
      tg::testing::run_program(tg::testing::engine_path("Gale5"), {dir / "Gale5.tvi"}, dir.path());
  ::unsetenv("TALVEN_THREADS");
  return r;
}

// The comma-separated numbers of the data lines of a result file.
inline std::vector<std::vector<double>> numeric_rows(const std::string& text,
                                                     bool skip_header = true) {
  std::vector<std::vector<double>> rows;
  std::istringstream in(text);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (first && skip_header) {
      first = false;
      continue;
    }
    first = false;
    std::vector<double> v;
    std::istringstream fields(line);
    std::string f;
    while (std::getline(fields, f, ',')) {
      // Blank fields are dropped, not stored as zero, so a blank in mid-row would shift the later
      // columns left. Other text makes std::stod throw.
      if (f.find_first_not_of(' ') == std::string::npos) continue;
      v.push_back(std::stod(f));
    }
    // An empty line still adds an empty row, which keeps row numbers in step with the file's
    // lines.
    rows.push_back(v);
  }
  return rows;
}

}  // namespace tg::gale5::testcase
