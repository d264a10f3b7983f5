// GaleGround run as a program on a small case: station 101 at 35N 135E,
// height 10 m, six listed typhoons in text and binary tracks.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/binary_io.h"
#include "common/testkit/testkit.h"
#include "common/text.h"

namespace {

using tg::testing::engine_path;
using tg::testing::read_file;
using tg::testing::run_program;
using tg::testing::RunResult;
using tg::testing::TempDir;
using tg::testing::write_file;

std::vector<std::string> lines_of(const std::string& text) { return tg::split_lines(text); }

// Turns commas into blanks in its own copy of the line and reads doubles until a token is not a
// number. A time text such as "08/15 12:30" would end the reading at its slash, so callers cut it
// off first. An identifier loses its leading zero: 0105 reads as 105.
std::vector<double> numbers_of(std::string line) {
  for (char& ch : line)
    if (ch == ',') ch = ' ';
  std::istringstream in(line);
  std::vector<double> out;
  for (double v; in >> v;) out.push_back(v);
  return out;
}

// Builds the binary track form: a 40-byte header with the mark BIN at byte 0 and the point count
// at byte 12, then one 40-byte record per point. A record is two 4-byte integers and eight 4-byte
// floats, so every inner vector must hold ten values: month, day, hour, latitude, longitude, pc,
// dp, rm, speed and direction.
std::string binary_track(const std::vector<std::vector<float>>& points) {
  std::string bytes(40 + 40 * points.size(), '\0');
  auto* b = reinterpret_cast<unsigned char*>(bytes.data());
  b[0] = 'B', b[1] = 'I', b[2] = 'N';
  tg::store_le_i32(b + 12, int32_t(points.size()));
  for (std::size_t k = 0; k < points.size(); ++k) {
    unsigned char* q = b + 40 + 40 * k;
    tg::store_le_i32(q, int32_t(points[k][0]));
    tg::store_le_i32(q + 4, int32_t(points[k][1]));
    for (int v = 0; v < 8; ++v) tg::store_le_f32(q + 8 + 4 * v, points[k][2 + v]);
  }
  return bytes;
}

// y2out<sid> as the closest-approach engine writes it, with these typhoons;
// GaleGround takes only their identifiers.
std::string y2out(const std::vector<std::string>& ids) {
  std::string text = " yyid,mm,dd,hh,cn,ce,pc,dp,rm,cc,dir,dx_min,ddp,drm,dcc,           0\n";
  for (std::size_t k = 0; k < ids.size(); ++k) {
    text += ids[k] +
            ", 8,15,12.0, 34.80,135.30, 955.00,  55.00,  50.00, 35.00,  60.00,  35.27,   0.000,   "
            "0.000,   0.000," +
            fmt::format("{:4d}", k + 1) + "\n";
  }
  return text;
}

// A complete case that runs to exit 0 as constructed. The two control groups are kept as text
// until run() writes them, so a test can append or replace keys first. Tests that append a key
// already present rely on its last value being the one that counts.
struct GroundCase {
  TempDir dir;
  std::string general =
      "ObsFilePath = '.\\ObsFileT\\'\t! station history\n"
      "RDSCtPath = '.\\tracks\\'\n"
      "y2outPath = '.\\y2out\\'\n"
      "\n"
      "station_id = 101\t! station\n"
      "is_pause = .false.\n"
      "uni_seed_type = 0\n"
      "is_uni_seed_random = .false.\n"
      "uni_seed = 0\n";
  // With oz at 0 the site height is the station's own 10.0 m.
  std::string vground =
      "Part3_ResultPath = '.\\Result_Part3\\'\n"
      "fitting_year_begin = 2001\n"
      "oz = 0\n"
      "z0 = 0.01\n";

