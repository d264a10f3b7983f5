// The comparison control file: its exact text, its name, and reading it back.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "tools/comparetpd/compare_control_file.h"

namespace tg::comparetpd {
namespace {

using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// 35 + 41/60 + 22.5/3600, written 35.0 41.0 22.5 (degrees, minutes, seconds by hand).
constexpr double kLat = 35.0 + 41.0 / 60.0 + 22.5 / 3600.0;

// `root` must end in '/', since the folder names are appended directly. The basic and output
// folders are siblings, which is why a control file in out/ names the former as '../basic/'. The
// blank reference label and the empty second label bring both fallback names into the text.
CompareSettings Sample(const std::string& root) {
  CompareSettings s;
  s.extract_height_ref = 50.0;    // a whole number: written 50.0
  s.extract_height_pred = 12.25;  // written 12.25
  s.is_df_pred = false;
  s.basicFolder = root + "basic/";
  s.outputFolder = root + "out/";
  s.referenceSite = {"  ", kLat, 139.75};
  s.predictionSites = {{"A", 35.5, 139.5}, {"", -35.5, 0.0}};
  return s;
}

// Compares the complete file, so a changed tab, comment or key order fails as surely as a wrong
// value. Switches and folders differ from each other in the sample, so mixed-up fields would be
// noticed too.
TEST(CompareControlFile, GoldenText) {
  // Typed from the file's layout table; the second site has no label, the
  // reference label is blank, -35.5 carries its sign into every part.
  const std::string expected =
      "! 風速比および風向偏角を考慮した予測地点データの補正\n"
      "&nml_General\n"
      "extract_height_ref = 50.0\t! 抽出高さ（地表面からの）\n"
      "extract_height_pred = 12.25\t! 抽出高さ（地表面からの）\n"
      "is_df_ref = .true.\t! 基準地点の風向偏角の考慮有無\n"
      "is_df_pred = .false.\t! 予測地点の風向偏角の考慮有無\n"
      "\n"
      "col_z_agl = 1\t! 地表面からの高さの列\n"
      "col_u = 2\t! u成分の列\n"
      "col_v = 3\t! v成分の列\n"
      "col_k = 6\t! k成分の列（乱流エネルギーｋ）\n"
      "\n"
      "observation_time = 60\t! 観測時間T（秒）\n"
      "evaluation_time = 3\t! 評価時間t（秒）\n"
      "I_B = 0.1\t! バックグラウンドの乱れIb\n"
      "\n"
      "compare_data_type = 1\t! 0:[&nml_TPDFiles] data, 1:[&nml_TCoreSites] data\n"
      "\n"
      "Description = ''\n"
      "output_folder = './'\t! 出力フォルダー\n"
      "\n"
      "is_pause = .false.\n"
      "/\n"
      "\n"
      "&nml_TCoreSites\n"
      "basic_folder = '../basic/'\t! TALVEN Coreフォルダー\n"
      "\n"
      "reference_site.label = 'reference'\n"
      "reference_site.location.lat = 35.0 41.0 22.5\n"
      "reference_site.location.lon = 139.0 45.0 0.0\n"
      "\n"
      "n_site = 2\n"
      "prediction_site(1).label = 'A'\n"
      "prediction_site(1).location.lat = 35.0 30.0 0.0\n"
      "prediction_site(1).location.lon = 139.0 30.0 0.0\n"
      "prediction_site(2).label = 'site2'\n"
      "prediction_site(2).location.lat = -35.0 -30.0 0.0\n"
      "prediction_site(2).location.lon = 0.0 0.0 0.0\n"
      "/\n";
  TempDir dir;
  const std::string path = dir / "out/CompareTPD.tvi";
  // Puts the out folder in place, which the writer does not do itself, as the last check with a
  // missing folder confirms. The old content also has to be gone afterwards.
  write_file(path, "old");
  ASSERT_TRUE(WriteCompareControlFile(path, Sample(dir.path())));
  EXPECT_EQ(read_file(path), expected);

  // No prediction sites: "/" right after n_site = 0.
  CompareSettings none = Sample(dir.path());
  none.predictionSites.clear();
  // Only the text is built here; the path serves to work out the relative folders, and the file on
  // disk stays as it was.
  const std::string text = FormatCompareControlFile(path, none);
  EXPECT_NE(text.find("\nn_site = 0\n/\n"), std::string::npos);

  EXPECT_FALSE(WriteCompareControlFile(dir / "missing/CompareTPD.tvi", none));
}

TEST(CompareControlFile, NamesAndFolders) {
  EXPECT_EQ(CompareControlFileName("/o/", ""), "/o/CompareTPD.tvi");
  EXPECT_EQ(CompareControlFileName("/o/", "caseA"), "/o/caseA_CompareTPD.tvi");

  // Nothing under /p/ has to exist, because formatting works on the path texts alone: /p/basic/
  // seen from /p/out/ is ../basic/.
  CompareSettings s = Sample("/p/");
  s.description = "caseA";
  // Three sites at one position with blank labels still need distinct names; the last label is a
  // space, and index 2 becomes site3.
  s.predictionSites = {{"", 1, 1}, {"", 1, 1}, {" ", 1, 1}};
  const std::string text = FormatCompareControlFile("/p/out/caseA_CompareTPD.tvi", s);
  EXPECT_NE(text.find("\nDescription = 'caseA'\n"), std::string::npos);
  EXPECT_NE(text.find("\nbasic_folder = '../basic/'\t"), std::string::npos);
  EXPECT_NE(text.find("\nprediction_site(3).label = 'site3'\n"), std::string::npos);
}

TEST(CompareControlFile, RoundTrip) {
  TempDir dir;
  CompareSettings s = Sample(dir.path());
  s.description = "d1";
  // Both blank labels are filled in first, because they would otherwise come back as "reference"
  // and "site2" and not match the sample.
  s.referenceSite.label = "Ref";
  s.predictionSites[1].label = "B";
  const std::string path = dir / "out/d1_CompareTPD.tvi";
  write_file(path, "");
  ASSERT_TRUE(WriteCompareControlFile(path, s));
  CompareSettings back;
  ASSERT_TRUE(ReadCompareControlFile(path, back));
  EXPECT_EQ(back.extract_height_ref, 50.0);
  EXPECT_EQ(back.extract_height_pred, 12.25);
  EXPECT_TRUE(back.is_df_ref);
  EXPECT_FALSE(back.is_df_pred);
  EXPECT_EQ(back.description, "d1");
  EXPECT_EQ(back.basicFolder, s.basicFolder);
  // The file holds './' for this folder, so the reader has to resolve it against the control
  // file's own folder to get the full path back.
  EXPECT_EQ(back.outputFolder, s.outputFolder);
  EXPECT_EQ(back.referenceSite.label, "Ref");
  // Rounding at the seventh decimal of a second shifts the value by at most 0.00000005 / 3600,
  // about 1.4e-11 degrees, far below the tolerance.
  EXPECT_NEAR(back.referenceSite.latitude, kLat, 1e-9);  // seconds keep seven decimals
  EXPECT_NEAR(back.referenceSite.longitude, 139.75, 1e-9);
  ASSERT_EQ(back.predictionSites.size(), 2u);
  EXPECT_EQ(back.predictionSites[1].label, "B");
  EXPECT_NEAR(back.predictionSites[1].latitude, -35.5, 1e-12);  // the signed parts sum back
  EXPECT_NEAR(back.predictionSites[0].longitude, 139.5, 1e-12);
}

// Each case gives a small but complete file, and what it leaves out must come from the defaults of
// CompareSettings. That is why the cases without nml_General expect is_df_ref to be true.
TEST(CompareControlFile, ImportRules) {
  TempDir dir;
  const std::string path = dir / "x/c.tvi";
  struct Case {
    const char* text;
    bool isDfRef;
    std::size_t sites;
  };
  const Case cases[] = {
      {"&nml_General\nis_df_ref = .TRUE.\n/\n", true, 0},
      {"&nml_General\nis_df_ref = .false.\n/\n", false, 0},
      // The engine's logical forms; other text reads as false (with a note).
      {"&nml_General\nis_df_ref = F\n/\n", false, 0},
      {"&nml_General\nis_df_ref = t\n/\n", true, 0},
      {"&nml_General\nis_df_ref = abc\n/\n", false, 0},
      // No n_site: no sites.
      {"&nml_TCoreSites\nreference_site.label = 'A'\n/\n", true, 0},
      {"&nml_TCoreSites\nn_site = 2\nprediction_site(1).label = 'A'\n/\n", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    write_file(path, c.text);
    CompareSettings s;
    s.description = "kept only when the file has it";
    ASSERT_TRUE(ReadCompareControlFile(path, s));
    EXPECT_EQ(s.is_df_ref, c.isDfRef);
    // n_site alone sets the size: a count of 2 with only the first site described gives two sites.
    EXPECT_EQ(s.predictionSites.size(), c.sites);
    EXPECT_EQ(s.description, "");  // defaults, not what the dialog held
  }

  // Unopenable file or too many sites: settings untouched.
  CompareSettings s;
  s.description = "keep";
  EXPECT_FALSE(ReadCompareControlFile(dir / "none.tvi", s));
  // The group is otherwise well formed, so the refusal can come only from the count.
  write_file(path, "&nml_TCoreSites\nn_site = 1001\n/\n");
  std::optional<tg::Error> error;
  EXPECT_FALSE(ReadCompareControlFile(path, s, &error));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code(), tg::kErrorRead);
  EXPECT_EQ(s.description, "keep");
}

// Runs one kind of damage per case and expects the same error code, a message with the path and
// the line, and settings that are left alone.
TEST(CompareControlFile, DamagedFilesAreRefusedNamingFileAndLine) {
  TempDir dir;
  const std::string path = dir / "CompareTPD.tvi";
  struct Case {
    const char* what;
    std::string text;
    int line;
  };
  const std::string sites = "&nml_TCoreSites\nn_site = 1\nprediction_site(1).label = 'A'\n";
  // A count and its list are not treated alike in both directions: an entry numbered above n_site
  // is refused here, while ImportRules accepts a count larger than the entries given. The "cut"
  // case lacks the closing '/' and is reported at its last line.
  const Case cases[] = {
      {"empty", "\n", 1},
      {"cut", sites + "prediction_site(1).location.lat = 35 30\n", 4},
      {"non-numeric height", "&nml_General\nextract_height_ref = 10m\n/\n", 2},
      {"NaN height", "&nml_General\nextract_height_pred = nan\n/\n", 2},
      {"non-numeric latitude", sites + "prediction_site(1).location.lat = 35 x\n/\n", 4},
      {"infinite longitude", sites + "prediction_site(1).location.lon = inf\n/\n", 4},
      {"count short of list", sites + "prediction_site(2).label = 'B'\n/\n", 4},
      {"sites without count", "&nml_TCoreSites\nprediction_site(1).label = 'A'\n/\n", 2},
      {"negative count", "&nml_TCoreSites\nn_site = -1\n/\n", 2},
  };
  for (const Case& c : cases) {
    write_file(path, c.text);
    CompareSettings s;
    // A marker that a reader filling the settings before the last check would overwrite with the
    // default.
    s.description = "keep";
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadCompareControlFile(path, s, &error)) << c.what;
    ASSERT_TRUE(error) << c.what;
    EXPECT_EQ(error->code(), tg::kErrorRead) << c.what;
    const std::string text = error->what();
    EXPECT_NE(text.find(path), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find("line " + std::to_string(c.line)), std::string::npos)
        << c.what << ": " << text;
    EXPECT_EQ(s.description, "keep") << c.what;
    // A refused file must also stay byte for byte as it was, so the user can still repair it by
    // hand.
    EXPECT_EQ(tg::testing::read_file(path), c.text) << c.what;
  }
}

}  // namespace
}  // namespace tg::comparetpd
