#include "gui/foundation/core/drawdata/contours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <unordered_map>

namespace tg::gui {

namespace {

constexpr double kPadValue = -99899.99;     // z of the padding ring
constexpr double kPadOffset = 0.1;          // its distance from the data
constexpr double kTieOffset = 0.0001;       // d of a corner exactly on the level
constexpr double kStepTolerance = 0.001;    // tolA / diag
constexpr double kJoinTolerance = 0.01;     // tolB / tolA
constexpr double kMaxJoinTolerance = 0.02;  // (sqrt(10^2 + 10^2) × 0.01)^2
constexpr std::size_t kMinLinePoints = 3;
// Points inserted on one step of a chain at most; only a step far longer than
// the data (the padding of a grid much smaller than 0.1) comes near it.
constexpr double kMaxStepDivisions = 1000.0;

// The padded copy of the grid: (nrows + 2) × (ncols + 2) samples, stored
// column by column as the cells are visited.
struct PaddedGrid {
  std::size_t rows = 0;  // nrows + 2
  std::size_t cols = 0;  // ncols + 2
  std::vector<double> x, y, z;
  std::size_t at(std::size_t r, std::size_t c) const { return c * rows + r; }
};

PaddedGrid PadContourGrid(const std::vector<ZonePointSet>& grid, std::size_t ncols) {
  const std::size_t nrows = grid.size();
  PaddedGrid p;
  p.rows = nrows + 2;
  p.cols = ncols + 2;
  p.x.assign(p.rows * p.cols, 0.0);
  p.y.assign(p.rows * p.cols, 0.0);
  // A sample a short row lacks has no data.
  p.z.assign(p.rows * p.cols, -std::numeric_limits<double>::infinity());
  for (std::size_t r = 0; r < nrows; ++r) {
    const auto& row = grid[r].points;
    for (std::size_t s = 0; s < ncols && s < row.size(); ++s) {
      const std::size_t i = p.at(r + 1, s + 1);
      p.x[i] = row[s].x;
      p.y[i] = row[s].y;
      p.z[i] = row[s].value;
    }
  }
  for (std::size_t r = 1; r <= nrows; ++r) {
    const std::size_t first = p.at(r, 0), data0 = p.at(r, 1);
    const std::size_t last = p.at(r, ncols + 1), dataN = p.at(r, ncols);
    p.x[first] = p.x[data0] - kPadOffset;
    p.y[first] = p.y[data0];
    p.z[first] = kPadValue;
    p.x[last] = p.x[dataN] + kPadOffset;
    p.y[last] = p.y[dataN];
    p.z[last] = kPadValue;
  }
  // The ring below the first row lies 0.1 away; the one after the last row
  // repeats that row's y.
  for (std::size_t c = 0; c < p.cols; ++c) {
    p.x[p.at(0, c)] = p.x[p.at(1, c)];
    p.y[p.at(0, c)] = p.y[p.at(1, c)] - kPadOffset;
    p.z[p.at(0, c)] = kPadValue;
    p.x[p.at(nrows + 1, c)] = p.x[p.at(nrows, c)];
    p.y[p.at(nrows + 1, c)] = p.y[p.at(nrows, c)];
    p.z[p.at(nrows + 1, c)] = kPadValue;
  }
  return p;
}

struct Corner {
  double x = 0.0, y = 0.0, d = 0.0;
};

// The segments of one cell (3 or 4 valid corners in corner order) for one
// level: edges between consecutive valid corners, crossings paired in the
// order found, each segment oriented by whether d falls along the edge of the
// pair's first crossing.
void CellContourSegments(const Corner* c, int n, std::vector<contour_detail::Segment>& out) {
  double firstX = 0.0, firstY = 0.0;
  bool falls = false;
  int found = 0;
  for (int i = 0; i < n; ++i) {
    const Corner& a = c[i];
    const Corner& b = c[(i + 1) % n];
    // Every valid corner takes part, the padding too however far below the
    // level it lies, so that lines reaching the data's edge close along it.
    // d is never 0 here (ties are moved above), so the signs decide; a
    // product of two tiny d could underflow to 0.
    if ((a.d > 0.0) == (b.d > 0.0)) continue;
    const double t = a.d / (b.d - a.d);
    const double px = a.x - t * (b.x - a.x);
    const double py = a.y - t * (b.y - a.y);
    if (found % 2 == 0) {
      firstX = px;
      firstY = py;
      falls = b.d < a.d;
    } else if (!falls) {
      out.push_back({firstX, firstY, px, py});
    } else {
      out.push_back({px, py, firstX, firstY});
    }
    ++found;
  }
}

// The polyline of one chain: points closer than tolB to the last kept point
// are dropped, and a step longer than tolA gets points every dist / n, n =
// t(dist / tolA) (at most kMaxStepDivisions).
void ResampleContourChain(const double* x, const double* y, int count, double tolA, double tolB,
                          std::vector<ContourPoint>& out) {
  out.clear();
  if (count < 1) return;
  double kx = x[0], ky = y[0];
  out.push_back({kx, ky, 0.0});
  for (int i = 1; i < count; ++i) {
    const double px = x[i], py = y[i];
    const double dist = std::hypot(px - kx, py - ky);
    if (dist < tolB) continue;
    const double steps = std::min(std::trunc(dist / tolA), kMaxStepDivisions);
    const int n = static_cast<int>(steps);
    for (int k = 1; k < n; ++k) {
      const double f = static_cast<double>(k) / n;
      out.push_back({kx + (px - kx) * f, ky + (py - ky) * f, 0.0});
    }
    out.push_back({px, py, 0.0});
    kx = px;
    ky = py;
  }
}

void TraceContourLines(ContourSet& set, const PaddedGrid& g) {
  const std::size_t NR = g.rows, NC = g.cols;
  double xmin = g.x[g.at(1, 1)], xmax = xmin, ymin = g.y[g.at(1, 1)], ymax = ymin;
  for (std::size_t r = 1; r + 1 < NR; ++r)
    for (std::size_t c = 1; c + 1 < NC; ++c) {
      xmin = std::min(xmin, g.x[g.at(r, c)]);
      xmax = std::max(xmax, g.x[g.at(r, c)]);
      ymin = std::min(ymin, g.y[g.at(r, c)]);
      ymax = std::max(ymax, g.y[g.at(r, c)]);
    }
  const double diag = std::hypot(xmax - xmin, ymax - ymin);
  // Samples all on one point leave no spacing to trace with.
  if (!(diag > 0.0) || !std::isfinite(diag)) return;
  const double tolA = diag * kStepTolerance;
  const double tolB = std::min(tolA * kJoinTolerance, kMaxJoinTolerance);

  std::vector<contour_detail::Segment> segments;
  std::vector<ContourPoint> polyline;
  for (const double level : set.levels) {
    segments.clear();
    for (std::size_t k = 0; k + 1 < NC; ++k) {
      for (std::size_t j = 0; j + 1 < NR; ++j) {
        const std::size_t idx[4] = {g.at(j, k), g.at(j + 1, k), g.at(j + 1, k + 1), g.at(j, k + 1)};
        // Most cells lie wholly above or below the level: decide that from
        // the z values alone before gathering the corners.
        int valid = 0, above = 0;
        for (const std::size_t i : idx) {
          const double z = g.z[i];
          if (!(z > kContourNoData)) continue;
          ++valid;
          above += z >= level ? 1 : 0;
        }
        if (valid < 3 || above == 0 || above == valid) continue;
        Corner corners[4];
        int n = 0;
        for (const std::size_t i : idx) {
          const double z = g.z[i];
          if (!(z > kContourNoData)) continue;
          double d = z - level;
          if (d == 0.0) d = kTieOffset;
          corners[n++] = {g.x[i], g.y[i], d};
        }
        CellContourSegments(corners, n, segments);
      }
    }
    if (segments.empty()) continue;
    const contour_detail::Chains chains = contour_detail::ChainContourSegments(segments, tolB);
    std::size_t offset = 0;
    for (const int count : chains.counts) {
      ResampleContourChain(chains.x.data() + offset, chains.y.data() + offset, count, tolA, tolB,
                           polyline);
      offset += static_cast<std::size_t>(count);
      if (polyline.size() < kMinLinePoints) continue;
      ContourLine line;
      line.points = polyline;
      line.level = level;
      set.lines.push_back(std::move(line));
    }
  }
}

}  // namespace

void ClearContourSet(ContourSet& set) {
  set.levels.clear();
  set.lines.clear();
}

int MakeContourLevels(std::vector<double>& levels, double step, double from, double to) {
  levels.clear();
  if (step == 0.0 || !std::isfinite(step) || !std::isfinite(from) || !std::isfinite(to)) return -1;
  // t(): truncation toward zero to a 32-bit integer; a quotient outside int32
  // has no such value.
  const auto truncate = [](double q, int32_t& out) {
    const double t = std::trunc(q);
    if (!(t >= static_cast<double>(INT32_MIN) && t <= static_cast<double>(INT32_MAX))) return false;
    out = static_cast<int32_t>(t);
    return true;
  };
  int32_t qlo = 0, qhi = 0;
  if (!truncate(from / step, qlo) || !truncate(to / step, qhi)) return -1;
  const double lo = qlo * step;
  const double hi = qhi * step;
  if (hi == lo) {
    levels.push_back(lo);
    return 0;
  }
  int32_t span = 0;
  if (!truncate((hi - lo) / step, span)) return -1;
  const int64_t n = static_cast<int64_t>(span) + 1;
  if (n > kMaxContourLevels) return -1;
  for (int64_t i = 0; i < n; ++i) levels.push_back(lo + static_cast<double>(i) * step);
  std::sort(levels.begin(), levels.end());
  return 0;
}

void BuildContours(const std::vector<ZonePointSet>& grid, ContourSet& set) {
  set.lines.clear();
  const std::size_t nrows = grid.size();
  const std::size_t ncols = nrows > 0 ? grid.front().points.size() : 0;
  if (nrows < 3 || ncols < 3) return;
  try {
    TraceContourLines(set, PadContourGrid(grid, ncols));
  } catch (const std::bad_alloc&) {
    set.lines.clear();  // a grid too large for memory gives no lines
  }
}

namespace contour_detail {

namespace {

// Segment endpoints bucketed by cells of side sqrt(tolB), so that every
// endpoint within a squared distance below tolB of a point lies in the 3 × 3
// cells round it. Each bucket lists segment numbers ascending; taken ones are
// skipped and trimmed from the front lazily.
class EndpointIndex {
 public:
  EndpointIndex(double cell, std::size_t reserve) : m_cell(cell) { m_buckets.reserve(reserve); }

