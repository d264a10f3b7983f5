// The drawing data of the typhoon-parameter graphs written and read back:
// DrawData_ODM.dat, DrawData_Incidence.dat, the correlation matrices and the
// probability-plot points.
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/drawdata/typhoon_drawdata.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/kit/statistics.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

TEST(OdmDrawData, WrittenAndReadBack) {
  OdmParameters p;
  p.Dp = {1.72803, 0.14833, 62.8266, 3.4684, 0.786};
  p.Rm = {2.0, 1.0, 4.0, 3.0, 5.0};
  p.Cc = {1.5, 0.2, 39.34067, 2.59447, 0.633};
  p.Th = {162.41584, 31.07842, 0.0, 0.0, 0.0};
  // Has more digits than the file keeps. The five-value rows are written with five decimals and
  // the single values with six, so this one comes back as -167.489922.
  p.Dmin_z = -167.48992168757965;
  p.Dmin_r = 500.0;
  p.Rambda_m = 2.1489;
  tt::TempDir dir;
  ASSERT_TRUE(WriteOdmDrawData(dir / "odm.dat", p));
  // The whole text is compared, which fixes the key order, the tab before each remark, the blank
  // lines and the closing slash. Factorial is not set above, so its 10 is the default of
  // OdmParameters.
  EXPECT_EQ(tt::read_file(dir / "odm.dat"),
            "&ODM_Parameter\n"
            "Dp = 1.72803 0.14833 62.82660 3.46840 0.78600\t! Mu, Sigma, C, K, A\n"
            "Rm = 2.00000 1.00000 4.00000 3.00000 5.00000\t! Mu, Sigma, C, K, A\n"
            "Cc = 1.50000 0.20000 39.34067 2.59447 0.63300\t! Mu, Sigma, C, K, A\n"
            "Th = 162.41584 31.07842 0.00000 0.00000 0.00000\t! Mu, Sigma, C, K, A\n"
            "\n"
            "Dmin_z = -167.489922\n"
            "Dmin_r = 500.000000\n"
            "\n"
            "Rambda_m = 2.148900\n"
            "Factorial = 10\n"
            "/\n");
  OdmParameters r;
  ASSERT_TRUE(ReadOdmDrawData(dir / "odm.dat", r));
  // Exact comparison works because these values fit into the decimals written, and the same
  // decimal text parses to the same double.
  EXPECT_EQ(r.Dp.Mu, 1.72803);
  EXPECT_EQ(r.Dp.A, 0.786);
  EXPECT_EQ(r.Rm.K, 3.0);
  EXPECT_EQ(r.Th.Sigma, 31.07842);
  EXPECT_EQ(r.Dmin_z, -167.489922);
  EXPECT_EQ(r.Dmin_r, 500.0);
  EXPECT_EQ(r.Rambda_m, 2.1489);
  EXPECT_EQ(r.Factorial, 10);
}

