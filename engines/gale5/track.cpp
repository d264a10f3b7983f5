#include "gale5/track.h"

#include <cmath>

#include "common/fixed_format.h"
#include "common/geodesy.h"
#include "common/random.h"
#include "common/fixed_fields.h"

namespace tg::gale5 {

void move_great_circle_rad(float& lat, float& lon, float distance, float direction) {
  const double phi = lat, lambda = lon, a = direction;
  const double delta = static_cast<double>(distance) / kEarthRadiusKm;
  const double cd = std::cos(delta), sd = std::sin(delta);
  const double cp = std::cos(phi), sp = std::sin(phi);
  const double cl = std::cos(lambda), sl = std::sin(lambda);
  const double ca = std::cos(a), sa = std::sin(a);
  // Earth-centred unit vector of the destination; its y component is not
  // needed, as the longitude is taken from x alone.
  const double x = cd * cp * cl - sd * ca * sl - sd * sa * sp * cl;
  const double z = cd * sp + sd * sa * cp;
  const double new_lat = std::asin(z);
  lat = static_cast<float>(new_lat);
  lon = static_cast<float>(std::acos(x / std::cos(new_lat)));
}

void move_great_circle(float& lat_deg, float& lon_deg, float speed, float heading_deg, float dt) {
  float lat = lat_deg * kPiSingle / 180.0f;
  float lon = lon_deg * kPiSingle / 180.0f;
  move_great_circle_rad(lat, lon, speed * dt, heading_deg * kPiSingle / 180.0f);
  lat_deg = lat * 180.0f / kPiSingle;
  lon_deg = lon * 180.0f / kPiSingle;
}

bool track_ended(float station_lat, float station_lon, float dp, float lat, float lon, float p_amb,
                 float dsmax) {
  if (p_amb - dp > 985.0f) return true;
  return sdistnc(lat, lon, station_lat, station_lon) / 1000.0f > dsmax;
}

void write_track_record(std::string& out, int32_t year, int32_t number, float time, float lat,
                        float lon, float dp, float rm, float c, float heading, float p_amb,
                        int32_t number_again) {
  if (year == 0) return;
  // Fixed layout: I5 ',' I2 ',' then eight ' ' E12.5 ',' and I7, line end.
  constexpr std::size_t kBytes = 5 + 1 + 2 + 1 + 8 * 14 + 7 + 1;
  const std::size_t at = out.size();
  out.resize(at + kBytes);
  char* p = out.data() + at;
  p = put_i<5>(p, year);
  *p++ = ',';
  p = put_i<2>(p, number);
  *p++ = ',';
  const float pc = p_amb - dp;
  for (float v : {time, lat, lon, pc, dp, rm, c, heading}) {
    *p++ = ' ';
    p = put_e<12, 5>(p, v);
    *p++ = ',';
  }
  p = put_i<7>(p, number_again);
  *p = '\n';
}

// Polar method: a pair of deviates from a point drawn uniformly in the unit
// disc; the second is kept for the next call.
float gauss_polar() {
  static bool have_second = false;
  static float second = 0.0f;
  if (r276_seed() < 0) have_second = false;
  if (have_second) {
    have_second = false;
    return second;
  }
  float w1, w2, s;
  do {
    w1 = 2.0f * uniform_r276() - 1.0f;
    w2 = 2.0f * uniform_r276() - 1.0f;
    s = w1 * w1 + w2 * w2;
  } while (s >= 1.0f || s == 0.0f);
  const float k = std::sqrt(-2.0f * std::log(s) / s);
  second = w1 * k;
  have_second = true;
  return w2 * k;
}

float normal_dev(float mean, float sd) { return mean + sd * gauss_polar(); }

}  // namespace tg::gale5
