/*
 * Computes step counts, line and circle meetings, graph axes, aspect-ratio boxes and conversions
 * between minutes of arc and a local plane in metres. The functions keep no state; ComputeAxisStep
 * alone also changes its arguments. Results that end as integers pass through TruncToInt32, which
 * cuts towards zero and saturates. LatLonToLocalXY and LocalXYToLatLon take their scale from
 * EllipsoidArcPerMinute at the origin's latitude, so they undo each other only when given the same
 * ellipsoid, origin and angle.
 */
#include "gui/foundation/core/kit/geometry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

namespace tg::gui {

namespace {

struct Ellipsoid {
  double a;            // semi-major axis, metres
  double inverseFlat;  // 1/f
};
// As the files of the system were made: 1/f of GRS80 and WGS84 to six decimals.
constexpr std::array<Ellipsoid, 4> kEllipsoids = {{
    {6377397.155, 299.152813},  // Bessel 1841
    {6378137.0, 298.257222},    // GRS80
    {6378136.0, 298.257},
    {6378137.0, 298.257223},  // WGS84
}};

const double kPi = std::acos(-1.0);

int32_t TruncToInt32(double v) {
  // Casting NaN or an out-of-range double to an integer is undefined, so those cases are settled
  // before the cast. NaN is the one value that differs from itself, and it would slip through both
  // comparisons below.
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// from_chars ignores the locale, so the point is the decimal sign everywhere. Text that is no
// number leaves 0.
double ReadDouble(std::string_view text) {
  double v = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

}  // namespace

int RoundToInt(double value) {
  const double whole = value > 0.0 ? std::ceil(value) : std::floor(value);
  return TruncToInt32(whole);
}

LineCircleIntersection IntersectLineCircle(PlanePoint p1, PlanePoint p2, PlanePoint c, double r) {
  LineCircleIntersection out;
  const double dx = p2.x - p1.x;
  const double dy = p2.y - p1.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length == 0.0) return out;
  const double ux = dx / length;
  const double uy = dy / length;
  // Signed distance of the centre from the line, and the foot of the perpendicular.
  const double t = (dy * (c.x - p1.x) - dx * (c.y - p1.y)) / length;
  // For p1 (0,0), p2 (10,0), centre (3,4) and radius 5, t is -4 and the foot is (3,0); h is then 3
  // and the meetings are (0,0) and (6,0).
  const PlanePoint foot{c.x - t * uy, c.y + t * ux};
  if (r < std::fabs(t)) return out;
  // Tangency is exact equality. Past this test r exceeds |t|, which keeps the root below real.
  if (r == std::fabs(t)) {
    out.count = 1;
    out.first = foot;
    return out;
  }
  const double h = std::sqrt(r * r - t * t);
  out.count = 2;
  out.first = {foot.x - h * ux, foot.y - h * uy};
  out.second = {foot.x + h * ux, foot.y + h * uy};
  return out;
}

double ComputeAxisStep(double& lo, double& hi) {
  if (hi <= lo) {
    const double centre = lo;
    lo = centre - 1.0;
    hi = centre + 1.0;
  }
  const double range = hi - lo;
  const double e = std::log10(range);
  // trunc moves a negative exponent up, so 1 is taken off to get the power below the range: 0.5
  // has e about -0.3, k = -1 and p = 0.1. A range of 30 gives k = 1, p = 10, ratio 3 and step 5.
  const double k = e <= 0.0 ? std::trunc(e) - 1.0 : std::trunc(e);
  const double p = std::pow(10.0, k);
  const double ratio = range / p;
  const double step = ratio <= 1.0 ? p * 0.1 : ratio <= 2.0 ? p * 0.2 : ratio <= 5.0 ? p * 0.5 : p;
  // Whole multiples are counted in double: no integer conversion of a value
  // that may not fit.
  double n = std::trunc(lo / step);
  // trunc moves a negative bound towards zero, which is inward for lo: -2.5 with step 1 gives -2,
  // and the correction makes it -3. For hi the positive case needs the correction.
  if (n * step > lo) n -= 1.0;
  lo = n * step;
  n = std::trunc(hi / step);
  if (n * step < hi) n += 1.0;
  hi = n * step;
  return step;
}

double FitScaleFactor(double w1, double h1, double w2, double h2) {
  if (h1 == 0.0 || h2 == 0.0) return 1.0;
  return std::min(w1 / w2, h1 / h2);
}

Rect FitRectToAspect(const Rect& source, const Rect& target) {
  Rect out = target;
  // The subtraction is done in double because the difference of two int32 edges may not fit in
  // int32.
  const double sourceHeight = double(source.bottom) - source.top;
  const double targetHeight = double(target.bottom) - target.top;
  if (sourceHeight == 0.0 || targetHeight == 0.0) return out;
  const double aspect = (double(source.right) - source.left) / sourceHeight;
  const double targetWidth = double(target.right) - target.left;
  double width = targetWidth;
  double height = targetHeight;
  // A target relatively wider than the source is limited by its height: ratio 2 in a 300 x 100
  // target keeps height 100 and gets width 200.
  if (targetWidth / targetHeight >= aspect) {
    width = targetHeight * aspect;
  } else {
    height = targetWidth / aspect;
  }
  // The size is cut before the corner is added, so a negative corner does not change the rounding:
  // left -10 and width 5.7 give -5, where cutting the sum -4.3 would give -4.
  out.right = TruncToInt32(target.left + double(TruncToInt32(width)));
  out.bottom = TruncToInt32(target.top + double(TruncToInt32(height)));
  return out;
}

Rect FitSizeToAspect(double w, double h, double maxWidth, double maxHeight) {
  Rect out;
  if (h == 0.0 || maxHeight == 0.0) {
    out.right = TruncToInt32(maxWidth);
    out.bottom = TruncToInt32(maxHeight);
    return out;
  }
  // Ratio 2 : 1 in a 100 x 100 box is limited by the width and gives 100 x 50.
  const double aspect = w / h;
  if (maxWidth / maxHeight >= aspect) {
    out.right = TruncToInt32(maxHeight * aspect);
    out.bottom = TruncToInt32(maxHeight);
  } else {
    out.right = TruncToInt32(maxWidth);
    out.bottom = TruncToInt32(maxWidth / aspect);
  }
  return out;
}

std::optional<ArcPerMinute> EllipsoidArcPerMinute(int ellipsoid, double latMinutes) {
  if (ellipsoid < 0 || ellipsoid > 3) return std::nullopt;
  const Ellipsoid& el = kEllipsoids[static_cast<std::size_t>(ellipsoid)];
  const double f = 1.0 / el.inverseFlat;
  // Square of the first eccentricity, derived from the flattening.
  const double e2 = 2.0 * f - f * f;
  const double phi = kPi * (latMinutes / 60.0) / 180.0;
  const double s = std::sin(phi);
  const double w2 = 1.0 - e2 * s * s;
  if (w2 == 0.0) return std::nullopt;
  // One minute of arc in radians, as 180 degrees hold 10800 minutes.
  const double radiansPerMinute = kPi / 10800.0;
  return ArcPerMinute{el.a * std::cos(phi) / std::sqrt(w2) * radiansPerMinute,
                      el.a * (1.0 - e2) / std::pow(w2, 1.5) * radiansPerMinute};
}

PlanePoint LatLonToLocalXY(int ellipsoid, double lon0, double lat0, double lon, double lat,
                           double angleDegrees) {
  const std::optional<ArcPerMinute> k = EllipsoidArcPerMinute(ellipsoid, lat0);
  if (!k) return {};
  const double dx = (lon - lon0) * k->lon;
  const double dy = (lat - lat0) * k->lat;
  // At angle 270 theta is 0 and the axes stay east and north. At 360 theta is 90 degrees, and a
  // point 10 m north becomes (-10, 0).
  const double theta = (angleDegrees - 270.0) * kPi / 180.0;
  return {dx * std::cos(theta) - dy * std::sin(theta), dx * std::sin(theta) + dy * std::cos(theta)};
}

LonLat LocalXYToLatLon(int ellipsoid, double x, double y, double lon0, double lat0,
                       double angleDegrees) {
  const std::optional<ArcPerMinute> k = EllipsoidArcPerMinute(ellipsoid, lat0);
  if (!k) return {};
  const double theta = (angleDegrees - 270.0) * kPi / 180.0;
  // The turn is undone before dividing by the scale, because the two scales belong to the east and
  // north axes and not to x and y.
  const double dx = x * std::cos(theta) + y * std::sin(theta);
  const double dy = -x * std::sin(theta) + y * std::cos(theta);
  return {lon0 + dx / k->lon, lat0 + dy / k->lat};
}

DegreesMinutesSeconds SplitDegrees(double value) {
  // "inf" and "nan" are shorter than the nine characters cut off below, so they must not get that
  // far.
  if (!std::isfinite(value)) return {value, 0.0, 0.0};
  const double magnitude = std::fabs(value);
  // The value as "%.8f" prints it: whole degrees before the point, and the
  // eight printed decimals give the minutes, so 59.99999 minutes read as 60.
  const std::string text = fmt::format("{:.8f}", magnitude);
  // Nine characters are the point and its eight decimals.
  const std::string_view whole(text.data(), text.size() - 9);
  const double degrees = ReadDouble(whole);
  const double fraction = ReadDouble("0." + text.substr(text.size() - 8));
  // For 35.99999999 the fraction gives 59.9999994, printed as "60.0000" and read as 60 up to the
  // point. The 60 is not carried into the degrees.
  const std::string minuteText = fmt::format("{:.4f}", fraction * 60.0);
  int minutesWhole = 0;
  std::from_chars(minuteText.data(), minuteText.data() + minuteText.size(), minutesWhole);
  const double minutes = minutesWhole;
  // Seconds come from the unrounded value, so minutes rounded up make them slightly negative; the
  // next line turns that into 0.
  double seconds = (magnitude - degrees - minutes / 60.0) * 3600.0;
  if (seconds < 1e-10) seconds = 0.0;
  if (value < 0.0) return {-degrees, -minutes, -seconds};
  return {degrees, minutes, seconds};
}

}  // namespace tg::gui
