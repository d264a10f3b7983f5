// The speed-up ratio file: the written table, the reader's fixed 17 rows, and
// the sample site's ratio file.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "common/text.h"
#include "gui/foundation/core/results/design_wind_speed_file.h"
#include "gui/foundation/core/results/speed_up_ratio_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// n rows with Etv 1 + i/100, yaw i / 4 and Ets 2 - i/100 (WINDDIR left
// missing: the writer takes directions from the row count).
DesignWindSpeedResult Rows(int n) {
  DesignWindSpeedResult r;
  r.rows.resize(n);
  for (int i = 0; i < n; ++i) {
    r.rows[i].Etv = 1.0 + i / 100.0;
    r.rows[i].yaw = i / 4.0;
    r.rows[i].Ets = 2.0 - i / 100.0;
  }
  return r;
}

std::vector<std::string> Lines(const std::string& text) { return tg::split_lines(text); }

TEST(SpeedUpRatioFile, SixteenRowsWriteSeventeenLinesClosingTheCircle) {
  tt::TempDir dir;
  ASSERT_TRUE(WriteSpeedUpRatioFile(dir / "r.txt", Rows(16)));
  const std::vector<std::string> lines = Lines(tt::read_file(dir / "r.txt"));
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[0], "n   dir      Etv      Yaw      EtS      GF");
  EXPECT_EQ(lines[1], "  1   0.0000   1.0000   0.0000   2.0000   1.9950");
  EXPECT_EQ(lines[2], "  2  22.5000   1.0100   0.2500   1.9900   1.9950");
  EXPECT_EQ(lines[16], " 16 337.5000   1.1500   3.7500   1.8500   1.9950");
  EXPECT_EQ(lines[17], " 17 360.0000   1.0000   0.0000   2.0000   1.9950");

  DesignWindSpeedResult back;
  ASSERT_TRUE(ReadSpeedUpRatioFile(dir / "r.txt", back));
  ASSERT_EQ(back.rows.size(), 17u);
  for (int k = 0; k < 17; ++k) {
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(back.rows[k].WINDDIR, 22.5 * k);
    EXPECT_DOUBLE_EQ(back.rows[k].Etv, 1.0 + (k % 16) / 100.0);
    EXPECT_DOUBLE_EQ(back.rows[k].yaw, (k % 16) / 4.0);
    EXPECT_DOUBLE_EQ(back.rows[k].Ets, 2.0 - (k % 16) / 100.0);
    EXPECT_EQ(back.rows[k].Z, kMissingValue);
  }
}

TEST(SpeedUpRatioFile, WriterCases) {
  struct Case {
    const char* name;
    int rows;
    std::string heading;
    std::size_t lines;
    std::string last;
  } cases[] = {
      {"36 rows in steps of 10 degrees", 36, std::string(kSpeedUpRatioHeading), 38,
       " 37 360.0000   1.0000   0.0000   2.0000   1.9950"},
      {"no rows: the heading alone", 0, std::string(kSpeedUpRatioHeading), 1,
       "n   dir      Etv      Yaw      EtS      GF"},
      {"a caller's heading", 4, "  n  dir  ratio", 6,
       "  5 360.0000   1.0000   0.0000   2.0000   1.9950"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    ASSERT_TRUE(WriteSpeedUpRatioFile(dir / "r.txt", Rows(c.rows), c.heading));
    const std::vector<std::string> lines = Lines(tt::read_file(dir / "r.txt"));
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines.front(), c.heading);
    EXPECT_EQ(lines.back(), c.last);
  }
  // A missing value is written as it is, wider than its field.
  DesignWindSpeedResult missing;
  missing.rows.resize(1);
  tt::TempDir dir;
  ASSERT_TRUE(WriteSpeedUpRatioFile(dir / "m.txt", missing));
  EXPECT_EQ(Lines(tt::read_file(dir / "m.txt"))[1],
            "  1   0.0000 -99999.9900 -99999.9900 -99999.9900   1.9950");
  EXPECT_FALSE(WriteSpeedUpRatioFile(dir / "no/folder/r.txt", missing));
}

