// What BlendDesk3 reads of the engines' tables and the uncertainty table it
// writes itself.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "timeseries/tsb_rirud1/tests/rirud1_test_support.h"
#include "tools/blenddesk/core/blenddesk3_result_files.h"

namespace {

using namespace tg::blenddesk;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

constexpr const char* kYmaxHead =
    "&ymax_data\n!ymax_year_num =   3\n!typhoon,,,,,,, seasonal,,,,,,\n"
    "! ye, mo, da, ho, mi,     wd,     ws,   ye, mo, da, ho, mi,     wd,     ws\n";

// Reads the text that the TSB_Rirud1 tests keep as that engine's output, with two years, into a
// structure already holding other data. The values checked cover dates, the three points of a
// year, the parameter group and the ranking.
TEST(BlendDesk3Results, YmaxFileOfTsbRirud1) {
  // Local time read in UTC here, so that the seconds are those of the date.
  setenv("TZ", "UTC", 1);
  // Has the C library take up the new zone before the reader turns dates into seconds. Nothing
  // restores TZ, so it stays UTC for later tests in the same process.
  tzset();
  TempDir dir;
  write_file(dir / "ymax.dat", rirud1_test::kYmax);
  YmaxData y;
  y.Label = "A";
  y.Years.resize(5);  // replaced
  ASSERT_TRUE(ReadYmaxFile(dir / "ymax.dat", y));
  ASSERT_EQ(y.Years.size(), 2u);
  // The label belongs to the caller: the read replaces the years but leaves this field alone.
  EXPECT_EQ(y.Label, "A");
  const YmaxYear& y1 = y.Years[0];
  // 2001-09-11 14:30 UTC: 10^9 s fell on 2001-09-09 01:46:40, so
  // 10^9 + 2 days + 12 h 43 min 20 s = 1000218600.
  EXPECT_EQ(y1.Points[0].Time, 1000218600);
  EXPECT_EQ(y1.Points[0].Year, 2001);
  // Points holds the typhoon maximum, the seasonal maximum and the larger of the two, in that
  // order. For 2001 these are 25.3 and 40.0, so index 2 repeats index 1 in full, direction and
  // date included.
  EXPECT_DOUBLE_EQ(y1.Points[0].Speed, 25.3);
  EXPECT_DOUBLE_EQ(y1.Points[0].Direction, 120.0);
  EXPECT_DOUBLE_EQ(y1.Points[1].Speed, 40.0);
  EXPECT_DOUBLE_EQ(y1.Points[1].Direction, 220.0);
  EXPECT_EQ(y1.Points[2], y1.Points[1]);  // the seasonal maximum is the larger
  // 2002: no typhoon record, month 0: no time, speeds kept.
  EXPECT_EQ(y.Years[1].Points[0].Time, 0);
  // The year survives although the date gives no time, so a record without a typhoon still belongs
  // to its year.
  EXPECT_EQ(y.Years[1].Points[0].Year, 2002);
  EXPECT_DOUBLE_EQ(y.Years[1].Points[1].Speed, 14.0);
  // The group ymax_parameter.
  EXPECT_EQ(y.Parameters[0].N, 1);
  // 25.2999992 is 25.3 rounded to single precision. The row above says 25.3 exactly, so this value
  // shows that the parameters are taken from the group's text and not worked out again from the
  // rows.
  EXPECT_DOUBLE_EQ(y.Parameters[0].average_v, 25.2999992);
  EXPECT_DOUBLE_EQ(y.Parameters[0].theta, 120.0);
  EXPECT_EQ(y.Parameters[1].N, 2);
  // The seasonal speeds are 40 and 14: mean (40 + 14) / 2 = 27, and each lies 13 from it, hence
  // the deviation of 13. The directions 220 and 10 are averaged across north, as 220 and 370,
  // which gives 295 and not 115.
  EXPECT_DOUBLE_EQ(y.Parameters[1].average_v, 27.0);
  EXPECT_DOUBLE_EQ(y.Parameters[1].sigma_u, 13.0);
  EXPECT_DOUBLE_EQ(y.Parameters[1].theta, 295.0);
  // The group has keys for typhoon (_ty) and seasonal (_sw) only, so the third entry keeps its
  // defaults.
  EXPECT_EQ(y.Parameters[2], YmaxParameter{});
  // Ranks: typhoon 0.0 then 25.3; F = 1/3, 2/3.
  EXPECT_DOUBLE_EQ(y.Years[0].Sorted[0].Speed, 0.0);
  // Sorted is a second order laid over the same vector: entry i holds the point of rank i, not the
  // point of its own year. Years[1] is 2002, yet its Sorted[0] is the typhoon speed of 2001.
  EXPECT_DOUBLE_EQ(y.Years[1].Sorted[0].Speed, 25.3);
  EXPECT_DOUBLE_EQ(y.Years[1].F, 2.0 / 3.0);
  // With F = 2/3, -ln F = 0.405465 and -ln of that is 0.902720.
  EXPECT_DOUBLE_EQ(y.Years[1].Y, -std::log(-std::log(2.0 / 3.0)));
}

// The group ymax_parameter as TSB_Rirud1 writes it, with every key.
constexpr const char* kYmaxParameters =
    "/\n&ymax_parameter\nN_non0_ty = 3\naverage_v_ty = 20.0\nsigma_u_ty = 8.1\n"
    "theta_ty = 110.0\nN_non0_sw = 3\naverage_v_sw = 14.3\nsigma_u_sw = 4.9\ntheta_sw = 210.0\n/\n";

// Three years whose typhoon speeds are out of order, so that each ranked value lands in another
// entry than its own year's. The count of 3 in the head must match the data rows alone, without
// the comment line between them.
TEST(BlendDesk3Results, YmaxRowsDatesTiesAndRanks) {
  TempDir dir;
  // Typhoon speeds 30, 10, 20; 1969-12-31 has no time; equal speeds 25.3
  // give the typhoon point; a comment between rows is no row.
  write_file(dir / "ymax.dat",
             std::string(kYmaxHead) +
                 "1969, 12, 31, 23, 50,  100.0,   30.0, 1969, 12, 31, 23, 40,  200.0,   12.0\n"
                 "! comment\n"
                 "2001,  9, 11, 14, 30,  110.0,   10.0, 2001,  1, 15,  3, 20,  210.0,   11.0\n"
                 "2003,  8,  1, 12,  0,  120.0,   20.0, 2003,  1,  1,  0, 10,  220.0,   20.0\n" +
                 kYmaxParameters);
  YmaxData y;
  ASSERT_TRUE(ReadYmaxFile(dir / "ymax.dat", y));
  ASSERT_EQ(y.Years.size(), 3u);
  // In UTC 23:50 on that day is 600 s before the epoch and 23:40 is 1200 s before it. Such dates
  // get 0, the same mark as a month of 0, while the speeds are still read.
  EXPECT_EQ(y.Years[0].Points[0].Time, 0);
  EXPECT_EQ(y.Years[0].Points[1].Time, 0);
  EXPECT_DOUBLE_EQ(y.Years[0].Points[0].Speed, 30.0);
  EXPECT_NE(y.Years[1].Points[0].Time, 0);
  // Both speeds are 20.0, so only the direction tells which point was taken: 120 for the typhoon,
  // 220 for the seasonal one.
  EXPECT_DOUBLE_EQ(y.Years[2].Points[2].Direction, 120.0);  // a tie gives the typhoon point
  EXPECT_EQ(y.Parameters[0].N, 3);
  EXPECT_DOUBLE_EQ(y.Parameters[1].sigma_u, 4.9);
  const double speeds[] = {10.0, 20.0, 30.0};
  const double F[] = {0.25, 0.5, 0.75};  // i / (n + 1)
  // The index starts at 0 but the rank at 1, so entry 0 has 1 / (3 + 1) = 0.25.
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(y.Years[i].Sorted[0].Speed, speeds[i]);
    EXPECT_DOUBLE_EQ(y.Years[i].F, F[i]);
  }
  // Each of the three columns is sorted on its own. Ascending, the seasonal speeds are 11, 12, 20
  // and the larger ones 11, 20, 30, so one entry may mix points of different years.
  EXPECT_DOUBLE_EQ(y.Years[0].Sorted[1].Speed, 11.0);  // seasonal: 12, 11, 20
  EXPECT_DOUBLE_EQ(y.Years[2].Sorted[2].Speed, 30.0);  // larger: 30, 11, 20
  EXPECT_FALSE(ReadYmaxFile(dir / "missing.dat", y));
}

