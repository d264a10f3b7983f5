// The wind-field dump's control file and the grid of a case's dump settings.
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/chain/wind_field_control_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

TyphoonListEntry Entry(const char* id, int target) {
  TyphoonListEntry e;
  SetTyphoonId(e, id);
  e.Target = target;
  return e;
}

// A case with two target typhoons around one that is left out, a design site
// with a design-wind-speed result and a grid given north-east first.
CaseData DumpCase(const std::string& folder) {
  CaseData c;
  c.TyphoonDb.RDSCt_Path = "/db/tracks/";
  c.TDB_List = {Entry("5101", 1), Entry("6001", 0), Entry("0012", 1)};
  DesignSite s;
  s.SiteName = "SiteA";
  s.dws_result_file = folder + "SiteA.tpk";
  c.Sites.push_back(s);
  c.DumpGrid.Corners[0].Latitude = 36.0;
  c.DumpGrid.Corners[0].Longitude = 140.5;
  c.DumpGrid.Corners[1].Latitude = 35.0;
  c.DumpGrid.Corners[1].Longitude = 139.0;
  c.DumpGrid.d_lat = 0.25;
  c.DumpGrid.d_lon = 0.5;
  c.Height = 10.0;
  c.Z0 = 0.05;
  c.sigma_speed = 2.6;
  return c;
}

// Line by line from the layout: reals at precision 8, the grid as held, the
// target ids numbered 1, 2 and zero-padded (12 -> 0012).
const char* kGolden =
    "! File for configulation of WindTraceField\n"
    "&General\n"
    "ObsFilePath = './ObsFileT/'\t! 地点情報ファイルパス\n"
    "\n"
    "station_id = 101\t! 気象官署ID\n"
    "\n"
    "goi_yy = 2003\n"
    "goi_mm = 3\n"
    "goi_dd = 31\n"
    "\n"
    "is_pause = .false.\t! 実行終了時の一時停止フラグ\n"
    "/\n"
    "\n"
    "&settings\n"
    "typnlist_type = 1\t! 0:'typnlist', 1:'&typhoon_id_list'\n"
    "typhoon_id_num = 2\t! only 'typnlist_type = 1'\n"
    "typnlist = './y2out/y2out101'\n"
    "rdsctfiles = '/db/tracks/y__[YYID]__.txt'\n"
    "dumpfiles = './WindTrace/C___[SID]_____[YYID]__.txt'\t! .txt or .dat\n"
    "dumpfiles_pt = './WindTrace/P___[SID]_____[YYID]__.txt'\t! 1点の時系列データ\n"
    "is_correct_ratio = .true.\t! 風速比による補正\n"
    "ratiofiles = './SiteA.tpk'\n"
    "tecplot_folder = './tecplot/'\n"
    "\n"
    "! grid settings\n"
    "sw_lat = 36.0\n"
    "sw_lon = 140.5\n"
    "ne_lat = 35.0\n"
    "ne_lon = 139.0\n"
    "d_lat = 0.25\n"
    "d_lon = 0.5\n"
    "height = 10.0\n"
    "z0sea10m = 0.05\t! meter\n"
    "\n"
    "sigma_speed = 2.6\t! Matsui's method(default=0.0m/s)\n"
    "sigma_ratio = 0.1\t! Yasui's method(default=0.1(10%))\n"
    "/\n"
    "\n"
    "&typhoon_id_list\n"
    "typnid(1) = 5101\n"
    "typnid(2) = 0012\n"
    "/\n";