  // The identifiers place two typhoons before fitting_year_begin (1951 and 1999), two in the same
  // year (2001), and one each in 2003 and 2010, which leaves 2002 and 2004 to 2009 as gap years.
  GroundCase() {
    write_file(dir / "case/ObsFileT/101",
               "101,TESTSITE\ntest site\nrem\nrem\n1951,01,01,35,0,135,0,10.0\n");
    write_file(dir / "case/y2out/y2out101",
               y2out({"5101", "9912", "0105", "0107", "0303", "1001"}));
    // The third number of the first line is the point count, here 2. The hour 12.5 of the second
    // point is what gives the time text its 12:30.
    write_file(dir / "case/tracks/y5101.txt",
               "51,1,2,0,0,0,0,0,0\n"
               "8,15,6.0,34.0,134.0,960.0,50.0,60.0,30.0,45.0\n"
               "8,15,12.5,34.8,135.3,955.0,55.0,50.0,35.0,60.0\n");
    write_file(dir / "case/tracks/y9912.dat",
               binary_track({{9, 1, 0.0f, 33.5f, 135.5f, 970, 40, 70, 25, 80},
                             {9, 1, 6.0f, 34.6f, 135.1f, 975, 35, 65, 40, 100}}));
    // Two points mirrored about the station's meridian, at rest: equal winds.
    write_file(
        dir / "case/tracks/y0105.txt",
        "1,5,2,0,0,0,0,0,0\n9,1,0.0,35.0,134.5,950,40,40,0,0\n9,1,6.0,35.0,135.5,950,40,40,0,0\n");
    // The stronger typhoon of 2001: its 36.59 m/s exceeds the 33.02 m/s of 0105, so it supplies
    // the maxima of that year's row.
    write_file(dir / "case/tracks/y0107.dat",
               binary_track({{7, 20, 18.0f, 35.2f, 134.8f, 955, 45, 45, 20, 30}}));
    // dp and rm missing; farther than 500 km; valid.
    write_file(dir / "case/tracks/y0303.txt",
               "3,3,3,0,0,0,0,0,0\n7,3,0.0,30.0,130.0,990.0/\n7,3,6.0,40.0,135.0,960,45,45,20,90\n"
               "7,3,12.0,34.9,135.2,980,30,80,15,120\n");
    write_file(dir / "case/tracks/y1001.txt",
               "10,1,1,0,0,0,0,0,0\n6,10,3.0,35.1,135.1,940,60,30,50,10\n");
    // Puts the result folder in place before the run. results_of() later counts this empty file
    // among the results.
    write_file(dir / "case/Result_Part3/.keep", "");
  }

  // When false, run() leaves out the whole VGround_Parameters group, not just its keys.
  bool with_vground = true;

