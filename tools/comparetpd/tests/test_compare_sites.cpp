// The comparison tool's site logic without the dialogs: degree forms, the
// site-name checks, the basic folder's case file, the design sites of a
// typhoon case and what View hands to the site view.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "tools/comparetpd/compare_sites.h"

namespace tg::comparetpd {
namespace {

using tg::testing::TempDir;
using tg::testing::write_file;

// 35° 41′ 22.5″ as decimal degrees.
constexpr double k35_41_22_5 = 35.0 + 41.0 / 60.0 + 22.5 / 3600.0;

TEST(CompareSites, DegreeFormOfTheMainDialog) {
  struct Case {
    double degrees;
    const char* shown;
  } cases[] = {
      {k35_41_22_5, "35° 41′ 22.5″"},           // the dialog's own example
      {35.0, "35° 0′ 0.0″"},                    // whole degrees: no ".0" on degrees and minutes
      {139.75, "139° 45′ 0.0″"},                // 0.75 * 60 = 45 minutes
      {-(1.0 + 30.0 / 60.0), "-1° -30′ 0.0″"},  // every nonzero part keeps the sign
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDegreeForm(c.degrees), c.shown) << c.degrees;
}

TEST(CompareSites, SiteDialogDegreeTextsRoundTrip) {
  const DegreeTexts t = SplitDegreeTexts(k35_41_22_5);
  EXPECT_EQ(t.degrees, "35");
  EXPECT_EQ(t.minutes, "41");
  EXPECT_EQ(t.seconds, "22.5");
  EXPECT_EQ(SplitDegreeTexts(0.0).seconds, "0.0");
  // A negative position survives the dialog: every part carries the sign.
  for (double value : {-35.5, -0.25, -(139.0 + 45.0 / 60 + 12.345 / 3600), k35_41_22_5}) {
    const double back = ReadDegreeTexts(SplitDegreeTexts(value));
    EXPECT_NEAR(back, value, 1e-9) << value;
  }
}

TEST(CompareSites, SiteDialogReadsSecondsToThreeDecimalsAndFractionalMinutes) {
  // 12.34567 s counts as 12.346 s.
  EXPECT_DOUBLE_EQ(ReadDegreeTexts({"35", "0", "12.34567"}), 35.0 + 12.346 / 3600.0);
  // Minutes typed as 30.5 add 30.5 / 60 degrees.
  EXPECT_DOUBLE_EQ(ReadDegreeTexts({"10", "30.5", "0"}), 10.0 + 30.5 / 60.0);
  // Texts that are no numbers count 0; a leading number is read.
  EXPECT_DOUBLE_EQ(ReadDegreeTexts({"abc", "", "6x"}), 6.0 / 3600.0);
}

TEST(CompareSites, SiteNameChecksInOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> inUse;
    std::string_view problem;
  } cases[] = {
      {"", {}, kSiteNameEmptyMessage},
      {"a/b", {}, kSiteNameCharacterMessage},
      {"a:b", {"a:b"}, kSiteNameCharacterMessage},  // characters before duplicates
      {"x*", {}, kSiteNameCharacterMessage},
      {"..", {}, kSiteNameCharacterMessage},  // would name a folder
      {".", {}, kSiteNameCharacterMessage},
      {"a1", {"B", "A1"}, kSiteNameExistsMessage},  // case does not matter
      {"A1", {"A2"}, ""},
      {"地点1", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SiteNameProblem(c.name, c.inUse), c.problem) << c.name;
  EXPECT_EQ(kSiteNameCharacterMessage,
            "The following character cannot be used for the site name.\n\t\\/:,;*?\"<>|");
}

TEST(CompareSites, FolderTexts) {
  EXPECT_EQ(NormalizeFolderText(""), "");
  EXPECT_EQ(NormalizeFolderText("  "), "");
  EXPECT_EQ(NormalizeFolderText(" /a/b// "), "/a/b/");
  EXPECT_EQ(NormalizeFolderText("\\a\\b"), "/a/b/");
  EXPECT_EQ(NormalizeFolderText("/"), "/");
}

constexpr const char* kBasicCase =
    "&nml_casefile\n"
    " project_name = 'Tokyo'\n"
    " cent_lon = 139 45 0\n"
    " cent_lat = 35 41 22.5\n"
    "/\n"
    "&nml_site\n"
    " n_site = 3\n"
    " site(1)%label = 'A'\n site(1)%lon = 139 46 30\n site(1)%lat = 35 42 0\n"
    " site(2).label = 'B'\n site(2).lon = 139 42\n site(2).lat = 35 39 0\n"
    " site(3)%label = 'C'\n"
    "/\n";

TEST(CompareSites, BasicFolderSitesReplaceTheList) {
  TempDir dir;
  write_file(dir / "talven.tvi", kBasicCase);
  gui::PeakProject project;
  std::vector<gui::PeakSite> sites;
  ASSERT_TRUE(ReadBasicCaseFile(dir / "talven.tvi", project, sites));
  ASSERT_EQ(sites.size(), 3u);

  CompareSettings settings;
  settings.predictionSites = {{"old1", 1, 1}, {"old2", 2, 2}, {"old3", 3, 3}, {"old4", 4, 4}};
  TakeBasicCaseSites(settings, project, sites);
  EXPECT_EQ(settings.referenceSite.label, "Tokyo");
  EXPECT_DOUBLE_EQ(settings.referenceSite.latitude, k35_41_22_5);
  EXPECT_DOUBLE_EQ(settings.referenceSite.longitude, 139.75);
  ASSERT_EQ(settings.predictionSites.size(), 3u);
  EXPECT_EQ(settings.predictionSites[0].label, "A");
  EXPECT_DOUBLE_EQ(settings.predictionSites[0].latitude, 35.7);      // 35 42 0
  EXPECT_DOUBLE_EQ(settings.predictionSites[0].longitude, 139.775);  // 139 46 30
  EXPECT_DOUBLE_EQ(settings.predictionSites[1].longitude, 139.7);    // two numbers: 139 42
  EXPECT_EQ(settings.predictionSites[1].label, "B");                 // "." for "%"
  EXPECT_EQ(settings.predictionSites[2].label, "C");                 // no position: 0, 0
  EXPECT_EQ(settings.predictionSites[2].latitude, 0.0);
}

TEST(CompareSites, BasicCaseFileThatCannotBeTaken) {
  TempDir dir;
  gui::PeakProject project;
  project.project_name = "kept";
  std::vector<gui::PeakSite> sites(2);
  EXPECT_FALSE(ReadBasicCaseFile(dir / "talven.tvi", project, sites));  // missing
  // More sites than a comparison holds: refused before anything is sized.
  write_file(dir / "talven.tvi", "&nml_site\n n_site = 1001\n/\n");
  EXPECT_FALSE(ReadBasicCaseFile(dir / "talven.tvi", project, sites));
  EXPECT_EQ(project.project_name, "kept");
  EXPECT_EQ(sites.size(), 2u);
  // Damaged files: refused with the file and the line.
  const struct {
    const char* text;
    int line;
  } damaged[] = {
      {"&nml_site\n n_site = 1001\n/\n", 2},
      {"&nml_site\n n_site = abc\n/\n", 2},
      {"&nml_site\n n_site = 1\n", 2},  // cut
      {"&nml_casefile\n cent_lat = 35 nan 0\n/\n", 2},
      {"&nml_site\n n_site = 2\n site(1)%lat = 35 42 0\n site(2)%lon = 139 4x\n/\n", 4},
      {"", 1},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.text);
    write_file(dir / "talven.tvi", c.text);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadBasicCaseFile(dir / "talven.tvi", project, sites, &error));
    EXPECT_EQ(project.project_name, "kept");
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), tg::kErrorRead);
    const std::string text = error->what();
    EXPECT_NE(text.find(dir / "talven.tvi"), std::string::npos) << text;
    EXPECT_NE(text.find("line " + std::to_string(c.line)), std::string::npos) << text;
  }
  write_file(dir / "talven.tvi", "&nml_site\n n_site = 1000\n/\n");
  EXPECT_TRUE(ReadBasicCaseFile(dir / "talven.tvi", project, sites));
  EXPECT_EQ(sites.size(), 1000u);
}

