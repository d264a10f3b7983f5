// The per-site input files: roughness file, speed-up ratio sources, and the
// names of the result files.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/testkit/testkit.h"
#include "gale5/site_inputs.h"

namespace tg::gale5 {
namespace {

using tg::testing::TempDir;
using tg::testing::write_file;

// Line k holds k and z0 + 0.001 * k, so with the default z0 the lengths run from 0.051 to 0.086.
// No two lines agree, and a reader that is off by a line gives a wrong value.
std::string roughness_text(int lines, double z0 = 0.05) {
  std::string s;
  for (int k = 1; k <= lines; ++k) s += fmt::format("{}\t{}\n", k, z0 + 0.001 * k);
  return s;
}

// One heading line, then rows in steps of 22.5 degrees whose ratio grows by 0.01. A 17th row would
// stand at 360 degrees with ratio 1.16, which differs from the 1.0 of row 1.
std::string ratio_text(int rows) {
  std::string s = "n   dir      Etv      Yaw      EtS      GF\n";
  for (int i = 0; i < rows; ++i)
    s += fmt::format("{:3d} {:8.4f} {:8.4f} {:8.4f} {:8.4f} {:8.4f}\n", i + 1, 22.5 * i,
                     1.0 + 0.01 * i, 0.5 * i, 1.0, 1.9);
  return s;
}

// A design-wind-speed file: rows of 26 columns, Etv in column 9, yaw 17, Ih1 18.
std::string tpk_text(int rows, bool with_data = true) {
  // The parameter group comes first and ends with its own slash. Without with_data the &DATA line
  // and its headings are left out but the rows stay, so a failure is due to the absent marker and
  // not to absent numbers.
  std::string s = "&talven_peak\nver =  2.00\ndescription = 'S'\nn_wind_direction = 16\n/\n";
  if (with_data) s += "&DATA\n[S] estimated by TALVEN\n   WINDDIR         Z\n";
  for (int i = 0; i < rows; ++i) {
    for (int c = 0; c < 26; ++c) {
      // The filler goes into each column the tests do not look at, so a reader that takes the
      // wrong column gives a value that cannot pass. c counts from 0: c == 8 is column 9.
      double v = -9999.99;
      if (c == 0) v = 22.5 * i;
      if (c == 8) v = 0.9 + 0.01 * i;
      if (c == 16) v = -2.0 * i;
      if (c == 17) v = 0.2;
      s += c == 3 ? fmt::format("{:10d}", 0) : fmt::format("{:10.3f}", v);
    }
    s += "\n";
  }
  return s + "/\n";
}

TEST(RoughnessFile, ReadsThirtySixDirections) {
  TempDir dir;
  write_file(dir / "r.txt", roughness_text(36));
  RoughnessTable t{};
  ConsoleText out;
  // Written with a backslash, as the control files of the desktop program are.
  const std::string name = dir.path() + "sub\\..\\r.txt";
  // Writing this file brings the folder sub into being; without it the step through sub/.. in the
  // name would not resolve on a POSIX system.
  write_file(dir / "sub/keep", "");
  // An InputFailure converts to false when the read succeeded.
  EXPECT_FALSE(read_roughness_file(name, t, out));
  // Entry 0 belongs to 10 degrees and entry 35 to 360, as the echoed lines checked below show.
  EXPECT_DOUBLE_EQ(t[0], 0.051);
  EXPECT_DOUBLE_EQ(t[35], 0.086);
  EXPECT_NE(out.text.find("   10   0.05100"), std::string::npos);
  EXPECT_NE(out.text.find("  360   0.08600"), std::string::npos);
}

TEST(RoughnessFile, Failures) {
  TempDir dir;
  write_file(dir / "short.txt", roughness_text(35));
  // Full 36 lines follow the bad fifth one, so the read can only fail on the value and not by
  // running out of lines.
  write_file(dir / "bad.txt", roughness_text(4) + "5\tabc\n" + roughness_text(36));
  struct Case {
    std::string name;
    int32_t code;
    int32_t status;
    std::string detail;
  } cases[] = {
      {dir / "missing.txt", kErrorNotFound, 2, dir / "missing.txt"},
      {dir / "short.txt", kErrorRead, kReadEnd, dir / "short.txt"},
      {dir / "bad.txt", kErrorRead, kReadBadValue, dir / "bad.txt line 5"},
  };
  for (const Case& c : cases) {
    RoughnessTable t{};
    ConsoleText out;
    // The detail names a line for a bad value only; a file that is absent or ends early is
    // reported by its name alone.
    const InputFailure f = read_roughness_file(c.name, t, out);
    EXPECT_EQ(f.code, c.code) << c.name;
    EXPECT_EQ(f.status, c.status) << c.name;
    EXPECT_EQ(f.detail, c.detail) << c.name;
  }
}

TEST(RoughnessFile, UsableOnlyWhenEveryLengthPositive) {
  RoughnessTable t;
  t.fill(0.1);
  EXPECT_TRUE(roughness_usable(t));
  // A single zero among the 36 lengths makes the whole table unusable.
  t[7] = 0.0;
  EXPECT_FALSE(roughness_usable(t));
}

TEST(DirectionTable, RatioTextFile) {
  TempDir dir;
  // The 17th row has ratio 1.16 at 360 degrees, so the check of ratio[16] below tells a copy of
  // row 1 from a value read out of the file.
  write_file(dir / "a_ratio.txt", ratio_text(17));
  SITE site;
  site.RATIO_FILE_TYPE = 0;
  site.RATIO_FILE = dir / "a_ratio.txt";
  DirectionTable t;
  ConsoleText out;
  ASSERT_FALSE(read_direction_table(site, t, out));
  EXPECT_EQ(t.direction[15], 337.5f);
  EXPECT_EQ(t.ratio[15], 1.15f);
  EXPECT_EQ(t.deflection[2], 1.0f);
  // 1.9 differs from the 1.995 of the default table, which shows that the column was read.
  EXPECT_EQ(t.gust[3], 1.9f);  // the file's gust factor
  // Row 17 closes the circle from row 1, not from the file's 17th row.
  EXPECT_EQ(t.direction[16], 360.0f);
  EXPECT_EQ(t.ratio[16], 1.0f);
  EXPECT_NE(out.text.find("   17 360.00000   1.00000"), std::string::npos);
}

// The comparison tool's file of n directions: n rows from 0 in steps of
// 360/n, then row n+1 repeating row 1 at 360 degrees.
std::string ratio_text_of(int n) {
  // i % n makes the last row repeat the first. For n = 4 the rows stand at 0, 90, 180, 270 and 360
  // degrees, and the fifth has ratio 1.0 again.
  std::string s = "n   dir      WSRatio  DAngle   EtS      GF\n";
  for (int i = 0; i <= n; ++i)
    s += fmt::format("{:3d} {:8.4f} {:8.4f} {:8.4f} {:8.4f} {:8.4f}\n", i + 1, 360.0 / n * i,
                     1.0 + 0.01 * (i % n), 0.5 * (i % n), 1.0, 1.9);
  return s;
}

// A table may hold fewer than 16 directions if a row at 360 degrees ends it. The cases cover the
// smallest count, 2, the largest below 16, and blank lines after the closing row, which are
// accepted.
TEST(DirectionTable, RatioTextFileClosingTheCircleEarly) {
  const struct {
    int n;
    const char* tail;  // after the closing row
  } cases[] = {{4, ""}, {8, "\n  \n"}, {2, ""}, {15, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    TempDir dir;
    write_file(dir / "r.txt", ratio_text_of(c.n) + c.tail);
    SITE site;
    site.RATIO_FILE = dir / "r.txt";
    DirectionTable t;
    ConsoleText out;
    ASSERT_FALSE(read_direction_table(site, t, out));
    // rows counts the directions without the closing one, so the entry at index rows is the one at
    // 360 degrees.
    EXPECT_EQ(t.rows, c.n);
    EXPECT_EQ(t.direction[1], static_cast<float>(360.0 / c.n));
    EXPECT_EQ(t.ratio[c.n - 1], static_cast<float>(1.0 + 0.01 * (c.n - 1)));
    // The closing row n+1 from row 1, echoed with its number.
    EXPECT_EQ(t.direction[c.n], 360.0f);
    EXPECT_EQ(t.ratio[c.n], 1.0f);
    EXPECT_EQ(t.deflection[c.n], 0.0f);
    EXPECT_NE(out.text.find(fmt::format("{:5d} 360.00000   1.00000", c.n + 1)), std::string::npos)
        << out.text;
  }
}

TEST(DirectionTable, DesignWindSpeedFile) {
  TempDir dir;
  // Four rows more than the 16 directions. Row 17 of the file has ratio 1.06, yet ratio[16] must
  // be the 0.9 of row 1.
  write_file(dir / "s.tpk", tpk_text(20));
  SITE site;
  site.RATIO_FILE_TYPE = 1;
  site.RATIO_FILE = dir / "s.tpk";
  DirectionTable t;
  ConsoleText out;
  ASSERT_FALSE(read_direction_table(site, t, out));
  EXPECT_EQ(t.direction[1], 22.5f);
  EXPECT_EQ(t.ratio[1], 0.91f);
  EXPECT_EQ(t.deflection[1], -2.0f);
  EXPECT_EQ(t.turbulence[1], 0.2f);
  // The gust factor equals that of the default table although the turbulence, 0.2, does not.
  EXPECT_EQ(t.gust[1], 1.995f);
  EXPECT_EQ(t.ratio[16], 0.9f);
}

TEST(DirectionTable, WithoutRatioFile) {
  SITE site;
  site.RATIO_FILE_TYPE = -1;
  // The read succeeds with a name that leads nowhere, so type -1 does not depend on the file.
  site.RATIO_FILE = "does-not-exist.txt";
  DirectionTable t;
  ConsoleText out;
  ASSERT_FALSE(read_direction_table(site, t, out));
  EXPECT_EQ(t.direction[4], 90.0f);
  EXPECT_EQ(t.ratio[4], 1.0f);
  EXPECT_EQ(t.gust[16], 1.995f);
}

TEST(DirectionTable, Failures) {
  TempDir dir;
  write_file(dir / "short_ratio.txt", ratio_text(15));
  write_file(dir / "nodata.tpk", tpk_text(16, false));
  // Twelve rows, with the last two characters, the closing slash and its newline, cut off: the
  // data simply stop before 16 directions.
  write_file(dir / "short.tpk", tpk_text(12).substr(0, tpk_text(12).size() - 2));
  std::string bad = ratio_text(16);
  bad.replace(bad.find("  3  45.0000"), 12, "  3  45.0x00");
  write_file(dir / "bad_ratio.txt", bad);
  // Short tables that do not close the circle, or close it badly.
  write_file(dir / "cut4.txt", ratio_text_of(4).substr(0, ratio_text_of(4).rfind("  5 ")));
  // These five rows reach only 90 degrees, so unlike ratio_text_of(4), which also has five, none
  // of them closes the circle.
  write_file(dir / "five.txt", ratio_text(5));
  write_file(dir / "heading.txt", ratio_text(0));
  write_file(dir / "one.txt", ratio_text_of(1));
  write_file(dir / "more.txt", ratio_text_of(4) + "  6  10.0000 1 0 1 1.9\n");
  write_file(dir / "words.txt", ratio_text_of(4) + "end\n");
  std::string bad_close = ratio_text_of(4);
  // The closing row is checked like the others, even though the table takes its values at 360
  // degrees from row 1.
  bad_close.replace(bad_close.find("360.0000   1.0000"), 17, "360.0000  -1.0000");
  write_file(dir / "bad_close.txt", bad_close);
  const std::string ends = ": the rows end after {} directions, before 16, without a row that "
                           "closes the circle";
  struct Case {
    int32_t type;
    std::string name;
    int32_t code;
    std::string detail;
  } cases[] = {
      {0, dir / "missing.txt", kErrorNotFound, dir / "missing.txt"},
      {1, "", kErrorNotFound, ""},
      {0, dir / "short_ratio.txt", kErrorRead,
       dir / "short_ratio.txt line 16" + fmt::format(fmt::runtime(ends), 15)},
      {0, dir / "cut4.txt", kErrorRead, dir / "cut4.txt line 5" + fmt::format(fmt::runtime(ends), 4)},
      {0, dir / "five.txt", kErrorRead, dir / "five.txt line 6" + fmt::format(fmt::runtime(ends), 5)},
      {0, dir / "heading.txt", kErrorRead,
       dir / "heading.txt line 1" + fmt::format(fmt::runtime(ends), 0)},
      {0, dir / "one.txt", kErrorRead,
       dir / "one.txt line 3: the circle closes after one direction; a table needs two"},
      {0, dir / "more.txt", kErrorRead,
       dir / "more.txt line 7: a line after the row that closes the circle at 360 degrees"},
      {0, dir / "words.txt", kErrorRead,
       dir / "words.txt line 7: a line after the row that closes the circle at 360 degrees"},
      {0, dir / "bad_close.txt", kErrorRead,
       dir / "bad_close.txt line 6: speed-up ratio -1 is not in 0 to 10"},
      {0, dir / "bad_ratio.txt", kErrorRead, dir / "bad_ratio.txt line 4"},
      {1, dir / "nodata.tpk", kErrorRead, dir / "nodata.tpk"},
      {1, dir / "short.tpk", kErrorRead, dir / "short.tpk"},
  };
  for (const Case& c : cases) {
    SITE site;
    site.RATIO_FILE_TYPE = c.type;
    site.RATIO_FILE = c.name;
    DirectionTable t;
    ConsoleText out;
    const InputFailure f = read_direction_table(site, t, out);
    EXPECT_EQ(f.code, c.code) << c.name;
    EXPECT_EQ(f.detail, c.detail) << c.name;
  }
}

// Only a dot in the last part of the path counts. In C:\a.b\site the dot belongs to the folder, so
// the tag goes at the end; in a.b.c it goes before the second dot. Backslashes become slashes, and
// blanks around the name are dropped.
TEST(ResultFileName, TagBeforeTheLastDotOfTheFileName) {
  const struct {
    const char* output;
    const char* ymx;
  } cases[] = {
      {"Site1_result.txt", "Site1_result_ymxV.txt"},
      {".\\Site1_result.txt", "./Site1_result_ymxV.txt"},
      {"C:\\a.b\\site.txt", "C:/a.b/site_ymxV.txt"},
      {"C:\\a.b\\site", "C:/a.b/site_ymxV"},
      {"out/a.b.c", "out/a.b_ymxV.c"},
      {"  site  ", "site_ymxV"},
  };
  for (const auto& c : cases) EXPECT_EQ(result_file_name(c.output, "_ymxV"), c.ymx) << c.output;
  // Another tag, with a dot in both the folder and the file name: the one in d.x is passed over.
  EXPECT_EQ(result_file_name("d.x/s.txt", "_tymxV"), "d.x/s_tymxV.txt");
}

}  // namespace
}  // namespace tg::gale5
