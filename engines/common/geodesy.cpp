/*
 * Computes the distance and the direction between two points given in radians. Distances come from
 * one series template, instantiated for double and float, on the ellipsoid constants of the same
 * precision. Directions come from a cross product on the unit sphere, so the two results rest on
 * different earth models. The tg functions choose the precision or the guard, and the extern "C"
 * functions at the end unpack pointers and call them.
 */
#include "common/geodesy.h"

#include <array>
#include <cmath>

namespace {

// Bessel ellipsoid: semi-major axis (km), first and second eccentricity squared.
template <class T>
struct Bessel;
template <>
struct Bessel<double> {
  // ep2 follows from e2 as e2 / (1 - e2), so the two must change together, and in both
  // specialisations. The float set keeps the single-precision series free of double arithmetic.
  static constexpr double a = 6377.397155;
  static constexpr double e2 = 0.0066743722;
  static constexpr double ep2 = 0.0067192188;
};
template <>
struct Bessel<float> {
  static constexpr float a = 6377.397155f;
  static constexpr float e2 = 0.0066743722f;
  static constexpr float ep2 = 0.0067192188f;
};

// Gauss mid-latitude series: the northward (X) and eastward (Y) components
// from the mid-latitude, each N times six terms; the distance in metres.
template <class T>
T mid_latitude_distance(T lat1, T lon1, T lat2, T lon2) {
  using B = Bessel<T>;
  // Taking everything at the middle latitude makes the result symmetric: swapping the points flips
  // the sign of x and y, and the root of their squares stays the same.
  const T phim = (lat1 + lat2) / T(2);
  const T s = std::sin(phim);
  const T c = std::cos(phim);
  // Squared tangent of the mid-latitude; it grows without bound towards the poles, so the
  // mid-latitude must stay clear of them.
  const T t2 = (s / c) * (s / c);
  const T t4 = t2 * t2;
  const T w = std::sqrt(T(1) - B::e2 * s * s);
  // Radius of curvature in the prime vertical, in km: a at the equator, about 6398.786 at a pole.
  const T n = B::a / w;
  const T h2 = B::ep2 * c * c;  // eta^2
  const T h4 = h2 * h2;
  const T h6 = h4 * h2;
  const T dp = lat2 - lat1;
  // The difference is used unwrapped, so both longitudes must be counted on the same side of the
  // 180 degree meridian.
  const T dl = lon2 - lon1;
  const T dp2 = dp * dp;
  const T dp3 = dp2 * dp;
  const T dp4 = dp3 * dp;
  const T dp5 = dp4 * dp;
  const T dl2 = dl * dl;
  const T dl3 = dl2 * dl;
  const T dl4 = dl3 * dl;
  const T dl5 = dl4 * dl;
  const T c2 = c * c;
  const T c3 = c2 * c;
  const T c4 = c3 * c;
  const T c5 = c4 * c;

  // n / (1 + h2) is the meridian radius of curvature, so this term alone is the plain north-south
  // arc; the later ones correct it.
  const T x1 = dp / (T(1) + h2);
  const T x2 =
      dp3 *
      (T(3) * h2 - T(6) * h4 + T(9) * h6 - T(3) * t2 * h2 + T(21) * t2 * h4 - T(54) * t2 * h6) /
      T(24);
  const T x3 = c2 * dp * dl2 *
               (T(-2) - T(3) * t2 + T(3) * t2 * h2 - T(3) * t2 * h4 + T(3) * t2 * h6) / T(24);
  const T x4 =
      dp5 * (T(-36) * h2 + T(207) * h4 + T(36) * t2 * h2 - T(1062) * t2 * h4 + T(135) * t4 * h4) /
      T(5760);
  const T x5 = c2 * dp3 * dl2 *
               (T(-16) - T(60) * t2 + T(4) * h2 - T(4) * h4 + T(102) * t2 * h2 + T(48) * t2 * h4 +
                T(90) * t4 * h2 - T(630) * t4 * h4) /
               T(5760);
  const T x6 = c4 * dp * dl4 *
               (T(-8) - T(20) * t2 + T(15) * t4 - T(8) * h2 + T(96) * t2 * h2 - T(15) * t4 * h2 +
                T(15) * t4 * h4) /
               T(5760);
  const T x = n * (x1 + x2 + x3 + x4 + x5 + x6);

  // The arc along the parallel. For two points on the equator 1 degree apart, dp and t2 are 0, the
  // other terms vanish, and y = 6377.397155 * 0.0174533 = 111.3066 km.
  const T y1 = c * dl;
  const T y2 = c * dp2 * dl *
               (T(1) - h2 + h4 - h6 - T(9) * t2 * h2 + T(18) * t2 * h4 - T(27) * t2 * h6) / T(24);
  const T y3 = -c3 * t2 * dl3 / T(24);
  const T y4 =
      c * dp4 * dl *
      (T(7) + T(10) * h2 - T(27) * h4 - T(54) * t2 * h2 - T(642) * t2 * h4 + T(675) * t4 * h4) /
      T(5760);
  const T y5 = c3 * dp2 * dl3 *
               (T(-16) - T(70) * t2 - T(158) * t2 * h2 + T(158) * t2 * h4 + T(90) * t4 * h2 -
                T(180) * t4 * h4) /
               T(5760);
  const T y6 = c5 * dl5 * (T(-24) * t2 + T(3) * t4 - T(24) * t2 * h2) / T(5760);
  const T y = n * (y1 + y2 + y3 + y4 + y5 + y6);

  return T(1000) * std::sqrt(x * x + y * y);
}

// Direction by vectors on the unit sphere, the frame turned so that point 1
// lies at longitude 0: the angle between the north direction at point 1 and
// the normal of the great circle, signed by the normal's east component.
// `guard` is added to |n| in the cosine's denominator (DAZMTH2). A cosine that
// rounding pushes past +-1 is clamped, so the arccosine stays defined.
// Point 2 enters through the cosine and sine of its latitude alone.
double great_circle_direction(double lat1, double lon1, double cos_lat2, double sin_lat2,
                              double lon2, double guard) {
  using V = std::array<double, 3>;
  const double dl = lon2 - lon1;
  const V p1 = {std::cos(lat1), 0.0, std::sin(lat1)};
  const V p2 = {cos_lat2 * std::cos(dl), cos_lat2 * std::sin(dl), sin_lat2};
  // Cross product p1 x p2, whose length is the sine of the angle between the points; it shrinks to
  // zero as they meet.
  const V n = {p1[1] * p2[2] - p1[2] * p2[1], p1[2] * p2[0] - p1[0] * p2[2],
               p1[0] * p2[1] - p1[1] * p2[0]};
  const V u = {-std::sin(lat1), 0.0, std::cos(lat1)};
  const double k = u[0] * n[0] + u[1] * n[1] + u[2] * n[2];
  const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
  // With a guard of 0 the division below would be 0/0, and the NaN would pass both clamps.
  if (nn == 0.0) return 0.0;
  double cosine = k / (std::sqrt(nn) + guard);
  if (cosine > 1.0) cosine = 1.0;
  if (cosine < -1.0) cosine = -1.0;
  const double angle = std::acos(cosine);
  // The normal lies a quarter turn left of the course, so its angle from north equals the course's
  // angle from east. From the equator, due north has n[1] < 0 and gives +pi/2, due south gives
  // -pi/2.
  return n[1] >= 0.0 ? -angle : angle;
}

}  // namespace

