/*
 * Checks that WriteDesignSiteList and ReadDesignSiteList agree on the text of a design site list.
 * Records built in memory are written below a temporary folder and then compared byte for byte or
 * read back, while hand-written lists probe the reader alone. The records hold full paths and the
 * list holds paths relative to its own folder, which is why expected paths are built from the
 * fixture's strings. Refused reads are also checked for leaving the target CaseData as it was.
 */
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/project/design_site_list.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// Members initialise in declaration order and each path is built from the one above it, so dir
// must stay first and file last.
struct ListFolder {
  tt::TempDir dir;
  std::string project = dir / "P/";
  std::string folder = project + "Case1/";
  std::string file = folder + "sites.txt";
  // Writing a placeholder brings Case1/ into being. The list writer needs that, since it fails
  // when the target folder is missing.
  ListFolder() { tt::write_file(folder + "placeholder", ""); }
};

// The folder must end in '/', because names are appended to it directly. The ymax members keep
// their defaults, so a test that needs them sets them afterwards.
DesignSite Site(const std::string& folder, const std::string& name, double lat, double lon) {
  DesignSite s;
  s.SiteName = name;
  s.Latitude = lat;
  s.Longitude = lon;
  s.Height = 10.0;
  s.roughness_file = folder + name + "_roughness.txt";
  s.ratio_file = folder + name + "_ratio.txt";
  s.ratio_file_type = 0;
  s.output_file = folder + name + "_result.txt";
  // Dropping six characters removes "Case1/", so ".../P/Case1/" becomes ".../P/". A folder whose
  // last part has another length would be cut in the wrong place.
  s.dws_result_file = folder.substr(0, folder.size() - 6) + name + ".tpk";  // beside Case1/
  return s;
}

// Pins the exact bytes, uneven punctuation included: only the two ymax lines end in a comma.
// Works/ and the .tpk file lie one level above the list, so both paths start with "../".
TEST(DesignSiteList, GoldenFile) {
  ListFolder f;
  CaseData c;
  c.TALVEN_Works_Project_File = f.project + "Works/w.twp";
  c.Z0 = 0.05;
  c.Sites.push_back(Site(f.folder, "SiteA", 35.5, 139.75));
  c.Sites[0].use_specified_ymax = true;
  c.Sites[0].ymax_file = f.folder + "ymax.txt";
  ASSERT_TRUE(WriteDesignSiteList(f.file, c));
  // The layout line by line; 35.5 is 35 30 0.0 and 139.75 is 139 45 0.0.
  EXPECT_EQ(tt::read_file(f.file),
            "! Design site list file for TALVEN Gale\n"
            "\n"
            "&General\n"
            "TALVEN_Works_Project_File = '../Works/w.twp'\n"
            "\n"
            "Z0 = 0.05\n"
            "\n"
            "SiteNum = 1\n"
            "Site(1).SiteName = 'SiteA'\n"
            "Site(1).Latitude = 35 30 0.0\n"
            "Site(1).Longitude = 139 45 0.0\n"
            "Site(1).Height = 10.0\n"
            "Site(1).roughness_file = './SiteA_roughness.txt'\n"
            "Site(1).ratio_file_type = 0\t! 0:Typhoon original format(.txt), 1:TALVEN Peak "
            "result format(.tpk)\n"
            "Site(1).ratio_file = './SiteA_ratio.txt'\n"
            "Site(1).use_specified_ymax = .true.,\n"
            "Site(1).ymax_file = './ymax.txt',\n"
            "Site(1).output_file = './SiteA_result.txt'\n"
            "Site(1).dws_result_file = '../SiteA.tpk'\n"
            "/\n");
}