// The group is read whole or refused; the coded error names the file and
// the line (of the entry, or of the group when the entry is missing).
TEST(OdmDrawData, DamagedFilesAreRefused) {
  const std::string row = " = 1 2 3 4 5\t! Mu, Sigma, C, K, A\n";
  const std::string rows = "Dp" + row + "Rm" + row + "Cc" + row + "Th" + row;
  const std::string tail = "Dmin_z = 1.0\nDmin_r = 500.0\nRambda_m = 2.0\nFactorial = 10\n";
  struct Case {
    const char* name;
    std::string text;  // empty: no file
    int32_t code;
    // The line the error must carry, or 0 when there is no file to have lines.
    int64_t line;
  };
  const Case cases[] = {
      {"missing file", "", tg::kErrorNotFound, 0},
      {"empty", "\n", tg::kErrorRead, 1},
      {"cut (no '/')", "&ODM_Parameter\n" + rows + "Dmin_z = 1.0\n", tg::kErrorRead, 6},
      {"missing key",
       "&ODM_Parameter\n" + rows + "Dmin_z = 1.0\nDmin_r = 500.0\nFactorial = 10\n/\n",
       tg::kErrorRead, 1},
      {"short row", "&ODM_Parameter\nDp = 1 2 3\n" + rows.substr(rows.find("Rm")) + tail + "/\n",
       tg::kErrorRead, 2},
      {"not a number",
       "&ODM_Parameter\n" + rows +
           "Dmin_z = abc\nDmin_r = 500.0\nRambda_m = 2.0\n"
           "Factorial = 10\n/\n",
       tg::kErrorRead, 6},
      {"NaN",
       "&ODM_Parameter\n" + rows + tail.substr(0, tail.find("Rambda")) +
           "Rambda_m = nan\n"
           "Factorial = 10\n/\n",
       tg::kErrorRead, 8},
      {"fraction as a count",
       "&ODM_Parameter\n" + rows + tail.substr(0, tail.find("Factorial")) + "Factorial = 1.5\n/\n",
       tg::kErrorRead, 9},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    tt::TempDir dir;
    // An empty text stands for no file at all, which is why the "empty" case holds a single line
    // end instead.
    if (!t.text.empty()) tt::write_file(dir / "odm.dat", t.text);
    OdmParameters r;
    // A value that is not the default, so the check after the read shows that a failed read resets
    // the record and does not leave it alone.
    r.Dmin_z = 3.0;
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadOdmDrawData(dir / "odm.dat", r, &error));
    EXPECT_TRUE(tt::refused(error, "odm.dat", t.code, t.line));
    EXPECT_EQ(r.Dmin_z, 0.0);  // defaults, nothing of the file
  }
  // The same text whole reads.
  tt::TempDir dir;
  // Also covers two liberties of the format: a CR LF line end on the group line, and a closing
  // slash with no line end after it.
  tt::write_file(dir / "odm.dat", "&ODM_Parameter\r\n" + rows + tail + "/");
  OdmParameters r;
  ASSERT_TRUE(ReadOdmDrawData(dir / "odm.dat", r));
  EXPECT_EQ(r.Th.A, 5.0);
  EXPECT_EQ(r.Factorial, 10);
}

TEST(OdmDrawData, NonFiniteWrittenAsTheMissingMarker) {
  OdmParameters p;
  p.Th.Sigma = std::numeric_limits<double>::quiet_NaN();
  p.Rambda_m = std::numeric_limits<double>::infinity();
  tt::TempDir dir;
  ASSERT_TRUE(WriteOdmDrawData(dir / "odm.dat", p));
  const std::string text = tt::read_file(dir / "odm.dat");
  // The marker takes the decimals of its place: five within a row and six for a single value.
  EXPECT_NE(text.find("Th = 0.00000 -99999999.99000 0.00000"), std::string::npos);
  EXPECT_NE(text.find("Rambda_m = -99999999.990000\n"), std::string::npos);
  // Searching the whole text works because no key or remark of this file contains these letters.
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_EQ(text.find("inf"), std::string::npos);
}

