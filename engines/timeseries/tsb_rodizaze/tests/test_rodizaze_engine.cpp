// TSB_RodizAze run as a program: MCP on TSB_Gumbel's table, MCS on a
// composition table, the result layout, and every failure code.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/free_format.h"
#include "common/testkit/testkit.h"
#include "common/text.h"
#include "timeseries/tsb_gumbel/tests/gumbel_test_support.h"

namespace {

using tg::testing::engine_path;
using tg::testing::exists;
using tg::testing::read_file;
using tg::testing::run_program;
using tg::testing::RunResult;
using tg::testing::TempDir;
using tg::testing::write_file;

struct SiteInput {
  std::string file;  // composition table, relative to ResultPath
  int n_t = 47;
  float u_t = 0, theta_t = 0, sigma_t = 5, average_t = 0;
  int n_e = 47;
  float u_e = 0, theta_e = 0, sigma_e = 3.25f, average_e = 18.5f;
};

// TSB_RodizAze_XXXX.tvi as BlendDesk3 writes it.
std::string control_file(int calc_kind, const std::vector<SiteInput>& sites,
                         const std::string& range = "1.0", const std::string& result = ".\\") {
  std::string out =
      "! The uncertainty of recurrence wind speed obtained by MCS method\n&RodizAze_Parameters\n"
      "ResultPath = '" +
      result + "'\n\nTDB_period = 47,\nRecurrence_period = 50,\n";
  out += fmt::format("calc_kind = {},\t! kind\n\nis_Consider_SigmaP = .false.,\t! sigma p\n",
                     calc_kind);
  out += "GammaE = 0.5772156649,\nMovingAvarageRange = " + range + ",\t! range\n\n";
  out += fmt::format("tu_site_num = {},\t! [max. 1000]\n", sites.size());
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const SiteInput& s = sites[i];
    const std::string k = fmt::format("tu_site({})", i + 1);
    out += "!\n" + k + ".label = 'S" + std::to_string(i + 1) + "'\n";
    out += k + ".composition_result_file = '" + s.file + "'\n";
    out += fmt::format(
        "{0}.component(1).N = {1}\n{0}.component(1).u = {2}\n"
        "{0}.component(1).theta_d = {3}\n{0}.component(1).Sigma_N = {4}\n"
        "{0}.component(1).average_v = {5}\n",
        k, s.n_t, s.u_t, s.theta_t, s.sigma_t, s.average_t);
    out += fmt::format(
        "{0}.component(2).N = {1}\n{0}.component(2).u = {2}\n"
        "{0}.component(2).theta_d = {3}\n{0}.component(2).Sigma_N = {4}\n"
        "{0}.component(2).average_v = {5}\n",
        k, s.n_e, s.u_e, s.theta_e, s.sigma_e, s.average_e);
  }
  out += "/\n";
  return out;
}

RunResult run(const std::string& control, const std::string& cwd) {
  return run_program(engine_path("TSB_RodizAze"), {control}, cwd);
}

// The comma-separated fields of a result row.
std::vector<std::string> fields(const std::string& row) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const auto comma = row.find(',', start);
    out.push_back(tg::trim(row.substr(start, comma - start)));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

std::string f7(float v) { return fmt::format("{:.7f}", v); }

// A fitted annual-maximum law: a share F0 of the years without an event, the
// others Gumbel by moments (mean, standard deviation), in double precision.
struct Law {
  double F0 = 0, mean = 0, sigma = 0;
  double F(double u) const {
    const double y = (u - mean) * 1.2825498301618641 / sigma + 0.5772156649015329;
    return F0 + (1.0 - F0) * std::exp(-std::exp(-y));
  }
  // The speed of non-exceedance probability p (above F0).
  double quantile(double p) const {
    const double y = -std::log(-std::log((p - F0) / (1.0 - F0)));
    return mean + sigma * (y - 0.5772156649015329) / 1.2825498301618641;
  }
};

// The typhoon law as TSB_Gumbel fits it: N years, the given non-zero maxima,
// their mean and standard deviation (divisor n).
Law typhoon_law(const std::vector<float>& speeds, int years) {
  double sum = 0, sum2 = 0;
  int n = 0;
  for (float s : speeds) {
    if (s <= 0) continue;
    sum += s;
    ++n;
  }
  const double mean = sum / n;
  for (float s : speeds)
    if (s > 0) sum2 += (s - mean) * (s - mean);
  return {double(years - n) / years, mean, std::sqrt(sum2 / n)};
}

// The speed at which F_T(u) F_E(u) = p, by bisection.
double composed_quantile(const Law& t, const Law& e, double p) {
  double lo = 0, hi = 500;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    (t.F(mid) * e.F(mid) < p ? lo : hi) = mid;
  }
  return lo;
}

const std::vector<float> kTyphoonSpeeds = {30, 20, 0, 27, 22, 40, 25, 0, 35, 33};