TEST(DesignSiteList, WriteReadGivesTheSameSites) {
  ListFolder f;
  CaseData c;
  c.TALVEN_Works_Project_File = f.project + "Works/w.twp";
  c.Z0 = 0.3;
  c.Sites.push_back(Site(f.folder, "SiteA", 35.5, 139.75));
  c.Sites.push_back(Site(f.folder, "SiteB", 34.123456, 135.0));
  c.Sites[1].ratio_file_type = 2;  // reads back as 0
  c.Sites[1].ymax_file = "/abs/ymax.txt";
  c.Sites[1].use_specified_ymax = true;
  ASSERT_TRUE(WriteDesignSiteList(f.file, c));

  // The last number of each row is compared with the list's Z0. A Z0 of 0.3 picks the second row,
  // giving index 1 and the name "III", neither of which was set in the written record.
  const std::vector<RoughnessClass> table = {{"sea", 0.1, 0.003}, {"III", 0.19, 0.3}};
  CaseData r;
  ASSERT_TRUE(ReadDesignSiteList(f.file, table, r));
  EXPECT_EQ(r.TALVEN_Works_Project_File, c.TALVEN_Works_Project_File);
  EXPECT_EQ(r.Z0, 0.3);
  EXPECT_EQ(r.RoughnessClassIndex, 1);
  EXPECT_EQ(r.RoughnessClassName, "III");
  ASSERT_EQ(r.Sites.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const DesignSite& a = c.Sites[i];
    const DesignSite& b = r.Sites[i];
    EXPECT_EQ(b.SiteName, a.SiteName);
    // Half of the last written digit is 0.0005 seconds, or about 1.39e-7 degrees. SiteB's
    // 34.123456 is 34 degrees 7 minutes 24.4416 seconds, and rounding to 24.442 shifts it by about
    // 1.1e-7.
    EXPECT_NEAR(b.Latitude, a.Latitude, 1.4e-7);  // seconds to three decimals
    EXPECT_NEAR(b.Longitude, a.Longitude, 1.4e-7);
    EXPECT_EQ(b.Height, a.Height);
    EXPECT_EQ(b.roughness_file, a.roughness_file);
    EXPECT_EQ(b.ratio_file, a.ratio_file);
    EXPECT_EQ(b.output_file, a.output_file);
    EXPECT_EQ(b.dws_result_file, a.dws_result_file);
    EXPECT_EQ(b.use_specified_ymax, a.use_specified_ymax);
    EXPECT_EQ(b.ratio_file_type, 0);
  }
  // Exact equality works here because 30 minutes is 0.5 degrees, which a double holds without
  // rounding.
  EXPECT_EQ(r.Sites[0].Latitude, 35.5);
  // This path lies outside the temporary folder and must still come back in full.
  EXPECT_EQ(r.Sites[1].ymax_file, "/abs/ymax.txt");
}

TEST(DesignSiteList, ValuesAsTheReaderTakesThem) {
  ListFolder f;
  tt::write_file(f.file,
                 "&General\nZ0 = 0.05\nSiteNum = 3\n"
                 "Site(1).SiteName = 'A'\nSite(1).Height = 10\n"
                 "Site(1).Latitude = 35 30\nSite(1).Longitude = 135\n"
                 "Site(1).roughness_file = '#SiteData\\r1.txt'\n"
                 "Site(1).ratio_file = '.\\#sitedata\\q1.txt'\n"
                 "Site(1).output_file = 'out\\o1.txt'\n"
                 "Site(1).ratio_file_type = -1\n"
                 "Site(1).ymax_file = '..\\y\\ymax.txt',\n"
                 "Site(2).SiteName = 'B'\nSite(2).Height = 10\n"
                 "Site(2).Latitude = 35\nSite(2).Longitude = 135\n"
                 "Site(2).ratio_file_type = 1\n"
                 "Site(2).use_specified_ymax = .TRUE.,\n"
                 "Site(3).SiteName = 'C'\nSite(3).Height = 10\n"
                 "Site(3).Latitude = 35\nSite(3).Longitude = 135\n"
                 "Site(3).ratio_file_type = 2\n"
                 "Site(3).use_specified_ymax = .false.,\n"
                 "/\n");
  const std::vector<RoughnessClass> table = {{"a", 0.1, 0.05}, {"b", 0.2, 0.05}};
  CaseData c;
  ASSERT_TRUE(ReadDesignSiteList(f.file, table, c));
  EXPECT_EQ(c.RoughnessClassIndex, 0);  // the first of two matches
  ASSERT_EQ(c.Sites.size(), 3u);
  // Minutes and seconds may be left out: "35 30" is 35 + 30/60 = 35.5, and a lone "135" is whole
  // degrees.
  EXPECT_EQ(c.Sites[0].Latitude, 35.5);
  EXPECT_EQ(c.Sites[0].Longitude, 135.0);
  // The design-site folder prefix and a name relative to the list name the
  // same file beside the list.
  EXPECT_EQ(c.Sites[0].roughness_file, f.folder + "r1.txt");
  // The prefix is recognised in lower case and after a leading ".\" too.
  EXPECT_EQ(c.Sites[0].ratio_file, f.folder + "q1.txt");
  EXPECT_EQ(c.Sites[0].output_file, f.folder + "out/o1.txt");
  // ".." climbs from P/Case1/ to P/, backslashes become '/', and the comma after the closing quote
  // is not part of the value.
  EXPECT_EQ(c.Sites[0].ymax_file, f.project + "y/ymax.txt");
  // Of the kinds tried here, -1 and 2 both read as 0 and only 1 is kept.
  EXPECT_EQ(c.Sites[0].ratio_file_type, 0);
  EXPECT_EQ(c.Sites[1].ratio_file_type, 1);
  EXPECT_TRUE(c.Sites[1].use_specified_ymax);
  EXPECT_EQ(c.Sites[2].ratio_file_type, 0);
  EXPECT_FALSE(c.Sites[2].use_specified_ymax);
  EXPECT_EQ(c.Sites[2].roughness_file, "");  // absent keys keep the defaults
}

