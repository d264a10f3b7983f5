// TsRemap: the direction table of a comparison result, the correction of a
// record with and without interpolation, and whole runs from the control file
// TsRemapDesk writes.
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/table_text.h"
#include "common/testkit/testkit.h"
#include "timeseries/common/ts_csv_gumbel.h"
#include "timeseries/common/ts_pause.h"
#include "timeseries/tsremap/series_correction.h"
#include "timeseries/tsremap/tsremap_parameters.h"

namespace {

using ::testing::HasSubstr;
using tg::testing::engine_path;
using tg::testing::exists;
using tg::testing::read_file;
using tg::testing::run_program;
using tg::testing::RunResult;
using tg::testing::TempDir;
using tg::testing::write_file;

// A comparison result in the layout of the site comparison engine: 16 sectors
// at 0, 22.5, ... 337.5; sector 0: ratio 1.1, change 20, gust 1.5; 22.5: 1.2,
// -5, 1.6; 337.5: 0.9, 2, 1.4; the others 1.0, 0, 1.3.
std::string ratio_csv(int rows_written = 16, const std::string& bad_row = {}) {
  std::string s = fmt::format("{:10d}\n", 16);
  s += "id,winddirection,windspeed,windspeed_ratio,winddirection_def_angle,gust_coef,"
       "winddirection(pickup),\n";
  for (int i = 0; i < rows_written; ++i) {
    const double d = 22.5 * i;
    double r = 1.0, c = 0.0, g = 1.3;
    if (i == 0) r = 1.1, c = 20.0, g = 1.5;
    if (i == 1) r = 1.2, c = -5.0, g = 1.6;
    if (i == 15) r = 0.9, c = 2.0, g = 1.4;
    // Index 5 is the row with id 6 at 112.5 degrees. bad_row takes its place as it stands, so it
    // must bring its own line end; the other 15 rows stay good and a failure can only come from
    // this one.
    if (i == 5 && !bad_row.empty()) {
      s += bad_row;
      continue;
    }
    s += fmt::format("{:3d},{:10.5f},{:10.5f},{:10.5f},{:10.5f},{:10.5f},{:10.5f},\n", i + 1, d,
                     12.0, r, c, g, d);
  }
  return s;
}

// The seven written values of a record, as the output writes them.
std::string values(const tg::tsremap::Correction& c) {
  std::string s;
  // The order is corrected speed, highest speed (corrected speed times gust coefficient),
  // corrected direction, ratio, direction change, gust coefficient and interpolation weight. The
  // comma after the last value is part of the output format too.
  for (float v : c) s += fmt::format("{:12.5f},", v);
  return s;
}

// The series reader's splitter (common/table_text.h) gives the fields and
// counts of the time-series routines on every shape of line.
TEST(TsRemapCorrection, FieldsAsTheSeriesRoutinesSplitThem) {
  // The shapes cover blanks around a field, a last field that is empty or only blanks, empty
  // fields at the start and in the middle, lines without any text, and runs of blanks or tabs
  // inside a field.
  const std::string lines[] = {"a,b,c",  "  a , b ,c  ", "a,b,",     "a,b,   ",        "a,,b",
                               ",a",     "a, ,b",        "",         "   \t",          ",",
                               ",,",     "x  y,z",       "x \t  y,w", "1961,1,1, 10.5 ,", "  ,  "};
  // The splitter and the wanted list are both kept from line to line, so a field left over in one
  // of them from a longer line shows up as a difference on a shorter one.
  tg::FieldSplitter splitter;
  std::vector<std::string> want;
  for (const std::string& line : lines) {
    EXPECT_EQ(tg::count_fields(line, ','), tg::ts::count_fields(line, ",")) << '"' << line << '"';
    tg::ts::split_fields(line, ",", want, 3);
    const std::vector<std::string_view>& got = splitter.split(line, ',', 3);
    // The splitter gives views, so they are copied into strings before the two lists can be
    // compared.
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), want) << '"' << line << '"';
  }
}