// The special row is chosen by a number in the head that counts data rows from 1. A number outside
// the table, or none at all, is no error: the read succeeds and the caller's special row stays as
// it was.
TEST(BlendDesk3Results, ResultTableAndItsSpecialRow) {
  TempDir dir;
  std::string rows;
  // Row n has the speed 20 + n + 0.5, so the speed alone identifies the row: number 5 must give
  // 25.5. Each row ends in a comma, which must not count as a further value.
  for (int n = 1; n <= 6; ++n) {
    rows += std::to_string(n) + ", " + std::to_string(10 * n) + ".0, " + std::to_string(20 + n) +
            ".5, 120.0, 0." + std::to_string(n) + ", 1.5, 0.2, 2.5, 0.3, 3.5,\n";
  }
  const struct {
    const char* spec;
    double U;  // U of the special row afterwards; -1 for unchanged
  } cases[] = {{"5", 25.5}, {"0", -1.0}, {"7", -1.0}, {nullptr, -1.0}};
  for (const auto& c : cases) {
    std::string head = "! data_num = 6\n!\n";
    if (c.spec != nullptr) head += std::string("! spec_r_no =            ") + c.spec + "\n";
    write_file(dir / "t.csv",
               head + "!\n! n, R, U, Theta_d, F_T, Y_T, F_E, Y_E, F_C, Y_C\n" + rows);
    // Nine rows beforehand against six in the file: the table is replaced, neither appended to nor
    // left with old rows at its end.
    std::vector<ResultRow> table(9);
    ResultRow special;
    // No row has a negative speed, so -1 afterwards proves that nothing was written here.
    special.U = -1.0;
    ASSERT_TRUE(ReadResultTable(dir / "t.csv", table, special));
    ASSERT_EQ(table.size(), 6u);
    EXPECT_DOUBLE_EQ(special.U, c.U) << (c.spec ? c.spec : "none");
  }
  std::vector<ResultRow> table;
  ResultRow special;
  ReadResultTable(dir / "t.csv", table, special);
  // The file is the one left by the last pass of the loop. Index 2 is row n = 3, and its pairs
  // follow the column order T, E, C.
  EXPECT_DOUBLE_EQ(table[2].Direction, 120.0);
  EXPECT_DOUBLE_EQ(table[2].Pairs[0].F, 0.3);
  EXPECT_DOUBLE_EQ(table[2].Pairs[1].Y, 2.5);
  EXPECT_DOUBLE_EQ(table[2].Pairs[2].Y, 3.5);

  // The observation table's rows of eight values (kinds T and E): the
  // combined pair stays unset.
  write_file(dir / "obs.csv",
             "! data_num = 1\n!\n! spec_r_no = 1\n!\n! n, R, U, Theta_d, F_T, Y_T, F_E, Y_E\n"
             "1, 50.0, 31.5, 120.0, 0.98, 3.9, 0.5, 0.3, \n");
  ASSERT_TRUE(ReadResultTable(dir / "obs.csv", table, special));
  ASSERT_EQ(table.size(), 1u);
  // Pairs[2] is left at its default on purpose: comparing whole rows then also checks that the
  // reader put nothing into the combined pair.
  ResultRow expected;
  expected.U = 31.5;
  expected.Direction = 120.0;
  expected.Pairs[0] = {0.98, 3.9};
  expected.Pairs[1] = {0.5, 0.3};
  EXPECT_EQ(table[0], expected);
  EXPECT_EQ(special, expected);
}

