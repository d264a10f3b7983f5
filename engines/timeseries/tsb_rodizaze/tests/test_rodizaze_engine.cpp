// TSB_RodizAze run as a program: MCP on TSB_Gumbel's table, MCS on a
// composition table, the result layout, and every failure code.
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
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
  write_file(dir / "A/ymax.dat",
             gumbel_test::ymax_file({30, 20, 0, 27, 22, 40, 25, 0, 35, 33}, 10));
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

  // Expected values by an independent single-precision computation from the
  // Gumbel table: the composed speed is the u of the last row whose F_C does
  // not exceed F_T at U_T.
  const auto csv = tg::split_lines(read_file(dir / "A_ModifiedGumbel.csv"));
  float th = 0, u_c = 0;
  std::vector<std::vector<float>> rows;
  for (std::size_t i = 5; i < csv.size(); ++i) {
    std::vector<float> v;
    for (const std::string& f : fields(csv[i])) {
      float x = 0;
      ASSERT_TRUE(tg::parse_float(f, x)) << f;
      v.push_back(x);
    }
    rows.push_back(v);
  }
  th = rows[0][4];
  for (std::size_t j = rows.size(); j-- > 0;)
    if (s.u_t >= rows[j][2]) {
      th = rows[j][4];
      break;
    }
  for (std::size_t j = rows.size(); j-- > 0;)
    if (th >= rows[j][8]) {
      u_c = rows[j][2];
      break;
    }
  EXPECT_EQ(th, 0.98f);
  const float y = 3.9019396f;
  const float u_e = 18.5f + 3.25f * (y - 0.5772157f) / 1.2825499f;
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
  EXPECT_EQ(v[3], f7(u_c + sigma_c));
  EXPECT_EQ(v[4], f7(sigma_c));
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
  EXPECT_EQ(v[19], f7(alpha));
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
    "4, 20, 31, 120, 0.95, 2.97, 0.999, 6.9, 0.949, 2.95",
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
  b.u_e = 30;  // U_C = U_T = U_E: the weight has a zero denominator
  write_file(dir / "TSB_RodizAze_MCS.tvi", control_file(1, {a, b}, "2.0"));
  const RunResult r = run(dir / "TSB_RodizAze_MCS.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("Warning: Alpha has a zero denominator"), std::string::npos);
  const auto lines = tg::split_lines(read_file(dir / "TSB_RodizAze_MCS_result.dat"));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "! The uncertainty of recurrence wind speed obtained by MCS method");
  // U_T = 30 gives F_T 0.9 (row 3); the last row with F_C <= 0.9 is row 3:
  // U_C = 30 at 110 degrees. Within +-1 m/s only row 4 (31 m/s, 120 degrees)
  // joins: the mean direction of 110 and 120 is 115.
  const auto v = fields(lines[7]);
  ASSERT_EQ(v.size(), 20u);
  EXPECT_NEAR(std::stof(v[5]), 115.0f, 1e-4f);
  EXPECT_EQ(v[19], "0.0000000");  // (30 - 30) / ((30 - 30) + (30 - 25))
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
  nan_rows[3] = "4, 20, 31, 120, 0.95, 2.97, 0.999, 6.9, 0.949, NaN";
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
      {"calc kind 3", control_file(3, {a}), composition(5, kRows), 2, "file read error!!.*r.tvi"},
      {"calc kind 0", control_file(0, {a}), composition(5, kRows), 2, "file read error!!.*r.tvi"},
      {"site count above 1000", too_many, composition(5, kRows), 2, "file read error!!.*r.tvi"},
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

}  // namespace