TEST(SpeedUpRatioFile, ReaderCases) {
  const std::string heading = "n   dir      Etv      Yaw      EtS      GF\n";
  std::string five = heading;
  for (int i = 0; i < 5; ++i)
    five += fmt::format("{:3d} {:8.4f}   1.5000   2.0000   1.2500   1.9950\n", i + 1, 22.5 * i);
  struct Case {
    const char* name;
    std::string text;
    int filled;   // rows 0 .. filled-1 come from the file
    double etv0;  // Etv of row 0
    double yaw0;  // yaw of row 0
  } cases[] = {
      {"five data lines", five, 5, 1.5, 2.0},
      {"three fields set direction and Etv", heading + "1 10.0 0.75\n", 1, 0.75, kMissingValue},
      {"first line is a data line and is lost", "1 0.0 0.5 1 1 1.995\n2 22.5 0.6 1 1 1.995\n", 1,
       0.6, 1.0},
      {"CR LF lines, values kept as read", heading + "1 0.0 -9999.99 1 1 1.995\r\n", 1, -9999.99,
       1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    tt::write_file(dir / "r.txt", c.text);
    DesignWindSpeedResult r;
    ASSERT_TRUE(ReadSpeedUpRatioFile(dir / "r.txt", r));
    ASSERT_EQ(r.rows.size(), 17u);
    EXPECT_DOUBLE_EQ(r.rows[0].Etv, c.etv0);
    EXPECT_DOUBLE_EQ(r.rows[0].yaw, c.yaw0);
    for (int k = c.filled; k < 17; ++k) {
      SCOPED_TRACE(k);
      EXPECT_DOUBLE_EQ(r.rows[k].WINDDIR, 22.5 * k);
      EXPECT_EQ(r.rows[k].Etv, kMissingValue);
      EXPECT_EQ(r.rows[k].Ets, kMissingValue);
    }
  }
  // 36 directions written: only the first 17 lines (0 to 160 degrees) are read.
  tt::TempDir dir;
  ASSERT_TRUE(WriteSpeedUpRatioFile(dir / "r36.txt", Rows(36)));
  DesignWindSpeedResult r;
  ASSERT_TRUE(ReadSpeedUpRatioFile(dir / "r36.txt", r));
  ASSERT_EQ(r.rows.size(), 17u);
  EXPECT_DOUBLE_EQ(r.rows[16].WINDDIR, 160.0);
  EXPECT_DOUBLE_EQ(r.rows[16].Etv, 1.16);
}

TEST(SpeedUpRatioFile, MissingFileGivesSeventeenDefaultRows) {
  tt::TempDir dir;
  DesignWindSpeedResult r = Rows(3);
  r.guideline = 4;
  EXPECT_FALSE(ReadSpeedUpRatioFile(dir / "none.txt", r));
  EXPECT_EQ(r.guideline, 0);
  ASSERT_EQ(r.rows.size(), 17u);
  EXPECT_DOUBLE_EQ(r.rows[16].WINDDIR, 360.0);
  EXPECT_EQ(r.rows[0].Etv, kMissingValue);
}

// The sample site's ratio file. Expected text from Python's "%3d %8.4f ..."
// formatting of columns Etv, yaw and Ets of the sample's table, directions
// i * 22.5.
TEST(SpeedUpRatioFile, SampleSiteRatioFile) {
  std::string sample = tt::source_path("samples/project/Project/EtV/Sample/SiteB.tpk");
  DesignWindSpeedResult r;
  ASSERT_TRUE(ReadDesignWindSpeedFile(sample, r));
  tt::TempDir dir;
  ASSERT_TRUE(WriteSpeedUpRatioFile(dir / "SiteB_ratio.txt", r));
  EXPECT_EQ(tt::read_file(dir / "SiteB_ratio.txt"),
            "n   dir      Etv      Yaw      EtS      GF\n"
            "  1   0.0000   1.1000   3.0000   1.0500   1.9950\n"
            "  2  22.5000   1.0850   2.7720   1.0500   1.9950\n"
            "  3  45.0000   1.0410   2.1210   1.0500   1.9950\n"
            "  4  67.5000   0.9770   1.1480   1.0500   1.9950\n"
            "  5  90.0000   0.9000   0.0000   1.0500   1.9950\n"
            "  6 112.5000   0.8230  -1.1480   1.0500   1.9950\n"
            "  7 135.0000   0.7590  -2.1210   1.0500   1.9950\n"
            "  8 157.5000   0.7150  -2.7720   1.0500   1.9950\n"
            "  9 180.0000   0.7000  -3.0000   1.0500   1.9950\n"
            " 10 202.5000   0.7150  -2.7720   1.0500   1.9950\n"
            " 11 225.0000   0.7590  -2.1210   1.0500   1.9950\n"
            " 12 247.5000   0.8230  -1.1480   1.0500   1.9950\n"
            " 13 270.0000   0.9000  -0.0000   1.0500   1.9950\n"
            " 14 292.5000   0.9770   1.1480   1.0500   1.9950\n"
            " 15 315.0000   1.0410   2.1210   1.0500   1.9950\n"
            " 16 337.5000   1.0850   2.7720   1.0500   1.9950\n"
            " 17 360.0000   1.1000   3.0000   1.0500   1.9950\n");
}

}  // namespace
}  // namespace tg::gui
