// Best-track files in both forms, and the binary marker.
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/binary_io.h"
#include "common/testkit/testkit.h"
#include "gui/foundation/core/results/tests/binary_track_bytes.h"
#include "gui/foundation/core/results/best_track_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

using track_tests::BinaryTrack;

// Fields count by position, so an empty one must not shift those after it. The id joins year 4 and
// number 12 as 412, and decimal hours split into hour and minute: 6.5 is 6:30, and 23.99 is 23:59
// because 59.4 minutes drop their fraction.
TEST(BestTrackText, HeaderAndPointsByPosition) {
  tt::TempDir dir;
  tt::write_file(dir / "y0412.txt",
                 "4,12,2,9,1,6.5,9,8,23.99\n"
                 "9,2,12.5,30.0,130.0,950.0,60.0,40.0,30.0,15.0\n"
                 "\n"
                 "9,3,0.5,31.0,,960.0,50,40,30,15,1,2,3,4\n");
  TrackRecord r;
  // Given a value beforehand so that the check for 0 shows the reader clearing it.
  r.extra = 5;
  ASSERT_TRUE(ReadTrackTextFile(r, dir / "y0412.txt"));
  EXPECT_EQ(r.id, 412);
  EXPECT_EQ(r.startHour, 6);
  EXPECT_EQ(r.startMinute, 30);
  EXPECT_EQ(r.endHour, 23);
  EXPECT_EQ(r.endMinute, 59);
  EXPECT_EQ(r.extra, 0);           // reset
  ASSERT_EQ(r.points.size(), 2u);  // the blank line is no point
  EXPECT_EQ(r.points[0].hour, 12);
  EXPECT_EQ(r.points[0].minute, 30);
  // The array starts after pc, so 60.0 is value[0] and 40.0 is value[1]. The second point has
  // eight such fields, which puts its last, 4, in value[7].
  EXPECT_EQ(r.points[0].value[1], 40.0);
  EXPECT_EQ(r.points[0].id, 0);
  EXPECT_EQ(r.points[1].minute, 30);
  EXPECT_EQ(r.points[1].longitude, 0.0);  // the empty field, in its own place
  EXPECT_EQ(r.points[1].pc, 960.0);
  EXPECT_EQ(r.points[1].value[7], 4.0);

  // The preset id shows that a failed read leaves the caller's record alone.
  TrackRecord untouched;
  untouched.id = 9;
  EXPECT_FALSE(ReadTrackTextFile(untouched, dir / "none.txt"));
  EXPECT_EQ(untouched.id, 9);
}

// The forms of a text track the reader takes: the points are the lines,
// whatever count the header gives.
TEST(BestTrackText, EdgeCases) {
  // The header announces two points in most cases, while the tables below give none, one, two or
  // three point lines. The cases with an "x" at the end place it just past the last field that is
  // read, where parsing it would fail the file.
  const std::string header = "4,12,2,9,1,6.5,9,8,23.99\n";
  const std::string point = "9,2,12.5,30.0,130.0,950.0,60.0,40.0,30.0,15.0\n";
  struct Case {
    const char* name;
    std::string text;
    std::size_t points;
    int startMonth;  // 0 when the header leaves it out
    int endMinute;
  } cases[] = {
      {"a header alone: no points", header, 0, 9, 59},
      {"a count of 2 over one point line", header + point, 1, 9, 59},
      {"a count of 2 over three point lines", header + point + point + point, 3, 9, 59},
      {"no line end after the last point", header + point + point.substr(0, point.size() - 1), 2,
       9, 59},
      {"a header of year and number only", "4,12\n" + point, 1, 0, 0},
      {"values after the ninth of the header not read", "4,12,2,9,1,6.5,9,8,23.99,x\n" + point, 1,
       9, 59},
      {"values after the fourteenth of a point not read",
       header + "9,2,12.5,30.0,130.0,950.0,60.0,40.0,30.0,15.0,1,2,3,4,x\n", 1, 9, 59},
      {"a point of six values", header + "9,2,12.5,30.0,130.0,950.0\n", 1, 9, 59},
      {"CR LF line ends", "4,12,2,9,1,6.5,9,8,23.99\r\n9,2,12.5,30,130,950,60,40,30,15\r\n", 1, 9,
       59},
  };
  // A fresh record for each case keeps values of an earlier file from passing for values read. The
  // start month and end minute tell how far the header was taken: "4,12" leaves both at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    tt::write_file(dir / "y0412.txt", c.text);
    TrackRecord r;
    std::optional<tg::Error> error;
    ASSERT_TRUE(ReadTrackTextFile(r, dir / "y0412.txt", &error)) << error->what();
    EXPECT_EQ(r.id, 412);
    EXPECT_EQ(r.points.size(), c.points);
    EXPECT_EQ(r.startMonth, c.startMonth);
    EXPECT_EQ(r.endMinute, c.endMinute);
  }
}