TEST(CompareSites, ProjectCaseFileOnlyFromASafeCaseName) {
  const ProjectCaseChoice ok = ProjectCaseFileOf("/p q/proj.tgp", "T1");
  EXPECT_EQ(ok.caseFile, "/p q/Project/EtV/T1/CaseData.tvi");
  EXPECT_TRUE(ok.problem.empty());
  for (const char* label : {"..", ".", "a/b", "a\\b", ""}) {
    const ProjectCaseChoice refused = ProjectCaseFileOf("/p/proj.tgp", label);
    EXPECT_TRUE(refused.caseFile.empty()) << label;
    EXPECT_EQ(refused.problem, std::string("The case name [") + label + "] cannot be used.");
  }
}

// A typhoon case whose design-site list lies beside its case file.
std::string WriteTyphoonCase(const TempDir& dir, const std::vector<CompareSite>& sites) {
  std::filesystem::create_directories(dir / "case");
  gui::CaseData listed;
  for (const CompareSite& s : sites) {
    gui::DesignSite& d = listed.Sites.emplace_back();
    d.SiteName = s.label;
    d.Latitude = s.latitude;
    d.Longitude = s.longitude;
  }
  EXPECT_TRUE(gui::WriteDesignSiteList(dir / "case/DesignSite.lst", listed));
  gui::CaseData c;
  c.CaseName = "T1";
  c.DesignSite_list_file = dir / "case/DesignSite.lst";  // stored relative to the case
  EXPECT_TRUE(gui::WriteCaseFile(dir / "case/CaseData.tvi", c, 0));
  return dir / "case/CaseData.tvi";
}

