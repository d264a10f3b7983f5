// Contour lines of a sampled grid: the one tracer that the zone map, the
// design-site map and the comparison tool's site map draw from.
//
// Method: marching squares over the grid padded with a ring of very low values
// (so that contours reaching the edge of the data close along it); every cell
// gives at most two segments per level, the segments are chained greedily into
// lines, and each line is thinned and densified against two tolerances taken
// from the size of the data.
//
// Notation: the grid is a sequence of rows, each a sequence of samples (x, y,
// z); ncols is the length of the first row; L is a level; d = z - L at a cell
// corner; diag is the diagonal of the x and y extent of the samples; tolA =
// diag × 0.001 is the spacing of points inserted on long steps; tolB =
// min(diag × 1e-5, 0.02) joins segments (compared with a squared distance) and
// drops points closer than it (compared with a distance).
#pragma once

#include <cstdint>
#include <vector>

#include "gui/foundation/core/model/zone_grid.h"

namespace tg::gui {

// A point of a contour line; z is left 0.
struct ContourPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

struct ContourLine {
  std::vector<ContourPoint> points;
  double level = 0.0;
  // Carried with every line and read by nothing.
  int32_t tag = -1;
  int32_t state = 0;
};

// The contour levels to trace (in their stored order) and the lines traced,
// owned by the view that draws them.
struct ContourSet {
  std::vector<double> levels;
  std::vector<ContourLine> lines;
};

// Empties both the levels and the lines.
void ClearContourSet(ContourSet& set);

// The most levels MakeContourLevels makes.
inline constexpr int kMaxContourLevels = 10000;
// A z at or below this marks a sample without data; its cells are skipped.
inline constexpr double kContourNoData = -99999.99;

// Fills `levels` (emptied first) with the multiples of `step` between `from`
// and `to`, both ends first moved toward zero to a multiple of step:
// lo = t(from / step) × step, hi = t(to / step) × step with t truncating toward
// zero to a 32-bit integer, then lo, lo + step, ... up to hi, sorted ascending
// (from -15 to 37 by 10 gives -10, 0, 10, 20, 30; from = to = 25 gives 20).
// Returns 0, or -1 with no levels when step is 0, an input is not finite, a
// quotient does not fit a 32-bit integer or the count would pass
// kMaxContourLevels. The result is not the number of levels.
int MakeContourLevels(std::vector<double>& levels, double step, double from, double to);

// Replaces set.lines by the contour lines of `grid` at each of set.levels.
// Each ZonePointSet is a row and each ZonePoint a sample (x, y, value as z);
// rows shorter than the first are completed with samples without data. A grid
// of fewer than 3 rows or 3 samples per row, or whose samples all lie on one
// point (diag = 0), gives no lines. A z exactly equal to a level counts as
// 0.0001 above it. Lines have at least 3 points; a closed contour ends on its
// first point (within rounding). Segments are joined in the order they were
// made, each to the lowest-numbered free segment that continues it.
void BuildContours(const std::vector<ZonePointSet>& grid, ContourSet& set);

// The stages of BuildContours, exposed for their tests and benchmark.
namespace contour_detail {

struct Segment {
  double x0 = 0.0, y0 = 0.0;  // start
  double x1 = 0.0, y1 = 0.0;  // end
};

// The points of the chains made from `segments`, one chain after another, and
// the point count of each chain. Chain by chain: the lowest-numbered free
// segment starts a chain; forward, the lowest-numbered free segment whose start
// lies at a squared distance below tolB from the chain's end is appended, until
// none does; backward, the lowest-numbered free segment whose end lies that
// close to the chain's start goes in front, until none does. A chain's points
// are the starts of its segments and the end of its last one.
struct Chains {
  std::vector<double> x;
  std::vector<double> y;
  std::vector<int> counts;
};
Chains ChainContourSegments(const std::vector<Segment>& segments, double tolB);

}  // namespace contour_detail

}  // namespace tg::gui
