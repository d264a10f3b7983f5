// The contour tracer on analytic fields whose contours are known in closed
// form, the level maker, and the segment joiner against a plain linear search.
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gui/foundation/core/drawdata/contours.h"
#include "gui/foundation/core/drawdata/tests/linear_contour_join.h"

namespace tg::gui {
namespace {

using Field = std::function<double(double x, double y)>;

// n × n samples of `f` over [lo, hi]², rows of constant y from south to north.
std::vector<ZonePointSet> SampleGrid(int n, double lo, double hi, const Field& f) {
  std::vector<ZonePointSet> grid(n);
  const double h = (hi - lo) / (n - 1);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const double x = lo + c * h, y = lo + r * h;
      grid[r].points.push_back({x, y, f(x, y), 0.0});
    }
  return grid;
}

ContourSet Trace(const std::vector<ZonePointSet>& grid, std::vector<double> levels) {
  ContourSet set;
  set.levels = std::move(levels);
  BuildContours(grid, set);
  return set;
}

bool IsClosed(const ContourLine& line, double within = 1e-9) {
  const ContourPoint& a = line.points.front();
  const ContourPoint& b = line.points.back();
  return std::hypot(a.x - b.x, a.y - b.y) < within;
}

// The distance within which segments join: tolB = 0.02 compared with a
// squared distance (the data's diagonal × 1e-5 exceeds 0.02 for grids of
// more than 2 km).
const double kJoinDistance = std::sqrt(0.02);

// A line no wider or taller than the joining distance.
bool IsCrumb(const ContourLine& line) {
  double x0 = line.points[0].x, x1 = x0, y0 = line.points[0].y, y1 = y0;
  for (const auto& p : line.points) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return x1 - x0 <= kJoinDistance && y1 - y0 <= kJoinDistance;
}

// One row of the table: a field, the levels traced, and what the lines must
// show. `check` sees every line; `lines` is the expected count per level.
struct FieldCase {
  std::string name;
  std::vector<ZonePointSet> grid;
  std::vector<double> levels;
  std::vector<int> lines;  // per level, in level order
  std::function<void(const ContourLine&)> check;
  // A level through samples: a sample's d of 0.0001 bends the line within a
  // few centimetres of it, and the greedy joining there may leave crumbs
  // (lines within the joining distance) and close a ring only to within it.
  bool crumbs = false;
};

// Fields over [-1000, 1000] m², as the zone map's grids are in metres; the
// joining tolerance then lies far below a grid step.
constexpr int kN = 41;
constexpr double kL = 1000.0;
constexpr double kH = 2 * kL / (kN - 1);  // grid step, 50 m

std::vector<FieldCase> AnalyticFields() {
  std::vector<FieldCase> cases;

  // A cone of height 100 and radius 1000 m: the level L is the circle of
  // radius 10 (100 - L). Marching squares interpolates linearly along cell
  // edges, so the ring stays within one step. The levels 50 and 80 pass
  // through samples exactly (ties).
  const Field cone = [](double x, double y) { return 100.0 * (1.0 - std::hypot(x, y) / kL); };
  cases.push_back({"ConeGivesOneClosedRingPerLevel",
                   SampleGrid(kN, -kL, kL, cone),
                   {20.0, 77.0, 63.7},
                   {1, 1, 1},
                   [](const ContourLine& l) {
                     EXPECT_TRUE(IsClosed(l));
                     for (const auto& p : l.points)
                       EXPECT_NEAR(std::hypot(p.x, p.y), 10.0 * (100.0 - l.level), kH)
                           << p.x << "," << p.y;
                   }});

  // The plane z = x / 10: the level L is the line x = 10 L, closed round
  // the part z > L along the border of the data (between the outermost
  // samples and the padding). Inside the data every point lies on x = 10 L;
  // interpolation is exact for a linear field, so only rounding remains.
  const Field plane = [](double x, double) { return x / 10.0; };
  cases.push_back({"PlanePutsInteriorPointsOnTheLevel",
                   SampleGrid(kN, -kL, kL, plane),
                   {-53.0, 31.0},
                   {1, 1},
                   [](const ContourLine& l) {
                     EXPECT_TRUE(IsClosed(l));
                     int interior = 0;
                     for (const auto& p : l.points) {
                       if (p.y <= -kL + 1e-9 || p.y >= kL - 1e-9 || p.x >= kL - 1e-9) continue;
                       EXPECT_NEAR(p.x, 10.0 * l.level, 1e-9);
                       ++interior;
                     }
                     EXPECT_GT(interior, kN);
                   }});

  // Two cones of height 100 centred at x = ±500 m, radius 500 m each, the
  // field their maximum: above the saddle (z = 0 at the origin) two rings,
  // below it one ring round both peaks.
  const Field peaks = [](double x, double y) {
    return 100.0 * std::max(1.0 - std::hypot(x - 500, y) / 500, 1.0 - std::hypot(x + 500, y) / 500);
  };
  cases.push_back({"TwoPeaksGiveTwoRingsAboveTheSaddle",
                   SampleGrid(kN, -kL, kL, peaks),
                   {27.0, 73.0, -10.0},
                   {2, 2, 1},
                   [](const ContourLine& l) {
                     EXPECT_TRUE(IsClosed(l));
                     if (l.level < 0) return;
                     const double r = 5.0 * (100.0 - l.level);
                     for (const auto& p : l.points)
                       EXPECT_NEAR(std::hypot(std::abs(p.x) - 500, p.y), r, kH);
                   }});

  // A saddle z = x·y / 10^4 with its centre inside a cell (even sample
  // count): the parts above 10 lie in the first and third quadrants and close
  // along the border; the saddle cell, whatever its pairing, leaves every
  // line closed.
  const Field saddle = [](double x, double y) { return x * y / 1e4; };
  cases.push_back({"SaddleLeavesClosedLines",
                   SampleGrid(40, -kL, kL, saddle),
                   {10.0},
                   {2},
                   [](const ContourLine& l) { EXPECT_TRUE(IsClosed(l)); }});

  // The cone with a no-data block in its north-east corner: cells with two
  // corners in the block give nothing, so each ring is cut open there and
  // its ends lie on the block's edges; no point lies inside the block
  // further than one step.
  auto holed = SampleGrid(kN, -kL, kL, cone);
  for (auto& row : holed)
    for (auto& p : row.points)
      if (p.x > 200 && p.y > 200) p.value = kContourNoData;
  cases.push_back({"NoDataCornerIsLeftOut", holed, {23.0, 57.0}, {1, 1}, [](const ContourLine& l) {
                     EXPECT_FALSE(IsClosed(l));
                     for (const auto* end : {&l.points.front(), &l.points.back()})
                       EXPECT_TRUE(std::abs(end->x - 200) <= kH || std::abs(end->y - 200) <= kH);
                     for (const auto& p : l.points) EXPECT_FALSE(p.x > 200 + kH && p.y > 200 + kH);
                   }});

  // The cone at 50, a circle through samples such as (500, 0).
  cases.push_back({"LevelThroughSamplesStillGivesOneRing",
                   SampleGrid(kN, -kL, kL, cone),
                   {50.0},
                   {1},
                   [](const ContourLine& l) {
                     EXPECT_TRUE(IsClosed(l, kJoinDistance));
                     for (const auto& p : l.points) EXPECT_NEAR(std::hypot(p.x, p.y), 500.0, kH);
                   },
                   true});

  // Levels outside the data: above all z nothing; below all z (and above
  // the padding) one ring round the border of the whole grid, between the
  // samples and the padding (0.1 outside, or on the last row).
  cases.push_back({"LevelAboveAllGivesNothingBelowAllOneBorderRing",
                   SampleGrid(kN, -kL, kL, cone),
                   {200.0, -50.0},
                   {0, 1},
                   [](const ContourLine& l) {
                     EXPECT_TRUE(IsClosed(l));
                     for (const auto& p : l.points) {
                       const double outside = std::max(std::abs(p.x), std::abs(p.y)) - kL;
                       EXPECT_GE(outside, -1e-12);
                       EXPECT_LE(outside, 0.1 + 1e-12);
                     }
                   }});

  // A flat grid at the level: z = L counts as 0.0001 above it, so nothing
  // crosses inside the data, and the grid reads as lying above the level:
  // only the ring round the border, as for a level below all z.
  cases.push_back({"FlatGridAtTheLevelGivesOnlyTheBorderRing",
                   SampleGrid(kN, -kL, kL, [](double, double) { return 7.0; }),
                   {7.0, 7.5},
                   {1, 0},
                   [](const ContourLine& l) {
                     EXPECT_TRUE(IsClosed(l));
                     for (const auto& p : l.points)
                       EXPECT_GE(std::max(std::abs(p.x), std::abs(p.y)), kL - 1e-9);
                   }});

  // The cone's rings are close to true circles, not only within a step:
  // within 0.5 % of the radius 10 (100 - L).
  cases.push_back({"ConeRingsLieWithinHalfAPercentOfTheRadius",
                   SampleGrid(kN, -kL, kL, cone),
                   {20.0, 37.3, 63.7},
                   {1, 1, 1},
                   [](const ContourLine& l) {
                     EXPECT_TRUE(IsClosed(l, kJoinDistance));
                     const double radius = 10.0 * (100.0 - l.level);
                     for (const auto& p : l.points)
                       EXPECT_NEAR(std::hypot(p.x, p.y), radius, 0.005 * radius);
                   }});

  // z = x + 250: the level L is the line x = L - 250, here 12.5 m, half a
  // step east of a column of samples.
  const Field shifted = [](double x, double) { return x + 250.0; };
  cases.push_back({"ShiftedPlanePutsInteriorPointsOnTheLevel",
                   SampleGrid(kN, -kL, kL, shifted),
                   {262.5},
                   {1},
                   [](const ContourLine& l) {
                     EXPECT_TRUE(IsClosed(l));
                     for (const auto& p : l.points)
                       if (std::abs(p.y) < kL - 1e-9 && p.x < kL - 1e-9)
                         EXPECT_NEAR(p.x, 12.5, 1e-9);
                   }});

  // The same plane with no data at the origin sample: the four cells round it
  // keep three corners each and are traced as triangles, closing back along
  // their diagonals. The line x = -25 (half a step west of the hole) crosses
  // the diagonals at y = -25 and y = 25, so the ring is cut open there and no
  // further; were those cells passed over, the gap would run from y = -50 to
  // 50.
  auto pierced = SampleGrid(kN, -kL, kL, shifted);
  pierced[kN / 2].points[kN / 2].value = kContourNoData;
  cases.push_back({"CellWithOneCornerMissingIsTracedAsATriangle",
                   pierced,
                   {225.0},
                   {1},
                   [](const ContourLine& l) {
                     EXPECT_FALSE(IsClosed(l));
                     const double y0 = l.points.front().y, y1 = l.points.back().y;
                     EXPECT_NEAR(std::min(y0, y1), -25.0, 1e-9);
                     EXPECT_NEAR(std::max(y0, y1), 25.0, 1e-9);
                     EXPECT_NEAR(l.points.front().x, -25.0, 1e-9);
                     EXPECT_NEAR(l.points.back().x, -25.0, 1e-9);
                   }});

  // A saddle cell pairs its four crossings in corner order (south-west,
  // north-west, north-east, south-east corners; first with second, third with
  // fourth), which cuts off the north-west and the south-east corners. On
  // z = x·y at level 0 (the saddle at the centre of the middle cell) the
  // parts above the level, north-east and south-west, so join through that
  // cell into one ring; on z = -x·y the parts above, north-west and
  // south-east, stay two rings.
  cases.push_back({"SaddleCellJoinsTheSouthWestAndNorthEastCorners",
                   SampleGrid(40, -kL, kL, saddle),
                   {0.0},
                   {1},
                   [](const ContourLine& l) { EXPECT_TRUE(IsClosed(l)); }});
  cases.push_back({"SaddleCellCutsOffTheNorthWestAndSouthEastCorners",
                   SampleGrid(40, -kL, kL, [&](double x, double y) { return -saddle(x, y); }),
                   {0.0},
                   {2},
                   [](const ContourLine& l) { EXPECT_TRUE(IsClosed(l)); }});

  // Levels far above the padding's depth still close along the border: a
  // ramp of 0 to 1000 m cut at 500 m.
  cases.push_back({"HighLevelClosesAlongTheBorder",
                   SampleGrid(kN, -kL, kL, [](double x, double) { return 0.5 * (x + kL); }),
                   {500.0, 950.0},
                   {1, 1},
                   [](const ContourLine& l) { EXPECT_TRUE(IsClosed(l)); }});
  return cases;
}

TEST(Contours, AnalyticFields) {
  for (const FieldCase& c : AnalyticFields()) {
    SCOPED_TRACE(c.name);
    const ContourSet set = Trace(c.grid, c.levels);
    std::vector<int> counts(c.levels.size(), 0);
    for (const ContourLine& line : set.lines) {
      ASSERT_GE(line.points.size(), 3u);
      if (c.crumbs && IsCrumb(line)) continue;
      EXPECT_EQ(line.tag, -1);
      EXPECT_EQ(line.state, 0);
      for (std::size_t i = 0; i < c.levels.size(); ++i)
        if (line.level == c.levels[i]) ++counts[i];
      c.check(line);
    }
    EXPECT_EQ(counts, c.lines);
  }
}

TEST(Contours, SmallOrDegenerateGridsGiveNoLines) {
  const Field cone = [](double x, double y) { return 1.0 - std::hypot(x, y); };
  // Fewer than 3 rows or 3 samples a row.
  EXPECT_TRUE(Trace(SampleGrid(2, -1, 1, cone), {0.5}).lines.empty());
  auto narrow = SampleGrid(5, -1, 1, cone);
  for (auto& row : narrow) row.points.resize(2);
  EXPECT_TRUE(Trace(narrow, {0.5}).lines.empty());
  EXPECT_TRUE(Trace({}, {0.5}).lines.empty());
  // Every sample on one point: the diagonal is 0 and no step can be made.
  auto stacked = SampleGrid(5, -1, 1, cone);
  for (auto& row : stacked)
    for (auto& p : row.points) p.x = p.y = 3.0;
  EXPECT_TRUE(Trace(stacked, {0.5, -5.0}).lines.empty());
}

TEST(Contours, TinyGridUnderWidePaddingInsertsBoundedPoints) {
  // Samples 1e-6 apart while the padding lies 0.1 away: each step along the
  // padding is 1e7 times tolA; the inserted points are capped.
  auto grid = SampleGrid(3, 0, 2e-6, [](double, double) { return 1.0; });
  const ContourSet set = Trace(grid, {0.5});
  ASSERT_EQ(set.lines.size(), 1u);
  EXPECT_LT(set.lines[0].points.size(), 20000u);
}

TEST(Contours, ShortRowsReadAsNoData) {
  // The middle row lacks its eastern half: the ring is cut open at that gap
  // (the cells on either side have two corners without data) and nothing is
  // read past the row's end.
  auto grid =
      SampleGrid(kN, -kL, kL, [](double x, double y) { return 100.0 - std::hypot(x, y) / 10; });
  grid[kN / 2].points.resize(kN / 2);
  const ContourSet set = Trace(grid, {43.0});
  ASSERT_EQ(set.lines.size(), 1u);
  EXPECT_FALSE(IsClosed(set.lines[0]));
  for (const auto& l : set.lines)
    for (const auto& p : l.points) EXPECT_FALSE(p.x > 0 && std::abs(p.y) < kH - 1e-9);
}

TEST(Contours, MakeContourLevels) {
  struct Case {
    double step, from, to;
    int result;
    std::vector<double> levels;
  };
  const Case cases[] = {
      {10, -15, 37, 0, {-10, 0, 10, 20, 30}},  // both ends move toward zero
      {10, 25, 25, 0, {20}},                   // one level
      {10, 12.5, 47.0, 0, {10, 20, 30, 40}},
      {10, -5, 25, 0, {0, 10, 20}},  // the caller turns 0 into 0.001
      {0, 0, 10, -1, {}},
      {1, 0, 9999, 0, {}},    // 10 000 levels: the most allowed
      {1, 0, 10000, -1, {}},  // 10 001
      {1, 0, 1e12, -1, {}},   // the quotient passes int32
      {1, -3e9, 0, -1, {}},
      {10, 0, NAN, -1, {}},
      {-10, -15, 37, 0, {}},  // a negative step counts no levels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " " << c.from << " " << c.to);
    std::vector<double> levels = {99.0};
    EXPECT_EQ(MakeContourLevels(levels, c.step, c.from, c.to), c.result);
    if (c.step == 1 && c.result == 0) {
      ASSERT_EQ(levels.size(), 10000u);
      EXPECT_EQ(levels.back(), 9999.0);
    } else {
      EXPECT_EQ(levels, c.levels);
    }
  }
}

TEST(Contours, ClearContourSetEmptiesLevelsAndLines) {
  ContourSet set = Trace(SampleGrid(5, -1, 1, [](double x, double) { return x; }), {0.1});
  ASSERT_FALSE(set.lines.empty());
  ClearContourSet(set);
  EXPECT_TRUE(set.levels.empty());
  EXPECT_TRUE(set.lines.empty());
}

TEST(Contours, IndexedJoiningKeepsTheLowestNumberedChains) {
  // Endpoints on a coarse lattice with jitter below and around sqrt(tolB), so
  // that many segments compete for one end and some fall just out of reach.
  std::minstd_rand rng(12345);
  std::uniform_int_distribution<int> cell(0, 7);
  std::uniform_real_distribution<double> jitter(-0.12, 0.12);
  const double tolB = 0.02;
  for (int round = 0; round < 20; ++round) {
    std::vector<contour_detail::Segment> segments(300);
    for (auto& s : segments)
      s = {cell(rng) + jitter(rng), cell(rng) + jitter(rng), cell(rng) + jitter(rng),
           cell(rng) + jitter(rng)};
    const auto fast = contour_detail::ChainContourSegments(segments, tolB);
    const auto slow = ChainByLinearSearch(segments, tolB);
    ASSERT_EQ(fast.counts, slow.counts) << "round " << round;
    EXPECT_EQ(fast.x, slow.x);
    EXPECT_EQ(fast.y, slow.y);
  }
}

}  // namespace
}  // namespace tg::gui
