/*
 * Turns fixed-column coastline text into polylines and keeps their bounds in step with their
 * points. Reading takes a header, sizes the polyline from its declared count, fills the points
 * from the data lines, and classifies and bounds the layer only once all blocks are in. Projection
 * moves the points of a copy and then recomputes the bounds by the same routine. It expects
 * degrees, while the reader keeps the file's 1/10000 degree, so coordinates must be scaled between
 * the two.
 */
#include "gui/foundation/core/drawdata/map_layer.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {

namespace {

// The ten columns of the value and the five of the count, so a header that passes has both fields
// in full.
constexpr std::size_t kHeaderMinimum = 15;  // shorter lines end the file
constexpr std::size_t kField = 10;          // columns of a number
constexpr std::size_t kPointsPerLine = 4;

// Columns [first, first + count) of a line (0-based), as far as it has them.
std::string_view Columns(const std::string& line, std::size_t first, std::size_t count) {
  // substr throws when it starts beyond the end of the line; a count that runs past the end is
  // merely shortened.
  if (first >= line.size()) return {};
  return std::string_view(line).substr(first, count);
}

double Real(std::string_view text) { return ParseLeadingReal(text).value_or(0.0); }
int Int(std::string_view text) { return ParseLeadingInt(text).value_or(0); }

// Bounds of a set of points by the rule of the map: the first point sets
// them, each further one widens them.
template <typename Points>
void Bound(const Points& points, double& minX, double& minY, double& maxX, double& maxY) {
  minX = minY = maxX = maxY = kNoMapBound;
  // The first point must replace kNoMapBound, not be compared with it: the minima would otherwise
  // stay at -99999999.99.
  bool first = true;
  for (const auto& p : points) {
    if (first) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      first = false;
      continue;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
}

}  // namespace

bool ReadCoastlineFile(const std::string& path, MapLayer& layer, const MapValueTable& values,
                       ReadNotes* notes) {
  layer = MapLayer{};
  NamelistFile file;
  if (!file.Open(path)) return false;
  const std::vector<std::string>& lines = file.Lines();
  std::size_t i = 0;
  while (i < lines.size()) {
    const std::string& header = lines[i++];
    // Tested before the length, so that a short line of blanks is skipped and does not end the
    // file.
    if (tg::trim(header).empty()) continue;
    if (header.size() < kHeaderMinimum) break;
    MapPolyline line;
    line.value = Real(Columns(header, 0, kField));
    const int n = Int(Columns(header, 10, 5));
    if (header.size() >= 20) line.id = Int(Columns(header, 15, 5));
    line.label = header;
    if (n > 0) {
      // No more points than the lines left can hold.
      const std::size_t left = (lines.size() - i) * kPointsPerLine;
      if (static_cast<std::size_t>(n) > left && notes != nullptr)
        notes->push_back(fmt::format("{}, line {}: {} points declared, {} kept", path, i, n, left));
      line.points.assign(std::min<std::size_t>(n, left), MapPoint{});
    }
    // Rounded up: 5 points give (5 + 3) / 4 = 2 data lines.
    const std::size_t dataLines = (line.points.size() + kPointsPerLine - 1) / kPointsPerLine;
    std::size_t k = 0;  // next point to fill
    // l advances only on a line with text, so blank lines do not use up the block's data lines.
    for (std::size_t l = 0; l < dataLines && i < lines.size();) {
      const std::string& data = lines[i++];
      if (tg::trim(data).empty()) continue;  // blank lines are no data lines
      for (std::size_t slot = 0; slot < kPointsPerLine && k < line.points.size(); ++slot) {
        // Each point takes 20 columns: slot 2 has x at 0-based columns 40 to 49 and y at 50 to 59.
        const std::size_t x0 = slot * 2 * kField;
        if (data.size() < x0 + kField) break;
        line.points[k].x = Real(Columns(data, x0, kField));
        // A number counts only when its ten columns are all there. A line that ends between x and
        // y keeps the x and leaves y at 0.
        if (data.size() < x0 + 2 * kField) break;
        line.points[k].y = Real(Columns(data, x0 + kField, kField));
        ++k;
      }
      // Each data line holds a fixed four points: one that ends early leaves
      // the rest of its points at (0, 0).
      ++l;
      // Puts k back in step with the lines: if the first line of a 6-point block holds only two
      // points, k goes from 2 to 4 and the next line fills points 4 and 5.
      k = std::min(line.points.size(), l * kPointsPerLine);
    }
    // A polyline without points is left out; its kNoMapBound bounds would pull the layer's minima
    // down to that value.
    if (!line.points.empty()) layer.polylines.push_back(std::move(line));
    if (n <= 0) break;
  }
  if (!values.empty()) {
    for (MapPolyline& line : layer.polylines) {
      const auto it = std::find_if(values.begin(), values.end(),
                                   [&](const auto& entry) { return entry.first == line.value; });
      if (it != values.end()) line.kind = static_cast<int>(it - values.begin());
    }
  }
  UpdateLayerBounds(layer);
  return true;
}

void UpdateLayerBounds(MapLayer& layer) {
  // The polylines come first, because the layer's bounds are built from theirs and not from the
  // points.
  for (MapPolyline& line : layer.polylines)
    Bound(line.points, line.minX, line.minY, line.maxX, line.maxY);
  layer.minX = layer.minY = layer.maxX = layer.maxY = kNoMapBound;
  bool first = true;
  for (const MapPolyline& line : layer.polylines) {
    if (first) {
      layer.minX = line.minX;
      layer.minY = line.minY;
      layer.maxX = line.maxX;
      layer.maxY = line.maxY;
      first = false;
      continue;
    }
    layer.minX = std::min(layer.minX, line.minX);
    layer.minY = std::min(layer.minY, line.minY);
    layer.maxX = std::max(layer.maxX, line.maxX);
    layer.maxY = std::max(layer.maxY, line.maxY);
  }
}

void ProjectLayerToLocalXY(const MapLayer& source, MapLayer& destination, int ellipsoid,
                           double centreLatitude, double centreLongitude) {
  // All work is done on a copy, so source and destination may be the same layer.
  MapLayer projected = source;
  for (MapPolyline& line : projected.polylines)
    for (MapPoint& p : line.points) {
      // Degrees become minutes by the factor 60, and longitude goes before latitude, the reverse
      // of this function's own parameters.
      const PlanePoint q = LatLonToLocalXY(ellipsoid, centreLongitude * 60.0, centreLatitude * 60.0,
                                           p.x * 60.0, p.y * 60.0, 270.0);
      p.x = q.x;
      p.y = q.y;
    }
  UpdateLayerBounds(projected);
  destination = std::move(projected);
}

}  // namespace tg::gui
