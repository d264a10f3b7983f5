// The engine's result table, the usability check and the ratio file.
#include <algorithm>
#include <optional>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "tools/comparetpd/compare_result.h"

namespace tg::comparetpd {
namespace {

using gui::DesignWindSpeedResult;
using gui::kMissingValue;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

constexpr const char* kHeader =
    "id,winddirection,windspeed,windspeed_ratio,winddirection_def_angle,gust_coef,"
    "winddirection(pickup),\n";

// A result table as the engine lays it out (count in 10 columns, I3 and
// F10.5 fields each followed by a comma): direction p has the ratio
// 1 + p / 100 and the deflection p - 8 degrees.
std::string ResultTable(int count, int rows) {
  std::string text = fmt::format("{:10d}\n", count) + kHeader;
  for (int p = 1; p <= rows; ++p)
    text += fmt::format("{:3d},{:10.5f},{:10.5f},{:10.5f},{:10.5f},{:10.5f},{:10.5f},\n", p,
                        22.5 * (p - 1), 30.0, 1.0 + p / 100.0, p - 8.0, 1.5, 22.5 * (p - 1));
  return text;
}

TEST(CompareResult, SixteenDirectionsGiveSeventeenRatioLines) {
  TempDir dir;
  write_file(dir / "r.csv", ResultTable(16, 16));
  DesignWindSpeedResult table;
  ASSERT_TRUE(ReadCompareResult(table, dir / "r.csv"));
  ASSERT_EQ(table.rows.size(), 16u);
  EXPECT_EQ(table.rows[15].WINDDIR, 337.5);
  EXPECT_EQ(table.rows[15].Etv, 1.16);
  EXPECT_EQ(table.rows[15].yaw, 8.0);
  EXPECT_EQ(CompareResultProblem(dir / "r.csv"), "");

  ASSERT_TRUE(WriteRatioFile(dir / "A_Ratio.txt", table));
  const std::string text = read_file(dir / "A_Ratio.txt");
  // Typed by hand from "%3d %8.4f %8.4f %8.4f %8.4f %8.4f": EtS is never
  // filled, so -99999.99 widens its field; the last line repeats the first.
  EXPECT_EQ(text.substr(0, text.find('\n', text.find('\n') + 1) + 1),
            "n   dir      WSRatio  DAngle   EtS      GF\n"
            "  1   0.0000   1.0100  -7.0000 -99999.9900   1.9950\n");
  EXPECT_NE(text.find("\n  2  22.5000   1.0200  -6.0000 -99999.9900   1.9950\n"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with("\n 17 360.0000   1.0100  -7.0000 -99999.9900   1.9950\n"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18);
}

TEST(CompareResult, EmptyTableGivesTheHeadingOnly) {
  TempDir dir;
  write_file(dir / "r.csv", "0\n" + std::string(kHeader));
  DesignWindSpeedResult table;
  ASSERT_TRUE(ReadCompareResult(table, dir / "r.csv"));
  EXPECT_TRUE(table.rows.empty());
  ASSERT_TRUE(WriteRatioFile(dir / "x_Ratio.txt", table));
  EXPECT_EQ(read_file(dir / "x_Ratio.txt"), "n   dir      WSRatio  DAngle   EtS      GF\n");
}

// A damaged table is refused whole: a coded error naming the file and the
// line, the caller's table as it was.
TEST(CompareResult, DamagedTablesAreRefusedNamingFileAndLine) {
  TempDir dir;
  const std::string path = dir / "r.csv";
  const std::string good = ResultTable(2, 2);  // rows on lines 3 and 4
  const auto withRow2 = [&](const std::string& row) {
    std::string text = good;
    const std::size_t at = text.find("\n  2,") + 1;
    return text.replace(at, text.find('\n', at) - at, row);
  };
  const struct {
    const char* what;
    std::string text;
    int line;
  } cases[] = {
      {"empty", "", 1},
      {"count no number", "abc\n" + std::string(kHeader), 1},
      {"count NaN", "nan\n" + std::string(kHeader), 1},
      {"count beyond 360", "100000000\n", 1},
      {"count negative", "-1\n" + std::string(kHeader), 1},
      {"cut", ResultTable(2, 1), 3},
      {"more rows than counted", ResultTable(1, 2), 4},
      {"short row", withRow2("  2,  45.00000,  30.00000,"), 4},
      {"non-numeric", withRow2("  2,  45.00000,  30.00000,   1.0x000,   1.00000,"), 4},
      {"NaN ratio", withRow2("  2,  45.00000,  30.00000,       nan,   1.00000,"), 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(path, c.text);
    DesignWindSpeedResult table;
    table.rows.resize(5);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadCompareResult(table, path, &error));
    EXPECT_EQ(table.rows.size(), 5u);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), tg::kErrorRead);
    const std::string text = error->what();
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find("line " + std::to_string(c.line)), std::string::npos) << text;
    // The usability check gives the same error.
    EXPECT_EQ(CompareResultProblem(path), text);
  }
  DesignWindSpeedResult table;
  std::optional<tg::Error> error;
  EXPECT_FALSE(ReadCompareResult(table, dir / "absent.csv", &error));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code(), tg::kErrorNotFound);
}

