// The design-wind-speed result file: writing and reading back, the table
// search, the old radian angles, the sample site's file, and the bound on the
// announced direction count.
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/results/design_wind_speed_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// A table line of 26 values: column 0 the direction, Tilt (15) as given,
// every other column 1.0 + column / 100 and ClassP 3.
std::string TableLine(double dir, double tilt = 0.5) {
  // Each value fills ten characters, so column c covers characters 10c to 10c + 9. The
  // damaged-file cases rely on this when they replace one column by its offsets: 30 to 39 is
  // ClassP, 40 to 49 is column 4.
  std::string s;
  for (int c = 0; c < 26; ++c) {
    // ClassP goes out as a whole number, since the reader refuses a fraction such as 3.5 there.
    if (c == 3) {
      s += fmt::format("{:10d}", 3);
      continue;
    }
    const double v = c == 0 ? dir : c == 15 ? tilt : 1.0 + c / 100.0;
    s += fmt::format("{:10.3f}", v);
  }
  return s + "\n";
}

// A result file of `lines` table lines announcing `count` rows; header lines
// 1-6, "&DATA" on 7, title 8, heading 9, rows from line 10.
std::string TpkText(const std::string& verLine, int count, int lines,
                    const std::string& tail = "/\n") {
  // An empty verLine moves every later line up by one, so the line numbers given above hold only
  // when a version line is passed.
  std::string s = "&talven_peak\n" + verLine + "description = 'S1'\nlatitude = 35 40\n";
  s += fmt::format(
      "n_wind_direction = {}\n/\n&DATA\n[S1] estimated by TALVEN\n   WINDDIR         Z\n", count);
  // 22.5 degrees apart, or a whole turn shared out among more lines.
  const double step = lines > 16 ? 360.0 / lines : 22.5;
  // Sharing out the turn keeps the directions ascending and below 360. With 20 lines the step is
  // 18 degrees and the sixteenth row stands at 15 * 18 = 270; with 12 lines the step stays 22.5.
  for (int i = 0; i < lines; ++i) s += TableLine(step * i);
  return s + tail;
}

TEST(DesignWindSpeedFile, WrittenFileReadsBackRoundedAsWritten) {
  tt::TempDir dir;
  DesignWindSpeedResult r;
  r.ver = "0.5";  // not written: the file is always version 2.00
  r.site.label = "Site 1";
  r.site.latitudeDms[0] = 35.0;
  r.site.latitudeDms[1] = 40.0;
  r.site.latitudeDms[2] = 12.5;
  r.site.longitudeDms[0] = 139.0;
  r.site.longitudeDms[1] = 44.0;
  // More digits than the file keeps: the writer leaves nine significant ones, 29.1234568, and the
  // value read back is compared with that and not with this input.
  r.site.longitudeDms[2] = 29.123456789;
  r.site.height = 20.25;
  r.elevation = 5.0;
  r.guideline = 2;
  r.rows.resize(4);
  // Only these five columns are set. The others keep the missing mark, which lets the test follow
  // the mark through the file as well.
  for (int i = 0; i < 4; ++i) {
    r.rows[i].WINDDIR = 90.0 * i;
    r.rows[i].Etv = 1.0 + 0.0123 * i;  // three decimals survive
    r.rows[i].yaw = -1.5 * i;
    r.rows[i].Tilt = 0.25;
    r.rows[i].ClassP = i;
  }
  r.rows[2].Ets = -9999.99;  // a real value equal to the table's mark
  const std::string path = dir / "s.tpk";
  ASSERT_TRUE(WriteDesignWindSpeedFile(path, r));

  const std::string text = tt::read_file(path);
  const std::string head =
      "&talven_peak\nver =  2.00\ndescription = 'Site 1'\nlatitude = 35.0 40.0 12.5\n"
      "longitude = 139.0 44.0 29.1234568\nheight = 20.25\n";
  // Comparing the whole head at once pins the order of the entries, their spacing and the shortest
  // number forms, such as 35.0 and 20.25.
  EXPECT_EQ(text.substr(0, head.size()), head);
  EXPECT_NE(text.find("elevation = 5.0\nn_wind_direction = 4\nguideline = 2\n/\n&DATA\n[Site 1] "
                      "estimated by TALVEN\n"
                      "   WINDDIR         Z     alpha    ClassP"),
            std::string::npos);
  // The second row: direction 90, then Z and alpha missing, ClassP 1 and the next column missing.
  // In the table a missing value is written as -9999.990, which is not the number that
  // kMissingValue holds in memory.
  EXPECT_NE(text.find("    90.000 -9999.990 -9999.990         1 -9999.990"), std::string::npos);
  // Lines end in a bare line feed on every platform.
  EXPECT_EQ(text.find('\r'), std::string::npos);

  DesignWindSpeedResult back;
  ASSERT_TRUE(ReadDesignWindSpeedFile(path, back));
  EXPECT_EQ(back.ver, "2.00");
  EXPECT_EQ(back.site.label, "Site 1");
  EXPECT_DOUBLE_EQ(back.site.latitudeDms[2], 12.5);
  EXPECT_DOUBLE_EQ(back.site.longitudeDms[2], 29.1234568);
  EXPECT_DOUBLE_EQ(back.site.height, 20.25);
  EXPECT_DOUBLE_EQ(back.elevation, 5.0);
  EXPECT_EQ(back.guideline, 2);
  ASSERT_EQ(back.rows.size(), 4u);
  EXPECT_DOUBLE_EQ(back.rows[3].WINDDIR, 270.0);
  EXPECT_DOUBLE_EQ(back.rows[3].Etv, 1.037);  // 1.0369 at three decimals
  EXPECT_DOUBLE_EQ(back.rows[3].yaw, -4.5);
  EXPECT_DOUBLE_EQ(back.rows[3].Tilt, 0.25);  // version 2.00: degrees as stored
  EXPECT_EQ(back.rows[3].ClassP, 3);
  // The reader turns the table's mark back into kMissingValue, so callers need to test for one
  // value only.
  EXPECT_EQ(back.rows[0].Z, kMissingValue);
  // The round trip loses this one: -9999.99 prints exactly like the mark, so it comes back as
  // missing.
  EXPECT_EQ(back.rows[2].Ets, kMissingValue);
}

