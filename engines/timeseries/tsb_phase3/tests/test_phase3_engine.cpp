// TSB_Phase3 run as a program on the control file BlendDesk3 writes, then the
// whole sequence of BlendDesk3: Phase3, Gumbel, RodizAze MCS and MCP.
#include <cmath>
#include <string>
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

// A sorted simulation result of L years: the header, then row i with column
// c (1..13) = speed(i) + c for odd c (speeds), 10 i + c for even c
// (directions), then i, F = i / (L + 1) and Y = -ln(-ln F).
std::string simulation_result(int L) {
  // The first line is a header, which the engine steps over before it reads rows. With L = 0 the
  // loop adds nothing and the file is that header alone, the case the header-only test needs.
  std::string out =
      "      ymxg,   ymxgdir,   ymxgAve, ymxgAve_d,       ymx,    ymxdir,    ymxAve, ymxAvedir,"
      "   con_ymx, conymxdir, conymxAve, conymxA_d,      Peak,         N,           F,        "
      "   Y\n";
  // Speeds, directions, N, F and Y all grow with i, so the rows meet the ascending order the
  // engine demands. L has to stay at 34 or below: column 12 is 10 i + 12, which is 352 on row 34
  // but 362 on row 35, outside the accepted 0 to 360 degrees.
  for (int i = 1; i <= L; ++i) {
    std::string row;
    for (int c = 1; c <= 13; ++c) {
      // Each column gets its own value, so a table built from the wrong pair shows at once. Row 1
      // holds 12.50, 12.00, 14.50, 14.00 and so on, up to 22.50 and 22.00 in columns 11 and 12 and
      // 24.50 for the peak.
      const double v = c % 2 == 1 ? 10.0 + 1.5 * i + c : 10.0 * i + c;
      row += fmt::format("{}{:10.2f}", c == 1 ? "" : ",", v);
    }
    // Dividing by L + 1 keeps F strictly between 0 and 1, so both logarithms of Y are finite and
    // the engine's 1 / (1 - F) has no zero divisor. With L = 3 the rows get 0.25, 0.5 and 0.75.
    const double F = double(i) / (L + 1);
    // The fixed widths matter beyond looks: the refusal cases find a value by its padded text,
    // such as five blanks and 22.50, and put another of equal width in its place.
    out += row + fmt::format(",{:10d},{:12.8f},{:12.8f}\n", i, F, -std::log(-std::log(F)));
  }
  return out;
}

// The names as they stand in the control file. They are relative: the engine moves into the output
// folder before it opens them.
struct Site {
  std::string ymax, simulation, output;
};

// CompositionCyclone.tvi as BlendDesk3 writes it.
std::string control_file(const std::vector<Site>& sites, int u_kind = 6,
                         const std::string& folder = ".\\") {
  // Group and key names are in mixed case here while the engine registers them in capitals, so
  // each run also relies on matching that ignores case.
  std::string out = "! Composition\n&nml_TSB_Phase3\nDescription = 'case'\n\n";
  out += fmt::format("u_kind = {}\t! kind\n\nsite_num = {}\n", u_kind, sites.size());
  for (std::size_t i = 0; i < sites.size(); ++i) {
    // Site indices in the control file start at 1, so sites[0] becomes site_info(1), and the label
    // S1 carries the same number into the failure messages.
    const std::string k = fmt::format("site_info({})", i + 1);
    out += k + ".label = 'S" + std::to_string(i + 1) + "'\n";
    out += k + ".ymax_file = '" + sites[i].ymax + "'\t! ymax\n";
    out += k + ".simulation_result_file = '" + sites[i].simulation + "'\t! sim\n";
    out += k + ".output_file = '" + sites[i].output + "'\t! out\n";
  }
  out += "\nRecurrence_period = 50\nIsConsideration = .true.\n\n";
  out += "typhoon_case_file = 'case.tvc'\t! case\noutput_folder = '" + folder + "'\t! folder\n/\n";
  return out;
}

// The control file is the program's single argument and cwd its working folder, which is what the
// default output folder ".\\" refers to.
RunResult run(const std::string& engine, const std::string& control, const std::string& cwd) {
  return run_program(engine_path(engine), {control}, cwd);
}

