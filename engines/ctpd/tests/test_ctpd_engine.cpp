// The comparison engine run as a child process (standard input /dev/null):
// the control file as the comparison tool writes it on a basic folder whose
// profiles have known speed-ups and deflections, mode 0 with one reference
// file, the start without an argument, and the error stops.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "ctpd/coordinates.h"
#include "ctpd/name_texts.h"
#include "ctpd/site_profile_file.h"
#include "ctpd/testkit/solver_fixture.h"
#include "timeseries/tsremap/series_correction.h"

namespace tg::ctpd {
namespace {

using tg::testing::read_file;
using tg::testing::run_program;
using tg::testing::source_path;
using tg::testing::TempDir;
using tg::testing::write_file;

// The number of direction slots. The tags, the control texts and the 90 degree steps in the
// expected rows are written for four, so they have to change with it.
constexpr int N = 4;
constexpr double kDeg = std::numbers::pi / 180.0;
// The profile names in the basic folder are made from these positions, so they must agree with the
// sites in testdata/CompareTPD.tvi, or the engine would not find the profiles.
const dms kRefLat{35, 41, 22.5f}, kRefLon{139, 45, 5.25f};
const dms kA1Lat{35, 42, 0}, kA1Lon{139, 46, 30.5f};
const dms kS2Lat{35, 40, 10}, kS2Lon{139, 44, 0};

// A site's flow per slot: speed-up r against the reference speed 10,
// inflow angle theta (degrees) and turbulent kinetic energy k, the same at
// every level.
struct site_flow {
  std::array<double, N> r, theta, k;
};
// The inflow angle is the same in all four slots, which the expected rows rely on: each reference
// flow blows 9 degrees short of its nominal direction, giving a pair weight of 9 / 90 = 0.1.
const site_flow kReference{{1, 1, 1, 1}, {9, 9, 9, 9}, {0.4, 0.4, 0.4, 0.4}};
const site_flow kSiteA{{1.2, 0.8, 1.05, 0.95}, {5, -8, 12, 0}, {0.5, 0.6, 0.7, 0.8}};
const site_flow kSite2{{0.9, 1.1, 1.3, 1.0}, {0, 0, -3, 4}, {0.3, 0.3, 0.9, 0.2}};

// Writes levels at 0, 10 and 20 m with one and the same flow, so interpolating to the 10 m
// extraction height changes nothing. u lies along the nominal wind and v across it: slot 0 of site
// A has speed 12 at 5 degrees, so u = 12 cos 5 and v = 12 sin 5.
std::string profile_text(const site_flow& f, int slot) {
  site_profile p;
  p.resize(3);
  for (std::size_t l = 0; l < 3; ++l) {
    p.z_agl[l] = float(10 * l);
    p.z_asl[l] = float(50 + 10 * l);
    p.u[l] = float(10 * f.r[slot] * std::cos(f.theta[slot] * kDeg));
    p.v[l] = float(10 * f.r[slot] * std::sin(f.theta[slot] * kDeg));
    p.tke[l] = float(f.k[slot]);
  }
  return format_site_profile(p);
}

location_spec at(const dms& lat, const dms& lon) {
  location_spec l;
  l.lat = lat;
  l.lon = lon;
  return l;
}

// Error tests edit this text by exact match, for example on "90.0," and "N_WIND_DIRECTION = 4", so
// its spelling and spacing matter to them.
const char* const kCaseFile =
    "&NML_CASEFILE\n PROJECT_NAME = 'test'\n CENT_LON = 139 45 0\n CENT_LAT = 35 41 0\n"
    " N_WIND_DIRECTION = 4\n WIND_DIRECTION_ANGLE = 0.0, 90.0, 180.0, 270.0\n/\n";

// The basic folder with every profile present, and the control file as the
// tool writes it.
void write_basic_case(const TempDir& dir, bool deflection = true) {
  write_file(dir / "basic/talven.tvi", kCaseFile);
  // A slot's tag is its nominal direction with an underscore for the decimal point, and its place
  // here is the slot index into the site_flow arrays.
  const char* const tags[N] = {"000_0", "090_0", "180_0", "270_0"};
  for (int i = 0; i < N; ++i) {
    write_file(dir / ("basic/" + tpd_file_name(tags[i], at(kRefLat, kRefLon))),
               profile_text(kReference, i));
    write_file(dir / ("basic/" + tpd_file_name(tags[i], at(kA1Lat, kA1Lon))),
               profile_text(kSiteA, i));
    write_file(dir / ("basic/" + tpd_file_name(tags[i], at(kS2Lat, kS2Lon))),
               profile_text(kSite2, i));
  }
  std::string control = read_file(source_path("engines/ctpd/testdata/CompareTPD.tvi"));
  if (!deflection) {
    for (const char* key : {"is_df_ref = ", "is_df_pred = "}) {
      // 6 is the length of ".true."; the key is part of the search so that each of the two
      // switches is found separately.
      const std::size_t at = control.find(std::string(key) + ".true.");
      control.replace(at + std::string(key).size(), 6, ".false.");
    }
  }
  write_file(dir / "CompareTPD.tvi", control);
}

// Changes the first occurrence only. A text that is not found fails the test, but the assertion
// returns from this helper alone, so the caller goes on with the file unchanged.
void replace_in(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = read_file(path);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  write_file(path, text);
}

// The child runs inside the temporary folder, so the control file's name and the paths in it are
// relative to that folder.
tg::testing::RunResult run_ctpd(const TempDir& dir, const std::string& control = "CompareTPD.tvi") {
  return run_program(tg::testing::engine_path("CTPD"), {control}, dir.path());
}

// Brings an angle difference into (-180, 180]. fmod keeps the sign, so both ends need a
// correction: 350 becomes -10, -275 becomes 85, and -180 becomes 180.
double fold(double d) {
  d = std::fmod(d, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// The result rows computed independently, in double: every reference slot
// blows at speed 10 from its nominal direction less phi (phi 0 without
// deflection), so nominal direction p lies in the pair (p, p + 1) at weight
// h = phi / 90.
struct expected_row {
  double direction, ratio, change, gust;
};
std::vector<expected_row> expected(const site_flow& f, bool deflection) {
  // Slot 0 stands for the whole reference, so this holds only for a reference with one inflow
  // angle and one speed in all slots. Other references need figures of their own.
  const double phi = deflection ? kReference.theta[0] : 0;
  const double h = phi / 90.0;
  std::vector<expected_row> out;
  for (int p = 0; p < N; ++p) {
    const int q = (p + 1) % N;
    const double nominal = 90.0 * p;
    const double ratio = deflection ? f.r[p] + h * (f.r[q] - f.r[p]) : f.r[p];
    const double d1 = deflection ? nominal - f.theta[p] : nominal;
    const double d2 = deflection ? 90.0 * q - f.theta[q] : 90.0 * q;
    // The fold takes the shorter turn, which matters for the last pair across north: site A goes
    // from 270 to -5, a difference of -275 that folds to 85, giving 270 + 8.5 = 278.5.
    const double predicted = d1 + fold(d2 - d1) * h;
    // The gust coefficient uses the component along the nominal wind, not the speed. u and k are
    // first blended between the two slots and the coefficient is worked out from the blend;
    // blending two finished coefficients would give another number.
    const double u1 = 10 * f.r[p] * std::cos(f.theta[p] * kDeg);
    const double u2 = 10 * f.r[q] * std::cos(f.theta[q] * kDeg);
    const double um = u1 + h * (u2 - u1), km = f.k[p] + h * (f.k[q] - f.k[p]);
    const double gust = 1 + 0.5 * std::log(20.0) * std::sqrt(1.2 * km / (um * um) + 0.01);
    // log(20) is the ratio of 60 s observation time to 3 s evaluation time, and 0.01 is the square
    // of the background intensity 0.1.
    out.push_back({nominal, ratio, fold(predicted - nominal), gust});
  }
  return out;
}

void expect_result(const std::string& path, const std::vector<expected_row>& want) {
  // Read back as the series remapping reads its direction table.
  const std::vector<tsremap::Sector> got = tsremap::read_ratio_file(path);
  // The sizes must agree before the loop, which indexes the rows read by the count of the rows
  // wanted.
  ASSERT_EQ(got.size(), want.size()) << path;
  for (std::size_t p = 0; p < want.size(); ++p) {
    EXPECT_NEAR(got[p].direction, want[p].direction, 1e-5) << path << " row " << p + 1;
    EXPECT_NEAR(got[p].ratio, want[p].ratio, 2e-5) << path << " row " << p + 1;
    // The tolerance is wider than for the ratio because the change comes from float angles of up
    // to 360 degrees, where neighbouring floats are about 3e-5 apart.
    EXPECT_NEAR(got[p].change, want[p].change, 2e-4) << path << " row " << p + 1;
    EXPECT_NEAR(got[p].gust, want[p].gust, 2e-5) << path << " row " << p + 1;
  }
}

TEST(CtpdEngine, BasicSitesMatchAnIndependentCalculation) {
  // With deflection off, each nominal direction takes its own slot at weight 0, so the ratio is
  // the plain one of that slot; with it on, two slots are blended. Both paths run on the same
  // profiles.
  for (const bool deflection : {true, false}) {
    TempDir dir;
    write_basic_case(dir, deflection);
    const auto run = run_ctpd(dir);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_THAT(run.output, ::testing::HasSubstr("Congratulations"));
    // Every profile exists: nothing is extracted, every tag is found.
    EXPECT_THAT(run.output, ::testing::Not(::testing::ContainsRegex("_0 F")));
    EXPECT_THAT(run.output, ::testing::ContainsRegex("270_0 T"));
    // The two sites differ in speed-up, inflow angle and energy, so results swapped between them
    // would not pass.
    expect_result(dir / "extract_A1_result.csv", expected(kSiteA, deflection));
    expect_result(dir / "extract_site2_result.csv", expected(kSite2, deflection));
    for (const char* name : {"extract_reference.dat", "extract_A1_prediction.dat",
                             "extract_A1_progress.dat", "extract_site2_progress.dat"})
      EXPECT_TRUE(tg::testing::exists(dir / name)) << name;
    // The first eight columns come from the profile file and the other eight are derived from it.
    EXPECT_THAT(read_file(dir / "extract_reference.dat"),
                ::testing::StartsWith("         4\nz_agl,u,v,w,p,tke,ted,z_asl,windspeed,"
                                      "winddirection,inflow_to_wd,sigma_u,I_u,I,peakfactor,"
                                      "gust_coef,\n"));
  }
}

TEST(CtpdEngine, OutputNamesAndFolders) {
  struct Case {
    const char* description;
    const char* output_folder;
    const char* result;  // the unlabelled second site's result table
  };
  const Case cases[] = {
      {"", ".\\", "extract_site0002_result.csv"},
      {"run1", ".\\", "run1/extract_site0002_result.csv"},
      {"run1", "", "extract_site0002_result.csv"},  // no output folder: no sub-folder
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_basic_case(dir);
    // Without a label the site's number, padded to four digits, takes its place in the file names.
    replace_in(dir / "CompareTPD.tvi", "'site2'", "''");
    replace_in(dir / "CompareTPD.tvi", "Description = ''",
               std::string("Description = '") + c.description + "'");
    replace_in(dir / "CompareTPD.tvi", "output_folder = '.\\'",
               std::string("output_folder = '") + c.output_folder + "'");
    const auto run = run_ctpd(dir);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(tg::testing::exists(dir / c.result)) << c.description << c.output_folder;
    // The sub-folder appears only when both the output folder and the description are set.
    // Checking that it is absent in the other cases catches a folder made but left unused.
    EXPECT_EQ(tg::testing::exists(dir / "run1"),
              std::string(c.output_folder) == ".\\" && *c.description);
  }
}

// Mode 0 control text: one reference file for every slot.
std::string mode0_control(const std::string& general_extra = {},
                          const std::string& files_extra = {}) {
  // The extras stand last in their group, where a repeated key replaces the earlier value: "
  // dir_num = 361" overrides the dir_num = 4 above it. This lets a test change one setting without
  // a control text of its own.
  return "&NML_GENERAL\n extract_height_ref = 10, extract_height_pred = 10,\n"
         " is_df_ref = .true., is_df_pred = .true., is_pause = .false.\n" +
         general_extra +
         "/\n&NML_TPDFILES\n dir_num = 4, dir_ref_num = 1, dir_pred_num = 4\n"
         " tpd_ref_file(1) = 'ref.tpd'\n"
         " tpd_pred_file = 'p1.tpd', 'p2.tpd', 'p3.tpd', 'p4.tpd'\n" +
         files_extra + "/\n";
}

void write_mode0_case(const TempDir& dir) {
  // Slot 0's profile can serve all four slots because the reference has the same flow in each, so
  // the expected rows of the basic case hold here too.
  write_file(dir / "ref.tpd", profile_text(kReference, 0));
  for (int i = 0; i < N; ++i)
    write_file(dir / ("p" + std::to_string(i + 1) + ".tpd"), profile_text(kSiteA, i));
  write_file(dir / "CompareTPD.tvi", mode0_control());
}

TEST(CtpdEngine, ExplicitFilesWithOneReferenceFileForAllSlots) {
  TempDir dir;
  write_mode0_case(dir);
  const auto run = run_ctpd(dir);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  expect_result(dir / "extract_result.csv", expected(kSiteA, true));
}

TEST(CtpdEngine, WithoutAnArgumentTheProgramFolderIsTheWorkFolder) {
  TempDir dir;
  write_mode0_case(dir);
  // The control file names its profiles by full path; the program runs
  // from a folder of its own.
  std::string control = mode0_control();
  for (const char* name : {"'ref.tpd'", "'p1.tpd'", "'p2.tpd'", "'p3.tpd'", "'p4.tpd'"}) {
    const std::size_t at = control.find(name);
    // Only the opening quote is replaced, by a quote and the folder, so the file name and its
    // closing quote stay in place.
    control.replace(at, 1, "'" + dir.path());
  }
  write_file(dir / "run/CompareTPD.tvi", control);
  std::filesystem::create_directories(dir / "prog");
  // Results go to the folder that holds the program, so a copy is run; the built engine would
  // leave them among the build's own files.
  std::filesystem::copy_file(tg::testing::engine_path("CTPD"), dir / "prog/CTPD");
  const auto run = run_program(dir / "prog/CTPD", {}, dir / "run");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(tg::testing::exists(dir / "prog/extract_result.csv"));
  // The control file is read from the current folder, but nothing is written there.
  EXPECT_FALSE(tg::testing::exists(dir / "run/extract_result.csv"));
}

TEST(CtpdEngine, ErrorStops) {
  struct Case {
    const char* what;
    bool basic;  // the basic-folder case, else mode 0
    std::function<void(const TempDir&)> change;
    int exit_code;
    // A regular expression searched for in the output, hence the doubled backslashes before
    // brackets and parentheses.
    const char* text;
  };
  const std::string ctl = "CompareTPD.tvi";
  // In these cases code 1 goes with a file or folder that cannot be found or opened, 2 with a
  // setting or a text that is refused, and 255 with inconsistent file counts and failed reads or
  // writes. The profiles have eight columns and end at 20 m, so column 9 and height 25 lie just
  // outside them.
  const Case cases[] = {
      {"control file missing", false,
       [](const TempDir& d) { std::filesystem::remove(d / "CompareTPD.tvi"); }, 1, "ini_file:"},
      {"unknown key", false,
       [&](const TempDir& d) { write_file(d / ctl, mode0_control(" colour = 1\n")); }, 2,
       "ini_file:"},
      {"file group before the general group", false,
       [&](const TempDir& d) {
         // Swaps the two groups without changing their text, so that the order alone is at fault.
         const std::string c = mode0_control();
         const std::size_t files = c.find("&NML_TPDFILES");
         write_file(d / ctl, c.substr(files) + c.substr(0, files));
       },
       2, "ini_file:"},
      {"output folder missing", false,
       [&](const TempDir& d) {
         // An output folder named in the control file has to exist, unlike the description's
         // sub-folder, which the engine creates.
         write_file(d / ctl, mode0_control(" output_folder = 'nowhere\\'\n"));
       },
       1, "output_folder:\\[nowhere"},
      {"reference count below the direction count", false,
       [&](const TempDir& d) { write_file(d / ctl, mode0_control({}, " dir_ref_num = 3\n")); }, 255,
       "dir_num is invalid."},
      {"no reference file", false,
       [&](const TempDir& d) {
         // dir_num is set to 0 as well, so that the reference count is not below the direction
         // count, which is the case before this one and has another message.
         write_file(d / ctl, mode0_control({}, " dir_num = 0, dir_ref_num = 0\n"));
       },
       255, "dir_ref_num is invalid."},
      {"no prediction file", false,
       [&](const TempDir& d) {
         write_file(d / ctl, mode0_control({}, " dir_num = 0, dir_pred_num = 0\n"));
       },
       255, "dir_pred_num is invalid."},
      {"more than 360 directions", false,
       [&](const TempDir& d) {
         // Both counts go up together, to one above the limit, so that the stop is about the limit
         // and not about a mismatch between them.
         write_file(d / ctl, mode0_control({}, " dir_num = 361, dir_pred_num = 361\n"));
       },
       2, "ini_file:.*, key dir_num: 361 must lie between 1 and 360"},
      {"reference profile missing", false,
       [](const TempDir& d) { std::filesystem::remove(d / "ref.tpd"); }, 1,
       "tpd_ref_file\\(\\*\\):ref.tpd"},
      {"prediction profile missing", false,
       [](const TempDir& d) { std::filesystem::remove(d / "p3.tpd"); }, 1,
       "tpd_pred_file\\(\\*\\):p3.tpd"},
      {"profile cut short", false,
       [](const TempDir& d) {
         // The count line promises three levels but one row follows.
         write_file(d / "p2.tpd", "3\n z_agl u v w p tke ted z_asl\n0 1 2 3 4 5 6 7\n");
       },
       255, "It failed in reading the \"tpd\" file. p2.tpd"},
      {"column outside the profile", false,
       [&](const TempDir& d) { write_file(d / ctl, mode0_control(" col_k = 9\n")); }, 2,
       "ref.tpd column 9"},
      {"extraction height above the profile", false,
       [&](const TempDir& d) { write_file(d / ctl, mode0_control(" extract_height_pred = 25\n")); },
       2, "p1.tpd height 25"},
      {"result table cannot be opened", false,
       [](const TempDir& d) { std::filesystem::create_directories(d / "extract_result.csv"); }, 1,
       "extract_result.csv"},
      {"result table write fails", false,
       [](const TempDir& d) {
         // On Linux /dev/full opens normally and refuses each write as if the disk were full, so
         // this reaches the failure after the opening, which the case above cannot.
         std::filesystem::create_symlink("/dev/full", d / "extract_result.csv");
       },
       255, "extract_result.csv"},
      {"result prefix that leaves the output folder", false,
       [&](const TempDir& d) {
         write_file(d / ctl, mode0_control(" output_file_header = '../../esc'\n"));
       },
       2, "key output_file_header: '../../esc' holds a folder separator"},
      {"progress prefix naming a folder", false,
       [&](const TempDir& d) {
         write_file(d / ctl, mode0_control(" progress_file_header = '..'\n"));
       },
       2, "key progress_file_header: '..' names a folder"},
      {"no basic folder", true,
       [](const TempDir& d) { replace_in(d / "CompareTPD.tvi", "'basic\\'", "''"); }, 1,
       "basic_folder:\\[\\]"},
      {"case file missing", true,
       [](const TempDir& d) { std::filesystem::remove(d / "basic/talven.tvi"); }, 1, "talven.tvi"},
      {"case group unreadable", true,
       [](const TempDir& d) {
         // Puts an unknown key in front of a known one, inside the group, so the case file is
         // present but its group cannot be read.
         replace_in(d / "basic/talven.tvi", "PROJECT_NAME", "COLOUR = 1\n PROJECT_NAME");
       },
       2, "talven.tvi"},
      {"case angle off its slot", true,
       [](const TempDir& d) { replace_in(d / "basic/talven.tvi", "90.0,", "90.5,"); }, 2,
       "talven.tvi wind_direction_angle\\(2\\)"},
      {"case angles missing", true,
       [](const TempDir& d) {
         // With the whole line gone, the stop names the second angle; the first slot's direction
         // is 0.
         replace_in(d / "basic/talven.tvi", " WIND_DIRECTION_ANGLE = 0.0, 90.0, 180.0, 270.0\n",
                    "");
       },
       2, "talven.tvi wind_direction_angle\\(2\\)"},
      {"no wind direction", true,
       [](const TempDir& d) {
         replace_in(d / "basic/talven.tvi", "N_WIND_DIRECTION = 4", "N_WIND_DIRECTION = 0");
       },
       2, "talven.tvi n_wind_direction"},
      {"over 1000 sites", true,
       [](const TempDir& d) { replace_in(d / "CompareTPD.tvi", "n_site = 2", "n_site = 1001"); }, 2,
       "key n_site: 1001 must lie between 1 and 1000"},
      {"label with a separator", true,
       [](const TempDir& d) { replace_in(d / "CompareTPD.tvi", "'A1'", "'a/b'"); }, 2,
       "prediction_site\\(1\\)%label"},
      {"label over 20 columns", true,
       [](const TempDir& d) {
         // The label has 21 letters, one more than allowed.
         replace_in(d / "CompareTPD.tvi", "'A1'", "'ABCDEFGHIJKLMNOPQRSTU'");
       },
       2, "prediction_site\\(1\\)%label"},
  };
  for (const Case& c : cases) {
    // A folder for each case, so that one case's change cannot reach the next.
    TempDir dir;
    if (c.basic) {
      write_basic_case(dir);
    } else {
      write_mode0_case(dir);
    }
    // The change is made to a complete case that would run through, so the stop can only come from
    // it.
    c.change(dir);
    const auto run = run_ctpd(dir);
    EXPECT_EQ(run.exit_code, c.exit_code) << c.what << "\n" << run.output;
    EXPECT_THAT(run.output, ::testing::ContainsRegex(c.text)) << c.what;
    // The closing message must be missing too, since a run could print its error and still go on
    // to the end.
    EXPECT_THAT(run.output, ::testing::Not(::testing::HasSubstr("Congratulations"))) << c.what;
  }
}

// The basic case with no profile files, and the flow solver's folders of its
// four directions to extract them from; returns their mesh.
static testkit::solver_fixture write_case_to_extract(const TempDir& dir) {
  write_basic_case(dir);
  // Removes the profiles but keeps the control file and the case file, so the engine has to fetch
  // each profile from the solver folders.
  for (const auto& e : std::filesystem::directory_iterator(dir / "basic"))
    if (e.path().extension() == ".tpd") std::filesystem::remove(e.path());
  // The sites lie less than 3 km from the case's centre, so a mesh reaching 5000 m to each side
  // covers them however the wind's frame is turned. Its 13 vertex layers rise to about 32 m, well
  // above the 10 m extraction height.
  testkit::solver_fixture mesh = testkit::uniform_fixture(10, 10, 14, 5000, 5000);
  // A turbulent energy that stays positive at every site: a negative one has
  // no fluctuation (sqrt(1.2 k)) and is refused.
  mesh.fields[4] = {1.5, 0.0001, 0.0001, -0.002};
  // The four directions share one mesh and one set of fields, so a returned fixture describes any
  // of them.
  for (const char* tag : {"000_0", "090_0", "180_0", "270_0"})
    testkit::write_solver_folder(dir / "basic/", tag, mesh);
  return mesh;
}

TEST(CtpdEngine, MissingProfilesAreExtractedOnceARerunFindsThemAll) {
  TempDir dir;
  write_case_to_extract(dir);

  const auto first = run_ctpd(dir);
  ASSERT_EQ(first.exit_code, 0) << first.output;
  // F marks a profile that was not found, which shows that this run had to extract.
  EXPECT_THAT(first.output, ::testing::HasSubstr("000_0 F"));
  const std::string result = read_file(dir / "extract_A1_result.csv");
  // This run works from the profiles that the first one stored.
  const auto again = run_ctpd(dir);
  ASSERT_EQ(again.exit_code, 0) << again.output;
  for (const char* tag : {"000_0", "090_0", "180_0", "270_0"}) {
    // Once for the reference list, once for the prediction sites.
    const std::string found = std::string(tag) + " T\n";
    const std::size_t at = again.output.find(found);
    ASSERT_NE(at, std::string::npos) << tag;
    EXPECT_NE(again.output.find(found, at + 1), std::string::npos) << tag;
  }
  // Byte equality means that a result does not depend on whether its profiles were just extracted
  // or read back; rounding in the stored text must not show.
  EXPECT_EQ(read_file(dir / "extract_A1_result.csv"), result);
}

TEST(CtpdEngine, BackwardReferenceAndLargeDeflectionsAreReported) {
  // The reference flows of slots 2 and 3 run backwards (95.5 then 88
  // degrees: inflow angles -5.5 and 92); site A1 turns slot 3's flow by 120
  // degrees (to 300).
  TempDir dir;
  write_basic_case(dir);
  // A flow direction is the nominal one less the inflow angle: 90 + 5.5 = 95.5 for slot 2 and 180
  // - 92 = 88 for slot 3. The other two stay at -9 and 261, so a single pair turns backwards.
  const site_flow reference{{1, 1, 1, 1}, {9, -5.5, 92, 9}, {0.4, 0.4, 0.4, 0.4}};
  const site_flow a1{{1, 1, 1, 1}, {0, 0, -120, 0}, {0.5, 0.5, 0.5, 0.5}};
  const char* const tags[N] = {"000_0", "090_0", "180_0", "270_0"};
  for (int i = 0; i < N; ++i) {
    write_file(dir / ("basic/" + tpd_file_name(tags[i], at(kRefLat, kRefLon))),
               profile_text(reference, i));
    write_file(dir / ("basic/" + tpd_file_name(tags[i], at(kA1Lat, kA1Lon))), profile_text(a1, i));
  }
  const auto run = run_ctpd(dir);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // Reported once for the run, not per site.
  const std::string backward =
      "warning: the reference flow directions are not monotonic: 1 pair(s) turn backwards, the "
      "first slots 2 (95.50) and 3 (88.00)";
  const std::size_t first = run.output.find(backward);
  ASSERT_NE(first, std::string::npos) << run.output;
  // A second search from just behind the first hit proves that the warning is not repeated.
  EXPECT_EQ(run.output.find(backward, first + 1), std::string::npos);

  // 180 lies only in the pair (3, 4), 88 to 261 degrees, at weight 92 / 173;
  // A1's flow there turns from 300 back to 270: 300 - 30 x 0.5318 = 284.05,
  // 104.05 degrees from 180.
  const std::string large =
      "warning: site A1 direction 180.00: the selected pickup deflects the flow by 104.05 "
      "degrees (more than 90)";
  EXPECT_THAT(run.output, ::testing::HasSubstr(large));
  // The progress table carries the same text on a line of its own, marked with "! ". The result
  // table gets no such line, which the line count below checks.
  EXPECT_THAT(read_file(dir / "extract_A1_progress.dat"),
              ::testing::HasSubstr("\n! " + large + "\n"));

  // The result table keeps its layout: count, header, one line per direction.
  const std::string result = read_file(dir / "extract_A1_result.csv");
  EXPECT_THAT(result, ::testing::StartsWith("         4\nid,winddirection,windspeed,"));
  // Six line ends are the count, the header and four directions; a warning line in the table would
  // make seven.
  EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 6);
  const std::vector<tsremap::Sector> sectors =
      tsremap::read_ratio_file(dir / "extract_A1_result.csv");
  ASSERT_EQ(sectors.size(), 4u);
  EXPECT_NEAR(sectors[2].change, 104.05f, 0.01f);
}

TEST(CtpdEngine, DirectionsWithoutARatioKeepTheirLineAndWarn) {
  // Reference slots that all blow from 45 degrees enclose no nominal
  // direction; a calm reference gives ratios over a speed of 0.
  const site_flow from45{{1, 1, 1, 1}, {0 - 45, 90 - 45, 180 - 45, 270 - 45}, {0.4, 0.4, 0.4, 0.4}};
  const site_flow calm{{0, 0, 0, 0}, {0, 0, 0, 0}, {0.4, 0.4, 0.4, 0.4}};
  for (const site_flow* ref : {&from45, &calm}) {
    TempDir dir;
    write_mode0_case(dir);
    for (int i = 0; i < N; ++i)
      write_file(dir / ("r" + std::to_string(i + 1) + ".tpd"), profile_text(*ref, i));
    // Replaces the control file of the mode 0 case: the count of 1 becomes 4 and the file list
    // overrides the single reference name.
    write_file(dir / "CompareTPD.tvi",
               mode0_control({},
                             " dir_ref_num = 4\n tpd_ref_file = 'r1.tpd', 'r2.tpd', 'r3.tpd', "
                             "'r4.tpd'\n"));
    const auto run = run_ctpd(dir);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // A calm reference still has pairs: its flow directions are the nominal ones, so each
    // direction is enclosed and only the ratio has nothing to divide by.
    const bool enclosed = ref == &calm;
    EXPECT_THAT(run.output,
                ::testing::HasSubstr(enclosed ? "site direction 270.00: reference wind speed 0"
                                              : "site direction 270.00: no pair"));
    // Both references must leave a complete line for slot 4, not drop it, so that the table still
    // has one line per direction.
    const std::string table = read_file(dir / "extract_result.csv");
    const std::string zeros = "   0.00000,   0.00000,   0.00000,   0.00000,   0.00000,";
    // Without a pair the whole line is zero; with a calm reference the
    // direction and the pickup direction stay.
    EXPECT_THAT(table, ::testing::HasSubstr(enclosed ? "  4, 270.00000,   0.00000,   0.00000,"
                                                     : "  4," + zeros + "   0.00000,\n"));
  }
}

// Every file under `root` but the basic folder's solver files (path -> bytes).
std::map<std::string, std::string> tree_files(const std::string& root) {
  // The key is the path relative to the root and the value the file's bytes, so comparing two maps
  // shows a changed, a missing and an added file alike. Folders are not listed, so a new empty one
  // would go unnoticed.
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    if (e.is_regular_file() && e.path().extension() != ".tuf")
      files[std::filesystem::relative(e.path(), root).string()] = read_file(e.path().string());
  return files;
}

std::string with_row(std::string text, std::size_t row, const std::string& line) {
  // Replaces data row `row` (1-based, after the count and column lines).
  std::size_t at = 0;
  for (std::size_t n = 0; n < row + 1; ++n) at = text.find('\n', at) + 1;
  const std::size_t end = text.find('\n', at);
  return text.replace(at, end - at, line);
}

// A second run on damaged input stops with its code, names the file (and the
// line of a profile), and leaves every file of the first run byte for byte,
// without temporary files.
TEST(CtpdEngine, DamagedInputsStopAndLeaveTheEarlierResults) {
  // Each case makes a good run first and then damages one input, so there are earlier results that
  // the failing run could spoil.
  struct Case {
    const char* what;
    bool basic;
    std::function<void(const TempDir&)> damage;
    int exit_code;
    const char* text;
  };
  const std::string ctl = "CompareTPD.tvi";
  // The same text that the mode 0 case writes to p2.tpd, so a damaged version differs from the
  // good file in the damage alone.
  const std::string p2 = profile_text(kSiteA, 1);
  // A whole profile whose turbulent energy is below 0: sqrt(1.2 k) is no number.
  site_profile k_below_0;
  // The heights rise and the values are finite, so the negative energy is the one thing that can
  // be refused.
  k_below_0.resize(3);
  for (std::size_t l = 0; l < 3; ++l) {
    k_below_0.z_agl[l] = float(10 * l);
    k_below_0.u[l] = 10;
    k_below_0.tke[l] = -0.5f;
  }
  const std::string negative_k = format_site_profile(k_below_0);
  // A whole profile whose speed components are finite but whose speed is not:
  // sqrt(u^2 + v^2) overflows a float.
  site_profile huge = k_below_0;
  for (std::size_t l = 0; l < 3; ++l) {
    // 3e38 is still below the largest float, about 3.4e38, so reading the values succeeds; their
    // squares are far beyond it.
    huge.u[l] = huge.v[l] = 3e38f;
    // The copy's negative energy is replaced, or the file would be refused for that before its
    // speed is looked at.
    huge.tke[l] = 0.5f;
  }
  const std::string huge_speed = format_site_profile(huge);
  const Case cases[] = {
      {"observation time 0 (a gust coefficient of -inf)", false,
       [&](const TempDir& d) { write_file(d / ctl, mode0_control(" observation_time = 0\n")); }, 2,
       "ini_file:\\[.*\\], key observation_time: 0 s must be 1 s or more"},
      {"evaluation time longer than the observation time", false,
       [&](const TempDir& d) { write_file(d / ctl, mode0_control(" evaluation_time = 61\n")); }, 2,
       "\\], key evaluation_time: 61 s must lie between 0 and observation_time \\(60 s\\)"},
      {"negative evaluation time", false,
       [&](const TempDir& d) { write_file(d / ctl, mode0_control(" evaluation_time = -3\n")); }, 2,
       "\\], key evaluation_time: -3 s must lie between 0 and observation_time \\(60 s\\)"},
      {"negative background intensity", false,
       [&](const TempDir& d) { write_file(d / ctl, mode0_control(" i_b = -0.5\n")); }, 2,
       "\\], key i_b: -0.5 must be 0 or more"},
      {"more prediction files than the tables hold", false,
       [&](const TempDir& d) { write_file(d / ctl, mode0_control({}, " dir_pred_num = 400\n")); },
       2, "\\], key dir_pred_num: 400 must be 360 or less"},
      {"no direction", false,
       [&](const TempDir& d) { write_file(d / ctl, mode0_control({}, " dir_num = 0\n")); }, 2,
       "\\], key dir_num: 0 must lie between 1 and 360"},
      {"profile value that is no number", false,
       [&](const TempDir& d) { write_file(d / "p2.tpd", with_row(p2, 2, "1 2 x 4 5 6 7 8")); }, 255,
       "p2.tpd, line 4"},
      {"profile row after the level count", false,
       [&](const TempDir& d) { write_file(d / "p2.tpd", p2 + "9 9 9 9 9 9 9 9\n"); }, 255,
       "p2.tpd, line 6"},
      {"profile count far above its rows", false,
       [&](const TempDir& d) { write_file(d / "p2.tpd", "2000000000" + p2.substr(p2.find('\n'))); },
       255, "p2.tpd, line 5"},
      {"negative turbulent energy", false,
       [&](const TempDir& d) { write_file(d / "p2.tpd", negative_k); }, 255,
       "p2.tpd: the turbulent energy is negative, line 3(.|\n)*p2.tpd, line 3"},
      {"two levels at one height", false,
       [&](const TempDir& d) { write_file(d / "p2.tpd", with_row(p2, 3, "10 1 2 3 4 5 6 7")); },
       255,
       "p2.tpd: the height does not rise above the level before it, line 5(.|\n)*p2.tpd, line 5"},
      {"heights falling", false,
       [&](const TempDir& d) { write_file(d / "p2.tpd", with_row(p2, 2, "-5 1 2 3 4 5 6 7")); },
       255, "p2.tpd: the height does not rise above the level before it, line 4"},
      {"profile value that is not finite", false,
       [&](const TempDir& d) { write_file(d / "p2.tpd", with_row(p2, 1, "0 nan 2 3 4 5 6 7")); },
       255, "p2.tpd: a value is not a finite number, line 3(.|\n)*p2.tpd, line 3"},
      {"a speed that is not finite", false,
       [&](const TempDir& d) { write_file(d / "p2.tpd", huge_speed); }, 2,
       "p2.tpd: the quantities at direction 90.00 are not finite"},
      {"no prediction site", true,
       [](const TempDir& d) { replace_in(d / "CompareTPD.tvi", "n_site = 2", "n_site = 0"); }, 2,
       "\\], key n_site: 0 must lie between 1 and 1000"},
      {"the second site's profile damaged (the first site's tables were written before)", true,
       [&](const TempDir& d) {
         // Slot 3 of the second site is damaged while site A1 stays good, so the stop comes after
         // work on A1 is done. The folder must still be as it was, with no half-finished set of
         // tables.
         write_file(d / ("basic/" + tpd_file_name("180_0", at(kS2Lat, kS2Lon))), huge_speed);
       },
       2, "sites-180_0-N35d40m10_00s_E139d44m00_00s.tpd: the quantities at direction 180.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.basic ? write_basic_case(dir) : write_mode0_case(dir);
    // Writes the results that the second run has to leave alone.
    ASSERT_EQ(run_ctpd(dir).exit_code, 0);
    c.damage(dir);
    // Taken after the damage, so that the damaged input itself does not count as a change.
    const auto before = tree_files(dir.path());
    const auto run = run_ctpd(dir);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_THAT(run.output, ::testing::ContainsRegex(c.text));
    EXPECT_THAT(run.output, ::testing::Not(::testing::HasSubstr("Congratulations")));
    EXPECT_EQ(tree_files(dir.path()), before);
  }
}

// A result named like an input, like another result or like a folder is
// refused before anything is written.
TEST(CtpdEngine, OutputNamesClashingWithInputsOrEachOtherAreRefused) {
  struct Case {
    const char* what;
    bool basic;
    std::function<void(const TempDir&)> change;
    std::string control;  // the control file's name
    int exit_code;
    const char* text;
  };
  const Case cases[] = {
      {"a prediction profile named like the result table", false,
       [](const TempDir& d) {
         // The control file writes the name with capitals, so the clash is found only if names are
         // compared without regard to case.
         std::filesystem::rename(d / "p2.tpd", d / "extract_result.csv");
         replace_in(d / "CompareTPD.tvi", "'p2.tpd'", "'Extract_Result.csv'");
       },
       "CompareTPD.tvi", 2,
       "output_file_header = 'extract': .*extract_result.csv is tpd_pred_file\\(2\\)"},
      {"the reference profile named like the reference table", false,
       [](const TempDir& d) {
         // The leading "./" gives the same file another spelling, so comparing the names as text
         // would miss the clash.
         std::filesystem::rename(d / "ref.tpd", d / "extract_reference.dat");
         replace_in(d / "CompareTPD.tvi", "'ref.tpd'", "'./extract_reference.dat'");
       },
       "CompareTPD.tvi", 2, "extract_reference.dat is tpd_ref_file\\(1\\)"},
      {"the control file named like the progress table", false,
       [](const TempDir& d) {
         // The run is given the new name through the case's control field; the other cases use the
         // usual one.
         std::filesystem::rename(d / "CompareTPD.tvi", d / "extract_progress.dat");
       },
       "extract_progress.dat", 2, "extract_progress.dat is the control file"},
      {"two sites whose labels differ in case only", true,
       [](const TempDir& d) { replace_in(d / "CompareTPD.tvi", "'site2'", "'a1'"); },
       "CompareTPD.tvi", 2, "extract_a1_prediction.dat is the result of extract_pred_file_header"},
      {"a folder named like a result table", false,
       [](const TempDir& d) { std::filesystem::create_directories(d / "extract_progress.dat"); },
       "CompareTPD.tvi", 1, "Cannot find file or folder!! \\[.*extract_progress.dat\\]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.basic ? write_basic_case(dir) : write_mode0_case(dir);
    c.change(dir);
    // No earlier run was made, so the folder holds inputs only and any output, even a partial one,
    // would show as a difference.
    const auto before = tree_files(dir.path());
    const auto run = run_ctpd(dir, c.control);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_THAT(run.output, ::testing::ContainsRegex(c.text)) << run.output;
    EXPECT_EQ(tree_files(dir.path()), before);
  }
}

// Data row `row` of a profile text with its value `column` (0-based) set to
// `value` (none: the row unchanged).
std::string row_with(const std::string& text, std::size_t row, std::size_t column,
                     const std::string& value) {
  // The row counts from 1 and the column from 0. The fields are split at blanks and joined by
  // single ones, so the spacing changes while the other values stay, and no line end is returned.
  std::size_t at = 0;
  for (std::size_t n = 0; n < row + 1; ++n) at = text.find('\n', at) + 1;
  std::istringstream fields(text.substr(at, text.find('\n', at) - at));
  std::string out, field;
  for (std::size_t j = 0; fields >> field; ++j)
    out += " " + (j == column && !value.empty() ? value : field);
  return out;
}

// A cached profile that is not whole is extracted again; an extraction whose
// solver fields are not numbers writes no profile at all.
TEST(CtpdEngine, DamagedCachedProfilesAreExtractedAgain) {
  TempDir dir;
  const testkit::solver_fixture mesh = write_case_to_extract(dir);
  testkit::solver_fixture broken = mesh;
  // The constant term of u is not a number, so neither is u at any node.
  broken.fields[0].a = std::nan("");
  // Overwrites one direction's folder; the other three can still be extracted.
  testkit::write_solver_folder(dir / "basic/", "090_0", broken);

  const auto failed = run_ctpd(dir);
  EXPECT_EQ(failed.exit_code, 2) << failed.output;
  EXPECT_THAT(failed.output, ::testing::HasSubstr("not a number"));
  // Looks for any name holding the direction's tag, so a partly written or temporary profile would
  // be caught as well as a finished one.
  for (const auto& e : std::filesystem::directory_iterator(dir / "basic"))
    EXPECT_THAT(e.path().string(), ::testing::Not(::testing::HasSubstr("sites-090_0")));

  // Puts the good fields back, so the next run can complete the set of profiles and results that
  // serves as the reference below.
  testkit::write_solver_folder(dir / "basic/", "090_0", mesh);
  ASSERT_EQ(run_ctpd(dir).exit_code, 0);
  const auto good = tree_files(dir.path());
  const std::string profile = "basic/" + tpd_file_name("180_0", at(kA1Lat, kA1Lon));
  const std::string text = read_file(dir / profile);
  // A stored row is 128 characters and a line end, 129 in all. Taking 40 off the end therefore
  // leaves the last row incomplete, and the 129 characters from the third line on are one whole
  // extra row. Column 1 is the speed component u and column 5 the turbulent energy.
  const std::string damages[] = {
      text.substr(0, text.size() - 40),                                   // cut in its last row
      with_row(text, 3, std::string(128, ' ')),                           // a row blanked
      text + text.substr(text.find('\n', text.find('\n') + 1) + 1, 129),  // a row too many
      "",                                                                 // empty
      with_row(text, 1, row_with(text, 1, 1, "NaN")),                     // a speed not a number
      with_row(text, 2, row_with(text, 1, 0, {})),                        // one height twice
      with_row(text, 2, row_with(text, 2, 5, "-0.01")),                   // a negative energy
  };
  // Each round writes the profile anew from the good text, so the damages do not add up.
  for (const std::string& damaged : damages) {
    write_file(dir / profile, damaged);
    const auto run = run_ctpd(dir);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_THAT(run.output,
                ::testing::HasSubstr("the profile is not whole and was extracted again: basic/" +
                                     tpd_file_name("180_0", at(kA1Lat, kA1Lon))));
    // The solver folders have not changed, so a new extraction must give the stored profile and
    // the results back byte for byte.
    EXPECT_EQ(tree_files(dir.path()), good);
  }

  // Both sites' profiles of one direction damaged: the first site's
  // extraction rewrites the second's as well, which is then read as it is
  // now, not as it was read ahead of the run.
  const std::string second = "basic/" + tpd_file_name("180_0", at(kS2Lat, kS2Lon));
  const std::string second_text = read_file(dir / second);
  // Both files are cut in their last row, which makes each of them a case for extraction by
  // itself.
  write_file(dir / profile, damages[0]);
  write_file(dir / second, second_text.substr(0, second_text.size() - 40));
  const auto run = run_ctpd(dir);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // The message for the second site must be missing: by the time its profile is needed, the first
  // site's extraction has already made it whole.
  EXPECT_THAT(run.output, ::testing::Not(::testing::HasSubstr("extracted again: " + second)));
  EXPECT_EQ(tree_files(dir.path()), good);
}

}  // namespace
}  // namespace tg::ctpd
