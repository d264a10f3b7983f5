// The zone-record file: sections and markers, the centre, the grid with its
// extremes, the lines, and counts that promise more than the file holds.
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/results/zone_record_file.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

class ZoneRecordFile : public ::testing::Test {
 protected:
  ZoneMapData Read(const std::string& text) {
    tt::write_file(m_dir / "view-map.dat", text);
    ZoneMapData data;
    EXPECT_TRUE(ReadZoneRecordFile(m_dir / "view-map.dat", data));
    return data;
  }
  tt::TempDir m_dir;
};

TEST_F(ZoneRecordFile, ReadsCentreGridAndLines) {
  const ZoneMapData d = Read(
      "# CASEFILE_INFO_BEGIN\n"
      "# cent_lat = 35 30 0\n"
      "## CENT_LON = 139 45 0   \n"
      "# other = 1\n"
      "#CASEFILE_INFO_END\n"
      "\n"
      "#TALVEN_ZONE_RECORD_BEGIN\n"
      "POINTS 3, ROWS 2\n"
      "-100 -50 10 1\n"
      "0 -50 20 2\n"
      "100 -50 30\n"
      "   \n"
      "-100 50 5 4\n"
      "0\t50 45 5\n"
      "100 50 -7 6\n"
      "999 999 999 999\n"  // beyond the declared rows
      "#TALVEN_ZONE_RECORD_END\n"
      "#TALVEN_LINE_DATA_BEGIN\n"
      "#REFERENCE_CITE\n"
      "2\n"
      "-10 -20\n"
      "30 40\n"
      "#NEW_LINE\n"
      "3\n"
      "-500 0\n"
      "0 600\n"
      "20 -5\n"
      "#TALVEN_LINE_DATA_END\n");
  EXPECT_DOUBLE_EQ(d.cent_lat, 35.5);
  EXPECT_DOUBLE_EQ(d.cent_lon, 139.75);

  ASSERT_EQ(d.grid.size(), 2u);
  ASSERT_EQ(d.grid[0].points.size(), 3u);
  ASSERT_EQ(d.grid[1].points.size(), 3u);
  EXPECT_EQ(d.grid[0].points[2].value, 30.0);
  EXPECT_EQ(d.grid[0].points[2].extra, 0.0);  // fewer values keep the rest
  EXPECT_EQ(d.grid[1].points[1].y, 50.0);     // a tab is a blank
  EXPECT_EQ(d.grid[1].points[2].value, -7.0);
  const double gridMax[4] = {100, 50, 45, 6}, gridMin[4] = {-100, -50, -7, 0};
  const double row1Max[4] = {100, 50, 45, 6}, row1Min[4] = {-100, 50, -7, 4};
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(d.grid_bounds.max[c], gridMax[c]) << c;
    EXPECT_EQ(d.grid_bounds.min[c], gridMin[c]) << c;
    EXPECT_EQ(d.grid[1].bounds.max[c], row1Max[c]) << c;
    EXPECT_EQ(d.grid[1].bounds.min[c], row1Min[c]) << c;
  }

  ASSERT_EQ(d.reference_line.points.size(), 2u);
  EXPECT_EQ(d.reference_line.points[1].x, 30.0);
  ASSERT_EQ(d.lines.size(), 1u);
  ASSERT_EQ(d.lines[0].points.size(), 3u);
  EXPECT_EQ(d.lines[0].points[1].y, 600.0);
  // The reference line's extremes cover the new line as well.
  EXPECT_EQ(d.reference_line.bounds.min[0], -500.0);
  EXPECT_EQ(d.reference_line.bounds.max[0], 30.0);
  EXPECT_EQ(d.reference_line.bounds.min[1], -20.0);
  EXPECT_EQ(d.reference_line.bounds.max[1], 600.0);
  EXPECT_EQ(d.lines[0].bounds.max[0], 0.0);
}