  void Add(double x, double y, int segment) { m_buckets[Key(Cell(x), Cell(y))].push_back(segment); }

  // The lowest-numbered free segment whose point (px, py) lies at a squared
  // distance below tolB from (x, y); -1 when none does.
  template <typename PointOf>
  int Lowest(double x, double y, double tolB, const std::vector<char>& used, PointOf pointOf) {
    const int64_t cx = Cell(x), cy = Cell(y);
    int best = -1;
    for (int64_t dx = -1; dx <= 1; ++dx)
      for (int64_t dy = -1; dy <= 1; ++dy) {
        const auto it = m_buckets.find(Key(cx + dx, cy + dy));
        if (it == m_buckets.end()) continue;
        auto& list = it->second;
        std::size_t i = 0;
        while (i < list.size() && used[list[i]]) ++i;
        if (i > 0) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i));
        for (const int s : list) {
          if (best >= 0 && s >= best) break;
          if (used[s]) continue;
          const auto [px, py] = pointOf(s);
          const double ddx = px - x, ddy = py - y;
          if (ddx * ddx + ddy * ddy < tolB) {
            best = s;
            break;
          }
        }
      }
    return best;
  }

 private:
  int64_t Cell(double v) const {
    // Far coordinates share the outermost cells; the distance test decides.
    const double c = std::floor(v / m_cell);
    return static_cast<int64_t>(std::clamp(c, -1e15, 1e15));
  }
  static uint64_t Key(int64_t cx, int64_t cy) {
    return static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(cy);
  }

