// What saving each option group does: the values taken, the results deleted,
// the control files written again, Gale2 run again; and how the option
// dialogs show and read numbers.
#include <filesystem>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "common/text.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/talvengale/cases/core/case_edit.h"
#include "gui/talvengale/cases/core/case_options.h"
#include "gui/talvengale/cases/core/tests/case_fixture.h"

namespace tg::cases {
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;
using testing::ProjectFixture;

TEST(OptionNumbers, ShownAndRead) {
  EXPECT_EQ(OptionText(500), "500.0");
  EXPECT_EQ(OptionText(0.01), "0.01");
  // Texts hold at most seven decimals, so the constant 0.5772156649... is shown rounded. Reading
  // the text back gives the rounded number, and a dialog saved without changes therefore stores
  // 0.5772157 and not the constant.
  EXPECT_EQ(OptionText(tg::gui::kEulerGamma), "0.5772157");
  EXPECT_EQ(OptionValue(OptionText(tg::gui::kEulerGamma)), 0.5772157);
  // Text without a leading number reads as 0.0 and not as an error. Otherwise spaces in front are
  // skipped and whatever follows the number is ignored, so " 12.5km" gives 12.5.
  EXPECT_EQ(OptionValue("abc"), 0.0);
  EXPECT_EQ(OptionValue(""), 0.0);
  EXPECT_EQ(OptionValue(" 12.5km"), 12.5);
}

TEST(OptionEffects, Matrix) {
  // deleteResults has three states: 1 deletes the results together with Gale2's, 0 keeps Gale2's,
  // and -1 deletes nothing. The mask is a sum of file bits, so the condition's 22 is 2 + 4 + 16,
  // all three files.
  struct Row {
    CaseOption option;
    int deleteResults;
    int mask;
    bool gale2;
  };
  // Control-file bits: 2 Gale2.tvi, 4 Gale3.tvi, 16 Gale5.tvi.
  const Row rows[] = {
      {CaseOption::Condition, 1, 22, true},   {CaseOption::Limitation, 0, 4, false},
      {CaseOption::Roughness, 0, 16, false},  {CaseOption::Averaging, 0, 16, false},
      {CaseOption::Uncertainty, 0, 0, false}, {CaseOption::DesignDirection, -1, 0, false},
  };
  for (const Row& row : rows) {
    const OptionEffect e = EffectOfOption(row.option);
    EXPECT_EQ(e.deleteResults, row.deleteResults) << static_cast<int>(row.option);
    EXPECT_EQ(e.controlMask, row.mask) << static_cast<int>(row.option);
    EXPECT_EQ(e.rerunsGale2, row.gale2) << static_cast<int>(row.option);
  }
}

class OptionSave : public ::testing::Test {
 protected:
  // The option saves work on a case that is already on disk, so it is saved once here. That save
  // also records a deletion, a Gale2 run and a log line, which are cleared so that a test sees
  // only what its own option did.
  void SetUp() override {
    c = f.NewCase("Case");
    ASSERT_TRUE(SaveCase(f.services, f.project, c).accepted);
    folder = f.CaseFolder("Case");
    f.deletions.clear();
    f.gale2Runs.clear();
    f.log.clear();
  }
  // Reads a value from the file on disk. A file that cannot be opened gives a text that matches no
  // expected value and shows the cause in the failure output.
  std::string Key(const char* file, const char* group, const char* key) {
    tg::gui::NamelistFile nl;
    if (!nl.Open(folder + file)) return "(no file)";
    return tg::gui::ReadNamelistValue(nl, group, key);
  }
  ProjectFixture f;
  tg::gui::CaseData c;
  std::string folder;
};

TEST_F(OptionSave, ConditionRewritesTheControlsAndRunsGale2) {
  ASSERT_TRUE(SaveCondition(f.services, f.project, c, {300.0, 990.0}));
  EXPECT_EQ(c.rsim, 300.0);
  EXPECT_EQ(c.ds_min, 300.0);  // follows the radius
  // The limitation dialog has to start from the new radius too, not from the value before the
  // change.
  EXPECT_EQ(LimitationOf(c).ds_min, 300.0);
  EXPECT_EQ(f.deletions, std::vector<std::string>{folder + "|1"});
  EXPECT_EQ(f.gale2Runs, std::vector<std::string>{folder});
  EXPECT_EQ(f.log, std::vector<std::string>{"[Case] Gale2 succeeded."});
  // The project is marked as changed, since the case in it now differs from what was last saved.
  EXPECT_EQ(f.project.modified, 1);
  EXPECT_EQ(Key("Gale2.tvi", "Part2_Parameters", "rsim"), "300.0");
}

TEST_F(OptionSave, ConditionReportsAnEmptyListWithoutPrefixForANamelessCase) {
  // A header without rows: Gale2 succeeds but finds no typhoon.
  f.SetGale2(true, "header\n");
  f.ui.ExpectMessage();
  tg::gui::CaseData nameless = c;
  nameless.CaseName = "";  // its folder cannot be made: the controls fail first
  // The second announcement: one message belongs to each of the two saves below.
  f.ui.ExpectMessage();
  EXPECT_FALSE(SaveCondition(f.services, f.project, nameless, {300.0, 990.0}));
  // Unlike saving the case itself, an empty list does not refuse the option. The save returns
  // true, and the finding goes to the log without the "[Case]" prefix.
  ASSERT_TRUE(SaveCondition(f.services, f.project, c, {300.0, 990.0}));
  EXPECT_EQ(f.log.back(), "The best track is none.");
}

TEST_F(OptionSave, EachGroupDeletesAndWritesWhatItShould) {
  // Values in one group are stored in the case, and those with a control file are read back from
  // it as well.
  ASSERT_TRUE(SaveLimitation(f.services, f.project, c, {400.0, 30.0, 9.0, 4.0, 1971, 2000}));
  EXPECT_EQ(c.dp_min, 30.0);
  EXPECT_EQ(Key("Gale3.tvi", "Part3_Parameters", "dp_min"), "30.0");

  ASSERT_TRUE(SaveAveraging(f.services, f.project, c, {0.2, 1.5}));
  EXPECT_EQ(c.sigma_speed, 1.5);

  ASSERT_TRUE(SaveUncertainty(f.services, f.project, c, {false, 0.5772157}));
  EXPECT_FALSE(c.is_Consider_SigmaP);
  EXPECT_EQ(c.GammaE, 0.5772157);
  EXPECT_FALSE(fs::exists(folder + "GaleWsr.tvi"));  // the next run writes it

  // One entry for each of the three saves, each with "0": these groups only affect steps after
  // Gale2, so its list stays valid and is not made again. Uncertainty writes no control file but
  // still deletes the results.
  EXPECT_EQ(f.deletions, (std::vector<std::string>{folder + "|0", folder + "|0", folder + "|0"}));
  EXPECT_TRUE(f.gale2Runs.empty());
}

TEST_F(OptionSave, RoughnessWritesEverySiteFileRelativeToTheCase) {
  // A relative path counts from the case folder and not from the working directory. The first site
  // keeps its absolute path, so both forms are covered.
  c.Sites[1].roughness_file = "#SiteData/Relative_roughness.txt";
  ASSERT_TRUE(SaveRoughness(f.services, f.project, c, {"Urban", 3, 0.7}));
  EXPECT_EQ(c.Z0, 0.7);
  EXPECT_EQ(c.RoughnessClassName, "Urban");
  for (const std::string& path :
       {c.Sites[0].roughness_file, folder + "#SiteData/Relative_roughness.txt"}) {
    const std::string text = tt::read_file(path);
    // The seven characters are the number 1, a tab, the new Z0, a line end and the 2 that opens
    // the next row.
    EXPECT_EQ(text.substr(0, 7), "1\t0.7\n2") << path;
  }
  EXPECT_EQ(f.deletions, std::vector<std::string>{folder + "|0"});
}

TEST_F(OptionSave, FailedRoughnessWriteIsLogged) {
  // Nothing can be created under /proc, even by root, so the write fails wherever the tests run on
  // Linux.
  c.Sites[0].roughness_file = "/proc/no/such/roughness.txt";
  // The save still counts as done; the failed file is reported in the log alone, without a message
  // box.
  ASSERT_TRUE(SaveRoughness(f.services, f.project, c, {"Urban", 3, 0.7}));
  ASSERT_EQ(f.log.size(), 1u);
  EXPECT_EQ(f.log[0], "[Case] The roughness file is not written.\n[/proc/no/such/roughness.txt]");
}

// The annual maxima a run of the case leaves: `years` equal rows per site.
void WriteAnnualMaxima(const std::string& folder, const tg::gui::CaseData& c) {
  // The 13 columns match the 13 values of each row below. The two averaged speeds differ, 20 from
  // direction 90 and 30 from direction 45, so they can be told apart.
  std::string table =
      "ymxg,ymxgdir,ymxgAve,ymxgAve_d,ymx,ymxdir,ymxAve,ymxAvedir,con_ymx,conymxdir,conymxAve,"
      "conymxA_d,Peak\n";
  // One row for each simulated year, 300 for the fixture's case.
  for (int year = 0; year < c.L; ++year) table += "1,1,1,1,1,1,20,90,1,1,30,45,1\n";
  for (const tg::gui::DesignSite& site : c.Sites)
    tt::write_file(folder + site.SiteName + "_result_ymxV.txt", table);
}

TEST_F(OptionSave, DesignDirectionKeepsResultsAndWritesGaleWsrOnlyWithUncertainty) {
  // Before any run there is nothing to summarise: GaleWsr.tvi is left to the run.
  ASSERT_TRUE(SaveDesignDirection(f.services, f.project, c, 2.5));
  EXPECT_FALSE(fs::exists(folder + "GaleWsr.tvi"));
  WriteAnnualMaxima(folder, c);
  // With tables present the uncertainty switch alone decides: the range is stored either way, but
  // the file appears only when the switch is on.
  c.Consideration_of_the_uncertainty = false;
  ASSERT_TRUE(SaveDesignDirection(f.services, f.project, c, 2.5));
  EXPECT_EQ(c.MovingAvarageRange, 2.5);
  EXPECT_FALSE(fs::exists(folder + "GaleWsr.tvi"));
  c.Consideration_of_the_uncertainty = true;
  ASSERT_TRUE(SaveDesignDirection(f.services, f.project, c, 2.5));
  EXPECT_TRUE(fs::exists(folder + "GaleWsr.tvi"));
  // Three saves and still no deletion, because the direction range only changes how existing
  // results are summarised.
  EXPECT_TRUE(f.deletions.empty());
  EXPECT_TRUE(f.gale2Runs.empty());
}

TEST_F(OptionSave, DesignDirectionRewriteKeepsTheCasesGammaE) {
  WriteAnnualMaxima(folder, c);
  // Differs from Euler's constant, so a rewrite that fell back on the constant would show.
  c.GammaE = 0.5;  // set through the uncertainty option
  ASSERT_TRUE(SaveDesignDirection(f.services, f.project, c, 2.5));
  EXPECT_EQ(Key("GaleWsr.tvi", "CalucWSR_Parameters", "GammaE"), "0.5");
}

// A cut table stops the summary: the message names it and GaleWsr.tvi stays
// byte for byte.
TEST_F(OptionSave, DesignDirectionWithACutTableKeepsGaleWsr) {
  WriteAnnualMaxima(folder, c);
  // A first save with whole tables leaves the file that the failing one must not touch.
  ASSERT_TRUE(SaveDesignDirection(f.services, f.project, c, 2.5));
  const std::string before = tt::read_file(folder + "GaleWsr.tvi");
  std::string cut = tt::read_file(folder + "SiteB_result_ymxV.txt");
  // At 30 bytes a row, half the file holds roughly 150 of the 300 years. The cut table is the
  // second site's, so the first is read without trouble and the summary must still write nothing.
  tt::write_file(folder + "SiteB_result_ymxV.txt", cut.substr(0, cut.size() / 2));
  f.ui.ExpectMessage();
  EXPECT_FALSE(SaveDesignDirection(f.services, f.project, c, 3.5));
  EXPECT_NE(f.ui.calls().back().text.find("SiteB_result_ymxV.txt"), std::string::npos)
      << f.ui.calls().back().text;
  EXPECT_EQ(tt::read_file(folder + "GaleWsr.tvi"), before);
}

// Values the engines would refuse are refused before the case or its folder
// changes: no result deleted, no control file written.
TEST_F(OptionSave, ValuesTheEnginesRefuseChangeNothing) {
  // Both control files are kept as text and compared after all rows, so one row that writes would
  // be noticed at the end.
  const std::string gale5 = tt::read_file(folder + "Gale5.tvi");
  const std::string gale2 = tt::read_file(folder + "Gale2.tvi");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* what;
    std::function<bool()> save;
    const char* text;
  };
  // The lambdas share one case by reference, so a value wrongly stored by one row would carry over
  // into the next. NaN appears in several groups because it slips through plain range comparisons.
  // For the radius, 30000 lies beyond the roughly 20000 km of half the Earth's circumference.
  const Row rows[] = {
      {"rsim NaN",
       [&] {
         return SaveCondition(f.services, f.project, c, {nan, 985.0});
       },
       "rsim"},
      {"rsim beyond half the globe",
       [&] {
         return SaveCondition(f.services, f.project, c, {30000.0, 985.0});
       },
       "rsim"},
      {"limit NaN",
       [&] {
         return SaveLimitation(f.services, f.project, c, {500, nan, 8.3, 3.6, 1961, 2007});
       },
       "dp_min"},
      {"Z0 0",
       [&] {
         return SaveRoughness(f.services, f.project, c, {"x", 1, 0.0});
       },
       "Z0"},
      {"Z0 NaN",
       [&] {
         return SaveRoughness(f.services, f.project, c, {"x", 1, nan});
       },
       "Z0"},
      {"sigma_ratio above 1",
       [&] {
         return SaveAveraging(f.services, f.project, c, {1.5, 0.0});
       },
       "sigma_ratio"},
      {"sigma_speed negative",
       [&] {
         return SaveAveraging(f.services, f.project, c, {0.1, -1.0});
       },
       "sigma_speed"},
  };
  // Taken before the first row, so each row is compared with the untouched case.
  const tg::gui::CaseData before = c;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    f.ui.ExpectMessage();
    EXPECT_FALSE(row.save());
    // The message has to name the parameter, so the user can tell which field to correct.
    EXPECT_NE(f.ui.calls().back().text.find(row.text), std::string::npos)
        << f.ui.calls().back().text;
    EXPECT_EQ(c.rsim, before.rsim);
    EXPECT_EQ(c.Z0, before.Z0);
    EXPECT_EQ(c.dp_min, before.dp_min);
    EXPECT_EQ(c.sigma_ratio, before.sigma_ratio);
  }
  EXPECT_TRUE(f.deletions.empty());
  EXPECT_EQ(tt::read_file(folder + "Gale5.tvi"), gale5);
  EXPECT_EQ(tt::read_file(folder + "Gale2.tvi"), gale2);
}

}  // namespace
}  // namespace tg::cases

