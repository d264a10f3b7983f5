// The sites of a run are computed side by side, sharing the work of each time
// step; the files must be those of running the sites one after another. Two
// checks: the engine on one thread and on several gives the same bytes, and a
// plain one-site-at-a-time run written here from the design (every step
// computed whole, records read by the free-format reader, fields by the common
// writers) gives the same files.
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/general.h"
#include "common/paths.h"
#include "common/random.h"
#include "common/station_history.h"
#include "gale5/site_inputs.h"
#include "gale5/surface_wind.h"
#include "gale5/tests/gale5_case.h"

namespace tg::gale5 {
namespace {

using namespace testcase;
using tg::testing::read_file;
namespace fs = std::filesystem;

std::string tpk_text() {
  std::string s = "&talven_peak\nver =  2.00\ndescription = 'T'\nn_wind_direction = 16\n/\n&DATA\n";
  s += "[T] estimated by TALVEN\n   WINDDIR         Z\n";
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 26; ++c) {
      double v = -9999.99;
      if (c == 0) v = 22.5 * i;
      if (c == 8) v = 1.2 - 0.02 * i;
      if (c == 16) v = 3.0 - 0.5 * (i % 7);
      if (c == 17) v = 0.18;
      s += c == 3 ? fmt::format("{:10d}", 0) : fmt::format("{:10.3f}", v);
    }
    s += "\n";
  }
  return s + "/\n";
}

Case equivalence_case(int uni_seed_type) {
  Case c;
  c.simu_year = 6;
  c.counts = {2, 0, 3, 1, 0, 2};
  c.typhoons = {{45, 50, 35, 60, 30},   {25, 80, 20, 330, -120}, {70, 25, 50, 150, 10},
                {35, 60, 40, 240, 90},  {55, 45, 15, 20, -60},   {12, 40, 30, 100, 0},
                {80, 30, 60, 280, -10}, {30, 70, 25, 190, 140}};
  c.dsmax = 160;
  c.uni_seed_type = uni_seed_type;
  Site a;  // speed-up ratio file
  a.ratio_type = 0;
  a.ratio_file = ".\\ratio.txt";
  a.output = ".\\a_result.txt";
  Site b;  // no ratio file, zero-plane displacement
  b.height = 25;
  b.flag_hi = 1;
  b.output = ".\\b_result.txt";
  Site t;  // design-wind-speed file, roughness by direction
  t.ratio_type = 1;
  t.ratio_file = "t.tpk";
  t.roughness = "rough_dir.txt";
  t.height = 40;
  t.output = ".\\t_result.txt";
  Site d;  // no random variation
  d.sigma_speed = 0;
  d.sigma_ratio = 0;
  d.output = "sub.x\\d";
  Site e;  // many passes of the roughness iteration
  e.roughness = "rough_dir.txt";
  e.flag_hi = 1;
  e.height = 60;
  e.z0 = 0.7;
  e.ratio_type = 0;
  e.ratio_file = "ratio.txt";
  e.output = "e_result.txt";
  c.sites = {a, b, t, d, e};
  return c;
}

void write_extra_files(const TempDir& dir) {
  write_file(dir / "t.tpk", tpk_text());
  std::string rough;
  for (int k = 1; k <= 36; ++k)
    rough += fmt::format("{}\t{}\n", k, k < 10 ? 0.01 * k : k < 25 ? 0.3 : 1.2);
  write_file(dir / "rough_dir.txt", rough);
  write_file(dir / "sub.x/keep", "");
}

// The files below dir, by relative path.
std::map<std::string, std::string> all_files(const TempDir& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir.path()))
    if (e.is_regular_file())
      out[fs::relative(e.path(), dir.path()).string()] = read_file(e.path().string());
  return out;
}

std::string first_difference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  const std::size_t line =
      std::count(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(i), '\n') + 1;
  return fmt::format("first difference at byte {} (line {}) of {} and {}", i, line, a.size(),
                     b.size());
}

// ---- one site after another, as the design describes site_wind -------------

std::string result_name(std::string out, const char* tag) {
  const std::size_t slash = out.rfind('/');
  const std::size_t dot = out.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return out + tag;
  return out.substr(0, dot) + tag + out.substr(dot);
}

std::string maxima_row(const std::array<double, 13>& m) {
  std::string s;
  for (int k = 0; k < 13; ++k) {
    if (k > 0) s += ',';
    s += fmt_f(m[k], 10, 2);
  }
  return s;
}