// glibc prints "nan" and "inf", which the table readers would take for 0.
TEST(TableDrawData, NonFiniteWrittenAsTheMissingMarker) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  tt::TempDir dir;
  IncidenceData d;
  d.Frequencies.push_back({0, 1, 1, nan, inf});
  // Negative infinity gives the same marker as NaN and positive infinity, so the sign does not
  // survive a round trip.
  d.Rambda_m = -inf;
  ASSERT_TRUE(WriteIncidenceDrawData(dir / "i.dat", d));
  ASSERT_TRUE(WriteCorrelDrawData(dir / "c.dat", {{nan, 1.0, inf, 0.0, -inf}}));
  CorrelationSamples s;
  s.dp = {1.0};
  s.dp_x = {-inf};
  // As long as dp, so the markers in this file come from the non-finite values and not from short
  // lists.
  s.rm = s.rm_x = s.cc = s.cc_x = s.F = {0.5};
  s.theta = {nan};
  s.theta_x = {0.0};
  ASSERT_TRUE(WriteCorrelExpectDrawData(dir / "e.dat", s));
  for (const char* name : {"i.dat", "c.dat", "e.dat"}) {
    const std::string text = tt::read_file(dir / name);
    EXPECT_EQ(text.find("nan"), std::string::npos) << name;
    EXPECT_EQ(text.find("inf"), std::string::npos) << name;
  }
  IncidenceData ri;
  ASSERT_TRUE(ReadIncidenceDrawData(dir / "i.dat", ri));
  ASSERT_EQ(ri.Frequencies.size(), 1u);
  // The marker has two decimals, so writing it with six loses nothing and it compares exactly
  // after the read.
  EXPECT_EQ(ri.Frequencies[0].Incidence, kNoDataValue);
  EXPECT_EQ(ri.Frequencies[0].Poisson, kNoDataValue);
  EXPECT_EQ(ri.Rambda_m, kNoDataValue);
  std::vector<CorrelRow> rc;
  ASSERT_TRUE(ReadCorrelDrawData(dir / "c.dat", rc));
  // Only the non-finite cells are replaced; the finite ones between them keep their value and
  // column.
  EXPECT_EQ(rc.at(0), (CorrelRow{kNoDataValue, 1.0, kNoDataValue, 0.0, kNoDataValue}));
  CorrelationSamples re;
  ASSERT_TRUE(ReadCorrelExpectDrawData(dir / "e.dat", re));
  EXPECT_EQ(re.dp_x, std::vector<double>{kNoDataValue});
  EXPECT_EQ(re.theta, std::vector<double>{kNoDataValue});
}

TEST(IncidenceDrawData, FortySevenYearsRoundTrip) {
  IncidenceData d;
  // The number is the remainder by 4, which gives 1 for 1961 and 3 for 2007, the two values
  // checked below.
  for (int y = 1961; y <= 2007; ++y) d.YearCounts.push_back({y, y % 4});
  int factorial = 1;
  for (int k = 0; k < 10; ++k) {
    // The running product skips k = 0, since a factor of 0 would turn every later factorial into
    // 0. It starts at 1, which serves both 0 and 1, and ends at 362880 for k = 9, well within an
    // int.
    if (k > 0) factorial *= k;
    const double lambda = 1.5;
    d.Frequencies.push_back({k, k < 4 ? 12 : 0, factorial, (k < 4 ? 12 : 0) / 47.0,
                             std::pow(lambda, k) * std::exp(-lambda) / factorial});
  }
  d.Rambda_m = 1.5;
  tt::TempDir dir;
  ASSERT_TRUE(WriteIncidenceDrawData(dir / "inc.dat", d));
  const std::string text = tt::read_file(dir / "inc.dat");
  // The inner find gives the end of the first line and the outer one the end of the second, so the
  // substring is exactly two lines with their line ends.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            "#The number of annual typhoons (Year, Number)\n1961, 1\n");
  // 12/47 = 0.255319..., 1.5 e^-1.5 = 0.334695...
  EXPECT_NE(text.find("\n1, 12, 1, 0.255319, 0.334695\n"), std::string::npos);
  EXPECT_NE(text.find("#Year(begin), Year(end), Rambda_m\n1961, 2007, 1.500000\n"),
            std::string::npos);

  IncidenceData r;
  ASSERT_TRUE(ReadIncidenceDrawData(dir / "inc.dat", r));
  ASSERT_EQ(r.YearCounts.size(), 47u);
  ASSERT_EQ(r.Frequencies.size(), 10u);
  EXPECT_EQ(r.YearCounts[46].Year, 2007);
  EXPECT_EQ(r.YearCounts[46].Number, 3);
  EXPECT_EQ(r.Frequencies[9].Factorial, 362880);
  // Compared with the six decimals of the file and not with 12/47, whose further digits are lost
  // in writing.
  EXPECT_EQ(r.Frequencies[1].Incidence, 0.255319);
  EXPECT_EQ(r.Frequencies[1].Poisson, 0.334695);
  EXPECT_EQ(r.YearBegin, 1961);
  EXPECT_EQ(r.YearEnd, 2007);
  EXPECT_EQ(r.Rambda_m, 1.5);
}

