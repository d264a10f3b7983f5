// TSB_Rirud1's parts in process: the table of typhoon times, the division of
// one observation file, the statistics of the maxima and the run's checks.
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/engine_frame.h"
#include "common/fixed_format.h"
#include "common/paths.h"
#include "common/testkit/testkit.h"
#include "timeseries/common/ts_csv_gumbel.h"
#include "timeseries/tsb_rirud1/annual_maxima.h"
#include "timeseries/tsb_rirud1/divide_wind_series.h"
#include "timeseries/tsb_rirud1/rirud1_parameters.h"
#include "timeseries/tsb_rirud1/rirud1_run.h"
#include "timeseries/tsb_rirud1/tests/rirud1_test_support.h"
#include "timeseries/tsb_rirud1/typhoon_times.h"

namespace {

using namespace tg::rirud1;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// Renders a time as "yyyy/mm/dd hh:mm:ss", so a failing comparison prints the two times instead of
// raw fields.
std::string text_of(const tg::ts::datetime_rec& t) { return tg::ts::datetime_to_text(t); }

// Two-digit years above 40 belong to the 1900s and the others to the 2000s, so 41 gives 1941 and
// 40 gives 2040. The tenths of the hour are rounded to ten minutes: 12.2 h is 12 minutes past and
// becomes 12:10, 12.8 h is 48 minutes past and becomes 12:50. Hour 0.0 becomes 24:00 of the day
// before, which can cross a month or a year, hence 1961/12/31 and the leap day 2004/02/29.
TEST(Rirud1Table, EntryTimes) {
  struct Case {
    int32_t yy, month, day;
    float hour;
    const char* want;
  } cases[] = {
      {61, 9, 16, 6.0f, "1961/09/16 06:00:00"}, {5, 9, 16, 6.0f, "2005/09/16 06:00:00"},
      {40, 9, 16, 6.0f, "2040/09/16 06:00:00"}, {41, 9, 16, 6.0f, "1941/09/16 06:00:00"},
      {1, 9, 11, 12.2f, "2001/09/11 12:10:00"}, {1, 9, 11, 12.3f, "2001/09/11 12:20:00"},
      {1, 9, 11, 12.5f, "2001/09/11 12:30:00"}, {1, 9, 11, 12.7f, "2001/09/11 12:40:00"},
      {1, 9, 11, 12.8f, "2001/09/11 12:50:00"}, {62, 1, 1, 0.0f, "1961/12/31 24:00:00"},
      {4, 3, 1, 0.0f, "2004/02/29 24:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text_of(typhoon_entry_time(c.yy, c.month, c.day, c.hour)), c.want);
  }
}

// The table reader keeps two views of the file: sorted keys without repeats for the matching, and
// counts of the lines as written for the time shares. In the fixture 14.7 h of 11 September stands
// twice, so 7 lines give 6 keys.
TEST(Rirud1Table, SortedWithoutRepeatsAndCountedAsWritten) {
  // The extra line end leaves a blank last line, which must not be counted as an eighth entry.
  TempDir dir;
  write_file(dir / "t.txt", std::string(rirud1_test::kTable) + "\n");
  const TyphoonTimes t = read_typhoon_times(dir / "t.txt");
  EXPECT_EQ(t.lines, 7);      // the repeat counts as written
  EXPECT_EQ(t.year_runs, 2);  // 01 x 6, 03
  std::vector<std::string> times;
  for (int64_t k : t.keys) times.push_back(std::to_string(k));
  // A key is the time's digits read as one number. Written as 24:00 of the 11th, the 0.0 hour
  // sorts after 14:40 of that day and before any time of the 12th, so number order is time order.
  EXPECT_EQ(times,
            (std::vector<std::string>{"20010801120000", "20010801121000", "20010911143000",
                                      "20010911144000", "20010911240000", "20030707060000"}));

  // Year runs count changes of the year in file order, not distinct years.
  write_file(dir / "runs.txt", "61,1,1,1.0,1,1,\n62,1,1,1.0,1,1,\n61,1,1,2.0,1,1,\n");
  // The years 61, 62, 61 hold two distinct values but three runs.
  EXPECT_EQ(read_typhoon_times(dir / "runs.txt").year_runs, 3);
}

// A malformed table row is refused with its line number rather than skipped, since a lost entry
// would turn a typhoon record into a seasonal one.
TEST(Rirud1Table, BadRowsStopWithCode2NamingTheLine) {
  TempDir dir;
  write_file(dir / "short.txt", "01, 9,11,14.5, 950.0, 100.0,\n01, 9,11,14.7,\n");
  EXPECT_ENGINE_ERROR(read_typhoon_times(dir / "short.txt"), 2, "short.txt, line 2");
  // A field of asterisks is what Fortran writes for a number too wide for its format; it holds no
  // value and must not be read as 0.
  write_file(dir / "stars.txt", "01, 9,11,14.5,**********, 100.0,\n");
  EXPECT_ENGINE_ERROR(read_typhoon_times(dir / "stars.txt"), 2, "stars.txt, line 1");
  // Values outside their ranges, each on line 2 after a valid line.
  const struct {
    const char* row;
    // Used as a regular expression on the captured console text. The empty pattern of the nan row
    // matches any text, so that row is checked for its code and line alone.
    const char* reason;
  } ranges[] = {
      {"100, 9,11,14.5, 950.0, 100.0,", "year 100: a two-digit year lies in 0..99"},
      {"01,13,11,14.5, 950.0, 100.0,", "2001/13/11 is no date"},
      {"01, 2,29,14.5, 950.0, 100.0,", "2001/2/29 is no date"},
      {"01, 9,11,24.0, 950.0, 100.0,", "hour 24: a decimal hour lies in 0.0..23.9"},
      {"01, 9,11,-0.1, 950.0, 100.0,", "hour -0.1"},
      {"01, 9,11,14.5, nan, 100.0,", ""},
  };
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.row);
    write_file(dir / "range.txt", std::string("01, 9,11,14.5, 950.0, 100.0,\n") + r.row + "\n");
    ::testing::internal::CaptureStdout();  // the reason is a console line of its own
    EXPECT_ENGINE_ERROR(read_typhoon_times(dir / "range.txt"), 2, "range.txt, line 2");
    // Fetching the text also ends the capture, which has to happen before the next round starts a
    // new one.
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), ::testing::ContainsRegex(r.reason));
  }

  // A table that is missing is told apart from one that is badly written by the code: 1 here, 2
  // above.
  EXPECT_ENGINE_ERROR(read_typhoon_times(dir / "none.txt"), 1,
                      "Cannot find file or folder!!.*none.txt");
}

