// The speed-up ratio file: the written table, the reader's 17 rows from
// every form of the file, the damaged files it refuses, and the sample site's
// ratio file.
#include <array>
#include <filesystem>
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
    // Steps of 0.01 and 0.25 fit into the four decimals of the table, so values read back can be
    // compared with these formulas without a rounding allowance.
    r.rows[i].Etv = 1.0 + i / 100.0;
    r.rows[i].yaw = i / 4.0;
    r.rows[i].Ets = 2.0 - i / 100.0;
  }
  return r;
}

// The line end that closes the file adds no empty entry, which the line counts below depend on.
std::vector<std::string> Lines(const std::string& text) { return tg::split_lines(text); }

TEST(SpeedUpRatioFile, SixteenRowsWriteSeventeenLinesClosingTheCircle) {
  tt::TempDir dir;
  ASSERT_TRUE(WriteSpeedUpRatioFile(dir / "r.txt", Rows(16)));
  const std::vector<std::string> lines = Lines(tt::read_file(dir / "r.txt"));
  // The heading, 16 rows and the closing row.
  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(lines[0], "n   dir      Etv      Yaw      EtS      GF");
  // The gust factor is the same 1.9950 on every line, although Rows sets nothing for it.
  EXPECT_EQ(lines[1], "  1   0.0000   1.0000   0.0000   2.0000   1.9950");
  EXPECT_EQ(lines[2], "  2  22.5000   1.0100   0.2500   1.9900   1.9950");
  EXPECT_EQ(lines[16], " 16 337.5000   1.1500   3.7500   1.8500   1.9950");
  // The closing line repeats the values of the first row at 360 degrees, so that a lookup between
  // 337.5 and 360 has both neighbours.
  EXPECT_EQ(lines[17], " 17 360.0000   1.0000   0.0000   2.0000   1.9950");

  DesignWindSpeedResult back;
  ASSERT_TRUE(ReadSpeedUpRatioFile(dir / "r.txt", back));
  ASSERT_EQ(back.rows.size(), 17u);
  for (int k = 0; k < 17; ++k) {
    SCOPED_TRACE(k);
    EXPECT_DOUBLE_EQ(back.rows[k].WINDDIR, 22.5 * k);
    // k % 16 sends the closing row, k = 16, back to the values of row 0, while its direction goes
    // on to 360.
    EXPECT_DOUBLE_EQ(back.rows[k].Etv, 1.0 + (k % 16) / 100.0);
    EXPECT_DOUBLE_EQ(back.rows[k].yaw, (k % 16) / 4.0);
    EXPECT_DOUBLE_EQ(back.rows[k].Ets, 2.0 - (k % 16) / 100.0);
    // Columns that this file does not carry stay missing.
    EXPECT_EQ(back.rows[k].Z, kMissingValue);
  }
}

TEST(SpeedUpRatioFile, WriterCases) {
  struct Case {
    const char* name;
    int rows;
    std::string heading;
    // Rows plus two, for the heading and the closing line: 36 rows give 38 and 4 give 6. Without
    // rows there is no closing line either, which leaves 1.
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
    // A fatal check, because front() and back() below need at least one line.
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines.front(), c.heading);
    EXPECT_EQ(lines.back(), c.last);
  }
  // A missing value is written as it is, wider than its field.
  DesignWindSpeedResult missing;
  // The single row leaves Etv, yaw and Ets at the missing mark, and its direction is 0 by
  // position.
  missing.rows.resize(1);
  tt::TempDir dir;
  ASSERT_TRUE(WriteSpeedUpRatioFile(dir / "m.txt", missing));
  // The mark needs 11 characters where a field has 8. The blank between fields is written all the
  // same, so the line still splits into its columns.
  EXPECT_EQ(Lines(tt::read_file(dir / "m.txt"))[1],
            "  1   0.0000 -99999.9900 -99999.9900 -99999.9900   1.9950");
  EXPECT_FALSE(WriteSpeedUpRatioFile(dir / "no/folder/r.txt", missing));
}

