#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/free_format.h"
#include "common/testkit/testkit.h"
#include "common/text.h"
#include "ctpd/name_texts.h"
#include "ctpd/node_averaging.h"
#include "ctpd/profile_extraction.h"
#include "ctpd/table_lookup.h"
#include "ctpd/testkit/solver_fixture.h"

using namespace tg::ctpd;
using namespace tg::ctpd::testkit;
namespace fs = std::filesystem;

namespace {

// The mesh centre N 35 39 29.1, E 139 44 28.8: a site there has the example
// name of the file layout, sites-270_0-N35d39m29_10s_E139d44m28_80s.tpd.
const dms kCentreLat{35, 39, 29.1f};
const dms kCentreLon{139, 44, 28.8f};

location_spec centre() {
  location_spec c;
  c.lat = kCentreLat;
  c.lon = kCentreLon;
  dms_to_minutes(c.mlat, c.lat);
  dms_to_minutes(c.mlon, c.lon);
  return c;
}

// A site offset from the centre by whole seconds.
site_spec offset_site(float north_seconds, float east_seconds, std::string label = {}) {
  return site_at({35, 39, 29.1f + north_seconds}, {139, 44, 28.8f + east_seconds},
                 std::move(label));
}

// The site's position in the direction's frame, as the extraction places it.
void site_xy(const site_spec& site, float direction, float& x, float& y) {
  double mlat = 0, mlon = 0;
  dms_to_minutes(mlat, site.location.lat);
  dms_to_minutes(mlon, site.location.lon);
  const location_spec c = centre();
  lonlat_to_wind_xy(c.mlon, c.mlat, mlon, mlat, x, y, direction);
}

// Nodes along x: -300, -200, 0, 200, 300; along y: -200, -150, 0, 200, 300
// (the centre on a node); levels 0, 2.5, 7.5, 15, 20 above a sloping terrain.
solver_fixture small_fixture() {
  solver_fixture f;
  f.x_vertices = {-300, -100, 100, 300};
  f.y_vertices = {-200, -100, 100, 300};
  f.level_heights = {0, 5, 10, 20};
  f.ground = 40;
  f.slope_x = 0.02;
  f.slope_y = -0.01;
  return f;
}

struct read_profile {
  int levels = 0;
  std::string header;
  std::vector<std::vector<double>> rows;
  std::string text;
};

read_profile read_tpd(const std::string& path) {
  read_profile r;
  bool ok = false;
  r.text = tg::testing::read_file(path, &ok);
  EXPECT_TRUE(ok) << path;
  const std::vector<std::string> lines = tg::split_lines(r.text);
  if (lines.size() < 2) return r;
  EXPECT_TRUE(tg::parse_int32(tg::trim(lines[0]), r.levels)) << lines[0];
  r.header = lines[1];
  for (std::size_t l = 2; l < lines.size(); ++l) {
    EXPECT_EQ(lines[l].size(), 128u) << l;
    std::vector<double> row;
    for (std::size_t c = 0; c + 16 <= lines[l].size(); c += 16) {
      double v = 0;
      EXPECT_TRUE(tg::parse_double(tg::trim(lines[l].substr(c, 16)), v)) << lines[l];
      row.push_back(v);
    }
    r.rows.push_back(row);
  }
  return r;
}

// The written profile equals the closed form at (x, y), each value to float
// rounding of the terms that make it.
void expect_profile(const std::string& path, const solver_fixture& f, float x, float y) {
  const read_profile got = read_tpd(path);
  const expected_profile want = profile_at(f, x, y);
  ASSERT_EQ(got.levels, f.nz());
  EXPECT_EQ(got.header, " z_agl u v w p tke ted z_asl");
  ASSERT_EQ(got.rows.size(), std::size_t(f.nz()));
  EXPECT_EQ(got.text.find('\r'), std::string::npos);
  const std::vector<double>* columns[] = {&want.z_agl, &want.u,   &want.v,   &want.w,
                                          &want.p,     &want.tke, &want.ted, &want.z_asl};
  const double magnitude[] = {100, 20, 5, 1, 1.1e5, 3, 0.1, 100};  // of each column's terms
  for (std::size_t k = 0; k < got.rows.size(); ++k)
    for (std::size_t c = 0; c < 8; ++c)
      EXPECT_NEAR(got.rows[k][c], (*columns[c])[k], 2e-6 * magnitude[c])
          << "level " << k + 1 << " column " << c + 1 << " of " << path;
  EXPECT_EQ(got.rows[0][0], 0.0);  // z_agl of the ground level
}

std::string tpd_path(const tg::testing::TempDir& dir, const std::string& tag, const site_spec& s) {
  return dir.path() + tpd_file_name(tag, s.location);
}

TEST(SiteProfileFile, NamesFollowPositionAndDirectionTag) {
  struct Case {
    float direction;
    dms lat, lon;
    const char* name;
  } cases[] = {
      // The layout's example name.
      {270, kCentreLat, kCentreLon, "sites-270_0-N35d39m29_10s_E139d44m28_80s.tpd"},
      // 0 and 360 name two sets of files; 11.25 rounds to 011_3.
      {0, kCentreLat, kCentreLon, "sites-000_0-N35d39m29_10s_E139d44m28_80s.tpd"},
      {360, kCentreLat, kCentreLon, "sites-360_0-N35d39m29_10s_E139d44m28_80s.tpd"},
      {11.25f, kCentreLat, kCentreLon, "sites-011_3-N35d39m29_10s_E139d44m28_80s.tpd"},
      // Negative totals: south and west.
      {22.5f, {-1, -2, -3.456f}, {-10, 0, 0}, "sites-022_5-S01d02m03_46s_W010d00m00_00s.tpd"},
  };
  for (const Case& k : cases) {
    location_spec at;
    at.lat = k.lat;
    at.lon = k.lon;
    EXPECT_EQ(tpd_file_name(direction_tag(k.direction), at), k.name);
  }
}

TEST(ProfileExtraction, AnalyticProfilesAtNodeCellAndFirstNodeLines) {
  struct Case {
    const char* what;
    float direction;
    float north, east;      // seconds from the centre
    bool first_x, first_y;  // move the first vertex line onto the site
  } cases[] = {
      {"on a node", 270, 0, 0, false, false},
      {"inside a cell", 270, 2, 3, false, false},
      {"inside a cell, direction 22.5", 22.5f, -4, 5, false, false},
      {"on the first x node line", 270, 1, -9, true, false},
      {"on the first y node line", 270, -8, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tg::testing::TempDir dir;
    std::vector<site_spec> sites{offset_site(c.north, c.east, "A")};
    float x = 0, y = 0;
    site_xy(sites[0], c.direction, x, y);
    solver_fixture f = small_fixture();
    // The first node equals the first vertex exactly, so the site lies on it.
    if (c.first_x) f.x_vertices.front() = double(x);
    if (c.first_y) f.y_vertices.front() = double(y);
    const std::string tag = direction_tag(c.direction);
    write_solver_folder(dir.path(), tag, f);
    extract_site_profiles(dir.path(), "", sites, c.direction, centre());
    expect_profile(tpd_path(dir, tag, sites[0]), f, x, y);
    EXPECT_NEAR(sites[0].location.mlat, 35 * 60 + 39 + (29.1 + c.north) / 60, 2.5e-4)
        << "the site's minutes are set (computed in float: one ulp is 2.4e-4 here)";
    if (c.north == 0 && c.east == 0) {
      EXPECT_EQ(x, 0);
      EXPECT_EQ(y, 0);
      EXPECT_TRUE(fs::exists(dir / "sites-270_0-N35d39m29_10s_E139d44m28_80s.tpd"));
    }
  }
}

TEST(ProfileExtraction, ManySitesOneReadAndSharedPositions) {
  // Two sites at one position share one file; the other sites each get theirs.
  tg::testing::TempDir dir;
  const solver_fixture f = small_fixture();
  write_solver_folder(dir.path(), "270_0", f);
  std::vector<site_spec> sites{offset_site(1, 1, "A"), offset_site(1, 1, "B"),
                               offset_site(-3, 6, "C"), offset_site(5, -5, "D")};
  extract_site_profiles(dir.path(), "", sites, 270, centre());
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path()))
    files += e.path().extension() == ".tpd" ? 1 : 0;
  EXPECT_EQ(files, 3);
  for (const site_spec& s : sites) {
    float x = 0, y = 0;
    site_xy(s, 270, x, y);
    expect_profile(tpd_path(dir, "270_0", s), f, x, y);
  }
}

