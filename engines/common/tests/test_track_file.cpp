// Reading typhoon tracks: identifiers, the choice of form, the text rules
// (empty fields, early slash, continued lines) and the binary layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
             "51, 1,\n 3 0 0 0 0 0 0\n"                      // header continued on a second line
             "8,15,6.0,25.3,135.2,960.0/ rest ignored\n"       // slash after the sixth value
             "8 16 12 26 136 955 ,, 30 , 12.5 45 99 99\n"      // empty field, extra values
             "8,17,18.0,27.0\n137.0,950.0,20,40,10,-90\n");  // a point over two lines
  Track t;
  ASSERT_EQ(read_track(dir / "y5101.txt", t), TrackRead::ok);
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

TEST(TrackFile, BinaryFormAndItsLength) {
  TempDir dir;
  write_file(dir / "whole.dat", binary_track(2, 2));
  write_file(dir / "longer.dat", binary_track(1, 2));  // the count rules; the rest is not read
  write_file(dir / "short.dat", binary_track(3, 2));
  write_file(dir / "negative.dat", binary_track(-1, 0));
  write_file(dir / "cut.dat", binary_track(2, 2).substr(0, 30));

  Track t;
  ASSERT_EQ(read_track(dir / "whole.dat", t), TrackRead::ok);
  EXPECT_EQ(t.header.extra[0], 7);
  EXPECT_EQ(t.header.extra[5], 9);
  ASSERT_EQ(t.points.size(), 2u);
  EXPECT_EQ(t.points[1].dd, 16);
  EXPECT_EQ(t.points[1].hh, 6.5);
  EXPECT_EQ(t.points[1].cn, 25.5 * kTrackPi / 180.0);
  EXPECT_EQ(t.points[1].pc, 960.0);
  EXPECT_EQ(t.points[1].rm, -1.0);
  EXPECT_EQ(t.points[1].dir, 90.0);
  ASSERT_EQ(read_track(dir / "longer.dat", t), TrackRead::ok);
  EXPECT_EQ(t.points.size(), 1u);
  for (const char* name : {"short.dat", "negative.dat", "cut.dat"}) {
    EXPECT_EQ(read_track(dir / name, t), TrackRead::short_binary) << name;
    EXPECT_TRUE(t.points.empty()) << name;
  }
}

}  // namespace
}  // namespace tg