  // Writes the control file afresh on every call, so a change to general or vground made between
  // two runs of one case takes effect in the second. Results of an earlier run stay in the folder.
  RunResult run() {
    std::string control = "! ground wind\n&General\n" + general + "/\n";
    if (with_vground) control += "\n&VGround_Parameters\n" + vground + "/\n";
    write_file(dir / "case/GaleGround.tvi", control);
    return run_program(engine_path("GaleGround"), {dir / "case/GaleGround.tvi"}, dir.path());
  }
  std::string result(const std::string& relative) {
    return read_file(dir / ("case/Result_Part3/" + relative));
  }
};

// The checker's winds of the valid points (tests/check_ground_winds.py):
// yyid, point, Ug, Ug dir, Us, Us dir, Usn, Usn dir, zgy, distance (km).
struct PointCheck {
  const char* yyid;
  // Counts from 1 over the points of the track, skipped ones included: the one valid point of 0303
  // has index 3.
  int index;
  double ug, ug_dir, us, us_dir, usn, usn_dir, zgy, km;
};
// The order is that of the list and, within a typhoon, of its track; the row checks below match
// rows to entries by position. The two 0105 points share ug, us and zgy but have usn 25.976036 and
// 20.363502, because the varied wind takes a new random deviate for each. A change in the number
// or order of draws therefore shows up in usn while ug and us still agree.
const PointCheck kValid[] = {
    {"5101", 1, 27.997278, 140.789319, 16.453097, 166.314964, 14.956326, 166.816115, 347.091442,
     143.997142},
    {"5101", 2, 33.895970, -129.191941, 24.414657, -106.014042, 22.738753, -106.201348, 88.866892,
     35.268283},
    {"9912", 1, 22.553150, -164.735727, 13.114358, -139.691282, 9.683188, -138.187952, 372.569852,
     172.627761},
    {"9912", 2, 29.589790, -168.426943, 20.642596, -145.344195, 21.336603, -145.266224, 110.056767,
     45.303959},
    {"0105", 1, 33.016452, 90.143395, 22.592519, 115.162503, 25.976036, 115.040907, 125.244794,
     45.638592},
    {"0105", 2, 33.016452, -90.143395, 22.592519, -65.124286, 20.363502, -65.009809, 125.244794,
     45.638592},
    {"0107", 1, 36.591023, 39.345312, 27.089318, 62.514094, 26.855334, 62.487116, 73.960787,
     28.717024},
    {"0303", 3, 13.114380, -121.441065, 10.608049, -102.474888, 7.869007, -104.481247, 40.923529,
     21.370932},
    {"1001", 1, 40.100967, -39.334238, 32.839387, -17.315454, 32.313431, -17.399708, 37.691862,
     14.362036},
};
// The normal deviate is found to 1e-6 by bisection; the checker's Phi
// differs in rounding, so the varied wind may differ in the sixth decimal.
constexpr double kTol = 2e-5;

// Compares a row field by field within kTol, blind to spacing and leading zeros; layout needs a
// separate string check.
void expect_numbers(const std::string& line, const std::vector<double>& expected,
                    const std::string& what) {
  // The sizes must agree before the loop indexes both vectors. A failed ASSERT here leaves this
  // helper alone, and the calling test goes on.
  const std::vector<double> got = numbers_of(line);
  ASSERT_EQ(got.size(), expected.size()) << what << ": " << line;
  for (std::size_t k = 0; k < got.size(); ++k)
    EXPECT_NEAR(got[k], expected[k], kTol) << what << " field " << k;
}

// One run checked through its result files, from the annual maxima down to the single points. The
// expected maxima are entries of kValid, so a wrong row can be traced to the point behind it.
TEST(GaleGroundEngine, HistoricalAnnualMaxima) {
  GroundCase c;
  const RunResult r = c.run();
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("number of typhoons in the list           6"), std::string::npos)
      << r.output;

  // Years 2001 to 2010: rows from the first year not before 2001, zero rows
  // for the years without a typhoon, the last year once.
  const auto anmax = lines_of(c.result("anmaxV/101/anmax_101.txt"));
  // Two title lines and ten years, 2001 to 2010.
  ASSERT_EQ(anmax.size(), 12u);
  EXPECT_EQ(anmax[0], " output from vground5--annual maximum wind speed (gradient and ground)");
  EXPECT_EQ(anmax[1], "  year      grad  grad_dir      surf  surf_dir");
  const std::string zero = "     0.00000     0.00000     0.00000     0.00000     0.00000";
  // Both 2001 typhoons compete here. 0107 wins in each speed: 36.591023 over 33.016452, 27.089318
  // over 22.592519, and 26.855334 over the 25.976036 of the varied wind, which is listed without a
  // direction.
  expect_numbers(anmax[2], {1, 36.591023, 39.345312, 27.089318, 62.514094, 26.855334}, "2001");
  EXPECT_EQ(anmax[3], "   2     " + zero);
  expect_numbers(anmax[4], {3, 13.114380, -121.441065, 10.608049, -102.474888, 7.869007}, "2003");
  // Year y stands at index y + 1, after the two titles: 2004 at 5 and 2009 at 10.
  for (int y = 4; y <= 9; ++y)
    EXPECT_EQ(anmax[std::size_t(y + 1)], "   " + std::to_string(y) + "     " + zero);
  expect_numbers(anmax[11], {10, 40.100967, -39.334238, 32.839387, -17.315454, 32.313431}, "2010");
  // Pins the column layout, which the numeric comparison ignores: the two-digit year is
  // right-aligned in four places and five blanks follow.
  EXPECT_EQ(anmax[11].substr(0, 9), "  10     ");