// A text without its last character (a line end).
std::string Cut(std::string s) {
  // The text must not be empty, as pop_back on an empty string is undefined; the callers here pass
  // text that ends in a line end.
  s.pop_back();
  return s;
}

// Every form of the file the reader takes, the edge cases of the format among
// them.
TEST(DesignWindSpeedFile, TableAndVersionCases) {
  // 0.5 * 180 / pi. The reader converts the angle when the version is absent or 1.0 and takes it
  // unchanged from version 2 on.
  const double kTiltInDegrees = 28.64788975654116;  // 0.5 rad, as the file format defines it
  struct Case {
    const char* name;
    std::string text;
    std::size_t rows;
    double tilt0;        // Tilt of row 0
    double lastWinddir;  // WINDDIR of the last row
    // Etv is column 8, so a row made by TableLine gives 1.0 + 8 / 100 = 1.08.
    double lastEtv;      // Etv of the last row
  } cases[] = {
      {"no version: radians", TpkText("", 2, 2), 2, kTiltInDegrees, 22.5, 1.08},
      {"version 1.0: radians", TpkText("ver = 1.0\n", 2, 2), 2, kTiltInDegrees, 22.5, 1.08},
      {"version 2.00: degrees", TpkText("ver =  2.00\n", 2, 2), 2, 0.5, 22.5, 1.08},
      {"no table, no rows", "&talven_peak\nver = 2\nn_wind_direction = 0\n/\n", 0, 0, 0, 0},
      {"blank lines in the table", TpkText("ver = 2\n", 1, 1, "\n\n/\n"), 1, 0.5, 0.0, 1.08},
      {"CR LF lines",
       "&talven_peak\r\nver = 2\r\nn_wind_direction = 1\r\n/\r\n&DATA\r\n[x]\r\n" +
           TableLine(45.0) + "/\r\n",
       1, 0.5, 45.0, 1.08},
      {"a count of 16 over 12 lines: four rows of defaults", TpkText("ver = 2\n", 16, 12), 16,
       0.5, kMissingValue, kMissingValue},
      {"a count of 16 over 20 lines: the first 16", TpkText("ver = 2\n", 16, 20), 16, 0.5, 270.0,
       1.08},
      {"the table without its / nor its last line end", Cut(TpkText("ver = 2\n", 2, 2, "")), 2,
       0.5, 22.5, 1.08},
      {"a 27th column not read", TpkText("ver = 2\n", 1, 0, Cut(TableLine(0.0)) + " abc\n/\n"),
       1, 0.5, 0.0, 1.08},
      {"a row of 20 columns", TpkText("ver = 2\n", 1, 0, Cut(TableLine(0.0)).substr(0, 200) +
                                                           "\n/\n"),
       1, 0.5, 0.0, 1.08},
      {"a row of 10 values: columns 10 on at their defaults",
       TpkText("ver = 2\n", 1, 0, " 10.0 1 2 7 4 5 6 7 1.25 9\n/\n"), 1, kMissingValue, 10.0, 1.25},
  };
  // The announced count decides the number of rows: missing lines become rows of defaults, surplus
  // lines are ignored. Short rows are accepted too. Cut at 200 characters, a row keeps columns 0
  // to 19, with Tilt among them; with ten values it ends at column 9, so Etv is 1.25 and Tilt
  // stays missing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    tt::write_file(dir / "t.tpk", c.text);
    DesignWindSpeedResult r;
    ASSERT_TRUE(ReadDesignWindSpeedFile(dir / "t.tpk", r));
    ASSERT_EQ(r.rows.size(), c.rows);
    // Without rows there is no first or last one to look at, and back() on an empty vector is
    // undefined.
    if (c.rows == 0) continue;
    EXPECT_DOUBLE_EQ(r.rows[0].Tilt, c.tilt0);
    EXPECT_DOUBLE_EQ(r.rows.back().WINDDIR, c.lastWinddir);
    EXPECT_DOUBLE_EQ(r.rows.back().Etv, c.lastEtv);
  }
}

