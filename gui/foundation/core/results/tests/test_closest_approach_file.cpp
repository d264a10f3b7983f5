/*
 * Runs the closest-approach reader and its hour-splitting helper over small files written into a
 * fresh temporary folder. The reader takes one header line and then comma-separated rows, and the
 * tests pin both ends of its contract. On success the caller's vector is replaced, and on failure
 * it stays as it was while the optional error tells the code and the line. For this reason several
 * lists go in holding placeholder points.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/results/closest_approach_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

TEST(ClosestApproachFile, HourConventionMinuteOfSixtyCarries) {
  struct Case {
    double h;
    int hour, minute;
  };
  // 12.5 h is 12:30; 6.99 h is 6:59 (59.4 rounds down); 6.999 h rounds to
  // 6:60, which carries to 7:00; -0.5 h is 0:-30.
  const Case cases[] = {{8.5, 8, 30},    {12.5, 12, 30}, {6.99, 6, 59},    {6.999, 7, 0},
                        {23.99, 23, 59}, {-0.5, 0, -30}, {-0.9999, -1, 0}, {0.0, 0, 0}};
  // The sign stays on the minutes: -0.9999 h leaves hour 0 and -59.994 minutes, which round to -60
  // and carry to -1:00. No case expects minute -1, so a minute left unset fails.
  for (const Case& c : cases) {
    int hour = -1, minute = -1;
    SplitHour(c.h, hour, minute);
    EXPECT_EQ(hour, c.hour) << c.h;
    EXPECT_EQ(minute, c.minute) << c.h;
  }
}

// Gale3 reads the list alike: blank lines pass, the last row needs no line
// end.
TEST(ClosestApproachFile, RowsAfterTheHeaderBlankLinesSkipped) {
  tt::TempDir dir;
  tt::write_file(dir / "y2out101",
                 " yyid,mm,dd,hh,cn,ce,pc,dp,rm,cc,dir,dx_min,ddp,drm,dcc,2\r\n"
                 " 0412, 6, 21, 8.5, 33.1, 134.2, 950.0, 63.0, 45.5, 30.1, 20.0, 120.0, "
                 "1.5, -2.0, 0.25, 1\r\n"
                 "\r\n"
                 "9918,9,24,23.75,35,140,960,53,60,40,-10,300,0,0,0,2");  // no line end
  // Three old points go in and two must come out, so the rows read replace the list and are not
  // appended.
  std::vector<TrackPoint> points(3);
  ASSERT_TRUE(ReadClosestApproachFile(dir / "y2out101", points));
  ASSERT_EQ(points.size(), 2u);
  const TrackPoint& p = points[0];
  // The id is read as decimal despite its leading zero; read as octal, 0412 would give 266.
  EXPECT_EQ(p.id, 412);
  EXPECT_EQ(p.month, 6);
  EXPECT_EQ(p.day, 21);
  EXPECT_EQ(p.hour, 8);
  EXPECT_EQ(p.minute, 30);
  EXPECT_EQ(p.latitude, 33.1);
  EXPECT_EQ(p.longitude, 134.2);
  EXPECT_EQ(p.pc, 950.0);
  EXPECT_EQ(p.dp(), 63.0);
  EXPECT_EQ(p.rm(), 45.5);
  // value[7] is the dcc column and value[3], checked below, is dir, so the array starts at dp.
  EXPECT_EQ(p.value[7], 0.25);
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(points[1].id, 9918);
  EXPECT_EQ(points[1].minute, 45);
  EXPECT_EQ(points[1].value[3], -10.0);
}

TEST(ClosestApproachFile, ShortRowFailsWithCode2AndKeepsTheList) {
  tt::TempDir dir;
  // The first row is good and only the second is short, so rows must be held back until the whole
  // file has passed.
  tt::write_file(dir / "y2out101",
                 "yyid\n0412,6,21,8.5,33,134,950,63,45,30,20,120,1,2,3\n"
                 "0413,6,22,8.5,33,134,950,63\n");
  std::vector<TrackPoint> points(1);
  points[0].id = 77;
  std::optional<tg::Error> error;
  EXPECT_FALSE(ReadClosestApproachFile(dir / "y2out101", points, &error));
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].id, 77);
  EXPECT_TRUE(tt::refused(error, "y2out101", tg::kErrorRead, 3));
  EXPECT_NE(std::string(error->what()).find("y2out101"), std::string::npos);
}

TEST(ClosestApproachFile, FieldThatIsNoNumberFails) {
  tt::TempDir dir;
  // A run of asterisks, which Fortran prints for a number too wide for its field, must not pass as
  // zero the way an empty field does.
  tt::write_file(dir / "y2out101", "yyid\n0412,6,21,8.5,33,134,950,******,45,30,20,120,1,2,3\n");
  std::vector<TrackPoint> points;
  std::optional<tg::Error> error;
  EXPECT_FALSE(ReadClosestApproachFile(dir / "y2out101", points, &error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line(), 2);
}

TEST(ClosestApproachFile, EmptyFieldReadsZeroInItsOwnPlace) {
  tt::TempDir dir;
  // Merging the two commas would move 950.0 into the longitude and shift every later column.
  tt::write_file(dir / "y2out101", "yyid\n0412, 9, 3, 12.5, 30.0,, 950.0,1,2,3,4,5,6,7,8\n");
  std::vector<TrackPoint> points;
  ASSERT_TRUE(ReadClosestApproachFile(dir / "y2out101", points));
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].latitude, 30.0);
  EXPECT_EQ(points[0].longitude, 0.0);
  EXPECT_EQ(points[0].pc, 950.0);
  EXPECT_EQ(points[0].value[7], 8.0);

  // A header without rows is a valid, empty list; the point left from the first read must go.
  tt::write_file(dir / "y2out101", "yyid,mm,dd\n");
  EXPECT_TRUE(ReadClosestApproachFile(dir / "y2out101", points));
  EXPECT_TRUE(points.empty());
}

TEST(ClosestApproachFile, DamagedFilesAreRefused) {
  const std::string header = "yyid,mm,dd,hh,cn,ce,pc,dp,rm,cc,dir,dx_min,ddp,drm,dcc,1\n";
  const std::string row = "0412,6,21,8.5,33,134,950,63,45,30,20,120,1,2,3,1\n";
  struct Case {
    const char* name;
    std::string text;
    int64_t line;
  } cases[] = {
      {"empty", "", 1},
      {"cut in the last row", header + row + "0413,6,22,8.5,33,134,950,63,45,30,20,12", 3},
      {"number with text after it", header + "0412,6,21,8.5,33,134,950,12abc,45,30,20,120,1,2,3\n",
       2},
      {"NaN", header + row + "0412,6,21,8.5,33,134,NaN,63,45,30,20,120,1,2,3\n", 3},
      {"month with a fraction", header + "0412,6.5,21,8.5,33,134,950,63,45,30,20,120,1,2,3\n", 2},
  };
  // The cut row ends in "12", itself a good number, so its count of 12 fields has to give it away.
  // NaN needs its own check because the standard conversions accept that word.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    tt::write_file(dir / "y2out101", c.text);
    std::vector<TrackPoint> points(1);
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadClosestApproachFile(dir / "y2out101", points, &error));
    EXPECT_EQ(points.size(), 1u);
    EXPECT_TRUE(tt::refused(error, "y2out101", tg::kErrorRead, c.line));
    EXPECT_NE(std::string(error->what()).find("y2out101"), std::string::npos);
  }
}

TEST(ClosestApproachFile, MissingFileKeepsTheList) {
  tt::TempDir dir;
  std::vector<TrackPoint> points(2);
  std::optional<tg::Error> error;
  EXPECT_FALSE(ReadClosestApproachFile(dir / "y2out101", points, &error));
  EXPECT_EQ(points.size(), 2u);
  ASSERT_TRUE(error);
  // A code of its own lets a caller tell an absent file from a damaged one.
  EXPECT_EQ(error->code(), tg::kErrorNotFound);
}

}  // namespace
}  // namespace tg::gui
