// The readers of the typhoon chain's results: the non-ODM parameters, the
// occurrence rate, the observed and simulated samples with their plotting
// positions, and the typhoons per year of the closest-approach list.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/results/tc_result_readers.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// Gale3's layout: a tab-separated header, four rows an, bn, aw, bw, k, then
// Dmin_z (the sample chain's file).
constexpr const char* kNonOdm =
    "An\tbn\taw\tbw  k\n"
    "   0.14833   1.72803   3.46840  62.82660   0.78600\n"
    "   1 2 3 4 5\n"
    "   0.20802   1.49861   2.59447  39.34067   0.63300\n"
    "  31.07842 162.41584   0.00000   0.00000   0.00000\n"
    " -167.48992168757965\n";

TEST(NonOdmParameters, RowsStoredCrosswise) {
  tt::TempDir dir;
  tt::write_file(dir / "101nonODMpara.txt", kNonOdm);
  OdmParameters p;
  p.Dmin_r = 7.0;
  ASSERT_TRUE(ReadNonOdmParameters(dir / "101nonODMpara.txt", p));
  EXPECT_EQ(p.Dp.Mu, 1.72803);
  EXPECT_EQ(p.Dp.Sigma, 0.14833);
  EXPECT_EQ(p.Dp.C, 62.8266);
  EXPECT_EQ(p.Dp.K, 3.4684);
  EXPECT_EQ(p.Dp.A, 0.786);
  // "1 2 3 4 5": Mu 2, Sigma 1, C 4, K 3, A 5.
  EXPECT_EQ(p.Rm.Mu, 2.0);
  EXPECT_EQ(p.Rm.Sigma, 1.0);
  EXPECT_EQ(p.Rm.C, 4.0);
  EXPECT_EQ(p.Rm.K, 3.0);
  EXPECT_EQ(p.Rm.A, 5.0);
  EXPECT_EQ(p.Th.Mu, 162.41584);
  EXPECT_EQ(p.Th.Sigma, 31.07842);
  EXPECT_EQ(p.Dmin_z, -167.48992168757965);
  EXPECT_EQ(p.Dmin_r, 0.0);  // reset before reading
  EXPECT_EQ(p.Factorial, 10);
}

// The engine results the drawing data are made from are read whole or
// refused; the coded error names the file and the line, and the record is
// untouched.
TEST(TcResultReaders, DamagedFilesAreRefused) {
  using Reader = std::function<bool(const std::string&, ErrorSlot)>;
  const Reader nonOdm = [](const std::string& p, ErrorSlot e) {
    OdmParameters o;
    o.Dp.Mu = 9.0;
    const bool ok = ReadNonOdmParameters(p, o, e);
    EXPECT_EQ(o.Dp.Mu, 9.0);
    return ok;
  };
  const Reader rate = [](const std::string& p, ErrorSlot e) {
    double r = -1.0;
    const bool ok = ReadOccurrenceRate(p, r, e);
    EXPECT_EQ(r, -1.0);
    return ok;
  };
  const Reader samples = [](const std::string& p, ErrorSlot e) {
    CorrelationSamples s;
    return ReadCorrelationSamples(p, s, true, e);
  };
  const Reader ids = [](const std::string& p, ErrorSlot e) {
    IncidenceData d;
    return ReadYearTyphoonIds(p, 2001, 2004, d, e);
  };
  const std::string rows = "h\n1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5\n";
  struct Case {
    const char* name;
    const Reader* reader;
    std::string text;  // empty: no file
    int32_t code;
    int64_t line;
  };
  const Case cases[] = {
      {"missing file", &nonOdm, "", tg::kErrorNotFound, 0},
      {"header alone", &nonOdm, "An bn aw bw k\n", tg::kErrorRead, 1},
      {"cut before Dmin_z", &nonOdm, rows + "1 2 3 4 5\n", tg::kErrorRead, 5},
      {"short row", &nonOdm, "h\n1 2 3 4 5\n6 7\n", tg::kErrorRead, 3},
      {"not a number", &nonOdm, rows + "1 2 x 4 5\n-167.5\n", tg::kErrorRead, 5},
      {"NaN", &nonOdm, rows + "1 2 3 4 5\nnan\n", tg::kErrorRead, 6},
      {"rate: header alone", &rate, " Oc\n", tg::kErrorRead, 1},
      {"rate: not a number", &rate, " Oc\n  2.1x\n", tg::kErrorRead, 2},
      {"rate: negative", &rate, " Oc\n  -2.1\n", tg::kErrorRead, 2},
      {"samples: a value with trailing text", &samples, "dp rm cc dir dx\n1 2 3 4 5x\n",
       tg::kErrorRead, 2},
      {"samples: NaN", &samples, "dp rm cc dir dx\n1 2 3 4 5\n1 nan 3 4 5\n", tg::kErrorRead, 3},
      {"samples: short row", &samples, "dp rm cc dir dx\n1 2 3 4\n", tg::kErrorRead, 2},
      {"ids: not a number", &ids, "yyid,mm\n0101,7\n01a2,8\n", tg::kErrorRead, 3},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    tt::TempDir dir;
    if (!t.text.empty()) tt::write_file(dir / "r.txt", t.text);
    std::optional<tg::Error> error;
    EXPECT_FALSE((*t.reader)(dir / "r.txt", &error));
    EXPECT_TRUE(tt::refused(error, "r.txt", t.code, t.line));
  }
}

