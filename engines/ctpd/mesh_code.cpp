/*
 * Packs a position into a decimal grid code and takes the code apart again by digit place.
 */
#include "ctpd/mesh_code.h"

#include <cmath>

namespace tg::ctpd {

void mesh_code2(double latitude, double longitude, int32_t& code, int32_t& p, int32_t& u,
                int32_t& q, int32_t& v) {
  const double lon_deg = std::floor(longitude / 60.0);
  p = static_cast<int32_t>(std::floor(latitude / 40.0));
  u = static_cast<int32_t>(lon_deg) - 100;
  q = static_cast<int32_t>(std::floor((latitude - 40.0 * p) / 5.0));
  v = static_cast<int32_t>(std::floor((longitude - 60.0 * lon_deg) / 7.5));
  // Latitude 2141 and longitude 8385 give p = 53, u = 39, q = 4, v = 6 and code 533946. The parts
  // come back unchanged only while u stays in 0..99.
  code = p * 10000 + u * 100 + q * 10 + v;
}

int32_t mesh_code_lat1(int32_t code) { return code / 10000; }
int32_t mesh_code_lon1(int32_t code) { return (code % 10000) / 100; }
int32_t mesh_code_lat2(int32_t code) { return (code % 100) / 10; }
int32_t mesh_code_lon2(int32_t code) { return code % 10; }

}  // namespace tg::ctpd
