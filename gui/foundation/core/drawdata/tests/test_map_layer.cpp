// The coastline file by columns, the layer bounds and the conversion into
// metres round a centre.
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/drawdata/map_layer.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// A header: value in columns 1-10, count in 11-15, id in 16-20 (when given).
std::string Header(double value, int n, int id = -1) {
  std::string h = fmt::format("{:10.1f}{:5d}", value, n);
  if (id >= 0) h += fmt::format("{:5d}", id);
  return h + "\n";
}
// A data line of (x, y) pairs in ten columns each.
std::string Data(std::initializer_list<std::pair<int, int>> points) {
  std::string line;
  for (const auto& [x, y] : points) line += fmt::format("{:10d}{:10d}", x, y);
  return line + "\n";
}

class CoastlineFile : public ::testing::Test {
 protected:
  MapLayer Read(const std::string& text, const MapValueTable& values = {},
                ReadNotes* notes = nullptr) {
    tt::write_file(m_dir / "japan.con", text);
    MapLayer layer;
    layer.polylines.resize(3);  // emptied by the reader
    EXPECT_TRUE(ReadCoastlineFile(m_dir / "japan.con", layer, values, notes));
    return layer;
  }
  tt::TempDir m_dir;
};

TEST_F(CoastlineFile, BlocksByColumnsWithBounds) {
  const MapLayer layer =
      Read(Header(2.0, 5, 7) + Data({{1, 2}, {3, 4}, {5, 6}, {7, 8}}) + Data({{-9, 10}}) + "\n" +
               Header(3.0, 2) + Data({{100, 200}, {-50, 0}}),
           {{1.0, "one"}, {2.0, "two"}});
  ASSERT_EQ(layer.polylines.size(), 2u);
  const MapPolyline& a = layer.polylines[0];
  EXPECT_EQ(a.id, 7);
  EXPECT_EQ(a.value, 2.0);
  EXPECT_EQ(a.kind, 1);  // value 2.0 is the table's second entry
  EXPECT_EQ(a.label, "       2.0    5    7");
  ASSERT_EQ(a.points.size(), 5u);
  EXPECT_EQ(a.points[4].x, -9.0);
  EXPECT_EQ(a.points[4].y, 10.0);
  EXPECT_EQ(a.minX, -9.0);
  EXPECT_EQ(a.maxY, 10.0);
  const MapPolyline& b = layer.polylines[1];
  EXPECT_EQ(b.id, 0);  // a header of 15 characters has no id
  EXPECT_EQ(b.kind, -1);
  EXPECT_EQ(layer.minX, -50.0);
  EXPECT_EQ(layer.maxX, 100.0);
  EXPECT_EQ(layer.minY, 0.0);
  EXPECT_EQ(layer.maxY, 200.0);
}

TEST_F(CoastlineFile, ShortLinesAndCounts) {
  // A first line of 1-14 characters: empty layer, bounds unset.
  MapLayer layer = Read("short line\n" + Header(1.0, 1) + Data({{1, 1}}));
  EXPECT_TRUE(layer.polylines.empty());
  EXPECT_EQ(layer.minX, kNoMapBound);

  // A data line of 30 characters gives its first point whole and the x of
  // its second; the rest of the line's points stay (0, 0). The block's
  // second data line is missing at the end of the file: its count is cut to
  // the four points the one line left can hold.
  layer = Read(Header(1.0, 6) + Data({{11, 12}}).substr(0, 20) + fmt::format("{:10d}\n", 21));
  ASSERT_EQ(layer.polylines.size(), 1u);
  const auto& p = layer.polylines[0].points;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].x, 11.0);
  EXPECT_EQ(p[1].x, 21.0);
  EXPECT_EQ(p[1].y, 0.0);
  EXPECT_EQ(p[3].x, 0.0);

  // A count of 0 ends the reading; the polylines before it remain.
  layer = Read(Header(1.0, 1) + Data({{1, 1}}) + Header(1.0, 0) + Header(1.0, 1) + Data({{2, 2}}));
  EXPECT_EQ(layer.polylines.size(), 1u);
}

TEST_F(CoastlineFile, HugeCountSizesOnlyWhatTheLinesHold) {
  ReadNotes notes;
  const MapLayer layer = Read(Header(1.0, 99999) + Data({{1, 2}, {3, 4}}), {}, &notes);
  ASSERT_EQ(layer.polylines.size(), 1u);
  EXPECT_EQ(layer.polylines[0].points.size(), 4u);  // one data line left
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("japan.con, line 1"), std::string::npos);
}

TEST(CoastlineFileMissing, ReturnsFalseWithAnEmptyLayer) {
  tt::TempDir dir;
  MapLayer layer;
  layer.polylines.resize(1);
  EXPECT_FALSE(ReadCoastlineFile(dir / "none.con", layer));
  EXPECT_TRUE(layer.polylines.empty());
}

TEST(MapLayer, ProjectToLocalXY) {
  MapLayer source;
  source.polylines.push_back({{{139.75, 35.5}, {140.75, 35.5}, {139.75, 36.5}}});
  UpdateLayerBounds(source);
  MapLayer projected;
  ProjectLayerToLocalXY(source, projected, 2, 35.5, 139.75);
  const auto& p = projected.polylines[0].points;
  EXPECT_EQ(p[0].x, 0.0);  // the centre itself
  EXPECT_EQ(p[0].y, 0.0);
  // One degree at 35.5° on a = 6378136 m, 1/f = 298.257, W² = 1 - e² sin² phi:
  // along the parallel a cos(phi) / W × pi / 180 = 90 729.377 m, along the
  // meridian a (1 - e²) / W³ × pi / 180 = 110 949.742 m (closed form evaluated
  // in Python).
  EXPECT_NEAR(p[1].x, 90729.377, 0.01);
  EXPECT_NEAR(p[2].y, 110949.742, 0.01);
  EXPECT_EQ(projected.maxX, p[1].x);
  EXPECT_EQ(source.polylines[0].points[1].x, 140.75);  // the source stays
}

}  // namespace
}  // namespace tg::gui
