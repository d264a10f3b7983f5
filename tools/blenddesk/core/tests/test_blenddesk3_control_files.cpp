// BlendDesk3's control files: golden texts derived by hand from the layouts,
// import after write, and the numbers as FormatReal writes them.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "tools/blenddesk/core/blenddesk3_control_files.h"

namespace {

using namespace tg::blenddesk;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// Two sites with the defaults, as a run of description Run1 in `dir` sets them.
CompositionSettings TwoSites(const TempDir& dir) {
  // Kind, period and the IsConsideration flags are not set here, so the golden text also fixes the
  // default period of 50 and the default .true. of the run.
  CompositionSettings s;
  s.Description = "Run1";
  for (const char* label : {"A", "B"}) {
    CompositionSiteEntry e;
    e.Label = label;
    e.YmaxFile = dir / (std::string(label) + "/ymax.dat");
    e.SimulationResultFile = dir / ("case/" + std::string(label) + "_result_ymxV_S.txt");
    e.OutputFile = dir / ("Run1/" + std::string(label) + "_Composition.csv");
    s.Sites.push_back(e);
  }
  s.TyphoonCaseFile = dir / "case/CaseData.tvi";
  // The tests put the control file in this same folder, which is why the golden paths start with
  // ./ and the output folder is written as ./ alone.
  s.OutputFolder = dir.path();
  return s;
}

// The four lines of one site, with i counted from 1 as in the file: Sites[0] is site_info(1).
std::string SiteLines(int i, const std::string& label) {
  const std::string k = "site_info(" + std::to_string(i) + ")";
  return k + ".label = '" + label + "'\n" + k + ".ymax_file = './" + label +
         "/ymax.dat'\t! フェーズ１で出力された年最大風速ファイル(XXXX_ymax.dat)\n" + k +
         ".simulation_result_file = './case/" + label +
         "_result_ymxV_S.txt'\t! 台風シミュレーション結果ファイル（ソート済みファイル）\n" + k +
         ".output_file = './Run1/" + label + "_Composition.csv'\t! 出力ファイル\n";
}

// The kind is a parameter so that the same text serves as the expected output, with 6, and as a
// file to import, with another kind.
std::string CompositionGolden(int uKind) {
  return "! Composition of the tropical cyclone and the extratropical cyclone\n"
         "&nml_TSB_Phase3\n"
         "Description = 'Run1'\n"
         "\n"
         "u_kind = " +
         std::to_string(uKind) +
         "\t! 風速種別 1:ymxg, 2:ymxgAve, 3:ymx, 4:ymxAve, 5:con_ymx, 6:conymxAve\n"
         "\n"
         "site_num = 2\n" +
         SiteLines(1, "A") + SiteLines(2, "B") +
         "\n"
         "Recurrence_period = 50\n"
         "IsConsideration = .true.\n"
         "\n"
         "typhoon_case_file = './case/CaseData.tvi'\t! 台風ケースファイル\n"
         "output_folder = './'\t! 出力フォルダ－\n"
         "/\n";
}

// Goes through write, import and write again. The settings ask for kind 2 and the imported file
// for u_kind 3, two different values, yet both writes have to give the text with 6.
TEST(BlendDesk3Control, CompositionGoldenTextImportAndWriteAgain) {
  TempDir dir;
  const std::string path = dir / "Run1_CompositionCyclone.tvi";
  CompositionSettings s = TwoSites(dir);
  s.WindSpeedKind = 2;  // never written: u_kind is always 6
  ASSERT_TRUE(WriteCompositionControl(path, s));
  EXPECT_EQ(read_file(path), CompositionGolden(6));

  // An imported file whose u_kind is 3 gives kind 5 and writes 6 again.
  write_file(path, CompositionGolden(3));
  CompositionSettings read;
  ASSERT_TRUE(ReadCompositionControl(path, read));
  EXPECT_EQ(read.WindSpeedKind, 5);
  ASSERT_EQ(read.Sites.size(), 2u);
  EXPECT_EQ(read.Sites[1].OutputFile, dir / "Run1/B_Composition.csv");
  // The file has one IsConsideration for the whole run; the import hands it to each site.
  EXPECT_TRUE(read.Sites[1].IsConsideration);
  EXPECT_EQ(read.OutputFolder, dir.path());
  s.WindSpeedKind = 5;
  // TwoSites leaves this flag of its entries alone while the import sets it, so the expected
  // settings are adjusted before the two are compared.
  for (CompositionSiteEntry& e : s.Sites) e.IsConsideration = true;
  EXPECT_EQ(read, s);
  ASSERT_TRUE(WriteCompositionControl(path, read));
  EXPECT_EQ(read_file(path), CompositionGolden(6));
}

// The same settings object goes through all the reads, and the flag changes each time: false, then
// true, then false. A read that left the earlier value in place would therefore show.
TEST(BlendDesk3Control, CompositionImportOfPartialAndBadFiles) {
  TempDir dir;
  write_file(dir / "c.tvi",
             "&NML_TSB_PHASE3\nRecurrence_period = 100\n"
             "IsConsideration = .FALSE.\n/\n");
  CompositionSettings s;
  ASSERT_TRUE(ReadCompositionControl(dir / "c.tvi", s));
  EXPECT_TRUE(s.Sites.empty());  // no count: no sites
  EXPECT_EQ(s.RecurrencePeriod, 100);
  EXPECT_FALSE(s.IsConsideration);

  // The engine's logical forms; other text reads as false, with a note.
  write_file(dir / "c.tvi", "&NML_TSB_PHASE3\nIsConsideration = T\n/");
  // The closing slash has no line end after it here, and the file still counts as complete.
  ASSERT_TRUE(ReadCompositionControl(dir / "c.tvi", s));
  EXPECT_TRUE(s.IsConsideration);
  write_file(dir / "c.tvi", "&NML_TSB_PHASE3\nIsConsideration = yes\n/\n");
  tg::gui::ReadNotes notes;
  // An unreadable logical value does not fail the read. The caller learns of it only through the
  // notes, so one that passes none gets false without a sign.
  ASSERT_TRUE(ReadCompositionControl(dir / "c.tvi", s, nullptr, &notes));
  EXPECT_FALSE(s.IsConsideration);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("line 2: IsConsideration = yes is not a logical value"),
            std::string::npos)
      << notes[0];