TEST_F(ZoneRecordFile, MarkersAndCentreSpellings) {
  struct Case {
    std::string text;
    double cent_lon;
  };
  const Case cases[] = {
      {"#CASEFILE_INFO_BEGIN\n# cent_lon = 139\n", 139.0},
      {"# CASEFILE_INFO_BEGIN\n# CENT_LON = 139 45 0\n", 139.75},
      {"#CASEFILE_INFO_BEGIN\n# cent_lon = 139 30 36\n", 139.51},
      // A marker word in lower case is no marker.
      {"#casefile_info_begin\n# cent_lon = 139\n", 0.0},
      // Case information lines must begin with '#'.
      {"#CASEFILE_INFO_BEGIN\ncent_lon = 139\n", 0.0},
      {"#CASEFILE_INFO_BEGIN\n#CASEFILE_INFO_END\n# cent_lon = 139\n", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_NEAR(Read(c.text).cent_lon, c.cent_lon, 1e-12);
  }
}

TEST_F(ZoneRecordFile, FileWithoutMarkersReadsAsDefault) {
  const ZoneMapData d = Read("POINTS 3, ROWS 2\n1 2 3 4\n");
  EXPECT_TRUE(d.grid.empty());
  EXPECT_TRUE(d.lines.empty());
  EXPECT_EQ(d.cent_lat, 0.0);
}

TEST_F(ZoneRecordFile, MissingFileShowsTheMessageAndKeepsTheData) {
  ScriptedUiService ui;
  ui.ExpectMessage();
  ZoneMapData data;
  data.cent_lat = 12.0;
  const std::string path = m_dir / "none/view-map.dat";
  EXPECT_FALSE(ReadZoneRecordFile(path, data, &ui));
  EXPECT_EQ(ui.calls().at(0).text, "A file does not open.\n[" + path + "]");
  EXPECT_EQ(data.cent_lat, 12.0);
}

TEST_F(ZoneRecordFile, DeclaredCountsSizeOnlyWhatTheLinesFill) {
  // A grid promising 10^6 × 10^6 samples keeps one row as long as the ten
  // non-blank lines after its header; a reference line promising 10^9
  // points keeps the two lines left.
  ZoneMapData d = Read(
      "#TALVEN_ZONE_RECORD_BEGIN\nPOINTS 1000000, ROWS 1000000\n"
      "1 1 1\n2 2 2\n3 3 3\n4 4 4\n#TALVEN_ZONE_RECORD_END\n"
      "#TALVEN_LINE_DATA_BEGIN\n#REFERENCE_CITE\n1000000000\n1 2\n3 4\n");
  ASSERT_EQ(d.grid.size(), 1u);
  EXPECT_EQ(d.grid[0].points.size(), 10u);
  EXPECT_EQ(d.grid[0].points[3].value, 4.0);
  EXPECT_EQ(d.reference_line.points.size(), 2u);

  // A merely short block keeps its zeros: 3 × 2 declared, four samples given.
  d = Read("#TALVEN_ZONE_RECORD_BEGIN\nPOINTS 3, ROWS 2\n1 1 1\n2 2 2\n3 3 3\n4 4 4\n");
  ASSERT_EQ(d.grid.size(), 2u);
  EXPECT_EQ(d.grid[1].points[0].value, 4.0);
  EXPECT_EQ(d.grid[1].points[2].value, 0.0);

  // Counts of zero or below declare nothing.
  d = Read("#TALVEN_ZONE_RECORD_BEGIN\nPOINTS 0, ROWS 5\n1 1 1\n");
  EXPECT_TRUE(d.grid.empty());
}

TEST_F(ZoneRecordFile, PointsAfterAnEmptyNewLineAreIgnored) {
  const ZoneMapData d =
      Read("#TALVEN_LINE_DATA_BEGIN\n#NEW_LINE\n2\n1 1\n2 2\n#NEW_LINE\n0\n9 9\n");
  ASSERT_EQ(d.lines.size(), 1u);
  EXPECT_EQ(d.lines[0].points[0].x, 1.0);
  EXPECT_EQ(d.lines[0].points[1].x, 2.0);
}

TEST(ZoneValueRange, SkipsSamplesWithoutData) {
  std::vector<ZonePointSet> grid(1);
  grid[0].points = {{0, 0, -99999.99, 0}, {0, 0, 12.5, 0}, {0, 0, 47.0, 0}, {0, 0, -1e30, 0}};
  const ZoneValueRange r = ValidZoneValueRange(grid);
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.min, 12.5);
  EXPECT_EQ(r.max, 47.0);
  grid[0].points.resize(1);
  EXPECT_FALSE(ValidZoneValueRange(grid).found);
}

}  // namespace
}  // namespace tg::gui