  // Per typhoon, earlier years included; of equal maxima the later point's
  // direction.
  const auto tymax = lines_of(c.result("anmaxV/101/tymax_101.txt"));
  // Two title lines and six typhoons. Unlike the annual file, this one also lists 5101 and 9912,
  // which lie before fitting_year_begin.
  ASSERT_EQ(tymax.size(), 8u);
  EXPECT_EQ(tymax[1], "  yyid      grad  grad_dir      surf  surf_dir");
  // The second point gives both maxima, 33.895970 over 27.997278 and 24.414657 over 16.453097, so
  // both directions are that point's too.
  expect_numbers(tymax[2], {5101, 33.895970, -129.191941, 24.414657, -106.014042}, "5101");
  expect_numbers(tymax[3], {9912, 29.589790, -168.426943, 20.642596, -145.344195}, "9912");
  expect_numbers(tymax[4], {105, 33.016452, -90.143395, 22.592519, -65.124286}, "0105");
  // Checked as text because the numeric comparison reads 0105 as 105 and would miss a lost zero.
  EXPECT_EQ(tymax[4].substr(0, 5), " 0105");
  expect_numbers(tymax[5], {107, 36.591023, 39.345312, 27.089318, 62.514094}, "0107");
  expect_numbers(tymax[6], {303, 13.114380, -121.441065, 10.608049, -102.474888}, "0303");
  expect_numbers(tymax[7], {1001, 40.100967, -39.334238, 32.839387, -17.315454}, "1001");

  // One row per valid point; the year index counts from 1951, past 1999.
  const auto dir_out = lines_of(c.result("EachTyphoon/101/Ug101_dir_out.txt"));
  ASSERT_EQ(dir_out.size(), 10u);
  EXPECT_EQ(dir_out[0], " yy(j),yyid(j),i,ug,ugdir*r2d,us,usdir*r2d,usn,usdirn*r2d");
  // Parallel to kValid. The index is the year less 1950, so 1999 gives 49, 2001 gives 51 and 2010
  // gives 60; a two-digit year taken as 19xx throughout would break from the fifth entry on.
  const int year_index[] = {1, 1, 49, 49, 51, 51, 51, 53, 60};
  for (std::size_t k = 0; k < 9; ++k) {
    const PointCheck& p = kValid[k];
    // The row ends in four zeros after the six wind values, twelve numbers in all.
    expect_numbers(dir_out[k + 1],
                   {double(year_index[k]), std::stod(p.yyid), p.ug, p.ug_dir, p.us, p.us_dir, p.usn,
                    p.usn_dir, 0, 0, 0, 0},
                   p.yyid);
  }

  // The same points with their track values; the ordinal counts typhoons.
  const auto all = lines_of(c.result("EachTyphoon/101/101_all_typhoon.txt"));
  ASSERT_EQ(all.size(), 10u);
  // Points of one typhoon share its ordinal, so 5101 fills two rows with 1, and 0303 has 5 as the
  // fifth in the list although it adds a single row.
  const int ordinal[] = {1, 1, 2, 2, 3, 3, 4, 5, 6};
  for (std::size_t k = 0; k < 9; ++k) {
    const PointCheck& p = kValid[k];
    // Drops the 11 characters of the time text. What remains is five integers (ordinal,
    // identifier, point, month, day) and fifteen values.
    const std::vector<double> v = numbers_of(all[k + 1].substr(0, all[k + 1].size() - 11));
    ASSERT_EQ(v.size(), 20u) << all[k + 1];
    EXPECT_EQ(v[0], ordinal[k]);
    EXPECT_EQ(v[1], std::stod(p.yyid));
    EXPECT_EQ(v[2], p.index);
    // The offset 5 skips the leading integers, and the second number is the place among the
    // fifteen values: hour 0, latitude 1, longitude 2, Us 3. Here Us comes before Ug, the reverse
    // of the order in Ug101_dir_out.txt.
    EXPECT_NEAR(v[5 + 3], p.us, kTol);
    EXPECT_NEAR(v[5 + 5], p.ug, kTol);
    EXPECT_NEAR(v[5 + 7], p.zgy, kTol);
    // The distance is written in km, although PointWind holds it in metres.
    EXPECT_NEAR(v[5 + 9], p.km, kTol);
    EXPECT_NEAR(v[5 + 13], p.usn, kTol);
  }
  // Row 8 is kValid[7], point 3 of 0303. The integers are padded with blanks to four places, so
  // the identifier appears as 303, without the zero that tymax keeps.
  EXPECT_EQ(all[8].substr(0, 20), "   5, 303,   3,   7,");
  EXPECT_EQ(all[8].substr(all[8].size() - 11), "07/03 12:00");