  s.Description = "kept";
  EXPECT_FALSE(ReadCompositionControl(dir / "missing.tvi", s));
  EXPECT_EQ(s.Description, "kept");
}

// 10001 is the first count above the limit. The new description stands before the count in the
// file, so "kept" shows that values read ahead of the refusal are not handed over.
TEST(BlendDesk3Control, SiteCountAbove10000IsRefused) {
  TempDir dir;
  write_file(dir / "c.tvi", "&nml_TSB_Phase3\nDescription = 'new'\nsite_num = 10001\n/\n");
  CompositionSettings s;
  s.Description = "kept";
  EXPECT_FALSE(ReadCompositionControl(dir / "c.tvi", s));
  EXPECT_EQ(s.Description, "kept");
}

// Each damaged file has to be refused with the read error code, the path and the line in the
// message, and with the caller's settings and the file unchanged.
TEST(BlendDesk3Control, DamagedCompositionFilesAreRefusedNamingFileAndLine) {
  TempDir dir;
  const std::string path = dir / "c.tvi";
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const std::string head = "&nml_TSB_Phase3\nsite_num = 1\nsite_info(1).label = 'A'\n";
  const Case cases[] = {
      {"empty", "\n\n", 2},
      {"cut", head + "Recurrence_period = 100\n", 4},
      {"non-numeric count", "&nml_TSB_Phase3\nsite_num = x\n/\n", 2},
      {"non-numeric period", head + "Recurrence_period = 1e2x\n/\n", 4},
      {"NaN period", head + "Recurrence_period = nan\n/\n", 4},
      {"count short of list", head + "site_info(2).label = 'B'\n/\n", 4},
  };
  for (const Case& c : cases) {
    write_file(path, c.text);
    CompositionSettings s;
    s.Description = "kept";
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadCompositionControl(path, s, &error)) << c.what;
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(error->code(), tg::kErrorRead) << c.what;
    const std::string text = error->what();
    EXPECT_NE(text.find(path), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find("line " + std::to_string(c.line)), std::string::npos)
        << c.what << ": " << text;
    EXPECT_EQ(s.Description, "kept") << c.what;
    EXPECT_EQ(read_file(path), c.text) << c.what;
  }
}

// The control file lies in Run1/, one level below the site folders, so the paths begin with ../
// while the result path is the file's own folder. Only label and file are set for each site; the
// period is passed separately.
TEST(BlendDesk3Control, GumbelGoldenText) {
  TempDir dir;
  // The writer does not create folders, so Run1 has to exist first.
  std::filesystem::create_directories(dir / "Run1");
  std::vector<YmaxData> sites(2);
  sites[0].Label = "A";
  sites[0].File = dir / "A/ymax.dat";
  sites[1].Label = "B";
  sites[1].File = dir / "B/ymax.dat";
  const std::string path = dir / "Run1/TSB_Gumbel.tvi";
  ASSERT_TRUE(WriteGumbelControl(path, sites, 100));
  EXPECT_EQ(read_file(path),
            "! 修正ガンベルモデル\n"
            "&TSB_Gumbel_Parameters\n"
            "ResultPath = './',\n"
            "\n"
            "tsbg_site_num = 2,\n"
            "tsbg_site(1).label = 'A',\n"
            "tsbg_site(1).ymax_file = '../A/ymax.dat',\n"
            "tsbg_site(2).label = 'B',\n"
            "tsbg_site(2).ymax_file = '../B/ymax.dat',\n"
            "\n"
            "Recurrence_period = 100,\n"
            "/\n");
}