TEST(OccurrenceRate, SecondLine) {
  tt::TempDir dir;
  tt::write_file(dir / "Oc101.txt", " Oc\r\n  2.1489\r\n");
  tt::write_file(dir / "one.txt", " Oc\n");
  double rate = -1.0;
  ASSERT_TRUE(ReadOccurrenceRate(dir / "Oc101.txt", rate));
  EXPECT_EQ(rate, 2.1489);
  EXPECT_FALSE(ReadOccurrenceRate(dir / "one.txt", rate));
  EXPECT_EQ(rate, 2.1489);
}

CorrelationSamples ReadSamples(const std::string& text, bool observed = true) {
  tt::TempDir dir;
  tt::write_file(dir / "s.txt", text);
  CorrelationSamples s;
  std::optional<tg::Error> error;
  EXPECT_TRUE(ReadCorrelationSamples(dir / "s.txt", s, observed, &error))
      << (error ? error->what() : "");
  return s;
}

TEST(CorrelationSamples, HeaderOnlyWhenTheFirstLineDoesNotBeginWithADigit) {
  struct Case {
    const char* first;
    std::size_t samples;
  };
  const Case cases[] = {
      {"1 2 3 4 5", 2},        // a digit: the first sample
      {"  9\t2\t3\t4\t5", 2},  // blanks before it do not count
      {"-1 2 3 4 5", 1},       // a minus sign: a header
      {".5 2 3 4 5", 1},       // a point: a header
      {" dp\trm\tcc\tdir\tdx_min", 1},
  };
  for (const Case& c : cases) {
    const CorrelationSamples s = ReadSamples(std::string(c.first) + "\n2 3 4 5 6\n");
    EXPECT_EQ(s.dp_raw.size(), c.samples) << c.first;
  }
}

// Three samples: F = 1/4, 1/2, 3/4; Y = ln(-ln(1 - F)); theta_x the normal
// quantiles -0.6744897501960817, 0, 0.6744897501960817 (Python's
// statistics.NormalDist().inv_cdf). The search runs on an erf good to about
// 3e-7, so z agrees to a few 1e-7.
TEST(CorrelationSamples, ThreeSamplesPlottingPositions) {
  const CorrelationSamples s = ReadSamples(
      "dp\trm\tcc\tdir\tdx_min\n"
      "1.9\t1.5\t1.7\t 165.30\t-238.03\n"
      "1.4\t2.0\t1.4\t 161.60\t -85.79\n"
      "1.8\t1.8\t1.6\t 111.60\t 122.04\n");
  EXPECT_EQ(s.dp_raw, (std::vector<double>{1.9, 1.4, 1.8}));
  EXPECT_EQ(s.dp, (std::vector<double>{1.4, 1.8, 1.9}));
  EXPECT_EQ(s.theta, (std::vector<double>{111.6, 161.6, 165.3}));
  EXPECT_EQ(s.dmin, (std::vector<double>{-238.03, -85.79, 122.04}));
  EXPECT_EQ(s.rm_min, 1.5);
  EXPECT_EQ(s.rm_max, 2.0);
  EXPECT_EQ(s.dmin_min, -238.03);
  EXPECT_EQ(s.theta_max, 165.3);
  EXPECT_EQ(s.F, (std::vector<double>{0.25, 0.5, 0.75}));
  EXPECT_EQ(s.dmin_x, s.F);
  ASSERT_EQ(s.Y.size(), 3u);
  EXPECT_NEAR(s.Y[0], -1.2458993237072382, 1e-15);   // ln(-ln 0.75)
  EXPECT_NEAR(s.Y[1], -0.36651292058166435, 1e-15);  // ln(ln 2)
  EXPECT_EQ(s.dp_x, s.Y);
  EXPECT_EQ(s.rm_x, s.Y);
  EXPECT_EQ(s.cc_x, s.Y);
  ASSERT_EQ(s.theta_x.size(), 3u);
  EXPECT_NEAR(s.theta_x[0], -0.6744897501960817, 1e-6);
  EXPECT_NEAR(s.theta_x[1], 0.0, 1e-8);
  EXPECT_NEAR(s.theta_x[2], 0.6744897501960817, 1e-6);
}