const std::string kColumns =
    "!       no,          R,               Y,             U_C,         Sigma_C,         Theta_d"
    ",            U_T^,             U_T,        N_T,       Sigma_N_T,       Sigma_U_T,       "
    "  Gamma_P,       Sigma_P_T,         Sigma_T"
    ",            U_E^,             U_E,        N_E,       Sigma_N_E,       Sigma_U_E,       "
    "    Alpha";

TEST(RodizAzeEngine, McpOnTheModifiedGumbelTable) {
  TempDir dir;
  // TSB_Gumbel first, as BlendDesk3 runs it: N = 10, speeds of the module's
  // reference (U = 44.3772774 at R = 50).
  write_file(dir / "A/ymax.dat", gumbel_test::ymax_file(kTyphoonSpeeds, 10));
  write_file(dir / "TSB_Gumbel.tvi", gumbel_test::control_file({{"A", "A\\ymax.dat"}}));
  const RunResult g = run_program(engine_path("TSB_Gumbel"), {dir / "TSB_Gumbel.tvi"}, dir.path());
  ASSERT_EQ(g.exit_code, 0) << g.output;

  SiteInput s;
  s.file = "A_ModifiedGumbel.csv";
  s.u_t = 44.3772774f;
  s.theta_t = 120;
  write_file(dir / "TSB_RodizAze_MCP.tvi", control_file(2, {s}, "1.0"));
  const RunResult r = run(dir / "TSB_RodizAze_MCP.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("TSB_RodizAze end"), std::string::npos);

  const auto lines = tg::split_lines(read_file(dir / "TSB_RodizAze_MCP_result.dat"));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "! The uncertainty of recurrence wind speed obtained by MCP method");
  EXPECT_EQ(lines[1], "! TDB_Period =           47");
  EXPECT_EQ(lines[2], "! Recurrence_period =           50");
  EXPECT_EQ(lines[3], "! F =       0.9800000");  // 1 - 1/50
  EXPECT_EQ(lines[4], "! Y =       3.9019396");  // -ln(-ln 0.98), single precision
  EXPECT_EQ(lines[5], "! site_num =     1");
  EXPECT_EQ(lines[6], kColumns);
  EXPECT_EQ(kColumns.size(), 318u);

  // The composed speed is the exact quantile F_T(u) F_E(u) = 0.98 of the
  // fitted distributions (typhoon: modified Gumbel with F0 = 0.2 and the
  // moments of the eight non-zero speeds; seasonal: mean 18.5, sigma 3.25).
  const double u_exact =
      composed_quantile(typhoon_law(kTyphoonSpeeds, 10), Law{0.0, 18.5, 3.25}, 0.98);
  const float y = 3.9019396f;
  const float u_e = 18.5f + 3.25f * (y - 0.5772157f) / 1.2825499f;
  const float u_c = std::stof(fields(lines[7])[3]) - std::stof(fields(lines[7])[4]);
  EXPECT_NEAR(u_c, u_exact, 2e-3);
  EXPECT_GT(u_c, s.u_t);  // the seasonal part adds a little
  const float alpha = (u_c - s.u_t) / ((u_c - s.u_t) + (u_c - u_e));
  // 3.25^2 / 47 (1 + 0.885 dy + 0.6687 dy^2), dy = y - 0.5772157.
  const float dy = y - 0.5772157f;
  const float sigma_e = std::sqrt(3.25f * 3.25f / 47.0f * (1.0f + 0.885f * dy + 0.6687f * dy * dy));
  const float sigma_t = 2.4553511f;  // the reference for N 47, sigma 5, T 50
  const float sigma_c = alpha * sigma_e + (1.0f - alpha) * sigma_t;

  const auto v = fields(lines[7]);
  ASSERT_EQ(v.size(), 20u);
  EXPECT_EQ(v[0], "1");
  EXPECT_EQ(v[1], "50");
  EXPECT_EQ(v[2], "3.9019396");
  EXPECT_NEAR(std::stof(v[4]), sigma_c, 2e-6f);
  EXPECT_EQ(v[5], "120.0000000");  // MCP: the typhoon direction
  EXPECT_EQ(v[6], f7(s.u_t + sigma_t));
  EXPECT_EQ(v[7], "44.3772774");
  EXPECT_EQ(v[8], "47");
  EXPECT_EQ(v[10], "2.4553511");
  EXPECT_EQ(v[11], "0.0310022");  // 0.0004 exp(-5.2) + 0.031
  EXPECT_EQ(v[12], "0.0000000");
  EXPECT_EQ(v[14], f7(u_e + sigma_e));
  EXPECT_EQ(v[15], f7(u_e));
  EXPECT_EQ(v[18], f7(sigma_e));
  EXPECT_NEAR(std::stof(v[19]), alpha, 2e-6f);
}

// A composition table in the common layout with its data_num.
std::string composition(int data_num, const std::vector<std::string>& rows) {
  std::string out = fmt::format(
      "! data_num = {:12d}\n!\n! spec_r_no = {:12d}\n!\n"
      "! n, R, U, Theta_d, F_T, Y_T, F_E, Y_E, F_C, Y_C\n",
      data_num, 0);
  for (const std::string& r : rows) out += r + "\n";
  return out;
}