// Every table kind is read whole or refused; the coded error names the file
// and the line.
TEST(TableDrawData, DamagedTablesAreRefused) {
  using Reader = std::function<bool(const std::string&, ErrorSlot)>;
  // Each wrapper owns the output its reader fills, so five readers with different output types
  // share one signature and fit one table of cases. The output is dropped; only the result and the
  // error are checked here.
  const Reader incidence = [](const std::string& p, ErrorSlot e) {
    IncidenceData d;
    return ReadIncidenceDrawData(p, d, e);
  };
  const Reader correl = [](const std::string& p, ErrorSlot e) {
    std::vector<CorrelRow> rows;
    return ReadCorrelDrawData(p, rows, e);
  };
  const Reader expect = [](const std::string& p, ErrorSlot e) {
    CorrelationSamples s;
    return ReadCorrelExpectDrawData(p, s, e);
  };
  const Reader anmax = [](const std::string& p, ErrorSlot e) {
    std::vector<AnnualMaxPoint> points;
    return ReadAnnualMaxDrawData(p, points, e);
  };
  const Reader periods = [](const std::string& p, ErrorSlot e) {
    std::vector<SimuPeriodPoint> points;
    return ReadSimuPeriodDrawData(p, points, e);
  };
  const std::string inc = "#y\n1961, 2\n1962, 0\n#f\n0, 1, 1, 0.5, 0.2\n";
  struct Case {
    const char* name;
    // Points at one of the local wrappers above, which must outlive the cases.
    const Reader* reader;
    std::string text;  // empty: no file
    int32_t code;
    int64_t line;
  };
  // Damage within a row is reported at that row, and a file that stops too early at its last line.
  // For example, inc alone lacks the third heading and gives 5, inc with the bare heading gives 6,
  // and a second row under that heading gives 8, as the section holds exactly one.
  const Case cases[] = {
      {"missing file", &correl, "", tg::kErrorNotFound, 0},
      {"empty", &anmax, "\n\n", tg::kErrorRead, 2},
      {"cut in a record", &periods, "#h\n2, 0.5, 0.3\n5, 0.8", tg::kErrorRead, 3},
      {"cut before a section", &incidence, inc, tg::kErrorRead, 5},
      {"cut before a section's row", &incidence, inc + "#p\n", tg::kErrorRead, 6},
      {"a fixed row count exceeded", &incidence, inc + "#p\n1961, 1962, 1.5\n1961, 1962, 1.5\n",
       tg::kErrorRead, 8},
      {"a section too many", &expect, "#a\n#b\n#c\n#d\n", tg::kErrorRead, 4},
      {"a row before the first heading", &correl, "1, 2, 3, 4, 5\n#h\n", tg::kErrorRead, 1},
      {"short row", &anmax, "#h\n200401, 31.5\n", tg::kErrorRead, 2},
      {"long row", &correl, "#h\n1, 2, 3, 4, 5, 6\n", tg::kErrorRead, 2},
      {"a piece that is not a number", &expect, "#a\n1, 2, 3, 4, 5, 6, 7\n#b\n1, x\n#c\n",
       tg::kErrorRead, 4},
      {"a number with trailing text", &correl, "#h\n1, 2, 3, 4, 5x\n", tg::kErrorRead, 2},
      {"values without commas", &periods, "#h\n2 0.5 0.3\n", tg::kErrorRead, 2},
      {"NaN", &correl, "#h\n1, 2, nan, 4, 5\n", tg::kErrorRead, 2},
      {"infinite", &anmax, "#h\n200401, 1, 2, 3, 4, 5, 6, inf\n", tg::kErrorRead, 2},
      {"a fraction where a whole number goes", &periods, "#h\n2.5, 0.5, 0.3\n", tg::kErrorRead, 2},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    tt::TempDir dir;
    if (!t.text.empty()) tt::write_file(dir / "t.dat", t.text);
    std::optional<tg::Error> error;
    // A new folder and a new error in each pass keep a case from seeing the file or the error of
    // another.
    EXPECT_FALSE((*t.reader)(dir / "t.dat", &error));
    EXPECT_TRUE(tt::refused(error, "t.dat", t.code, t.line));
  }
}