// Without interpolation a record takes the values of the one sector its direction falls in and
// weight 0. With it, ratio, change and gust coefficient are blended between the two neighbouring
// sectors, and the weight is the share of the upper one.
TEST(TsRemapCorrection, SixteenSectorsWithAndWithoutInterpolation) {
  TempDir dir;
  write_file(dir / "extract_101_result.csv", ratio_csv());
  const auto table = tg::tsremap::read_ratio_file(dir / "extract_101_result.csv");
  ASSERT_EQ(table.size(), 16U);
  // Worked by hand for speed 10 at 350 degrees. Sector 0 gives 10 x 1.1 = 11, 11 x 1.5 = 16.5 and
  // 350 + 20 - 360 = 10. Interpolated with weight 0.55556, the ratio is 0.9 + 0.55556 x 0.2 =
  // 1.01111, the change 2 + 0.55556 x 18 = 12 and the gust 1.4 + 0.55556 x 0.1 = 1.45556, so the
  // direction becomes 350 + 12 - 360 = 2.
  const tg::tsremap::Bounds b;
  // Expected values: Python with struct 'f' rounding after every operation.
  // 350 lies in the sector at 0: 350 + 20 wraps to 10.
  EXPECT_EQ(values(correct_record(10.0F, 350.0F, table, false, b)),
            "    11.00000,    16.50000,    10.00000,     1.10000,    20.00000,     1.50000,     "
            "0.00000,");
  // 11.25 is the lower edge of the sector at 22.5.
  EXPECT_EQ(values(correct_record(10.0F, 11.25F, table, false, b)),
            "    12.00000,    19.20000,     6.25000,     1.20000,    -5.00000,     1.60000,     "
            "0.00000,");
  // Between 337.5 and 0 with weight 12.5 / 22.5.
  EXPECT_EQ(values(correct_record(10.0F, 350.0F, table, true, b)),
            "    10.11111,    14.71729,     2.00000,     1.01111,    12.00000,     1.45556,     "
            "0.55556,");
  // Exactly on 22.5: weight 1 of the pair 0 / 22.5.
  EXPECT_EQ(values(correct_record(10.0F, 22.5F, table, true, b)),
            "    12.00000,    19.20000,    17.50000,     1.20000,    -5.00000,     1.60000,     "
            "1.00000,");
  // Speed 120 is above the bounds; -30 below them (not wrapped).
  const std::string unset = "-99999.89844,-99999.89844,     1.00000,     0.00000,";
  // A record outside the bounds keeps its speed in both speed columns and its direction. Ratio and
  // change hold the mark -99999.9, which prints as -99999.89844 because that is the nearest float;
  // the gust coefficient is 1 and the weight 0.
  EXPECT_EQ(values(correct_record(120.0F, 100.0F, table, false, b)),
            "   120.00000,   120.00000,   100.00000," + unset);
  // The bounds are applied before any interpolation: -30 is not taken as 330, although that
  // direction would have a pair of sectors.
  EXPECT_EQ(values(correct_record(10.0F, -30.0F, table, true, b)),
            "    10.00000,    10.00000,   -30.00000," + unset);
}

TEST(TsRemapCorrection, RatioFileWithoutItsRowsStops) {
  TempDir dir;
  const std::string path = dir / "r.csv";
  const char* bad[] = {nullptr,
                       "  6,**********,  12.00000,   1.00000,   0.00000,   1.30000,  0.0,\n",
                       "  6,  112.5,\n"};
  // Fewer rows than line 1 names; a row with asterisks or short of values.
  write_file(path, ratio_csv(15));
  EXPECT_ENGINE_ERROR(tg::tsremap::read_ratio_file(path), 255, HasSubstr("r.csv"));
  // The first row has asterisks where its direction should be, the second ends after the
  // direction. Both stand in the middle of the table, with good rows after them.
  for (const char* row : {bad[1], bad[2]}) {
    write_file(path, ratio_csv(16, row));
    EXPECT_ENGINE_ERROR(tg::tsremap::read_ratio_file(path), 255, HasSubstr("r.csv"));
  }
  // The sector count must be a number above zero. The files have a heading but no rows, so a count
  // of 0 would otherwise look like a complete, empty table.
  for (const char* first : {"         0\n", "        -3\n", "   abc\n"}) {
    write_file(path, std::string(first) + "id\n");
    EXPECT_ENGINE_ERROR(tg::tsremap::read_ratio_file(path), 255, HasSubstr("r.csv"));
  }
}