TEST(DesignWindSpeedFile, DamagedFilesAreRefused) {
  // Header lines 1-6 ("&talven_peak" .. "/"), "&DATA" on 7, title 8, heading 9,
  // rows from line 10.
  std::string row = TableLine(0.0);
  // Without its line end the row can be cut at column offsets and put together again; withRow adds
  // the line end back.
  row.pop_back();
  const auto withRow = [&](const std::string& r) {
    return TpkText("ver = 2\n", 2, 0, TableLine(0.0) + r + "\n/\n");
  };
  struct Case {
    const char* name;
    // The case of a count that is no number searches for "= 2", a line end and "/". The version
    // line also holds "= 2" but has no slash after it, so the x lands behind the count and gives
    // "2x".
    std::string text;
    bool missing;
    int32_t code;
    int64_t line;
  } cases[] = {
      {"missing", "", true, tg::kErrorNotFound, 0},
      {"empty", "", false, tg::kErrorRead, 1},
      {"no n_wind_direction", "&talven_peak\nver = 2\n/\n&DATA\n" + TableLine(0.0) + "/\n", false,
       tg::kErrorRead, 1},
      {"the header group without its /", "&talven_peak\nver = 2\nn_wind_direction = 0\n", false,
       tg::kErrorRead, 3},
      {"rows announced, no &DATA", "&talven_peak\nver = 2\nn_wind_direction = 2\n/\n", false,
       tg::kErrorRead, 4},
      {"negative count", TpkText("ver = 2\n", -4, 2), false, tg::kErrorRead, 5},
      {"count beyond the limit", TpkText("ver = 2\n", 2000000000, 2), false, tg::kErrorRead, 5},
      {"count is no number",
       TpkText("ver = 2\n", 2, 2).insert(TpkText("ver = 2\n", 2, 2).find("= 2\n/") + 3, "x"), false,
       tg::kErrorRead, 5},
      {"a row cut inside a value", withRow(" 10.0 1 2 7 4 5 6 7 8 9 1 1 1 1 1 1 1 1.2e"), false,
       tg::kErrorRead, 11},
      {"negative speed-up ratio", withRow(" 10.0 1 2 7 4 5 6 7 -0.5"), false, tg::kErrorRead, 11},
      {"directions not ascending", withRow(" -10.0 1 2 7 4 5 6 7 1"), false, tg::kErrorRead, 11},
      {"deflection beyond a turn", withRow(" 10.0 1 2 7 4 5 6 7 1 1 1 1 1 1 1 1 400"), false,
       tg::kErrorRead, 11},
      {"non-numeric", withRow(row.substr(0, 40) + "       abc" + row.substr(50)), false,
       tg::kErrorRead, 11},
      {"NaN", withRow(row.substr(0, 40) + "       nan" + row.substr(50)), false, tg::kErrorRead,
       11},
      {"ClassP with a fraction", withRow(row.substr(0, 30) + "       3.5" + row.substr(40)), false,
       tg::kErrorRead, 11},
      {"height is no number", "&talven_peak\nheight = 12abc\nn_wind_direction = 0\n/\n", false,
       tg::kErrorRead, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    // The missing case writes nothing, so the path names no file in the new folder.
    if (!c.missing) tt::write_file(dir / "t.tpk", c.text);
    DesignWindSpeedResult r;
    // A mark to find again: a read that fails must leave the caller's result as it was, even when
    // the header was good and only a later row is damaged.
    r.site.label = "kept";
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadDesignWindSpeedFile(dir / "t.tpk", r, &error));
    EXPECT_EQ(r.site.label, "kept");
    EXPECT_TRUE(tt::refused(error, "t.tpk", c.code, c.line));
    EXPECT_NE(std::string(error->what()).find("t.tpk"), std::string::npos);
  }
}