std::map<std::string, std::string> one_site_after_another(const TempDir& dir, const Case& c) {
  GeneralGroup g;
  g.OBSFILEPATH = dir / "ObsFileT/";
  g.STATION_ID = 101;
  g.UNI_SEED_TYPE = c.uni_seed_type;
  g.UNI_SEED = 0;
  int32_t status = 0;
  goi(g.OBSFILEPATH, status);
  reset_r276();
  init_random(false, g.UNI_SEED);
  const StationRecordDp st = goi3_dp(g.GOI_YY, g.GOI_MM, g.GOI_DD, g.STATION_ID);
  const StationPoint station = station_point(st.lat, st.lon);

  std::map<std::string, std::string> files;
  for (const Site& fs_site : c.sites) {
    r276_seed() = 0;  // the driver's reset before every site
    SITE site;
    site.HEIGHT = fs_site.height;
    site.FLAG_HI = fs_site.flag_hi;
    site.Z0 = fs_site.z0;
    site.SIGMA_SPEED = fs_site.sigma_speed;
    site.SIGMA_RATIO = fs_site.sigma_ratio;
    site.RATIO_FILE_TYPE = fs_site.ratio_type;
    site.ROUGHNESS_FILE = dir.path() + to_slash(fs_site.roughness);
    site.RATIO_FILE = dir.path() + to_slash(fs_site.ratio_file);
    const std::string output =
        fs::path(dir.path() + to_slash(fs_site.output)).lexically_normal().string();
    RoughnessTable roughness{};
    DirectionTable directions{};
    ConsoleText echo;
    EXPECT_FALSE(read_roughness_file(site.ROUGHNESS_FILE, roughness, echo));
    EXPECT_FALSE(read_direction_table(site, directions, echo));
    SiteModel model = prepare_site(site, roughness, directions, dir / "Gale5.log", "site");

    LineReader lines;
    EXPECT_TRUE(lines.open(dir / "Result_Part3/o101.txt"));
    FreeReader in(lines);
    std::string rows =
        "iyy,iid,ug,ugdir,ugn,ugdir,us,usdir,usn,usdirn,convUs,convDir,convUn,conveDirn,Up,hiII,"
        "newheight,varsigma,ranN,zg,alphau\n";
    std::string sg;
    std::vector<std::array<double, 13>> years(c.simu_year), typhoons(c.simu_year * 100);
    int32_t y = 0, k = 0, k2 = 0;
    double t = 0, lat = 0, lon = 0, pc = 0, dp = 0, rm = 0, cc = 0, th = 0;
    while (in.read(y, k, t, lat, lon, pc, dp, rm, cc, th, k2) == kReadOk) {
      const SiteStep s = site_wind_step(station, typhoon_from_record(lat, lon, dp, rm, cc, th),
                                        model, g.UNI_SEED_TYPE);
      append_i(rows, y, 5);
      rows += ',';
      append_i(rows, k, 5);
      rows += ',';
      for (double v :
           {s.ug, s.g, s.ug, s.g, s.us, double(s.usdir), s.usn, double(s.usdirn), double(s.convUs),
            double(s.convDir), double(s.convUn), double(s.conveDirn), s.Up}) {
        append_f(rows, v, 12, 6);
        rows += ',';
      }
      for (double v : {s.hiII, s.z, double(s.varsigma), double(s.ranN), s.alpha}) {
        append_f(rows, v, 7, 3);
        rows += ',';
      }
      rows += '\n';
      sg += fmt_i(y, 5) + "," + fmt_f(s.ug, 12, 6) + "," + fmt_f(s.varsigma, 7, 3) + ",\n";
      const double d = s.g * 180.0 / 3.141592653589793;
      const double gdir = d > -90 ? 360 - d - 90 : 360 - d - 450;
      const double speed[7] = {s.ug, s.ug, s.us, s.usn, s.convUs, s.convUn, s.Up};
      const double dir[6] = {gdir, gdir, s.usdir, s.usdirn, s.convDir, s.conveDirn};
      for (auto* m : {&years[y - 1], &typhoons[(y - 1) * 100 + k2 - 1]}) {
        for (int j = 0; j < 6; ++j) {
          (*m)[2 * j] = std::max((*m)[2 * j], speed[j]);
          if ((*m)[2 * j] == speed[j]) (*m)[2 * j + 1] = dir[j];
        }
        (*m)[12] = std::max((*m)[12], speed[6]);
      }
    }
    std::string ymx =
        "      ymxg,   ymxgdir,   ymxgAve, ymxgAve_d,       ymx,    ymxdir,    ymxAve, ymxAvedir,  "
        " con_ymx, "
        "conymxdir, conymxAve, conymxA_d,      Peak\n";
    for (const auto& m : years) ymx += maxima_row(m) + "\n";
    std::string tymx;
    for (int yy = 1; yy <= c.simu_year; ++yy) {
      for (int kk = 1; kk <= c.counts[yy - 1]; ++kk) {
        if (tymx.empty())
          tymx =
              " year, tyID,     tymxg,  tymxgdir,  tymxgAve, tymxgAv_d,      tymx,   tymxdir,   "
              "tymxAve, "
              "tymxAve_d,   contymx, contymx_d, contmxAve, contmxA_d,      Peak\n";
        tymx += fmt_i(yy, 5) + "," + fmt_i(kk, 5) + "," +
                maxima_row(typhoons[(yy - 1) * 100 + kk - 1]) + "\n";
      }
    }
    // Each site replaces the files of the sites before it.
    files[output] = rows;
    files[dir / "Sg_log.txt"] = sg;
    files[result_name(output, "_ymxV")] = ymx;
    files[result_name(output, "_tymxV")] = tymx;
  }
  return files;
}

