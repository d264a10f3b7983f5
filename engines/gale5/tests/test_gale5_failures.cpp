// How Gale5 ends on inputs it cannot use: the exit code and the line that
// names what was wrong. Each case changes the small case of gale5_case.h.
#include <algorithm>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "gale5/tests/gale5_case.h"

namespace tg::gale5 {
namespace {

using namespace testcase;
using tg::testing::exists;
using tg::testing::read_file;

// One well-formed row of the time history, from which the cases below cut damaged ones by
// position: the first 5 characters hold the year, and the last 8, line end included, hold the
// typhoon number. Changing a column width here breaks those cuts.
const std::string kHistoryLine =
    "    1, 1,  0.00000E+00,  0.35000E+02,  0.13500E+03,  0.97000E+03,  0.40000E+02,"
    "  0.50000E+02,  0.30000E+02,  0.00000E+00,      1\n";

// One row of the table. Either edit may be null, which means that step is skipped, and every text
// in output must appear somewhere in the console output, in no set order.
struct FailureCase {
  const char* name;
  std::function<void(Case&)> edit_case;            // before the files are written
  std::function<void(const TempDir&)> edit_files;  // after
  int exit_code;
  std::vector<std::string> output;  // texts the console must show
};

std::vector<FailureCase> failure_cases() {
  // Returns an edit that writes the given time history. The text is captured by value because the
  // edit runs after failure_cases has returned, when a reference would dangle.
  const auto history = [](std::string text) {
    return [text](const TempDir& d) { write_file(d / "Result_Part3/o101.txt", text); };
  };
  // With flag 0 the run takes o101.txt as it finds it instead of making it. write_case leaves no
  // such file, so a case using this must write one, unless its absence is the fault being tested.
  const auto flag0 = [](Case& c) { c.timehis_flag = 0; };
  return {
      {"counts file missing",
       nullptr,
       [](const TempDir& d) { std::filesystem::remove(d / "Result_Part3/TyphoonNumber101.txt"); },
       1,
       {"Cannot find file or folder!!", "typhoonNumber101.txt]"}},
      {"fewer counts than years",
       nullptr,
       [](const TempDir& d) { write_file(d / "Result_Part3/TyphoonNumber101.txt", "  0\n  2\n"); },
       2,
       {"file read error!!", "TyphoonNumber101.txt]"}},
      {"count not a number",
       nullptr,
       [](const TempDir& d) {
         write_file(d / "Result_Part3/TyphoonNumber101.txt", "  0\n  x\n  2\n");
       },
       2,
       {"TyphoonNumber101.txt line 2]"}},
      {"station missing, step1",
       nullptr,
       [](const TempDir& d) { std::filesystem::remove(d / "ObsFileT/101"); },
       1,
       {"Cannot find file or folder!!", "ObsFileT/101]"}},
      {"station missing, sites",
       flag0,
       [](const TempDir& d) {
         // The time history is supplied so that the station file is the only input missing.
         write_file(d / "Result_Part3/o101.txt", kHistoryLine);
         std::filesystem::remove(d / "ObsFileT/101");
       },
       1,
       {"ObsFileT/101]"}},
      {"time history missing", flag0, nullptr, 1, {"Cannot find file or folder!!", "o101.txt]"}},
      {"time history unreadable",
       flag0,
       history(kHistoryLine + kHistoryLine + "    1, 1, x\n" + kHistoryLine),
       2,
       {"file read error!!", "o101.txt line 3]"}},
      {"year beyond SIMU_YEAR",
       flag0,
       history(kHistoryLine + "    4" + kHistoryLine.substr(5)),
       2,
       {"o101.txt line 2]"}},
      {"typhoon number above 100",
       flag0,
       history(kHistoryLine.substr(0, kHistoryLine.size() - 8) + "    101\n"),
       2,
       {"o101.txt line 1]"}},
      {"100 typhoons in a year",
       [](Case& c) {
         // One parameter row for each of the 100 typhoons, so the run cannot end earlier with the
         // error for rows that run out.
         c.counts = {0, 100, 0};
         c.typhoons.assign(100, Typhoon{10, 50, 30, 90, 0});  // filled: no records
       },
       nullptr,
       255,
       {"error in tyID definition!Check!"}},
      {"a typhoon in year 100000",
       [](Case& c) {
         // Only the last of the 100000 years has a typhoon, so a single parameter row is enough to
         // reach a six-digit year, and no site is needed.
         c.simu_year = 100000;
         c.counts.assign(100000, 0);
         c.counts.back() = 1;
         c.typhoons.resize(1);
         c.n_site = 0;
       },
       nullptr,
       255,
       {"error in tyID definition!Check!"}},
      {"count above 100 without step1",
       flag0,
       [](const TempDir& d) {
         // The history holds just typhoon 1 of year 1, which is valid, so the error can come only
         // from the count of 101 in year 2.
         write_file(d / "Result_Part3/TyphoonNumber101.txt", "  0\n101\n  0\n");
         write_file(d / "Result_Part3/o101.txt", kHistoryLine);
       },
       255,
       {"error in tyID definition!Check!"}},
      {"parameter rows run out",
       [](Case& c) { c.typhoons.resize(3); },
       nullptr,
       2,
       {"file read error!! ecode=(-1)",
        "drc-af101.txt: the file ends after 3 of the 4 rows the typhoon counts give]"}},
      {"input file type 4",
       [](Case& c) { c.input_file_type = 4; },
       nullptr,
       2,
       {"Wrong selection!", "Gale5.tvi]"}},
      {"design-wind-speed file without &DATA",
       [](Case& c) {
         c.sites[0].ratio_type = 1;
         c.sites[0].ratio_file = "s.tpk";
       },
       [](const TempDir& d) {
         // The header group is complete and closed by its slash. What the reader misses is the
         // data group after it.
         write_file(d / "s.tpk", "&talven_peak\nn_wind_direction = 16\n/\n");
       },
       2,
       {"file read error!!", "s.tpk]"}},
      {"ratio file of 15 rows",
       [](Case& c) {
         c.sites[0].ratio_type = 0;
         c.sites[0].ratio_file = "ratio.txt";
       },
       [](const TempDir& d) {
         const std::string t = ratio_text();
         std::size_t cut = 0;
         for (int i = 0; i < 16; ++i) cut = t.find('\n', cut) + 1;
         write_file(d / "ratio.txt", t.substr(0, cut));
       },
       2,
       {"ratio.txt line 16: the rows end after 15 directions, before 16, without a row that "
        "closes the circle]"}},
      {"roughness length not positive",
       nullptr,
       [](const TempDir& d) {
         // The negative length is put in front of a full set of good rows, so the file is not
         // short as well.
         write_file(d / "rough.txt", "1\t0.05\n2\t-0.1\n" + roughness_text(0.05));
       },
       2,
       {"rough.txt"}},
      {"N_SITE above 1000",
       [](Case& c) { c.n_site = 1001; },
       nullptr,
       2,
       {"file read error!!", "Gale5.tvi, key N_SITE: 1001 is not 0 to 1000 sites]"}},
      {"N_SITE negative",
       [](Case& c) { c.n_site = -2; },
       nullptr,
       2,
       {"Gale5.tvi, key N_SITE: -2 is not 0 to 1000 sites]"}},
      {"SIMU_YEAR negative",
       [](Case& c) { c.simu_year = -1; },
       nullptr,
       2,
       {"Gale5.tvi, key SIMU_YEAR: -1 is below 0]"}},
      {"output file cannot be created",
       [](Case& c) { c.sites[0].output = "no-such-folder/x.txt"; },
       nullptr,
       1,
       {"no-such-folder/x.txt]"}},
  };
}

TEST(Gale5Failures, ExitCodeAndMessage) {
  for (const FailureCase& fc : failure_cases()) {
    SCOPED_TRACE(fc.name);
    TempDir dir;
    Case c;
    // The order matters: edit_case must change the Case before write_case turns it into files, and
    // edit_files must come after, or write_case could put back what it removed or damaged. Calling
    // an empty std::function would throw, hence the null checks.
    if (fc.edit_case) fc.edit_case(c);
    write_case(dir, c);
    if (fc.edit_files) fc.edit_files(dir);
    const auto r = run_gale5(dir, 2);
    EXPECT_EQ(r.exit_code, fc.exit_code) << r.output;
    for (const std::string& text : fc.output)
      EXPECT_NE(r.output.find(text), std::string::npos) << r.output;
  }
}

// A missing counts file stays missing: it is not created empty.
TEST(Gale5Failures, MissingCountsFileNotCreated) {
  TempDir dir;
  write_case(dir, Case{});
  std::filesystem::remove(dir / "Result_Part3/TyphoonNumber101.txt");
  EXPECT_EQ(run_gale5(dir).exit_code, 1);
  EXPECT_FALSE(exists(dir / "Result_Part3/TyphoonNumber101.txt"));
  // The console message spells the name with a small t, so on a case-sensitive file system an
  // accidental creation could appear under either spelling.
  EXPECT_FALSE(exists(dir / "Result_Part3/typhoonNumber101.txt"));
}

// A site whose input is missing stops the run before anything is written:
// the sites before it are not run either, so no result of an earlier run is
// replaced.
TEST(Gale5Failures, AFailingSiteInputStopsTheRunBeforeAnyResult) {
  TempDir dir;
  Case c;
  Site second;
  second.roughness = "missing_rough.txt";
  second.output = "second.txt";
  Site third;
  third.output = "third.txt";
  // The failing site stands between two good ones, so the test covers both a site already passed
  // and one not yet reached.
  c.sites = {Site{}, second, third};
  write_case(dir, c);
  const auto r = run_gale5(dir, 3);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.output.find("missing_rough.txt]"), std::string::npos) << r.output;
  EXPECT_FALSE(exists(dir / "site_result.txt"));
  EXPECT_FALSE(exists(dir / "site_result_tymxV.txt"));
  EXPECT_FALSE(exists(dir / "second.txt"));
  EXPECT_FALSE(exists(dir / "third.txt"));
  // The time history is absent too, so the site inputs are checked before step1 writes its result.
  EXPECT_FALSE(exists(dir / "Result_Part3/o101.txt"));
}

// More lines in the counts file than years are not read.
TEST(Gale5Failures, ExtraCountLinesIgnored) {
  TempDir dir;
  write_case(dir, Case{});
  // Three years take the first three lines. Were reading to go on, "end" would stop the run with
  // code 2, as the "x" of the table above does.
  write_file(dir / "Result_Part3/TyphoonNumber101.txt", "  0\n  2\n  2\n  7\nend\n");
  const auto r = run_gale5(dir);
  EXPECT_EQ(r.exit_code, 0) << r.output;
}

// A typhoon that does not move stays near the station: the track start is
// the 10000th step back, the track is cut after 30000 records, and both are
// written to the anomaly log; the run goes on.
TEST(Gale5Failures, TrackWithoutSpeedIsCutOff) {
  TempDir dir;
  Case c;
  c.simu_year = 1;
  c.counts = {1};
  // The third value is the translation speed. At 1e-60 it is still positive, but even 30000 steps
  // add up to no distance, which the log shows as cc=0.00000.
  c.typhoons = {{50, 40, 1e-60, 90, 0}};
  c.n_site = 0;
  write_case(dir, c);
  const auto r = run_gale5(dir);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(
      read_file(dir / "Gale5.log"),
      "timehis Error 10000, cc=   0.00000, year=1\ntimehis Error 30000, cc=   0.00000, year=1\n");
  const std::string h = read_file(dir / "Result_Part3/o101.txt");
  // The history has one line per record and no heading, so the line ends count the records kept.
  EXPECT_EQ(std::count(h.begin(), h.end(), '\n'), 30000);
}

// The nonODMonly folder is found whatever the case of its name.
TEST(Gale5Failures, NonOdmFolderInAnyCase) {
  TempDir dir;
  Case c;
  c.input_file_type = 3;
  write_case(dir, c);
  // The folder is renamed after write_case, which creates it under its usual name. The console
  // must then show the name as it is on disk.
  std::filesystem::rename(dir / "Result_Part3/nonODMonly", dir / "Result_Part3/NONODMONLY");
  const auto r = run_gale5(dir);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("NONODMONLY/dprma101.txt"), std::string::npos);
  EXPECT_NE(read_file(dir / "Result_Part3/o101.txt").size(), 0u);
}

// Without IS_CALUG_P13 the run checks its inputs, makes the result folder
// (Output_Part3 under the work folder when none is given) and ends.
TEST(Gale5Failures, WithoutDriverOnlyChecks) {
  TempDir dir;
  write_case(dir, Case{});
  std::string control = read_file(dir / "Gale5.tvi");
  // The key text has 36 characters, and the 37th removed is the one that follows it. If the
  // wording of the control file changes, find returns npos and replace throws, so the test fails
  // rather than running with an unchanged file.
  control.replace(control.find("Part3_ResultPath = '.\\Result_Part3\\'"), 37, "");
  control.replace(control.find("is_calug_P13 = .true."), 21, "is_calug_P13 = .false.");
  write_file(dir / "Gale5.tvi", control);
  const auto r = run_gale5(dir);
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Output_Part3"));
  EXPECT_FALSE(exists(dir / "site_result.txt"));
  EXPECT_FALSE(exists(dir / "Result_Part3/o101.txt"));
}

}  // namespace
}  // namespace tg::gale5