TEST(ProfileExtraction, ValuesBehindARecordsLeadingValuesAreSkipped) {
  tg::testing::TempDir dir;
  solver_fixture f = small_fixture();
  f.padding = 3;
  write_solver_folder(dir.path(), "270_0", f);
  std::vector<site_spec> sites{offset_site(2, 3)};
  extract_site_profiles(dir.path(), "", sites, 270, centre());
  float x = 0, y = 0;
  site_xy(sites[0], 270, x, y);
  expect_profile(tpd_path(dir, "270_0", sites[0]), f, x, y);
}

TEST(ProfileExtraction, FindTpdFilesNeedsEverySitesFile) {
  tg::testing::TempDir dir;
  const std::vector<std::string> tags{"000_0", "090_0", "180_0"};
  const std::vector<site_spec> sites{offset_site(1, 1), offset_site(-2, 3)};
  // Direction 000_0 complete, 090_0 missing the second site's file, 180_0 none.
  for (const site_spec& s : sites) tg::testing::write_file(tpd_path(dir, "000_0", s), "1\n");
  tg::testing::write_file(tpd_path(dir, "090_0", sites[0]), "1\n");
  EXPECT_EQ(find_tpd_files(dir.path(), "", sites, tags), (std::vector<bool>{true, false, false}));
  // An empty list needs no file: every direction is complete.
  EXPECT_EQ(find_tpd_files(dir.path(), "", {}, tags), (std::vector<bool>{true, true, true}));
  // The folder text loses its trailing blanks; names are found without regard to case.
  fs::rename(tpd_path(dir, "090_0", sites[0]),
             dir.path() + "SITES-090_0-" +
                 format_latlon_dms(sites[1].location.lat, sites[1].location.lon) + ".TPD");
  EXPECT_EQ(find_tpd_files(dir.path() + "   ", "", sites, tags),
            (std::vector<bool>{true, false, false}));
  tg::testing::write_file(tpd_path(dir, "090_0", sites[0]), "1\n");
  EXPECT_EQ(find_tpd_files(dir.path(), "", sites, tags), (std::vector<bool>{true, true, false}));
}

