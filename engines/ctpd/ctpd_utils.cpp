/*
 * Collects stateless numeric helpers in which lookups feed the later steps. locate_sorted finds a
 * table interval, bisect_sorted adds whether the value lies exactly on an edge, and interp_table
 * and add_to_joint_histogram build on those answers. The geographic part converts between angle
 * units, scales and rotates positions into a wind-aligned frame, and packs grid-square codes. The
 * name texts at the end go through total seconds or rounded tenths before formatting, so their
 * rounding decides the names. Table indices are 1-based, and an index below 1 must be rejected
 * before it is used to read an entry.
 */
#include "ctpd/ctpd_utils.h"

#include <cmath>

#include "common/fixed_format.h"

namespace tg::ctpd {

namespace {
// The design's constants, in the precision it uses them.
constexpr float kRadToDeg = 57.295776f;
constexpr float kDegToRad = 0.017453292f;
constexpr float kPiSingle = 3.1415927f;

// t(i), 1-based.
float at(std::span<const float> t, int32_t i) { return t[static_cast<std::size_t>(i - 1)]; }
}  // namespace

int32_t locate_sorted(float x, std::span<const float> t) {
  const auto n = static_cast<int32_t>(t.size());
  if (n < 1) return 0;
  // The last entry starts no interval, so it is answered here; past this point x is either outside
  // or strictly below t(n).
  if (x == at(t, n)) return n;
  // This comes before the order check, so an x outside the end values gives 0 even when the table
  // descends somewhere.
  if (x > at(t, n) || x < at(t, 1)) return 0;
  // Equal neighbours are accepted. For a repeated entry the search returns the last copy, since x
  // must lie strictly below t(i+1).
  for (int32_t i = 1; i < n; ++i)
    if (at(t, i + 1) - at(t, i) < 0) return -1;
  int32_t lo = 1;
  int32_t hi = n;
  // Keeps t(lo) <= x < t(hi), so mid + 1 never passes hi, and once hi = lo + 1 the first test
  // succeeds. For 1, 3, 5, 7 and x = 5, mid is 2, then lo = 2, then mid = 3 is returned.
  for (;;) {
    const int32_t mid = (lo + hi) / 2;
    if (at(t, mid) <= x && x < at(t, mid + 1)) return mid;
    if (at(t, mid + 1) <= x)
      lo = mid;
    else
      hi = mid;
  }
}

void bisect_sorted(float x, std::span<const float> t, int32_t& i, bool& hit) {
  i = locate_sorted(x, t);
  // The index test must come first, because 0 and -1 are not entries of t.
  hit = i >= 1 && x == at(t, i);
}

void interp_table(std::span<const float> xs, std::span<const float> ys, float x, float& y,
                  int32_t& status) {
  const int32_t i = locate_sorted(x, xs);
  const auto n = static_cast<int32_t>(xs.size());
  // locate_sorted returns n at the last entry, so there is no right-hand neighbour and the lookup
  // fails there too. The size test covers a ys shorter than xs.
  if (i < 1 || i + 1 > n || static_cast<std::size_t>(i + 1) > ys.size()) {
    status = 1;
    return;
  }
  // The divisor is positive, since the interval found satisfies t(i) <= x < t(i+1).
  const float w = (x - at(xs, i)) / (at(xs, i + 1) - at(xs, i));
  y = lerp(w, at(ys, i), at(ys, i + 1));
  status = 0;
}

float lerp(float w, float a, float b) { return a * (1.0f - w) + b * w; }

float bilinear_weighted(float p, float q, float c1, float c2, float c3, float c4) {
  return q * (p * c3 + (1.0f - p) * c4) + (1.0f - q) * (p * c2 + (1.0f - p) * c1);
}

float trapezoid_area(float a, float b, float h) { return (a + b) * h * 0.5f; }

float quad_cell_volume(float c1, float c2, float c3, float c4, float dx, float dy) {
  return (c1 + c2 + c3 + c4) * 0.25f * dx * dy;
}

float arithmetic_mean(std::span<const float> x) {
  double sum = 0;
  for (float v : x) sum += static_cast<double>(v);
  // An empty span divides 0 by 0 and gives NaN.
  return static_cast<float>(sum / static_cast<double>(x.size()));
}

float geometric_mean(std::span<const float> x) {
  double sum = 0;
  // Summing logarithms avoids the overflow a long product could cause.
  for (float v : x) sum += std::log(static_cast<double>(v));
  return static_cast<float>(std::exp(sum / static_cast<double>(x.size())));
}

void normalize_unit_sum(std::span<float> a) {
  double sum = 0;
  for (float v : a) sum += static_cast<double>(v);
  // Values that cancel, such as 1 and -1, also end here, which avoids dividing by zero.
  if (sum == 0) return;
  const double inv = 1.0 / sum;
  for (float& v : a) v = static_cast<float>(static_cast<double>(v) * inv);
}

void int_to_real_2d(std::span<const int32_t> k, std::span<float> r) {
  for (std::size_t i = 0; i < k.size() && i < r.size(); ++i) r[i] = static_cast<float>(k[i]);
}

void check_and_scale(float& x, float offset, float scale, float upper, float lower, bool& ok) {
  // The limits apply to the raw value, so this must run before the scaling. With limits 0 to 100,
  // scale 0.1 and offset 2, an x of 50 passes and becomes 7.
  ok = !(x > upper || x < lower);
  x = x * scale + offset;
}

float weibull_pdf(float x, float c, float k) {
  // c must be non-zero. A negative ratio with a fractional k makes pow return NaN.
  const float r = x / c;
  return (k / c) * std::pow(r, k - 1.0f) * std::exp(-std::pow(r, k));
}

// Each sample weighs 2 so that a split between two cells stays whole in integer counts. Note that
// b comes before a in the arguments. With A = 0, 1, 2 and B = 0, 5, 10, the sample a = 1, b = 5
// adds 1 to cell (1, 1) and 1 to cell (1, 2).
void add_to_joint_histogram(std::span<int32_t> counts, int32_t ni, std::span<const float> A,
                            int32_t nj, std::span<const float> B, float b, float a) {
  int32_t i = 0;
  bool hit = false;
  bisect_sorted(a, A.first(static_cast<std::size_t>(ni + 1)), i, hit);
  // On an edge the lookup names the cell above, so one step down gives the cell below. At A(1)
  // this makes i 0, and the sample is dropped; at A(ni+1) it gives the last cell.
  if (hit) --i;
  int32_t j = 0;
  bool b_hit = false;
  // Strictly above B(nj), with no upper limit. A b equal to B(nj) takes the lookup instead, so it
  // can still be split.
  if (b > at(B, nj)) {
    j = nj;
  } else {
    bisect_sorted(b, B.first(static_cast<std::size_t>(nj + 1)), j, b_hit);
  }
  // Outside the table (or a non-ascending edge list): no cell to count in.
  if (i < 1 || i > ni || j < 1 || j > nj) return;
  auto cell = [&](int32_t ci, int32_t cj) -> int32_t& {
    return counts[static_cast<std::size_t>((ci - 1) + (cj - 1) * ni)];
  };
  // The first edge has no cell below it, so a b equal to B(1) puts its full weight in cell 1.
  if (b_hit && j != 1) {
    cell(i, j) += 1;
    cell(i, j - 1) += 1;
  } else {
    cell(i, j) += 2;
  }
}

void dms_to_minutes(double& minutes, const dms& v) {
  minutes = static_cast<double>(v[0] * 60.0f + v[1] + v[2] / 60.0f);
}

void minutes_to_dms(double minutes, dms& v) {
  const double d = std::trunc(minutes / 60.0);
  // Taken from the remainder after whole degrees, so it stays within -59 to 59 and shares the sign
  // of the input.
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
  direction = kRadToDeg * std::atan2(-u, -v);
  // atan2 covers -180 to 180, so the negative half is moved up by one turn.
  if (direction < 0) direction += 360.0f;
}

void speed_direction_to_uv(float& u, float& v, float speed, float direction) {
  // Subtracting 180 turns the direction the wind comes from into the one it blows to: 270 becomes
  // 90, so u is the speed and v is about 0.
  const float a = (direction - 180.0f) * kDegToRad;
  u = speed * std::sin(a);
  v = speed * std::cos(a);
}

void arcmin_lengths(double latitude, float& mx, float& my) {
  constexpr float a = 6378136.0f;
  constexpr float e2 = 0.00669447f;
  constexpr float k = 0.00029088822f;  // pi / 10800 in float
  const auto phi = static_cast<float>((latitude / 60.0) * 3.1415927410125732 / 180.0);
  const float sn = std::sin(phi);
  const float w = 1.0f - e2 * sn * sn;
  mx = a * std::cos(phi) / std::sqrt(w) * k;
  my = a * (1.0f - e2) / (w * std::sqrt(w)) * k;
}

namespace {
void wind_rotation(float wind_direction, float& s, float& c) {
  const float theta = (wind_direction - 270.0f) * kPiSingle / 180.0f;
  s = std::sin(theta);
  c = std::cos(theta);
}
}  // namespace

void lonlat_to_wind_xy(double lon0, double lat0, double lon, double lat, float& x, float& y,
                       float wind_direction) {
  float mx = 0, my = 0;
  arcmin_lengths(lat0, mx, my);
  // Both offsets are scaled at lat0 and not at the point itself, so the inverse can undo them
  // without knowing the point's latitude.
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
  t.sigma_u = std::sqrt(1.2f * k);
  t.sigma_v = std::sqrt(0.56f * k);
  t.sigma_w = std::sqrt(0.24f * k);
  // Each intensity is gated by its own component but divided by the horizontal speed, so v = 0
  // gives Iv = 0 even when sigma_v is positive.
  t.Iu = u != 0 ? t.sigma_u / t.speed : 0.0f;
  t.Iv = v != 0 ? t.sigma_v / t.speed : 0.0f;
  t.Iw = w != 0 ? t.sigma_w / t.speed : 0.0f;
  return t;
}

// Latitude 2142 and longitude 8382 give p = 53, u = 39, q = 4 (22 / 5) and v = 5 (42 / 7.5), so
// the code is 533945. The digits can be split again while p is not negative and u stays within 0
// to 99, that is, for longitudes from 100 up to 200 degrees.
void mesh_code2(double latitude, double longitude, int32_t& code, int32_t& p, int32_t& u,
                int32_t& q, int32_t& v) {
  const double lon_deg = std::floor(longitude / 60.0);
  p = static_cast<int32_t>(std::floor(latitude / 40.0));
  u = static_cast<int32_t>(lon_deg) - 100;
  q = static_cast<int32_t>(std::floor((latitude - 40.0 * p) / 5.0));
  v = static_cast<int32_t>(std::floor((longitude - 60.0 * lon_deg) / 7.5));
  code = p * 10000 + u * 100 + q * 10 + v;
}

// These peel off decimal digits: 533945 gives 53, 39, 4 and 5.
int32_t mesh_code_lat1(int32_t code) { return code / 10000; }
int32_t mesh_code_lon1(int32_t code) { return (code % 10000) / 100; }
int32_t mesh_code_lat2(int32_t code) { return (code % 100) / 10; }
int32_t mesh_code_lon2(int32_t code) { return code % 10; }

namespace {
// Letter and whole degrees, minutes, seconds of the absolute angle.
void split_angle(const dms& v, char positive, char negative, char& letter, int32_t& d, int32_t& m,
                 float& s) {
  // The sign is taken from the total, so all three parts must carry it: -35, 12, 0 would come out
  // as 34 degrees 48 minutes. Zero gets the positive letter.
  double seconds = 0;
  dms_to_seconds(v, seconds);
  letter = seconds >= 0 ? positive : negative;
  seconds_to_dms(std::fabs(seconds), d, m, s);
}
}  // namespace

std::string format_latlon_dms(const dms& latitude, const dms& longitude) {
  char lat_letter = 'N', lon_letter = 'E';
  int32_t lat_d = 0, lat_m = 0, lon_d = 0, lon_m = 0;
  float lat_s = 0, lon_s = 0;
  split_angle(latitude, 'N', 'S', lat_letter, lat_d, lat_m, lat_s);
  split_angle(longitude, 'E', 'W', lon_letter, lon_d, lon_m, lon_s);
  std::string text;
  text += lat_letter;
  text += fmt_i(lat_d, 2) + "d" + fmt_i(lat_m, 2) + "m" + fmt_f(lat_s, 5, 2) + "s_";
  text += lon_letter;
  text += fmt_i(lon_d, 3) + "d" + fmt_i(lon_m, 2) + "m" + fmt_f(lon_s, 5, 2) + "s";
  // Fixed field widths put the decimal points of the two seconds fields at positions 9 and 24;
  // changing a width above moves them.
  text[9] = '_';
  text[24] = '_';
  for (char& ch : text)
    if (ch == ' ') ch = '0';
  return text;
}

std::string direction_tag(float value) {
  // The small addend lifts products that land just short of a half, so they round up. 337.5
  // becomes 3375 and then 337_5.
  const long n = std::lround(value * 10.0f + 0.01f);
  const std::string digits = fmt_i(n, 4, 4);
  return digits.substr(0, 3) + "_" + digits.substr(3, 1);
}

std::string format_tenths_zero_padded(float value) {
  std::string text = fmt_f(value, 6, 1);
  // With one digit before the point, three columns are blank: 5.0 becomes 0005.0.
  for (std::size_t i = 0; i < 3 && i < text.size(); ++i)
    if (text[i] == ' ') text[i] = '0';
  return text;
}

}  // namespace tg::ctpd
