/*
 * Converts angles, positions and wind vectors with free functions that keep no state. A position
 * passes through two steps: arcmin_lengths gives the metres in an arc-minute at the reference
 * latitude, then wind_rotation gives the sine and cosine that turn east and north offsets into the
 * wind's frame. The inverse repeats both steps, so it needs the same reference point and wind
 * direction to give a position back.
 */
#include "ctpd/coordinates.h"

#include <cmath>

namespace tg::ctpd {

namespace {
// The design's constants, in the precision it uses them.
constexpr float kRadToDeg = 57.295776f;
constexpr float kDegToRad = 0.017453292f;
// wind_rotation multiplies by this and divides by 180 instead of using kDegToRad; the two routes
// can differ in the last bits, so they are not interchangeable.
constexpr float kPiSingle = 3.1415927f;
}  // namespace

void dms_to_minutes(double& minutes, const dms& v) {
  minutes = static_cast<double>(v[0] * 60.0f + v[1] + v[2] / 60.0f);
}

void minutes_to_dms(double minutes, dms& v) {
  // Truncation gives all parts the sign of the input: -90.5 becomes -1, -30, -30.
  const double d = std::trunc(minutes / 60.0);
  const double m = std::trunc(minutes - 60.0 * d);
  v[0] = static_cast<float>(d);
  v[1] = static_cast<float>(m);
  v[2] = static_cast<float>((minutes - 60.0 * d - m) * 60.0);
}

void minutes_to_dm(double minutes, float& d, float& m) {
  const double whole = std::trunc(minutes / 60.0);
  d = static_cast<float>(whole);
  m = static_cast<float>(minutes - 60.0 * whole);
}

void dms_to_seconds(const dms& v, double& seconds) {
  seconds = static_cast<double>(v[0]) * 3600.0 + static_cast<double>(v[1]) * 60.0 +
            static_cast<double>(v[2]);
}

void seconds_to_dms(double seconds, int32_t& d, int32_t& m, float& s) {
  d = static_cast<int32_t>(std::trunc(seconds / 3600.0));
  m = static_cast<int32_t>(std::trunc((seconds - 3600.0 * d) / 60.0));
  s = static_cast<float>(seconds - 3600.0 * d - 60.0 * m);
}

void dms_to_degrees(const dms& v, double& degrees) {
  degrees = static_cast<double>(v[0] + v[1] / 60.0f + v[2] / 3600.0f);
}

void wrap_angle(float& angle, float base) {
  while (angle < base) angle += 360.0f;
  while (angle > base + 360.0f) angle -= 360.0f;
}

void wrap_angle_open(float& angle, float base) {
  for (;;) {
    if (angle < base)
      angle += 360.0f;
    else if (angle >= base + 360.0f)
      angle -= 360.0f;
    else
      return;
  }
}

void uv_to_speed_direction(float u, float v, float& speed, float& direction) {
  speed = std::sqrt(u * u + v * v);
  // Negating both components turns "blowing to" into "coming from": u = 1, v = 0 gives -90, then
  // 270 after the shift below.
  direction = kRadToDeg * std::atan2(-u, -v);
  if (direction < 0) direction += 360.0f;
}

void speed_direction_to_uv(float& u, float& v, float speed, float direction) {
  const float a = (direction - 180.0f) * kDegToRad;
  u = speed * std::sin(a);
  v = speed * std::cos(a);
}

void arcmin_lengths(double latitude, float& mx, float& my) {
  constexpr float a = 6378136.0f;
  constexpr float e2 = 0.00669447f;
  constexpr float k = 0.00029088822f;  // pi / 10800 in float
  // The pi here is the single-precision value written out as a double.
  const auto phi = static_cast<float>((latitude / 60.0) * 3.1415927410125732 / 180.0);
  const float sn = std::sin(phi);
  const float w = 1.0f - e2 * sn * sn;
  // The radius across the meridian, shrunk by cos(phi), scales longitude, and the radius along the
  // meridian scales latitude. At the equator they give about 1855.3 and 1842.9 m.
  mx = a * std::cos(phi) / std::sqrt(w) * k;
  my = a * (1.0f - e2) / (w * std::sqrt(w)) * k;
}

namespace {
void wind_rotation(float wind_direction, float& s, float& c) {
  // Zero for a wind from 270. A wind from 180 gives s = -1, c = 0, so x becomes the north offset
  // and y the west offset.
  const float theta = (wind_direction - 270.0f) * kPiSingle / 180.0f;
  s = std::sin(theta);
  c = std::cos(theta);
}
}  // namespace

void lonlat_to_wind_xy(double lon0, double lat0, double lon, double lat, float& x, float& y,
                       float wind_direction) {
  float mx = 0, my = 0;
  arcmin_lengths(lat0, mx, my);
  // The difference is taken in double before narrowing, which keeps small offsets between large
  // coordinates.
  const auto x0 = static_cast<float>((lon - lon0) * static_cast<double>(mx));
  const auto y0 = static_cast<float>((lat - lat0) * static_cast<double>(my));
  float s = 0, c = 0;
  wind_rotation(wind_direction, s, c);
  x = c * x0 - s * y0;
  y = s * x0 + c * y0;
}

void wind_xy_to_lonlat(double lon0, double lat0, double& lon, double& lat, float x, float y,
                       float wind_direction) {
  float mx = 0, my = 0;
  arcmin_lengths(lat0, mx, my);
  float s = 0, c = 0;
  wind_rotation(wind_direction, s, c);
  // The rotation is transposed, which inverts it, before the scales are divided out.
  lon = static_cast<double>((c * x + s * y) / mx) + lon0;
  lat = static_cast<double>((-s * x + c * y) / my) + lat0;
}

void rotate_by_wind_direction(float u, float v, float& ur, float& vr, float wind_direction) {
  float s = 0, c = 0;
  wind_rotation(wind_direction, s, c);
  ur = c * u - s * v;
  vr = s * u + c * v;
}

turbulence turbulence_components(float u, float v, float w, float k) {
  turbulence t;
  t.speed = std::sqrt(u * u + v * v);
  t.angle_h = -kRadToDeg * std::atan2(v, u);
  t.angle_v = kRadToDeg * std::atan2(w, t.speed);
  // The three fractions add up to 2, so half the sum of the variances is k again. A negative k
  // gives NaN.
  t.sigma_u = std::sqrt(1.2f * k);
  t.sigma_v = std::sqrt(0.56f * k);
  t.sigma_w = std::sqrt(0.24f * k);
  t.Iu = u != 0 ? t.sigma_u / t.speed : 0.0f;
  t.Iv = v != 0 ? t.sigma_v / t.speed : 0.0f;
  t.Iw = w != 0 ? t.sigma_w / t.speed : 0.0f;
  return t;
}

}  // namespace tg::ctpd
