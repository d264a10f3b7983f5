// GaleWsr run as a program on control files as the GUI writes them.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"

namespace {

using tg::testing::engine_path;
using tg::testing::read_file;
using tg::testing::run_program;
using tg::testing::RunResult;
using tg::testing::TempDir;
using tg::testing::write_file;

// The tests rely on the split adding no empty string at the end: one site gives 8 lines, and
// back() is then the row of the last site.
std::vector<std::string> lines_of(const std::string& text) { return tg::split_lines(text); }

// One labelled site: component 1 holds an estimate, component 2 has N = 0. Tests change a value by
// appending another assignment of the same key, which works because the later assignment in the
// group wins. The text ends in a newline so that such lines can follow it directly.
const char* kSite1 =
    "!\n"
    "tu_site(1).label = 'Site A'\n"
    "tu_site(1).component(1).N = 47\n"
    "tu_site(1).component(1).Sigma_N = 5\n"
    "tu_site(1).component(1).u = 40\n"
    "tu_site(1).component(1).theta_d = 135\n"
    "tu_site(1).component(2).N = 0\n"
    "tu_site(1).component(2).Sigma_N = 0\n"
    "tu_site(1).component(2).u = 0\n"
    "tu_site(1).component(2).theta_d = 0\n";

std::string wsr_group(const std::string& settings, const std::string& sites) {
  return "! The uncertainty of recurrence wind speed obtained by MCS method\n"
         "&CalucWSR_Parameters\n"
         "ResultPath = '.\\'\n\n"
         "TDB_period = 47,\n"
         "Recurrence_period = 50,\n\n"
         "is_Consider_SigmaP = .true.,\t! consider\n"
         "GammaE = 0.5772156649,\n\n" +
         settings + sites + "/\n";
}

// The control file lies in case/ while the program runs in the folder above. The tests look for
// the result in case/, so a ResultPath of '.\' has to be taken from the control file's folder, not
// from the working folder.
RunResult run(TempDir& dir, const std::string& control) {
  write_file(dir / "case/GaleWsr.tvi", control);
  return run_program(engine_path("GaleWsr"), {dir / "case/GaleWsr.tvi"}, dir.path());
}

// The row of kSite1 for R = 50: site, R, Y, direction and relative database error, then seven
// fields per component. With d = Y - GammaE = 3.3247, SIGMA_U = 5 sqrt((1 + 0.885 d + 0.6687 d^2)
// / 47) = 5 sqrt(11.334 / 47) = 2.4554. SIGMA_P = 0.0310221 x 40 = 1.2409, and the plain sum of
// both, 3.6962, is added to U = 40. Component 2 has no sample and zero inputs, hence its zeros.
const char* kRow1 =
    "         1,         50,       3.9019396,     135.0000000,       0.0310221,"
    "      43.6962357,      40.0000000,         47,       5.0000000,       2.4553511,"
    "       1.2408826,       3.6962337,"
    "       0.0000000,       0.0000000,          0,       0.0000000,       0.0000000,"
    "       0.0000000,       0.0000000";

TEST(GaleWsrEngine, ControlFileAsTheGuiWritesIt) {
  TempDir dir;
  // This setting carries a trailing comma, a tab and a comment, so the run also covers how the
  // reader skips them.
  const RunResult r = run(dir, wsr_group("tu_site_num = 1,\t! [max. 1000]\n", kSite1));
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find(" GaleWsr start\n"), std::string::npos) << r.output;
  // F = 1 - 1/50 = 0.98 and Y = -ln(-ln 0.98) = 3.90194. The console shows five decimals, the
  // result file seven.
  EXPECT_NE(r.output.find("\nF=   0.98000, Y=   3.90194\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" GaleWsr end\n"), std::string::npos) << r.output;
  const auto lines = lines_of(read_file(dir / "case/GaleWsr_result.dat"));
  // Seven header lines and one row. A fatal check, because the lines below index up to lines[7].
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "! The uncertainty of recurrence wind speed obtained by MCS method");
  EXPECT_EQ(lines[3], "! F =       0.9800000");
  EXPECT_EQ(lines[5], "! site_num =     1");
  EXPECT_EQ(lines[7], kRow1);
}

TEST(GaleWsrEngine, GroupsInEitherOrder) {
  TempDir dir;
  // GENERAL after the engine's group.
  const RunResult r =
      run(dir, wsr_group("tu_site_num = 1\n", kSite1) + "&General\nis_pause = .false.\n/\n");
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(lines_of(read_file(dir / "case/GaleWsr_result.dat")).back(), kRow1);

  // A second folder, so that the result of the first run cannot satisfy the check of the second.
  TempDir dir2;
  const RunResult r2 =
      run(dir2, "&General\nstation_id = 101\n/\n" + wsr_group("tu_site_num = 1\n", kSite1));
  ASSERT_EQ(r2.exit_code, 0) << r2.output;
  EXPECT_EQ(lines_of(read_file(dir2 / "case/GaleWsr_result.dat")).back(), kRow1);
}

// Every failure leaves the result file of an earlier run as it was, and names
// the key (or the folder) it comes from.
TEST(GaleWsrEngine, Failures) {
  struct Case {
    const char* name;
    // An empty text selects the case in which a folder takes the place of the control file.
    std::string control;
    int exit_code;
    // Searched as a plain substring, so the parentheses and percent signs of the keys need no
    // escaping.
    const char* text;
  };
  const std::string ok_sites = "tu_site_num = 1\n";
  // Most cases append one assignment that overrides a valid value, so that only this key can cause
  // the stop. Code 1 goes with a file or folder that cannot be found, code 2 with content that is
  // refused. For the field overflow, 9e6 itself prints as 9000000.0000000, exactly 15 characters,
  // but its error of about 21424950 needs 16; the stop therefore names SIGMA_U and not SIGMA_N. A
  // GammaE of 1e30 is squared beyond single precision, which gives the inf in its message.
  const Case cases[] = {
      {"missing group", "&General\n/\n", 2, "file read error!! ecode=(-1)"},
      {"control file is a folder", "", 1, "Cannot find file or folder!!"},
      {"return period of one year", wsr_group(ok_sites + "Recurrence_period = 1\n", kSite1), 2,
       "GaleWsr.tvi: RECURRENCE_PERIOD = 1: must be above 1"},
      {"return period of zero", wsr_group(ok_sites + "Recurrence_period = 0\n", kSite1), 2,
       "RECURRENCE_PERIOD = 0: must be above 1"},
      // 1 - 1/R rounds to 1 in single precision: Y would be infinite.
      {"return period too long", wsr_group(ok_sites + "Recurrence_period = 2147483647\n", kSite1),
       2, "RECURRENCE_PERIOD = 2147483647: must be above 1 and give a finite reduced variate"},
      {"negative database length", wsr_group(ok_sites + "TDB_period = -500\n", kSite1), 2,
       "GaleWsr.tvi: TDB_PERIOD = -500: must be at least 1"},
      {"database length of zero", wsr_group(ok_sites + "TDB_period = 0\n", kSite1), 2,
       "TDB_PERIOD = 0: must be at least 1"},
      {"negative site count", wsr_group("tu_site_num = -1\n", kSite1), 2,
       "GaleWsr.tvi: TU_SITE_NUM = -1: must be 0 to 1000"},
      {"more sites than the table holds", wsr_group("tu_site_num = 1001\n", kSite1), 2,
       "TU_SITE_NUM = 1001: must be 0 to 1000"},
      {"more sites than given", wsr_group("tu_site_num = 2\n", kSite1), 2,
       "TU_SITE(2): no label and no component with N of at least 1 (site not given?)"},
      {"negative sample size",
       wsr_group(ok_sites, std::string(kSite1) + "tu_site(1).component(2).N = -3\n"), 2,
       "TU_SITE(1)%COMPONENT(2)%N = -3: a sample size is at least 0"},
      {"no label and no sample",
       wsr_group(ok_sites,
                 std::string(kSite1) + "tu_site(1).component(1).N = 0\ntu_site(1).label = ''\n"),
       2, "TU_SITE(1): no label and no component with N of at least 1"},
      {"huge GammaE", wsr_group(ok_sites + "GammaE = 1e30\n", kSite1), 2,
       "TU_SITE(1)%COMPONENT(1)%SIGMA_U = inf does not fit its field (from SIGMA_N, N and GAMMAE)"},
      {"huge Sigma_N",
       wsr_group(ok_sites, std::string(kSite1) + "tu_site(1).component(1).Sigma_N = 1e30\n"), 2,
       "TU_SITE(1)%COMPONENT(1)%SIGMA_N = 1e+30 does not fit its field"},
      {"Sigma_N whose error overflows the field",
       wsr_group(ok_sites,
                 std::string(kSite1) +
                     "tu_site(1).component(1).Sigma_N = 9e6\ntu_site(1).component(1).N = 2\n"),
       2, "TU_SITE(1)%COMPONENT(1)%SIGMA_U = 21424"},  // 9e6 sqrt(11.334 / 2)
      {"huge u", wsr_group(ok_sites, std::string(kSite1) + "tu_site(1).component(1).u = 1e30\n"), 2,
       "TU_SITE(1)%COMPONENT(1)%U = 1e+30 does not fit its field"},
      {"huge direction",
       wsr_group(ok_sites, std::string(kSite1) + "tu_site(1).component(1).theta_d = 1e30\n"), 2,
       "TU_SITE(1)%COMPONENT(1)%THETA_D = 1e+30: a direction is -360 to 360 degrees"},
      {"direction beyond a turn",
       wsr_group(ok_sites, std::string(kSite1) + "tu_site(1).component(2).theta_d = 99999\n"), 2,
       "GaleWsr.tvi: TU_SITE(1)%COMPONENT(2)%THETA_D = 99999: a direction is -360 to 360"},
      {"negative Sigma_N",
       wsr_group(ok_sites, std::string(kSite1) + "tu_site(1).component(1).Sigma_N = -7\n"), 2,
       "GaleWsr.tvi: TU_SITE(1)%COMPONENT(1)%SIGMA_N = -7: a standard deviation is at least 0"},
      {"negative u", wsr_group(ok_sites, std::string(kSite1) + "tu_site(1).component(1).u = -44\n"),
       2, "GaleWsr.tvi: TU_SITE(1)%COMPONENT(1)%U = -44: a wind speed is at least 0"},
      {"sample longer than any simulation",
       wsr_group(ok_sites, std::string(kSite1) + "tu_site(1).component(2).N = 2147483647\n"), 2,
       "GaleWsr.tvi: TU_SITE(1)%COMPONENT(2)%N = 2147483647: a sample size is 0 (no estimate) or "
       "1 to 99999"},
      // A malformed value names its line and key.
      {"real for an integer", wsr_group(ok_sites + "Recurrence_period = 50.0\n", kSite1), 2,
       "GaleWsr.tvi, line 12, key RECURRENCE_PERIOD: '50.0' is a real where an integer belongs]"},
      {"site index beyond the table", wsr_group(ok_sites, "tu_site(1001).label = 'x'\n"), 2,
       "file read error!!"},
      {"blank result path names no folder", wsr_group(ok_sites + "ResultPath = ''\n", kSite1), 1,
       "Cannot find file or folder!!\n"},
      {"missing result folder", wsr_group(ok_sites + "ResultPath = 'nowhere'\n", kSite1), 1,
       "nowhere/]"},
  };
  const std::string earlier = "result of an earlier run\n";
  for (const Case& c : cases) {
    TempDir dir;
    // Written before the run; it also creates case/, so the failing run finds a result it could
    // damage.
    write_file(dir / "case/GaleWsr_result.dat", earlier);
    RunResult r;
    if (c.control.empty()) {
      // Writing a file below GaleWsr.tvi makes that name a folder.
      write_file(dir / "case/GaleWsr.tvi/x", "");
      r = run_program(engine_path("GaleWsr"), {dir / "case/GaleWsr.tvi"}, dir.path());
    } else {
      r = run(dir, c.control);
    }
    // EXPECT and not ASSERT, so that one failing case does not hide the ones after it.
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name << "\n" << r.output;
    EXPECT_NE(r.output.find(c.text), std::string::npos) << c.name << "\n" << r.output;
    EXPECT_EQ(read_file(dir / "case/GaleWsr_result.dat"), earlier) << c.name;
  }
}

// Odd values the computation allows run, and their result holds no NaN,
// infinity or asterisk field.
TEST(GaleWsrEngine, OddButValidValuesGiveFiniteFields) {
  const std::string site = kSite1;
  // In the first case 1/R = 3.3e-8 is just over half the single-precision step below 1 (6.0e-8),
  // so F becomes 1 - 2^-24 and Y = 24 ln 2 = 16.6. With a TDB_period of 2147483647 the exponential
  // vanishes and the relative error is 0.031; with 1 year it is 0.031 + 0.004 e^4 = 0.249. The
  // limits of N and of the direction belong to the allowed range.
  const std::string cases[] = {
      // 1 - 1/R is still below 1 in single precision: Y = 16.6.
      wsr_group("tu_site_num = 1\nRecurrence_period = 30000000\n", site),
      wsr_group("tu_site_num = 1\nGammaE = -1000\nTDB_period = 1\n", site),
      wsr_group("tu_site_num = 1\nTDB_period = 2147483647\n", site),
      // The edges of the sample size and the direction.
      wsr_group("tu_site_num = 1\n", site + "tu_site(1).component(1).N = 2\n"
                                            "tu_site(1).component(2).N = 99999\n"
                                            "tu_site(1).component(1).theta_d = -360\n"
                                            "tu_site(1).component(2).theta_d = 360\n"),
      // Only component 2 holds an estimate.
      wsr_group("tu_site_num = 1\n",
                site + "tu_site(1).component(1).N = 0\ntu_site(1).component(2).N = 10\n"),
      // A labelled site without any estimate: its inputs and zeros.
      wsr_group("tu_site_num = 1\n", site + "tu_site(1).component(1).N = 0\n"),
  };
  for (const std::string& control : cases) {
    TempDir dir;
    const RunResult r = run(dir, control);
    ASSERT_EQ(r.exit_code, 0) << control << r.output;
    const std::string result = read_file(dir / "case/GaleWsr_result.dat");
    EXPECT_EQ(lines_of(result).size(), 8u);
    // The whole text is searched, header included, so no header line may contain one of these
    // strings.
    for (const char* bad : {"nan", "inf", "NaN", "Inf", "*"})
      EXPECT_EQ(result.find(bad), std::string::npos) << result;
  }
}

// A GENERAL that is there but does not read is no failure: the run goes on
// and the console says which entry was ignored.
TEST(GaleWsrEngine, UnreadableGeneralIsIgnored) {
  // Valid on its own, so a stop could come only from the GENERAL group put before or after it.
  const std::string group = wsr_group("tu_site_num = 1\n", kSite1);
  const struct {
    std::string control;
    const char* note;
  } cases[] = {
      {"&General\nstation_id = abc\n/\n" + group,
       "GENERAL not read, ignored [{D}case/GaleWsr.tvi, line 2, key STATION_ID: 'abc' is not an "
       "integer]"},
      {group + "&General\nis_pause = maybe\n/\n", "key IS_PAUSE: 'maybe' is not a logical value"},
      {"&General\nno_such_key = 1\n/\n" + group,
       "line 2, key NO_SUCH_KEY: no such key in &GENERAL"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const RunResult r = run(dir, c.control);
    ASSERT_EQ(r.exit_code, 0) << c.control << r.output;
    // {D} marks where the path of the temporary folder belongs, which is known only at run time.
    // The other notes have no {D} and are searched as they stand.
    std::string note = c.note;
    if (const auto at = note.find("{D}"); at != std::string::npos) note.replace(at, 3, dir.path());
    EXPECT_NE(r.output.find(note), std::string::npos) << r.output;
    // The ignored group must leave the computed row untouched.
    EXPECT_EQ(lines_of(read_file(dir / "case/GaleWsr_result.dat")).back(), kRow1);
  }
}

// No site: the seven header lines only. One annual maximum: the quantile
// variance is SIGMA_N^2 (1 + 0.885 d + 0.6687 d^2), 47 times that of N = 47
// (6.0287495), so SIGMA_U = sqrt(283.3512) = 16.8330.
TEST(GaleWsrEngine, NoSiteAndOneAnnualMaximum) {
  // A site count of 0 is valid even without any TU_SITE key, since only sites up to TU_SITE_NUM
  // are checked.
  TempDir dir;
  ASSERT_EQ(run(dir, wsr_group("tu_site_num = 0\n", "")).exit_code, 0);
  const auto header = lines_of(read_file(dir / "case/GaleWsr_result.dat"));
  ASSERT_EQ(header.size(), 7u);
  EXPECT_EQ(header[5], "! site_num =     0");

  TempDir one;
  const RunResult r = run(
      one, wsr_group("tu_site_num = 1\n", std::string(kSite1) + "tu_site(1).component(1).N = 1\n"));
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::string row = lines_of(read_file(one / "case/GaleWsr_result.dat")).back();
  // Matches N, SIGMA_N and the start of SIGMA_U together, so that 16.83 cannot be found in another
  // column.
  EXPECT_NE(row.find(",          1,       5.0000000,      16.83"), std::string::npos) << row;
}

// Without an argument the program takes GaleWsr.tvi from the folder it runs in and puts the result
// beside it. The output must not mention getarg, so the absent argument is no error.
TEST(GaleWsrEngine, DefaultControlFileInTheCurrentFolder) {
  TempDir dir;
  write_file(dir / "GaleWsr.tvi", wsr_group("tu_site_num = 1\n", kSite1));
  const RunResult r = run_program(engine_path("GaleWsr"), {}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output.find("getarg"), std::string::npos);
  EXPECT_EQ(lines_of(read_file(dir / "GaleWsr_result.dat")).back(), kRow1);
}

}  // namespace
