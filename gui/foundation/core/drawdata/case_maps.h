// What the map windows of a case show, computed without a toolkit: the best
// tracks of the typhoons the closest-approach engine selected, in metres
// round the base site and cut at the search circle; the extents of the
// best-track map; and the extents and contour lines of the zone map.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/drawdata/contours.h"
#include "gui/foundation/core/drawdata/map_layer.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/results/best_track_file.h"
#include "gui/foundation/core/results/zone_record_file.h"

namespace tg::gui {

// The reference ellipsoid of every map (a = 6378136 m, 1/f = 298.257).
inline constexpr int kMapEllipsoid = 2;
// The contour interval of the zone map.
inline constexpr double kZoneContourStep = 10.0;

// The part of the plane a map shows, metres east (x) and north (y).
struct MapExtents {
  double minX = -1000.0;
  double minY = -1000.0;
  double maxX = 1000.0;
  double maxY = 1000.0;
};

// The points of `track` (x, y in metres from the centre) inside the circle of
// radius `radius` round (0, 0), with the crossings where the track enters or
// leaves it. Walking the points in order: a point is kept when it and the one
// before lie within the circle (d <= R; the first point alone when it does);
// a step from one side to the other (the nearer end strictly inside) adds the
// points where it meets the circle, each a copy of the step's first point with
// x and y replaced, then the step's end when that lies strictly inside. A
// step between two points outside, or from the circle itself outward, adds
// nothing.
std::vector<TrackPoint> CutTrackAtCircle(const std::vector<TrackPoint>& track, double radius);

// The best tracks of the case in `caseFolder` (ending in '/'): one record per
// row of y2out/y2out101, in the list's order, read from <database>/RDSCt/
// y<id>.txt (or .dat when the .txt file is missing), with every point's x and
// y set to metres east and north of (baseLatitude, baseLongitude) and the
// points cut at the circle of `rsimKm` km. The database is `caseDbFolder`
// when that folder exists, else `fallbackDbFolder`. A missing list gives no
// tracks; a track file that cannot be read is skipped. Why a list could not
// be read, and any count a file could not fill, go to `notes`.
std::vector<TrackRecord> LoadCaseTracks(const std::string& caseFolder,
                                        const std::string& caseDbFolder,
                                        const std::string& fallbackDbFolder, double baseLatitude,
                                        double baseLongitude, double rsimKm, ReadNotes* notes);

// The extents of the best-track map: the bounds of the coastline (metres
// round the base site) clipped to 2R round the base site, R = rsimKm × 1000.
// An empty coastline gives ±2R round the base site, with emptyCoastline set.
struct BestTrackExtents {
  MapExtents extents;
  bool emptyCoastline = false;
  // The extents' corners in degrees (the map's 5-degree grid uses them).
  double latMin = 20.0, latMax = 46.0, lonMin = 122.0, lonMax = 149.0;
};
BestTrackExtents ComputeBestTrackExtents(const MapLayer& coastline, double rsimKm,
                                         double baseLatitude, double baseLongitude);

// The extents of the zone map: the x and y range of the grid, or ±1000 m
// when the data hold no grid row.
MapExtents ComputeZoneExtents(const ZoneMapData& data);

// A zone map's centre at least this far (m) from the case's base point is
// told: the map was made for another place.
inline constexpr double kZoneCentreTolerance = 1.0;

// What the zone map of `c` from `path` does not show as the case has it, one
// line each for the output pane: every design site that lies outside the
// map's area (the grid's extents), named, with its position from the map's
// centre (it is not drawn), and the distance of the case's base point from
// the map's centre when that is kZoneCentreTolerance or more. Nothing
// without a grid.
std::vector<std::string> ZoneMapNotes(const std::string& path, const ZoneMapData& data,
                                      const CaseData& c);

// The zone map's contours: levels every kZoneContourStep across the values of
// the grid samples that hold data (a level of exactly 0 drawn at 0.001), then
// the lines. No levels and no lines when no sample holds data or the levels
// cannot be made.
void BuildZoneContours(const ZoneMapData& data, ContourSet& set);

}  // namespace tg::gui