namespace tg::cases {
namespace {

// The condition group on the real Gale2 over the sample database: a smaller
// search radius finds fewer typhoons, and the list is read back.
TEST(OptionSaveOnGale2, ConditionRerunsGale2WithTheNewRadius) {
  testing::ProjectFixture f;
  const std::string db = f.dir / "db/";
  // Fills the fixture's database folder with real files; until then it holds only an empty RDSCt
  // folder, on which Gale2 would have nothing to search.
  const auto made = tt::run_program(
      TALVEN_PYTHON,
      {tt::source_path("samples/make_typhoon_db.py"), "--database", db, "1961", "2007"},
      f.dir.path());
  ASSERT_EQ(made.exit_code, 0) << made.output;
  f.services.runGale2 = [](const std::string& folder) {
    return tt::run_program(tt::engine_path("Gale2"), {folder + "Gale2.tvi"}, folder).exit_code == 0;
  };
  tg::gui::CaseData c = f.NewCase("Case");
  ASSERT_TRUE(SaveCase(f.services, f.project, c).accepted);
  const std::string list = f.CaseFolder("Case") + "y2out/y2out101";
  // Counts the lines of the list afresh at each call, header included, so a count above 1 means
  // that at least one typhoon was found.
  const auto rows = [&] { return tg::split_lines(tt::read_file(list)).size(); };
  // Has to be taken before the condition is saved, since the new run replaces the list.
  const std::size_t wide = rows();

  ASSERT_TRUE(SaveCondition(f.services, f.project, c, {100.0, 985.0}));
  EXPECT_EQ(f.log.back(), "[Case] Gale2 succeeded.");
  // Fewer rows prove that the radius reached Gale2 through the rewritten Gale2.tvi. The lower
  // limit on the next line rules out a list that is shorter only because it is empty.
  EXPECT_LT(rows(), wide);
  EXPECT_GT(rows(), 1u);
}

}  // namespace
}  // namespace tg::cases