TEST(CorrelationSamples, SimulatedScalesThetaAndDmin) {
  const CorrelationSamples s = ReadSamples("10 50 5 0.5 0.25\n", false);
  ASSERT_EQ(s.theta_raw.size(), 1u);
  EXPECT_EQ(s.dp_raw[0], 10.0);
  EXPECT_EQ(s.theta_raw[0], 50.0);
  EXPECT_EQ(s.dmin_raw[0], 100.0);
}

TEST(CorrelationSamples, EmptyFileGivesEmptyLists) {
  CorrelationSamples s = ReadSamples("");
  EXPECT_TRUE(s.dp.empty() && s.dp_raw.empty() && s.F.empty() && s.theta_x.empty());
  EXPECT_EQ(s.dp_min, 0.0);
  EXPECT_EQ(s.dmin_max, 0.0);
  s = ReadSamples("dp rm cc dir dx_min\n");
  EXPECT_TRUE(s.dp.empty());
}

TEST(CorrelationSamples, BlankLinesAreNotSamplesOfZeros) {
  const CorrelationSamples s = ReadSamples("h\n\n1 2 3 4 5\n  \t \n2 3 4 5 6\n\n");
  EXPECT_EQ(s.dp_raw, (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(s.dp_min, 1.0);
}

TEST(CorrelationSamples, RowWithFewerThanFiveNumbersIsRefused) {
  tt::TempDir dir;
  CorrelationSamples s;
  s.dp_raw = {7.0};
  for (const char* text : {"h\n1 2 3 4 5\n1 2 3 4\n", "h\n1 2 x 4 5\n"}) {
    tt::write_file(dir / "s.txt", text);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadCorrelationSamples(dir / "s.txt", s, true, &error)) << text;
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), tg::kErrorRead);
    EXPECT_NE(std::string(error->what()).find("s.txt"), std::string::npos);
    EXPECT_GT(error->line(), 1);
    EXPECT_EQ(s.dp_raw, std::vector<double>{7.0});  // untouched
  }
  EXPECT_FALSE(ReadCorrelationSamples(dir / "missing.txt", s, true));
}

// Starting each search at the previous bracket must give what a search from
// the first bracket gives, for ascending probabilities across all brackets
// (and around erf's change of method at t^2 = 1.5).
TEST(BracketedNormalQuantile, SearchFromThePreviousBracketMatchesAFullSearch) {
  std::vector<double> ps;
  const int n = 4000;
  for (int i = 1; i <= n; ++i) ps.push_back(static_cast<double>(i) / (n + 1));
  for (double p : {1e-9, 1e-7, 3e-7, 0.0416, 0.95837, 0.95838, 0.99999, 1.0 - 1e-9})
    ps.push_back(p);
  std::sort(ps.begin(), ps.end());
  int carried = 0;
  for (double p : ps) {
    int fresh = 0;
    const std::optional<double> a = BracketedNormalQuantile(p, carried);
    const std::optional<double> b = BracketedNormalQuantile(p, fresh);
    ASSERT_EQ(a.has_value(), b.has_value()) << p;
    if (a) {
      EXPECT_EQ(*a, *b) << p;
      EXPECT_EQ(carried, fresh) << p;
    }
  }
  int first = 0;
  EXPECT_FALSE(BracketedNormalQuantile(1e-12, first).has_value());  // beyond z = -3.6 sqrt(2)
}