  double m_cell = 1.0;
  std::unordered_map<uint64_t, std::vector<int>> m_buckets;
};

}  // namespace

Chains ChainContourSegments(const std::vector<Segment>& segments, double tolB) {
  Chains chains;
  const int count = static_cast<int>(segments.size());
  if (count == 0) return chains;
  std::vector<char> used(segments.size(), 0);
  const double cell = tolB > 0.0 ? std::sqrt(tolB) : 1.0;
  EndpointIndex starts(cell, segments.size()), ends(cell, segments.size());
  for (int s = 0; s < count; ++s) {
    starts.Add(segments[s].x0, segments[s].y0, s);
    ends.Add(segments[s].x1, segments[s].y1, s);
  }
  const auto startOf = [&](int s) { return std::pair{segments[s].x0, segments[s].y0}; };
  const auto endOf = [&](int s) { return std::pair{segments[s].x1, segments[s].y1}; };

  std::vector<int> forward, backward;
  int next = 0;
  while (true) {
    while (next < count && used[next]) ++next;
    if (next == count) break;
    forward.assign(1, next);
    backward.clear();
    used[next] = 1;
    while (true) {
      const Segment& last = segments[forward.back()];
      const int s = starts.Lowest(last.x1, last.y1, tolB, used, startOf);
      if (s < 0) break;
      used[s] = 1;
      forward.push_back(s);
    }
    int front = forward.front();
    while (true) {
      const int s = ends.Lowest(segments[front].x0, segments[front].y0, tolB, used, endOf);
      if (s < 0) break;
      used[s] = 1;
      backward.push_back(s);
      front = s;
    }
    for (auto it = backward.rbegin(); it != backward.rend(); ++it) {
      chains.x.push_back(segments[*it].x0);
      chains.y.push_back(segments[*it].y0);
    }
    for (const int s : forward) {
      chains.x.push_back(segments[s].x0);
      chains.y.push_back(segments[s].y0);
    }
    chains.x.push_back(segments[forward.back()].x1);
    chains.y.push_back(segments[forward.back()].y1);
    chains.counts.push_back(static_cast<int>(backward.size() + forward.size() + 1));
  }
  return chains;
}

}  // namespace contour_detail

}  // namespace tg::gui