TEST(ProfileExtraction, ExtractionRewritesEverySitesFileOfTheDirection) {
  // One site's file exists (stale), another's is missing: both are written.
  tg::testing::TempDir dir;
  const solver_fixture f = small_fixture();
  write_solver_folder(dir.path(), "270_0", f);
  std::vector<site_spec> sites{offset_site(1, 1), offset_site(-2, 3)};
  tg::testing::write_file(tpd_path(dir, "270_0", sites[0]), "stale\n");
  const std::vector<std::string> tags{"270_0"};
  ASSERT_EQ(find_tpd_files(dir.path(), "", sites, tags), std::vector<bool>{false});
  extract_site_profiles(dir.path(), "", sites, 270, centre());
  EXPECT_EQ(find_tpd_files(dir.path(), "", sites, tags), std::vector<bool>{true});
  for (const site_spec& s : sites) {
    float x = 0, y = 0;
    site_xy(s, 270, x, y);
    expect_profile(tpd_path(dir, "270_0", s), f, x, y);
  }
  // Written under a temporary name and renamed: nothing else is left behind.
  int others = 0;
  for (const auto& e : fs::directory_iterator(dir.path()))
    others += e.path().extension() == ".tmp" ? 1 : 0;
  EXPECT_EQ(others, 0);
}

// Byte surgery on a written solver file.
void truncate_to(const std::string& path, std::uintmax_t size) { fs::resize_file(path, size); }
void truncate_by(const std::string& path, std::uintmax_t bytes) {
  fs::resize_file(path, fs::file_size(path) - bytes);
}
void patch_i32(const std::string& path, std::streamoff offset, int32_t value) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset);
  const unsigned char b[4] = {
      static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
      static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  f.write(reinterpret_cast<const char*>(b), 4);
}

// Record offsets in both .tuf files: record 1 at 0 (count 4, one value,
// count 4: 12 bytes), record 2 at 12 (values at 16, 20, 24; 20 bytes), the
// first array record at 32, its payload at 36.
const std::string kMesh = "log-meshnumber", kInfo = "restart-270_0-restart.info",
                  kGrid = "restart-270_0-xyz.tuf", kField = "restart-270_0-vpkeout_00100.tuf";