  // One file per typhoon, with the valid points only.
  const auto t5101 = lines_of(c.result("EachTyphoon/101/101_5101.txt"));
  ASSERT_EQ(t5101.size(), 3u);
  EXPECT_EQ(t5101[0],
            "i,m,d,h,cn(i),ce(i),Us,THETAs,Ug,THETAg,zgy,pc,Distance,Rm,c,dir,Usn,Usdirn,Time");
  // These rows start at the point index; the ordinal and identifier of the all-typhoon file are
  // left out.
  EXPECT_EQ(t5101[2].substr(0, 15), "   2,   8,  15,");
  // The first decimal of hour 12.5 gives the minutes: 5 tenths are 30.
  EXPECT_EQ(t5101[2].substr(t5101[2].size() - 11), "08/15 12:30");
  // Three track points but two lines, the title and point 3: point 1 lacks dp and rm, and point 2
  // lies farther than 500 km away.
  EXPECT_EQ(lines_of(c.result("EachTyphoon/101/101_0303.txt")).size(), 2u);
  for (const char* id : {"9912", "0105", "0107", "1001"})
    EXPECT_TRUE(tg::testing::exists(
        c.dir / ("case/Result_Part3/EachTyphoon/101/101_" + std::string(id) + ".txt")));

  // This log lies beside the control file, outside Part3_ResultPath, and holds nothing but its two
  // header lines after such a run.
  EXPECT_EQ(read_file(c.dir / "case/z1log.txt"),
            " output from vground5--cal_kaku\n   n   kaku1 sodo1(kk)     z12\n");
}

TEST(GaleGroundEngine, SiteHeightAndDisplacement) {
  // OZ > 0 replaces the station height (50 m here); Z0 lowers the site by the
  // displacement 8.55 Z0^0.86 and enters nothing else. OZ 10.4873330482 with
  // Z0 0.05 (displacement 0.6502499) puts the site where the station's 10 m
  // with Z0 0.01 put it, so the winds are those of the first run and only
  // zgy moves, by 0.6502499 - 0.1629169.
  GroundCase c;
  write_file(c.dir / "case/ObsFileT/101",
             "101,TESTSITE\ntest site\nrem\nrem\n1951,01,01,35,0,135,0,50.0\n");
  // Both settings give the same effective height: 10 - 0.1629169 and 10.4873330482 - 0.6502499 are
  // 9.8370831 m. If OZ were ignored, the station's 50 m would give other winds. The text values of
  // fz0 and fadj must be accepted without effect.
  c.vground =
      "Part3_ResultPath = '.\\Result_Part3\\'\nfitting_year_begin = 2001\noz = 10.4873330482\n"
      "z0 = 0.05\nfz0 = 'anything'\nfadj = 'anything'\n";
  const RunResult r = c.run();
  ASSERT_EQ(r.exit_code, 0) << r.output;
  const auto tymax = lines_of(c.result("anmaxV/101/tymax_101.txt"));
  ASSERT_EQ(tymax.size(), 8u);
  expect_numbers(tymax[7], {1001, 40.100967, -39.334238, 32.839387, -17.315454}, "1001");
  const auto all = lines_of(c.result("EachTyphoon/101/101_all_typhoon.txt"));
  ASSERT_EQ(all.size(), 10u);
  const std::vector<double> v = numbers_of(all[9].substr(0, all[9].size() - 11));
  ASSERT_EQ(v.size(), 20u);
  // Index 12 is zgy, five integers plus place 7. The expected value is 37.691862 + 0.487333 =
  // 38.179195.
  EXPECT_NEAR(v[12], kValid[8].zgy - 0.1629169 + 0.6502499, kTol);
}

// One way to spoil a good case. The change may edit the control text or the files on disk, and
// must be made before the run that is to fail.
struct FailureCase {
  const char* name;
  std::function<void(GroundCase&)> change;
  int exit_code;
  const char* text;  // expected in the console output
};