TEST(Rirud1Statistics, ValidMaximaAndMeanDirection) {
  // Sets direction and speed and leaves the date at its default, as the statistics checked here
  // depend on the two values alone.
  auto max = [](float dir, float speed) {
    year_max_rec m;
    m.direction = dir, m.speed = speed;
    return m;
  };
  // 999, 888 and 0 speeds stay out; the direction is that of the vector sum.
  const std::vector<year_max_rec> maxima{max(350, 20), max(10, 30), max(999, 999), max(100, 888),
                                         max(0, 0)};
  // Two maxima remain, 20 and 30: the mean is 25 and the deviation sqrt((25 + 25) / 2) = 5,
  // divided by n; dividing by n - 1 would give 7.07. The directions 350 and 10 count equally and
  // cancel to north, whereas weighting them by speed would turn the result to about 2 degrees.
  const MaximaStatistics s = maxima_statistics(maxima);
  EXPECT_EQ(s.n, 2);
  EXPECT_EQ(s.mean, 25.0f);
  EXPECT_EQ(s.sigma, 5.0f);
  // Rounding may leave the angle just above 0 or just below 360, and both mean north.
  EXPECT_TRUE(s.theta < 1e-3f || s.theta > 360.0f - 1e-3f) << s.theta;  // north, not 180

  // With no valid maximum the results are plain zeros, not the outcome of a division by n = 0.
  const MaximaStatistics none = maxima_statistics({});
  EXPECT_EQ(none.n, 0);
  EXPECT_EQ(none.mean, 0.0f);
  EXPECT_EQ(none.theta, 0.0f);

  // With no years the typhoon share is 0 and the remainder 1, so ymax.dat still gets finite
  // numbers instead of 0/0.
  const TimeShares zero = time_shares(0, 0);
  EXPECT_EQ(zero.T_C, 0);
  EXPECT_EQ(zero.R_T, 0.0f);
  EXPECT_EQ(zero.R_E, 1.0f);
  // 5000 runs of years: 2.6e9 minutes, beyond 32 bits, kept whole.
  EXPECT_EQ(time_shares(10, 5000).T_C, 2628000000LL);
}

