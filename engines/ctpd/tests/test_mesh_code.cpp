/*
 * Packs one position, given in arc-minutes, into a mesh code and splits the code again.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ctpd/mesh_code.h"

using namespace tg::ctpd;

namespace {

TEST(CtpdGeography, MeshCode2) {
  int32_t code = 0, p = 0, u = 0, q = 0, v = 0;
  // 2140 = 53 x 40 + 4 x 5, and 8385 = (100 + 39) x 60 + 6 x 7.5.
  mesh_code2(2140, 8385, code, p, u, q, v);  // 35 40', 139 45'
  EXPECT_EQ(p, 53);
  EXPECT_EQ(u, 39);
  EXPECT_EQ(q, 4);
  EXPECT_EQ(v, 6);
  EXPECT_EQ(code, 533946);
  EXPECT_EQ(mesh_code_lat1(code), 53);
  EXPECT_EQ(mesh_code_lon1(code), 39);
  EXPECT_EQ(mesh_code_lat2(code), 4);
  EXPECT_EQ(mesh_code_lon2(code), 6);
}

}  // namespace
