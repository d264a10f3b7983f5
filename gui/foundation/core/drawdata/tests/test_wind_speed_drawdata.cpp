// The drawing data of the wind-speed graphs: DrawData_PredWS.dat,
// DrawData_SimuPeriod.dat and DrawData_AnMax.dat written and read back.
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// Sets the two fields the tests vary and leaves the others at their defaults, which the writer
// puts out as an empty name and zeros.
YmaxResult Site(int32_t index, double etv) {
  YmaxResult r;
  r.YearIndex = index;
  r.EtV = etv;
  return r;
}

// The layout's own example: one site, index 12, no case name, EtV 1.25; the
// other reals are 0 and FormatReal writes them "0.0".
TEST(PredWsDrawData, OneSiteWrittenAsTheLayoutShows) {
  tt::TempDir dir;
  ASSERT_TRUE(WritePredWsDrawData(dir / "p.dat", {Site(12, 1.25)}));
  // The site number in the key counts from 1 while YearIndex counts from 0. Values are quoted and
  // followed by a comma, and the closing slash has no line end after it.
  EXPECT_EQ(tt::read_file(dir / "p.dat"),
            "&PredWS_Parameter\n"
            "SiteNum = '1',\n"
            "!\n"
            "site(1).YearIndex = '12',\t! Zero origin.\n"
            "site(1).CaseName = '',\n"
            "site(1).EtV = '1.25',\n"
            "site(1).EtV_d = '0.0',\n"
            "site(1).EtS = '0.0',\n"
            "site(1).EtI = '0.0',\n"
            "site(1).EtV0 = '0.0',\n"
            "site(1).EtI0 = '0.0',\n"
            "site(1).Theta = '0.0',\n"
            "site(1).F = '0.0',\n"
            "site(1).Y = '0.0',\n"
            "site(1).u_real = '0.0',\n"
            "site(1).u_flat = '0.0',\n"
            "/");
}

TEST(PredWsDrawData, ValuesReadBackWithSevenDecimals) {
  YmaxResult a = Site(0, 1.123456789);
  a.CaseName = "Case, one";  // a comma keeps the value quoted in the file
  a.EtV0 = 0.98;
  a.EtV_d = 1.1;
  a.EtS = 1.2;
  a.EtI = 1.3;
  a.EtI0 = 1.4;
  // The file uses shorter keys for three fields: Theta_d is written as Theta, RecurrenceF as F and
  // RecurrenceY as Y.
  a.Theta_d = 247.5;
  a.RecurrenceF = 0.98;
  // This is -ln(-ln(0.98)), the Y that belongs to the F above. It is rounded up in the file and
  // reads back as 3.9019387.
  a.RecurrenceY = 3.9019386579358333;
  a.u_real = 41.25;
  a.u_flat = 38.5;
  // Both fields differ from those of the first site, so entries that were mixed up or swapped
  // would show.
  const YmaxResult b = Site(9799, 1.0);
  tt::TempDir dir;
  ASSERT_TRUE(WritePredWsDrawData(dir / "p.dat", {a, b}));

  std::vector<PredWsEntry> read;
  ASSERT_TRUE(ReadPredWsDrawData(dir / "p.dat", read));
  ASSERT_EQ(read.size(), 2u);
  const PredWsEntry& e = read[0];
  EXPECT_EQ(e.YearIndex, 0);  // zero origin: the first row stays 0
  EXPECT_EQ(e.CaseName, "Case, one");
  EXPECT_EQ(e.EtV, 1.1234568);  // precision 8: seven decimals
  EXPECT_EQ(e.EtV0, 0.98);
  EXPECT_EQ(e.EtV_d, 1.1);
  EXPECT_EQ(e.EtS, 1.2);
  EXPECT_EQ(e.EtI, 1.3);
  EXPECT_EQ(e.EtI0, 1.4);
  EXPECT_EQ(e.Theta, 247.5);
  EXPECT_EQ(e.F, 0.98);
  EXPECT_EQ(e.Y, 3.9019387);
  EXPECT_EQ(e.u_real, 41.25);
  EXPECT_EQ(e.u_flat, 38.5);
  EXPECT_EQ(read[1].YearIndex, 9799);
  EXPECT_EQ(read[1].EtV, 1.0);
}

TEST(PredWsDrawData, NoSiteAndMissingKeys) {
  tt::TempDir dir;
  ASSERT_TRUE(WritePredWsDrawData(dir / "none.dat", {}));
  EXPECT_EQ(tt::read_file(dir / "none.dat"), "&PredWS_Parameter\nSiteNum = '0',\n/");
  // Starts with three entries, so the empty result shows that a successful read replaces what the
  // vector held.
  std::vector<PredWsEntry> read(3);
  ASSERT_TRUE(ReadPredWsDrawData(dir / "none.dat", read));
  EXPECT_TRUE(read.empty());
}