const std::vector<std::string> kRows = {
    "1, 2, 10, 90, 0.5, 0.37, 0.9, 2.25, 0.45, 0.22",
    "2, 5, 20, 100, 0.8, 1.5, 0.95, 2.97, 0.76, 1.29",
    "3, 10, 30, 110, 0.9, 2.25, 0.99, 4.6, 0.891, 2.16",
    "4, 20, 31, 120, 0.95, 2.97, 0.999, 6.9, 0.94905, 2.95",
    "5, 50, 40, 130, 0.98, 3.9, 1.0, 15.0, 0.98, 3.9",
};

TEST(RodizAzeEngine, McsDirectionAverageAndEqualSpeeds) {
  TempDir dir;
  write_file(dir / "c.csv", composition(5, kRows));
  SiteInput a;
  a.file = "c.csv";
  a.u_t = 30;
  a.u_e = 25;
  SiteInput b = a;
  b.u_t = b.u_e = 40;  // U_C = U_T = U_E on the last row: the weight has a zero denominator
  write_file(dir / "TSB_RodizAze_MCS.tvi", control_file(1, {a, b}, "2.0"));
  const RunResult r = run(dir / "TSB_RodizAze_MCS.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("Warning: Alpha has a zero denominator"), std::string::npos);
  const auto lines = tg::split_lines(read_file(dir / "TSB_RodizAze_MCS_result.dat"));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "! The uncertainty of recurrence wind speed obtained by MCS method");
  // U_T = 30 gives F_T 0.9 (row 3). F_C crosses 0.9 between rows 3 and 4;
  // with the reduced variates of F_T (0.9 to 0.95) and F_E (0.99 to 0.999)
  // linear in the speed, F_T F_E = 0.9 at 30.1074692 m/s (solved by hand).
  // Within +-1 m/s of it only row 4 (31 m/s, 120 degrees) joins row 3 (110
  // degrees): the mean direction is 115.
  const auto v = fields(lines[7]);
  ASSERT_EQ(v.size(), 20u);
  EXPECT_NEAR(std::stof(v[3]) - std::stof(v[4]), 30.1074692f, 2e-5f);
  EXPECT_NEAR(std::stof(v[5]), 115.0f, 1e-4f);
  // 0.1074692 / (0.1074692 + 5.1074692)
  EXPECT_NEAR(std::stof(v[19]), 0.0206079f, 2e-7f);
  const auto w = fields(lines[8]);
  ASSERT_EQ(w.size(), 20u);
  EXPECT_EQ(w[19], "0.5000000");
}

