// TSB_WCD: the class of a speed, free-form records read as a stream, and
// whole runs from the control files the tools write (kind 1 as TalvenGale
// writes it per design site, kind 2 as BlendDesk1 writes it).
#include <algorithm>
#include <cerrno>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/error.h"
#include "common/free_format.h"
#include "common/testkit/testkit.h"
#include "timeseries/tsb_wcd/wind_class_division.h"

namespace {

using ::testing::HasSubstr;
using tg::testing::engine_path;
using tg::testing::exists;
using tg::testing::read_file;
using tg::testing::run_program;
using tg::testing::RunResult;
using tg::testing::TempDir;
using tg::testing::write_file;

// `text` right-aligned in `width` columns: the layout of the result file.
std::string right(const std::string& text, std::size_t width) {
  // Without the comparison, the unsigned subtraction would wrap for text wider than its column and
  // ask for a huge padding. Such text is returned whole, so "10000.01" in seven columns would come
  // out eight wide and shift the rest of the line.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// Splits at LF and drops whatever follows the last one, so a text ending in LF gives no extra
// empty line and the line counts checked below are exact. Empty lines are kept, and a CR would
// stay at the end of its line and make a comparison fail.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    out.push_back(text.substr(start, nl - start));
  return out;
}

// A class line of kind 1 (count and share) or kind 2 (with the seasonal share).
std::string class_line(const std::string& lower, int count, const std::string& tc,
                       const std::string& ec = {}) {
  std::string s = right(lower, 7) + ", " + right(std::to_string(count), 12) + ", " + right(tc, 15);
  if (!ec.empty()) s += ", " + right(ec, 15);
  return s;
}

TEST(WindClass, BoundsOfTheClasses) {
  struct Case {
    float speed;
    int32_t cls;
  };
  // Width 1.0, 100 classes: 101 is the open last class.
  const Case cases[] = {{0.0F, 1},     {0.99F, 1},    {1.0F, 2},     {99.9F, 100},
                        {100.0F, 101}, {250.0F, 101}, {999.0F, 101}, {-0.5F, 1}};
  for (const Case& c : cases) EXPECT_EQ(tg::wcd::wind_class(c.speed, 1.0F, 100), c.cls) << c.speed;
  // 7.4 / 2.5 is 2.96, two whole widths, so the class is 3, which with two classes is also the
  // open one. 4.9 / 2.5 is 1.96 and stays in class 2, just under the bound at 5.0.
  EXPECT_EQ(tg::wcd::wind_class(7.4F, 2.5F, 2), 3);
  EXPECT_EQ(tg::wcd::wind_class(4.9F, 2.5F, 2), 2);
}

// Whole widths plus one would give class 0 for -1.0 and -1 for -2.5 at width 1.0, both before the
// first class. -1.0e30 also lies outside the range of int32_t, where a plain conversion from float
// is undefined, so the limit has to hold before any conversion.
TEST(WindClass, SpeedOfMinusOneWidthOrLessCountsInClassOne) {
  for (float s : {-1.0F, -1.5F, -2.5F, -1.0e30F})
    EXPECT_EQ(tg::wcd::wind_class(s, 1.0F, 100), 1) << s;
  EXPECT_EQ(tg::wcd::wind_class(-2.5F, 2.5F, 10), 1);
}

TEST(SpeedRecords, FreeFormRecordsOneLineEach) {
  TempDir dir;
  const std::string path = dir / "rows.csv";
  // Header; a plain row; repeats and an empty field; a '/' before the speed
  // (speed 0); a blank line; a trailing comma.
  write_file(path,
             "year,id,speed\r\n"
             "1, 2, 3.5, 9\r\n"
             "  1 2 4.25 ,9\r\n"
             "2*7,,\r\n"
             "1,2/\r\n"
             "\r\n"
             "1,2,8.5,\r\n");
  tg::wcd::SpeedRecords r;
  // The arguments after the path are the number of header lines to skip and the position of the
  // speed, counted from 1.
  ASSERT_TRUE(r.open(path, 1, 3));
  std::vector<float> got;
  float s = -1.0F;
  while (r.next(s)) got.push_back(s);
  // Six lines follow the header but only five speeds come out, because the blank line is no
  // record. "2*7,," fills values 1 and 2 with 7 and leaves the third empty, which reads as 0. As
  // `s` still holds 4.25 at that call, the zero also shows that an empty field does not keep the
  // previous speed.
  EXPECT_EQ(got, (std::vector<float>{3.5F, 4.25F, 0.0F, 0.0F, 8.5F}));
}

// In "1 2" followed by "4.25,9", a reader that carried on over the line end would take 4.25 as the
// third value and then be one line out of step. The refusal keeps one record to one line.
TEST(SpeedRecords, RowShortOfTheSpeedStopsWithFileAndLine) {
  TempDir dir;
  const std::string path = dir / "rows.csv";
  // A short row never continues on the next line; a row cut by the end of
  // the file is short too.
  for (const char* rows : {"1 2\n4.25,9\n", "1,2,3\n5,6"}) {
    write_file(path, std::string("h\n") + rows);
    tg::wcd::SpeedRecords r;
    ASSERT_TRUE(r.open(path, 1, 3));
    // The short row is the first record of one file but the second of the other, where "1,2,3"
    // reads well first. The loop calls on until the refusal comes, whichever call raises it.
    const auto read_all = [&r] {
      float s = 0.0F;
      while (r.next(s)) {
      }
    };
    SCOPED_TRACE(rows);
    EXPECT_ENGINE_ERROR(read_all(), 2, HasSubstr("rows.csv, line"));
  }
}

// The three bad rows put the fault before the speed, at the speed, and before it again as a number
// with two points. A value that is only passed over must be valid too, since a damaged field could
// mean that the columns have shifted.
TEST(SpeedRecords, ValueBeforeTheSpeedThatIsNotANumberStopsWithFileAndLine) {
  TempDir dir;
  const std::string path = dir / "rows.csv";
  for (const char* bad : {"1,abc,3.0\n", "1,2,************\n", "1,2.0.0,3\n"}) {
    write_file(path, std::string("h\n1,2,3\n") + bad);
    tg::wcd::SpeedRecords r;
    ASSERT_TRUE(r.open(path, 1, 3));
    float s = 0.0F;
    ASSERT_TRUE(r.next(s));
    SCOPED_TRACE(bad);
    EXPECT_ENGINE_ERROR(r.next(s), 2, ::testing::AllOf(HasSubstr("rows.csv"), HasSubstr("3")));
  }
  // A value after the speed position is never read.
  write_file(path, "1,2,3,abc\n");
  tg::wcd::SpeedRecords r;
  // This file has no header line, so the count is 0; with 1 its only record would be skipped.
  ASSERT_TRUE(r.open(path, 0, 3));
  float s = 0.0F;
  EXPECT_TRUE(r.next(s));
  EXPECT_EQ(s, 3.0F);
}

// The expected value and the verdict both come from tg::parse_float, so this test holds the record
// reader to that parser and not to a table of its own. If the reader takes a quicker path for
// plain numbers, that path must give the same float and refuse the same text.
TEST(SpeedRecords, EveryValueReadsAsTheSharedNumberParserReadsIt) {
  // Plain numbers, Fortran forms, numbers at the edge of the float range and
  // bad text, before the speed and as the speed: a value the shared parser
  // refuses stops the run, one it takes is the speed it gives.
  const char* const tokens[] = {"12.5",
                                "-0.75",
                                "5.",
                                ".5",
                                "-.5",
                                "0",
                                "-0",
                                "007",
                                "123456789012345678901234567890",
                                "0.00000000000000000000000000001",
                                "0.000000000000000000000000000000000000000001",
                                "1.5e1",
                                "1.5D1",
                                "2q0",
                                "+2.5",
                                "1e39",
                                "1e-50",
                                "-",
                                ".",
                                "1-2",
                                "1..2",
                                "1.2.3",
                                "12a",
                                "--1",
                                "1e",
                                "e5",
                                "+-1",
                                "nan",
                                "inf",
                                "0x1p3",
                                "\xd9\xa1"};
  TempDir dir;
  const std::string path = dir / "rows.csv";
  for (const char* token : tokens) {
    SCOPED_TRACE(token);
    float want = 0.0F;
    const bool ok = tg::parse_float(token, want);
    // The token stands once at position 2, where it is only passed over, and once at position 3 as
    // the speed. The two rows also differ in their separators: a comma with blanks around it, and
    // a single blank before 3.25.
    for (const bool is_speed : {false, true}) {
      write_file(path, is_speed ? fmt::format("h\n1, 2 ,{}\n", token)
                                : fmt::format("h\n1,{} 3.25\n", token));
      tg::wcd::SpeedRecords r;
      ASSERT_TRUE(r.open(path, 1, 3));
      // The start value of -1 is neither 3.25 nor the value of a listed token, so a call that
      // returned true without setting the speed would fail the comparison.
      float s = -1.0F;
      if (ok) {
        ASSERT_TRUE(r.next(s));
        EXPECT_EQ(s, is_speed ? want : 3.25F);
      } else {
        // A refused token must stop the reading even when it is not the speed. The "2" looked for
        // is its line, the one after the header.
        EXPECT_ENGINE_ERROR(r.next(s), 2, ::testing::AllOf(HasSubstr("rows.csv"), HasSubstr("2")));
      }
    }
  }
}

// ---- whole runs ----

// An empty `control` runs without an argument (TSB_WCD.tvi in `cwd`).
RunResult run(const std::string& control, const std::string& cwd) {
  // `cwd` is the folder the program runs in, so a control file given by a bare name such as
  // "c.tvi" is looked up there.
  if (control.empty()) return run_program(engine_path("TSB_WCD"), {}, cwd);
  return run_program(engine_path("TSB_WCD"), {control}, cwd);
}

// The control file as TalvenGale writes it for a design site (kind 1); `extra`
// lines go before the output folder.
std::string gale_control(const std::string& tc_file, int years, const std::string& extra = {}) {
  // When a key occurs twice the later value holds, so a line in `extra` replaces the default above
  // it: "ws_class_num = 0" there overrides the 100. The description becomes the prefix of the
  // result name, site01_ws_class.dat.
  return "! \xe9\xa2\xa8\xe9\x80\x9f\xe9\x9a\x8e\xe7\xb4\x9a\xe6\xaf\x8e\xe3\x81\xae\xe5\x87\xba"
         "\xe7\x8f\xbe\xe9\xa0\xbb\xe5\xba\xa6\xe3\x82\x92\xe9\x9b\x86\xe8\xa8\x88\r\n"
         "&nml_TSB_WCD\r\n"
         "Description = 'site01',\r\n"
         "\r\n"
         "data_kind = 1,\r\n"
         "tc_file = '" +
         tc_file +
         "',\r\n"
         "\r\n"
         "simu_year = " +
         std::to_string(years) +
         ",\r\n"
         "header_row_num = 1,\r\n"
         "ws_column = 13,\r\n"
         "ws_class_num = 100,\r\n"
         "ws_class_width = 1.0,\r\n" +
         extra +
         "\r\n"
         "output_folder = '.\\',\r\n"
         "/\r\n";
}

// A step row of the site wind engine: two integers, then reals; the speed is
// value 13.
std::string step_row(int year, float speed) {
  // The row holds 20 values and ends in a comma, which leaves the 21st column of the header empty.
  // Speeds are printed with six decimals, so a test speed needs to be exact only to that digit and
  // should not sit closer to a class bound.
  std::string row = fmt::format("{:5d},{:5d},", year, 1);
  for (int v = 3; v <= 20; ++v) row += fmt::format("{:12.6f},", v == 13 ? speed : 1.5F);
  return row + "\r\n";
}

// This is exactly one line, to match header_row_num = 1 in the kind 1 control file. The names are
// text, so a header count of 0 would make the reader meet them as values.
const char* kStepHeader =
    "iyy,iid,ug,ugdir,ugn,ugdir,us,usdir,usn,usdirn,convUs,convDir,convUn,conveDirn,Up,hiII,"
    "newheight,varsigma,ranN,zg,alphau\r\n";

TEST(WcdEngine, SimulatedSeriesClassesAndShares) {
  TempDir dir;
  // The control file lies in site/ while the program runs in the folder above it. The series and
  // the result are found only if the names in the control file are taken relative to that file and
  // not to the current folder.
  const std::string out = dir / "site/";
  std::string rows = kStepHeader;
  for (float s : {-1.0F, -0.5F, 0.99F, 1.0F, 99.9F, 100.0F, 999.0F}) rows += step_row(1, s);
  write_file(out + "steps/site01_sw.csv", rows);
  // The series is named with a backslash but was written under steps/, so the run also depends on
  // backslashes being accepted as folder separators.
  write_file(out + "site01TyphoonWCD.tvi", gale_control("steps\\site01_sw.csv", 10000));

  const RunResult r = run(out + "site01TyphoonWCD.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_THAT(r.output, HasSubstr("Class division end."));
  const std::vector<std::string> got = lines_of(read_file(out + "site01_ws_class.dat"));
  // Header: 7 records of 10 minutes; 70 / (10000 x 525600) x 100 in single
  // precision is 0.0000013 (Python, struct 'f' rounding).
  const std::vector<std::string> head = {"&class_parameter",
                                         "wsc_kind = " + right("1", 12) + " ! 1:simu, 2:tc/ec",
                                         "simu_year = " + right("10000", 12),
                                         "simu_minute = " + right("5256000000", 23),
                                         "tc_minute = " + right("70", 23),
                                         "tc_ratio = " + right("0.0000013", 15) + " ! (%)",
                                         "",
                                         "class_num = " + right("100", 12),
                                         "class_width = " + right("1.00", 7),
                                         "/",
                                         "",
                                         "! class, tcnum, tc",
                                         "&DATA"};
  // Behind the header come 101 class lines, 100 of fixed width and the open one, then the total
  // and the closing slash.
  ASSERT_EQ(got.size(), head.size() + 101 + 2);
  // simu_minute is 10000 x 525600 = 5256000000, more than 32 bits can hold, so this comparison
  // would fail if the product were formed in a 32-bit integer.
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(got[i], head[i]);
  // Class 1 takes -1.0 (minus one width), -0.5 and 0.99; 2 takes 1.0; 100
  // takes 99.9; 101 takes 100 and 999. Shares 3/7, 1/7, 2/7 x 100 in single
  // precision (Python, struct 'f'): 42.8571434, 14.2857151, 28.5714302.
  const std::size_t d = head.size();
  EXPECT_EQ(got[d + 0], class_line("0.00", 3, "42.8571434"));
  EXPECT_EQ(got[d + 1], class_line("1.00", 1, "14.2857151"));
  EXPECT_EQ(got[d + 2], class_line("2.00", 0, "0.0000000"));
  EXPECT_EQ(got[d + 99], class_line("99.00", 1, "14.2857151"));
  EXPECT_EQ(got[d + 100], class_line("100.00", 2, "28.5714302"));
  // Classes 3 to 99 received no record, yet each has its line. A reader of the result can
  // therefore find a class by its position.
  for (std::size_t l = 2; l < 99; ++l) EXPECT_THAT(got[d + l], HasSubstr(",            0,"));
  EXPECT_EQ(got[d + 101], "total  , " + right("7", 12) + ", " + right("100.0000000", 15));
  EXPECT_EQ(got[d + 102], "/");
}

TEST(WcdEngine, TenMinuteRecordsOverTenThousandYears) {
  TempDir dir;
  std::string rows = "header\n";
  // These rows end right at value 13, with no comma or further field behind the speed, and their
  // header is a single word. Neither the full column count nor the header text matters to the
  // reader.
  for (int i = 0; i < 52560; ++i) rows += "1,1,0,0,0,0,0,0,0,0,0,0,12.5\n";
  write_file(dir / "steps.csv", rows);
  write_file(dir / "TSB_WCD.tvi", gale_control("steps.csv", 10000));
  // No argument is passed, so this run also covers the default control file name.
  const RunResult r = run("", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::string text = read_file(dir / "site01_ws_class.dat");
  // 52560 x 10 = 525600 minutes, a hundredth of a per cent of 10000 years.
  EXPECT_THAT(text, HasSubstr("\nsimu_minute = " + right("5256000000", 23) + "\n"));
  // The leading LF ties the match to the start of a line, so the text cannot be found in the
  // middle of another entry.
  EXPECT_THAT(text, HasSubstr("\ntc_minute = " + right("525600", 23) + "\n"));
  EXPECT_THAT(text, HasSubstr("\ntc_ratio = " + right("0.0100000", 15) + " ! (%)\n"));
  // 12.5 belongs to class 13, whose lower bound is 12.00. All 52560 records fall there, so a
  // single lost or doubled row would change the count.
  EXPECT_THAT(
      text, HasSubstr("\n  12.00, " + right("52560", 12) + ", " + right("100.0000000", 15) + "\n"));
}

// The combined records of TSB_Rirud1 with `tc_head` and `ec_head` header lines.
void write_observed(const std::string& folder, int tc_head, int ec_head) {
  std::string tc, ec;
  for (int i = 0; i < tc_head; ++i) tc += "year,month,day,hour,minute,wd,ws\n";
  for (int i = 0; i < ec_head; ++i) ec += "year,month,day,hour,minute,wd,ws\n";
  // Only the seventh value is classified. The direction of 400.0 and the hour 24 are therefore
  // read as plain numbers, and their rows count like the others.
  tc +=
      "2001,  8,  1, 12,  0,  200.0,   15.5\n"
      "2001,  8,  1, 12, 10,  210.0,   16.0\n"
      "2001,  9, 11, 14, 30,  120.0,   25.3\n"
      "2001,  9, 11, 14, 40,  400.0,   30.0\n"
      "2001,  9, 11, 24,  0,  135.0,   22.0\n";
  // 888.0 and 999.0 are not filtered out as speeds: both land in the open class 101 and count
  // among the 8 seasonal records. Dropping them would change each seasonal share, for example 1/6
  // in place of 1/8.
  ec +=
      "2001,  1,  1,  0, 10,   90.0,    5.0\n"
      "2001,  1,  1,  0, 20,  888.0,  888.0\n"
      "2001,  8,  1, 12, 20,  220.0,   40.0\n"
      "2001,  9, 11, 14, 50,  130.0,  999.0\n"
      "2001, 12, 31, 24,  0,  300.0,   18.2\n"
      "2002,  1,  1,  0, 10,  350.0,   12.0\n"
      "2002,  6,  1, 10,  0,   10.0,   14.0\n"
      "2002, 12, 31, 24,  0,  180.0,   14.0\n";
  // The names are appended straight to `folder`, so the caller has to pass it with a trailing
  // separator.
  write_file(folder + "TropicalCyclone.csv", tc);
  write_file(folder + "ExtratropicalCyclone.csv", ec);
}

// Kind 2: 5 typhoon records (classes 16, 17, 23, 26, 31), 8 seasonal ones (6,
// 13, 15 twice, 19, 41, 101 twice). Shares 1/5 = 20, 1/8 = 12.5, 2/8 = 25;
// ratio 5/13 x 100 = 38.4615402 in single precision (Python, struct 'f').
void expect_observed_result(const std::string& text) {
  const std::vector<std::string> got = lines_of(text);
  const std::vector<std::string> head = {"&class_parameter",
                                         "wsc_kind = " + right("2", 12) + " ! 1:simu, 2:tc/ec",
                                         "observation_year = " + right("2", 12),
                                         "tc_num = " + right("5", 23),
                                         "ec_num = " + right("8", 23),
                                         "simu_minute = " + right("1051200", 23),
                                         "tc_minute = " + right("50", 23),
                                         "ec_minute = " + right("80", 23),
                                         "tc_ratio = " + right("38.4615402", 15) + " ! (%)",
                                         "",
                                         "class_num = " + right("100", 12),
                                         "class_width = " + right("1.00", 7),
                                         "/",
                                         "",
                                         "! class, tcnum, tc, ec",
                                         "&DATA"};
  // After the 16 header lines come 101 class lines, the total and the closing slash, which makes
  // 103.
  ASSERT_EQ(got.size(), head.size() + 103);
  // For kind 2 the ratio is typhoon records over all records, 5 / (5 + 8), whereas kind 1 divides
  // by the simulated minutes. simu_minute is still written, as 2 x 525600 = 1051200, and each
  // record counts for 10 minutes: 50 and 80.
  for (std::size_t i = 0; i < head.size(); ++i) EXPECT_EQ(got[i], head[i]);
  const std::size_t d = head.size() - 1;  // got[d + L] is class L
  EXPECT_EQ(got[d + 1], class_line("0.00", 0, "0.0000000", "0.0000000"));
  EXPECT_EQ(got[d + 6], class_line("5.00", 0, "0.0000000", "12.5000000"));
  EXPECT_EQ(got[d + 13], class_line("12.00", 0, "0.0000000", "12.5000000"));
  EXPECT_EQ(got[d + 15], class_line("14.00", 0, "0.0000000", "25.0000000"));
  EXPECT_EQ(got[d + 16], class_line("15.00", 1, "20.0000000", "0.0000000"));
  EXPECT_EQ(got[d + 17], class_line("16.00", 1, "20.0000000", "0.0000000"));
  EXPECT_EQ(got[d + 23], class_line("22.00", 1, "20.0000000", "0.0000000"));
  EXPECT_EQ(got[d + 31], class_line("30.00", 1, "20.0000000", "0.0000000"));
  EXPECT_EQ(got[d + 41], class_line("40.00", 0, "0.0000000", "12.5000000"));
  EXPECT_EQ(got[d + 101], class_line("100.00", 0, "0.0000000", "25.0000000"));
  // The total line gives a count for the typhoon records only. The seasonal records appear just as
  // a share, and their number 8 stands in the header as ec_num.
  EXPECT_EQ(got[d + 102], "total  , " + right("5", 12) + ", " + right("100.0000000", 15) + ", " +
                              right("100.0000000", 15));
}

TEST(WcdEngine, ObservedRecordsAsBlendDeskRunsIt) {
  TempDir dir;
  const std::string out = dir / "results/";
  write_observed(out, 0, 0);
  const std::string control = out + "TyphoonWCD.tvi";
  // The first line holds bytes that are not valid UTF-8. The control file must still be read, so a
  // comment line cannot be required to decode.
  write_file(control,
             "! \x95\x97\x91\xac\x8a\x4b\x8b\x89\r\n"
             "&nml_TSB_WCD\r\n"
             "Description = '',\r\n"
             "\r\n"
             "data_kind = 2,\r\n"
             "tc_file = 'TropicalCyclone.csv',\r\n"
             "ec_file = 'ExtratropicalCyclone.csv',\r\n"
             "\r\n"
             "simu_year = 2,\r\n"
             "header_row_num = 0,\r\n"
             "ws_column = 7,\r\n"
             "ws_class_num = 100,\r\n"
             "ws_class_width = 1.0,\r\n"
             "\r\n"
             "output_folder = '.\\',\r\n"
             "/\r\n");
  const RunResult r = run(control, out);
  ASSERT_EQ(r.exit_code, 0) << r.output;
  expect_observed_result(read_file(out + "ws_class.dat"));
}

// The same records must give the same result when the two files have different header counts.
// WS_COLUMN=3 points at the day, so the typhoon speeds would read 1, 1, 11, 11, 11 if WS_COLUMN_TC
// did not take precedence; HEADER_ROW_NUM_EC=3 does the same for the header count.
TEST(WcdEngine, HeaderCountsPerFile) {
  TempDir dir;
  write_observed(dir / "", 1, 3);
  write_file(dir / "TSB_WCD.tvi",
             "&NML_TSB_WCD DATA_KIND=2, TC_FILE='TropicalCyclone.csv', "
             "EC_FILE='ExtratropicalCyclone.csv', SIMU_YEAR=2, HEADER_ROW_NUM=1, "
             "HEADER_ROW_NUM_EC=3, WS_COLUMN=3, WS_COLUMN_TC=7, WS_COLUMN_EC=7, "
             "OUTPUT_FOLDER='.' /\n");
  const RunResult r = run("", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  expect_observed_result(read_file(dir / "ws_class.dat"));
}

// With a class count of 0 only the line of the open class remains, and the one record in the
// series is not counted in it or in the total. A width of 0.0 is accepted here, though it is
// refused when there are classes to bound.
TEST(WcdEngine, NoClassesWritesOneLineAndZeroTotals) {
  TempDir dir;
  write_file(dir / "s.csv", std::string(kStepHeader) + step_row(1, 12.0F));
  write_file(dir / "c.tvi",
             gale_control("s.csv", 1, "ws_class_num = 0,\r\nws_class_width = 0.0,\r\n"));
  const RunResult r = run("c.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::string text = read_file(dir / "site01_ws_class.dat");
  // The match runs from &DATA to the closing slash in one piece, so an extra class line between
  // them would fail it. The share is 0 and not the result of 0 / 0.
  EXPECT_THAT(text, HasSubstr("&DATA\n" + class_line("0.00", 0, "0.0000000") + "\ntotal  , " +
                              right("0", 12) + ", " + right("0.0000000", 15) + "\n/\n"));
}

TEST(WcdEngine, NoRecords) {
  TempDir dir;
  // Kind 1: exit 255, and the earlier result stays as it was.
  write_file(dir / "s.csv", kStepHeader);
  write_file(dir / "c.tvi", gale_control("s.csv", 10));
  write_file(dir / "site01_ws_class.dat", "earlier");
  RunResult r = run("c.tvi", dir.path());
  EXPECT_EQ(r.exit_code, 255) << r.output;
  EXPECT_THAT(r.output, HasSubstr("data size error!!"));
  // A run without records must end before the result file is opened for writing, since opening it
  // would already have emptied the earlier one.
  EXPECT_EQ(read_file(dir / "site01_ws_class.dat"), "earlier");
  // Kind 2 with no record at all: no result file.
  write_observed(dir / "k2/", 0, 0);
  // A file of no bytes and a file with one blank line both hold no record. Kind 2 is tested with
  // both files empty, the case in which its ratio would have zero as its divisor.
  write_file(dir / "k2/TropicalCyclone.csv", "");
  write_file(dir / "k2/ExtratropicalCyclone.csv", "\n");
  write_file(dir / "k2/c.tvi",
             "&NML_TSB_WCD DATA_KIND=2, TC_FILE='TropicalCyclone.csv', "
             "EC_FILE='ExtratropicalCyclone.csv', SIMU_YEAR=2, HEADER_ROW_NUM=0, WS_COLUMN=7, "
             "OUTPUT_FOLDER='.' /\n");
  r = run("c.tvi", dir / "k2");
  EXPECT_EQ(r.exit_code, 255) << r.output;
  EXPECT_FALSE(exists(dir / "k2/ws_class.dat"));
}

// Every control value out of its range stops the run with code 2 before a
// record is read, naming the control file, the key and why; kind 2 holds to
// the same ranges as kind 1.
TEST(WcdEngine, ControlValuesOutOfRangeNameTheKeyAndWhy) {
  struct Case {
    int kind;
    const char* extra;
    const char* message;  // regular expression
  };
  // Each `extra` follows valid settings and overrides them, so the named key is the reason for the
  // stop. In the row with two bad header counts the EC one is written first, yet HEADER_ROW_NUM is
  // reported: the order of the checks decides, not the order in the control file. Backslashes in
  // the messages are doubled again because they are regular expressions.
  const Case cases[] = {
      {1, "data_kind = 3,\r\n", "key DATA_KIND: 3 is no kind"},
      {1, "simu_year = 0,\r\n", "key SIMU_YEAR: 0: the records must cover 1 year or more"},
      {2, "simu_year = 0,\r\n", "key SIMU_YEAR: 0: the records must cover 1 year or more"},
      {2, "simu_year = -1,\r\n", "key SIMU_YEAR: -1: the records must cover"},
      {1, "ws_class_num = -1,\r\n", "key WS_CLASS_NUM: -1: a class count cannot be negative"},
      {2, "ws_class_num = -1,\r\n", "key WS_CLASS_NUM: -1: a class count cannot be negative"},
      {1, "ws_class_width = 0.0,\r\n", "key WS_CLASS_WIDTH: 0: below 0.01 m/s the class bounds"},
      {1, "ws_class_width = -1.0,\r\n", "key WS_CLASS_WIDTH: -1: below 0.01 m/s"},
      // 1e-30 would print every class bound as 0.00; 0.0099 prints two alike.
      {1, "ws_class_width = 1e-30,\r\n", "key WS_CLASS_WIDTH: 1e-30: below 0.01 m/s"},
      {2, "ws_class_width = 0.0099,\r\n", "key WS_CLASS_WIDTH: 0.0099: below 0.01 m/s"},
      // 100 classes of 100.0001 m/s: the last bound 10000.01 needs eight columns.
      {1, "ws_class_width = 100.0001,\r\n",
       "key WS_CLASS_WIDTH: 100.0001 with WS_CLASS_NUM = 100: the last class bound .* does not "
       "fit its column \\(at most 9999.99\\)"},
      {1, "header_row_num = -2,\r\n", "key HEADER_ROW_NUM: -2: a header line count"},
      {2, "header_row_num_ec = -1,\r\nheader_row_num = -3,\r\n", "key HEADER_ROW_NUM: -3"},
      {1, "ws_column = 0,\r\n", "key WS_COLUMN: 0: the speed's position counts from 1"},
      {1, "ws_column_tc = 0,\r\n", "key WS_COLUMN_TC: 0: the speed's position counts from 1"},
      {2, "ws_column_ec = 0,\r\n", "key WS_COLUMN_EC: 0: the speed's position counts from 1"},
      {1, "Description = '../x',\r\n", "key DESCRIPTION: '../x' holds a folder separator"},
      {1, "Description = '..',\r\n", "key DESCRIPTION: '..' names a folder"},
      {2, "Description = 'a\\b',\r\n", "key DESCRIPTION: 'a\\\\b' holds a folder separator"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    TempDir dir;
    // The input files exist and are valid in both branches, so a stop cannot come from a missing
    // file or a bad record.
    if (c.kind == 1) {
      write_file(dir / "s.csv", std::string(kStepHeader) + step_row(1, 12.0F));
      write_file(dir / "c.tvi", gale_control("s.csv", 10, c.extra));
    } else {
      write_observed(dir / "", 0, 0);
      write_file(dir / "c.tvi",
                 std::string("&NML_TSB_WCD DATA_KIND=2, TC_FILE='TropicalCyclone.csv', "
                             "EC_FILE='ExtratropicalCyclone.csv', SIMU_YEAR=2, HEADER_ROW_NUM=0, "
                             "WS_COLUMN=7, OUTPUT_FOLDER='.',\r\n") +
                     c.extra + "/\r\n");
    }
    const RunResult r = run("c.tvi", dir.path());
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_THAT(r.output, ::testing::ContainsRegex("file read error!! \\[.*c\\.tvi, " +
                                                   std::string(c.message)));
    // The start message would mean that the checks had been passed and the work begun.
    EXPECT_THAT(r.output, ::testing::Not(HasSubstr("Class division start.")));
    for (const char* result : {"site01_ws_class.dat", "ws_class.dat", "x_ws_class.dat"})
      EXPECT_FALSE(exists(dir / result)) << result;
  }
}

// The narrowest class whose bounds print apart and the largest last bound
// that fits its column are valid.
TEST(WcdEngine, ClassWidthsAtTheEdgesOfThePrintedBounds) {
  TempDir dir;
  // 0.025 is two and a half widths of 0.01, in the middle of class 3. Rounding in single precision
  // cannot move it over a bound, as it could for 0.02 or 0.03.
  write_file(dir / "s.csv", std::string(kStepHeader) + step_row(1, 0.025F));
  write_file(dir / "c.tvi", gale_control("s.csv", 1, "ws_class_width = 0.01,\r\n"));
  RunResult r = run("c.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  std::vector<std::string> got = lines_of(read_file(dir / "site01_ws_class.dat"));
  // Bounds 0.00, 0.01, ..., 1.00, each printed apart; 0.025 falls in class 3.
  const auto data = std::find(got.begin(), got.end(), "&DATA") - got.begin();
  // If &DATA were missing, `data` would equal the number of lines and this check would end the
  // test before the lines below are indexed. Line data + 102 is the total.
  ASSERT_LT(std::size_t(data + 102), got.size());
  EXPECT_EQ(got[std::size_t(data + 1)], class_line("0.00", 0, "0.0000000"));
  EXPECT_EQ(got[std::size_t(data + 3)], class_line("0.02", 1, "100.0000000"));
  EXPECT_EQ(got[std::size_t(data + 101)], class_line("1.00", 0, "0.0000000"));
  // Only the first seven characters, the bound column, are compared. Class 3 holds the record, so
  // its count and share differ from those of the other lines.
  for (int l = 1; l <= 100; ++l)
    EXPECT_EQ(got[std::size_t(data + l)].substr(0, 7),
              right(fmt::format("{:.2f}", (l - 1) / 100.0), 7));

  // 99 classes of 101 m/s: the last bound 9999.00 fits seven columns.
  write_file(dir / "c.tvi",
             gale_control("s.csv", 1, "ws_class_num = 99,\r\nws_class_width = 101.0,\r\n"));
  r = run("c.tvi", dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  got = lines_of(read_file(dir / "site01_ws_class.dat"));
  // The last three lines are the open class, the total and the slash. The open class starts at 99
  // x 101 = 9999.00, which fills the seven columns.
  EXPECT_EQ(got[got.size() - 3], class_line("9999.00", 0, "0.0000000"));
}

TEST(WcdEngine, MissingInputsAndUncreatableResultStopWithCodeOne) {
  TempDir dir;
  write_file(dir / "c.tvi", gale_control("absent.csv", 10));
  RunResult r = run("c.tvi", dir.path());
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_THAT(r.output, HasSubstr("absent.csv"));

  // The result name is taken by a folder: refused before anything is
  // written, naming the control file.
  write_file(dir / "s.csv", std::string(kStepHeader) + step_row(1, 12.0F));
  write_file(dir / "c.tvi", gale_control("s.csv", 10));
  write_file(dir / "site01_ws_class.dat/keep", "");
  r = run("c.tvi", dir.path());
  // The code is 2 here and not the 1 of the absent series: the series is present this time, and it
  // is the result name from the control file that is refused.
  EXPECT_EQ(r.exit_code, 2) << r.output;
  EXPECT_THAT(r.output, HasSubstr("c.tvi"));
  EXPECT_THAT(r.output, HasSubstr("site01_ws_class.dat"));
}

TEST(WcdEngine, UnreadableRecordStopsWithCodeTwoNamingFileAndLine) {
  TempDir dir;
  write_file(dir / "s.csv",
             std::string(kStepHeader) + step_row(1, 12.0F) + "    1,    1,   ********,\r\n");
  write_file(dir / "c.tvi", gale_control("s.csv", 10));
  const RunResult r = run("c.tvi", dir.path());
  EXPECT_EQ(r.exit_code, 2) << r.output;
  EXPECT_THAT(r.output, ::testing::ContainsRegex("s\\.csv.*3"));
  EXPECT_FALSE(exists(dir / "site01_ws_class.dat"));
}

// What a reader gives for a file: the speeds in order, and the refusal that
// ends it (empty when none).
struct ReadOutcome {
  std::vector<float> speeds;
  std::string refusal;
  // Speeds are compared bit for value, with no tolerance, and the refusal as its whole text. Since
  // that text carries the file and line, two readers are equal only if they stop at the same line.
  bool operator==(const ReadOutcome&) const = default;
};

// This single-threaded reading is the reference for the two tests below. Speeds are collected
// outside the try block's reach, so those read before a refusal are kept and compared too.
ReadOutcome read_in_order(const std::string& path, int32_t header, int32_t position) {
  ReadOutcome out;
  tg::wcd::SpeedRecords r;
  EXPECT_TRUE(r.open(path, header, position));
  try {
    for (float s = 0.0F; r.next(s);) out.speeds.push_back(s);
  } catch (const tg::Error& e) {
    out.refusal = e.what();
  }
  return out;
}

ReadOutcome read_in_stretches(const std::string& path, int32_t header, int32_t position,
                              int threads, std::size_t stretch) {
  ReadOutcome out;
  try {
    // The append takes no lock. It relies on the stretches being handed over one at a time and in
    // file order, whatever the thread count; otherwise the speeds would be mixed up or the vector
    // damaged.
    const auto each = [&](std::span<const float> s) {
      out.speeds.insert(out.speeds.end(), s.begin(), s.end());
    };
    // The last argument sets the stretch size in bytes and may be left out. When the reading is
    // refused the call throws before the comparison with 0, and the catch below records the
    // message.
    EXPECT_EQ(tg::wcd::read_speeds(path, header, position, threads, each, stretch), 0);
  } catch (const tg::Error& e) {
    out.refusal = e.what();
  }
  return out;
}

TEST(SpeedStretches, ReadAsOneLineAfterTheOtherWhereverTheStretchesEnd) {
  TempDir dir;
  const std::string path = dir / "rows.csv";
  // Rows of every form, CR LF and LF, blank lines, a long header line (past
  // the first block read for the header) and a last line without LF.
  std::string rows;
  for (int i = 0; i < 400; ++i) {
    switch (i % 7) {
      case 0:
        rows += fmt::format("{:5d},{:5d},{:12.6f},9.5\r\n", i, 1, i * 0.25);
        break;
      case 1:
        rows += fmt::format("{} 2 {}\n", i, i * 0.5);
        break;
      case 2:
        rows += "2*7,,\n";
        break;
      case 3:
        rows += "1,2/\r\n";
        break;
      case 4:
        rows += "\r\n";
        break;
      case 5:
        rows += fmt::format("1, 2, {}e1, x\n", i);
        break;
      default:
        rows += fmt::format("  {}, {}, 0.{}\n", i, i, i);
        break;
    }
  }
  rows += "3 4 5.5";
  struct Case {
    std::string head;
    int32_t header;
  };
  // The byte order mark is tried in front of a data row as well as a header, where it would spoil
  // the first number if it were not skipped. The header count of 5000 exceeds the lines in the
  // file, which gives no speeds and no refusal.
  const Case cases[] = {{"", 0},
                        {"\xEF\xBB\xBF", 0},
                        {"\xEF\xBB\xBFyear,id,speed\r\n", 1},
                        {"h1\nh2\r\n" + std::string(70000, 'h') + "\n", 3},
                        {"h\n", 5000}};
  for (const Case& c : cases) {
    write_file(path, c.head + rows);
    const ReadOutcome want = read_in_order(path, c.header, 3);
    ASSERT_TRUE(want.refusal.empty()) << want.refusal;
    // Of the 400 generated lines, 57 are blank (i % 7 == 4), which leaves 343 records, and the
    // last line without LF makes 344. This guards the reference itself: two readers that both lost
    // a row would otherwise still agree.
    ASSERT_EQ(want.speeds.size(), c.header > 1000 ? 0U : 344U);
    // The generated rows are at most 30 bytes long, so stretches of 64 and 97 bytes end at many
    // different places within rows and line ends. A stretch of 1 MiB is larger than the file and
    // takes it in one piece.
    for (const std::size_t stretch :
         {std::size_t(64), std::size_t(97), std::size_t(1000), std::size_t(1) << 20})
      for (const int threads : {1, 3}) {
        SCOPED_TRACE(fmt::format("header {}, stretch {}, threads {}", c.header, stretch, threads));
        EXPECT_EQ(read_in_stretches(path, c.header, 3, threads, stretch), want);
      }
  }
}

TEST(SpeedStretches, FirstRefusalInTheFileWithItsLineAfterTheSpeedsBeforeIt) {
  TempDir dir;
  const std::string path = dir / "rows.csv";
  std::string rows = "h\n";
  // With several threads, a later stretch may meet its bad row at 260 or 280 before the one at 170
  // is reached. The outcome must still be the first in file order, and no speed from behind it may
  // be handed over.
  for (int i = 0; i < 300; ++i) {
    if (i == 170) rows += "1,abc,3\n";  // the first refusal, far into the file
    if (i == 260) rows += "1,2\n";      // a short row after it, never reached
    if (i == 280) rows += "1,2.0.0,3\n";
    rows += fmt::format("{},{},{}.5\n", i, i, i % 50);
  }
  write_file(path, rows);
  const ReadOutcome want = read_in_order(path, 1, 3);
  ASSERT_THAT(want.refusal, HasSubstr("line 172"));
  ASSERT_EQ(want.speeds.size(), 170U);
  for (const std::size_t stretch : {std::size_t(64), std::size_t(500), std::size_t(1) << 20})
    for (const int threads : {1, 4}) {
      SCOPED_TRACE(fmt::format("stretch {}, threads {}", stretch, threads));
      EXPECT_EQ(read_in_stretches(path, 1, 3, threads, stretch), want);
    }
  // A file that cannot be opened is reported by the returned errno value and not by an exception,
  // so a caller has to check the return value as well as catch refusals.
  EXPECT_EQ(tg::wcd::read_speeds(dir / "none.csv", 0, 1, 2, [](std::span<const float>) {}), ENOENT);
}

}  // namespace
