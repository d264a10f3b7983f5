// tgcase run as a program on small fixtures, and the closest-approach reader
// on the list the built Gale2 writes for the sample case.
#include <algorithm>
#include <filesystem>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/chain/tests/sample_chain_case.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/project/typhoon_db_info_file.h"
#include "gui/foundation/core/results/closest_approach_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

tt::RunResult Tgcase(const std::vector<std::string>& args, const std::string& cwd) {
  return tt::run_program(TGCASE_PATH, args, cwd);
}

const char* kCase =
    "!=== TALVEN Gale Casefile ===\n\n&General\nDescription = 'c',\n"
    "Base_Latitude = 35 39 29.1572,\nBase_Longitude = 139 44 28.8869,\n"
    "DesignSite_list_file = '.\\sites.txt',\nOBS_Folder = './obs',\n/\n\n"
    "&Option\nZ0 = 0.05,\nL = 300,\n/\n\n&TDB_List\n"
    "1, 1, 5914, 1959, 09, 21, 09, 00, 1959, 09, 27, 12, 00, 1959, 09, 26, 18, 30, 25, 929.5, "
    "\"a.csv\"\n/\n";

TEST(Tgcase, CaseFileRoundTripAndOffshoreHeader) {
  tt::TempDir dir;
  tt::write_file(dir / "in.tvi", kCase);
  auto r = Tgcase({"case-file", dir / "in.tvi", dir / "out.tvi", "--table",
                   TALVEN_BIN_DIR "/FlatRoughnessTable.ini"},
                  dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::string typhoon = tt::read_file(dir / "out.tvi");
  EXPECT_NE(typhoon.find("DesignSite_list_file = './sites.txt',\n"), std::string::npos);
  EXPECT_NE(typhoon.find("L = 300,\n"), std::string::npos);
  EXPECT_NE(typhoon.find("1, 1, 5914, 1959, 09, 21"), std::string::npos);

  r = Tgcase({"case-file", dir / "out.tvi", dir / "off.tvi", "--offshore"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::string offshore = tt::read_file(dir / "off.tvi");
  EXPECT_EQ(offshore.substr(0, offshore.find('\n')), "!=== TALVEN Gale Offshore Casefile ===");
  EXPECT_EQ(offshore.substr(offshore.find('\n')), typhoon.substr(typhoon.find('\n')));
}

TEST(Tgcase, SiteListRoundTrip) {
  tt::TempDir dir;
  tt::write_file(dir / "in.txt",
                 "&General\nZ0 = 0.01\nSiteNum = 1\nSite(1).SiteName = 'SiteA'\n"
                 "Site(1).Latitude = 35 30 0.0\nSite(1).Longitude = 139\nSite(1).Height = 10\n"
                 "Site(1).roughness_file = '#SiteData\\r.txt'\n/\n");
  auto r = Tgcase({"site-list", dir / "in.txt", dir / "out.txt"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::string text = tt::read_file(dir / "out.txt");
  EXPECT_NE(text.find("Site(1).Latitude = 35 30 0.0\n"), std::string::npos);
  EXPECT_NE(text.find("Site(1).roughness_file = './r.txt'\n"), std::string::npos);
}

TEST(Tgcase, RoughnessFileMatchesTheSample) {
  tt::TempDir dir;
  auto r = Tgcase({"roughness-file", dir / "SiteA_roughness.txt", "0.05"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(
      tt::read_file(dir / "SiteA_roughness.txt"),
      tt::read_file(tt::source_path("samples/project/Project/EtV/Sample/SiteA_roughness.txt")));
}

TEST(Tgcase, FailuresExitOneWithTheCodedError) {
  tt::TempDir dir;
  tt::write_file(dir / "list.txt", "&General\nSiteNum = 5000\n/\n");
  tt::write_file(dir / "short.tvi", "&TDB_List\n1, 1\n/\n");
  // Two sites whose output files would collide (names equal ignoring case).
  tt::write_file(dir / "twins.txt",
                 "&General\nSiteNum = 2\nSite(1).SiteName = 'SiteA'\nSite(1).Latitude = 35 0 0\n"
                 "Site(1).Longitude = 139 0 0\nSite(1).Height = 10\nSite(2).SiteName = 'sitea'\n"
                 "Site(2).Latitude = 35 0 0\nSite(2).Longitude = 139 0 0\nSite(2).Height = 10\n/\n");
  struct Case {
    std::vector<std::string> args;
    const char* text;
  };
  const Case cases[] = {
      {{"roughness-file", dir / "r.txt", "1e-9"}, "error!! ["},
      {{"roughness-file", dir / "r.txt", "abc"}, "is not a number"},
      {{"roughness-file", dir / "r.txt", "1e300"}, "z0 = 1e+300 is not below 100 m"},
      {{"site-list", dir / "twins.txt", dir / "o.txt"},
       "Site(2).SiteName = 'sitea' repeats the name of Site(1)"},
      {{"case-file", dir / "none.tvi", dir / "o.tvi"}, "Cannot find file or folder!!"},
      {{"case-file", dir / "short.tvi", dir / "o.tvi"}, "file read error!!"},
      {{"site-list", dir / "list.txt", dir / "o.txt"}, "SiteNum = 5000"},
      {{"site-list", dir / "list.txt"}, "usage:"},
      {{"unknown"}, "usage:"},
  };
  for (const Case& c : cases) {
    const auto r = Tgcase(c.args, dir.path());
    EXPECT_EQ(r.exit_code, 1) << c.args[0];
    EXPECT_NE(r.output.find(c.text), std::string::npos) << r.output;
  }
  EXPECT_FALSE(tt::exists(dir / "r.txt"));
  EXPECT_FALSE(tt::exists(dir / "o.tvi"));
  EXPECT_FALSE(tt::exists(dir / "o.txt"));
}

// A command whose output is one of its inputs (under another spelling too)
// writes nothing: the input stays byte for byte.
TEST(Tgcase, OutputNamedLikeAnInputIsRefused) {
  tt::TempDir dir;
  const std::string list =
      "&General\nZ0 = 0.01\nSiteNum = 1\nSite(1).SiteName = 'SiteA'\n"
      "Site(1).Latitude = 35 30 0.0\nSite(1).Longitude = 139\nSite(1).Height = 10\n"
      "Site(1).roughness_file = '#SiteData\\r.txt'\n/\n";
  tt::write_file(dir / "in.txt", list);
  tt::write_file(dir / "case.tvi", kCase);
  tt::write_file(dir / "anmax.txt", "title\n");
  const std::vector<std::string> cases[] = {
      {"site-list", dir / "in.txt", dir / "in.txt"},
      {"site-list", dir / "in.txt", dir / "./IN.TXT"},
      {"case-file", dir / "case.tvi", dir / "case.tvi"},
      {"drawdata", "anmax", dir / "anmax.txt", dir / "anmax.txt"},
  };
  for (const auto& args : cases) {
    const auto r = Tgcase(args, dir.path());
    EXPECT_EQ(r.exit_code, 1) << args.back();
    EXPECT_NE(r.output.find("nothing is written"), std::string::npos) << r.output;
  }
  EXPECT_EQ(tt::read_file(dir / "in.txt"), list);
  EXPECT_EQ(tt::read_file(dir / "case.tvi"), kCase);
  EXPECT_EQ(tt::read_file(dir / "anmax.txt"), "title\n");
}

// A case folder as a saved case leaves it: the sample case's case file, its
// design-site list and typhoon-database information file, and the sites'
// files.
std::string SampleCaseFolder(const tt::TempDir& dir) {
  const std::string folder = dir / "Project/EtV/case/";
  for (const char* name : {"SiteA_ratio.txt", "SiteA_roughness.txt", "SiteB.tpk",
                           "SiteB_roughness.txt", "SiteC_roughness.txt"})
    tt::write_file(
        folder + name,
        tt::read_file(tt::source_path(std::string("samples/project/Project/EtV/Sample/") + name)));
  CaseData c = testing::SampleChainCase(folder, dir / "typhoon-db/");
  c.DB_information_file = dir / "db.tgdb";
  c.DesignSite_list_file = folder + "sites.txt";
  EXPECT_TRUE(WriteTyphoonDbInfo(c.DB_information_file, c.TyphoonDb));
  EXPECT_TRUE(WriteDesignSiteList(c.DesignSite_list_file, c));
  EXPECT_TRUE(WriteCaseFile(folder + kCaseFileName, c, 0));
  return folder;
}

// A damaged design-site list stops write-controls with its coded error: no
// control file is written with fewer sites than the case has.
TEST(Tgcase, DamagedSiteListStopsWriteControls) {
  const std::pair<const char*, const char*> edits[] = {
      {"SiteNum = 3", "SiteNum = 1001"},
      {"SiteNum = 3", "SiteNum = abc"},
      {"SiteNum = 3\n", ""},
      {"Site(2).Height = 20.0", "Site(2).Height = NaN"},
  };
  for (const auto& [from, to] : edits) {
    SCOPED_TRACE(to);
    tt::TempDir dir;
    const std::string folder = SampleCaseFolder(dir);
    std::string list = tt::read_file(folder + "sites.txt");
    ASSERT_NE(list.find(from), std::string::npos);
    list.replace(list.find(from), std::string(from).size(), to);
    tt::write_file(folder + "sites.txt", list);
    const auto r = Tgcase({"write-controls", folder}, dir.path());
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_NE(r.output.find("file read error!! [" + folder + "sites.txt: "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(", line "), std::string::npos) << r.output;
    EXPECT_FALSE(tt::exists(folder + "Gale5.tvi"));
    EXPECT_EQ(tt::read_file(folder + "sites.txt"), list);
  }
}

TEST(Tgcase, WriteControlsAndResultsExist) {
  tt::TempDir dir;
  const std::string folder = SampleCaseFolder(dir);
  // Nothing written yet: the station file is missing.
  auto r = Tgcase({"results-exist", folder, "0x004"}, dir.path());
  EXPECT_EQ(r.exit_code, 1) << r.output;

  r = Tgcase({"write-controls", folder}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // The files whose values the case file, list and information file carry
  // equal the sample's; the sigmas and ratio kinds live in Gale5.tvi alone.
  for (const char* name : {"ObsFileT/101", "Gale2.tvi", "Gale3.tvi", "GaleGround.tvi"})
    EXPECT_EQ(tt::read_file(folder + name), testing::SampleControlText(name, dir / "typhoon-db/"))
        << name;
  const std::string gale5 = tt::read_file(folder + "Gale5.tvi");
  EXPECT_NE(gale5.find("\nn_site = 3\t"), std::string::npos);
  EXPECT_NE(gale5.find("\nSite(2).ratio_file = './SiteB.tpk'\n"), std::string::npos);
  EXPECT_FALSE(tt::exists(folder + "WindTraceField.tvi"));

  r = Tgcase({"write-controls", folder, "--requests", "0x20"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_TRUE(tt::exists(folder + "WindTraceField.tvi"));

  struct Row {
    const char* mask;
    int exit;
  };
  // Site C runs without ratios (type -1, no file): it has no ratio file to find.
  for (const Row row : {Row{"0x004", 0}, Row{"4", 0}, Row{"0x002", 0}, Row{"0x1fc", 1}}) {
    r = Tgcase({"results-exist", folder, row.mask}, dir.path());
    EXPECT_EQ(r.exit_code, row.exit) << row.mask << "\n" << r.output;
  }
  std::filesystem::remove(folder + "SiteA_ratio.txt");
  r = Tgcase({"results-exist", folder, "0x002"}, dir.path());
  EXPECT_EQ(r.exit_code, 1) << r.output;
}

// Run inside the case folder, "." and "./" name it as its full path does:
// the stored "../../../db.tgdb" climbs out of the case, not out of ".".
TEST(Tgcase, WriteControlsInTheCaseFolderItself) {
  tt::TempDir dir;
  const std::string folder = SampleCaseFolder(dir);
  for (const char* form : {".", "./", "../case/."}) {
    const auto r = Tgcase({"write-controls", form}, folder);
    ASSERT_EQ(r.exit_code, 0) << form << "\n" << r.output;
    EXPECT_EQ(tt::read_file(folder + "Gale2.tvi"),
              testing::SampleControlText("Gale2.tvi", dir / "typhoon-db/"))
        << form;
    EXPECT_NE(tt::read_file(folder + "Gale5.tvi").find("\nn_site = 3\t"), std::string::npos);
  }
}

// The information file's period changed after the case was saved: Gale2.tvi,
// read after it, keeps its period (Gale2 extracted those years), and the
// output names the period kept and the one the information file gives.
TEST(Tgcase, WriteControlsNamesThePeriodGale2Keeps) {
  tt::TempDir dir;
  const std::string folder = SampleCaseFolder(dir);
  auto r = Tgcase({"write-controls", folder}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output.find("kept"), std::string::npos) << r.output;
  TyphoonDbInfo db;
  ASSERT_TRUE(ReadTyphoonDbInfo(dir / "db.tgdb", db));
  const std::string kept = fmt::format("{}-{}", db.Period_Beginning, db.Period_End);
  db.Period_Beginning = 1971;
  db.Period_End = 2000;
  ASSERT_TRUE(WriteTyphoonDbInfo(dir / "db.tgdb", db));
  r = Tgcase({"write-controls", folder}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find(folder + "Gale2.tvi: the typhoon database period " + kept +
                          " kept for Gale2, Gale3 and GaleWsr; the information file " +
                          (dir / "db.tgdb") + " gives 1971-2000"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(tt::read_file(folder + "Gale2.tvi"),
            testing::SampleControlText("Gale2.tvi", dir / "typhoon-db/"));
}

TEST(Tgcase, CaseFolderCommandFailures) {
  tt::TempDir dir;
  const std::string folder = SampleCaseFolder(dir);
  tt::write_file(dir / "empty/.keep", "");
  struct Case {
    std::vector<std::string> args;
    int exit;
    const char* text;
  };
  const Case cases[] = {
      {{"write-controls", dir / "empty"}, 1, "Cannot find file or folder!!"},
      {{"write-controls", folder, "--requests", "x1f"}, 1, "usage:"},
      {{"results-exist", folder}, 2, "usage:"},
      {{"results-exist", folder, "-4"}, 2, "usage:"},
      {{"results-exist", dir / "empty", "4"}, 2, "Cannot find file or folder!!"},
  };
  for (const Case& c : cases) {
    const auto r = Tgcase(c.args, dir.path());
    EXPECT_EQ(r.exit_code, c.exit) << c.args[1];
    EXPECT_NE(r.output.find(c.text), std::string::npos) << r.output;
  }
}

// The sample project: its case's control files written from the project
// (the simulation length set first), and a project opened and saved in place.
TEST(Tgcase, ProjectWriteControlsAndOpenSave) {
  tt::TempDir dir;
  std::filesystem::copy(tt::source_path("samples/project"), dir / "p",
                        std::filesystem::copy_options::recursive);
  const std::string project = dir / "p/Sample.tgp";
  const std::string folder = dir / "p/Project/EtV/Sample/";
  // Site C without ratio source in Gale5.tvi alone: the list cannot hold -1.
  std::string text = tt::read_file(folder + "Gale5.tvi");
  const std::string kind = "Site(3).ratio_file_type = 0";
  ASSERT_NE(text.find(kind), std::string::npos);
  text.replace(text.find(kind), kind.size(), "Site(3).ratio_file_type = -1");
  tt::write_file(folder + "Gale5.tvi", text);
  auto r = Tgcase({"write-controls", project, "--years", "300"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // The .tgdb names ../typhoon-db/ relative to itself.
  EXPECT_EQ(tt::read_file(folder + "Gale2.tvi"),
            testing::SampleControlText("Gale2.tvi", dir / "typhoon-db/"));
  EXPECT_EQ(tt::read_file(folder + "ObsFileT/101"),
            testing::SampleControlText("ObsFileT/101", dir / "typhoon-db/"));
  const std::string gale3 = tt::read_file(folder + "Gale3.tvi");
  EXPECT_NE(gale3.find("\nSimu_year = 300\t"), std::string::npos);
  // Site C's kind and the sigmas come only from the Gale5.tvi the loader read.
  const std::string gale5 = tt::read_file(folder + "Gale5.tvi");
  EXPECT_NE(gale5.find("\nSite(3).ratio_file_type = -1\t"), std::string::npos);
  EXPECT_NE(gale5.find("\nSite(1).sigma_speed = 2.6\t"), std::string::npos);

  r = Tgcase({"open-save", project}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::string caseFile = tt::read_file(folder + "CaseData.tvi");
  const std::string projectFile = tt::read_file(project);
  r = Tgcase({"open-save", project}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(tt::read_file(folder + "CaseData.tvi"), caseFile);
  EXPECT_EQ(tt::read_file(project), projectFile);
  EXPECT_EQ(projectFile, tt::read_file(tt::source_path("samples/project/Sample.tgp")));
}

// A design-site list edited by hand after Gale5.tvi was written: sites
// reordered, one renamed in case only, one removed, one added. Each site
// takes the Gale5.tvi entry of its own label (matched ignoring ASCII case),
// the new site the list's values, and a site's terrain comes whole from one
// source; the output names what was kept.
TEST(Tgcase, HandEditedSiteListKeepsEachSitesOwnSettings) {
  tt::TempDir dir;
  std::filesystem::copy(tt::source_path("samples/project"), dir / "p",
                        std::filesystem::copy_options::recursive);
  const std::string project = dir / "p/Sample.tgp";
  const std::string folder = dir / "p/Project/EtV/Sample/";
  // Gale5.tvi gives site A a height of its own, 12 m (the list says 10).
  std::string gale5 = tt::read_file(folder + "Gale5.tvi");
  gale5.replace(gale5.find("Site(1).height = 10.0"), 21, "Site(1).height = 12.0");
  tt::write_file(folder + "Gale5.tvi", gale5);
  // The list: C (now naming A's ratio file), then a (A in lower case), then
  // the new site D; B is gone.
  tt::write_file(folder + "SiteD_roughness.txt", tt::read_file(folder + "SiteC_roughness.txt"));
  tt::write_file(
      folder + "DesignSites.txt",
      "&General\nZ0 = 0.05\nSiteNum = 3\n"
      "Site(1).SiteName = 'SiteC'\nSite(1).Latitude = 35 38 0.0\nSite(1).Longitude = 139 43 0.0\n"
      "Site(1).Height = 15.0\nSite(1).roughness_file = './SiteC_roughness.txt'\n"
      "Site(1).ratio_file_type = 0\nSite(1).ratio_file = './SiteA_ratio.txt'\n"
      "Site(2).SiteName = 'sitea'\nSite(2).Latitude = 35 39 30.0\nSite(2).Longitude = 139 44 30.0\n"
      "Site(2).Height = 10.0\nSite(2).roughness_file = './SiteA_roughness.txt'\n"
      "Site(2).ratio_file_type = 0\nSite(2).ratio_file = './SiteA_ratio.txt'\n"
      "Site(3).SiteName = 'SiteD'\nSite(3).Latitude = 35 37 0.0\nSite(3).Longitude = 139 42 0.0\n"
      "Site(3).Height = 30.0\nSite(3).roughness_file = './SiteD_roughness.txt'\n"
      "Site(3).ratio_file_type = 1\nSite(3).ratio_file = ''\n/\n");
  const auto r = Tgcase({"write-controls", project, "--years", "300"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::string out = tt::read_file(folder + "Gale5.tvi");
  const auto value = [&](const std::string& key) {
    const std::size_t at = out.find("\n" + key + " = ");
    if (at == std::string::npos) return std::string("(none)");
    const std::size_t from = at + key.size() + 4;
    return out.substr(from, out.find_first_of("\t\n", from) - from);
  };
  struct Row {
    const char* key;
    const char* value;
  };
  const Row rows[] = {
      {"n_site", "3"},
      // C: Gale5.tvi's terrain whole (its own ratio file), not the list's ratio path.
      {"Site(1).height", "15.0"},
      {"Site(1).roughness_file", "'./SiteC_roughness.txt'"},
      {"Site(1).ratio_file_type", "0"},
      {"Site(1).ratio_file", "'./SiteC_ratio.txt'"},
      {"Site(1).output_file", "'./SiteC_result.txt'"},
      // a: site A's own entry, its height of Gale5.tvi.
      {"Site(2).height", "12.0"},
      {"Site(2).roughness_file", "'./SiteA_roughness.txt'"},
      {"Site(2).ratio_file_type", "0"},
      {"Site(2).ratio_file", "'./SiteA_ratio.txt'"},
      // D: the list's values, no ratio file, so no ratios.
      {"Site(3).height", "30.0"},
      {"Site(3).roughness_file", "'./SiteD_roughness.txt'"},
      {"Site(3).ratio_file_type", "-1"},
      {"Site(3).ratio_file", "''"},
      {"Site(3).output_file", "'./SiteD_result.txt'"},
  };
  for (const Row& row : rows) EXPECT_EQ(value(row.key), row.value) << row.key;
  EXPECT_EQ(out.find("SiteB"), std::string::npos);
  for (const char* text :
       {"design site 'SiteC': the file's terrain kept (roughness_file './SiteC_roughness.txt', "
        "ratio_file_type 0, ratio_file './SiteC_ratio.txt')",
        "design site 'sitea': height 12.0 of the file kept (the list gives 10.0)",
        "design site 'SiteD' is not in the file: the design-site list's settings kept",
        "Site(2) 'SiteB' is not in the design-site list: left out"})
    EXPECT_NE(r.output.find(text), std::string::npos) << text << "\n" << r.output;
}

TEST(Tgcase, ProjectCommandFailures) {
  tt::TempDir dir;
  std::filesystem::copy(tt::source_path("samples/project"), dir / "p",
                        std::filesystem::copy_options::recursive);
  const std::string project = dir / "p/Sample.tgp";
  const std::string folder = dir / "p/Project/EtV/Sample";
  struct Case {
    std::vector<std::string> args;
    const char* text;
  };
  const Case cases[] = {
      {{"write-controls", project, "--case", "Other"}, "no typhoon case named 'Other'"},
      {{"write-controls", project, "--years", "0"}, "usage:"},
      {{"write-controls", project, "--years", "3x"}, "usage:"},
      {{"write-controls", folder, "--years", "300"}, "usage:"},
      {{"write-controls", dir / "none.tgp"}, "Cannot find file or folder!!"},
      {{"open-save", dir / "none.tgp"}, "Cannot find file or folder!!"},
      {{"open-save", project, "extra"}, "usage:"},
      {{"wsr-control", project, "--case", "Other"}, "no typhoon case named 'Other'"},
      {{"wsr-control", project, "--period", "1"}, "usage:"},
      {{"wsr-control", dir / "none.tgp"}, "Cannot find file or folder!!"},
      {{"convert", project, "--case", "Other"}, "no typhoon case named 'Other'"},
      {{"convert", project, "--period", "1"}, "usage:"},
      {{"convert", dir / "none.tgp"}, "Cannot find file or folder!!"},
  };
  for (const Case& c : cases) {
    const auto r = Tgcase(c.args, dir.path());
    EXPECT_EQ(r.exit_code, 1) << c.args[1];
    EXPECT_NE(r.output.find(c.text), std::string::npos) << r.output;
  }
  EXPECT_FALSE(tt::exists(folder + "/Gale2.tvi"));
  EXPECT_FALSE(tt::exists(folder + "/DrawData_ODM.dat"));
}

// A site's annual-maximum table in Gale5's layout: `years` equal rows
// (mean gradient wind 20 m/s from 90 degrees, mean surface wind 30 m/s from
// 45 degrees).
std::string AnnualMaxTable(int years) {
  std::string table =
      "ymxg,ymxgdir,ymxgAve,ymxgAve_d,ymx,ymxdir,ymxAve,ymxAvedir,con_ymx,conymxdir,conymxAve,"
      "conymxA_d,Peak\n";
  for (int i = 0; i < years; ++i) table += "1,1,1,1,1,1,20,90,1,1,30,45,1\n";
  return table;
}

// The sample case's three sites given the same annual-maximum table.
void WriteSampleTables(const std::string& folder, const std::string& table) {
  for (const char* site : {"SiteA", "SiteB", "SiteC"})
    tt::write_file(folder + site + "_result_ymxV.txt", table);
}

// wsr-control summarizes every site's annual maxima, with the period given,
// and writes GaleWsr.tvi for all of them.
TEST(Tgcase, WsrControlSummarizesTheSites) {
  tt::TempDir dir;
  std::filesystem::copy(tt::source_path("samples/project"), dir / "p",
                        std::filesystem::copy_options::recursive);
  const std::string project = dir / "p/Sample.tgp";
  const std::string folder = dir / "p/Project/EtV/Sample/";
  std::string table = AnnualMaxTable(10000);
  WriteSampleTables(folder, table);
  const auto r = Tgcase({"wsr-control", project, "--period", "100"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_TRUE(tt::exists(folder + "SiteA_result_ymxV_S.txt"));
  const std::string log = tt::read_file(folder + "SiteA_result_ymxV_S.log");
  EXPECT_NE(log.find("\nRecurrence_period = 100,\n"), std::string::npos) << log;
  const std::string wsr = tt::read_file(folder + "GaleWsr.tvi");
  EXPECT_NE(wsr.find("\nRecurrence_period = 100,"), std::string::npos) << wsr;
  EXPECT_NE(wsr.find("tu_site(1).component(1).N = 10000\n"), std::string::npos) << wsr;
  EXPECT_NE(wsr.find("tu_site(1).component(1).u = 30.0\n"), std::string::npos) << wsr;
  EXPECT_NE(wsr.find("tu_site(3).component(1).N = 10000\n"), std::string::npos) << wsr;

  // --years: the length the chain ran with, which the case file does not hold.
  table = AnnualMaxTable(300);
  WriteSampleTables(folder, table);
  const auto r300 = Tgcase({"wsr-control", project, "--years", "300"}, dir.path());
  ASSERT_EQ(r300.exit_code, 0) << r300.output;
  const std::string sorted = tt::read_file(folder + "SiteA_result_ymxV_S.txt");
  EXPECT_EQ(std::count(sorted.begin(), sorted.end(), '\n'), 301);
  EXPECT_NE(tt::read_file(folder + "SiteA_result_ymxV_S.log").find("\nSimulation_length = 300,\n"),
            std::string::npos);
  EXPECT_NE(Tgcase({"wsr-control", project, "--years", "0"}, dir.path()).exit_code, 0);
}

// An annual-maximum table that does not hold the simulated years whole, or
// settings that give no quantile, stop wsr-control before GaleWsr.tvi: the
// earlier file and the sorted tables stay byte for byte.
TEST(Tgcase, WsrControlRefusesDamagedTablesAndKeepsGaleWsr) {
  tt::TempDir dir;
  std::filesystem::copy(tt::source_path("samples/project"), dir / "p",
                        std::filesystem::copy_options::recursive);
  const std::string project = dir / "p/Sample.tgp";
  const std::string folder = dir / "p/Project/EtV/Sample/";
  const std::string good = AnnualMaxTable(200);
  WriteSampleTables(folder, good);
  auto r = Tgcase({"wsr-control", project, "--years", "200"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::string wsr = tt::read_file(folder + "GaleWsr.tvi");
  const std::string sorted = tt::read_file(folder + "SiteC_result_ymxV_S.txt");

  const std::string header = good.substr(0, good.find('\n') + 1);
  const std::string half = header + good.substr(header.size(), 100 * 30);  // 100 whole rows
  struct Case {
    const char* what;
    std::string table;  // SiteA's table; empty text: the file removed
    std::vector<std::string> options;
    const char* text;  // in the message
  };
  const Case cases[] = {
      {"cut to half",
       half,
       {"--years", "200"},
       "SiteA_result_ymxV.txt: 100 rows of annual maxima for 200"},
      {"cut in a row", good.substr(0, good.size() - 10), {"--years", "200"}, "line 201"},
      {"empty", " ", {"--years", "200"}, "SiteA_result_ymxV.txt: no header, line 1"},
      {"missing", "", {"--years", "200"}, "SiteA_result_ymxV.txt"},
      {"short row",
       header + "1,2,3\n" + good.substr(header.size() + 30),
       {"--years", "200"},
       "a row of 3 fields (13 needed), line 2"},
      {"non-numeric",
       header + "1,1,1,1,1,1,20,90,1,1,abc,45,1\n" + good.substr(header.size() + 30),
       {"--years", "200"},
       "field 11 is not a finite number, line 2"},
      {"NaN",
       header + "1,1,1,1,1,1,nan,90,1,1,30,45,1\n" + good.substr(header.size() + 30),
       {"--years", "200"},
       "field 7 is not a finite number, line 2"},
      {"a negative annual maximum",
       header + "1,1,1,1,1,1,-50,90,1,1,30,45,1\n" + good.substr(header.size() + 30),
       {"--years", "200"},
       "field 7 = -50 is not a wind speed of 0 to below 1000 m/s, line 2"},
      {"an annual maximum of 1e300",
       header + "1,1,1,1,1,1,20,90,1,1,1e300,45,1\n" + good.substr(header.size() + 30),
       {"--years", "200"},
       "field 11 = 1e+300 is not a wind speed"},
      {"more rows than years",
       good + "1,1,1,1,1,1,20,90,1,1,30,45,1\n",
       {"--years", "200"},
       "more rows than the 200 simulated years, line 202"},
      {"years beyond the simulated",
       good,
       {"--years", "99999"},
       "200 rows of annual maxima for 99999"},
      {"years beyond the limit", good, {"--years", "2000000000"}, "usage:"},
      {"period 1", good, {"--years", "200", "--period", "1"}, "usage:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSampleTables(folder, good);
    if (std::string(c.table).empty())
      std::filesystem::remove(folder + "SiteA_result_ymxV.txt");
    else
      tt::write_file(folder + "SiteA_result_ymxV.txt", c.table);
    std::vector<std::string> args = {"wsr-control", project};
    args.insert(args.end(), c.options.begin(), c.options.end());
    r = Tgcase(args, dir.path());
    EXPECT_NE(r.exit_code, 0) << r.output;
    EXPECT_NE(r.output.find(c.text), std::string::npos) << r.output;
    EXPECT_EQ(tt::read_file(folder + "GaleWsr.tvi"), wsr);
    EXPECT_EQ(tt::read_file(folder + "SiteC_result_ymxV_S.txt"), sorted);
  }

  // The simulation length and the period the case itself holds: Simu_year of
  // Gale3.tvi beyond the longest table, a recurrence period of one year.
  WriteSampleTables(folder, good);
  tt::write_file(folder + "Gale3.tvi", "&Part3_Parameters\nSimu_year = 2000000000\n/\n");
  r = Tgcase({"wsr-control", project}, dir.path());
  EXPECT_NE(r.exit_code, 0) << r.output;
  // Refused as Gale3.tvi is read back, naming its line.
  EXPECT_NE(r.output.find("Gale3.tvi: Simu_year = 2000000000 outside 1..99999, line 2"),
            std::string::npos)
      << r.output;
  tt::write_file(folder + "Gale3.tvi", "&Part3_Parameters\nSimu_year = 200\n/\n");
  std::string caseFile = tt::read_file(folder + "CaseData.tvi");
  caseFile.replace(caseFile.find("Recurrence_period = 50,"), 23, "Recurrence_period = 1,");
  tt::write_file(folder + "CaseData.tvi", caseFile);
  r = Tgcase({"wsr-control", project}, dir.path());
  EXPECT_NE(r.exit_code, 0) << r.output;
  // Refused as the case file is read, before any table is.
  EXPECT_NE(r.output.find("CaseData.tvi: Recurrence_period = 1 outside above 1..99999, line 27"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(tt::read_file(folder + "GaleWsr.tvi"), wsr);
}

// convert writes the drawing data of the sample project's case from what
// results it finds: here the sites' annual maxima alone. SiteB's factors come
// from the SiteB.tpk its design-site list names (EtS 1.05 in every
// direction).
TEST(Tgcase, ConvertWritesTheDrawingData) {
  tt::TempDir dir;
  std::filesystem::copy(tt::source_path("samples/project"), dir / "p",
                        std::filesystem::copy_options::recursive);
  const std::string project = dir / "p/Sample.tgp";
  const std::string folder = dir / "p/Project/EtV/Sample/";
  const std::string table = AnnualMaxTable(300);
  tt::write_file(folder + "SiteA_result_ymxV.txt", table);
  // Site B and C without annual maxima: nothing to summarise, a failure.
  auto r = Tgcase({"convert", project, "--years", "300"}, dir.path());
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find("SiteB_result_ymxV.txt"), std::string::npos) << r.output;
  EXPECT_FALSE(tt::exists(folder + "SiteA_result_ymxV_S.txt"));
  EXPECT_FALSE(tt::exists(folder + "DrawData_PredWS.dat"));
  WriteSampleTables(folder, table);
  r = Tgcase({"convert", project, "--years", "300"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  for (const char* name :
       {"DrawData_ODM.dat", "DrawData_Incidence.dat", "DrawData_AnMax.dat",
        "DrawData_SimuPeriod.dat", "DrawData_Correl_E_OBS.dat", "DrawData_Correl_OBS.dat",
        "DrawData_Correl_E_MOD.dat", "DrawData_Correl_MOD.dat", "DrawData_Expect.dat",
        "DrawData_PredWS.dat", "SiteA_result_ymxV_S.txt", "SiteA_result_ymxV_S.log"})
    EXPECT_TRUE(tt::exists(folder + name)) << name;
  std::vector<PredWsEntry> pred;
  ASSERT_TRUE(ReadPredWsDrawData(folder + "DrawData_PredWS.dat", pred));
  ASSERT_EQ(pred.size(), 3u);
  EXPECT_EQ(pred[1].CaseName, "SiteB");
  EXPECT_EQ(pred[1].EtS, 1.05);
  EXPECT_EQ(pred[0].EtV0, 1.5);  // 30 / 20

  // A damaged recurrence result: refused naming the file and the line, and
  // nothing is written (the drawing data stay byte for byte).
  const std::string predBefore = tt::read_file(folder + "DrawData_PredWS.dat");
  const std::string odmBefore = tt::read_file(folder + "DrawData_ODM.dat");
  tt::write_file(folder + "GaleWsr_result.dat",
                 "! Recurrence_period = 50\n! F = 0.98\n! Y = 3.9\n! site_num = 1\n"
                 "1, 50, 3.9, 90.0, 1.0, 40.0, 40.0, 300, 1.0, 1.0, 1.0, 1.0, 32.0, 32.0, 300, "
                 "1.0, 1.0, 1.0, nan\n");
  r = Tgcase({"convert", project, "--years", "300"}, dir.path());
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find("GaleWsr_result.dat"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("line 5"), std::string::npos) << r.output;
  EXPECT_EQ(tt::read_file(folder + "DrawData_PredWS.dat"), predBefore);
  EXPECT_EQ(tt::read_file(folder + "DrawData_ODM.dat"), odmBefore);
}

// The script path cleans a case as the Run command does: after delete-results
// no earlier annual maxima, drawing data or uncertainty result is left, so a
// run whose Gale5 fails cannot be summarised from the run before it; the
// control files and the sites' own files stay.
TEST(Tgcase, DeleteResultsLeavesNothingOfTheRunBefore) {
  tt::TempDir dir;
  std::filesystem::copy(tt::source_path("samples/project"), dir / "p",
                        std::filesystem::copy_options::recursive);
  const std::string project = dir / "p/Sample.tgp";
  const std::string folder = dir / "p/Project/EtV/Sample/";
  WriteSampleTables(folder, AnnualMaxTable(300));
  const auto exists = [&](const char* mask) {
    return Tgcase({"results-exist", folder, mask}, dir.path()).exit_code == 0;
  };
  EXPECT_FALSE(exists("0x1000"));
  ASSERT_EQ(Tgcase({"convert", project, "--years", "300"}, dir.path()).exit_code, 0);
  tt::write_file(folder + "GaleWsr_result.dat", "x\n");
  tt::write_file(folder + "Result_Part3/step5/Oc101.txt", "x\n");
  EXPECT_TRUE(exists("0x100"));
  EXPECT_TRUE(exists("0x1000"));

  auto r = Tgcase({"delete-results", project}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_FALSE(exists("0x100"));
  EXPECT_FALSE(exists("0x1000"));
  for (const char* gone : {"SiteA_result_ymxV.txt", "SiteC_result_ymxV_S.txt", "DrawData_ODM.dat",
                           "DrawData_PredWS.dat", "GaleWsr_result.dat", "Result_Part3"})
    EXPECT_FALSE(tt::exists(folder + gone)) << gone;
  for (const char* kept : {"Gale5.tvi", "CaseData.tvi", "SiteA_ratio.txt", "SiteB.tpk"})
    EXPECT_TRUE(tt::exists(folder + kept)) << kept;
  r = Tgcase({"wsr-control", project, "--years", "300"}, dir.path());
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find("SiteA_result_ymxV.txt"), std::string::npos) << r.output;
  EXPECT_EQ(Tgcase({"delete-results", project, "--case", "none"}, dir.path()).exit_code, 1);
}

// The list the built Gale2 wrote for the sample case (a CTest fixture runs
// the sample chain first): one point per row after the header, with yyid,
// dp and rm as the file holds them.
TEST(ClosestApproachSample, OnePointPerRowOfGale2) {
  const std::string path = CASE_CHAIN_DIR "/project/Project/EtV/Sample/y2out/y2out101";
  bool ok = false;
  const std::string text = tt::read_file(path, &ok);
  ASSERT_TRUE(ok) << path;
  std::vector<std::vector<std::string>> rows;
  std::size_t start = text.find('\n') + 1;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.find_first_not_of(" \r") == std::string::npos) continue;
    std::vector<std::string> fields;
    std::size_t p = 0;
    while (true) {
      const std::size_t comma = line.find(',', p);
      fields.push_back(line.substr(p, comma - p));
      if (comma == std::string::npos) break;
      p = comma + 1;
    }
    rows.push_back(fields);
  }
  ASSERT_GT(rows.size(), 10u);

  std::vector<TrackPoint> points;
  std::optional<tg::Error> error;
  ASSERT_TRUE(ReadClosestApproachFile(path, points, &error)) << (error ? error->what() : "");
  ASSERT_EQ(points.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(points[i].id, std::stoi(rows[i][0])) << i;
    EXPECT_EQ(points[i].dp(), std::stod(rows[i][7])) << i;
    EXPECT_EQ(points[i].rm(), std::stod(rows[i][8])) << i;
    const double h = std::stod(rows[i][3]);
    EXPECT_EQ(points[i].hour, static_cast<int>(h)) << i;
  }
}

}  // namespace
}  // namespace tg::gui
