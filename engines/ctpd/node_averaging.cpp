/*
 * Checks the array sizes against the node counts, then fills x, y and z in turn with the same
 * averaging of neighbouring vertices. Vertices at 0 and 10 along an axis give nodes at 0, 5 and
 * 10.
 */
#include "ctpd/node_averaging.h"

#include "common/error.h"

namespace tg::ctpd {

void average_vertices_to_nodes(std::span<const float> xv, std::span<const float> yv,
                               std::span<const float> zv, std::span<float> xn, std::span<float> yn,
                               std::span<float> zn, int32_t nx, int32_t ny, int32_t nz) {
  // Tested before the sizes are computed, since a count of 0 would make n - 1 negative and wrap to
  // a huge unsigned number.
  if (nx < 2 || ny < 2 || nz < 2)
    throw Error::fatal({"average_vertices_to_nodes: fewer than 2 nodes along an axis"});
  const auto nodes = std::size_t(nx) * std::size_t(ny) * std::size_t(nz);
  const auto vertices = std::size_t(nx - 1) * std::size_t(ny - 1) * std::size_t(nz - 1);
  if (xv.size() != vertices || yv.size() != vertices || zv.size() != vertices ||
      xn.size() != nodes || yn.size() != nodes || zn.size() != nodes)
    throw Error::fatal({"average_vertices_to_nodes: array sizes differ from the node counts"});
  const std::span<const float> vertices_of[] = {xv, yv, zv};
  const std::span<float> nodes_of[] = {xn, yn, zn};
  const int64_t vx = nx - 1, vy = ny - 1;
  for (int a = 0; a < 3; ++a) {
    const float* v = vertices_of[a].data();
    const auto vertex = [&](int64_t iv, int64_t jv, int64_t kv) {
      return v[iv + vx * (jv + vy * kv)];
    };
    float* out = nodes_of[a].data();
    // `out` simply advances, so i must stay the innermost loop and k the outermost to match the
    // storage order.
    for (int64_t k = 0; k < nz; ++k)
      for (int64_t j = 0; j < ny; ++j)
        for (int64_t i = 0; i < nx; ++i) *out++ = average_node(vertex, i, j, k, nx, ny, nz);
  }
}

// The weights sum to 1 and p and q are not clamped: values outside 0 to 1 extrapolate.
float interp_bilinear(float p, float q, float a, float b, float c, float d) {
  return (1.0f - q) * (1.0f - p) * a + (1.0f - q) * p * b + q * (1.0f - p) * c + q * p * d;
}

float interp_trilinear(float p, float q, float r, float c1, float c2, float c3, float c4, float c5,
                       float c6, float c7, float c8) {
  return (1.0f - r) * interp_bilinear(p, q, c1, c2, c3, c4) +
         r * interp_bilinear(p, q, c5, c6, c7, c8);
}

}  // namespace tg::ctpd
