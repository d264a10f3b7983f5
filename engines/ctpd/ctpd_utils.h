// The site profile comparison engine's numeric and geographic utilities:
// table lookup and interpolation, short statistics, angle and coordinate
// conversions, the wind-aligned site frame, the second-level regional grid
// square code, and the texts that name sites and directions in file names.
//
// Notation: tables are read as 1-based (an index 0 means "outside the table",
// -1 "table not ascending"); longitudes and latitudes are arc-minutes
// (degrees x 60) in double, east and north positive; a dms value is three
// floats degrees, minutes, seconds; wind directions are degrees, the
// direction the wind comes from, clockwise from north. Reals are float unless
// a routine says double; the name texts depend on these precisions, since
// other runs look their files up by name.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tg::ctpd {

using dms = std::array<float, 3>;

// ---- table lookup and interpolation ----

// Index i (1-based) of the interval t(i) <= x < t(i+1) of the ascending table
// t; n when x equals the last entry (checked before anything else), 0 when x
// lies outside [t(1), t(n)] (or the table is empty), -1 when some neighbour
// descends. Found by bisection.
int32_t locate_sorted(float x, std::span<const float> t);
// locate_sorted's index, and whether x equals t(i) exactly.
void bisect_sorted(float x, std::span<const float> t, int32_t& i, bool& hit);
// Linear interpolation of ys over xs at x: status 0 and y set, or status 1
// (y untouched) when x is outside the table, at its last entry, or the table
// does not ascend.
void interp_table(std::span<const float> xs, std::span<const float> ys, float x, float& y,
                  int32_t& status);
// a (1 - w) + b w.
float lerp(float w, float a, float b);
// Bilinear blend on the unit square: c1 at (p, q) = (0, 0), c2 at (1, 0),
// c3 at (1, 1), c4 at (0, 1).
float bilinear_weighted(float p, float q, float c1, float c2, float c3, float c4);
// (a + b) h / 2.
float trapezoid_area(float a, float b, float h);
// Mean of the four corners times dx dy.
float quad_cell_volume(float c1, float c2, float c3, float c4, float dx, float dy);

// ---- statistics and arrays ----

// Sum in double divided by n; the caller keeps x non-empty.
float arithmetic_mean(std::span<const float> x);
// exp of the mean logarithm, in double; x positive and non-empty.
float geometric_mean(std::span<const float> x);
// Scales a (any shape, given flat) so its elements sum to 1, the sum taken in
// double; an array summing to 0 is left unchanged.
void normalize_unit_sum(std::span<float> a);
// r = k element by element; both of the same size.
void int_to_real_2d(std::span<const int32_t> k, std::span<float> r);
// ok = lower <= x <= upper, then x = x scale + offset whatever ok is.
void check_and_scale(float& x, float offset, float scale, float upper, float lower, bool& ok);
// Weibull density (k / c) (x / c)^(k-1) exp(-(x / c)^k).
float weibull_pdf(float x, float c, float k);
// Adds one (a, b) sample, weight 2, to counts(ni, nj) (column-major, i fastest)
// over the a-edges A(1..ni+1) and b-edges B(1..nj+1). A value on an a-edge
// belongs to the cell below it; a value on an inner b-edge is split between
// the two cells beside it; b above B(nj) lands in the last cell. A sample whose
// cell falls outside the table (a <= A(1), b < B(1)) is not counted.
void add_to_joint_histogram(std::span<int32_t> counts, int32_t ni, std::span<const float> A,
                            int32_t nj, std::span<const float> B, float b, float a);

// ---- angles and coordinates ----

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

// ---- regional grid-square code, second level ----

// code = p 10000 + u 100 + q 10 + v from latitude and longitude in minutes.
void mesh_code2(double latitude, double longitude, int32_t& code, int32_t& p, int32_t& u,
                int32_t& q, int32_t& v);
int32_t mesh_code_lat1(int32_t code);  // p
int32_t mesh_code_lon1(int32_t code);  // u
int32_t mesh_code_lat2(int32_t code);  // q
int32_t mesh_code_lon2(int32_t code);  // v

// ---- name texts ----

// The 28-character position text, e.g. N35d12m30_50s_E139d45m05_25s.
std::string format_latlon_dms(const dms& latitude, const dms& longitude);
// The 5-character direction tag: value x 10 + 0.01 rounded half away from
// zero, four digits, "_" before the last (22.5 -> 022_5, 11.25 -> 011_3).
// A value outside 0..999.9 gives asterisks, as the four-digit field does.
std::string direction_tag(float value);
// The value in 6 columns with one decimal, blanks of the first three columns
// turned into zeros (22.5 -> 0022.5).
std::string format_tenths_zero_padded(float value);

}  // namespace tg::ctpd