// The group is read whole or refused; the coded error names the file and
// the line. An empty CaseName (two quotes) is a value.
TEST(PredWsDrawData, DamagedFilesAreRefused) {
  YmaxResult site;
  site.CaseName = "";
  site.EtV = 1.25;
  tt::TempDir dir;
  // Two sites, so that the count in SiteNum can be set one too high and one too low against the
  // entries present.
  ASSERT_TRUE(WritePredWsDrawData(dir / "good.dat", {site, site}));
  const std::string good = tt::read_file(dir / "good.dat");
  std::vector<PredWsEntry> read;
  ASSERT_TRUE(ReadPredWsDrawData(dir / "good.dat", read));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].EtV, 1.25);
  EXPECT_EQ(read[1].CaseName, "");

  // Changes the first match only, so a key must carry its site number to reach the entry meant.
  // The text looked for has to occur in the file: with no match, std::string::replace would throw.
  // No replacement adds or removes a line, so the numbering below holds for every case built this
  // way.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // Lines: 1 group, 2 SiteNum, 3 "!", 4 site(1).YearIndex, 5 CaseName, 6 EtV,
  // ... 16 site(1).u_flat, 17 "!", 18 site(2).YearIndex ...
  struct Case {
    const char* name;
    std::string text;  // empty: no file
    int32_t code;
    int64_t line;
  };
  const Case cases[] = {
      {"missing file", "", tg::kErrorNotFound, 0},
      {"empty", "\n", tg::kErrorRead, 1},
      {"cut", good.substr(0, good.find("site(2).EtS")), tg::kErrorRead, 21},
      {"no SiteNum", replaced("SiteNum = '2',", "! SiteNum"), tg::kErrorRead, 1},
      {"SiteNum not a number", replaced("SiteNum = '2'", "SiteNum = 'abc'"), tg::kErrorRead, 2},
      {"SiteNum above the sites", replaced("SiteNum = '2'", "SiteNum = '3'"), tg::kErrorRead, 1},
      {"SiteNum below the sites", replaced("SiteNum = '2'", "SiteNum = '1'"), tg::kErrorRead, 18},
      {"missing key", replaced("site(2).EtI0", "site(2).Other"), tg::kErrorRead, 1},
      {"not a number", replaced("site(1).EtV = '1.25'", "site(1).EtV = '1.2.5'"), tg::kErrorRead,
       6},
      {"NaN", replaced("site(1).EtV = '1.25'", "site(1).EtV = 'nan'"), tg::kErrorRead, 6},
      {"negative row", replaced("site(1).YearIndex = '0'", "site(1).YearIndex = '-1'"),
       tg::kErrorRead, 4},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    // The folder is shared by the cases, so the one without a file reads none.dat, a name that is
    // never written.
    if (!t.text.empty()) tt::write_file(dir / "p.dat", t.text);
    // One entry is put in before each read. A failed read must leave it, unlike ReadOdmDrawData,
    // which resets its record to the defaults.
    read.assign(1, PredWsEntry());
    std::optional<tg::Error> error;
    EXPECT_FALSE(
        ReadPredWsDrawData(t.text.empty() ? dir / "none.dat" : dir / "p.dat", read, &error));
    EXPECT_TRUE(tt::refused(error, ".dat", t.code, t.line));
    EXPECT_EQ(read.size(), 1u);  // untouched
  }
}

TEST(PredWsDrawData, SiteCountBeyondTheLimitIsRefused) {
  tt::TempDir dir;
  // One count too high and one below zero; the number itself is refused, before the lack of site
  // entries could matter to a caller.
  for (const char* count : {"1001", "-1"}) {
    tt::write_file(dir / "p.dat", fmt::format("&PredWS_Parameter\nSiteNum = '{}',\n/", count));
    std::vector<PredWsEntry> read;
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadPredWsDrawData(dir / "p.dat", read, &error)) << count;
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), tg::kErrorRead);
    EXPECT_NE(std::string(error->what()).find("p.dat"), std::string::npos);
    EXPECT_TRUE(read.empty());
  }
  // The writer refuses the same count, so it does not leave a file that the reader would turn down
  // for its number of sites.
  EXPECT_FALSE(WritePredWsDrawData(dir / "big.dat", std::vector<YmaxResult>(1001)));
}