constexpr int64_t kVertices = 4 * 4 * 4;  // small_fixture: 5 x 5 x 5 nodes

// A folder made from small_fixture, changed before or after writing, and the
// exit code and file name that the extraction must end with.
struct FailureCase {
  const char* what;
  int code;
  const char* file;  // named in the message
  std::function<void(solver_fixture& f)> before;
  std::function<void(const std::string& dir)> after;
  std::vector<site_spec> sites;
};

void expect_failures(std::span<const FailureCase> cases) {
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    tg::testing::TempDir dir;
    solver_fixture f = small_fixture();
    if (c.before) c.before(f);
    write_solver_folder(dir.path(), "270_0", f);
    if (c.after) c.after(dir.path());
    std::vector<site_spec> sites = c.sites.empty() ? std::vector{offset_site(2, 3)} : c.sites;
    EXPECT_ENGINE_ERROR(extract_site_profiles(dir.path(), "", sites, 270, centre()), c.code,
                        ::testing::HasSubstr(c.file));
    if (c.code < kSiteOutsideX)
      for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".tpd") << "no profile after a failed read";
  }
}

// clang-format off
TEST(ProfileExtraction, EveryFailureEndsWithItsExitCodeNamingTheFile) {
  const FailureCase cases[] = {
      {"no mesh count file", 121, "log-meshnumber", {}, [](auto& d) { fs::remove(d + kMesh); }, {}},
      {"mesh count not a number", 122, "log-meshnumber", {},
       [](auto& d) { tg::testing::write_file(d + kMesh, "5\nfive\n5\n"); }, {}},
      {"no restart information", 123, "restart-270_0-restart.info", {},
       [](auto& d) { fs::remove(d + kInfo); }, {}},
      {"empty restart information", 124, "restart-270_0-restart.info", {},
       [](auto& d) { tg::testing::write_file(d + kInfo, ""); }, {}},
      {"no grid file", 131, "xyz.tuf", {}, [](auto& d) { fs::remove(d + kGrid); }, {}},
      {"grid ends inside record 1", 132, "xyz.tuf", {}, [](auto& d) { truncate_to(d + kGrid, 6); }, {}},
      {"grid code 102", 133, "xyz.tuf", {}, [](auto& d) { patch_i32(d + kGrid, 4, 102); }, {}},
      {"grid ends inside record 2", 134, "xyz.tuf", {}, [](auto& d) { truncate_to(d + kGrid, 22); }, {}},
      {"grid sizes differ", 135, "xyz.tuf", {}, [](auto& d) { patch_i32(d + kGrid, 20, 5); }, {}},
      {"grid ends inside z", 136, "xyz.tuf", {}, [](auto& d) { truncate_by(d + kGrid, 10); }, {}},
      {"no field file", 141, "vpkeout_00100.tuf", {}, [](auto& d) { fs::remove(d + kField); }, {}},
      {"step 7 names a missing field file", 141, "vpkeout_00007.tuf", {},
       [](auto& d) { tg::testing::write_file(d + kInfo, "7\n"); }, {}},
      {"fields end inside record 1", 142, "vpkeout_00100.tuf", {},
       [](auto& d) { truncate_to(d + kField, 3); }, {}},
      {"field code 115", 143, "vpkeout_00100.tuf", [](auto& f) { f.field_code = 115; }, {}, {}},
      {"fields end inside record 2", 144, "vpkeout_00100.tuf", {},
       [](auto& d) { truncate_to(d + kField, 20); }, {}},
      {"field sizes differ", 145, "vpkeout_00100.tuf", {},
       [](auto& d) { patch_i32(d + kField, 16, 4); }, {}},
      {"fields end inside tke", 146, "vpkeout_00100.tuf", {},
       [](auto& d) { truncate_by(d + kField, 4 * 125 + 8 + 40); }, {}},
      {"site east of the mesh", 151, "sites-270_0-N35d39m29_10s_E139d44m58_80s.tpd", {}, {},
       {offset_site(0, 30)}},
      {"site on the last x node line", 151, "sites-270_0", [](auto& f) {
         float x = 0, y = 0;
         site_xy(offset_site(1, 9), 270, x, y);
         f.x_vertices.back() = double(x);
       }, {}, {offset_site(1, 9)}},
      // Nodes 100, -100, -50, 250, 300: the site at x = 150 m lies within the row's ends.
      {"x node row not ascending", 151, "sites-270_0",
       [](auto& f) { f.x_vertices = {100, -300, 200, 300}; }, {}, {offset_site(0, 6)}},
      {"site south of the mesh", 152, "sites-270_0", {}, {}, {offset_site(-30, 0)}},
      {"site on the last y node line", 152, "sites-270_0", [](auto& f) {
         float x = 0, y = 0;
         site_xy(offset_site(8, 1), 270, x, y);
         f.y_vertices.back() = double(y);
       }, {}, {offset_site(8, 1)}},
  };
  expect_failures(cases);
}

