// Plane and ellipsoid geometry of the desktop programs: whole step counts, a
// line through a circle, graph axis steps, fitting a rectangle to an aspect
// ratio, and positions converted between geographic minutes of arc and a
// local plane in metres.
//
// Notation: positions are in minutes of arc (degrees × 60); lon, lat are
// longitude and latitude; x points east and y north when the axis angle A is
// 270 degrees. The plane is flat with its scale taken at the origin's
// latitude, so it is accurate near the origin only.
#pragma once

#include <cstdint>
#include <optional>

namespace tg::gui {

// `value` rounded away from zero to a whole number (2.1 -> 3, -2.1 -> -3,
// 3.0 -> 3): the number of steps that covers an extent. Saturates at the
// limits of int; NaN gives 0.
int RoundToInt(double value);

struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

// Where the unbounded line through p1 and p2 meets the circle of centre c and
// radius r: count 0 (no meeting, or p1 = p2), 1 (tangent, in first) or 2
// (first lies towards p1 along the line, second towards p2).
struct LineCircleIntersection {
  int count = 0;
  PlanePoint first;
  PlanePoint second;
};
LineCircleIntersection IntersectLineCircle(PlanePoint p1, PlanePoint p2, PlanePoint centre,
                                           double radius);

// The step of a graph axis from lo to hi: 0.1, 0.2, 0.5 or 1 times the power
// of ten below the range, as the range divided by that power is at most 1, 2,
// 5 or more; lo and hi are moved outward to multiples of the step (0 to 7.3
// gives step 1 and axis 0 to 8). An empty or reversed range (hi <= lo) is
// widened to lo - 1 ... lo + 1 first.
double ComputeAxisStep(double& lo, double& hi);

// Rectangles as the platform gives them: left, top, right, bottom.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// The smaller of w1 / w2 and h1 / h2; 1.0 when h1 or h2 is zero.
double FitScaleFactor(double w1, double h1, double w2, double h2);
// The largest rectangle with the width-to-height ratio of `source` inside
// `target`, at target's top-left corner (sizes cut towards zero); `target`
// itself when either height is zero.
Rect FitRectToAspect(const Rect& source, const Rect& target);
// (0, 0, W, H): the largest box of ratio w : h inside maxWidth × maxHeight
// (sizes cut towards zero); the whole box when h or maxHeight is zero.
Rect FitSizeToAspect(double w, double h, double maxWidth, double maxHeight);

// Metres per minute of arc at a latitude on reference ellipsoid 0-3 (0 Bessel
// 1841, 1 GRS80, 2 a = 6378136 m with 1/f = 298.257, 3 WGS84, with 1/f as
// stored to six decimals): along the parallel a cos(phi) / W and along the
// meridian a (1 - e^2) / W^3, each times pi / 10800, W^2 = 1 - e^2 sin^2(phi).
// Empty for an index outside 0-3 (and W^2 = 0).
struct ArcPerMinute {
  double lon = 0.0;  // metres per minute of longitude
  double lat = 0.0;  // metres per minute of latitude
};
std::optional<ArcPerMinute> EllipsoidArcPerMinute(int ellipsoid, double latMinutes);

// A position (minutes) as metres from the origin, scaled at the origin's
// latitude and turned by (angle - 270) degrees; (0, 0) for an index outside 0-3.
PlanePoint LatLonToLocalXY(int ellipsoid, double lon0, double lat0, double lon, double lat,
                           double angleDegrees);
// The inverse of LatLonToLocalXY; (0, 0) for an index outside 0-3.
struct LonLat {
  double lon = 0.0;  // minutes
  double lat = 0.0;  // minutes
};
LonLat LocalXYToLatLon(int ellipsoid, double x, double y, double lon0, double lat0,
                       double angleDegrees);

// Decimal degrees split into whole degrees, whole minutes and seconds, as the
// value printed to eight decimals reads (35.99999999 gives 35, 60, 0;
// 135.5 gives 135, 30, 0); seconds below 1e-10 become 0. A negative value is
// split by its magnitude and every part takes the sign (-1.5 gives -1, -30,
// -0). A value that is not finite gives (value, 0, 0).
struct DegreesMinutesSeconds {
  double degrees = 0.0;
  double minutes = 0.0;
  double seconds = 0.0;
};
DegreesMinutesSeconds SplitDegrees(double value);

}  // namespace tg::gui