TEST(TsRemapControl, HeaderLinesUsed) {
  struct Case {
    bool extract, specified;
    int32_t row_header, row_first, expected;
  };
  // Without ISEXTRACTHEADER the count is 0. Otherwise it is ROW_FIRST - 1, here 2, unless
  // ROW_HEADER is specified and lies below ROW_FIRST: 5 is ignored and leaves 2, while 1 is taken.
  // Negative results, from ROW_HEADER = -4 or from ROW_FIRST = -2 (giving -3), become 0.
  const Case cases[] = {{false, false, 0, 3, 0}, {true, false, 0, 3, 2}, {true, true, 5, 3, 2},
                        {true, true, 1, 3, 1},   {true, true, -4, 3, 0}, {true, false, 0, -2, 0}};
  for (const Case& c : cases) {
    tg::tsremap::TsRemapParameters p;
    p.ISEXTRACTHEADER = c.extract;
    p.ISSPECIFIEDHEADER = c.specified;
    p.ROW_HEADER = c.row_header;
    p.ROW_FIRST = c.row_first;
    EXPECT_EQ(p.header_lines(), c.expected) << c.row_header << " " << c.row_first;
  }
}

TEST(TsRemapControl, SlashPathUpToTheLastNonBlank) {
  // The blanks at the end stay, so a caller that needs a clean file name has to trim it as well.
  std::string path = "C:\\data\\obs\\2001.csv   ";
  tg::ts::to_slash_path(path);
  EXPECT_EQ(path, "C:/data/obs/2001.csv   ");
  // A blank inside the path does not end the conversion: the backslash after "b " is changed too.
  path = "a\\b \\c ";
  tg::ts::to_slash_path(path);
  EXPECT_EQ(path, "a/b /c ");
}

// ---- whole runs ----

RunResult run(const std::vector<std::string>& args, const std::string& cwd) {
  // The tests pass the control file mostly by its bare name, so cwd must be the folder that holds
  // it.
  return run_program(engine_path("TsRemap"), args, cwd);
}

// The control file as TsRemapDesk writes it.
std::string desk_control(const std::string& files, int count, const std::string& extra = {}) {
  // The text in extra follows the standard keys, and several tests repeat a key there, such as
  // READ_TO_END or ROW_FIRST, relying on the later value to win. IS_PAUSE comes last and is false,
  // so that a run that stops with an error does not wait for a key. Both files and extra must hold
  // whole lines with their commas and line ends.
  return "&GENERAL\r\n"
         "TIMESERIES_FILE_NUM = " +
         std::to_string(count) + ",\r\n" + files +
         "WINDSPEED_RATIO_FILE = 'extract_101_result.csv',\r\n"
         "TIMESERIES_FILE_KIND = 0,\r\n"
         "ROW_FIRST = 4,\r\n"
         "READ_TO_END = .true.,\r\n"
         "ISEXTRACTHEADER = .true.,\r\n"
         "ISSPECIFIEDHEADER = .false.,\r\n"
         "COL_WS = 7,\r\n"
         "COL_WD = 8,\r\n" +
         extra +
         "IS_PAUSE = .false.,\r\n"
         "/\r\n";
}

const char* kSeries =
    "# station 101\r\n"
    "\r\n"
    "year,month,day,hour,minute,flag,ws,wd,\r\n"
    "2001,1,1,0,10,ok,10.0,350.0,\r\n"
    "2001,1,1,0,20,ok,10.0,11.25\r\n"
    "2001,1,1,0,30,,120.0,100.0,\r\n"
    "2001,1,1,0,40,ok,10.0,-30.0,\r\n";