// glibc would print "nan" and "inf", which a reader takes for 0.
TEST(DrawDataNonFinite, WrittenAsTheMissingMarker) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  tt::TempDir dir;
  YmaxResult r = Site(3, nan);
  r.RecurrenceY = inf;
  ASSERT_TRUE(WritePredWsDrawData(dir / "p.dat", {r}));
  std::vector<PredWsEntry> read;
  ASSERT_TRUE(ReadPredWsDrawData(dir / "p.dat", read));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].EtV, -99999999.99);
  EXPECT_EQ(read[0].Y, -99999999.99);

  // The three files write reals in different ways, so the marker has five decimals in the annual
  // maxima and six in the periods.
  AnnualMaxPoint p;
  p.YYYYMM = 196101;
  p.Y = inf;
  p.Surf = -inf;
  ASSERT_TRUE(WriteAnnualMaxDrawData(dir / "a.dat", {p}));
  EXPECT_EQ(tt::read_file(dir / "a.dat"),
            "#YYYYMM, Grad, Grad(dir), Surf, Surf(dir), Surf(N), F, Y\n"
            "196101, 0.00000, 0.00000, -99999999.99000, 0.00000, 0.00000, 0.00000, "
            "-99999999.99000\n");
  // Only F is NaN, so the year and the finite Y beside it must come through unchanged.
  ASSERT_TRUE(WriteSimuPeriodDrawData(dir / "s.dat", {{7, nan, 1.0}}));
  EXPECT_EQ(tt::read_file(dir / "s.dat"), "#Year(Serial), F, Y\n7, -99999999.990000, 1.000000\n");
}

// The ten return periods with Y as the layout's table writes it.
TEST(SimuPeriodDrawData, TheTenStandardPeriods) {
  tt::TempDir dir;
  ASSERT_TRUE(WriteSimuPeriodDrawData(dir / "s.dat", StandardSimuPeriods()));
  // F is 1 - 1/Year and Y is -ln(-ln(F)). For 50 years that gives F = 0.98 and Y = 3.901939.
  EXPECT_EQ(tt::read_file(dir / "s.dat"),
            "#Year(Serial), F, Y\n"
            "2, 0.500000, 0.366513\n"
            "5, 0.800000, 1.499940\n"
            "10, 0.900000, 2.250367\n"
            "20, 0.950000, 2.970195\n"
            "50, 0.980000, 3.901939\n"
            "100, 0.990000, 4.600149\n"
            "200, 0.995000, 5.295812\n"
            "500, 0.998000, 6.213607\n"
            "1000, 0.999000, 6.907255\n"
            "2000, 0.999500, 7.600652\n");
  std::vector<SimuPeriodPoint> read;
  ASSERT_TRUE(ReadSimuPeriodDrawData(dir / "s.dat", read));
  ASSERT_EQ(read.size(), 10u);
  EXPECT_EQ(read[9].Year, 2000);
  EXPECT_EQ(read[9].F, 0.9995);
  EXPECT_EQ(read[9].Y, 7.600652);
  // A failed read leaves the ten points of the read before in place.
  EXPECT_FALSE(ReadSimuPeriodDrawData(dir / "missing.dat", read));
  EXPECT_EQ(read.size(), 10u);
}

TEST(AnnualMaxDrawData, FortySevenYearsRoundTrip) {
  std::vector<AnnualMaxPoint> points;
  for (int i = 0; i < 47; ++i) {
    AnnualMaxPoint p;
    // Year and month in one number: 1961 * 100 + 1 = 196101 for the first point, and 200701 for
    // the last.
    p.YYYYMM = (1961 + i) * 100 + 1;
    p.Grad = 20.0 + i * 0.123456;
    // Dividing by 48 for 47 points keeps F between 1/48 and 47/48. At 0 or 1 the Y of the next
    // line would be infinite and be written as the marker.
    p.F = (i + 1) / 48.0;
    p.Y = -std::log(-std::log(p.F));
    points.push_back(p);
  }
  tt::TempDir dir;
  ASSERT_TRUE(WriteAnnualMaxDrawData(dir / "a.dat", points));
  const std::string text = tt::read_file(dir / "a.dat");
  // The line end on either side makes this match a whole row. The five columns between the date
  // and F hold Grad and four fields that were never set.
  EXPECT_NE(
      text.find("\n196101, 20.00000, 0.00000, 0.00000, 0.00000, 0.00000, 0.02083, -1.35356\n"),
      std::string::npos);  // F = 1/48, Y = -ln(-ln(1/48))
  std::vector<AnnualMaxPoint> read;
  ASSERT_TRUE(ReadAnnualMaxDrawData(dir / "a.dat", read));
  ASSERT_EQ(read.size(), 47u);
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].YYYYMM, points[i].YYYYMM);
    // Half a unit of the fifth decimal. The second point has Grad = 20.123456, is written as
    // 20.12346 and so comes back 0.000004 too high.
    EXPECT_NEAR(read[i].Grad, points[i].Grad, 5e-6);
    EXPECT_NEAR(read[i].F, points[i].F, 5e-6);
    EXPECT_NEAR(read[i].Y, points[i].Y, 5e-6);
  }
}

}  // namespace
}  // namespace tg::gui
