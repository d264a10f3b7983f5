// Contour lines of a terrain-like grid at 10 levels, as the zone map draws
// them: 200 × 200 and 1000 × 1000 samples; 500 × 500 at 50 levels. The joining stage is also timed
// alone against the plain linear search it replaces.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "gui/foundation/core/drawdata/contours.h"
#include "gui/foundation/core/drawdata/tests/linear_contour_join.h"

namespace {

using namespace tg::gui;

// n × n samples over 20 km × 20 km (metres): three hills and a ripple, heights
// about 0 to 600 m.
std::vector<ZonePointSet> Terrain(int n) {
  std::vector<ZonePointSet> grid(n);
  const double size = 20000.0, h = size / (n - 1);
  const auto hill = [](double x, double y, double cx, double cy, double height, double r) {
    return height * std::exp(-((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r));
  };
  for (int r = 0; r < n; ++r) {
    grid[r].points.resize(n);
    for (int c = 0; c < n; ++c) {
      const double x = c * h - size / 2, y = r * h - size / 2;
      const double z = hill(x, y, -4000, -3000, 450, 3500) + hill(x, y, 5000, 2000, 300, 2500) +
                       hill(x, y, 0, 6000, 200, 4000) +
                       40 * std::sin(x / 1700) * std::cos(y / 2300) + 50;
      grid[r].points[c] = {x, y, z, 0.0};
    }
  }
  return grid;
}

// Ten levels evenly inside the range of the heights.
ContourSet Levels(const std::vector<ZonePointSet>& grid) {
  const ZoneValueRange range = ValidZoneValueRange(grid);
  ContourSet set;
  for (int i = 1; i <= 10; ++i) set.levels.push_back(range.min + (range.max - range.min) * i / 11);
  return set;
}

void BM_BuildContours(benchmark::State& state) {
  const auto grid = Terrain(static_cast<int>(state.range(0)));
  ContourSet set = Levels(grid);
  std::size_t points = 0;
  for (auto _ : state) {
    BuildContours(grid, set);
    benchmark::DoNotOptimize(set.lines.data());
  }
  for (const auto& l : set.lines) points += l.points.size();
  state.counters["levels"] = static_cast<double>(set.levels.size());
  state.counters["lines"] = static_cast<double>(set.lines.size());
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_BuildContours)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// The comparison tool's map at its heaviest: 500 × 500 samples at 50 levels.
void BM_BuildContoursFiftyLevels(benchmark::State& state) {
  const auto grid = Terrain(500);
  const ZoneValueRange range = ValidZoneValueRange(grid);
  ContourSet set;
  for (int i = 1; i <= 50; ++i) set.levels.push_back(range.min + (range.max - range.min) * i / 51);
  for (auto _ : state) {
    BuildContours(grid, set);
    benchmark::DoNotOptimize(set.lines.data());
  }
  state.counters["lines"] = static_cast<double>(set.lines.size());
}
BENCHMARK(BM_BuildContoursFiftyLevels)->Unit(benchmark::kMillisecond);

// The segments of one level of the grid's middle contour, shuffled in cell
// order as the tracer makes them: taken from a traced line's steps.
std::vector<contour_detail::Segment> MiddleLevelSegments(int n) {
  const auto grid = Terrain(n);
  ContourSet set = Levels(grid);
  const double level = set.levels[set.levels.size() / 2];
  set.levels = {level};
  BuildContours(grid, set);
  std::vector<contour_detail::Segment> segments;
  for (const auto& l : set.lines)
    for (std::size_t i = 1; i < l.points.size(); ++i)
      segments.push_back({l.points[i - 1].x, l.points[i - 1].y, l.points[i].x, l.points[i].y});
  // Interleave the segments of distant lines, as the column-by-column visit does.
  std::vector<contour_detail::Segment> mixed;
  for (std::size_t stride = 0; stride < 7; ++stride)
    for (std::size_t i = stride; i < segments.size(); i += 7) mixed.push_back(segments[i]);
  return mixed;
}

void BM_JoinIndexed(benchmark::State& state) {
  const auto segments = MiddleLevelSegments(static_cast<int>(state.range(0)));
  for (auto _ : state)
    benchmark::DoNotOptimize(contour_detail::ChainContourSegments(segments, 0.02).counts.size());
  state.counters["segments"] = static_cast<double>(segments.size());
}
BENCHMARK(BM_JoinIndexed)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_JoinLinearSearch(benchmark::State& state) {
  const auto segments = MiddleLevelSegments(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ChainByLinearSearch(segments, 0.02).counts.size());
  state.counters["segments"] = static_cast<double>(segments.size());
}
BENCHMARK(BM_JoinLinearSearch)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
