// The inputs of GaleGround: the typhoon list and the two forms of a track.
#include <cmath>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/binary_io.h"
#include "common/testkit/testkit.h"
#include "common/track_file.h"
#include "galeground/ground_track.h"
#include "galeground/typhoon_list.h"

namespace tg::galeground {
namespace {

using tg::testing::TempDir;
using tg::testing::write_file;

// Track files give angles in degrees, while the reader is expected to return them in radians.
constexpr double kDegToRad = 3.141592653589793 / 180.0;

// A binary track: marker, nine header integers (the third the count), points.
struct BinPoint {
  int32_t month, day;
  float values[8];
};
// Lays out 40 header bytes and then 40 bytes a point: two integers and eight floats, 8 + 32. The
// announced count is written as given and not compared with the number of points.
std::string binary_track(int32_t announced, const std::vector<BinPoint>& points) {
  std::string bytes(40 + 40 * points.size(), '\0');
  auto* b = reinterpret_cast<unsigned char*>(bytes.data());
  b[0] = 'B';
  b[1] = 'I';
  b[2] = 'N';
  // The integers start after four marker bytes, so the third stands at byte 4 + 2 * 4 = 12. The
  // others stay 0 from the fill of the string.
  store_le_i32(b + 4 + 8, announced);
  for (std::size_t k = 0; k < points.size(); ++k) {
    unsigned char* q = b + 40 + 40 * k;
    store_le_i32(q, points[k].month);
    store_le_i32(q + 4, points[k].day);
    for (int v = 0; v < 8; ++v) store_le_f32(q + 8 + 4 * v, points[k].values[v]);
  }
  return bytes;
}

TEST(GroundTrack, PointsAreConvertedAndASlashKeepsTheFill) {
  TempDir dir;
  // The third header value, 2, announces the points. The second row ends in a slash after pc,
  // which leaves its last four values ungiven.
  write_file(dir / "y5101.txt",
             "51,1,2,0,0,0,0,0,0\n"
             "8,15,6.5,25.3,135.2,960.0,30.0,50.0,36.0,90.0\n"
             "8, 15 ,12.0,25.3,135.2,960.0/\n");
  const auto points = read_ground_track(track_path(dir.path(), "5101"));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].month, 8);
  EXPECT_EQ(points[0].day, 15);
  EXPECT_EQ(points[0].hour, 6.5f);
  EXPECT_NEAR(points[0].lat, 25.3 * kDegToRad, 1e-15);
  EXPECT_NEAR(points[0].lon, 135.2 * kDegToRad, 1e-15);
  EXPECT_EQ(points[0].pc, 960.0);
  // dp is scaled by 100 and rm by 1000, while pc stays as in the file: 30 gives 3000 and 50 gives
  // 50000.
  EXPECT_EQ(points[0].dp, 3000.0);
  EXPECT_EQ(points[0].rm, 50000.0);
  // The speed is divided by 3.6, from km/h to m/s: 36 gives 10.
  EXPECT_DOUBLE_EQ(points[0].c, 10.0);
  EXPECT_DOUBLE_EQ(points[0].heading, 90.0 * kDegToRad);
  // These match a fill of -1 for dp and rm that still goes through the factors 100 and 1000.
  EXPECT_EQ(points[1].dp, -100.0);
  EXPECT_EQ(points[1].rm, -1000.0);
  EXPECT_EQ(points[1].c, 0.0);
  EXPECT_EQ(points[1].heading, 0.0);

  // The binary form goes through the same conversions: 40 gives dp 4000, and 18 gives c = 18 / 3.6
  // = 5.
  write_file(dir / "y5102.dat",
             binary_track(1, {{9, 2, {3.0f, 30.0f, 130.0f, 950, 40, 60, 18, 45}}}));
  const auto binary = read_ground_track(track_path(dir.path(), "5102"));
  ASSERT_EQ(binary.size(), 1u);
  EXPECT_EQ(binary[0].month, 9);
  EXPECT_EQ(binary[0].hour, 3.0f);
  EXPECT_EQ(binary[0].dp, 4000.0);
  EXPECT_DOUBLE_EQ(binary[0].c, 5.0);
}

TEST(GroundTrack, AtMost10000PointsAreTaken) {
  TempDir dir;
  // One point above the limit is both announced and present in each form, so the cut comes from
  // the limit and not from a short file. The surplus point is dropped without an error stop.
  const std::size_t n = kMaxGroundPoints + 1;
  write_file(dir / "y0001.dat",
             binary_track(int32_t(n), std::vector<BinPoint>(
                                          n, BinPoint{1, 1, {0, 30, 130, 950, 40, 60, 18, 45}})));
  EXPECT_EQ(read_ground_track(dir / "y0001.dat").size(), kMaxGroundPoints);
  std::string text = "0,2," + std::to_string(n) + ",0,0,0,0,0,0\n";
  for (std::size_t k = 0; k < n; ++k) text += "1,1,0,30,130,950,40,60,18,45\n";
  write_file(dir / "y0002.txt", text);
  EXPECT_EQ(read_ground_track(dir / "y0002.txt").size(), kMaxGroundPoints);
}