// Every form of the file the reader takes: the rows it keeps (direction, Etv,
// Yaw, EtS), the others keeping their preset direction and the missing mark.
TEST(SpeedUpRatioFile, ReaderEdgeCases) {
  constexpr double M = kMissingValue;
  using Row = std::array<double, 4>;
  const std::string heading = "n   dir      Etv      Yaw      EtS      GF\n";
  // The writer's file of n directions, its last line end cut off when `cut`.
  tt::TempDir dir;
  // The checks inside are non-fatal because a fatal one cannot be used in a function that returns
  // a value. The text goes through w.txt, apart from the r.txt that the reader is given.
  const auto written = [&](int n, bool cut = false) {
    EXPECT_TRUE(WriteSpeedUpRatioFile(dir / "w.txt", Rows(n)));
    std::string t = tt::read_file(dir / "w.txt");
    if (cut) t.pop_back();
    return t;
  };
  // The rows of Rows(n) as written, line i at i * 360 / n.
  const auto rowsOf = [](int n, int lines) {
    std::vector<Row> rows;
    // i % n wraps the closing line to the values of row 0 while its direction reaches 360. For 36
    // directions the 17 lines end before that, at 16 * 10 = 160.
    for (int i = 0; i < lines; ++i)
      rows.push_back({360.0 * i / n, 1.0 + (i % n) / 100.0, (i % n) / 4.0, 2.0 - (i % n) / 100.0});
    return rows;
  };
  struct Case {
    const char* name;
    std::string text;
    // Rows beyond this list are expected at k * 22.5 degrees with their values missing.
    std::vector<Row> fromFile;  // rows 0.. of the result; the rest preset
  } cases[] = {
      {"16 directions: 17 rows, the last closing the circle", written(16), rowsOf(16, 17)},
      {"36 directions: the first 17 lines, 0 to 160 degrees", written(36), rowsOf(36, 17)},
      {"8 directions: 9 rows from the file", written(8), rowsOf(8, 9)},
      {"4 directions: 5 data lines, rows 5 to 16 preset", written(4), rowsOf(4, 5)},
      {"the heading alone, as written for no rows", written(0), {}},
      {"a last line without its line end", written(16, true), rowsOf(16, 17)},
      {"CR LF line ends and a blank line",
       "n dir\r\n\r\n  1   0.0 1.5 2.0 1.25 1.995\r\n  2  22.5 1.5 2.0 1.25 1.995\r\n",
       {{0.0, 1.5, 2.0, 1.25}, {22.5, 1.5, 2.0, 1.25}}},
      {"three fields set the direction and Etv only", heading + "1 0 1.5\n2 22.5 1.2 3 1.1\n",
       {{0.0, 1.5, M, M}, {22.5, 1.2, 3.0, 1.1}}},
      {"no gust factor, and values after it not read",
       heading + "1 0 1.5 2 1.25\n2 22.5 1.5 2 1.25 1.995 x y\n",
       {{0.0, 1.5, 2.0, 1.25}, {22.5, 1.5, 2.0, 1.25}}},
      {"a first line that is a data line is the heading",
       "1 0 1.5 2 1.25 1.995\n2 22.5 1.5 2 1.25 1.995\n", {{22.5, 1.5, 2.0, 1.25}}},
      {"missing marks kept as written", heading + "1 0 -99999.9900 -99999.9900 -99999.9900 1.995\n",
       {{0.0, M, M, M}}},
  };
  // The result has 17 rows whatever the file holds. Presets are not moved to suit the file: after
  // 4 directions row 4 stands at 360 and row 5 at 5 * 22.5 = 112.5, so the rows of a result need
  // not ascend even though the lines of a file must.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::write_file(dir / "r.txt", c.text);
    DesignWindSpeedResult r;
    std::optional<tg::Error> error;
    // The message is evaluated only when the check fails, so the empty optional of a good read is
    // not dereferenced.
    ASSERT_TRUE(ReadSpeedUpRatioFile(dir / "r.txt", r, &error)) << error->what();
    ASSERT_EQ(r.rows.size(), 17u);
    for (std::size_t k = 0; k < 17; ++k) {
      SCOPED_TRACE(k);
      // A file row must match in all four columns, so a line of three fields has to leave yaw and
      // Ets missing and not zero.
      const Row want = k < c.fromFile.size() ? c.fromFile[k] : Row{22.5 * k, M, M, M};
      EXPECT_DOUBLE_EQ(r.rows[k].WINDDIR, want[0]);
      EXPECT_DOUBLE_EQ(r.rows[k].Etv, want[1]);
      EXPECT_DOUBLE_EQ(r.rows[k].yaw, want[2]);
      EXPECT_DOUBLE_EQ(r.rows[k].Ets, want[3]);
      EXPECT_EQ(r.rows[k].Z, M);
    }
  }
}

