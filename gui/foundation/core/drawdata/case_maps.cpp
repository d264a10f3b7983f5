/*
 * Prepares the typhoon-track map and the zone map for drawing, in metres on a plane.
 * LoadCaseTracks goes from the case's typhoon list to the track files of a database, projects
 * their points about the base point and passes them to CutTrackAtCircle, which measures from the
 * plane's origin and so needs projected points. ComputeBestTrackExtents uses the same projection
 * backwards to give the map's corners in degrees. The zone functions work about the zone map's own
 * centre, and ZoneMapNotes uses ComputeZoneExtents to find the sites that fall off the map.
 */
#include "gui/foundation/core/drawdata/case_maps.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "common/paths.h"
#include "gui/foundation/core/kit/geometry.h"

namespace tg::gui {

namespace {

// Distance from the plane's origin, which is the base point once LoadCaseTracks has filled x and
// y.
double Distance(const TrackPoint& p) { return std::hypot(p.x, p.y); }

// Whether v lies between a and b, ends included, allowing for the rounding of
// a crossing computed on a step that runs due north or due east.
bool Between(double v, double a, double b) {
  // On a step due north both ends have the same x, so the allowed range has no width and the last
  // digit of a computed crossing could fall outside it. The slack grows with the coordinates: at
  // 200000 m it is 0.0002 m.
  const double slack = 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
  return v >= std::min(a, b) - slack && v <= std::max(a, b) + slack;
}

}  // namespace

// Keeps the points inside the circle and adds one where a step crosses its edge. With radius 500,
// the points (-1000,0), (0,0), (1000,0) become (-500,0), (0,0), (500,0). A track that leaves and
// comes back stays one list, with no mark at the gap.
std::vector<TrackPoint> CutTrackAtCircle(const std::vector<TrackPoint>& track, double radius) {
  std::vector<TrackPoint> cut;
  if (track.empty()) return cut;
  // Each step below adds only its crossings and its end point, so the first point has to be added
  // here.
  if (Distance(track.front()) <= radius) cut.push_back(track.front());
  for (std::size_t i = 1; i < track.size(); ++i) {
    const TrackPoint& prev = track[i - 1];
    const TrackPoint& cur = track[i];
    const double dPrev = Distance(prev), dCur = Distance(cur);
    if (dPrev <= radius && dCur <= radius) {
      cut.push_back(cur);
      continue;
    }
    // A step with neither end inside adds nothing, even where the line between its ends passes
    // through the circle.
    if (!(std::min(dPrev, dCur) < radius)) continue;
    // The intersection is that of the endless line, so it can hold crossings before or after the
    // step; the Between tests drop those.
    const LineCircleIntersection hit =
        IntersectLineCircle({prev.x, prev.y}, {cur.x, cur.y}, {0.0, 0.0}, radius);
    const PlanePoint crossings[2] = {hit.first, hit.second};
    for (int k = 0; k < hit.count; ++k) {
      const PlanePoint& q = crossings[k];
      if (!Between(q.x, prev.x, cur.x) || !Between(q.y, prev.y, cur.y)) continue;
      // A crossing takes over the other members of the step's first point, latitude and longitude
      // included; only x and y are its own.
      TrackPoint c = prev;
      c.x = q.x;
      c.y = q.y;
      cut.push_back(c);
    }
    if (dCur < radius) cut.push_back(cur);
  }
  return cut;
}

// Returns the tracks that could be read, in list order, so there may be fewer than the list has
// rows. A track wholly outside the circle is still returned, without points. `notes` may be null;
// errors that IsDamaged does not accept leave no note.
std::vector<TrackRecord> LoadCaseTracks(const std::string& caseFolder,
                                        const std::string& caseDbFolder,
                                        const std::string& fallbackDbFolder, double baseLatitude,
                                        double baseLongitude, double rsimKm, ReadNotes* notes) {
  std::vector<TrackRecord> tracks;
  std::vector<TrackPoint> rows;
  std::optional<tg::Error> error;
  if (!ReadClosestApproachFile(caseFolder + "y2out/y2out101", rows, &error)) {
    if (notes != nullptr && IsDamaged(error)) notes->push_back(error->what());
    return tracks;
  }
  // The fallback is chosen once for all tracks, when the case has no database folder or that
  // folder does not exist. A single track missing from the case's own database is not looked for
  // there.
  std::string db =
      !caseDbFolder.empty() && tg::folder_exists(caseDbFolder) ? caseDbFolder : fallbackDbFolder;
  if (!db.empty() && db.back() != '/') db += '/';
  const std::string trackFolder = db + "RDSCt/";
  const double radius = rsimKm * 1000.0;
  for (const TrackPoint& row : rows) {
    // The id is padded to four digits: 503 is looked for as y0503.txt, then as y0503.dat.
    std::string file = trackFolder + fmt::format("y{:04d}.txt", row.id);
    if (!tg::file_exists(file)) file = trackFolder + fmt::format("y{:04d}.dat", row.id);
    TrackRecord record;
    std::optional<tg::Error> refused;
    const bool read = IsBinaryTrackFile(file) ? ReadTrackBinaryFile(record, file, &refused)
                                              : ReadTrackTextFile(record, file, &refused);
    // A refused track is not drawn, and the notes say why.
    if (!read && notes != nullptr && IsDamaged(refused)) notes->push_back(refused->what());
    if (!read) continue;
    for (TrackPoint& p : record.points) {
      // The projection takes minutes of arc, hence the factor 60, and longitude before latitude.
      // ComputeBestTrackExtents inverts it with the same ellipsoid and 270.0, so these must change
      // together.
      const PlanePoint q = LatLonToLocalXY(kMapEllipsoid, baseLongitude * 60.0, baseLatitude * 60.0,
                                           p.longitude * 60.0, p.latitude * 60.0, 270.0);
      p.x = q.x;
      p.y = q.y;
    }
    record.points = CutTrackAtCircle(record.points, radius);
    tracks.push_back(std::move(record));
  }
  return tracks;
}

// Limits the map to a square of twice rsimKm on each side of the base point, cut down to the
// coastline where that ends sooner. With rsimKm 500, a coastline from x = -300000 to 1400000 gives
// -300000 to 1000000. The degrees are those of the south-west and north-east corners.
BestTrackExtents ComputeBestTrackExtents(const MapLayer& coastline, double rsimKm,
                                         double baseLatitude, double baseLongitude) {
  BestTrackExtents out;
  const double reach = 2.0 * rsimKm * 1000.0;
  MapExtents& e = out.extents;
  // A coastline without lines or without bounds cannot limit anything, so the full square is used.
  out.emptyCoastline = coastline.polylines.empty() || coastline.minX == kNoMapBound;
  if (out.emptyCoastline) {
    e = {-reach, -reach, reach, reach};
  } else {
    e.minX = std::max(coastline.minX, -reach);
    e.maxX = std::min(coastline.maxX, reach);
    e.minY = std::max(coastline.minY, -reach);
    e.maxY = std::min(coastline.maxY, reach);
  }
  const LonLat low = LocalXYToLatLon(kMapEllipsoid, e.minX, e.minY, baseLongitude * 60.0,
                                     baseLatitude * 60.0, 270.0);
  const LonLat high = LocalXYToLatLon(kMapEllipsoid, e.maxX, e.maxY, baseLongitude * 60.0,
                                      baseLatitude * 60.0, 270.0);
  out.latMin = low.lat / 60.0;
  out.lonMin = low.lon / 60.0;
  out.latMax = high.lat / 60.0;
  out.lonMax = high.lon / 60.0;
  return out;
}

// An empty grid gives the default extents, so callers that need real bounds test the grid first,
// as ZoneMapNotes does.
MapExtents ComputeZoneExtents(const ZoneMapData& data) {
  MapExtents e;
  if (data.grid.empty()) return e;
  e.minX = data.grid_bounds.min[0];
  e.minY = data.grid_bounds.min[1];
  e.maxX = data.grid_bounds.max[0];
  e.maxY = data.grid_bounds.max[1];
  return e;
}

// The set is cleared first, so that the early returns leave no contours of an earlier map behind.
void BuildZoneContours(const ZoneMapData& data, ContourSet& set) {
  ClearContourSet(set);
  // Samples without data (-99999.99) would stretch the levels to thousands.
  const ZoneValueRange range = ValidZoneValueRange(data.grid);
  if (!range.found) return;
  if (MakeContourLevels(set.levels, kZoneContourStep, range.min, range.max) < 0) return;
  // A level of exactly 0 becomes 0.001 before the lines are traced, since BuildContours takes its
  // levels from this same set.
  for (double& level : set.levels)
    if (level == 0.0) level = 0.001;
  BuildContours(data.grid, set);
}

namespace {

// "850 m" below a kilometre, "3.62 km" from there on.
std::string DistanceText(double metres) {
  return metres < 1000.0 ? fmt::format("{:.0f} m", metres) : fmt::format("{:.2f} km", metres / 1000.0);
}

}  // namespace

std::vector<std::string> ZoneMapNotes(const std::string& path, const ZoneMapData& data,
                                      const CaseData& c) {
  std::vector<std::string> lines;
  if (data.grid.empty()) return lines;
  const MapExtents e = ComputeZoneExtents(data);
  // Metres east and north of the map's centre, as the map draws a position.
  const auto local = [&](double lat, double lon) {
    return LatLonToLocalXY(kMapEllipsoid, data.cent_lon * 60.0, data.cent_lat * 60.0, lon * 60.0,
                           lat * 60.0, 270.0);
  };
  const PlanePoint base = local(c.BaseSite.Latitude, c.BaseSite.Longitude);
  // The map's centre is the origin of `local`, so the length of the projected base point is its
  // distance from the centre.
  const double offset = std::hypot(base.x, base.y);
  if (offset >= kZoneCentreTolerance)
    lines.push_back(fmt::format(
        "{}: the map's centre ({:.5f}, {:.5f}) is {} from the case's base point ({:.5f}, "
        "{:.5f}): the map was made for another place",
        path, data.cent_lat, data.cent_lon, DistanceText(offset), c.BaseSite.Latitude,
        c.BaseSite.Longitude));
  for (const DesignSite& s : c.Sites) {
    const PlanePoint q = local(s.Latitude, s.Longitude);
    // The edges count as inside, so a site exactly on the border gets no note.
    if (q.x >= e.minX && q.x <= e.maxX && q.y >= e.minY && q.y <= e.maxY) continue;
    lines.push_back(fmt::format(
        "{}: design site '{}' lies outside the map's area (x {:.0f} m, y {:.0f} m from its "
        "centre; the map covers x {:.0f} to {:.0f} m, y {:.0f} to {:.0f} m): not shown",
        path, s.SiteName, q.x, q.y, e.minX, e.maxX, e.minY, e.maxY));
  }
  return lines;
}

}  // namespace tg::gui