// Empty lines are skipped, the headings' text is not read, CR LF ends lines
// and the missing-point marker is a value like any other.
TEST(TableDrawData, WhatTheLayoutLetsPass) {
  tt::TempDir dir;
  tt::write_file(dir / "i.dat",
                 "# any text\r\n\r\n2001, 2\r\n#\r\n3, 1, 6, -99999999.99, 0.5\r\n\r\n"
                 "#third\r\n1970, 1980, 1.25\r\n\r\n");
  IncidenceData r;
  ASSERT_TRUE(ReadIncidenceDrawData(dir / "i.dat", r));
  ASSERT_EQ(r.YearCounts.size(), 1u);
  EXPECT_EQ(r.YearCounts[0].Number, 2);
  ASSERT_EQ(r.Frequencies.size(), 1u);
  // The third number of the row "3, 1, 6" is the factorial, after the count of typhoons and the
  // number of years.
  EXPECT_EQ(r.Frequencies[0].Factorial, 6);
  EXPECT_EQ(r.Frequencies[0].Incidence, kNoDataValue);
  // The range is taken from the row of the third section and not from the years listed in the
  // first, where 2001 is the only one.
  EXPECT_EQ(r.YearBegin, 1970);
  EXPECT_EQ(r.Rambda_m, 1.25);
}

TEST(CorrelDrawData, FiveRowsWithTheUpperTriangleMarked) {
  std::vector<CorrelRow> m(5);
  // Below the diagonal a cell is 0.1 * (r + c), so row 4, column 3 holds 0.7. The diagonal is 1
  // and the cells above it hold the marker, so row 0 is a 1 followed by four markers.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) m[r][c] = c < r ? 0.1 * (r + c) : c == r ? 1.0 : kNoDataValue;
  tt::TempDir dir;
  ASSERT_TRUE(WriteCorrelDrawData(dir / "c.dat", m));
  const std::string text = tt::read_file(dir / "c.dat");
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            "#dp, rm, cc, theta, dmin\n1.000000, -99999999.990000, -99999999.990000, "
            "-99999999.990000, -99999999.990000\n");
  std::vector<CorrelRow> r;
  ASSERT_TRUE(ReadCorrelDrawData(dir / "c.dat", r));
  ASSERT_EQ(r.size(), 5u);
  // Half a unit of the sixth decimal, the largest error that rounding to six decimals can make.
  // Products such as 0.1 * 3 are not exact doubles, so strict equality would fail.
  for (int i = 0; i < 5; ++i)
    for (int c = 0; c < 5; ++c) EXPECT_NEAR(r[i][c], m[i][c], 5e-7) << i << c;
  // The reader hands the marker on as a number; it is up to the caller to leave such cells out.
  EXPECT_EQ(r[0][4], -99999999.99);
}

