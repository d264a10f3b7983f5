// The sibling project's environment file and case file.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/project/sibling_project.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

const std::string kHeader = "=== TALVEN Volt Environment File ===\n";

// Each call writes the text to a temporary folder of its own, so no file from an earlier call can
// be read by mistake. The return value is the reader's answer code, and `info` is passed through
// as the caller prepared it.
int Read(const std::string& text, EnvironmentInfo& info) {
  tt::TempDir dir;
  tt::write_file(dir / "p.twk", text);
  return ReadEnvironmentFile(dir / "p.twk", info);
}

// The latitude literal is split after each \x40 because a hex escape takes in every hex digit that
// follows: unsplit, the digits of 40 would become part of the escape. The entries mix % and point
// as separators, and both forms must reach the same record.
TEST(EnvironmentFile, CasesAndSites) {
  // Code page 932: the project label 東京 and full-width blanks between the
  // parts of a latitude.
  const std::string text =
      "=== TALVEN Volt Environment File === version 3\r\n"
      "&General_Parameters\r\nProjectLabel = '\x93\x8c\x8b\x9e'\r\n/\r\n"
      "&Design_Wind_Speed_Tree\r\nDesignWSNum = 3\r\n"
      "DesignWS(1)%Label = 'first'\r\nDesignWS(1)%SiteNum = 3\r\nDesignWS(1)%Calced = .TRUE.\r\n"
      "DesignWS(1)%Site(1)%Label = 'A'\r\nDesignWS(1)%Site(1)%Use = .false.\r\n"
      "DesignWS(1)%Site(1)%Lat = '35\x81\x40"
      "40\x81\x40"
      "12.5'\r\nDesignWS(1)%Site(1)%Lon = '139 44 29.5 9'\r\n"
      "DesignWS(1)%Site(1)%Height = 20.5\r\nDesignWS(1)%Site(1)%V0 = "
      "38.0\r\nDesignWS(1)%Site(1)%Calced = .true.\r\n"
      "DesignWS(1)%Site(2)%Use = .true.\r\n"  // no label: skipped
      "DesignWS(1).Site(3).Label = 'C'\r\n"
      "DesignWS(2)%SiteNum = 1\r\n"  // no label: the case is skipped
      "DesignWS(3).Label = 'third'\r\n/\r\n";
  EnvironmentInfo info;
  ASSERT_EQ(Read(text, info), 0);
  EXPECT_EQ(info.ProjectLabel, "東京");
  // DesignWSNum is 3, but case 2 has no label and is dropped, so the list closes up and the case
  // numbered 3 in the file is found at index 1.
  ASSERT_EQ(info.cases.size(), 2u);
  const DesignWsCase& first = info.cases[0];
  EXPECT_EQ(first.Label, "first");
  EXPECT_EQ(first.Calced, 1);
  // The same closing up holds for sites: of SiteNum = 3, site 2 sets only Use and is dropped,
  // which puts Site(3) at index 1.
  ASSERT_EQ(first.sites.size(), 2u);
  const DesignWsSite& a = first.sites[0];
  EXPECT_EQ(a.info.label, "A");
  EXPECT_EQ(a.Use, 0);
  EXPECT_EQ(a.Calced, 1);
  EXPECT_FALSE(a.info.unnamedFlag);
  EXPECT_DOUBLE_EQ(a.info.latitudeDms[0], 35.0);
  EXPECT_DOUBLE_EQ(a.info.latitudeDms[1], 40.0);
  EXPECT_DOUBLE_EQ(a.info.latitudeDms[2], 12.5);
  // The longitude text holds four parts, 139 44 29.5 9. The first three are taken and the trailing
  // 9 is ignored.
  EXPECT_DOUBLE_EQ(a.info.longitudeDms[2], 29.5);
  EXPECT_DOUBLE_EQ(a.info.height, 20.5);
  EXPECT_DOUBLE_EQ(a.V0, 38.0);
  // Written with points; without a latitude it stays 0 0 0.
  const DesignWsSite& c = first.sites[1];
  EXPECT_EQ(c.info.label, "C");
  // Site 3 has no Use entry, so 1 is what an absent Use gives; Calced of the third case shows 0
  // for an absent entry.
  EXPECT_EQ(c.Use, 1);
  EXPECT_DOUBLE_EQ(c.info.latitudeDms[0], 0.0);
  EXPECT_DOUBLE_EQ(c.info.latitudeDms[1], 0.0);
  EXPECT_EQ(info.cases[1].Label, "third");
  EXPECT_EQ(info.cases[1].Calced, 0);
  EXPECT_TRUE(info.cases[1].sites.empty());
}