TEST(BestTrackText, DamagedFilesAreRefused) {
  const std::string header = "4,12,2,9,1,6.5,9,8,23.99\n";
  const std::string point = "9,2,12.5,30.0,130.0,950.0,60.0,40.0,30.0,15.0\n";
  struct Case {
    const char* name;
    std::string text;
    bool missing;
    int32_t code;
    int64_t line;
  } cases[] = {
      {"missing", "", true, tg::kErrorNotFound, 0},
      {"empty", "\n", false, tg::kErrorRead, 1},
      {"cut in the last point", header + point + "9,2,12.5,30", false, tg::kErrorRead, 3},
      {"a header of one value", "4\n", false, tg::kErrorRead, 1},
      {"a negative count", "4,12,-2,9,1,6.5,9,8,23.99\n", false, tg::kErrorRead, 1},
      {"a year of three digits", "104,12,2,9,1,6.5,9,8,23.99\n", false, tg::kErrorRead, 1},
      {"non-numeric", header + point + "9,2,12.5,abc,130.0,950.0,60,40,30,15\n", false,
       tg::kErrorRead, 3},
      {"number with text after it", header + "9,2x,12.5,30.0,130.0,950.0,60,40,30,15\n" + point,
       false, tg::kErrorRead, 2},
      {"NaN", header + point + "9,2,12.5,30.0,NaN,950.0,60,40,30,15\n", false, tg::kErrorRead, 3},
      {"a point of five values", header + point + "9,2,12.5,30.0,130.0\n", false, tg::kErrorRead,
       3},
      {"a latitude off the globe", header + "9,2,12.5,95.0,130.0,950.0,60,40,30,15\n", false,
       tg::kErrorRead, 2},
      {"month 13", header + "13,2,12.5,30.0,130.0,950.0,60,40,30,15\n", false, tg::kErrorRead, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    if (!c.missing) tt::write_file(dir / "y0412.txt", c.text);
    TrackRecord r;
    // A mark to recognise the record by: it must still be 9 after the refusal, even where the
    // header and a first point were good.
    r.id = 9;
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadTrackTextFile(r, dir / "y0412.txt", &error));
    EXPECT_EQ(r.id, 9);
    EXPECT_TRUE(tt::refused(error, "y0412.txt", c.code, c.line));
  }
}