// One data line becomes three records, one for each group of three columns: the two end points and
// then the U50 group. The pairs go to index 1, the place of kind E.
TEST(BlendDesk3Results, TwoPointFile) {
  TempDir dir;
  std::vector<TwoPointRecord> records(4);
  write_file(dir / "p.csv",
             "U_E1, F_E1, Y_E1, U_E2, F_E2, Y_E2, U50, F50, yi50, RecuPeriod\n"
             "  1.5, 0.0000000, -3.0,  40.5, 0.9996645, 8.0,  27.25, 0.98, 3.9019, 50\n");
  ASSERT_TRUE(ReadTwoPointFile(dir / "p.csv", records));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_DOUBLE_EQ(records[0].U, 1.5);
  EXPECT_DOUBLE_EQ(records[1].Pairs[1].Y, 8.0);
  EXPECT_DOUBLE_EQ(records[2].U, 27.25);
  EXPECT_DOUBLE_EQ(records[2].Pairs[1].F, 0.98);
  EXPECT_DOUBLE_EQ(records[2].Pairs[0].Y, 999.0);  // kinds T and C stay unset
}

// Gives each real field a value of its own, so that swapped columns or lost decimals show after a
// round trip. Sites with bases ten apart stay distinct too: the eleventh value for base 10 is
// 21.12345689, the first for base 20 is 21.12345679, which is twenty times the tolerance used
// below.
CompositionSite NumberedSite(int base) {
  CompositionSite s;
  s.R = 50;
  double v = base + 0.12345678;
  // Each call moves v on and returns the new value, so the order of the calls decides which field
  // gets which number.
  const auto next = [&v] { return v += 1.00000001; };
  s.Y = next();
  s.U_C = next();
  s.Sigma_C = next();
  s.Theta_d = next();
  for (int c = 0; c < 2; ++c) {
    s.component[c].u_result = next();
    s.component[c].u = next();
    s.component[c].N = base + c;
    s.component[c].Sigma_N = next();
    s.component[c].Sigma_U = next();
  }
  s.Gamma_P = next();
  s.Sigma_P_T = next();
  s.Sigma_T = next();
  s.Alpha = next();
  return s;
}

