// The case maps' content: tracks cut at the search circle, tracks of a case
// folder, the extents of both maps and the zone map's contour levels.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/drawdata/case_maps.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// A track along the given (x, y) in metres; latitude k marks point k.
std::vector<TrackPoint> Track(std::initializer_list<std::pair<double, double>> xy) {
  std::vector<TrackPoint> t;
  for (const auto& [x, y] : xy) {
    TrackPoint p;
    p.x = x;
    p.y = y;
    p.latitude = static_cast<double>(t.size());
    t.push_back(p);
  }
  return t;
}

TEST(CutTrackAtCircle, Cases) {
  struct Expected {
    double x, y, latitude;  // latitude: the point (or, for a crossing, the step's first point)
  };
  struct Case {
    const char* name;
    std::vector<TrackPoint> track;
    double radius;
    std::vector<Expected> kept;
  };
  const Case cases[] = {
      {"EntersAndLeaves",
       Track({{-1500, 0}, {-500, 0}, {500, 0}, {1500, 0}}),
       1000,
       {{-1000, 0, 0}, {-500, 0, 1}, {500, 0, 2}, {1000, 0, 2}}},
      {"EntirelyOutside", Track({{2000, 0}, {3000, 0}}), 1000, {}},
      {"ChordBetweenTwoOutsidePoints", Track({{-1500, 10}, {1500, 10}}), 1000, {}},
      {"OnTheCircleThenOutside", Track({{1000, 0}, {2000, 0}}), 1000, {{1000, 0, 0}}},
      {"DueNorthStepStillCrosses",
       Track({{0, -1500}, {0, -500}}),
       1000,
       {{0, -1000, 0}, {0, -500, 1}}},
      // rsim 500: 499 km is inside, 501 km outside.
      {"InsideAt499Km", Track({{499000, 0}}), 500000, {{499000, 0, 0}}},
      {"OutsideAt501Km", Track({{0, 501000}}), 500000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TrackPoint> cut = CutTrackAtCircle(c.track, c.radius);
    ASSERT_EQ(cut.size(), c.kept.size());
    for (std::size_t i = 0; i < cut.size(); ++i) {
      EXPECT_NEAR(cut[i].x, c.kept[i].x, 1e-6) << i;
      EXPECT_NEAR(cut[i].y, c.kept[i].y, 1e-6) << i;
      EXPECT_EQ(cut[i].latitude, c.kept[i].latitude) << i;
    }
  }
}

TEST(LoadCaseTracks, ReadsListedTracksInBothFormsAndCutsThem) {
  tt::TempDir dir;
  const std::string caseFolder = dir / "case/";
  tt::write_file(caseFolder + "y2out/y2out101",
                 "yyid,mm,dd,hh,cn,ce,pc,dp,rm,cc,dir,dx_min,ddp,drm,dcc,n\n"
                 "0412,9,1,0,35,140,950,60,40,30,10,50,0,0,0,1\n"
                 "0499,9,1,0,35,140,950,60,40,30,10,50,0,0,0,2\n"  // no track file
                 "0412,9,1,0,35,140,950,60,40,30,10,50,0,0,0,3\n");
  // Due north along 140° E through the base site at (35, 140): 30°, 35°, 40°.
  tt::write_file(dir / "db/RDSCt/y0412.txt",
                 "4,12,3,9,1,0,9,3,0\n9,1,0,30,140,990\n9,2,0,35,140,950\n9,3,0,40,140,990\n");
  ReadNotes notes;
  // The case's own folder is missing: the fallback holds the database.
  const auto tracks =
      LoadCaseTracks(caseFolder, dir / "nowhere", dir / "db", 35.0, 140.0, 500.0, &notes);
  ASSERT_EQ(tracks.size(), 2u);  // one record per listed row that has a file
  const auto& p = tracks[0].points;
  ASSERT_EQ(p.size(), 3u);  // entry crossing, the base site, exit crossing
  EXPECT_NEAR(p[0].y, -500000.0, 1e-6);
  EXPECT_EQ(p[0].latitude, 30.0);
  EXPECT_EQ(p[1].x, 0.0);
  EXPECT_EQ(p[1].y, 0.0);
  EXPECT_NEAR(p[2].y, 500000.0, 1e-6);
  EXPECT_TRUE(notes.empty());

  // Without a list: no tracks.
  EXPECT_TRUE(LoadCaseTracks(dir / "other/", dir / "db", "", 35.0, 140.0, 500.0, &notes).empty());
}

TEST(MapExtents, BestTrackMapReachesTwiceTheSearchRadiusAtMost) {
  MapLayer coast;
  coast.polylines.resize(1);
  coast.minX = -3.0e6, coast.maxX = 400000.0, coast.minY = -50000.0, coast.maxY = 2.5e6;
  BestTrackExtents e = ComputeBestTrackExtents(coast, 500.0, 35.0, 140.0);
  EXPECT_FALSE(e.emptyCoastline);
  EXPECT_EQ(e.extents.minX, -1.0e6);
  EXPECT_EQ(e.extents.maxX, 400000.0);
  EXPECT_EQ(e.extents.minY, -50000.0);
  EXPECT_EQ(e.extents.maxY, 1.0e6);
  EXPECT_LT(e.lonMin, 140.0);
  EXPECT_GT(e.lonMax, 140.0);
  EXPECT_LT(e.latMin, 35.0);
  EXPECT_GT(e.latMax, 44.0);  // 1000 km north is about 9 degrees

  e = ComputeBestTrackExtents(MapLayer{}, 500.0, 35.0, 140.0);
  EXPECT_TRUE(e.emptyCoastline);
  EXPECT_EQ(e.extents.minX, -1.0e6);
  EXPECT_EQ(e.extents.maxY, 1.0e6);
}

TEST(MapExtents, ZoneMapFollowsTheGrid) {
  ZoneMapData d;
  const MapExtents none = ComputeZoneExtents(d);
  EXPECT_EQ(none.minX, -1000.0);
  EXPECT_EQ(none.maxY, 1000.0);
  d.grid.resize(1);
  d.grid_bounds.min[0] = -5000, d.grid_bounds.max[0] = 7000;
  d.grid_bounds.min[1] = -100, d.grid_bounds.max[1] = 300;
  const MapExtents e = ComputeZoneExtents(d);
  EXPECT_EQ(e.minX, -5000.0);
  EXPECT_EQ(e.maxY, 300.0);
}

TEST(ZoneContours, LevelsSpanTheValidValues) {
  struct Case {
    double lo, hi;
    std::vector<double> levels;
  };
  const Case cases[] = {
      {12.5, 47.0, {10, 20, 30, 40}},
      {-5.0, 25.0, {0.001, 10, 20}},  // a level of 0 is drawn at 0.001
  };
  for (const Case& c : cases) {
    ZoneMapData d;
    d.grid.resize(3);
    for (int r = 0; r < 3; ++r)
      for (int s = 0; s < 3; ++s)
        d.grid[r].points.push_back({s * 100.0, r * 100.0, (r + s) % 2 ? c.lo : c.hi, 0});
    // A sample without data does not stretch the levels down.
    d.grid[0].points[0].value = -99999.99;
    ContourSet set;
    BuildZoneContours(d, set);
    EXPECT_EQ(set.levels, c.levels) << c.lo;
  }
  ContourSet set;
  set.levels = {1.0};
  BuildZoneContours(ZoneMapData{}, set);
  EXPECT_TRUE(set.levels.empty());
}

}  // namespace
}  // namespace tg::gui