TEST(CompareResult, UnusableTablesAreNamed) {
  TempDir dir;
  std::string base = ResultTable(16, 16);
  auto withRow3 = [&](const std::string& row) {
    std::string text = base;
    const std::size_t at = text.find("\n  3,") + 1;
    return text.replace(at, text.find('\n', at) - at, row);
  };
  struct Case {
    std::string text;
    std::string problem;
  };
  const Case cases[] = {
      {withRow3("  3,  45.00000,  30.00000,   0.00000,   1.00000,"),
       "the speed-up ratio of direction 3 is not above 0"},
      {withRow3("  3,  45.00000,  30.00000,  -1.00000,   1.00000,"),
       "the speed-up ratio of direction 3 is not above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    write_file(dir / "r.csv", c.text);
    EXPECT_EQ(CompareResultProblem(dir / "r.csv"), c.problem);
  }
  EXPECT_EQ(CompareResultProblem(dir / "absent.csv"), "the result file cannot be read");
}

// A case of any number of directions N gives a ratio file of N + 1 lines,
// directions 360 / N apart and the last at 360 repeating the first, which the
// design-site reader takes (its first 17 lines).
TEST(CompareResult, AnyDirectionCountGivesItsRatioFile) {
  for (const int n : {4, 8, 16, 36}) {
    SCOPED_TRACE(n);
    TempDir dir;
    write_file(dir / "r.csv", ResultTable(n, n));
    EXPECT_EQ(CompareResultProblem(dir / "r.csv"), "");
    DesignWindSpeedResult table;
    ASSERT_TRUE(ReadCompareResult(table, dir / "r.csv"));
    ASSERT_TRUE(WriteRatioFile(dir / "A_Ratio.txt", table));
    const std::string text = read_file(dir / "A_Ratio.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), n + 2);
    EXPECT_TRUE(text.ends_with(fmt::format("\n{:3d} 360.0000   1.0100  -7.0000 -99999.9900   1.9950\n",
                                           n + 1)));
    DesignWindSpeedResult back;
    ASSERT_TRUE(ReadRatioFile(back, dir / "A_Ratio.txt"));
    const std::size_t fromFile = std::min(n + 1, 17);
    EXPECT_DOUBLE_EQ(back.rows[fromFile - 1].WINDDIR, 360.0 * (fromFile - 1) / n);
    EXPECT_DOUBLE_EQ(back.rows[1].Etv, 1.02);
    if (fromFile < 17) {
      EXPECT_EQ(back.rows[fromFile].WINDDIR, 22.5 * fromFile);  // preset
      EXPECT_EQ(back.rows[fromFile].Etv, kMissingValue);
    }
  }
}

TEST(CompareResult, RatioFileWithTenLinesKeepsPresetRowsAfterThem) {
  TempDir dir;
  std::string text = "n   dir      WSRatio  DAngle   EtS      GF\n";
  for (int i = 0; i < 10; ++i)
    text += fmt::format("{:3d} {:8.4f} {:8.4f} {:8.4f} {:8.4f} {:8.4f}\n", i + 1, 22.5 * i, 1.5,
                        2.0, kMissingValue, 1.995);
  write_file(dir / "s_Ratio.txt", text);
  DesignWindSpeedResult table;
  EXPECT_TRUE(ReadRatioFile(table, dir / "s_Ratio.txt"));  // 10 rows of 17
  ASSERT_EQ(table.rows.size(), 17u);
  EXPECT_EQ(table.rows[9].Etv, 1.5);
  EXPECT_EQ(table.rows[10].WINDDIR, 225.0);  // 10 x 22.5
  EXPECT_EQ(table.rows[16].WINDDIR, 360.0);
  EXPECT_EQ(table.rows[16].Etv, kMissingValue);
  EXPECT_FALSE(ReadRatioFile(table, dir / "absent.txt"));
  EXPECT_EQ(table.rows.size(), 17u);

  // The site view: the site's own rows win; else the file, found whatever
  // the case of its name.
  gui::DesignSite site;
  for (int i = 10; i < 17; ++i)
    text += fmt::format("{:3d} {:8.4f} {:8.4f} {:8.4f} {:8.4f} {:8.4f}\n", i + 1, 22.5 * i, 1.5,
                        2.0, kMissingValue, 1.995);
  write_file(dir / "s_Ratio.txt", text);
  ASSERT_TRUE(LoadSiteViewData(table, dir / "S_RATIO.TXT", site));
  EXPECT_EQ(table.rows[9].Etv, 1.5);
  site.DesignWs.rows.resize(3);
  ASSERT_TRUE(LoadSiteViewData(table, dir / "s_Ratio.txt", site));
  EXPECT_EQ(table.rows.size(), 3u);

  // A file that is not there is no failure; a damaged one passes its coded
  // error on, and the preset rows are shown.
  site.DesignWs.rows.clear();
  std::optional<tg::Error> error;
  EXPECT_TRUE(LoadSiteViewData(table, dir / "absent.txt", site, &error));
  EXPECT_FALSE(error);
  std::string damaged = text;
  damaged.replace(damaged.find("1.5000"), 6, "nan   ");
  write_file(dir / "s_Ratio.txt", damaged);
  EXPECT_FALSE(LoadSiteViewData(table, dir / "s_Ratio.txt", site, &error));
  ASSERT_TRUE(error);
  EXPECT_NE(std::string(error->what()).find("s_Ratio.txt"), std::string::npos) << error->what();
  ASSERT_EQ(table.rows.size(), 17u);
  EXPECT_EQ(table.rows[0].Etv, kMissingValue);
}

}  // namespace
}  // namespace tg::comparetpd