TEST(BlendDesk3Results, NonConsiderationWrittenAndReadBack) {
  TempDir dir;
  RodizAzeSettings written;
  written.F = 1.0 - 1.0 / 50.0;
  written.Y = -std::log(-std::log(written.F));
  written.Sites = {NumberedSite(10), NumberedSite(20), NumberedSite(30)};
  const std::string path = dir / NonConsiderationName(kMethodMcs);
  EXPECT_EQ(NonConsiderationName(kMethodMcs), "NonConsideration_MCS.dat");
  ASSERT_TRUE(WriteNonConsideration(path, written));
  const std::string text = read_file(path);
  // F = 0.98 and Y = -ln(-ln 0.98) = 3.9019387 (by hand: -ln 0.98 = 0.0202027,
  // -ln of that = 3.9019387), printed "%f".
  EXPECT_EQ(text.substr(0, text.find("\n!       no")),
            "! Non consider\n! TDB_Period = 47\n! Recurrence_period = 50\n"
            "! F = 0.980000\n! Y = 3.901939\n! site_num = 3");
  // The first row gives the site number, R, Y and U_C, the reals with eight decimals: 10.12345678
  // + 1.00000001 = 11.12345679, and one step more gives 12.12345680.
  EXPECT_NE(text.find("\n         1,         50,     11.12345679,     12.12345680, "),
            std::string::npos)
      << text;

  // Read into three sites: every value to 8 decimals.
  RodizAzeSettings read;
  // Zeroed so that the 50 expected below can only come from the file.
  read.Recurrence_period = 0;
  // The caller sets the number of sites before the read, and the reader fills those entries.
  read.Sites.resize(3);
  ASSERT_TRUE(ReadRecurrencePeriod(path, read));
  EXPECT_EQ(read.Recurrence_period, 50);
  EXPECT_NEAR(read.F, 0.98, 5e-7);  // "%f": six decimals
  EXPECT_NEAR(read.Y, written.Y, 5e-7);
  ASSERT_EQ(read.Sites.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const CompositionSite& w = written.Sites[i];
    const CompositionSite& r = read.Sites[i];
    EXPECT_EQ(r.R, w.R);
    // The combined component is not set in the written sites; after the read both its speeds must
    // equal U_C, hence the last two pairs.
    const double pairs[][2] = {
        {r.Y, w.Y},
        {r.U_C, w.U_C},
        {r.Sigma_C, w.Sigma_C},
        {r.Theta_d, w.Theta_d},
        {r.Gamma_P, w.Gamma_P},
        {r.Sigma_P_T, w.Sigma_P_T},
        {r.Sigma_T, w.Sigma_T},
        {r.Alpha, w.Alpha},
        {r.component[0].u_result, w.component[0].u_result},
        {r.component[0].u, w.component[0].u},
        {r.component[0].Sigma_N, w.component[0].Sigma_N},
        {r.component[0].Sigma_U, w.component[0].Sigma_U},
        {r.component[1].u_result, w.component[1].u_result},
        {r.component[1].u, w.component[1].u},
        {r.component[1].Sigma_N, w.component[1].Sigma_N},
        {r.component[1].Sigma_U, w.component[1].Sigma_U},
        {r.component[2].u, w.U_C},
        {r.component[2].u_result, w.U_C},
    };
    // Half a unit of the eighth decimal, the most that printing can round away.
    for (const auto& p : pairs) EXPECT_NEAR(p[0], p[1], 5e-9) << "site " << i;
    EXPECT_EQ(r.component[0].N, w.component[0].N);
    EXPECT_EQ(r.component[1].N, w.component[1].N);
  }
  // The writer reports a folder that does not exist by returning false and does not create it.
  EXPECT_FALSE(WriteNonConsideration(dir / "no/folder/x.dat", written));
}