TEST(DesignWindSpeedFile, LargestDirectionCountReads) {
  tt::TempDir dir;
  // The limit itself is still allowed; the damaged cases cover a count far above it.
  tt::write_file(dir / "t.tpk", TpkText("ver = 2\n", kMaxWindDirections, kMaxWindDirections));
  DesignWindSpeedResult r;
  ASSERT_TRUE(ReadDesignWindSpeedFile(dir / "t.tpk", r));
  EXPECT_EQ(r.rows.size(), static_cast<std::size_t>(kMaxWindDirections));
  // "latitude = 35 40": degrees and minutes, seconds left at 0.
  EXPECT_DOUBLE_EQ(r.site.latitudeDms[0], 35.0);
  EXPECT_DOUBLE_EQ(r.site.latitudeDms[1], 40.0);
  EXPECT_DOUBLE_EQ(r.site.latitudeDms[2], 0.0);
  EXPECT_EQ(r.site.label, "S1");
}

TEST(DesignWindSpeedFile, QuoteInLabelReadsBack) {
  tt::TempDir dir;
  DesignWindSpeedResult r;
  // Quotes enclose the text in the header, so each one inside it is written twice and the reader
  // has to join the pairs again. The last character is a quote as well, which puts three in a row
  // at the end.
  r.site.label = "Pier '3'";
  ASSERT_TRUE(WriteDesignWindSpeedFile(dir / "q.tpk", r));
  EXPECT_NE(tt::read_file(dir / "q.tpk").find("description = 'Pier ''3'''\n"), std::string::npos);
  DesignWindSpeedResult back;
  // The result has no rows, so this also shows that a file written without any reads back.
  ASSERT_TRUE(ReadDesignWindSpeedFile(dir / "q.tpk", back));
  EXPECT_EQ(back.site.label, "Pier '3'");
}

TEST(DesignWindSpeedFile, MissingFileLeavesTheResultAlone) {
  tt::TempDir dir;
  DesignWindSpeedResult r;
  r.guideline = 7;
  EXPECT_FALSE(ReadDesignWindSpeedFile(dir / "none.tpk", r));
  EXPECT_EQ(r.guideline, 7);
  // The writer does not create folders; it returns false when the path leads through one that does
  // not exist.
  EXPECT_FALSE(WriteDesignWindSpeedFile(dir / "no/folder/t.tpk", r));
}

// The sample project's file, read and written back, is the same file to the
// byte (its -0.000 at 270 degrees keeps its sign).
TEST(DesignWindSpeedFile, SampleFileRewrittenByteForByte) {
  std::string sample = tt::source_path("samples/project/Project/EtV/Sample/SiteB.tpk");
  DesignWindSpeedResult r;
  ASSERT_TRUE(ReadDesignWindSpeedFile(sample, r));
  ASSERT_EQ(r.rows.size(), 16u);
  // Row 12 is 12 * 22.5 = 270 degrees. The sign bit is tested because -0.0 compares equal to 0.0,
  // so an ordinary comparison would not notice a lost sign.
  EXPECT_TRUE(std::signbit(r.rows[12].yaw));
  tt::TempDir dir;
  ASSERT_TRUE(WriteDesignWindSpeedFile(dir / "SiteB.tpk", r));
  // This works only while the sample is in the writer's own form, with version 2.00 and three
  // decimals; a sample in an older form would read well but come back different.
  EXPECT_EQ(tt::read_file(dir / "SiteB.tpk"), tt::read_file(sample));
}

}  // namespace
}  // namespace tg::gui