TEST(RodizAzeEngine, NoDirectionAverageWithZeroRange) {
  TempDir dir;
  write_file(dir / "c.csv", composition(5, kRows));
  SiteInput a;
  a.file = "c.csv";
  a.u_t = 30;
  a.u_e = 25;
  write_file(dir / "r.tvi", control_file(1, {a}, "0.0"));
  const RunResult r = run(dir / "r.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const auto v = fields(tg::split_lines(read_file(dir / "r_result.dat"))[7]);
  EXPECT_EQ(v[5], "110.0000000");
}

// What a result row must satisfy whatever the inputs: the composed speed
// (U_C column less Sigma_C) not below either component, the weight in
// [0, 1], Sigma_C between the two component sigmas. Returns the composed speed.
float check_row(const std::string& row) {
  const auto v = fields(row);
  EXPECT_EQ(v.size(), 20u);
  if (v.size() != 20u) return 0;
  const float sigma_c = std::stof(v[4]), u_c = std::stof(v[3]) - sigma_c;
  const float u_t = std::stof(v[7]), u_e = std::stof(v[15]);
  const float sigma_t = std::stof(v[13]), sigma_e = std::stof(v[18]);
  const float alpha = std::stof(v[19]);
  EXPECT_GE(u_c, std::max(u_t, u_e) - 2e-5f);
  EXPECT_GE(alpha, 0.0f);
  EXPECT_LE(alpha, 1.0f);
  EXPECT_GE(sigma_c, std::min(sigma_t, sigma_e) - 2e-6f);
  EXPECT_LE(sigma_c, std::max(sigma_t, sigma_e) + 2e-6f);
  EXPECT_GE(sigma_c, 0.0f);
  return u_c;
}

// The top rows of three sites' composition tables (200 simulated years, ten
// seasonal years) on which picking a table row gave composed speeds below the
// seasonal speed, weights of 18.6, -0.51 and 1.94 and a negative Sigma_C.
const std::vector<std::string> kSiteA = {
    "1, 40.1999702, 37.2500000, 41.4900017, 0.9751244, 3.6812983, 0.9140459, 2.4093409, "
    "0.8913084, 2.1622603",
    "2, 50.2499924, 37.4000015, 90.8700027, 0.9800995, 3.9069767, 0.9172683, 2.4492857, "
    "0.8990142, 2.2400196",
    "3, 67.0000534, 38.5200005, 58.5699997, 0.9850746, 4.1971831, 0.9379249, 2.7475386, "
    "0.9239261, 2.5367486",
    "4, 100.5002823, 40.1300011, 93.0500031, 0.9900498, 4.6051617, 0.9591184, 3.1762774, "
    "0.9495750, 2.9615095",
    "5, 200.9993591, 53.0200005, 63.2400017, 0.9950249, 5.3008122, 0.9986525, 6.6088490, "
    "0.9936841, 5.0615115"};
const std::vector<std::string> kSiteB = {
    "1, 40.1999702, 34.2200012, 15.9099998, 0.9751244, 3.6812983, 0.8175851, 1.6024604, "
    "0.7972471, 1.4846104",
    "2, 50.2499924, 34.3300018, 4.9600000, 0.9800995, 3.9069767, 0.8223523, 1.6317532, "
    "0.8059871, 1.5339246",
    "3, 67.0000534, 35.9799995, 16.2199993, 0.9850746, 4.1971831, 0.8815781, 2.0711432, "
    "0.8684202, 1.9584315",
    "4, 100.5002823, 36.3899994, 357.0499878, 0.9900498, 4.6051617, 0.8931464, 2.1803250, "
    "0.8842594, 2.0955317",
    "5, 200.9993591, 45.1300011, 62.2799988, 0.9950249, 5.3008122, 0.9890375, 4.5077639, "
    "0.9841169, 4.1345019"};
const std::vector<std::string> kSiteC = {
    "1, 40.1999702, 30.0499992, 269.8999939, 0.9751244, 3.6812983, 0.5425894, 0.4920001, "
    "0.5290922, 0.4516254",
    "2, 50.2499924, 30.8099995, 145.2400055, 0.9800995, 3.9069767, 0.6069062, 0.6943861, "
    "0.5948285, 0.6549227",
    "3, 67.0000534, 31.2199993, 162.0500031, 0.9850746, 4.1971831, 0.6390781, 0.8035679, "
    "0.6295396, 0.7705327",
    "4, 100.5002823, 33.0800018, 130.2200012, 0.9900498, 4.6051617, 0.7612171, 1.2988815, "
    "0.7536428, 1.2628853",
    "5, 200.9993591, 38.6699982, 60.1899986, 0.9950249, 5.3008122, 0.9402815, 2.7874825, "
    "0.9356034, 2.7095978"};

TEST(RodizAzeEngine, ComposedSpeedIsInterpolatedAndDisagreementIsReported) {
  TempDir dir;
  std::vector<SiteInput> sites;
  const std::vector<std::pair<float, float>> typhoon = {
      {37.25f, 50.4016077f}, {34.2200012f, 10.4349999f}, {30.0499992f, 269.8999939f}};
  for (int i = 0; i < 3; ++i) {
    const std::string name = std::string("Site") + char('A' + i) + ".csv";
    write_file(dir / name, composition(5, i == 0 ? kSiteA : i == 1 ? kSiteB : kSiteC));
    SiteInput s;
    s.file = name;
    s.n_t = 200;
    s.u_t = typhoon[std::size_t(i)].first;
    s.theta_t = typhoon[std::size_t(i)].second;
    s.sigma_t = 4.7239919f;
    s.average_t = 29.329998f;
    s.n_e = 10;
    s.u_e = 42.855011f;
    s.theta_e = 127.0352859f;
    s.sigma_e = 4.8162332f;
    s.average_e = 30.3700008f;
    sites.push_back(s);
  }
  // D: a seasonal speed that the table's seasonal column puts lower (F_C
  // reaches F_T(U_T) = 0.9 at 30.107 m/s, below U_E).
  write_file(dir / "c.csv", composition(5, kRows));
  SiteInput d;
  d.file = "c.csv";
  d.u_t = 30;
  d.u_e = 30.5f;
  d.theta_e = 200;
  sites.push_back(d);
  std::string control = control_file(1, sites);
  for (const char* label : {"SiteA", "SiteB", "SiteC"}) {
    const std::string from = fmt::format(".label = 'S{}'", label[4] - 'A' + 1);
    control.replace(control.find(from), from.size(), fmt::format(".label = '{}'", label));
  }
  write_file(dir / "r.tvi", control);
  const RunResult r = run(dir / "r.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const auto lines = tg::split_lines(read_file(dir / "r_result.dat"));
  ASSERT_EQ(lines.size(), 13u);

  // A and B: F_C = 0.9751244 is reached between the two top rows, where the
  // composed speed (components' reduced variates linear in the speed; solved
  // independently) lies above U_E; their directions stay the row's.
  EXPECT_NEAR(check_row(lines[7]), 43.5325140f, 1e-4f);
  EXPECT_EQ(fields(lines[7])[5], "93.0500031");
  EXPECT_NEAR(check_row(lines[8]), 43.0277596f, 1e-4f);
  // C: the table ends at F_C 0.9356 below the typhoon probability, its top
  // speed below U_E: the seasonal speed and direction are the composed ones.
  EXPECT_FLOAT_EQ(check_row(lines[9]), 42.855011f);
  const auto c = fields(lines[9]);
  EXPECT_EQ(c[19], "1.0000000");
  EXPECT_EQ(c[4], c[18]);  // Sigma_C = Sigma_U_E
  EXPECT_EQ(c[5], "127.0352859");
  EXPECT_THAT(lines[10], ::testing::StartsWith(
                             "! Warning: site 3 [SiteC]: the composition table does not reach"));
  EXPECT_NE(r.output.find("Warning: site 3 [SiteC]"), std::string::npos);
  EXPECT_EQ(r.output.find("[SiteA]"), std::string::npos);
  EXPECT_FLOAT_EQ(check_row(lines[11]), 30.5f);
  EXPECT_EQ(fields(lines[11])[19], "1.0000000");
  EXPECT_EQ(fields(lines[11])[5], "200.0000000");
  EXPECT_EQ(lines[12],
            "! Warning: site 4 [S4]: the table's composed speed 30.1075 m/s lies below U_E 30.5000 "
            "m/s, table and components disagree; U_C is taken as max(U_T, U_E), 30.5000 m/s, with "
            "Alpha 1 (seasonal).");
}

// Sites generated from fitted laws: the typhoon annual maxima are the law's
// quantiles at the plotting positions i / (N + 1), so the tables are the
// law's own.
struct GeneratedSite {
  const char* name;
  int years;               // N
  int zero_years;          // years without a typhoon (the lowest ranks)
  double t_mean, t_sigma;  // typhoon law of the non-zero years
  double e_mean, e_sigma;  // seasonal law
};

const std::vector<GeneratedSite> kGenerated = {
    {"typhoon-dominated", 40, 0, 35.0, 6.0, 18.5, 3.25},
    {"seasonal-dominated", 40, 0, 15.0, 3.0, 25.0, 4.0},
    {"comparable", 40, 0, 20.0, 3.4, 22.0, 3.5},
    {"comparable with calm years", 40, 8, 21.0, 3.2, 22.0, 3.5},
    {"few years", 5, 2, 28.0, 3.0, 22.0, 3.5},
    {"one typhoon year", 10, 9, 30.0, 0.0, 22.0, 3.5},
};

// The non-zero typhoon maxima of a generated site, rounded to 0.1 m/s as a
// ymax file holds them, zero years first.
std::vector<float> typhoon_sample(const GeneratedSite& g) {
  std::vector<float> out(std::size_t(g.zero_years), 0.0f);
  const Law law{0, g.t_mean, g.t_sigma};
  const int n = g.years - g.zero_years;
  for (int i = 1; i <= n; ++i) {
    const double u = g.t_sigma > 0 ? law.quantile(double(i) / (n + 1)) : g.t_mean;
    out.push_back(float(std::round(u * 10) / 10));
  }
  return out;
}

// A composition table as TSB_Phase3 writes it (MCS): one row per simulated
// year in ascending speed, F_T its plotting position, F_E the seasonal law,
// F_C = F_T F_E; zero years without seasonal and composed columns.
std::string simulated_table(const GeneratedSite& g, const std::vector<float>& sample) {
  std::vector<std::string> rows;
  const Law season{0, g.e_mean, g.e_sigma};
  auto y = [](double F) { return -std::log(-std::log(F)); };
  for (std::size_t i = 0; i < sample.size(); ++i) {
    const double F_T = double(i + 1) / (sample.size() + 1);
    std::string row = fmt::format("{}, {:.7f}, {:.7f}, {:.1f}, {:.7f}, {:.7f}", i + 1,
                                  1 / (1 - F_T), sample[i], 100.0 + double(i), F_T, y(F_T));
    if (sample[i] > 0) {
      const double F_E = season.F(sample[i]);
      row += fmt::format(", {:.7f}, {:.7f}, {:.7f}, {:.7f}", F_E, y(F_E), F_T * F_E, y(F_T * F_E));
    } else {
      row += ", 999.0, 999.0, 999.0, 999.0";
    }
    rows.push_back(row);
  }
  return composition(int(rows.size()), rows);
}

TEST(RodizAzeEngine, GeneratedSitesKeepTheComposedSpeedAboveBothParts) {
  TempDir dir;
  std::vector<std::pair<std::string, std::string>> gumbel_sites;
  std::vector<SiteInput> mcp, mcs;
  for (std::size_t i = 0; i < kGenerated.size(); ++i) {
    const GeneratedSite& g = kGenerated[i];
    const std::string label = fmt::format("G{}", i + 1);
    const std::vector<float> sample = typhoon_sample(g);
    write_file(dir / (label + "/ymax.dat"),
               gumbel_test::ymax_file(sample, g.years, float(g.e_mean), float(g.e_sigma)));
    gumbel_sites.emplace_back(label, label + "\\ymax.dat");
    SiteInput s;
    s.sigma_e = float(g.e_sigma);
    s.average_e = float(g.e_mean);
    s.n_e = 30;
    s.theta_t = 120;
    s.theta_e = 295;
    s.file = label + "_ModifiedGumbel.csv";
    mcp.push_back(s);  // U_T from the table below

    // MCS on 200 simulated years of the same laws.
    GeneratedSite simulated = g;
    simulated.zero_years = g.zero_years * 200 / g.years;
    simulated.years = 200;
    const std::vector<float> years = typhoon_sample(simulated);
    write_file(dir / (label + "_mcs.csv"), simulated_table(g, years));
    const Law t{double(simulated.zero_years) / 200, g.t_mean, g.t_sigma};
    s.file = label + "_mcs.csv";
    s.n_t = 200;
    s.u_t = float(t.sigma > 0 ? t.quantile(0.98) : t.mean);
    s.u_e = float(Law{0, g.e_mean, g.e_sigma}.quantile(0.98));
    mcs.push_back(s);
  }
  write_file(dir / "TSB_Gumbel.tvi", gumbel_test::control_file(gumbel_sites));
  const RunResult gr = run_program(engine_path("TSB_Gumbel"), {dir / "TSB_Gumbel.tvi"}, dir.path());
  ASSERT_EQ(gr.exit_code, 0) << gr.output;
  for (SiteInput& s : mcp) {
    // The typhoon speed of the table's row at R = 50.
    for (const std::string& row : tg::split_lines(read_file(dir / s.file))) {
      const auto v = fields(row);
      if (v.size() == 10 && v[1] == "50.0000000") s.u_t = std::stof(v[2]);
    }
    ASSERT_GT(s.u_t, 0.0f) << s.file;
  }

  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind == 1 ? "MCS" : "MCP");
    write_file(dir / "r.tvi", control_file(kind, kind == 1 ? mcs : mcp));
    const RunResult r = run(dir / "r.tvi", dir.path());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    std::vector<std::string> rows;
    for (const std::string& line : tg::split_lines(read_file(dir / "r_result.dat")))
      if (!line.empty() && line[0] != '!') rows.push_back(line);
    ASSERT_EQ(rows.size(), kGenerated.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const GeneratedSite& g = kGenerated[i];
      SCOPED_TRACE(g.name);
      const float u_c = check_row(rows[i]);
      if (std::string(g.name) != "comparable") continue;
      // Within 1 % of the exact composed quantile: MCP of the laws TSB_Gumbel
      // fits to the sample, MCS of the law the simulated years follow.
      const Law typhoon =
          kind == 2 ? typhoon_law(typhoon_sample(g), g.years) : Law{0, g.t_mean, g.t_sigma};
      const double exact = composed_quantile(typhoon, Law{0, g.e_mean, g.e_sigma}, 0.98);
      EXPECT_NEAR(u_c, exact, 0.01 * exact);
      EXPECT_GT(u_c, std::stof(fields(rows[i])[15]));  // above the seasonal speed
    }
  }
}

