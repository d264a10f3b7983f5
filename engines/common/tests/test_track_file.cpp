// Reading typhoon tracks: identifiers, the choice of form, the text rules
// (empty fields, early slash, continued lines) and the binary layout.
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "common/binary_io.h"
#include "common/testkit/testkit.h"
#include "common/track_file.h"

namespace tg {
namespace {

using testing::TempDir;
using testing::write_file;

std::string binary_track(int32_t n_header, int points_written) {
  std::string b = "BIN?";
  auto put_i = [&b](int32_t v) {
    unsigned char q[4];
    store_le_i32(q, v);
    b.append(reinterpret_cast<const char*>(q), 4);
  };
  auto put_f = [&b](float v) {
    unsigned char q[4];
    store_le_f32(q, v);
    b.append(reinterpret_cast<const char*>(q), 4);
  };
  for (int32_t v : {51, 1, n_header, 7, 0, 0, 0, 0, 9}) put_i(v);
  for (int k = 0; k < points_written; ++k) {
    put_i(8);
    put_i(15 + k);
    for (float v : {6.5f, 25.5f, 135.25f, 960.0f, 40.0f, -1.0f, 0.0f, 90.0f}) put_f(v);
  }
  return b;
}

TEST(TrackFile, IdentifiersAndTheChoiceOfForm) {
  EXPECT_EQ(typhoon_identifier("5101 extra text"), "5101");
  EXPECT_EQ(typhoon_identifier(" 510"), "510");
  EXPECT_EQ(typhoon_identifier("0423"), "0423");
  EXPECT_EQ(typhoon_identifier("51"), "51");

  TempDir dir;
  write_file(dir / "y5101.txt", "51 1 0 0 0 0 0 0 0\n");
  write_file(dir / "y5101.dat", binary_track(0, 0));
  write_file(dir / "y5102.dat", binary_track(0, 0));
  EXPECT_EQ(track_path(dir.path(), "5101"), dir / "y5101.txt");
  EXPECT_EQ(track_path(dir.path(), "5102"), dir / "y5102.dat");
  EXPECT_EQ(track_path(dir.path(), "5103"), dir / "y5103.dat");
  write_file(dir / "Y5104.TXT", "51 4 0 0 0 0 0 0 0\n");
  std::filesystem::create_directory(dir / "y5105.txt");  // a folder is no track
  const TrackFolder folder(dir.path());
  for (const char* id : {"5101", "5102", "5103", "5104", "5105"}) {
    EXPECT_EQ(folder.track_path(id), track_path(dir.path(), id)) << id;
  }
  EXPECT_EQ(folder.track_path("5104"), dir / "y5104.txt");
  EXPECT_EQ(folder.track_path("5105"), dir / "y5105.dat");
  EXPECT_EQ(track_path_or_binary(dir / "y5102.txt"), dir / "y5102.dat");
  EXPECT_EQ(track_path_or_binary(dir / "y5101.txt"), dir / "y5101.txt");
}

TEST(TrackFile, TextRulesAndDefaults) {
  TempDir dir;
  write_file(dir / "y5101.txt",
             "51, 1, 3 0 0 0 0 0 0\n"
             "8,15,6.0,25.3,135.2,960.0/ rest ignored\n"   // slash after the sixth value
             "\n"                                          // blank lines are passed over
             "8 16 12 26 136 955 ,, 30 , 12.5 45 99 99\n"  // empty field, extra values
             "8,17,18.0,27.0,137.0,950.0,20,40,10,-90\r\n\n");
  Track t;
  read_track(dir / "y5101.txt", t);
  EXPECT_EQ(t.header.yy, 51);
  EXPECT_EQ(t.header.n, 3);
  ASSERT_EQ(t.points.size(), 3u);
  const TrackPoint& a = t.points[0];
  EXPECT_EQ(a.pc, 960.0);
  EXPECT_EQ(a.dp, -1.0);
  EXPECT_EQ(a.rm, -1.0);
  EXPECT_EQ(a.cc, 0.0);
  EXPECT_EQ(a.dir, 0.0);
  EXPECT_DOUBLE_EQ(a.cn, 25.3 * kTrackPi / 180.0);
  EXPECT_DOUBLE_EQ(a.ce, 135.2 * kTrackPi / 180.0);
  const TrackPoint& b = t.points[1];
  EXPECT_EQ(b.dp, -1.0);
  EXPECT_EQ(b.rm, 30.0);
  EXPECT_EQ(b.cc, 12.5);
  EXPECT_EQ(b.dir, 45.0);
  EXPECT_EQ(t.points[2].mm, 8);
  EXPECT_EQ(t.points[2].dir, -90.0);
}

TEST(TrackFile, BinaryForm) {
  TempDir dir;
  write_file(dir / "whole.dat", binary_track(2, 2));
  write_file(dir / "empty.dat", binary_track(0, 0));
  Track t;
  read_track(dir / "whole.dat", t);
  EXPECT_EQ(t.header.extra[0], 7);
  EXPECT_EQ(t.header.extra[5], 9);
  ASSERT_EQ(t.points.size(), 2u);
  EXPECT_EQ(t.points[1].dd, 16);
  EXPECT_EQ(t.points[1].hh, 6.5);
  EXPECT_EQ(t.points[1].cn, 25.5 * kTrackPi / 180.0);
  EXPECT_EQ(t.points[1].pc, 960.0);
  EXPECT_EQ(t.points[1].rm, -1.0);
  EXPECT_EQ(t.points[1].dir, 90.0);
  read_track(dir / "empty.dat", t);
  EXPECT_TRUE(t.points.empty());
}

// A text track's points are its lines, whatever count the header gives; the
// header needs only year and number, its hours may carry decimals, and the
// last line may lack its line end.
TEST(TrackFile, TextPointsAreTheLines) {
  const std::string p1 = "9,1,0.0,20.0,150.0,950.0,40,50,20,90\n";
  const struct {
    const char* name;
    std::string text;
    std::size_t points;
  } cases[] = {
      {"a count above the lines", "61,3,2,0,0,0,0,0,0\n" + p1, 1},
      {"a count below the lines", "61,3,2,0,0,0,0,0,0\n" + p1 + p1 + p1, 3},
      {"year and number alone", "61,3\n" + p1, 1},
      {"decimal hours in the header", "61,3,1,9,1,6.5,9,8,23.99\n" + p1, 1},
      {"no line end after the last point", "61,3,2\n" + p1 + p1.substr(0, p1.size() - 1), 2},
      {"a header alone", "61,3,5\n", 0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(dir / "y6103.txt", c.text);
    Track t;
    read_track(dir / "y6103.txt", t);
    EXPECT_EQ(t.header.yy, 61);
    EXPECT_EQ(t.header.id, 3);
    EXPECT_EQ(t.points.size(), c.points);
  }
}

// Values the reader keeps although they look odd: the text form's defaults,
// the "not known" marks, the ends of the globe and of the calendar.
TEST(TrackFile, OddButMeaningfulValuesAreKept) {
  TempDir dir;
  write_file(dir / "y0001.txt",
             "0,99,4,0,0,0,0,0,0\n"
             "0,0,0,0,0,0,-1,-1,0,0\n"
             "12,31,24.0,90.0,360.0,9999.99,-999.0,9999.0,-9999.0,-720.0\n"
             "1,1,0.0,-90.0,-180.0,0,0,0,0,0\n"
             ",,,,,,,,,,\n");
  Track t;
  read_track(dir / "y0001.txt", t);
  ASSERT_EQ(t.points.size(), 4u);
  EXPECT_EQ(t.points[1].pc, 9999.99);
  EXPECT_EQ(t.points[3].dp, -1.0);  // empty fields keep the defaults
}

// One case per fault: the file and the line (text) or point (binary) are
// named, and the run stops with code 2 (code 1 for what is not a file).
TEST(TrackFile, DamagedTracksStopNamingFileAndLine) {
  const std::string head = "61,3,2,0,0,0,0,0,0\n";
  const std::string p1 = "9,1,0.0,20.0,150.0,950.0,40,50,20,90\n";
  struct Case {
    const char* name;
    std::string text;  // text track, or binary bytes when it starts with "BIN"
    int code;
    const char* where;  // expected at the end of the error line
  };
  const auto bin_with = [](std::size_t offset, float v) {
    std::string b = binary_track(2, 2);
    unsigned char q[4];
    store_le_f32(q, v);
    b.replace(offset, 4, reinterpret_cast<const char*>(q), 4);
    return b;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"non-numeric point value", head + p1 + "9,1,6.0,2O.0,150.0,950.0,40,50,20,90\n", 2,
       "ecode=(5010) [{F}, line 3]"},
      {"NaN", head + p1 + "9,1,6.0,nan,150.0,950.0,40,50,20,90\n", 2, "ecode=(5010) [{F}, line 3]"},
      {"1e300 latitude", head + p1 + "9,1,6.0,1e300,150.0,950.0,40,50,20,90\n", 2,
       "ecode=(5010) [{F}, line 3]"},
      {"-inf pressure", head + "9,1,0.0,20.0,150.0,-inf,40,50,20,90\n" + p1, 2,
       "ecode=(5010) [{F}, line 2]"},
      {"negative pressure", head + p1 + "9,1,6.0,20.0,150.0,-950.0,40,50,20,90\n", 2,
       "ecode=(5010) [{F}, line 3]"},
      {"longitude off the globe", head + p1 + "9,1,6.0,20.0,361.0,950.0,40,50,20,90\n", 2,
       "ecode=(5010) [{F}, line 3]"},
      {"month 13", head + p1 + "13,1,6.0,20.0,150.0,950.0,40,50,20,90\n", 2,
       "ecode=(5010) [{F}, line 3]"},
      {"rm of 1e4 km", head + p1 + "9,1,6.0,20.0,150.0,950.0,40,1e4,20,90\n", 2,
       "ecode=(5010) [{F}, line 3]"},
      {"short row", head + "9,1,0.0,20.0,150.0,950.0,40,50,20\n" + p1, 2,
       "ecode=(-2) [{F}, line 2]"},
      {"cut last line", head + p1 + "9,1,6.0,20.0,15", 2, "ecode=(-2) [{F}, line 3]"},
      {"negative count", "61,3,-2,0,0,0,0,0,0\n", 2, "ecode=(5010) [{F}, line 1]"},
      {"header year of four digits", "1961,3,0,0,0,0,0,0,0\n", 2, "ecode=(5010) [{F}, line 1]"},
      {"header of the year alone", "61\n", 2, "ecode=(-2) [{F}, line 1]"},
      {"header count no number", "61,3,x\n", 2, "ecode=(5010) [{F}, line 1]"},
      {"empty file", "", 2, "ecode=(-1) [{F}, line 1]"},
      {"binary short by a byte", binary_track(2, 2).substr(0, 119), 2, "ecode=(-1) [{F}]"},
      {"binary cut in its header", binary_track(2, 2).substr(0, 30), 2, "ecode=(-1) [{F}]"},
      {"binary count below its points", binary_track(1, 2), 2, "file read error!! [{F}]"},
      {"binary negative count", binary_track(-1, 0), 2, "ecode=(5010) [{F}]"},
      {"binary NaN rm", bin_with(40 + 40 + 28, std::nanf("")), 2, "ecode=(5010) [{F}, point 2]"},
      {"binary -inf pressure", bin_with(40 + 20, -inf), 2, "ecode=(5010) [{F}, point 1]"},
  };
  TempDir dir;
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool binary = c.text.rfind("BIN", 0) == 0;
    const std::string path = dir / ("y" + std::to_string(1000 + k++) + (binary ? ".dat" : ".txt"));
    write_file(path, c.text);
    std::string where = c.where;
    where.replace(where.find("{F}"), 3, path);
    Track t;
    EXPECT_ENGINE_ERROR(read_track(path, t), c.code, ::testing::EndsWith(where));
  }
  // What is not a file is not found: a missing name and a folder.
  std::filesystem::create_directory(dir / "y2000.txt");
  for (const std::string path : {dir / "y1999.txt", dir / "y2000.txt"}) {
    Track t;
    EXPECT_ENGINE_ERROR(read_track(path, t), 1,
                        ::testing::EndsWith("Cannot find file or folder!! [" + path + "]"));
  }
}

}  // namespace
}  // namespace tg
