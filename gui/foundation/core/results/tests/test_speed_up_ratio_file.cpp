// The speed-up ratio file: the written table, the reader's fixed 17 rows, the
// damaged files it refuses, and the sample site's ratio file.
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
  // 17 rows, row i at 22.5 * i degrees; `gap` puts a blank line before row 3.
  const auto rows = [&](const std::string& end = "\n", bool gust = true) {
    std::string t = heading;
    for (int i = 0; i < 17; ++i) {
      if (i == 3) t += end;
      t += fmt::format("{:3d} {:8.4f}   1.5000   2.0000   1.2500{}{}", i + 1, 22.5 * i,
                       gust ? "   1.9950" : "", end);
    }
    return t;
  };
  for (const auto& [name, text] : {std::pair<const char*, std::string>{"LF", rows()},
                                   {"CR LF", rows("\r\n")},
                                   {"no gust factor", rows("\n", false)}}) {
    SCOPED_TRACE(name);
    tt::TempDir dir;
    tt::write_file(dir / "r.txt", text);
    DesignWindSpeedResult r;
    ASSERT_TRUE(ReadSpeedUpRatioFile(dir / "r.txt", r));
    ASSERT_EQ(r.rows.size(), 17u);
    EXPECT_DOUBLE_EQ(r.rows[16].WINDDIR, 360.0);
    EXPECT_DOUBLE_EQ(r.rows[16].Etv, 1.5);
    EXPECT_DOUBLE_EQ(r.rows[16].yaw, 2.0);
    EXPECT_DOUBLE_EQ(r.rows[16].Ets, 1.25);
  }
}

TEST(SpeedUpRatioFile, DamagedFilesAreRefused) {
  const std::string good = [] {
    std::string t = "n dir Etv Yaw EtS GF\n";
    for (int i = 0; i < 17; ++i) t += fmt::format("{} {} 1.1 2 1.05 1.995\n", i + 1, 22.5 * i);
    return t;
  }();
  const auto replaceRow = [&](int row, const std::string& with) {
    std::vector<std::string> lines = Lines(good);
    lines[static_cast<std::size_t>(row)] = with;
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
  };
  tt::TempDir dir;
  ASSERT_TRUE(WriteSpeedUpRatioFile(dir / "r36.txt", Rows(36)));  // 37 rows
  struct Case {
    const char* name;
    std::string text;  // no file when empty and `missing`
    bool missing;
    int32_t code;
    int64_t line;
  } cases[] = {
      {"missing", "", true, tg::kErrorNotFound, 0},
      {"empty", "", false, tg::kErrorRead, 1},
      {"heading alone", "n dir Etv Yaw EtS GF\n", false, tg::kErrorRead, 1},
      {"cut in the last row", good.substr(0, good.size() - 3), false, tg::kErrorRead, 18},
      {"16 rows", good.substr(0, good.rfind("17 ")), false, tg::kErrorRead, 17},
      {"18 rows", good + "18 382.5 1 1 1 1.995\n", false, tg::kErrorRead, 19},
      {"37 rows", tt::read_file(dir / "r36.txt"), false, tg::kErrorRead, 19},
      {"non-numeric", replaceRow(5, "5 90 abc 2 1.05 1.995"), false, tg::kErrorRead, 6},
      {"number with text after it", replaceRow(5, "5 90 1.1x 2 1.05 1.995"), false, tg::kErrorRead,
       6},
      {"NaN", replaceRow(5, "5 90 nan 2 1.05 1.995"), false, tg::kErrorRead, 6},
      {"infinity", replaceRow(2, "2 22.5 1.1 inf 1.05 1.995"), false, tg::kErrorRead, 3},
      {"short row", replaceRow(9, "9 180 1.1 2"), false, tg::kErrorRead, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.missing) tt::write_file(dir / "r.txt", c.text);
    DesignWindSpeedResult r = Rows(3);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadSpeedUpRatioFile(c.missing ? dir / "none.txt" : dir / "r.txt", r, &error));
    EXPECT_EQ(r.rows.size(), 3u);  // untouched
    EXPECT_TRUE(tt::refused(error, c.missing ? "none.txt" : "r.txt", c.code, c.line));
    EXPECT_NE(std::string(error->what()).find(c.missing ? "none.txt" : "r.txt"), std::string::npos);
  }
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