// The run in process, from the control file's folder; the current folder is
// restored afterwards.
class RunInFolder {
 public:
  // The starting folder is read in the initializer, before the body changes it; the other way
  // round there would be nothing to return to.
  explicit RunInFolder(const std::string& folder) : m_start(tg::current_folder()) {
    tg::change_folder(folder);
  }
  // Runs during stack unwinding too, so a run that stops with an Error still leaves the process
  // where it was and the next test case starts from the same folder.
  ~RunInFolder() { tg::change_folder(m_start); }

 private:
  std::string m_start;
};

// Stands in for the program's start: the parameters come from the caller, so no control file is
// read and the one named here need not exist. Its name matters because errors about control values
// quote it. The folder must end in '/', since the name is appended directly.
void run_in(const std::string& folder, Rirud1Parameters& p) {
  RunInFolder in(folder);
  tg::EngineFrame frame;
  frame.work_folder = folder;
  frame.control_file = folder + "DivideWindVelocity.tvi";
  run_rirud1(frame, p);
}

// Writes the two-year fixture and returns the matching valid parameters, which the tests then
// alter one at a time. The columns keep their defaults, 7 for speed and 6 for direction.
Rirud1Parameters two_years(const std::string& folder) {
  rirud1_test::write_two_years(folder);
  Rirud1Parameters p;
  p.AMEDAS_TS_NUM = 2;
  // File numbers start at 1, as in the control file, and the backslashes have to be accepted as
  // folder separators.
  p.AMEDAS_TS_FILE[1] = "obs\\2001.csv";
  p.AMEDAS_TS_FILE[2] = "obs\\2002.csv";
  p.RSIM_FILE = "rsim_time101.txt";
  p.PERIOD_S = 2001;
  p.PERIOD_E = 2002;
  p.OUTPUT_FOLDER = ".";
  return p;
}

// The row writer's fast path against the common fixed-field writers (I4, I2,
// F6.1 of the exact single-precision value), over every tenth in the range of
// the data and the values around its edges: ties, negatives, wide values.
TEST(Rirud1Division, RowWriterMatchesTheFixedFieldWriters) {
  // Expected digits follow the stored single-precision value, not the decimal in the source: 0.35f
  // is held as 0.34999999 and gives 0.3, 999.95f is held slightly above and gives 1000.0, while
  // 0.25f is an exact tie. In six characters 1000.0 still fits but -1000.0 does not.
  std::vector<float> reals{0.25f,  0.35f, 0.05f,  12.05f,  999.94f, 999.95f,  999.96f, 1000.0f,
                           -0.04f, -0.0f, -0.05f, -99.95f, -999.9f, -1000.0f, 1e6f,    123456.7f};
  for (int k = -10000; k <= 20000; ++k) reals.push_back(float(k) / 10.0f);
  // The lengths run past both integer widths: 100 is too wide for I2, 10000 for I4, and the minus
  // signs take a place of their own.
  const int32_t ints[] = {0, 1, 9, 10, 24, 99, 100, 999, 2001, 9999, 10000, 123456, -1, -10};
  for (float v : reals) {
    for (int32_t i : ints) {
      year_max_rec r;
      r.t.year = i, r.t.month = i, r.t.day = 1, r.t.hour = 24, r.t.minute = i;
      // Opposite signs in the two real columns send each magnitude through the writer as a
      // positive and as a negative value.
      r.direction = v, r.speed = -v;
      std::string got;
      append_observation(got, r);
      const std::string want = tg::fmt_i(i, 4) + ", " + tg::fmt_i(i, 2) + ", " + tg::fmt_i(1, 2) +
                               ", " + tg::fmt_i(24, 2) + ", " + tg::fmt_i(i, 2) + ", " +
                               tg::fmt_f(double(v), 6, 1) + ", " + tg::fmt_f(double(-v), 6, 1);
      // Stops at the first difference, because some 420,000 rows are compared and one wrong branch
      // could otherwise report thousands of failures.
      ASSERT_EQ(got, want) << v << " " << i;
    }
  }
}