// The exit code tells the kind of stop: 1 for a file or folder that cannot be found or opened, 2
// for input that is damaged or out of range, 255 for a stop with its own message, such as an empty
// list or a wind out of range.
TEST(GaleGroundEngine, Failures) {
  const FailureCase cases[] = {
      {"blank path key names no folder, not the root",
       [](GroundCase& c) { c.general += "RDSCtPath = ''\n"; }, 1, "Cannot find file or folder!!\n"},
      {"missing own group", [](GroundCase& c) { c.with_vground = false; }, 2, "file read error!!"},
      {"misspelt key", [](GroundCase& c) { c.vground += "fitting_year = 1\n"; }, 2,
       "file read error!!"},
      {"missing track folder, after the station and list folders",
       [](GroundCase& c) { c.general += "RDSCtPath = 'nowhere'\n"; }, 1, "nowhere/]"},
      {"damaged text track",
       [](GroundCase& c) {
         write_file(c.dir / "case/tracks/y0303.txt", "h\n7,3,0.0,3O.0,130.0,990.0/\n");
       },
       2, "y0303.txt"},
      {"binary track that ends early",
       [](GroundCase& c) {
         // Takes the last float off the second record: 116 bytes are left where the header's count
         // of 2 calls for 120.
         std::string b = read_file(c.dir / "case/tracks/y9912.dat");
         write_file(c.dir / "case/tracks/y9912.dat", b.substr(0, b.size() - 4));
       },
       2, "y9912.dat]"},
      {"track in neither form",
       [](GroundCase& c) { std::remove((c.dir / "case/tracks/y1001.txt").c_str()); }, 1,
       "y1001.dat]"},
      {"list years out of order",
       [](GroundCase& c) {
         write_file(c.dir / "case/y2out/y2out101", y2out({"0303", "0105"}));
       },
       2, "y2out101, line 3]"},
      {"no typhoon selected",
       [](GroundCase& c) { write_file(c.dir / "case/y2out/y2out101", y2out({})); }, 255,
       "error!! [ERROR lines<=0 in the typhoon list: no typhoon selected in ./y2out/y2out101]"},
      {"list cut to nothing", [](GroundCase& c) { write_file(c.dir / "case/y2out/y2out101", ""); },
       2, "file read error!! ecode=(-1) [./y2out/y2out101, line 1]"},
      {"list a folder",
       [](GroundCase& c) {
         // The file has to go first, since a folder cannot be created under a name in use.
         std::remove((c.dir / "case/y2out/y2out101").c_str());
         std::filesystem::create_directory(c.dir / "case/y2out/y2out101");
       },
       1, "Cannot find file or folder!!"},
      {"binary track with a NaN rm",
       [](GroundCase& c) {
         // The eighth value of a point is rm. The same status 5010 is expected for the negative
         // count and the longitude of 1e300 below: values that can be read but not used.
         write_file(c.dir / "case/tracks/y9912.dat",
                    binary_track({{9, 1, 0.0f, 33.5f, 135.5f, 970, 40, std::nanf(""), 25, 80}}));
       },
       2, "ecode=(5010) [./tracks/y9912.dat, point 1]"},
      {"text track with a negative count",
       [](GroundCase& c) {
         write_file(c.dir / "case/tracks/y1001.txt",
                    "10,1,-1,0,0,0,0,0,0\n6,10,3.0,35.1,135.1,940,60,30,50,10\n");
       },
       2, "file read error!! ecode=(5010) [./tracks/y1001.txt, line 1]"},
      {"station longitude 1e300",
       [](GroundCase& c) {
         write_file(c.dir / "case/ObsFileT/101",
                    "101,TESTSITE\ntest site\nrem\nrem\n1951,01,01,35,0,1e300,0,10.0\n");
       },
       2, "ecode=(5010) [./ObsFileT/101, line 5]"},
      {"station record short",
       [](GroundCase& c) {
         // The record ends after the longitude degrees, two fields short. That is status -2,
         // whereas a list with no first line gives -1.
         write_file(c.dir / "case/ObsFileT/101",
                    "101,TESTSITE\ntest site\nrem\nrem\n1951,01,01,35,0,135\n");
       },
       2, "ecode=(-2) [./ObsFileT/101, line 5]"},
      {"Z0 of 0", [](GroundCase& c) { c.vground += "z0 = 0\n"; }, 2, "GaleGround.tvi, key Z0: 0 "},
      {"Z0 negative", [](GroundCase& c) { c.vground += "z0 = -0.05\n"; }, 2,
       "GaleGround.tvi, key Z0: -0.05 "},
      {"Z0 whose displacement reaches the station height",
       [](GroundCase& c) { c.vground += "z0 = 2.0\n"; }, 2,
       "GaleGround.tvi, key Z0: the displacement height 8.55*Z0**0.86 reaches the site height]"},
      {"Z0 whose displacement reaches OZ", [](GroundCase& c) { c.vground += "oz = 5\nz0 = 1.0\n"; },
       2, "GaleGround.tvi, key OZ: the displacement height 8.55*Z0**0.86 reaches the site height]"},
      {"fitting year past the data",
       [](GroundCase& c) { c.vground += "fitting_year_begin = 2011\n"; }, 2,
       "GaleGround.tvi, key FITTING_YEAR_BEGIN: after the last year of ./y2out/y2out101]"},
      {"station south of the equator: the stability terms are no number",
       [](GroundCase& c) {
         write_file(c.dir / "case/ObsFileT/101",
                    "101,SOUTH\ntest site\nrem\nrem\n1951,01,01,-35,0,135,0,10.0\n");
         // Latitude -35 makes the Coriolis term 2 kOmega sin(lat) negative. With one typhoon
         // listed, the stop must name point 1 of this track.
         write_file(c.dir / "case/y2out/y2out101", y2out({"1001"}));
         write_file(c.dir / "case/tracks/y1001.txt",
                    "10,1,1,0,0,0,0,0,0\n6,10,20.0,-35.0,135.0,940,60,40,70,-160\n");
       },
       255, "error!! [ERROR wind out of range (calwv) in ./tracks/y1001.txt, point 1]"},
      {"station not in the history",
       [](GroundCase& c) {
         c.general += "station_id = 102\n";
         // Station 102 gets a valid list, so what is lacking is its history and not its typhoons.
         write_file(c.dir / "case/y2out/y2out102", read_file(c.dir / "case/y2out/y2out101"));
       },
       1, "Cannot find file or folder!!"},
  };
  for (const FailureCase& f : cases) {
    // A fresh case for each entry, so that no change carries over to the next.
    GroundCase c;
    f.change(c);
    const RunResult r = c.run();
    EXPECT_EQ(r.exit_code, f.exit_code) << f.name << "\n" << r.output;
    EXPECT_NE(r.output.find(f.text), std::string::npos) << f.name << "\n" << r.output;
  }
}