TEST(ProfileExtraction, ShortOrMiscountedRecordsStopWithTheirReadCode) {
  const FailureCase cases[] = {
      {"mesh counts end after two lines", 122, "log-meshnumber", {},
       [](auto& d) { tg::testing::write_file(d + kMesh, "5\n5\n"); }, {}},
      {"grid record 2 holds two values", 134, "xyz.tuf", {},
       [](auto& d) { patch_i32(d + kGrid, 12, 8); }, {}},
      {"grid x trailing count differs", 136, "xyz.tuf", {},
       [](auto& d) { patch_i32(d + kGrid, 36 + 4 * kVertices, 12); }, {}},
      // Counts whose arrays would take 32 EB: the record's byte count refuses
      // them before anything is allocated.
      {"grid of 2e9 vertices per axis", 136, "xyz.tuf", {}, [](auto& d) {
         tg::testing::write_file(d + kMesh, "2000000001\n2000000001\n2000000001\n");
         for (int a = 0; a < 3; ++a) patch_i32(d + kGrid, 16 + 4 * a, 2000000000);
       }, {}},
      {"u record shorter than the mesh", 146, "vpkeout_00100.tuf", {},
       [](auto& d) { patch_i32(d + kField, 32, 4); }, {}},
      {"fields end in the last trailing count", 146, "vpkeout_00100.tuf", {},
       [](auto& d) { truncate_by(d + kField, 1); }, {}},
  };
  expect_failures(cases);
}
// clang-format on

TEST(ProfileExtraction, FewerThanTwoNodesStopsWithCode122) {
  const FailureCase cases[] = {
      {"1 node along x",
       122,
       "log-meshnumber",
       {},
       [](auto& d) { tg::testing::write_file(d + kMesh, "1\n5\n5\n"); },
       {}},
      {"0 nodes along z",
       122,
       "log-meshnumber",
       {},
       [](auto& d) { tg::testing::write_file(d + kMesh, "5\n5\n0\n"); },
       {}},
      {"negative count along y",
       122,
       "log-meshnumber",
       {},
       [](auto& d) { tg::testing::write_file(d + kMesh, "5\n-3\n5\n"); },
       {}},
  };
  expect_failures(cases);
}

TEST(ProfileExtraction, SitesWrittenBeforeAPlacementFailureStay) {
  tg::testing::TempDir dir;
  write_solver_folder(dir.path(), "270_0", small_fixture());
  std::vector<site_spec> sites{offset_site(1, 1), offset_site(0, 30), offset_site(-2, 3)};
  EXPECT_ENGINE_ERROR(extract_site_profiles(dir.path(), "", sites, 270, centre()), 151,
                      "outside the mesh along x");
  EXPECT_TRUE(fs::exists(tpd_path(dir, "270_0", sites[0])));
  EXPECT_FALSE(fs::exists(tpd_path(dir, "270_0", sites[2])));
}

TEST(ProfileExtraction, ProfileThatCannotBeCreatedIsErrorStop255) {
  // A folder in the way of the file: the temporary file is removed again and
  // the run ends naming the file.
  tg::testing::TempDir dir;
  write_solver_folder(dir.path(), "270_0", small_fixture());
  std::vector<site_spec> sites{offset_site(1, 1)};
  const std::string target = tpd_path(dir, "270_0", sites[0]);
  fs::create_directory(target);
  EXPECT_ENGINE_ERROR(
      extract_site_profiles(dir.path(), "", sites, 270, centre()), 255,
      ::testing::AllOf(::testing::HasSubstr("error!!"),
                       ::testing::HasSubstr(tpd_file_name("270_0", sites[0].location))));
  EXPECT_FALSE(fs::exists(target + ".tmp"));
}