// Runs the whole chain on the fixture. The last row of the 2001 file belongs to 2000 and has speed
// 50.0; were it not skipped, it would replace 40.0 as the seasonal maximum.
TEST(Rirud1Division, TwoYearsAsDerivedByHand) {
  TempDir dir;
  Rirud1Parameters p = two_years(dir.path());
  run_in(dir.path(), p);
  EXPECT_EQ(read_file(dir / "2001_tc.csv"), rirud1_test::kTc2001);
  EXPECT_EQ(read_file(dir / "2001_ec.csv"), rirud1_test::kEc2001);
  EXPECT_EQ(read_file(dir / "2002_tc.csv"), "");
  EXPECT_EQ(read_file(dir / "2002_ec.csv"), rirud1_test::kEc2002);
  // 2002 adds no typhoon row, so the combined file equals that of 2001 alone. The seasonal one
  // below joins both years in the order of the input files.
  EXPECT_EQ(read_file(dir / "TropicalCyclone.csv"), rirud1_test::kTc2001);
  EXPECT_EQ(read_file(dir / "ExtratropicalCyclone.csv"),
            std::string(rirud1_test::kEc2001) + rirud1_test::kEc2002);
  EXPECT_EQ(read_file(dir / "ymax.dat"), rirud1_test::kYmax);
}

// Once the table has no time left to compare with, the remaining records must still be written as
// seasonal ones, and the matching must not read past the last key.
TEST(Rirud1Division, NoTableTimeInOrAfterTheYearMakesEveryRecordSeasonal) {
  TempDir dir;
  write_file(dir / "2002.csv", rirud1_test::kObs2002);
  // The order is speed column, direction column, first year, last year. Ending the period at 2002
  // makes the 2003 row stop the reading before the fixture's line that is not data.
  DivideSettings s{7, 6, 2001, 2002};
  for (const char* table : {"", "01, 9,11,14.5, 950.0, 100.0,\n"}) {  // empty; only earlier times
    write_file(dir / "t.txt", table);
    const DivisionResult r =
        divide_wind_series(dir.path(), dir / "2002.csv", read_typhoon_times(dir / "t.txt"), s);
    // The year is filled in although there is no maximum, because ymax.dat has a row for each
    // year; month 0 marks it as empty.
    EXPECT_EQ(r.tc.t.year, 2002);
    EXPECT_EQ(r.tc.t.month, 0);
    EXPECT_EQ(r.tc.speed, 0.0f);  // no typhoon: 0, not the 999 of "no maximum"
    EXPECT_EQ(r.tc.direction, 0.0f);
    EXPECT_EQ(r.ec.speed, 14.0f);
    EXPECT_EQ(read_file(dir / "2002_ec.csv"), rirud1_test::kEc2002);
    EXPECT_EQ(read_file(dir / "2002_tc.csv"), "");
  }
}

// The matching walks the sorted table beside the series, so a table time without an observation
// has to be passed over. If it stayed at 00:30, the later match at 24:00 would be lost.
TEST(Rirud1Division, FirstObservationDayEndAndGapsInTheSeries) {
  TempDir dir;
  // 00:10 on 1 January is the first observation; 24:00 matches 0.0 of the
  // next day; the table time 00:30 falls in a gap of the series, so the next
  // observation (00:40) is seasonal.
  write_file(dir / "t.txt", "05, 1, 1, 0.2, 1, 1,\n05, 1, 1, 0.5, 1, 1,\n05, 1, 2, 0.0, 1, 1,\n");
  write_file(dir / "y.csv",
             "2005,1,1,0,10,10.0,9.0\n2005,1,1,0,20,10.0,9.5\n2005,1,1,0,40,15.0,7.0\n"
             "2005,1,1,24,0,20.0,8.0\n");
  const DivisionResult r = divide_wind_series(
      dir.path(), dir / "y.csv", read_typhoon_times(dir / "t.txt"), {7, 6, 1961, 2007});
  EXPECT_EQ(read_file(dir / "2005_tc.csv"),
            "2005,  1,  1,  0, 10,   10.0,    9.0\n2005,  1,  1, 24,  0,   20.0,    8.0\n");
  EXPECT_EQ(read_file(dir / "2005_ec.csv"),
            "2005,  1,  1,  0, 20,   10.0,    9.5\n2005,  1,  1,  0, 40,   15.0,    7.0\n");
  // Each maximum comes from its own group: 9.0 out of 9.0 and 8.0 for typhoons, 9.5 out of 9.5 and
  // 7.0 for the rest.
  EXPECT_EQ(r.tc.speed, 9.0f);
  EXPECT_EQ(r.ec.speed, 9.5f);
}