// Every result file of a run under the case folder, by path.
std::map<std::string, std::string> results_of(const TempDir& dir) {
  // The keys are full paths that include the temporary folder, so two maps can be compared only
  // when they come from the same case. Comparing them shows a file added, removed or altered.
  std::map<std::string, std::string> files;
  files["z1log.txt"] = read_file(dir / "case/z1log.txt");
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir / "case/Result_Part3")) {
    if (e.is_regular_file()) files[e.path().string()] = read_file(e.path().string());
  }
  return files;
}

// Runs a good case, records its files, spoils the input and runs again in the same folder. Several
// faults sit at the very end of the input, in the last track or the last list row, so a program
// that opened its results before reading everything would already have truncated them.
TEST(GaleGroundEngine, ResultsSurviveAFailedRun) {
  const FailureCase cases[] = {
      {"last listed track damaged",
       [](GroundCase& c) {
         // The point row stops after dp without a slash, which is an error. In y0303.txt the slash
         // after 990.0 ends a short row validly and leaves dp and rm as not given.
         write_file(c.dir / "case/tracks/y1001.txt",
                    "10,1,1,0,0,0,0,0,0\n6,10,3.0,35.1,135.1,940,60\n");
       },
       2, "y1001.txt, line 2]"},
      {"last listed track missing",
       [](GroundCase& c) { std::remove((c.dir / "case/tracks/y1001.txt").c_str()); }, 1,
       "y1001.dat]"},
      {"binary track cut",
       [](GroundCase& c) {
         const std::string b = read_file(c.dir / "case/tracks/y0107.dat");
         write_file(c.dir / "case/tracks/y0107.dat", b.substr(0, b.size() - 4));
       },
       2, "y0107.dat]"},
      {"last list row cut",
       [](GroundCase& c) {
         const std::string list = read_file(c.dir / "case/y2out/y2out101");
         write_file(c.dir / "case/y2out/y2out101", list.substr(0, list.size() - 40));
       },
       2, "y2out101, line 7]"},
      {"no typhoon selected",
       [](GroundCase& c) { write_file(c.dir / "case/y2out/y2out101", y2out({})); }, 255,
       "no typhoon selected"},
      {"station record not a number",
       [](GroundCase& c) {
         write_file(c.dir / "case/ObsFileT/101",
                    "101,TESTSITE\ntest site\nrem\nrem\n1951,01,01,35,0,nan,0,10.0\n");
       },
       2, "ObsFileT/101, line 5]"},
      {"fitting year past the data",
       [](GroundCase& c) { c.vground += "fitting_year_begin = 2011\n"; }, 2,
       "key FITTING_YEAR_BEGIN"},
      // A site height beyond any site, even with a roughness whose
      // displacement it would clear.
      {"OZ of 1e300", [](GroundCase& c) { c.vground += "oz = 1e300\nz0 = 5000\n"; }, 2,
       "GaleGround.tvi, key OZ: 1e+300 is not below 1000 m (0 or less: the station height)]"},
      {"OZ at the limit", [](GroundCase& c) { c.vground += "oz = 1000\n"; }, 2,
       "GaleGround.tvi, key OZ: 1000 is not below 1000 m"},
      {"roughness of 5000 m", [](GroundCase& c) { c.vground += "oz = 999\nz0 = 5000\n"; }, 2,
       "GaleGround.tvi, key Z0: 5000 is not a roughness length above 0 and below 100 m]"},
  };
  for (const FailureCase& f : cases) {
    SCOPED_TRACE(f.name);
    GroundCase c;
    // Without a good first run there would be nothing to preserve. A failure here ends the whole
    // test, not just this case.
    ASSERT_EQ(c.run().exit_code, 0);
    const auto before = results_of(c.dir);
    // Guards against comparing two nearly empty sets. A good run leaves twelve files: z1log.txt,
    // .keep, four station files and six typhoon files.
    ASSERT_GT(before.size(), 10u);
    // A run that exits 0 writes no field it cannot show (asterisks; a
    // title holds single ones) and no value that is not a number.
    for (const auto& [name, text] : before) {
      EXPECT_EQ(text.find("**"), std::string::npos) << name;
      EXPECT_EQ(text.find("nan"), std::string::npos) << name;
      EXPECT_EQ(text.find("inf"), std::string::npos) << name;
    }
    // Applied after the good run; appended keys reach the program because run() writes the control
    // file again.
    f.change(c);
    const RunResult r = c.run();
    EXPECT_EQ(r.exit_code, f.exit_code) << r.output;
    EXPECT_NE(r.output.find(f.text), std::string::npos) << r.output;
    EXPECT_EQ(results_of(c.dir), before);
  }
}

// A listed record without depth and radius is taken, after a warning naming
// the list and the line: the winds come from the track's points, so the
// results are those of the list as it was.
TEST(GaleGroundEngine, RecordWithoutDepthAndRadiusIsTakenWithAWarning) {
  GroundCase c;
  ASSERT_EQ(c.run().exit_code, 0);
  const auto expected = results_of(c.dir);
  std::string list = read_file(c.dir / "case/y2out/y2out101");
  const std::string record = " 955.00,  55.00,  50.00,";
  // The rows share the same values, so the search starts at the identifier 0105 to reach its own
  // row and not the first one.
  const std::size_t third = list.find(record, list.find("0105,"));
  ASSERT_NE(third, std::string::npos);
  // Old and new text are both 24 characters long, so the columns after them do not move.
  list.replace(third, record.size(), " 955.00,   0.00,   0.00,");
  write_file(c.dir / "case/y2out/y2out101", list);
  const RunResult r = c.run();
  ASSERT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("warning: ./y2out/y2out101 line 4: dp 0 and rm 0"), std::string::npos)
      << r.output;
  EXPECT_EQ(results_of(c.dir), expected);
}

}  // namespace