TEST(WindTraceControl, GoldenFileAndReadBack) {
  tt::TempDir dir;
  const std::string path = dir / "WindTraceField.tvi";
  ASSERT_TRUE(WriteWindTraceControl(DumpCase(dir.path()), path));
  EXPECT_EQ(tt::read_file(path), kGolden);

  CaseData r;
  r.station_id = 0;
  r.goi_yy = 0;
  const std::vector<RoughnessClass> table = {{"a", 0.1, 0.01}, {"b", 0.15, 0.05}};
  ASSERT_TRUE(ReadWindTraceControl(path, r, table));
  EXPECT_EQ(r.station_id, 101);
  EXPECT_EQ(r.goi_yy, 2003);
  EXPECT_EQ(r.goi_mm, 3);
  EXPECT_EQ(r.goi_dd, 31);
  EXPECT_EQ(r.Height, 10.0);
  EXPECT_EQ(r.Z0, 0.05);
  EXPECT_EQ(r.RoughnessClassIndex, 1);
  EXPECT_EQ(r.RoughnessClassName, "b");
  EXPECT_EQ(r.sigma_speed, 2.6);
  EXPECT_EQ(r.sigma_ratio, 0.1);
  // The corners come back in order: 35-36 by 0.25 gives 5 rows, 139-140.5
  // by 0.5 gives 4 columns.
  const CoordinateFrame& g = r.DumpGrid;
  EXPECT_EQ(g.Corners[0].Latitude, 35.0);
  EXPECT_EQ(g.Corners[0].Longitude, 139.0);
  EXPECT_EQ(g.Corners[1].Latitude, 36.0);
  EXPECT_EQ(g.Corners[1].Longitude, 140.5);
  EXPECT_EQ(g.CountLat, 5);
  EXPECT_EQ(g.CountLon, 4);
  ASSERT_EQ(r.DumpGridPoints.size(), 20u);
  EXPECT_EQ(r.DumpGridPoints[1].Longitude, 139.5);  // longitude inner
  EXPECT_EQ(r.DumpGridPoints[4].Latitude, 35.25);
  EXPECT_EQ(r.DumpGridPoints[19].Latitude, 36.0);
  EXPECT_EQ(r.DumpGridPoints[19].Longitude, 140.5);
  // The south-west corner's degree split: 139 degrees 0 minutes.
  EXPECT_EQ(g.Corners[0].LonDeg, 139.0);
  EXPECT_EQ(g.Corners[1].LatDeg, 36.0);
}

TEST(WindTraceControl, NoTargetWritesAnEmptyIdList) {
  tt::TempDir dir;
  CaseData c;
  c.TDB_List = {Entry("5101", 0)};
  ASSERT_TRUE(WriteWindTraceControl(c, dir / "w.tvi"));
  const std::string text = tt::read_file(dir / "w.tvi");
  EXPECT_NE(text.find("typhoon_id_num = 0\t"), std::string::npos);
  EXPECT_NE(text.find("ratiofiles = ''\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 20), "\n&typhoon_id_list\n/\n");
}

// Grids read from a file: rows = RoundToInt(extent / step) + 1, the last row
// may pass the north-east corner; a step not above 0 becomes 1.0.
TEST(WindTraceControl, GridCounts) {
  struct Row {
    const char* settings;
    int countLat, countLon;
    double lastLatitude;
  };
  const Row rows[] = {
      {"sw_lat = 30.0\nne_lat = 31.0\nd_lat = 0.25\n", 5, 1, 31.0},
      {"sw_lat = 30.0\nne_lat = 31.1\nd_lat = 0.25\n", 6, 1, 31.25},
      {"sw_lat = 31.0\nne_lat = 30.0\nd_lat = 0.5\n", 3, 1, 31.0},  // swapped into order
      {"sw_lat = 30.0\nne_lat = 32.0\nd_lat = 0\n", 3, 1, 32.0},    // step 1.0
      {"sw_lon = 130.0\nne_lon = 131.0\nd_lon = -2\n", 1, 2, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.settings);
    tt::TempDir dir;
    tt::write_file(dir / "w.tvi", std::string("&settings\n") + row.settings + "/\n");
    CaseData c;
    ASSERT_TRUE(ReadWindTraceControl(dir / "w.tvi", c, {}));
    EXPECT_EQ(c.DumpGrid.CountLat, row.countLat);
    EXPECT_EQ(c.DumpGrid.CountLon, row.countLon);
    ASSERT_FALSE(c.DumpGridPoints.empty());
    EXPECT_DOUBLE_EQ(c.DumpGridPoints.back().Latitude, row.lastLatitude);
  }
}

// A corner that is not a finite number is damage, refused at its line with
// nothing read; a grid of finite bounds that is too large is refused after
// every other value is read.
TEST(WindTraceControl, GridOfNonFiniteBoundsOrTooManyPointsIsRefused) {
  struct Row {
    const char* settings;
    int64_t line;  // of the value refused; 0: the grid
    const char* detail;
  } rows[] = {
      {"sw_lat = nan\nne_lat = 31.0\n", 2, "sw_lat = nan is not a number"},
      {"sw_lat = 0\nne_lat = inf\n", 3, "ne_lat = inf is not a number"},
      {"sw_lat = 0\nne_lat = 1e300\nd_lat = 1e-300\n", 0, "is not a grid"},
      {"sw_lat = 0\nne_lat = 10\nd_lat = 0.001\nsw_lon = 0\nne_lon = 10\nd_lon = 0.001\n", 0,
       "is not a grid"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.settings);
    tt::TempDir dir;
    tt::write_file(dir / "w.tvi", std::string("&settings\n") + row.settings + "height = 12.5\n/\n");
    CaseData c;
    std::optional<tg::Error> error;
    EXPECT_FALSE(ReadWindTraceControl(dir / "w.tvi", c, {}, &error));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), tg::kErrorRead);
    EXPECT_EQ(error->line(), row.line);
    EXPECT_NE(std::string(error->what()).find(row.detail), std::string::npos) << error->what();
    EXPECT_TRUE(c.DumpGridPoints.empty());
    if (row.line == 0) EXPECT_EQ(c.Height, 12.5);  // the rest is read
  }
}