TEST(Phase3Engine, ComposesTheChosenPairAndFeedsTheWholeSequence) {
  TempDir dir;
  const int L = 20;
  // The ten years here and the twenty simulated rows differ on purpose of the format: the two
  // inputs are not matched row by row, since the composition takes just the seasonal mean and
  // deviation from ymax.dat.
  write_file(dir / "A/ymax.dat",
             gumbel_test::ymax_file({30, 20, 0, 27, 22, 40, 25, 0, 35, 33}, 10));
  write_file(dir / "A/A_result_ymxV_S.txt", simulation_result(L));
  write_file(dir / "CompositionCyclone.tvi",
             control_file({{"A\\ymax.dat", "A\\A_result_ymxV_S.txt", "A_Phase3.csv"}}));
  const RunResult r = run("TSB_Phase3", dir / "CompositionCyclone.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("Phase3_main end."), std::string::npos);

  const auto t = tg::split_lines(read_file(dir / "A_Phase3.csv"));
  // Two heading lines and one line per simulated row: 22 for L = 20.
  ASSERT_EQ(t.size(), std::size_t(L + 2));
  EXPECT_EQ(t[0], "! data_num =           20");
  EXPECT_EQ(t[1], "! n, R, u, theta, F_T, Y_T, F_E, Y_E, F_C, Y_C");
  // Expected rows by an independent single-precision computation: U_KIND 6
  // takes columns 11 and 12; the seasonal Gumbel has mean 18.5, sigma 3.25.
  for (int i = 1; i <= L; ++i) {
    // U_KIND 6 selects v[10] and v[11] in the engine, counted from 0. Row 1 therefore has u = 22.5
    // and theta = 22.
    const float u = 10.0f + 1.5f * float(i) + 11.0f;
    const float theta = 10.0f * float(i) + 12.0f;
    float F = 0, Y = 0;
    // F and Y are parsed back from their eight-decimal text because the engine sees just that
    // text. Taken straight from the double, they could differ in the last digits that the exact
    // comparison below looks at.
    ASSERT_TRUE(tg::parse_float(fmt::format("{:.8f}", double(i) / (L + 1)), F));
    ASSERT_TRUE(
        tg::parse_float(fmt::format("{:.8f}", -std::log(-std::log(double(i) / (L + 1)))), Y));
    // The return period in years: the last row has F = 20/21, which gives R close to 21.
    const float R = 1.0f / (1.0f - F);
    // The Gumbel reduced variate from mean and standard deviation. Row 1: (22.5 - 18.5) *
    // 1.2825499 / 3.25 + 0.5772157 is about 2.1557, which gives f_e of about 0.8906 on the next
    // line.
    const float y_e = (u - 18.5f) * 1.2825499f / 3.25f + 0.5772157f;
    // Mathematically this is exp(-exp(-y_e)). Keep the form and the float type: another order of
    // operations rounds differently, and seven printed decimals can show it.
    const float f_e = 1.0f / std::exp(1.0f / std::exp(y_e));
    // The year's maximum stays below u when both the seasonal and the typhoon maximum do, so the
    // probabilities multiply. Row 1: 0.8906 * 0.0476 is about 0.0424.
    const float f_c = f_e * F;
    const float y_c = -std::log(-std::log(f_c));
    // Row i stands at t[i + 1], after the two heading lines. The whole line is compared as text,
    // so widths and separators are checked along with the numbers.
    EXPECT_EQ(t[std::size_t(i + 1)],
              fmt::format("{:12d}, {:15.7f}, {:15.7f}, {:15.7f}, {:15.7f}, {:15.7f}, {:15.7f}, "
                          "{:15.7f}, {:15.7f}, {:15.7f}",
                          i, R, u, theta, F, Y, f_e, y_e, f_c, y_c));
  }

  // Then TSB_Gumbel and both RodizAze runs, as BlendDesk3 runs them.
  write_file(dir / "TSB_Gumbel.tvi", gumbel_test::control_file({{"A", "A\\ymax.dat"}}));
  ASSERT_EQ(run("TSB_Gumbel", dir / "TSB_Gumbel.tvi", dir.path()).exit_code, 0);
  // Kind 1 reads the table just written by Phase3. Kind 2 reads A_ModifiedGumbel.csv, which this
  // test does not write itself, so TSB_Gumbel has to run first.
  for (const auto& [kind, table] : {std::pair{1, "A_Phase3.csv"}, {2, "A_ModifiedGumbel.csv"}}) {
    // Both kinds start the same engine. The name appears only in the control file's name, and the
    // result file is expected to take it over.
    const std::string name = kind == 1 ? "TSB_RodizAze_MCS" : "TSB_RodizAze_MCP";
    write_file(dir / (name + ".tvi"),
               fmt::format("&RodizAze_Parameters\nResultPath = '.\\'\n\ncalc_kind = {},\n"
                           "tu_site_num = 1,\n!\ntu_site(1).label = 'A'\n"
                           "tu_site(1).composition_result_file = '{}'\n"
                           "tu_site(1).component(1).N = 47\ntu_site(1).component(1).u = 40.0\n"
                           "tu_site(1).component(1).Sigma_N = 5.0\n"
                           "tu_site(1).component(2).N = 47\ntu_site(1).component(2).u = 25.0\n"
                           "tu_site(1).component(2).Sigma_N = 3.25\n"
                           "tu_site(1).component(2).average_v = 18.5\n/\n",
                           kind, table));
    const RunResult z = run("TSB_RodizAze", dir / (name + ".tvi"), dir.path());
    EXPECT_EQ(z.exit_code, 0) << z.output;
    EXPECT_EQ(tg::split_lines(read_file(dir / (name + "_result.dat"))).size(), 8u) << name;
  }
}

TEST(Phase3Engine, HeaderOnlyResultStopsAndBlankLinesAreSkipped) {
  TempDir dir;
  write_file(dir / "ymax.dat", gumbel_test::ymax_file({30}, 1));
  write_file(dir / "empty.txt", simulation_result(0));
  // The extra line end makes a blank third line after the two rows; it must count neither as a row
  // nor as a damaged one.
  write_file(dir / "blank.txt", simulation_result(2) + "\n");
  write_file(dir / "c.tvi", control_file({{"ymax.dat", "empty.txt", "e.csv"}}));
  RunResult r = run("TSB_Phase3", dir / "c.tvi", dir.path());
  EXPECT_EQ(r.exit_code, 2) << r.output;
  // The line given is the last one read, here the header.
  EXPECT_THAT(r.output, ::testing::ContainsRegex("file read error!!.*empty.txt, line 1"));
  EXPECT_FALSE(exists(dir / "e.csv"));
  write_file(dir / "c.tvi", control_file({{"ymax.dat", "blank.txt", "b.csv"}}));
  r = run("TSB_Phase3", dir / "c.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const auto b = tg::split_lines(read_file(dir / "b.csv"));
  // Two headings and two rows: the blank line added none.
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[0], "! data_num =            2");
}

TEST(Phase3Engine, SiteFailuresComposeTheGoodSitesAndRemoveTheFailedSitesTables) {
  TempDir dir;
  write_file(dir / "ymax.dat", gumbel_test::ymax_file({30}, 1));
  write_file(dir / "bad_ymax.dat", "&ymax_parameter\nno_such_key = 1\n/\n");
  write_file(dir / "sim.txt", simulation_result(3));
  // Tables of an earlier run, of failing and of good sites.
  for (const char* name : {"1.csv", "2.csv", "3.csv", "4.csv", "5.csv"})
    write_file(dir / name, "stale");
  // Sites 1, 3 and 4 fail in three ways: no ymax file, an unknown key in its group, no simulation
  // file. The good sites 2 and 5 lie between and after them, so the run has to go on past a
  // failure.
  write_file(dir / "c.tvi", control_file({{"missing_ymax.dat", "sim.txt", "1.csv"},
                                          {"ymax.dat", "sim.txt", "2.csv"},
                                          {"bad_ymax.dat", "sim.txt", "3.csv"},
                                          {"ymax.dat", "missing_sim.txt", "4.csv"},
                                          {"ymax.dat", "sim.txt", "5.csv"}}));
  const RunResult r = run("TSB_Phase3", dir / "c.tvi", dir.path());
  // The first failure decides the exit code and names its file.
  EXPECT_EQ(r.exit_code, 1) << r.output;
  // Site 1 fails with code 1 and site 3 with code 2; the exit code of 1 above belongs to the
  // earlier one.
  EXPECT_THAT(r.output, ::testing::ContainsRegex(
                            "Cannot find file or folder!! \\[.*missing_ymax.dat\\] ecode=\\(1\\)"));
  EXPECT_THAT(r.output,
              ::testing::ContainsRegex("file read error!! \\[.*bad_ymax.dat\\] ecode=\\(2\\)"));
  EXPECT_THAT(r.output, ::testing::ContainsRegex("missing_sim.txt\\] ecode=\\(1\\)"));
  // Every failing site is named; the good sites' tables are replaced whole,
  // the failed sites' earlier tables are gone.
  EXPECT_THAT(r.output, ::testing::HasSubstr("3 of 5 sites failed:"));
  for (const char* site : {"site 1 \\[S1\\]: no table written; its earlier table 1.csv is removed",
                           "site 3 \\[S3\\]: no table written; its earlier table 3.csv is removed",
                           "site 4 \\[S4\\]: no table written; its earlier table 4.csv is removed"})
    EXPECT_THAT(r.output, ::testing::ContainsRegex(site));
  EXPECT_THAT(r.output, ::testing::Not(::testing::HasSubstr("site 2 [S2]:")));
  for (const char* name : {"1.csv", "3.csv", "4.csv"}) EXPECT_FALSE(exists(dir / name)) << name;
  for (const char* name : {"2.csv", "5.csv"}) {
    const auto t = tg::split_lines(read_file(dir / name));
    // Two headings and three rows, where the earlier file held a single word.
    ASSERT_EQ(t.size(), 5u) << name;
    EXPECT_EQ(t[0], "! data_num =            3");
  }
  // Both sites have the same inputs, so their tables must agree to the byte. The engine reuses its
  // row and text storage, which still holds site 2's data when site 5 starts; without clearing,
  // site 5's table would be longer.
  EXPECT_EQ(read_file(dir / "2.csv"), read_file(dir / "5.csv"));
}

// What the readers of the two inputs take, row by row and together: each case
// changes one file of a valid site; a refusal names the file, the line (or
// the key) and the reason, exits 2 and leaves no table.
TEST(Phase3Engine, InputRowsCheckedTogether) {
  const std::string sim = simulation_result(3);
  const std::vector<std::string> rows = tg::split_lines(sim);  // header, rows 1-3
  // Each line gets its line end back, the last one too, so a joined file does not trip the check
  // for a cut last row.
  auto join = [](const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
  };
  auto with_row = [&](std::size_t i, const std::string& row) {
    std::vector<std::string> l = rows;
    l[i] = row;
    return join(l);
  };
  // Changes the first match only, in its own copy. The searched text has to be present: otherwise
  // find returns npos and std::string::replace throws, so a case cannot run on an unchanged file
  // by mistake.
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::string ymax = gumbel_test::ymax_file({30, 20}, 2);
  // Must equal the last data row of the ymax text to the character, because the cut case searches
  // for it. Dropping its final 8 characters removes the 14.0 with its padding and line end.
  const std::string last_ymax_row =
      "2002,  8,  1, 12,  0,  120.0,   20.0, 2002, 1, 1, 0, 10,  295.0,   14.0\n";
  struct Case {
    const char* name;
    std::string simulation, ymax;
    const char* where;   // file and line, or empty for a valid run
    const char* reason;  // regular expression
  };
  const std::vector<Case> cases = {
      {"valid", sim, ymax, "", ""},
      {"no group and no data section: zeros", sim, "! nothing here\n", "", ""},
      {"rows reversed", join({rows[0], rows[3], rows[2], rows[1]}), ymax, "sim.txt, line 2",
       "N = 3 on row 1"},
      {"rows reversed, ranks kept",
       join({rows[0], replace(rows[3], ",         3,", ",         1,"),
             replace(rows[2], ",         2,", ",         2,"),
             replace(rows[1], ",         1,", ",         3,")}),
       ymax, "sim.txt, line 3", "below .* on the row above: the result is sorted ascending"},
      {"negative conymxAve", with_row(1, replace(rows[1], "     22.50", "    -30.00")), ymax,
       "sim.txt, line 2", "conymxAve = -30: a wind speed is not negative"},
      {"direction 400", with_row(1, replace(rows[1], "     22.00", "    400.00")), ymax,
       "sim.txt, line 2", "a direction lies in \\[0, 360\\]"},
      {"F of 1", with_row(3, replace(rows[3], "0.75000000", "1.00000000")), ymax, "sim.txt, line 4",
       "F = 1: a non-exceedance probability"},
      {"last row cut", sim.substr(0, sim.size() - 3), ymax, "sim.txt, line 4",
       "the last row has no line end"},
      {"NaN typhoon speed in ymax", sim, replace(ymax, "   30.0,", "    nan,"), "ymax.dat, line 5",
       ""},
      {"NaN typhoon mean in ymax", sim,
       replace(ymax, "average_v_ty =      29.0000000", "average_v_ty = nan"), "ymax.dat\\]", ""},
      {"ymax cut inside its last row", sim,
       ymax.substr(0, ymax.find(last_ymax_row)) + last_ymax_row.substr(0, last_ymax_row.size() - 8),
       "ymax.dat, line 6", "ends with the file before its \"/\": the file is cut"},
      {"ymax group not closed", sim, ymax.substr(0, ymax.size() - 2), "ymax.dat, line 26",
       "the file is cut"},
      {"ymax rows against ymax_year_num", sim,
       replace(ymax, "ymax_year_num =            2", "ymax_year_num =            3"),
       "ymax.dat, line 7", "YMAX_YEAR_NUM = 3, but the table holds 2 rows"},
      {"negative sigma", sim, replace(ymax, "sigma_u_sw =       3.25", "sigma_u_sw =      -3.25"),
       "ymax.dat, line 19", "SIGMA_U_SW = -3.25: a standard deviation cannot be negative"},
      {"direction above 360", sim, replace(ymax, "theta_sw =     295.0", "theta_sw =     495.0"),
       "ymax.dat, line 20", "THETA_SW = 495: a direction lies in 0 .. 360 degrees"},
      {"typhoon years above the years", sim,
       replace(ymax, "N_non0_sw =            2", "N_non0_sw =            5"), "ymax.dat, line 17",
       "N_NON0_SW = 5: a count of years must lie in 0 .. YMAX_YEAR_NUM = 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case, so a table from a valid run cannot be found by a later one.
    TempDir dir;
    write_file(dir / "ymax.dat", c.ymax);
    write_file(dir / "sim.txt", c.simulation);
    write_file(dir / "c.tvi", control_file({{"ymax.dat", "sim.txt", "o.csv"}}));
    const RunResult r = run("TSB_Phase3", dir / "c.tvi", dir.path());
    if (std::string(c.where).empty()) {
      EXPECT_EQ(r.exit_code, 0) << r.output;
      EXPECT_TRUE(exists(dir / "o.csv"));
      continue;
    }
    EXPECT_EQ(r.exit_code, 2) << r.output;
    // The place is joined into a regular expression, which is why the cases may escape a bracket
    // in it.
    EXPECT_THAT(r.output,
                ::testing::ContainsRegex(std::string("file read error!!.* \\[.*") + c.where));
    // An empty reason matches any output; those cases check just the exit code, the place and the
    // absent table.
    EXPECT_THAT(r.output, ::testing::ContainsRegex(c.reason));
    EXPECT_FALSE(exists(dir / "o.csv"));
  }
}

TEST(Phase3Engine, ControlValuesRefused) {
  struct Case {
    const char* name;
    std::string control;
    int exit_code;
  };
  const std::vector<Site> one = {{"ymax.dat", "sim.txt", "o.csv"}};
  std::string too_many = control_file(one);
  // 12 is the length of the text replaced. 1001 is the first count above the limit; it is refused
  // before any site entry is used, so listing one site is enough.
  too_many.replace(too_many.find("site_num = 1"), 12, "site_num = 1001");
  std::string negative = control_file(one);
  negative.replace(negative.find("site_num = 1"), 12, "site_num = -1");
  // A U_KIND of 7 would select v[12], the peak, as the speed and run past the array for the
  // direction; 0 would start before it. A missing output folder ends with code 1, as something not
  // found, and the refused values with code 2.
  const std::vector<Case> cases = {
      {"u_kind 0", control_file(one, 0), 2},
      {"u_kind 7", control_file(one, 7), 2},
      {"site count above 1000", too_many, 2},
      {"negative site count", negative, 2},
      {"missing output folder", control_file(one, 6, "nowhere\\"), 1},
      {"recurrence period 0",
       [&] {
         std::string t = control_file(one);
         // Refused even though this engine makes no use of the value: anything below 2 years stops
         // the run.
         t.replace(t.find("Recurrence_period = 50"), 22, "Recurrence_period = 0");
         return t;
       }(),
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Both inputs are valid, so a failure can come only from the control file.
    write_file(dir / "ymax.dat", gumbel_test::ymax_file({30}, 1));
    write_file(dir / "sim.txt", simulation_result(3));
    write_file(dir / "c.tvi", c.control);
    const RunResult r = run("TSB_Phase3", dir / "c.tvi", dir.path());
    EXPECT_EQ(r.exit_code, c.exit_code) << r.output;
    EXPECT_FALSE(exists(dir / "o.csv"));
  }
}

}  // namespace
