// Node coordinates of a flow-solver mesh from its vertex coordinates, and two
// small interpolations on a cell.
//
// Along an axis with n nodes there are n - 1 vertices: the two end nodes sit
// on the end vertices and every node between them at the centre of a cell.
// Arrays are flat, first index fastest: element (i, j, k), counted from 1, of
// an array with extents a, b, c is [i - 1 + a (j - 1) + a b (k - 1)].
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace tg::ctpd {

// Fills the node coordinates xn, yn, zn (extents nx, ny, nz) from the vertex
// coordinates xv, yv, zv (extents nx - 1, ny - 1, nz - 1); every count at
// least 2. Node index i draws on the vertices max(i - 1, 1) .. min(i, nx - 1),
// and likewise along j and k; the node value is the sum of the vertices in
// that product range times 1/8 inside the mesh, 1/4 on a face, 1/2 on an edge,
// the vertex itself at a corner (single precision, exact for values linear
// along each axis up to rounding). Sizes that do not match the counts throw a
// fatal tg::Error.
void average_vertices_to_nodes(std::span<const float> xv, std::span<const float> yv,
                               std::span<const float> zv, std::span<float> xn, std::span<float> yn,
                               std::span<float> zn, int32_t nx, int32_t ny, int32_t nz);

// The value of node (i, j, k), 0-based, as average_vertices_to_nodes gives
// it, from vertex(iv, jv, kv) (0-based; only the vertices the node draws on
// are asked for), bit for bit: the vertex rows (jv, kv) are taken kv outer,
// jv inner, and summed in that order.
template <class Vertex>
float average_node(const Vertex& vertex, int64_t i, int64_t j, int64_t k, int64_t nx, int64_t ny,
                   int64_t nz) {
  int64_t row_j[4], row_k[4];
  int rows = 0;
  for (int64_t kv = std::max<int64_t>(k - 1, 0); kv <= std::min(k, nz - 2); ++kv)
    for (int64_t jv = std::max<int64_t>(j - 1, 0); jv <= std::min(j, ny - 2); ++jv) {
      row_j[rows] = jv;
      row_k[rows] = kv;
      ++rows;
    }
  const float row_scale = rows == 4 ? 0.25f : rows == 2 ? 0.5f : 1.0f;
  if (i == 0 || i == nx - 1) {
    // An end node takes one vertex along i.
    const int64_t iv = i == 0 ? 0 : nx - 2;
    float s = 0;
    for (int r = 0; r < rows; ++r) s += vertex(iv, row_j[r], row_k[r]);
    return rows == 1 ? s : s * row_scale;
  }
  float s = vertex(i - 1, row_j[0], row_k[0]) + vertex(i, row_j[0], row_k[0]);
  for (int r = 1; r < rows; ++r) {
    s = s + vertex(i - 1, row_j[r], row_k[r]);
    s = s + vertex(i, row_j[r], row_k[r]);
  }
  return s * (row_scale * 0.5f);
}

// (1 - q)(1 - p) a + (1 - q) p b + q (1 - p) c + q p d: a at (p, q) = (0, 0),
// b at (1, 0), c at (0, 1), d at (1, 1).
float interp_bilinear(float p, float q, float a, float b, float c, float d);
// (1 - r) interp_bilinear(p, q, c1..c4) + r interp_bilinear(p, q, c5..c8):
// corners 1 to 4 on the layer r = 0, 5 to 8 on r = 1.
float interp_trilinear(float p, float q, float r, float c1, float c2, float c3, float c4, float c5,
                       float c6, float c7, float c8);

}  // namespace tg::ctpd