TEST(CompareSites, DesignSitesOfATyphoonCase) {
  TempDir dir;
  const std::string caseFile = WriteTyphoonCase(dir, {{"S1", 35.5, 139.25}, {"S2", 34.0, 135.5}});
  const CaseDesignSites read = ReadCaseDesignSites(caseFile);
  ASSERT_TRUE(read.caseRead);
  ASSERT_EQ(read.sites.size(), 2u);
  EXPECT_EQ(read.sites[1].label, "S2");
  EXPECT_NEAR(read.sites[0].latitude, 35.5, 1e-9);
  EXPECT_NEAR(read.sites[1].longitude, 135.5, 1e-9);

  // A list that is damaged or missing adds nothing and is named.
  const std::string list = dir / "case/DesignSite.lst";
  std::string text = tg::testing::read_file(list);
  text.resize(text.size() / 2);  // cut inside a site
  tg::testing::write_file(list, text);
  const CaseDesignSites cut = ReadCaseDesignSites(caseFile);
  EXPECT_FALSE(cut.caseRead);
  EXPECT_TRUE(cut.sites.empty());
  EXPECT_NE(cut.message.find(list), std::string::npos) << cut.message;
  EXPECT_NE(cut.message.find(", line "), std::string::npos) << cut.message;
  std::filesystem::remove(list);
  const CaseDesignSites noList = ReadCaseDesignSites(caseFile);
  EXPECT_FALSE(noList.caseRead);
  EXPECT_TRUE(noList.sites.empty());
  EXPECT_NE(noList.message.find(list), std::string::npos) << noList.message;

  // A case file that cannot be read is reported by name.
  const CaseDesignSites noCase = ReadCaseDesignSites(dir / "none/CaseData.tvi");
  EXPECT_FALSE(noCase.caseRead);
  EXPECT_NE(noCase.message.find(dir / "none/CaseData.tvi"), std::string::npos) << noCase.message;
}

TEST(CompareSites, SiteViewRequestForOnePredictionSite) {
  TempDir dir;
  CompareSettings settings;
  settings.basicFolder = dir / "basic/";
  settings.outputFolder = dir / "out/";
  settings.description = "d1";
  settings.extract_height_pred = 12.5;
  settings.predictionSites = {{"A", 35.0, 139.0}, {"", 35.5, 139.5}};

  // A blank label is the one RUN writes: site<i>.
  const SiteViewRequest blank = MakeSiteViewRequest(settings, 1);
  EXPECT_EQ(blank.ratioFile, dir / "out/d1/site2_Ratio.txt");
  EXPECT_EQ(blank.mapFile, dir / "basic/view-map.dat");
  EXPECT_EQ(blank.site.Index, 2);
  EXPECT_EQ(blank.site.SiteName, "");
  EXPECT_EQ(blank.site.Latitude, 35.5);
  EXPECT_EQ(blank.site.Height, 12.5);
  EXPECT_EQ(blank.site.ratio_file_type, 0);
  EXPECT_EQ(blank.site.ratio_file, blank.ratioFile);

  // An existing file spelled in another case is the one shown.
  write_file(dir / "out/D1/a_ratio.txt", "n\n");
  EXPECT_EQ(MakeSiteViewRequest(settings, 0).ratioFile, dir / "out/D1/a_ratio.txt");
  settings.description.clear();
  EXPECT_EQ(MakeSiteViewRequest(settings, 0).ratioFile, dir / "out/A_Ratio.txt");
}

}  // namespace
}  // namespace tg::comparetpd