TEST(SpeedUpRatioFile, DamagedFilesAreRefused) {
  // A sound file to damage one row at a time: entry 0 is the heading and entry i is data row i at
  // 22.5 * (i - 1) degrees. Since the rest is valid, a refusal can come only from the replaced
  // row.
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
  // A folder under the file's name is reported like an absent file.
  std::filesystem::create_directory(dir / "folder.txt");
  struct Case {
    const char* name;
    std::string text;  // no file written when empty and `file` names none
    const char* file;
    int32_t code;
    int64_t line;
  } cases[] = {
      {"missing", "", "none.txt", tg::kErrorNotFound, 0},
      {"a folder", "", "folder.txt", tg::kErrorNotFound, 0},
      {"empty", "", "r.txt", tg::kErrorRead, 1},
      {"blank lines only", "\n \n", "r.txt", tg::kErrorRead, 2},
      {"non-numeric", replaceRow(5, "5 90 abc 2 1.05 1.995"), "r.txt", tg::kErrorRead, 6},
      {"number with text after it", replaceRow(5, "5 90 1.1x 2 1.05 1.995"), "r.txt",
       tg::kErrorRead, 6},
      {"line number not a whole number", replaceRow(5, "5.5 90 1.1 2 1.05 1.995"), "r.txt",
       tg::kErrorRead, 6},
      {"NaN", replaceRow(5, "5 90 nan 2 1.05 1.995"), "r.txt", tg::kErrorRead, 6},
      {"infinity", replaceRow(2, "2 22.5 1.1 inf 1.05 1.995"), "r.txt", tg::kErrorRead, 3},
      {"gust factor below 1", replaceRow(9, "9 180 1.1 2 1.05 0.5"), "r.txt", tg::kErrorRead, 10},
      {"gust factor cut to 0.", replaceRow(17, "17 360 1.1 2 1.05 0."), "r.txt", tg::kErrorRead,
       18},
      {"negative speed-up ratio", replaceRow(4, "4 67.5 -0.1 2 1.05 1.995"), "r.txt",
       tg::kErrorRead, 5},
      {"speed-up ratio of 10", replaceRow(4, "4 67.5 10 2 1.05 1.995"), "r.txt", tg::kErrorRead,
       5},
      {"deflection beyond a turn", replaceRow(4, "4 67.5 1 361 1.05 1.995"), "r.txt",
       tg::kErrorRead, 5},
      {"direction not ascending", replaceRow(4, "4 40 1.1 2 1.05 1.995"), "r.txt", tg::kErrorRead,
       5},
      {"direction cut to 36", replaceRow(17, "17 36"), "r.txt", tg::kErrorRead, 18},
      {"directions beyond a turn", replaceRow(17, "17 360.5 1.1 2 1.05 1.995"), "r.txt",
       tg::kErrorRead, 18},
      {"direction off the scale", replaceRow(1, "1 -400 1.1 2 1.05 1.995"), "r.txt",
       tg::kErrorRead, 2},
  };
  // A field cut short may still be a number, such as "0.", so the ranges have to refuse it: a gust
  // factor starts at 1. Order is checked against the row before, so 40 in row 4 fails after the 45
  // of row 3. The closing 360 passes, but 360.5 does not.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so r.txt is written anew for each case that uses it; the other
    // two names must stay absent or a folder.
    if (std::string(c.file) == "r.txt") tt::write_file(dir / "r.txt", c.text);
    // Three rows, because a successful read would make them 17.
    DesignWindSpeedResult r = Rows(3);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadSpeedUpRatioFile(dir / c.file, r, &error));
    EXPECT_EQ(r.rows.size(), 3u);  // untouched
    EXPECT_TRUE(tt::refused(error, c.file, c.code, c.line));
  }
}

// The sample site's ratio file. Expected text from Python's "%3d %8.4f ..."
// formatting of columns Etv, yaw and Ets of the sample's table, directions
// i * 22.5.
TEST(SpeedUpRatioFile, SampleSiteRatioFile) {
  // Joins both formats: the sample's result table is read and its ratio file written from the same
  // rows.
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
