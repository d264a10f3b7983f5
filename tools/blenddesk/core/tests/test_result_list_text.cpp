// The result lists' tables and the text their copy and export commands build,
// compared byte for byte with hand-written texts.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/blenddesk/core/result_list_text.h"

namespace {

using namespace tg::blenddesk;

// With no years the maxima table has no rows, yet the text still holds its heading line, the blank
// line that parts the two tables and the whole summary. The parameters of a default YmaxData print
// as 0.0000, so no field of the summary is left out.
TEST(ResultListText, BlendDesk1WithoutRowsKeepsHeadingsAndSummary) {
  const YmaxData none;
  EXPECT_EQ(BlendDesk1ListText(BlendDesk1MaximaTable(none), BlendDesk1SummaryTable(none)),
            "\"Year\",\"U(TC)\",\"Theta_d(TC)\",\"U(EC)\",\"Theta_d(EC)\"\r\n"
            "\r\n"
            ",\"TC\",\"EC\"\r\n"
            "\"U(Average)\",0.0000,0.0000\r\n"
            "\"Theta_d(Average)\",0.0000,0.0000\r\n"
            "\"Sigma\",0.0000,0.0000\r\n");
}

// Each entry of Years becomes one row: the year, then speed and direction of Points[0] under TC
// and of Points[1] under EC.
TEST(ResultListText, BlendDesk1RowsPairTheOriginsOfEachYear) {
  YmaxData ymax;
  ymax.Years.resize(2);
  ymax.Years[0].Points[0] = {2001, 0, 31.25, 112.5};
  ymax.Years[0].Points[1] = {2001, 0, 18.0, 290.0};
  // An origin with zeros still fills its two fields, so the EC numbers of 2002 stay in their own
  // columns.
  ymax.Years[1].Points[0] = {2002, 0, 0.0, 0.0};
  ymax.Years[1].Points[1] = {2002, 0, 21.123456, 45.0};
  // The leading counts 1 and 2 appear nowhere in the summary. The other three members become its
  // rows, with one column per origin.
  ymax.Parameters[0] = {1, 15.625, 22.097087, 112.5};
  ymax.Parameters[1] = {2, 19.561728, 2.208749, 347.5};
  const ListTable maxima = BlendDesk1MaximaTable(ymax);
  ASSERT_EQ(maxima.Rows.size(), 2u);
  // The table already holds formatted strings, so 21.123456 is 21.1235 here. Quotes come only with
  // the text below, around headings and labels but not around numbers.
  EXPECT_EQ(maxima.Rows[1],
            (std::vector<std::string>{"2002", "0.0000", "0.0000", "21.1235", "45.0000"}));
  EXPECT_EQ(BlendDesk1ListText(maxima, BlendDesk1SummaryTable(ymax)),
            "\"Year\",\"U(TC)\",\"Theta_d(TC)\",\"U(EC)\",\"Theta_d(EC)\"\r\n"
            "2001,31.2500,112.5000,18.0000,290.0000\r\n"
            "2002,0.0000,0.0000,21.1235,45.0000\r\n"
            "\r\n"
            ",\"TC\",\"EC\"\r\n"
            "\"U(Average)\",15.6250,19.5617\r\n"
            "\"Theta_d(Average)\",112.5000,347.5000\r\n"
            "\"Sigma\",22.0971,2.2087\r\n");
}

std::vector<CompositionSiteEntry> TwoSites() {
  std::vector<CompositionSiteEntry> sites(2);
  sites[0].Label = "Bridge, north";  // a comma stays inside one field
  CompositionSite& u = sites[0].Uncertainty;
  u.U_C = 41.236;
  u.Theta_d = 112.5;
  u.component[0].u_result = 40.004;
  u.component[1].u_result = 27.5;
  u.Sigma_C = 2.345;
  u.component[0].Sigma_U = 1.5;
  u.Sigma_P_T = 0.25;
  u.component[1].Sigma_U = 0.755;
  u.Alpha = 0.125;
  // A quotation mark inside a name is doubled in the text, giving "Tower ""B""". The rest of this
  // site stays at its defaults and prints as 0.00.
  sites[1].Label = "Tower \"B\"";
  return sites;
}

TEST(ResultListText, BlendDesk3FiveOrTenFieldsAndQuotedSiteNames) {
  const auto sites = TwoSites();
  // "%.2f" rounds the stored binary value (checked with Python's "%.2f" and
  // Decimal): 41.236 -> 41.24, 2.345 (2.34500000000000019) -> 2.35, 0.755
  // (0.75500000000000000444) -> 0.76, 0.125 (an exact tie, to even) -> 0.12.
  EXPECT_EQ(BlendDesk3ListText(BlendDesk3SiteTable(sites, false)),
            "\"Site name\",\"Uc\",\"θd\",\"UT\",\"UE\"\r\n"
            "\"Bridge, north\",41.24,112.50,40.00,27.50\r\n"
            "\"Tower \"\"B\"\"\",0.00,0.00,0.00,0.00\r\n");
  // The wide table keeps the five fields of the narrow one in front and appends the four sigmas
  // and α.
  EXPECT_EQ(BlendDesk3ListText(BlendDesk3SiteTable(sites, true)),
            "\"Site name\",\"Uc\",\"θd\",\"UT\",\"UE\",\"σC\",\"σUT\",\"σPT\",\"σUE\",\"α\"\r\n"
            "\"Bridge, north\",41.24,112.50,40.00,27.50,2.35,1.50,0.25,0.76,0.12\r\n"
            "\"Tower \"\"B\"\"\",0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00\r\n");
}

}  // namespace