// Every reader refuses a damaged file whole: a coded error naming the file
// and the line, and the caller's data as it was.
TEST(BlendDesk3Results, DamagedFilesAreRefusedNamingFileAndLine) {
  TempDir dir;
  enum Reader { kYmax, kTable, kTwoPoint, kUncertainty };
  const std::string row =
      "2001,  9, 11, 14, 30,  110.0,   10.0, 2001,  1, 15,  3, 20,  210.0,   11.0\n";
  // Two rows against a count of 3. Cases that aim at another fault add one more row, so that the
  // count is right and cannot be the reason for the refusal.
  const std::string ymax3 = std::string(kYmaxHead) + row + row;  // rows on lines 5 and 6
  const std::string tableHead =
      "! data_num = 2\n! n, R, U, Theta_d, F_T, Y_T, F_E, Y_E, F_C, Y_C\n";
  const std::string tableRow = "1, 50.0, 31.5, 120.0, 0.98, 3.9, 0.5, 0.3, 0.9, 2.1\n";
  const std::string twoHead = "U_E1, F_E1, Y_E1, U_E2, F_E2, Y_E2, U50, F50, yi50, RecuPeriod\n";
  const std::string uncertaintyHead =
      "! Non consider\n! Recurrence_period = 50\n! F = 0.98\n! Y = 3.9\n! site_num = 2\n";
  std::string values;
  // Columns 2, 9 and 17 (R and the sample sizes) are whole numbers.
  for (int v = 2; v <= 20; ++v)
    values += v == 2 || v == 9 || v == 17 ? fmt::format(", {}", v) : fmt::format(", {}.5", v);
  const std::string site1 = "1" + values + "\n";
  const std::string site2 = "2" + values + "\n";
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  struct Case {
    const char* what;
    Reader reader;
    std::string text;
    int line;
  };
  const Case cases[] = {
      {"ymax empty", kYmax, "", 1},
      {"ymax cut in the data", kYmax, std::string(kYmaxHead) + row, 5},
      {"ymax non-numeric", kYmax, replaced(ymax3, "  10.0,", "  1O.0,") + row + kYmaxParameters, 5},
      {"ymax NaN speed", kYmax, replaced(ymax3, "  10.0,", "  nan,") + row + kYmaxParameters, 5},
      {"ymax negative speed", kYmax, replaced(ymax3, "  10.0,", " -10.0,") + row + kYmaxParameters,
       5},
      {"ymax short row", kYmax, ymax3 + "2004, 8, 1\n" + kYmaxParameters, 7},
      {"ymax count", kYmax, ymax3 + kYmaxParameters, 2},
      {"ymax parameter missing", kYmax,
       ymax3 + row + replaced(kYmaxParameters, "sigma_u_sw = 4.9\n", ""), 9},
      {"table empty", kTable, "! only a comment\n", 1},
      {"table count", kTable, tableHead + tableRow, 1},
      {"table without count", kTable, tableRow, 1},
      {"table short row", kTable, tableHead + tableRow + "2, 60.0, 32.5\n", 4},
      {"table non-numeric", kTable, tableHead + tableRow + replaced(tableRow, "31.5", "3x.5"), 4},
      {"table NaN", kTable, tableHead + tableRow + replaced(tableRow, "0.98", "NaN"), 4},
      {"two-point header only", kTwoPoint, twoHead, 1},
      {"two-point short row", kTwoPoint, twoHead + "1.5, 0.0, -3.0, 40.5\n", 2},
      {"two-point inf", kTwoPoint,
       twoHead + "1.5, 0.0, -3.0, 40.5, 0.99, 8.0, inf, 0.98, 3.9, 50\n", 2},
      {"uncertainty without site_num", kUncertainty,
       replaced(uncertaintyHead, "! site_num = 2\n", "") + site1 + site2, 1},
      {"uncertainty count", kUncertainty, uncertaintyHead + site1, 5},
      {"uncertainty of three sites", kUncertainty,
       replaced(uncertaintyHead, "= 2", "= 3") + site1 + site2 + site2, 8},
      {"uncertainty short row", kUncertainty, uncertaintyHead + site1 + "2, 50, 3.5\n", 7},
      {"uncertainty NaN", kUncertainty, uncertaintyHead + site1 + replaced(site2, "4.5", "nan"), 7},
      {"uncertainty period", kUncertainty, replaced(uncertaintyHead, "= 50", "= fifty") + site1, 2},
  };
  const std::string path = dir / "damaged.txt";
  // Starts each call with fresh data of a known size, one entry or a period of 7, so that a
  // refused read which had already stored something is noticed. After a successful read the
  // comparisons hold trivially.
  const auto read = [&](Reader reader, const std::string& file, std::optional<tg::Error>& error) {
    YmaxData y;
    std::vector<ResultRow> rows(1);
    ResultRow special;
    std::vector<TwoPointRecord> records(1);
    RodizAzeSettings u;
    u.Sites.resize(2);
    bool ok = false;
    switch (reader) {
      case kYmax:
        y.Years.resize(1);
        ok = ReadYmaxFile(file, y, &error);
        EXPECT_EQ(y.Years.size(), ok ? y.Years.size() : 1u);  // unchanged when refused
        break;
      case kTable:
        ok = ReadResultTable(file, rows, special, &error);
        EXPECT_EQ(rows.size(), ok ? rows.size() : 1u);
        break;
      case kTwoPoint:
        ok = ReadTwoPointFile(file, records, &error);
        EXPECT_EQ(records.size(), ok ? records.size() : 1u);
        break;
      case kUncertainty:
        // The texts give a period of 50, so a reader that stored the head before finding a fault
        // further down would not leave 7.
        u.Recurrence_period = 7;
        ok = ReadRecurrencePeriod(file, u, &error);
        EXPECT_EQ(u.Recurrence_period, ok ? u.Recurrence_period : 7);
        break;
    }
    return ok;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(path, c.text);
    std::optional<tg::Error> error;
    EXPECT_FALSE(read(c.reader, path, error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), tg::kErrorRead);
    const std::string text = error->what();
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find("line " + std::to_string(c.line)), std::string::npos) << text;
  }
  // A missing file has a code of its own, so a caller can tell a result not there from a damaged
  // one.
  for (const Reader reader : {kYmax, kTable, kTwoPoint, kUncertainty}) {
    std::optional<tg::Error> error;
    EXPECT_FALSE(read(reader, dir / "missing.txt", error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), tg::kErrorNotFound);
  }
}

}  // namespace