TEST(WindTraceControl, WriterRefusals) {
  tt::TempDir dir;
  struct Row {
    const char* name;
    void (*edit)(CaseData&);
  };
  const Row rows[] = {
      {"station", [](CaseData& c) { c.station_id = 5; }},
      {"z0 zero", [](CaseData& c) { c.Z0 = 0.0; }},
      {"z0 written as 0.0", [](CaseData& c) { c.Z0 = 4e-8; }},
      {"z0 infinite", [](CaseData& c) { c.Z0 = std::numeric_limits<double>::infinity(); }},
      {"one corner", [](CaseData& c) { c.DumpGrid.Corners.resize(1); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CaseData c;
    row.edit(c);
    std::optional<tg::Error> error;
    EXPECT_FALSE(WriteWindTraceControl(c, dir / "w.tvi", &error));
    EXPECT_TRUE(error.has_value());
    EXPECT_FALSE(tt::exists(dir / "w.tvi"));
  }
  EXPECT_FALSE(WriteWindTraceControl(CaseData(), dir / "missing/w.tvi"));
  CaseData c;
  EXPECT_FALSE(ReadWindTraceControl(dir / "missing.tvi", c, {}));
}

// The plane coordinates of a corner at the origin are zero; one degree north
// of it lies about 111 km north (metres per degree of latitude at 35.66 N on
// the ellipsoid a = 6378136 m, 1/f = 298.257: 110 950 m within 100 m).
TEST(ComputeDumpGrid, CornersOrderedSplitAndPlaced) {
  CoordinateFrame f;
  f.StepUnitPower = 1;
  f.d_lat = 0.25;
  f.d_lon = -99999999.99;  // no data: the step in units stays
  f.Corners[0].Latitude = 36.65809922222222;
  f.Corners[0].Longitude = 139.74135747222223;
  f.Corners[1].Latitude = 35.65809922222222;
  f.Corners[1].Longitude = 139.74135747222223;
  ComputeDumpGrid(f, 35.65809922222222, 139.74135747222223);
  EXPECT_EQ(f.Corners[0].Latitude, 35.65809922222222);
  EXPECT_NEAR(f.Corners[0].X, 0.0, 1e-6);
  EXPECT_NEAR(f.Corners[0].Y, 0.0, 1e-6);
  EXPECT_NEAR(f.Corners[1].Y, 110950.0, 100.0);
  EXPECT_NEAR(f.Corners[1].X, 0.0, 1e-6);
  EXPECT_EQ(f.Corners[0].LatDeg, 35.0);
  EXPECT_EQ(f.Corners[0].LatMin, 39.0);
  EXPECT_NEAR(f.Corners[0].LatSec, 29.1572, 1e-6);
  EXPECT_EQ(f.StepLatInUnit, 15.0);  // 0.25 degrees = 15 minutes
  EXPECT_EQ(f.StepLonInUnit, 1.0);
}

}  // namespace
}  // namespace tg::gui