TEST(BlendDesk3Control, RodizAzeGoldenTextForMcp) {
  TempDir dir;
  RodizAzeSettings s;
  s.MovingAvarageRange = 2.5;
  CompositionSite site;
  site.label = "A";
  site.composition_result_file = "A_ModifiedGumbel.csv";
  // The values stand in the order N, Sigma_N, theta_d, average_v, u, which differs from the order
  // of the written lines: 35.25 is the speed u, written second.
  site.component[0] = {10000, 6.3639612, 120.0, 29.0, 35.25};
  // The speed has eight decimals on purpose: 24.12345678 is rounded to 24.1234568.
  site.component[1] = {10, 3.25, 295.0, 18.5, 24.12345678};
  site.component[2] = {7, 1.0, 1.0, 1.0, 1.0};  // never written
  s.Sites = {site};
  const std::string path = dir / RodizAzeControlName(kMethodMcp);
  EXPECT_EQ(RodizAzeControlName(kMethodMcp), "TSB_RodizAze_MCP.tvi");
  // The method picks the calculation kind: kMethodMcp writes calc_kind = 2, kMethodMcs writes 1.
  // The name of the result file is written as the site gives it, without a folder.
  ASSERT_TRUE(WriteRodizAzeControl(path, s, kMethodMcp));
  // GammaE with ten decimals (N = 11); the other reals with at most seven,
  // trailing zeros cut and ".0" kept (FormatReal, N = 8).
  EXPECT_EQ(read_file(path),
            "! The uncertainty of recurrence wind speed obtained by MCS method\n"
            "&RodizAze_Parameters\n"
            "ResultPath = './'\n"
            "\n"
            "TDB_period = 47,\n"
            "Recurrence_period = 50,\n"
            "calc_kind = 2,\t! 計算種別（1:年最大風速, 2:修正ガンベルモデル）\n"
            "\n"
            "is_Consider_SigmaP = .false.,\t! σpの考慮\n"
            "GammaE = 0.5772156649,\n"
            "MovingAvarageRange = 2.5,\t! 移動平均範囲（風速値）\n"
            "\n"
            "tu_site_num = 1,\t! [max. 1000]\n"
            "!\n"
            "tu_site(1).label = 'A'\n"
            "tu_site(1).composition_result_file = 'A_ModifiedGumbel.csv'\n"
            "tu_site(1).component(1).N = 10000\n"
            "tu_site(1).component(1).u = 35.25\n"
            "tu_site(1).component(1).theta_d = 120.0\n"
            "tu_site(1).component(1).Sigma_N = 6.3639612\n"
            "tu_site(1).component(1).average_v = 29.0\n"
            "tu_site(1).component(2).N = 10\n"
            "tu_site(1).component(2).u = 24.1234568\n"
            "tu_site(1).component(2).theta_d = 295.0\n"
            "tu_site(1).component(2).Sigma_N = 3.25\n"
            "tu_site(1).component(2).average_v = 18.5\n"
            "/\n");
}

// 0.1234567891 is cut after seven decimals and rounded up, since the next digit is 8, giving
// 0.1234568. Whole numbers keep one zero: 3.0 and 0.0.
TEST(BlendDesk3Control, MovingAverageRangeAsWritten) {
  // Values and texts from the layout's examples: seven decimals at most.
  const struct {
    double value;
    const char* text;
  } cases[] = {{2.5, "2.5"}, {3.0, "3.0"}, {0.1234567891, "0.1234568"}, {0.0, "0.0"}};
  TempDir dir;
  for (const auto& c : cases) {
    RodizAzeSettings s;
    s.MovingAvarageRange = c.value;
    ASSERT_TRUE(WriteRodizAzeControl(dir / "r.tvi", s, kMethodMcs));
    const std::string text = read_file(dir / "r.tvi");
    // The search text runs from the line start to the comma and tab after the value, so extra
    // digits such as 2.50 would not match.
    EXPECT_NE(text.find(std::string("\nMovingAvarageRange = ") + c.text + ",\t!"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\ncalc_kind = 1,"), std::string::npos);
  }
}

// The writers report a missing folder by returning false and do not create it, so a caller has to
// make the run's folder before writing any control file there.
TEST(BlendDesk3Control, WritersFailWithoutFolder) {
  TempDir dir;
  const std::string path = dir / "no/such/folder/x.tvi";
  EXPECT_FALSE(WriteCompositionControl(path, CompositionSettings{}));
  EXPECT_FALSE(WriteGumbelControl(path, {}, 50));
  EXPECT_FALSE(WriteRodizAzeControl(path, RodizAzeSettings{}, kMethodMcs));
}

}  // namespace