// Forms that Fortran input takes must read alike here: a leading plus or zero, a bare point on
// either side, and a D exponent, so 1d2 is 100 and +.5e1 is 5. The second row also has one field
// more than the first, which is accepted; fewer fields are not.
TEST(Rirud1Division, FortranNumberFormsInDataLines) {
  TempDir dir;
  write_file(dir / "t.txt", "");
  write_file(dir / "y.csv",
             "2005,1,1,0,10,90,5\n+2005,01,1,+0,20,.5,1.,x\n2005,1,1,0,30,1d2,+.5e1\n");
  divide_wind_series(dir.path(), dir / "y.csv", read_typhoon_times(dir / "t.txt"),
                     {7, 6, 1961, 2007});
  EXPECT_EQ(read_file(dir / "2005_ec.csv"),
            "2005,  1,  1,  0, 10,   90.0,    5.0\n"
            "2005,  1,  1,  0, 20,    0.5,    1.0\n"
            "2005,  1,  1,  0, 30,  100.0,    5.0\n");
}

TEST(Rirud1Division, PerYearFilesAreTruncatedOnOpening) {
  TempDir dir;
  Rirud1Parameters p = two_years(dir.path());
  // Far longer than the 185 bytes of the five typhoon rows of 2001, so an output overwritten
  // without being cut would show a tail of x.
  const std::string stale(5000, 'x');
  write_file(dir / "2001_tc.csv", stale);
  write_file(dir / "2002_tc.csv", stale);  // receives no row in this run
  write_file(dir / "TropicalCyclone.csv", stale);
  run_in(dir.path(), p);
  EXPECT_EQ(read_file(dir / "2001_tc.csv"), rirud1_test::kTc2001);
  EXPECT_EQ(read_file(dir / "2002_tc.csv"), "");
  EXPECT_EQ(read_file(dir / "TropicalCyclone.csv"), rirud1_test::kTc2001);
}

// Each field is checked for its form and its range. 1e300 fits a double but not the single
// precision kept for speeds, and 99999999999 exceeds the 32-bit limit of 2147483647. The byte B0
// equals the digit 0 once its top bit is dropped, so a digit test that masks bytes would read 30.
TEST(Rirud1Division, BadDataLinesStopWithCode2NamingTheLine) {
  struct Case {
    const char* line5;
    const char* why;
  } cases[] = {
      {"2001,1,1,0,30,90.0,x5.0,ok", "speed not a number"},
      {"2001,1,1,0,30,,5.0,ok", "empty direction"},
      {"2001,1,1,0,30,90.0,5.0", "fewer fields than the first data line"},
      {"2001,1,1,0.5,30,90.0,5.0,ok", "hour not an integer"},
      {"2001,1,1,0,30,nan,5.0,ok", "nan"},
      {"2001,1,1,0,30,90.0,1e300,ok", "beyond single precision"},
      {"2001,1,1,0,30,90.0,10000000000000000000000000000000000000000,ok",
       "plain digits beyond single precision"},
      {"2001,1,1,0,99999999999,90.0,5.0,ok", "minute beyond 32 bits"},
      // Bytes just outside the digits, and a field of two numbers.
      {"2001,1,1,0,3:,90.0,5.0,ok", "minute with a colon"},
      {"2001,1,1,/0,30,90.0,5.0,ok", "hour with a slash"},
      {"2001,1,1,0,3\xB0,90.0,5.0,ok", "minute with a byte above ASCII"},
      {"2001,1,1,0,3  0,90.0,5.0,ok", "minute of two numbers"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "y.csv",
               std::string("#h\n2001,1,1,0,10,90.0,5.0,ok\n\n2001,1,1,0,20,90.0,5.0,ok\n") +
                   c.line5 + "\n");
    write_file(dir / "t.txt", "");
    SCOPED_TRACE(c.why);
    EXPECT_ENGINE_ERROR(divide_wind_series(dir.path(), dir / "y.csv",
                                           read_typhoon_times(dir / "t.txt"), {7, 6, 2001, 2001}),
                        2, "file read error!!.*y.csv, line 5");
  }
}