class Equivalence : public ::testing::TestWithParam<int> {};

TEST_P(Equivalence, ParallelRunEqualsSitesOneAfterAnother) {
  const Case c = equivalence_case(GetParam());
  TempDir one, many;
  for (const TempDir* d : {&one, &many}) {
    write_case(*d, c);
    write_extra_files(*d);
  }
  const auto r1 = run_gale5(one, 1);
  const auto r4 = run_gale5(many, 4);
  ASSERT_EQ(r1.exit_code, 0) << r1.output;
  ASSERT_EQ(r4.exit_code, 0) << r4.output;

  // One thread or four: the same files, the same console text.
  const auto f1 = all_files(one);
  const auto f4 = all_files(many);
  ASSERT_EQ(f1.size(), f4.size());
  for (const auto& [name, text] : f1) {
    ASSERT_TRUE(f4.count(name)) << name;
    EXPECT_TRUE(text == f4.at(name)) << name << ": " << first_difference(text, f4.at(name));
  }
  const auto strip_args = [](std::string s) { return s.substr(s.find(" Input simulation years")); };
  EXPECT_EQ(strip_args(r1.output), strip_args(r4.output));

  // The sites one after another, each step computed whole.
  const auto expected = one_site_after_another(many, c);
  // Three files of each of the five outputs, and Sg_log.txt.
  EXPECT_EQ(expected.size(), 5u * 3u + 1u);
  for (const auto& [path, text] : expected) {
    bool ok = false;
    const std::string got = read_file(path, &ok);
    ASSERT_TRUE(ok) << path;
    EXPECT_TRUE(got == text) << path << ": " << first_difference(got, text);
  }
  EXPECT_FALSE(tg::testing::exists(many / "Gale5.log"));
}

INSTANTIATE_TEST_SUITE_P(UniSeedType, Equivalence, ::testing::Values(0, 1));

// Threads with no site left to start write the rows of sites still
// running, from the first step (more threads than sites) or from somewhere
// in the run (the last sites): the files stay those of one thread. A
// hundred years of two typhoons give many blocks of steps to hand over.
TEST(EquivalenceWithHelpers, RowsWrittenByAnotherThreadAreTheSame) {
  Case c = equivalence_case(0);
  c.simu_year = 100;
  c.counts.assign(100, 2);
  c.typhoons.clear();
  for (int k = 0; k < 200; ++k)
    c.typhoons.push_back({15.0 + (k * 37) % 60, 20.0 + (k * 53) % 80, 15.0 + (k * 29) % 45,
                          static_cast<double>((k * 97) % 360), -150.0 + (k * 71) % 300});
  c.sites.resize(3);
  TempDir one;
  write_case(one, c);
  write_extra_files(one);
  const auto r1 = run_gale5(one, 1);
  ASSERT_EQ(r1.exit_code, 0) << r1.output;
  const auto f1 = all_files(one);
  ASSERT_GT(read_file(one / "a_result.txt").size(), 100u * 2048u);  // blocks of steps to hand over
  for (const int threads : {2, 4, 16}) {
    SCOPED_TRACE(threads);
    TempDir many;
    write_case(many, c);
    write_extra_files(many);
    const auto r = run_gale5(many, threads);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto f = all_files(many);
    ASSERT_EQ(f1.size(), f.size());
    for (const auto& [name, text] : f1) {
      ASSERT_TRUE(f.count(name)) << name;
      EXPECT_TRUE(text == f.at(name)) << name << ": " << first_difference(text, f.at(name));
    }
  }
}

}  // namespace
}  // namespace tg::gale5
