#include "ctpd/node_averaging.h"

#include <algorithm>
#include <array>

#include "common/error.h"

namespace tg::ctpd {

namespace {

// The vertex range (0-based) of node i (0-based) along an axis of n nodes.
struct vertex_range {
  int64_t lo, hi;
};
vertex_range range_of(int64_t i, int64_t n) {
  return {std::max<int64_t>(i - 1, 0), std::min(i, n - 2)};
}

// One array: loops k, j, i in memory order over up to four vertex rows per
// node row; the sum runs over the vertices in their own memory order.
void average_one(const float* v, float* out, int64_t nx, int64_t ny, int64_t nz) {
  const int64_t vx = nx - 1, vy = ny - 1;
  for (int64_t k = 0; k < nz; ++k) {
    const vertex_range rk = range_of(k, nz);
    for (int64_t j = 0; j < ny; ++j) {
      const vertex_range rj = range_of(j, ny);
      std::array<const float*, 4> rows{};
      int n_rows = 0;
      for (int64_t kk = rk.lo; kk <= rk.hi; ++kk)
        for (int64_t jj = rj.lo; jj <= rj.hi; ++jj) rows[n_rows++] = v + vx * (jj + vy * kk);
      const float row_scale = n_rows == 4 ? 0.25f : n_rows == 2 ? 0.5f : 1.0f;
      float* o = out + nx * (j + ny * k);
      // End nodes take one vertex along i.
      auto single = [&](int64_t iv) {
        float s = 0;
        for (int r = 0; r < n_rows; ++r) s += rows[r][iv];
        return n_rows == 1 ? s : s * row_scale;
      };
      o[0] = single(0);
      o[nx - 1] = single(vx - 1);
      const float scale = row_scale * 0.5f;
      switch (n_rows) {
        case 4:
          for (int64_t i = 1; i < nx - 1; ++i)
            o[i] = (rows[0][i - 1] + rows[0][i] + rows[1][i - 1] + rows[1][i] + rows[2][i - 1] +
                    rows[2][i] + rows[3][i - 1] + rows[3][i]) *
                   scale;
          break;
        case 2:
          for (int64_t i = 1; i < nx - 1; ++i)
            o[i] = (rows[0][i - 1] + rows[0][i] + rows[1][i - 1] + rows[1][i]) * scale;
          break;
        default:
          for (int64_t i = 1; i < nx - 1; ++i) o[i] = (rows[0][i - 1] + rows[0][i]) * scale;
          break;
      }
    }
  }
}

}  // namespace

void average_vertices_to_nodes(std::span<const float> xv, std::span<const float> yv,
                               std::span<const float> zv, std::span<float> xn, std::span<float> yn,
                               std::span<float> zn, int32_t nx, int32_t ny, int32_t nz) {
  if (nx < 2 || ny < 2 || nz < 2)
    throw Error::fatal({"average_vertices_to_nodes: fewer than 2 nodes along an axis"});
  const auto nodes = std::size_t(nx) * std::size_t(ny) * std::size_t(nz);
  const auto vertices = std::size_t(nx - 1) * std::size_t(ny - 1) * std::size_t(nz - 1);
  if (xv.size() != vertices || yv.size() != vertices || zv.size() != vertices ||
      xn.size() != nodes || yn.size() != nodes || zn.size() != nodes)
    throw Error::fatal({"average_vertices_to_nodes: array sizes differ from the node counts"});
  average_one(xv.data(), xn.data(), nx, ny, nz);
  average_one(yv.data(), yn.data(), nx, ny, nz);
  average_one(zv.data(), zn.data(), nx, ny, nz);
}

float interp_bilinear(float p, float q, float a, float b, float c, float d) {
  return (1.0f - q) * (1.0f - p) * a + (1.0f - q) * p * b + q * (1.0f - p) * c + q * p * d;
}

float interp_trilinear(float p, float q, float r, float c1, float c2, float c3, float c4, float c5,
                       float c6, float c7, float c8) {
  return (1.0f - r) * interp_bilinear(p, q, c1, c2, c3, c4) +
         r * interp_bilinear(p, q, c5, c6, c7, c8);
}

}  // namespace tg::ctpd