// One record serves both reads: the refused one must keep its two sites, so that the second can
// show SiteNum = 0 clearing them.
TEST(DesignSiteList, SiteNumZeroEmptiesAndAbsentIsRefused) {
  ListFolder f;
  CaseData c;
  c.Sites.resize(2);
  c.Sites[1].SiteName = "kept";
  tt::write_file(f.file, "&General\nSite(1).SiteName = 'first'\nZ0 = 0.7\n/\n");
  c.RoughnessClassName = "unchanged";
  std::optional<tg::Error> error;
  EXPECT_FALSE(ReadDesignSiteList(f.file, {}, c, &error));
  ASSERT_TRUE(error);
  EXPECT_NE(std::string(error->what()).find("no SiteNum"), std::string::npos);
  ASSERT_EQ(c.Sites.size(), 2u);
  EXPECT_EQ(c.Sites[1].SiteName, "kept");
  EXPECT_EQ(c.RoughnessClassName, "unchanged");

  tt::write_file(f.file, "&General\nSiteNum = 0\n/\n");
  ASSERT_TRUE(ReadDesignSiteList(f.file, {}, c));
  EXPECT_TRUE(c.Sites.empty());
}

TEST(DesignSiteList, SiteNumOutsideTheLimitIsRefused) {
  ListFolder f;
  for (const char* count : {"1001", "-1"}) {
    tt::write_file(f.file, std::string("&General\nZ0 = 0.5\n\nSiteNum = ") + count + "\n/\n");
    CaseData c;
    c.Sites.resize(1);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadDesignSiteList(f.file, {}, c, &error)) << count;
    EXPECT_EQ(c.Sites.size(), 1u);
    // 0.01 is the default of a fresh CaseData. The list gives Z0 = 0.5 before the bad count, so
    // the reader must not store values as it meets them.
    EXPECT_EQ(c.Z0, 0.01);  // nothing changed
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), tg::kErrorRead);
    // The blank line counts: &General is 1, Z0 is 2, the blank is 3 and SiteNum is 4.
    EXPECT_EQ(error->line(), 4);
    EXPECT_NE(std::string(error->what()).find("SiteNum"), std::string::npos);
  }
  CaseData big;
  // The writer refuses the same count of 1001, so it cannot produce a list that the reader would
  // reject for its size.
  big.Sites.resize(1001);
  std::optional<tg::Error> error;
  EXPECT_FALSE(WriteDesignSiteList(f.file, big, &error));
  EXPECT_TRUE(error);
}

TEST(DesignSiteList, MissingFileOrFolder) {
  ListFolder f;
  CaseData c;
  std::optional<tg::Error> error;
  EXPECT_FALSE(ReadDesignSiteList(f.folder + "none.txt", {}, c, &error));
  ASSERT_TRUE(error);
  // A missing file has its own code, distinct from the kErrorRead given for a bad count.
  EXPECT_EQ(error->code(), tg::kErrorNotFound);
  EXPECT_FALSE(WriteDesignSiteList(f.folder + "none/sites.txt", c));
}

}  // namespace
}  // namespace tg::gui