// BinaryTrack numbers the days from 2 and raises the latitude by one degree per point, so the
// second point must show day 3 and latitude 31. This tells apart a reader that steps through the
// points from one that repeats the first.
TEST(BestTrackBinary, HeaderAndPoints) {
  tt::TempDir dir;
  tt::write_file(dir / "y0412.dat", BinaryTrack(2, 2));
  TrackRecord r;
  ASSERT_TRUE(ReadTrackBinaryFile(r, dir / "y0412.dat"));
  EXPECT_EQ(r.id, 412);
  EXPECT_EQ(r.startHour, 6);
  EXPECT_EQ(r.endDay, 8);
  ASSERT_EQ(r.points.size(), 2u);
  EXPECT_EQ(r.points[1].day, 3);
  EXPECT_EQ(r.points[1].minute, 30);
  EXPECT_EQ(r.points[1].latitude, 31.0);
  EXPECT_EQ(r.points[1].value[3], 15.0);
  EXPECT_EQ(r.points[1].value[4], 0.0);  // the binary form carries four

  // A count of zero with nothing after the header is a valid track without points, not a cut file.
  tt::write_file(dir / "y0413.dat", BinaryTrack(0, 0));
  TrackRecord empty;
  ASSERT_TRUE(ReadTrackBinaryFile(empty, dir / "y0413.dat"));
  EXPECT_EQ(empty.number, 12);
  EXPECT_TRUE(empty.points.empty());
}

// Records count from 1: the header, then one per point.
TEST(BestTrackBinary, DamagedTracksAreRefused) {
  // Starts as a good two-point track and has four bytes overwritten in place at offset 92, so its
  // length and count still agree and the NaN alone can cause the refusal.
  std::string notANumber = BinaryTrack(2, 2);
  {
    unsigned char q[4];
    tg::store_le_f32(q, std::numeric_limits<float>::quiet_NaN());
    // the second point's latitude: marker, header, one point, month, day, hour
    notANumber.replace(4 + 36 + 40 + 12, 4, reinterpret_cast<char*>(q), 4);
  }
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file
    int32_t code;
    int64_t line;
  };
  // The record number follows from the bytes present: a count of 1000000000 over two points fails
  // at record 4, the first one absent, and a count of 1 over two points fails at record 3, the one
  // too many. In the last case the low byte of the year at offset 4 becomes 0x68, which makes the
  // year 104.
  const Case cases[] = {
      {"missing file", "", tg::kErrorNotFound, 0},
      {"header cut", BinaryTrack(0, 0).substr(0, 20), tg::kErrorRead, 1},
      {"third point cut inside", BinaryTrack(3, 3, 20), tg::kErrorRead, 4},
      {"a count far beyond the file", BinaryTrack(1000000000, 2), tg::kErrorRead, 4},
      {"a negative count", BinaryTrack(-1, 0), tg::kErrorRead, 1},
      {"NaN latitude", notANumber, tg::kErrorRead, 3},
      {"a point after the count's", BinaryTrack(1, 2), tg::kErrorRead, 3},
      {"a year of three digits", BinaryTrack(0, 0).replace(4, 1, "\x68"), tg::kErrorRead, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tt::TempDir dir;
    // Empty bytes stand for a file that is not written at all, so that case meets the not-found
    // code.
    if (!c.bytes.empty()) tt::write_file(dir / "y.dat", c.bytes);
    TrackRecord r;
    r.id = 9;
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadTrackBinaryFile(r, dir / "y.dat", &error));
    EXPECT_EQ(r.id, 9);
    EXPECT_TRUE(r.points.empty());
    EXPECT_TRUE(tt::refused(error, "y.dat", c.code, c.line));
  }
}

// The content decides, not the extension: the marked track is recognised under .txt, and the one
// under .dat is not once its fourth byte differs from zero. A file shorter than the marker and one
// that does not exist both give false.
TEST(BestTrackBinary, MarkerDecides) {
  tt::TempDir dir;
  tt::write_file(dir / "a.txt", BinaryTrack(0, 0));
  tt::write_file(dir / "b.dat", BinaryTrack(0, 0).replace(3, 1, " "));
  tt::write_file(dir / "c.txt", "BI");
  EXPECT_TRUE(IsBinaryTrackFile(dir / "a.txt"));
  EXPECT_FALSE(IsBinaryTrackFile(dir / "b.dat"));  // a blank as fourth byte
  EXPECT_FALSE(IsBinaryTrackFile(dir / "c.txt"));
  EXPECT_FALSE(IsBinaryTrackFile(dir / "none.dat"));
}

}  // namespace
}  // namespace tg::gui