// A mesh of irregular, non-linear values, large enough that every record
// spans several reads of the extraction's buffer: node x ascends along the
// first vertex row and node y along the first vertex column, and every other
// vertex and node value is noise, so that a value from any other cell, row or
// layer changes the profile.
struct noise_mesh {
  int32_t nx = 48, ny = 40, nz = 40;
  std::vector<float> xv, yv, zv;
  std::array<std::vector<float>, 6> fields;
};

noise_mesh make_noise_mesh() {
  noise_mesh m;
  std::mt19937 random(64);
  std::uniform_real_distribution<float> noise(-5000, 5000), step(20, 80);
  const int64_t vx = m.nx - 1, vy = m.ny - 1, vertices = vx * vy * (m.nz - 1);
  for (std::vector<float>* a : {&m.xv, &m.yv, &m.zv}) {
    a->resize(std::size_t(vertices));
    for (float& v : *a) v = noise(random);
  }
  float x = -1200, y = -1000;
  for (int64_t i = 0; i < vx; ++i, x += step(random)) m.xv[std::size_t(i)] = x;
  for (int64_t j = 0; j < vy; ++j, y += step(random)) m.yv[std::size_t(vx * j)] = y;
  for (std::vector<float>& f : m.fields) {
    f.resize(std::size_t(m.nx) * std::size_t(m.ny) * std::size_t(m.nz));
    for (float& v : f) v = noise(random);
  }
  return m;
}

void write_noise_folder(const std::string& folder, const std::string& tag, const noise_mesh& m) {
  tg::testing::write_file(folder + "log-meshnumber", fmt::format("{}\n{}\n{}\n", m.nx, m.ny, m.nz));
  tg::testing::write_file(folder + "restart-" + tag + "-restart.info", "7\n");
  {
    std::ofstream out(folder + "restart-" + tag + "-xyz.tuf", std::ios::binary);
    const int32_t code[] = {101}, size[] = {m.nx - 1, m.ny - 1, m.nz - 1};
    write_record(out, code);
    write_record(out, size);
    for (const std::vector<float>* a : {&m.xv, &m.yv, &m.zv}) write_record(out, std::span(*a));
  }
  std::ofstream out(folder + "restart-" + tag + "-vpkeout_00007.tuf", std::ios::binary);
  const int32_t code[] = {124}, size[] = {m.nx, m.ny, m.nz};
  write_record(out, code);
  write_record(out, size);
  for (const std::vector<float>& f : m.fields) write_record(out, std::span(f));
}

// The profile file text at (x, y) computed from the whole mesh in memory:
// every node averaged, the cell found by a linear search of the node axes,
// the four node columns blended.
std::string whole_mesh_profile(const noise_mesh& m, float x, float y) {
  const std::size_t nx = std::size_t(m.nx), ny = std::size_t(m.ny), nz = std::size_t(m.nz);
  std::vector<float> xn(nx * ny * nz), yn(xn.size()), zn(xn.size());
  average_vertices_to_nodes(m.xv, m.yv, m.zv, xn, yn, zn, m.nx, m.ny, m.nz);
  std::size_t i = 0, j = 0;
  while (i + 2 < nx && xn[i + 1] <= x) ++i;
  while (j + 2 < ny && yn[nx * (j + 1)] <= y) ++j;
  EXPECT_TRUE(xn[i] <= x && x < xn[i + 1] && yn[nx * j] <= y && y < yn[nx * (j + 1)]);
  const float px = (x - xn[i]) / (xn[i + 1] - xn[i]);
  const float py = (y - yn[nx * j]) / (yn[nx * (j + 1)] - yn[nx * j]);
  const std::size_t c1 = i + nx * j, c2 = c1 + 1, c3 = c1 + 1 + nx, c4 = c1 + nx;
  site_profile p;
  p.resize(nz);
  const std::vector<float>* from[] = {&zn,          &m.fields[0], &m.fields[1], &m.fields[2],
                                      &m.fields[3], &m.fields[4], &m.fields[5]};
  std::vector<float>* to[] = {&p.z_asl, &p.u, &p.v, &p.w, &p.p, &p.tke, &p.ted};
  for (int q = 0; q < 7; ++q)
    for (std::size_t k = 0, o = 0; k < nz; ++k, o += nx * ny) {
      const std::vector<float>& f = *from[q];
      (*to[q])[k] = bilinear_weighted(px, py, f[o + c1], f[o + c2], f[o + c3], f[o + c4]);
    }
  for (std::size_t k = 0; k < nz; ++k) p.z_agl[k] = p.z_asl[k] - p.z_asl[0];
  return format_site_profile(p);
}

