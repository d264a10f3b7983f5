// Angles and positions of the site profile comparison: degrees, minutes and
// seconds, wind directions and components, metres per arc-minute, the
// wind-aligned site frame and the turbulence components.
//
// Notation: longitudes and latitudes are arc-minutes (degrees x 60) in
// double, east and north positive; a dms value is three floats degrees,
// minutes, seconds; wind directions are degrees, the direction the wind comes
// from, clockwise from north. Reals are float unless a routine says double:
// the site names (name_texts.h) depend on these precisions, since other runs
// look their files up by name.
#pragma once

#include <array>
#include <cstdint>

namespace tg::ctpd {

using dms = std::array<float, 3>;

// d 60 + m + s / 60 computed in float, widened (output first, as designed).
void dms_to_minutes(double& minutes, const dms& v);
// Whole degrees and minutes truncated toward zero, the remainder in seconds
// (computed in double from the double input, stored as float).
void minutes_to_dms(double minutes, dms& v);
// Whole degrees truncated toward zero and the remaining minutes.
void minutes_to_dm(double minutes, float& d, float& m);
// d 3600 + m 60 + s summed in double from the float inputs, so that
// 28.8 seconds stays 28.80 in the name texts.
void dms_to_seconds(const dms& v, double& seconds);
// Whole degrees and minutes truncated toward zero, the remaining seconds.
void seconds_to_dms(double seconds, int32_t& d, int32_t& m, float& s);
// d + m / 60 + s / 3600 computed in float, widened.
void dms_to_degrees(const dms& v, double& degrees);
// Into [base, base + 360], both ends kept (360 with base 0 stays 360).
void wrap_angle(float& angle, float base);
// Into [base, base + 360) (360 with base 0 becomes 0).
void wrap_angle_open(float& angle, float base);
// Speed and the direction the wind comes from (degrees, 0..360) of the
// eastward u and northward v.
void uv_to_speed_direction(float u, float v, float& speed, float& direction);
// The inverse: u, v of a speed blowing from `direction`.
void speed_direction_to_uv(float& u, float& v, float speed, float direction);
// Metres per arc-minute of longitude (mx) and of latitude (my) at a latitude
// (arc-minutes) on the ellipsoid a = 6378136 m, e2 = 0.00669447, in float.
void arcmin_lengths(double latitude, float& mx, float& my);
// Position (m) of (lon, lat) in the wind-aligned frame about (lon0, lat0):
// x along the direction the wind blows to, y to its left; a wind from 270
// gives east and north. Scales taken at lat0.
void lonlat_to_wind_xy(double lon0, double lat0, double lon, double lat, float& x, float& y,
                       float wind_direction);
// The inverse of lonlat_to_wind_xy.
void wind_xy_to_lonlat(double lon0, double lat0, double& lon, double& lat, float x, float y,
                       float wind_direction);
// (u, v) rotated by (wind_direction - 270) degrees counter-clockwise.
void rotate_by_wind_direction(float u, float v, float& ur, float& vr, float wind_direction);
// Speed, horizontal angle (degrees clockwise from x), vertical angle, the
// three standard deviations from the turbulent kinetic energy k (fractions
// 1.2, 0.56, 0.24 of k as variances) and the intensities (0 for a zero
// component).
struct turbulence {
  float speed = 0, angle_h = 0, angle_v = 0;
  float sigma_u = 0, sigma_v = 0, sigma_w = 0;
  float Iu = 0, Iv = 0, Iw = 0;
};
turbulence turbulence_components(float u, float v, float w, float k);

}  // namespace tg::ctpd
