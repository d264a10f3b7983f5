// The second-level regional grid-square code of a position given as latitude
// and longitude in arc-minutes, and its four parts.
#pragma once

#include <cstdint>

namespace tg::ctpd {

// code = p 10000 + u 100 + q 10 + v from latitude and longitude in minutes.
void mesh_code2(double latitude, double longitude, int32_t& code, int32_t& p, int32_t& u,
                int32_t& q, int32_t& v);
int32_t mesh_code_lat1(int32_t code);  // p
int32_t mesh_code_lon1(int32_t code);  // u
int32_t mesh_code_lat2(int32_t code);  // q
int32_t mesh_code_lon2(int32_t code);  // v

}  // namespace tg::ctpd