// The answers pinned here are 0 for a file that is read, -1 for one that cannot be opened, -2 when
// the first line does not contain the header, and -3 when a count is above its limit.
TEST(EnvironmentFile, RefusedFiles) {
  // The group is left open so that each entry can add its own counts and the closing slash. The
  // label therefore comes before DesignWSNum, and the reader must not depend on that order.
  const std::string body = "&Design_Wind_Speed_Tree\nDesignWS(1)%Label = 'x'\n";
  struct Case {
    const char* name;
    std::string text;
    int answer;
  } cases[] = {
      {"header only has to be contained",
       "x " + kHeader + "&General_Parameters\nProjectLabel = 'P'\n/\n", 0},
      {"blank first line", "\n" + kHeader, -2},
      {"empty file", "", -2},
      {"another file", "&General\n" + kHeader, -2},
      {"DesignWSNum above the limit",
       kHeader + "&Design_Wind_Speed_Tree\nDesignWSNum = 2000000000\n/\n", -3},
      {"SiteNum above the limit",
       kHeader + body + "DesignWSNum = 1\nDesignWS(1)%SiteNum = 10001\n/\n", -3},
      {"SiteNum at the limit", kHeader + body + "DesignWSNum = 1\nDesignWS(1)%SiteNum = 10000\n/\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnvironmentInfo info;
    info.ProjectLabel = "untouched";
    EXPECT_EQ(Read(c.text, info), c.answer);
    // An accepted file replaces the whole record: the text starting with x sets the label to P,
    // while the SiteNum = 10000 file has no ProjectLabel and leaves it empty instead of
    // "untouched". A refused file must not change it.
    EXPECT_EQ(info.ProjectLabel, c.answer == 0 ? (c.text[0] == 'x' ? "P" : "") : "untouched");
  }
  tt::TempDir dir;
  EnvironmentInfo info;
  EXPECT_EQ(ReadEnvironmentFile(dir / "none.twk", info), -1);
}

// A damaged environment file: -3 and the coded error naming the file and the
// line; the record untouched.
TEST(EnvironmentFile, DamagedFilesNameFileAndLine) {
  const std::string site = kHeader +
                           "&Design_Wind_Speed_Tree\nDesignWSNum = 1\nDesignWS(1)%Label = 'c'\n"
                           "DesignWS(1)%SiteNum = 1\nDesignWS(1)%Site(1)%Label = 's'\n";
  struct Case {
    const char* name;
    std::string text;
    int64_t line;
    const char* detail;
  } cases[] = {
      {"cut", site, 6, "it is cut"},
      {"count not a number", kHeader + "&Design_Wind_Speed_Tree\nDesignWSNum = 1x\n/\n", 3,
       "DesignWSNum = 1x is not a whole number"},
      {"negative count", kHeader + "&Design_Wind_Speed_Tree\nDesignWSNum = -1\n/\n", 3,
       "DesignWSNum = -1"},
      {"position of two parts", site + "DesignWS(1)%Site(1)%Lat = '35 40'\n/\n", 7,
       "holds 2 values where it takes 3"},
      {"NaN height", site + "DesignWS(1)%Site(1)%Height = NaN\n/\n", 7,
       "Height = NaN is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    tt::write_file(dir / "p.twk", c.text);
    EnvironmentInfo info;
    info.ProjectLabel = "untouched";
    std::optional<tg::Error> error;
    EXPECT_EQ(ReadEnvironmentFile(dir / "p.twk", info, &error), -3);
    EXPECT_EQ(info.ProjectLabel, "untouched");
    EXPECT_TRUE(tt::refused(error, "p.twk", tg::kErrorRead, c.line));
    const std::string what = error->what();
    // The message must hold the full path as given to the reader, which is more than the file name
    // passed to the check above.
    EXPECT_NE(what.find(dir / "p.twk"), std::string::npos) << what;
    EXPECT_NE(what.find(c.detail), std::string::npos) << what;
  }
}

// The last number of each entry is its Z0, the value flat_roughness is compared with. The index
// expectations below depend on the order of these entries.
const std::vector<RoughnessClass> kClasses = {
    {"I", 0.1, 0.005}, {"II", 0.15, 0.02}, {"III", 0.2, 0.2}};

// Bundles the folder with the records the reader fills. Tests prepare `project` and `sites` before
// reading to see what is replaced, and loops create a new one per case so that nothing carries
// over.
struct CaseFile {
  tt::TempDir dir;
  PeakProject project;
  std::vector<PeakSite> sites;
  bool Read(const std::string& text) {
    tt::write_file(dir / "talven.tvi", text);
    return ReadPeakCaseFile(dir / "talven.tvi", project, sites, kClasses);
  }
};

TEST(PeakCaseFile, ReadsSettingsAndSites) {
  CaseFile f;
  // Five sites are present beforehand and the file asks for n_site = 2, so the size checked below
  // shows that old sites are replaced and not added to.
  f.sites.resize(5);
  ASSERT_TRUE(f.Read(
      "&nml_casefile\nproject_name = 'Bay'\nbasic_h_file = 'h.dat'\ndetailed_z0_file = 'z0.dat'\n"
      "cent_lon = 139 44\ncent_lat = 35 40 12.5\nwe_length = 2000.5\nns_length = 1500\nwd_type = "
      "2\n"
      "wind_direction_angle = 0 45 90\nmin_dxy = 10\nmesh_vratio = 1.2\nflat_roughness = 0.005\n/\n"
      "&nml_site\nn_site = 2\nsite(1)%label = 'A'\nsite(1)%lon = 139 44 29\nsite(1).lat = 35 39 "
      "29\n"
      "site(2)%label = 'B'\n/\n"));
  const PeakProject& p = f.project;
  EXPECT_EQ(p.project_name, "Bay");
  EXPECT_EQ(p.meshes[0].basic_h_file, "h.dat");
  EXPECT_EQ(p.meshes[0].detailed_z0_file, "z0.dat");
  EXPECT_DOUBLE_EQ(p.cent_lon[1], 44.0);
  // cent_lon = 139 44 gives only two parts, and the missing seconds read as 0. The environment
  // file is stricter: there a position of two parts is refused.
  EXPECT_DOUBLE_EQ(p.cent_lon[2], 0.0);
  EXPECT_DOUBLE_EQ(p.cent_lat[2], 12.5);
  EXPECT_DOUBLE_EQ(p.we_length, 2000.5);
  EXPECT_EQ(p.wd_type, 2);
  EXPECT_EQ(p.wind_direction_angle, (std::vector<double>{0.0, 45.0, 90.0}));
  // The file has no entry for this count; it follows from the three angles 0 45 90.
  EXPECT_EQ(p.n_wind_direction_angle, 3);
  EXPECT_DOUBLE_EQ(p.meshes[0].min_dxy, 10.0);
  EXPECT_DOUBLE_EQ(p.meshes[0].mesh_vratio, 1.2);
  EXPECT_DOUBLE_EQ(p.flat_roughness, 0.005);
  EXPECT_EQ(p.flatRoughnessClass, 0);  // the Z0 of the table's first entry
  ASSERT_EQ(f.sites.size(), 2u);
  EXPECT_EQ(f.sites[0].label, "A");
  EXPECT_DOUBLE_EQ(f.sites[0].lon[2], 29.0);
  EXPECT_DOUBLE_EQ(f.sites[0].lat[1], 39.0);
  EXPECT_EQ(f.sites[1].label, "B");
  EXPECT_DOUBLE_EQ(f.sites[1].lat[0], 0.0);
}

// Without an entry the roughness is 0.01, which equals none of 0.005, 0.02 and 0.2, and the index
// is 1. The value 0.006 also gives 1 although 0.005 is closer, so the class is not chosen by the
// nearest Z0.
TEST(PeakCaseFile, FlatRoughnessClass) {
  struct Case {
    const char* name;
    std::string entry;
    double roughness;
    int32_t index;
  } cases[] = {
      {"absent", "", 0.01, 1},
      {"equal to the third Z0", "flat_roughness = 0.2\n", 0.2, 2},
      {"last digit differs from every Z0", "flat_roughness = 0.006\n", 0.006, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaseFile f;
    ASSERT_TRUE(f.Read("&nml_casefile\n" + c.entry + "/\n"));
    EXPECT_DOUBLE_EQ(f.project.flat_roughness, c.roughness);
    EXPECT_EQ(f.project.flatRoughnessClass, c.index);
  }
}

// The texts with n_site = 2000000000 and without a closing slash carry a valid project_name before
// the damage. It must not reach the project, so the reader may hand over its values only once the
// whole file has passed.
TEST(PeakCaseFile, UnreadableFilesChangeNothing) {
  struct Case {
    const char* name;
    std::string text;  // empty: no file
  } cases[] = {
      {"missing file", ""},
      {"n_site above the limit",
       "&nml_casefile\nproject_name = 'x'\n/\n&nml_site\nn_site = 2000000000\n/\n"},
      {"n_site negative", "&nml_site\nn_site = -1\n/\n"},
      {"empty", "\n"},
      {"cut", "&nml_casefile\nproject_name = 'x'\n"},
      {"centre not a number", "&nml_casefile\ncent_lat = 35 x 0\n/\n"},
      {"NaN length", "&nml_casefile\nwe_length = nan\n/\n"},
      {"NaN angle", "&nml_casefile\nwind_direction_angle = 0 22.5 inf\n/\n"},
      {"site position not a number", "&nml_site\nn_site = 1\nsite(1)%lat = 35 4O 0\n/\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaseFile f;
    f.project.project_name = "kept";
    f.sites.resize(3);
    std::optional<tg::Error> error;
    // An empty text stands for a file that is never written, which is why the "empty" case has to
    // use a single line end. The two branches expect different codes: not found here, a read error
    // below.
    if (c.text.empty()) {
      EXPECT_FALSE(ReadPeakCaseFile(f.dir / "none.tvi", f.project, f.sites, kClasses, &error));
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(error->code(), tg::kErrorNotFound);
    } else {
      tt::write_file(f.dir / "talven.tvi", c.text);
      EXPECT_FALSE(ReadPeakCaseFile(f.dir / "talven.tvi", f.project, f.sites, kClasses, &error));
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(error->code(), tg::kErrorRead);
      // Only the presence of a line number is checked, not which line it is.
      EXPECT_GT(error->line(), 0);
    }
    EXPECT_EQ(f.project.project_name, "kept");
    EXPECT_EQ(f.sites.size(), 3u);
  }
}

}  // namespace
}  // namespace tg::gui