struct FailureCase {
  const char* name;
  std::string control;
  std::string table;  // c.csv; none when empty
  int exit_code;
  const char* message;
};

TEST(RodizAzeEngine, FailureTable) {
  SiteInput a;
  a.file = "c.csv";
  a.u_t = 30;
  std::vector<std::string> nan_rows = kRows;
  nan_rows[3] = "4, 20, 31, 120, 0.95, 2.97, 0.999, 6.9, 0.94905, NaN";
  SiteInput negative_u_e = a;
  negative_u_e.u_e = -25;
  std::string too_many = control_file(1, {a});
  too_many.replace(too_many.find("tu_site_num = 1"), 15, "tu_site_num = 1001");
  const std::vector<FailureCase> cases = {
      {"missing table", control_file(1, {a}), "", 1, "Cannot find file or folder!!.*c.csv"},
      {"missing result folder", control_file(1, {a}, "1.0", "nowhere"), composition(5, kRows), 1,
       "Cannot find file or folder!!.*nowhere"},
      {"no data_num", control_file(1, {a}), composition(0, kRows), 2, "file read error!!.*c.csv"},
      // Decision: a value that is no number names the table and its line.
      {"non-finite value", control_file(1, {a}), composition(5, nan_rows), 2,
       "file read error!!.*c.csv.*9"},
      {"bad value", control_file(1, {a}),
       composition(5, {kRows[0], "2, 5, x, 1, 1, 1, 1, 1, 1, 1"}), 2, "file read error!!.*c.csv"},
      // Decision: the kind and the site count are checked.
      {"calc kind 3", control_file(3, {a}), composition(5, kRows), 2,
       "CALC_KIND = 3: the kind is 1 \\(MCS\\) or 2 \\(MCP\\)(.|\n)*file read error!!.*r.tvi"},
      {"negative seasonal speed", control_file(1, {negative_u_e}), composition(5, kRows), 2,
       "TU_SITE\\(1\\).COMPONENT\\(2\\)%U = -25(.|\n)*file read error!!.*r.tvi"},
      {"calc kind 0", control_file(0, {a}), composition(5, kRows), 2, "file read error!!.*r.tvi"},
      {"site count above 1000", too_many, composition(5, kRows), 2,
       "TU_SITE_NUM = 1001(.|\n)*file read error!!.*r.tvi"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (!c.table.empty()) write_file(dir / "c.csv", c.table);
    write_file(dir / "r.tvi", c.control);
    const RunResult r = run(dir / "r.tvi", dir.path());
    EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
    EXPECT_THAT(r.output, ::testing::ContainsRegex(c.message));
  }
}

// What a composition table's rows must satisfy together and value by value:
// each case changes kRows; a refusal names the table, the line and the reason
// and writes no result. Valid forms the design gives a meaning pass.
TEST(RodizAzeEngine, CompositionRowsCheckedTogether) {
  auto with = [](std::size_t i, const std::string& row) {
    std::vector<std::string> r = kRows;
    r[i] = row;
    return r;
  };
  std::vector<std::string> reversed(kRows.rbegin(), kRows.rend());
  std::vector<std::string> renumbered = reversed;
  for (std::size_t i = 0; i < renumbered.size(); ++i)
    renumbered[i].replace(0, 1, std::to_string(i + 1));
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int line;  // 0: valid
    const char* reason;
    std::string range = "1.0";
    int n_t = 47;
  };
  std::vector<std::string> cut = kRows;
  cut[4] = "5, 50, 40, 130, 0.98, 3.9, 1.0, 15.0, 0.98, 3.";
  const std::vector<Case> cases = {
      {"valid", kRows, 0, ""},
      {"no sampling uncertainty (N = 0)", kRows, 0, "", "1.0", 0},
      {"no direction average (range below 0)", kRows, 0, "", "-1.0"},
      {"rows without a seasonal part (999.0)",
       with(0, "1, 2, 0, 90, 0.5, 0.37, 999.0, 999.0, 999.0, 999.0"), 0, ""},
      {"reverse order", reversed, 6, "n = 5 on row 1"},
      {"reverse order, renumbered", renumbered, 7, "u = 31, R = 20, F_T = 0.95 below u = 40"},
      {"F_C of 1.5", with(4, "5, 50, 40, 130, 0.98, 3.9, 1.0, 15.0, 1.5, 3.9"), 10,
       "F_C = 1.5: a probability lies in \\[0, 1\\]"},
      {"negative F_E", with(0, "1, 2, 10, 90, 0.5, 0.37, -0.1, 2.25, 0.45, 0.22"), 6,
       "F_E = -0.1: a probability"},
      {"F_T above 1", with(4, "5, 50, 40, 130, 1.2, 3.9, 1.0, 15.0, 0.98, 3.9"), 10,
       "F_T = 1.2: a probability"},
      {"negative speed", with(0, "1, 2, -10, 90, 0.5, 0.37, 0.9, 2.25, 0.45, 0.22"), 6,
       "u = -10: a wind speed is not negative"},
      {"direction 400", with(1, "2, 5, 20, 400, 0.8, 1.5, 0.95, 2.97, 0.76, 1.29"), 7,
       "theta = 400: a direction lies in"},
      {"return period below 1", with(0, "1, 0.5, 10, 90, 0.5, 0.37, 0.9, 2.25, 0.45, 0.22"), 6,
       "R = 0.5: a return period"},
      {"row numbers", with(2, "7, 10, 30, 110, 0.9, 2.25, 0.99, 4.6, 0.891, 2.16"), 8,
       "n = 7 on row 3"},
      {"F_T falls", with(2, "3, 10, 30, 110, 0.7, 2.25, 0.99, 4.6, 0.693, 2.16"), 8,
       "F_T = 0.7 below .* F_T = 0.8 on the row above"},
      {"F_E falls", with(2, "3, 10, 30, 110, 0.9, 2.25, 0.94, 4.6, 0.846, 2.16"), 8,
       "F_E = 0.94 below 0.95"},
      {"last row cut", cut, 10, "the last row has no line end"},
      {"F_C is not F_T F_E", with(2, "3, 10, 30, 110, 0.9, 2.25, 0.99, 4.6, 0.9, 2.16"), 8,
       "F_C = 0.9 is not F_T F_E = 0.9 x 0.99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string table = composition(5, c.rows);
    if (c.rows == cut) table.pop_back();  // the last line end
    write_file(dir / "c.csv", table);
    SiteInput a;
    a.file = "c.csv";
    a.u_t = 30;
    a.u_e = 25;
    a.n_t = c.n_t;
    write_file(dir / "r.tvi", control_file(1, {a}, c.range));
    const RunResult r = run(dir / "r.tvi", dir.path());
    if (c.line == 0) {
      ASSERT_EQ(r.exit_code, 0) << r.output;
      const auto v = fields(tg::split_lines(read_file(dir / "r_result.dat"))[7]);
      if (c.n_t == 0) EXPECT_EQ(v[10], "0.0000000");          // Sigma_U_T stays as given
      if (c.range == "-1.0") EXPECT_EQ(v[5], "110.0000000");  // the matching row's direction
      continue;
    }
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_THAT(r.output, ::testing::ContainsRegex(
                              fmt::format("file read error!! \\[.*c.csv, line {}\\]", c.line)));
    EXPECT_THAT(r.output, ::testing::ContainsRegex(c.reason));
    EXPECT_FALSE(exists(dir / "r_result.dat"));
  }
}

// A table that ends below the composed probability. MCP: the modified Gumbel
// table's typhoon law and the seasonal Gumbel law are recovered from the
// table and the composed quantile is found beyond its last row. MCS: the
// simulated years have no law beyond the table, so U_C = max(U_T, U_E) is
// reported as a lower bound, with the speed the last row's F_T would give.
TEST(RodizAzeEngine, ComposedSpeedBeyondTheTable) {
  TempDir dir;
  // Weak typhoons against a strong seasonal wind: the table's last row
  // (R about 100462) lies at 34.8 m/s, below U_E = 35.37 m/s.
  const std::vector<float> speeds = {21, 23, 19, 0, 22, 20, 24, 0, 21, 23};
  write_file(dir / "A/ymax.dat", gumbel_test::ymax_file(speeds, 10, 25.0f, 4.0f));
  write_file(dir / "TSB_Gumbel.tvi", gumbel_test::control_file({{"A", "A\\ymax.dat"}}));
  ASSERT_EQ(run_program(engine_path("TSB_Gumbel"), {dir / "TSB_Gumbel.tvi"}, dir.path()).exit_code,
            0);
  SiteInput mcp;
  mcp.file = "A_ModifiedGumbel.csv";
  mcp.average_e = 25;
  mcp.sigma_e = 4;
  for (const std::string& row : tg::split_lines(read_file(dir / mcp.file))) {
    const auto v = fields(row);
    if (v.size() == 10 && v[1] == "50.0000000") mcp.u_t = std::stof(v[2]);
  }
  ASSERT_GT(mcp.u_t, 0.0f);

  // MCS on 200 simulated years of a seasonal-dominated site.
  const GeneratedSite g = {"seasonal-dominated", 200, 0, 15.0, 3.0, 25.0, 4.0};
  write_file(dir / "s.csv", simulated_table(g, typhoon_sample(g)));
  SiteInput mcs;
  mcs.file = "s.csv";
  mcs.n_t = 200;
  mcs.u_t = float(Law{0, g.t_mean, g.t_sigma}.quantile(0.98));
  mcs.u_e = float(Law{0, g.e_mean, g.e_sigma}.quantile(0.98));
  mcs.theta_e = 295;

  for (int kind : {2, 1}) {
    SCOPED_TRACE(kind == 1 ? "MCS" : "MCP");
    write_file(dir / "r.tvi", control_file(kind, {kind == 1 ? mcs : mcp}));
    const RunResult r = run(dir / "r.tvi", dir.path());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto lines = tg::split_lines(read_file(dir / "r_result.dat"));
    ASSERT_EQ(lines.size(), 9u);
    const float u_c = check_row(lines[7]);
    const float u_e = std::stof(fields(lines[7])[15]);
    if (kind == 2) {
      // The exact quantile of the fitted laws, computed independently.
      const double exact = composed_quantile(typhoon_law(speeds, 10), Law{0, 25.0, 4.0}, 0.98);
      EXPECT_NEAR(u_c, exact, 2e-4);
      EXPECT_GT(u_c, u_e);
      EXPECT_THAT(lines[8],
                  ::testing::StartsWith("! Note: site 1 [S1]: the composition table ends"));
      EXPECT_THAT(r.output, ::testing::Not(::testing::HasSubstr("Warning")));
    } else {
      // The exact quantile of the laws the simulated years follow lies
      // between the lower bound and the speed of the last row's F_T.
      const double exact =
          composed_quantile(Law{0, g.t_mean, g.t_sigma}, Law{0, g.e_mean, g.e_sigma}, 0.98);
      EXPECT_NEAR(u_c, mcs.u_e, 1e-4);
      EXPECT_LE(u_c, exact);
      const std::string at_most = "which is at most ";
      const auto at = lines[8].find(at_most);
      ASSERT_NE(at, std::string::npos) << lines[8];
      EXPECT_GE(std::stod(lines[8].substr(at + at_most.size())), exact - 1e-3);
      EXPECT_THAT(lines[8], ::testing::HasSubstr("U_C is a lower bound of the composed speed"));
      EXPECT_THAT(lines[8], ::testing::Not(::testing::HasSubstr("disagree")));
    }
  }
}

}  // namespace