// A site near (x, y) in the frame of `direction`, and where it lies exactly.
site_spec site_near(float x, float y, float direction, float& xq, float& yq) {
  const location_spec c = centre();
  double lon = 0, lat = 0;
  wind_xy_to_lonlat(c.mlon, c.mlat, lon, lat, x, y, direction);
  site_spec s;
  minutes_to_dms(lat, s.location.lat);
  minutes_to_dms(lon, s.location.lon);
  site_xy(s, direction, xq, yq);
  return s;
}

TEST(ProfileExtraction, EverySiteTakesTheValuesOfItsOwnCell) {
  // Sites in the first and last cells along both axes, at the centre and in
  // between, two in one cell: each file is byte for byte the whole-mesh
  // profile.
  tg::testing::TempDir dir;
  const noise_mesh m = make_noise_mesh();
  write_noise_folder(dir.path(), "022_5", m);
  const float x_lo = m.xv.front(), x_hi = m.xv[std::size_t(m.nx - 2)];
  const float y_lo = m.yv.front(), y_hi = m.yv[std::size_t((m.nx - 1) * (m.ny - 2))];
  std::vector<site_spec> sites;
  std::vector<std::pair<float, float>> at;
  for (const float fx : {0.002f, 0.31f, 0.5f, 0.5004f, 0.998f})
    for (const float fy : {0.002f, 0.47f, 0.83f, 0.998f}) {
      float xq = 0, yq = 0;
      sites.push_back(
          site_near(x_lo + fx * (x_hi - x_lo), y_lo + fy * (y_hi - y_lo), 22.5f, xq, yq));
      at.emplace_back(xq, yq);
    }
  extract_site_profiles(dir.path(), "", sites, 22.5f, centre());
  for (std::size_t s = 0; s < sites.size(); ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(tg::testing::read_file(tpd_path(dir, "022_5", sites[s])),
              whole_mesh_profile(m, at[s].first, at[s].second));
  }
}

TEST(ProfileExtraction, LaterListsWriteFromTheReadOfTheFirst) {
  // The reference list reads the direction; the prediction list is written
  // from that read after the solver files are gone, its failure in its place:
  // the sites before it written, those after it not. A direction the first
  // list did not read is read for the second.
  tg::testing::TempDir dir;
  const solver_fixture f = small_fixture();
  write_solver_folder(dir.path(), "270_0", f);
  std::vector<site_spec> reference{offset_site(1, 1, "R")};
  std::vector<site_spec> prediction{offset_site(2, 3, "A"), offset_site(0, 30, "out"),
                                    offset_site(-3, 6, "B")};
  profile_extractor extractor(dir.path(), "", centre(), {reference, prediction});
  extractor.extract(0, 270);
  for (const char* name : {"restart-270_0-xyz.tuf", "restart-270_0-vpkeout_00100.tuf"})
    fs::remove(dir / name);
  EXPECT_ENGINE_ERROR(extractor.extract(1, 270), kSiteOutsideX,
                      ::testing::HasSubstr(tpd_file_name("270_0", prediction[1].location)));
  for (const site_spec* s : {&reference[0], &prediction[0]}) {
    float x = 0, y = 0;
    site_xy(*s, 270, x, y);
    expect_profile(tpd_path(dir, "270_0", *s), f, x, y);
  }
  EXPECT_NE(prediction[1].location.mlat, 0) << "the failing site is placed";
  EXPECT_FALSE(fs::exists(tpd_path(dir, "270_0", prediction[2])));
  EXPECT_ENGINE_ERROR(extractor.extract(1, 90), kRestartInfoMissing, ::testing::HasSubstr("090_0"));
}

}  // namespace