namespace tg {

double ddistnc(double lat1_rad, double lon1_rad, double lat2_rad, double lon2_rad) {
  return mid_latitude_distance<double>(lat1_rad, lon1_rad, lat2_rad, lon2_rad);
}

float sdistnc(float lat1_rad, float lon1_rad, float lat2_rad, float lon2_rad) {
  return mid_latitude_distance<float>(lat1_rad, lon1_rad, lat2_rad, lon2_rad);
}

double dazmth(double lat1_rad, double lon1_rad, double lat2_rad, double lon2_rad) {
  return great_circle_direction(lat1_rad, lon1_rad, std::cos(lat2_rad), std::sin(lat2_rad),
                                lon2_rad, 0.0);
}

double dazmth2(double lat1_rad, double lon1_rad, double lat2_rad, double lon2_rad) {
  return dazmth2(lat1_rad, lon1_rad, FixedPoint(lat2_rad, lon2_rad));
}

// The guard shows when the points are close: due east at |n| = 1e-6 (about 6 m) the cosine is
// 0.9999 and the angle about 0.014 in size, not 0. dazmth and dazmth2 are therefore not
// interchangeable.
double dazmth2(double lat1_rad, double lon1_rad, const FixedPoint& to) {
  // The single-precision value of 1e-10.
  return great_circle_direction(lat1_rad, lon1_rad, to.cos_lat, to.sin_lat, to.lon,
                                1.000000013351432e-10);
}

// cos_lat and sin_lat are formed here alone; to move the point, construct a new one, since
// assigning lat would leave them behind.
FixedPoint::FixedPoint(double lat_rad, double lon_rad)
    : lat(lat_rad), lon(lon_rad), cos_lat(std::cos(lat_rad)), sin_lat(std::sin(lat_rad)) {}

}  // namespace tg

// In these four functions the pointers are read without a null test, and the result is stored
// after the inputs are read.
extern "C" void DDISTNC(double* result_m, const double* lat1_rad, const double* lon1_rad,
                        const double* lat2_rad, const double* lon2_rad) {
  *result_m = tg::ddistnc(*lat1_rad, *lon1_rad, *lat2_rad, *lon2_rad);
}

extern "C" void SDISTNC(float* result_m, const float* lat1_rad, const float* lon1_rad,
                        const float* lat2_rad, const float* lon2_rad) {
  *result_m = tg::sdistnc(*lat1_rad, *lon1_rad, *lat2_rad, *lon2_rad);
}

extern "C" void DAZMTH(double* result_rad, const double* lat1_rad, const double* lon1_rad,
                       const double* lat2_rad, const double* lon2_rad) {
  *result_rad = tg::dazmth(*lat1_rad, *lon1_rad, *lat2_rad, *lon2_rad);
}

extern "C" void DAZMTH2(double* result_rad, const double* lat1_rad, const double* lon1_rad,
                        const double* lat2_rad, const double* lon2_rad) {
  *result_rad = tg::dazmth2(*lat1_rad, *lon1_rad, *lat2_rad, *lon2_rad);
}