// Identifiers of the closest-approach list with its header; the period
// 1941-2040 holds every two-digit year.
TEST(YearTyphoonIds, TwoDigitYears) {
  tt::TempDir dir;
  tt::write_file(dir / "y2out101",
                 " yyid,mm,dd,hh\n6101, 7, 9\n512, 8, 1\n4001,1,1\n\n4101,1,1\n4102,1,1\n");
  IncidenceData d;
  ASSERT_TRUE(ReadYearTyphoonIds(dir / "y2out101", 1941, 2040, d));
  ASSERT_EQ(d.YearCounts.size(), 100u);
  auto count = [&](int year) { return d.YearCounts[static_cast<std::size_t>(year - 1941)]; };
  EXPECT_EQ(count(1961).Year, 1961);
  EXPECT_EQ(count(1961).Number, 1);
  EXPECT_EQ(count(2005).Number, 1);  // 0512
  EXPECT_EQ(count(2040).Number, 1);
  EXPECT_EQ(count(1941).Number, 2);
  EXPECT_EQ(d.YearBegin, 1941);
  EXPECT_EQ(d.YearEnd, 2040);
}

// 47 years 1961-2007: nine without a typhoon, 1962 with twelve (counted in
// no frequency entry), the other even years one, the odd years two.
TEST(YearTyphoonIds, FrequenciesOfAFortySevenYearPeriod) {
  std::string text = "yyid,mm\n";
  for (int y = 1961; y <= 2007; ++y) {
    if (y >= 1970 && y < 1979) continue;
    const int n = y == 1962 ? 12 : 1 + y % 2;
    for (int i = 1; i <= n; ++i) text += fmt::format("{:02d}{:02d},1\n", y % 100, i);
  }
  text += "6001,1\n0801,1\n";  // outside the period
  tt::TempDir dir;
  tt::write_file(dir / "y2out101", text);
  IncidenceData d;
  ASSERT_TRUE(ReadYearTyphoonIds(dir / "y2out101", 1961, 2007, d));
  ASSERT_EQ(d.YearCounts.size(), 47u);
  ASSERT_EQ(d.Frequencies.size(), 10u);
  // Years with 2 typhoons: the 24 odd years less 1971-1977 (20); with 1: the
  // 23 even years less 1970-1978 and 1962 (17).
  const int expected[10] = {9, 17, 20, 0, 0, 0, 0, 0, 0, 0};
  const int factorial[10] = {1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880};
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(d.Frequencies[k].Count, k);
    EXPECT_EQ(d.Frequencies[k].Number, expected[k]) << k;
    EXPECT_EQ(d.Frequencies[k].Factorial, factorial[k]);
    EXPECT_DOUBLE_EQ(d.Frequencies[k].Incidence, expected[k] / 47.0);
    EXPECT_EQ(d.Frequencies[k].Poisson, 0.0);
  }
  EXPECT_EQ(d.YearCounts[1].Number, 12);
}

TEST(YearTyphoonIds, ImpossiblePeriodGivesACodedErrorAndNoRows) {
  tt::TempDir dir;
  tt::write_file(dir / "y2out101", "yyid\n6101\n");
  struct Case {
    int32_t first, last;
  };
  for (const Case c : {Case{2007, 1961}, Case{1, 1001}, Case{-2147483647, 2147483647}}) {
    IncidenceData d;
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadYearTyphoonIds(dir / "y2out101", c.first, c.last, d, &error)) << c.first;
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), tg::kErrorRead);
    EXPECT_TRUE(d.YearCounts.empty());
    EXPECT_TRUE(d.Frequencies.empty());
  }
  IncidenceData d;
  ASSERT_TRUE(ReadYearTyphoonIds(dir / "y2out101", 1001, 2000, d));  // 1000 years
  EXPECT_EQ(d.YearCounts.size(), 1000u);
  d.YearBegin = 5;
  EXPECT_FALSE(ReadYearTyphoonIds(dir / "missing", 1961, 2007, d));
  EXPECT_EQ(d.YearBegin, 5);
}

}  // namespace
}  // namespace tg::gui