// Each case spoils one thing in a valid setup and expects the stop to come before the results of
// an earlier run are changed. With speed column 8 the error names 2002.csv, because the rows of
// 2001.csv do have an eighth field and those of 2002.csv have seven.
TEST(Rirud1Run, ChecksBeforeAnyOutputIsTouched) {
  struct Case {
    const char* why;
    // A plain function pointer suffices because the lambdas capture nothing; they receive the
    // folder for changes to files and the parameters for changes to values.
    void (*change)(const std::string& folder, Rirud1Parameters& p);
    int exit_code;
    const char* message;
  } cases[] = {
      {"missing observation file",
       [](const std::string&, Rirud1Parameters& p) { p.AMEDAS_TS_FILE[2] = "obs/1999.csv"; }, 1,
       "Cannot find file or folder!! \\[.*obs/1999.csv\\]"},
      {"blank observation file",
       [](const std::string&, Rirud1Parameters& p) { p.AMEDAS_TS_NUM = 3; }, 1,
       "\\[AMEDAS_TS_FILE\\(3\\)\\]"},
      {"observation file is a folder",
       [](const std::string&, Rirud1Parameters& p) { p.AMEDAS_TS_FILE[1] = "obs"; }, 1,
       "Cannot find file or folder!!"},
      {"missing table",
       [](const std::string&, Rirud1Parameters& p) { p.RSIM_FILE = "rsim_time999.txt"; }, 1,
       "rsim_time999.txt\\]"},
      {"header-only observation file",
       [](const std::string& f, Rirud1Parameters&) {
         // Comments and blank lines alone leave no first data line, so the message names the file
         // without a line number.
         write_file(f + "obs/2002.csv", "# only\n\n#header\n");
       },
       2, "file read error!! \\[.*obs/2002.csv\\]"},
      {"year outside the period",
       [](const std::string&, Rirud1Parameters& p) { p.PERIOD_E = 2001; }, 2,
       "file read error!! \\[.*obs/2002.csv, line 2\\]"},
      {"speed column beyond the fields",
       [](const std::string&, Rirud1Parameters& p) { p.COL_WS = 8; }, 2,
       "file read error!! ecode=\\(-2\\) \\[.*obs/2002.csv, line 2\\]"},
      {"bad table row",
       [](const std::string& f, Rirud1Parameters&) {
         write_file(f + "rsim_time101.txt", "01,9\n");
       },
       2, "rsim_time101.txt, line 1"},
      {"negative file count", [](const std::string&, Rirud1Parameters& p) { p.AMEDAS_TS_NUM = -1; },
       2, "file read error!! \\[.*DivideWindVelocity.tvi\\]"},
      {"column 0", [](const std::string&, Rirud1Parameters& p) { p.COL_WD = 0; }, 2,
       "DivideWindVelocity.tvi"},
      {"description with a separator",
       [](const std::string&, Rirud1Parameters& p) { p.DESCRIPTION = "a/b"; }, 2,
       "DivideWindVelocity.tvi"},
      {"description ..", [](const std::string&, Rirud1Parameters& p) { p.DESCRIPTION = " .. "; }, 2,
       "DivideWindVelocity.tvi"},
      {"missing output folder",
       [](const std::string&, Rirud1Parameters& p) { p.OUTPUT_FOLDER = "results"; }, 1,
       "Cannot find file or folder!! \\[results/\\]"},
      {"blank output folder",
       [](const std::string&, Rirud1Parameters& p) { p.OUTPUT_FOLDER = "  "; }, 1,
       "Cannot find file or folder!!"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Rirud1Parameters p = two_years(dir.path());
    // The two marker files stand for the results of an earlier run; finding their text unchanged
    // afterwards shows that they were neither emptied nor replaced.
    write_file(dir / "ymax.dat", "earlier run");
    write_file(dir / "TropicalCyclone.csv", "earlier run");
    // Applied after the fixture is written, so a case can overwrite one of its files.
    c.change(dir.path(), p);
    SCOPED_TRACE(c.why);
    EXPECT_ENGINE_ERROR(run_in(dir.path(), p), c.exit_code, c.message);
    EXPECT_EQ(read_file(dir / "ymax.dat"), "earlier run") << c.why;
    EXPECT_EQ(read_file(dir / "TropicalCyclone.csv"), "earlier run") << c.why;
    // The first observation file would divide well in several of these cases, so an output for
    // 2001 would mean that dividing began before the other inputs were checked.
    EXPECT_FALSE(tg::testing::exists(dir / "2001_tc.csv")) << c.why;
  }
}

// A file cannot take the place of a folder, so the names of per-year, combined and summary results
// are each tried. The error points to the control file, whose settings decide where the results
// go.
TEST(Rirud1Run, OutputsTakenByAFolderAreRefusedNamingTheControlFile) {
  for (const char* blocked : {"ymax.dat", "2001_ec.csv", "TropicalCyclone.csv"}) {
    TempDir dir;
    Rirud1Parameters p = two_years(dir.path());
    write_file(dir / (std::string(blocked) + "/x"), "");  // a folder in the file's place
    SCOPED_TRACE(blocked);
    EXPECT_ENGINE_ERROR(run_in(dir.path(), p), 2,
                        "file read error!! \\[.*DivideWindVelocity.tvi\\]");
  }
  // The reverse clash: DESCRIPTION asks for a sub-folder whose name a file already holds. That has
  // its own exit code, 4.
  TempDir dir;
  Rirud1Parameters p = two_years(dir.path());
  p.DESCRIPTION = "Site1";
  write_file(dir / "Site1", "a file, not a folder");
  EXPECT_ENGINE_ERROR(run_in(dir.path(), p), 4, "Failed to create subdirectory!!");
}

// A run without observation files is valid and still writes ymax.dat, with zero statistics. The
// table is not opened, so RSIM_FILE may hold a text that names no file.
TEST(Rirud1Run, NoObservationFiles) {
  TempDir dir;
  Rirud1Parameters p;
  p.OUTPUT_FOLDER = ".\\";
  p.RSIM_FILE = "not needed without files";
  run_in(dir.path(), p);
  const std::string ymax = read_file(dir / "ymax.dat");
  EXPECT_NE(ymax.find("!ymax_year_num =   0\n!typhoon"), std::string::npos) << ymax;
  // The closing slash directly after the heading shows that the group has no year rows.
  EXPECT_NE(ymax.find("     ws\n/\n\n&ymax_parameter\n"), std::string::npos) << ymax;  // no rows
  for (const char* line :
       {"N_non0_ty =            0\n", "average_v_ty =       0.0000000\n",
        "theta_sw =       0.0000000\n", "T_C =            0\n", "T_E =            0\n",
        "R_T =       0.0000000\n", "R_E =       1.0000000\n"}) {
    EXPECT_NE(ymax.find(line), std::string::npos) << line;
  }
  // There are no rows to combine, so not even an empty combined file is left behind.
  EXPECT_FALSE(tg::testing::exists(dir / "TropicalCyclone.csv"));
}

// File numbers are not bound by AMEDAS_TS_NUM: number 5000 is stored although the count is 47, and
// the gap between them needs no entries.
TEST(Rirud1Parameters, FileCountHasNoFixedLimit) {
  tg::LineReader lines;
  std::string text = "&NML_TSB_RIRUD1\nAMEDAS_TS_NUM = 47\n";
  for (int i = 1; i <= 47; ++i)
    text += "AMeDAS_TS_file(" + std::to_string(i) + ") = 'y" + std::to_string(i) + ".csv'\n";
  text += "AMEDAS_TS_FILE(5000) = 'last.csv'\n/\n";
  lines.set_text(text);
  Rirud1Parameters p;
  // Later checks would be meaningless after a failed read, hence the stop here; 0 means the group
  // was read without error.
  ASSERT_EQ(tg::read_control_group(lines, rirud1_group_spec(p), tg::GroupSearch::from_start), 0);
  EXPECT_EQ(p.AMEDAS_TS_NUM, 47);
  EXPECT_EQ(p.observation_file(47), "y47.csv");
  EXPECT_EQ(p.observation_file(5000), "last.csv");
  // A number never assigned yields an empty name instead of an error, which lets the run report a
  // blank file by its key.
  EXPECT_EQ(p.observation_file(48), "");
  // Defaults of the keys not given.
  EXPECT_EQ(p.COL_WS, 7);
  EXPECT_EQ(p.COL_WD, 6);
  EXPECT_EQ(p.PERIOD_S, 1961);
  EXPECT_EQ(p.PERIOD_E, 2007);
}

}  // namespace