TEST(CorrelExpectDrawData, RoundTripAndTheSevenValueRow) {
  // The three sections get two, three and one rows, which shows that each has a length of its own.
  CorrelationSamples s;
  s.dp = {1.4, 1.8};
  s.dp_x = {-1.245899, -0.366513};
  s.rm = {1.5, 2.0};
  s.rm_x = s.dp_x;
  s.cc = {1.4, 1.7};
  s.cc_x = s.dp_x;
  s.F = {1.0 / 3, 2.0 / 3};
  // The file written has seven columns and none for Y. The reader fills Y from dp_x, so the two
  // are made equal here.
  s.Y = s.dp_x;
  s.theta = {111.6, 161.6, 165.3};
  s.theta_x = {-0.67449, 0.0, 0.67449};
  s.dmin = {-85.79};
  s.dmin_x = {0.5};
  // Has no column in the file, so it must come back empty.
  s.dp_raw = {9.0};
  tt::TempDir dir;
  ASSERT_TRUE(WriteCorrelExpectDrawData(dir / "e.dat", s));
  EXPECT_EQ(tt::read_file(dir / "e.dat"),
            "#dp, dp_x, rm, rm_x, cc, cc_x, F\n"
            "1.400000, -1.245899, 1.500000, -1.245899, 1.400000, -1.245899, 0.333333\n"
            "1.800000, -0.366513, 2.000000, -0.366513, 1.700000, -0.366513, 0.666667\n"
            "#theta, theta_x\n"
            "111.600000, -0.674490\n161.600000, 0.000000\n165.300000, 0.674490\n"
            "#Dmin, Dmin_x\n"
            "-85.790000, 0.500000\n");
  CorrelationSamples r;
  ASSERT_TRUE(ReadCorrelExpectDrawData(dir / "e.dat", r));
  EXPECT_EQ(r.dp, s.dp);
  EXPECT_EQ(r.cc, s.cc);
  EXPECT_EQ(r.Y, s.dp_x);  // seven values: Y is dp_x
  // A third has no finite decimal form, so the values come back as the six decimals written.
  EXPECT_EQ(r.F, (std::vector<double>{0.333333, 0.666667}));
  EXPECT_EQ(r.theta, s.theta);
  EXPECT_EQ(r.theta_x, (std::vector<double>{-0.67449, 0.0, 0.67449}));
  EXPECT_EQ(r.dmin_x, s.dmin_x);
  EXPECT_TRUE(r.dp_raw.empty());

  // The reader also takes rows of eight values, and then the eighth is Y instead of a copy of
  // dp_x. The two bare headings are needed, because a file must hold all three sections even when
  // they have no rows.
  tt::write_file(dir / "eight.dat", "#s1\n1, 2, 3, 4, 5, 6, 7, 8\n#s2\n#s3\n");
  CorrelationSamples eight;
  ASSERT_TRUE(ReadCorrelExpectDrawData(dir / "eight.dat", eight));
  EXPECT_EQ(eight.Y, std::vector<double>{8.0});
}

TEST(CorrelExpectDrawData, NoSamplesGiveTheHeadersAlone) {
  tt::TempDir dir;
  // Three headings without rows are a whole file of this kind, while a file with no heading at all
  // is refused.
  ASSERT_TRUE(WriteCorrelExpectDrawData(dir / "e.dat", CorrelationSamples()));
  EXPECT_EQ(tt::read_file(dir / "e.dat"),
            "#dp, dp_x, rm, rm_x, cc, cc_x, F\n#theta, theta_x\n"
            "#Dmin, Dmin_x\n");
  CorrelationSamples r;
  ASSERT_TRUE(ReadCorrelExpectDrawData(dir / "e.dat", r));
  EXPECT_TRUE(r.dp.empty() && r.theta.empty() && r.dmin.empty());
}

// Rows follow dp (theta, dmin); a shorter companion list must not be read
// past its end.
TEST(CorrelExpectDrawData, ShorterListWritesTheMissingMarker) {
  // dp sets two rows. The first has its dp_x and five markers for the empty lists, and the second
  // has six, since dp_x ends after one value. theta gives one row with a marker for theta_x, and
  // the empty dmin gives none.
  CorrelationSamples s;
  s.dp = {1.0, 2.0};
  s.dp_x = {0.5};
  s.theta = {10.0};
  tt::TempDir dir;
  ASSERT_TRUE(WriteCorrelExpectDrawData(dir / "e.dat", s));
  const std::string m = "-99999999.990000";
  EXPECT_EQ(tt::read_file(dir / "e.dat"),
            "#dp, dp_x, rm, rm_x, cc, cc_x, F\n"
            "1.000000, 0.500000, " +
                m + ", " + m + ", " + m + ", " + m + ", " + m + "\n" + "2.000000, " + m + ", " + m +
                ", " + m + ", " + m + ", " + m + ", " + m + "\n" + "#theta, theta_x\n10.000000, " +
                m + "\n#Dmin, Dmin_x\n");
}

}  // namespace
}  // namespace tg::gui
