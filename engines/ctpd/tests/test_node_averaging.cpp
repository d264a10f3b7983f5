#include <vector>

#include <gtest/gtest.h>

#include "ctpd/node_averaging.h"

using namespace tg::ctpd;

namespace {

// Element (i, j, k), 1-based, of a flat array with extents a, b.
std::size_t at(int i, int j, int k, int a, int b) {
  return std::size_t(i - 1 + a * (j - 1 + b * (k - 1)));
}

TEST(NodeAveraging, EndVerticesAndCellCentresAlongX) {
  // Vertex x 0, 10, 30 (nx = 4) gives node x 0, 5, 20, 30 at every j and k;
  // one vertex along y and z (ny = nz = 2) gives two equal nodes there.
  const int nx = 4, ny = 2, nz = 2;
  const std::vector<float> xv{0, 10, 30}, yv{7, 7, 7}, zv{-3, -3, -3};
  std::vector<float> xn(16), yn(16), zn(16);
  average_vertices_to_nodes(xv, yv, zv, xn, yn, zn, nx, ny, nz);
  const float want_x[] = {0, 5, 20, 30};
  for (int k = 1; k <= nz; ++k)
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        EXPECT_EQ(xn[at(i, j, k, nx, ny)], want_x[i - 1]) << i << j << k;
        EXPECT_EQ(yn[at(i, j, k, nx, ny)], 7);
        EXPECT_EQ(zn[at(i, j, k, nx, ny)], -3);
      }
}

TEST(NodeAveraging, CornerEdgeFaceAndInsideNodes) {
  // 2 x 2 x 2 vertices, value i + 10 j + 100 k + 1000 i j k (not linear, so
  // each node shows which vertices it drew on). Means worked by hand:
  //   inside (2,2,2): 1.5 + 15 + 150 + 1000 * 1.5^3           = 3541.5
  //   edge (1,1,2): vertices (1,1,1) 1111 and (1,1,2) 2211       -> 1661
  //   face (1,2,2): (1,1,1) 1111, (1,2,1) 2121, (1,1,2) 2211,
  //                 (1,2,2) 4221                                 -> 2416
  //   corner (3,3,3): vertex (2,2,2)                              = 8222
  //   corner (1,1,1): vertex (1,1,1)                              = 1111
  std::vector<float> v(8);
  for (int k = 1; k <= 2; ++k)
    for (int j = 1; j <= 2; ++j)
      for (int i = 1; i <= 2; ++i)
        v[at(i, j, k, 2, 2)] = float(i + 10 * j + 100 * k + 1000 * i * j * k);
  std::vector<float> xn(27), yn(27), zn(27);
  average_vertices_to_nodes(v, v, v, xn, yn, zn, 3, 3, 3);
  struct Case {
    int i, j, k;
    float want;
  } cases[] = {
      {2, 2, 2, 3541.5f}, {1, 1, 2, 1661}, {1, 2, 2, 2416}, {3, 3, 3, 8222}, {1, 1, 1, 1111}};
  for (const Case& c : cases) {
    EXPECT_EQ(xn[at(c.i, c.j, c.k, 3, 3)], c.want) << c.i << c.j << c.k;
    EXPECT_EQ(zn[at(c.i, c.j, c.k, 3, 3)], c.want);
  }
}

TEST(NodeAveraging, CellInterpolations) {
  // Corners return their values; the centre is the mean of the corners.
  EXPECT_EQ(interp_bilinear(0, 0, 1, 2, 3, 4), 1);
  EXPECT_EQ(interp_bilinear(1, 0, 1, 2, 3, 4), 2);
  EXPECT_EQ(interp_bilinear(0, 1, 1, 2, 3, 4), 3);
  EXPECT_EQ(interp_bilinear(1, 1, 1, 2, 3, 4), 4);
  EXPECT_FLOAT_EQ(interp_bilinear(0.5f, 0.5f, 1, 2, 3, 4), 2.5f);
  EXPECT_EQ(interp_trilinear(1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8), 8);
  EXPECT_EQ(interp_trilinear(0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8), 5);
  EXPECT_FLOAT_EQ(interp_trilinear(0.5f, 0.5f, 0.5f, 1, 2, 3, 4, 5, 6, 7, 8), 4.5f);
}

}  // namespace