TEST(TsRemapEngine, ThreeHeaderLinesAndSectors) {
  TempDir dir;
  write_file(dir / "extract_101_result.csv", ratio_csv());
  write_file(dir / "obs/2001.csv", kSeries);
  // The backslash in the path is deliberate: the run has to turn it into a slash to find
  // obs/2001.csv.
  write_file(dir / "TsRemapDesk.tvi", desk_control("TIMESERIES_FILE(1) = 'obs\\2001.csv',\r\n", 1));
  const RunResult r = run({dir / "TsRemapDesk.tvi"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const std::string unset = "-99999.89844,-99999.89844,     1.00000,     0.00000,";
  // OUTPUT_FOLDER is blank, so the result goes to the work folder and not to obs beside its input.
  // The new titles join only the last header line, a missing comma at the end of a line is added
  // so that the new values start in their own column, and the output ends its lines with LF
  // although the input has CRLF.
  EXPECT_EQ(read_file(dir / "2001_conv.csv"),
            "# station 101,\n"
            ",,,,,,,,\n"
            "year,month,day,hour,minute,flag,ws,wd ,wind_speed(correct),wind_speed_max(correct),"
            "wind_direction(correct),wind_speed_ratio,wind_direction_dangle,gust coefficient,"
            "coefficient,\n"
            "2001,1,1,0,10,ok,10.0,350.0,"
            "    11.00000,    16.50000,    10.00000,     1.10000,    20.00000,     1.50000,     "
            "0.00000,\n"
            "2001,1,1,0,20,ok,10.0,11.25,"
            "    12.00000,    19.20000,     6.25000,     1.20000,    -5.00000,     1.60000,     "
            "0.00000,\n"
            "2001,1,1,0,30,,120.0,100.0,   120.00000,   120.00000,   100.00000," +
                unset +
                "\n"
                "2001,1,1,0,40,ok,10.0,-30.0,    10.00000,    10.00000,   -30.00000," +
                unset + "\n");
}

TEST(TsRemapEngine, MissingMarksAreWrittenUncorrected) {
  // 888.0 (missing) and 999.0 (never set) in either column: the record keeps
  // its speed and its marks, not a corrected value (888 would otherwise be
  // taken as 168 degrees). The other records are corrected as usual.
  const std::string series =
      "# station 101\r\n\r\nyear,month,day,hour,minute,flag,ws,wd,\r\n"
      "2001,1,1,0,10,ok,888.0,350.0,\r\n"
      "2001,1,1,0,20,ok,10.0,888.0,\r\n"
      "2001,1,1,0,30,ok,999.0,999.0,\r\n"
      "2001,1,1,0,40,ok,10.0,999.00,\r\n"
      "2001,1,1,0,50,ok,10.0,350.0,\r\n";
  const std::string unset = "-99999.89844,-99999.89844,     1.00000,     0.00000,";
  // Both ways of correcting are run, because the marks must be caught before either a sector or a
  // pair of sectors is chosen.
  for (const bool interpolate : {false, true}) {
    SCOPED_TRACE(interpolate);
    TempDir dir;
    write_file(dir / "extract_101_result.csv", ratio_csv());
    write_file(dir / "2001.csv", series);
    write_file(dir / "c.tvi",
               desk_control("TIMESERIES_FILE(1) = '2001.csv',\r\n", 1,
                            // Bounds wide enough that 888 and 999 m/s would be corrected.
                            std::string(interpolate ? "INTERPOLATION_WD = .true.,\r\n" : "") +
                                "VALID_WS_UPPER = 1000.0,\r\n"));
    const RunResult r = run({"c.tvi"}, dir.path());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // The count is of records, not of cells: the third record has a mark in both columns and
    // counts once. Its neighbour with 999.00 shows that the mark is found by value and not by its
    // spelling.
    EXPECT_THAT(r.output, HasSubstr("rows with a missing mark (888.0 or 999.0), written "
                                    "uncorrected: 4"));
    const std::string corrected =
        interpolate ? "    10.11111,    14.71729,     2.00000,     1.01111,    12.00000,     "
                      "1.45556,     0.55556,"
                    : "    11.00000,    16.50000,    10.00000,     1.10000,    20.00000,     "
                      "1.50000,     0.00000,";
    // The record after the four marked ones is still corrected, so a mark affects its own line
    // only.
    EXPECT_THAT(
        read_file(dir / "2001_conv.csv"),
        HasSubstr("2001,1,1,0,10,ok,888.0,350.0,   888.00000,   888.00000,   350.00000," + unset +
                  "\n"
                  "2001,1,1,0,20,ok,10.0,888.0,    10.00000,    10.00000,   888.00000," +
                  unset +
                  "\n"
                  "2001,1,1,0,30,ok,999.0,999.0,   999.00000,   999.00000,   999.00000," +
                  unset +
                  "\n"
                  "2001,1,1,0,40,ok,10.0,999.00,    10.00000,    10.00000,   999.00000," +
                  unset + "\n2001,1,1,0,50,ok,10.0,350.0," + corrected + "\n"));
  }
}

TEST(TsRemapEngine, OutputFolderDescriptionAndInterpolation) {
  TempDir dir;
  write_file(dir / "extract_101_result.csv", ratio_csv());
  write_file(dir / "a/2001.csv", kSeries);
  // The file keep is there only to create the folder out, since a run stops when OUTPUT_FOLDER
  // does not exist. The subfolder run1 is left out on purpose: the run makes it from DESCRIPTION.
  write_file(dir / "out/keep", "");
  write_file(dir / "c.tvi",
             desk_control("TIMESERIES_FILE(1) = 'a\\2001.csv',\r\n", 1,
                          "INTERPOLATION_WD = .true.,\r\nOUTPUT_FOLDER = 'out',\r\n"
                          "DESCRIPTION = 'run1',\r\nOUTPUT_FILE_HEADER = 'x_',\r\n"));
  const RunResult r = run({"c.tvi"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  // The path is built from OUTPUT_FOLDER, DESCRIPTION, the header x_, the input's name without its
  // extension, the default footer _conv and .csv. The input's own folder a plays no part in it.
  EXPECT_THAT(
      read_file(dir / "out/run1/x_2001_conv.csv"),
      HasSubstr("2001,1,1,0,10,ok,10.0,350.0,"
                "    10.11111,    14.71729,     2.00000,     1.01111,    12.00000,     1.45556,"
                "     0.55556,\n"));
}

TEST(TsRemapEngine, OutputThatWouldReplaceAnInputOrAnotherOutputStopsBeforeWriting) {
  TempDir dir;
  write_file(dir / "extract_101_result.csv", ratio_csv());
  write_file(dir / "2001.csv", kSeries);
  write_file(dir / "b/2001.csv", kSeries);
  // An empty footer in the input's folder names the input itself.
  write_file(dir / "c.tvi", desk_control("TIMESERIES_FILE(1) = '2001.csv',\r\n", 1,
                                         "OUTPUT_FILE_FOOTER = '',\r\n"));
  RunResult r = run({"c.tvi"}, dir.path());
  EXPECT_EQ(r.exit_code, 2) << r.output;
  EXPECT_THAT(r.output, HasSubstr("2001.csv"));
  // The input must be byte for byte as before, since the clash is found while the outputs are
  // being named and no series has been opened for writing.
  EXPECT_EQ(read_file(dir / "2001.csv"), kSeries);
  // Two inputs of one name.
  write_file(dir / "c.tvi", desk_control("TIMESERIES_FILE(1) = '2001.csv',\r\n"
                                         "TIMESERIES_FILE(2) = 'b\\2001.csv',\r\n",
                                         2));
  // Only the file name goes into the result's name, so 2001.csv and b/2001.csv both lead to
  // 2001_conv.csv.
  r = run({"c.tvi"}, dir.path());
  EXPECT_EQ(r.exit_code, 2) << r.output;
  EXPECT_THAT(r.output, HasSubstr("2001_conv.csv"));
  // The first of the two would have had a free name, yet it is not written either: all outputs are
  // named before the first series is corrected.
  EXPECT_FALSE(exists(dir / "2001_conv.csv"));
}

TEST(TsRemapEngine, SpeedOrDirectionCellMissingOrNotANumberStopsWithFileAndLine) {
  // In the first row the speed cell holds a word. The second ends at column 7, so the direction in
  // column 8 is missing.
  for (const char* row : {"2001,1,1,0,50,ok,calm,90.0,\r\n", "2001,1,1,0,50,ok,5.0\r\n"}) {
    TempDir dir;
    write_file(dir / "extract_101_result.csv", ratio_csv());
    write_file(dir / "2001.csv", std::string(kSeries) + row);
    write_file(dir / "c.tvi", desk_control("TIMESERIES_FILE(1) = '2001.csv',\r\n", 1));
    const RunResult r = run({"c.tvi"}, dir.path());
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_THAT(r.output, ::testing::ContainsRegex("2001\\.csv.*8")) << row;
  }
}

TEST(TsRemapEngine, LimitsAndMissingFiles) {
  TempDir dir;
  write_file(dir / "extract_101_result.csv", ratio_csv());
  // One more than kMaxSeriesFiles and no file names at all: the limit is checked before the names
  // are looked up, so the message is about the count and not about a missing file.
  write_file(dir / "c.tvi", desk_control("", 1001));
  RunResult r = run({"c.tvi"}, dir.path());
  // The internal error code is -1, which a process exit status shows as 255.
  EXPECT_EQ(r.exit_code, 255) << r.output;
  EXPECT_THAT(r.output, HasSubstr("The [timeseries_file_num] is over upper limit. [max: 1000"));
  write_file(dir / "c.tvi", desk_control("TIMESERIES_FILE(1) = 'absent.csv',\r\n", 1));
  r = run({"c.tvi"}, dir.path());
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_THAT(r.output, HasSubstr("absent.csv"));
}

// Every value of GENERAL out of its range stops the run with code 2 before a
// series is read, naming the control file, the key and why; nothing is
// written.
TEST(TsRemapEngine, ControlValuesOutOfRangeNameTheKeyAndWhy) {
  struct Case {
    const char* extra;
    const char* message;  // regular expression after the control file's name
  };
  // Each case breaks a single rule. desk_control sets ROW_FIRST = 4, which is why a ROW_LAST of 3
  // is too low. The messages are regular expressions, so dots and backslashes that should match
  // themselves are escaped.
  const Case cases[] = {
      {"READ_TO_END = .false.,\r\nROW_LAST = 3,\r\n",
       "key ROW_LAST: 3 is below ROW_FIRST = 4 with READ_TO_END false"},
      {"READ_TO_END = .false.,\r\nROW_LAST = -1,\r\n", "key ROW_LAST: -1 is below ROW_FIRST = 4"},
      {"ROW_FIRST = 0,\r\n", "key ROW_FIRST: 0: the first data line counts from 1"},
      {"COL_WS = 0,\r\n", "key COL_WS: 0: a column counts from 1"},
      {"COL_WD = -2,\r\n", "key COL_WD: -2: a column counts from 1"},
      {"OUTPUT_FILE_HEADER = '..\\esc',\r\n",
       "key OUTPUT_FILE_HEADER: '\\.\\.\\\\esc' holds a folder separator"},
      {"OUTPUT_FILE_FOOTER = '/x',\r\n", "key OUTPUT_FILE_FOOTER: '/x' holds a folder separator"},
      {"OUTPUT_FOLDER = 'out',\r\nDESCRIPTION = '..',\r\n",
       "key DESCRIPTION: '\\.\\.' names a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    // The run works in the subfolder a, so that a result led upwards by '..' would still land
    // inside the temporary folder, where the checks below can find it.
    TempDir dir;
    write_file(dir / "extract_101_result.csv", ratio_csv());
    write_file(dir / "a/2001.csv", kSeries);
    // With out present, the DESCRIPTION case cannot stop for a missing output folder instead of
    // for its own value.
    write_file(dir / "a/out/keep", "");
    write_file(dir / "a/c.tvi", desk_control("TIMESERIES_FILE(1) = '2001.csv',\r\n", 1,
                                             std::string("WINDSPEED_RATIO_FILE = "
                                                         "'../extract_101_result.csv',\r\n") +
                                                 c.extra));
    const RunResult r = run({"c.tvi"}, dir / "a");
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_THAT(r.output, ::testing::ContainsRegex("file read error!! \\[.*c\\.tvi, " +
                                                   std::string(c.message)));
    // The infile line is printed when a series is reported, so its absence shows that the run
    // stopped before that.
    EXPECT_THAT(r.output, ::testing::Not(HasSubstr("infile =")));
    // These are the usual place of the result, which out/.. would also lead to, the folder above
    // it, and the name that the header '..\esc' would give there.
    for (const char* f : {"a/2001_conv.csv", "2001_conv.csv", "esc2001_conv.csv"})
      EXPECT_FALSE(exists(dir / f)) << f;
  }
}

// ROW_LAST equal to ROW_FIRST reads that one line; with READ_TO_END true
// ROW_LAST is not used, whatever it holds.
TEST(TsRemapEngine, RowLastAtRowFirstAndUnusedRowLast) {
  TempDir dir;
  write_file(dir / "extract_101_result.csv", ratio_csv());
  write_file(dir / "2001.csv", kSeries);
  write_file(dir / "c.tvi", desk_control("TIMESERIES_FILE(1) = '2001.csv',\r\n", 1,
                                         "READ_TO_END = .false.,\r\nROW_LAST = 4,\r\n"));
  RunResult r = run({"c.tvi"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  std::string text = read_file(dir / "2001_conv.csv");
  EXPECT_THAT(text, HasSubstr("2001,1,1,0,10,ok,"));
  EXPECT_THAT(text, ::testing::Not(HasSubstr("2001,1,1,0,20,")));
  // READ_TO_END is true again from desk_control, so the same -1 that is refused elsewhere is
  // accepted here. The result of the first run is still in the folder and is simply replaced.
  write_file(dir / "c.tvi",
             desk_control("TIMESERIES_FILE(1) = '2001.csv',\r\n", 1, "ROW_LAST = -1,\r\n"));
  r = run({"c.tvi"}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_THAT(read_file(dir / "2001_conv.csv"), HasSubstr("2001,1,1,0,40,ok,"));
}

TEST(TsRemapEngine, EarlyErrorWithInputAtItsEndDoesNotWait) {
  // No control file: the error stop pauses (the flag is on before the control
  // file is read) and the wait returns at the end of standard input.
  TempDir dir;
  const RunResult r = run({"missing.tvi"}, dir.path());
  EXPECT_EQ(r.exit_code, 1) << r.output;
  // The prompt proves that the stop did go through the wait; the exit code alone would not show
  // it.
  EXPECT_THAT(r.output, HasSubstr("Press the Enter key"));
}

}  // namespace

namespace {

// Six series corrected in one run, on one thread and on several: the same
// results and the same console, file by file in order. A damaged third file
// ends the run with its file and line, after the lines of the files before
// it and none after; no result replaces its earlier file and no temporary
// file stays.
TEST(TsRemapEngine, SeveralSeriesOnThreadsReportInOrderAndFailAsOne) {
  const auto case_in = [](const TempDir& dir, bool damaged) {
    write_file(dir / "extract_101_result.csv", ratio_csv());
    std::string files;
    for (int k = 1; k <= 6; ++k) {
      const bool bad = damaged && k == 3;
      write_file(dir / fmt::format("s{}.csv", k),
                 std::string(kSeries) + (bad ? "2001,1,1,1,0,ok,calm,90.0,\r\n" : ""));
      files += fmt::format("TIMESERIES_FILE({0}) = 's{0}.csv',\r\n", k);
    }
    write_file(dir / "c.tvi", desk_control(files, 6));
    write_file(dir / "s1_conv.csv", "earlier");
  };
  // Index 0 holds the run on one thread and index 1 the run on four.
  std::string console[2], results[2];
  for (int threads : {1, 4}) {
    ::setenv("TALVEN_THREADS", std::to_string(threads).c_str(), 1);
    TempDir dir;
    case_in(dir, false);
    const RunResult r = run({"c.tvi"}, dir.path());
    ASSERT_EQ(r.exit_code, 0) << r.output;
    // The console names the files by their folder, which differs.
    std::string text = r.output;
    // The replacement text does not contain the folder's path, so each pass removes one occurrence
    // and the loop ends.
    for (std::size_t at; (at = text.find(dir.path())) != std::string::npos;)
      text.replace(at, dir.path().size(), "<dir>/");
    console[threads == 1 ? 0 : 1] = text;
    for (int k = 1; k <= 6; ++k)
      results[threads == 1 ? 0 : 1] += read_file(dir / fmt::format("s{}_conv.csv", k));

    TempDir bad;
    case_in(bad, true);
    const RunResult f = run({"c.tvi"}, bad.path());
    EXPECT_EQ(f.exit_code, 2) << f.output;
    EXPECT_THAT(f.output, ::testing::ContainsRegex("s3\\.csv, line 8")) << f.output;
    EXPECT_THAT(f.output, HasSubstr("s2.csv"));
    // The closing bracket limits the check to the infile line of s4.csv: other threads may have
    // worked on that file already, but it must not be reported.
    EXPECT_THAT(f.output, ::testing::Not(HasSubstr("s4.csv]")));
    // The first series was corrected without an error, but results replace their targets only in
    // the commit after the last file, which a failed run never reaches.
    EXPECT_EQ(read_file(bad / "s1_conv.csv"), "earlier");
    // The loop starts at 2 because s1_conv.csv exists from the start; its temporary file is
    // checked separately below.
    for (int k = 2; k <= 6; ++k) {
      EXPECT_FALSE(exists(bad / fmt::format("s{}_conv.csv", k))) << k;
      EXPECT_FALSE(exists(bad / fmt::format("s{}_conv.csv.partial", k))) << k;
    }
    EXPECT_FALSE(exists(bad / "s1_conv.csv.partial"));
  }
  ::unsetenv("TALVEN_THREADS");
  // Console lines printed by the worker threads themselves could come in another order on four
  // threads and would show up here.
  EXPECT_EQ(console[0], console[1]);
  EXPECT_EQ(results[0], results[1]);
}

}  // namespace