TEST(GroundTrack, DamagedTracksStopTheRun) {
  TempDir dir;
  BinPoint p{1, 1, {0, 30, 130, 950, 40, 60, 18, 45}};
  std::string short_binary = binary_track(2, {p, p});
  // Two points need 40 + 2 * 40 = 120 bytes; with 119 the last float of the second point is
  // incomplete.
  short_binary.resize(short_binary.size() - 1);
  write_file(dir / "y0001.dat", short_binary);
  // Both announced rows are present, but the latitude of the second holds the letter O in place of
  // a zero.
  write_file(dir / "y0003.txt",
             "0,3,2,0,0,0,0,0,0\n1,1,0,30,130,950,40,60,18,45\n1,1,0,3O,130,950,40,60,18,45\n");
  for (const char* name : {"y0001.dat", "y0003.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_ENGINE_ERROR(read_ground_track(dir / name), 2, "");
  }
  // Missing in both forms: the .dat name is reported.
  EXPECT_EQ(track_path(dir.path(), "0009"), dir / "y0009.dat");
  EXPECT_ENGINE_ERROR(read_ground_track(dir / "y0009.dat"), 1, "");
}

// A row of y2out<sid> as the closest-approach engine writes it (16 fields).
std::string y2out_row(const std::string& yyid) {
  return yyid +
         ", 8,15,12.0, 34.80,135.30, 955.00,  55.00,  50.00, 35.00,  60.00,  35.27,   0.000,   "
         "0.000,   0.000,   1\n";
}
const char* const kHeader =
    " yyid,mm,dd,hh,cn,ce,pc,dp,rm,cc,dir,dx_min,ddp,drm,dcc,           3\n";

TEST(TyphoonList, IdentifiersAndYears) {
  TempDir dir;
  write_file(dir / "y2out101", std::string(kHeader) + y2out_row("5912") + "\n" + y2out_row("0001") +
                                   y2out_row(" 0510 ") + y2out_row("4915"));
  const auto list = read_typhoon_list(dir / "y2out101");
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].yyid, "5912");
  EXPECT_EQ(list[0].year, 1959);
  EXPECT_EQ(list[0].line, 2u);
  // 0001 parses to 1, and 1 / 100 = 0 gives the year 2000.
  EXPECT_EQ(list[1].id, 1);
  EXPECT_EQ(list[1].year, 2000);
  EXPECT_EQ(list[1].line, 4u);
  EXPECT_EQ(list[2].yyid, "0510");
  EXPECT_EQ(list[2].yy, 5);
  EXPECT_EQ(list[2].year, 2005);
  EXPECT_EQ(list[3].year, 2049);
}

// One case per fault: the list and the line are named.
TEST(TyphoonList, BadListsStopNamingTheLine) {
  struct Case {
    const char* name;
    std::string text;
    int code;
    const char* where;  // expected at the end of the error line
  };
  const std::string h = kHeader;
  const std::string row = y2out_row("0101");
  // Too few fields end in -2, too many in 5010: two rows without the newline between them share
  // one field and make 16 + 16 - 1 = 31. The repeated row is found despite its leading blank
  // because trimmed texts are compared, and that comparison comes before the year check.
  const Case cases[] = {
      {"non-numeric identifier", h + row + y2out_row("01x2"), 2, "ecode=(5010) [{F}, line 3]"},
      {"NaN identifier", h + y2out_row("nan"), 2, "ecode=(5010) [{F}, line 2]"},
      {"1e300 identifier", h + y2out_row("1e300"), 2, "ecode=(5010) [{F}, line 2]"},
      {"identifier of five digits", h + y2out_row("01011"), 2, "ecode=(5010) [{F}, line 2]"},
      {"short row", h + row + "0102,9,1,6\n", 2, "ecode=(-2) [{F}, line 3]"},
      {"cut last line", h + row + row.substr(0, 30), 2, "ecode=(-2) [{F}, line 3]"},
      {"two rows run together", h + row.substr(0, row.size() - 1) + row, 2,
       "ecode=(5010) [{F}, line 2]"},
      {"header missing", row + row, 2, "ecode=(5010) [{F}, line 1]"},
      {"empty file", "", 2, "ecode=(-1) [{F}, line 1]"},
      {"blank file", "\n \n", 2, "ecode=(-1) [{F}, line 1]"},
      {"a year comes back after a later one",
       h + y2out_row("9901") + y2out_row("0101") + y2out_row("9905"), 2, "[{F}, line 4]"},
      {"2001 before 1999", h + y2out_row("0101") + y2out_row("9901"), 2, "[{F}, line 3]"},
      {"a row repeated word for word", h + row + y2out_row("0102") + " " + row, 2,
       "[{F}: the same record as line 2, line 4]"},
      {"no typhoon selected", h, 255,
       "error!! [ERROR lines<=0 in the typhoon list: no typhoon selected in {F}]"},
  };
  TempDir dir;
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / ("list" + std::to_string(k++));
    write_file(path, c.text);
    // Each expected text must hold {F}: without it find returns npos and replace throws.
    std::string where = c.where;
    where.replace(where.find("{F}"), 3, path);
    EXPECT_ENGINE_ERROR(read_typhoon_list(path), c.code, ::testing::EndsWith(where));
  }
  // Not a file: a missing name and a folder.
  std::filesystem::create_directory(dir / "folder");
  // Neither can be opened as a list, so the message ends with the path as passed in and has no
  // line number.
  for (const std::string path : {dir / "missing", dir / "folder"}) {
    EXPECT_ENGINE_ERROR(read_typhoon_list(path), 1, ::testing::EndsWith("[" + path + "]"));
  }
}

}  // namespace
}  // namespace tg::galeground
