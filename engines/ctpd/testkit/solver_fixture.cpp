/*
 * Writes synthetic flow-solver folders and computes the profile that an extraction from them
 * should give. A fixture holds vertex axes, a plane terrain and linear fields; the folder writer
 * puts vertices into the grid file and nodes into the field file, streaming each array as a
 * length-framed record. The expected profile uses the same node averaging, terrain and field
 * formulas at one point, so a change to any of these moves both the written input and the
 * expectation.
 */
#include "ctpd/testkit/solver_fixture.h"

#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "common/binary_io.h"

namespace tg::ctpd::testkit {

namespace {

// A record of n floats made by value(index), written in blocks so that large
// meshes need no copy of a whole array.
template <class Value>
void write_float_record(std::ostream& out, int64_t n, int32_t padding, Value value) {
  // The padding is part of the payload, so both byte counts cover it. The product is formed in 64
  // bits, so a mesh too large for the 4-byte count is refused before anything is written.
  const int64_t bytes = (n + padding) * 4;
  if (bytes > INT32_MAX) throw std::length_error("record too long for a 4-byte count");
  unsigned char count[4];
  store_le_i32(count, int32_t(bytes));
  out.write(reinterpret_cast<const char*>(count), 4);
  std::vector<unsigned char> block;
  block.reserve(1 << 20);
  for (int64_t i = 0; i < n + padding; ++i) {
    unsigned char b[4];
    store_le_f32(b, i < n ? float(value(i)) : 0.0f);
    block.insert(block.end(), b, b + 4);
    // Values go in 4 bytes at a time and 4 divides the block size, so a flush happens at exactly 1
    // MiB (262144 floats) and the reserved block never grows.
    if (block.size() >= (1 << 20)) {
      out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
      block.clear();
    }
  }
  // Writes what the last full block left over, which may be nothing.
  out.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size()));
  out.write(reinterpret_cast<const char*>(count), 4);
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

// Gives one node more than there are vertices, {0, 2, 6} becoming {0, 1, 4, 6}. The list must not
// be empty, since its two ends are read unconditionally.
std::vector<double> solver_fixture::nodes_of(const std::vector<double>& vertices) {
  std::vector<double> nodes;
  nodes.push_back(vertices.front());
  for (std::size_t i = 1; i < vertices.size(); ++i)
    nodes.push_back(0.5 * (vertices[i - 1] + vertices[i]));
  nodes.push_back(vertices.back());
  return nodes;
}

solver_fixture uniform_fixture(int32_t nx, int32_t ny, int32_t nz, double half_x, double half_y) {
  solver_fixture f;
  // There are nx - 1 vertices and nx - 2 steps between them, so nx and ny must be at least 3. With
  // nx = 10 and half_x = 5000 the step is 10000 / 8 = 1250 m.
  for (int32_t i = 0; i < nx - 1; ++i) f.x_vertices.push_back(-half_x + 2 * half_x * i / (nx - 2));
  for (int32_t j = 0; j < ny - 1; ++j) f.y_vertices.push_back(-half_y + 2 * half_y * j / (ny - 2));
  double level = 0, dz = 2;
  // The layer grows after it is used: the levels are 0, 2, 4.1, 6.305 and so on.
  for (int32_t k = 0; k < nz - 1; ++k, dz *= 1.05) {
    f.level_heights.push_back(level);
    level += dz;
  }
  f.ground = 30;
  f.slope_x = 0.01;
  f.slope_y = -0.005;
  return f;
}

void write_record(std::ostream& out, std::span<const int32_t> values, int32_t padding) {
  unsigned char b[4];
  store_le_i32(b, int32_t((values.size() + std::size_t(padding)) * 4));
  out.write(reinterpret_cast<const char*>(b), 4);
  for (int32_t v : values) {
    unsigned char c[4];
    store_le_i32(c, v);
    out.write(reinterpret_cast<const char*>(c), 4);
  }
  for (int32_t i = 0; i < padding; ++i) out.write("\0\0\0\0", 4);
  out.write(reinterpret_cast<const char*>(b), 4);
}

void write_record(std::ostream& out, std::span<const float> values, int32_t padding) {
  write_float_record(out, int64_t(values.size()), padding,
                     [&](int64_t i) { return values[std::size_t(i)]; });
}

void write_solver_folder(const std::string& folder, const std::string& tag,
                         const solver_fixture& f) {
  const int64_t nx = f.nx(), ny = f.ny(), nz = f.nz();
  write_text(folder + "log-meshnumber", fmt::format("{}\n{}\n{}\n", nx, ny, nz));
  write_text(folder + "restart-" + tag + "-restart.info", fmt::format("{}\n", f.step));

  const std::string grid = folder + "restart-" + tag + "-xyz.tuf";
  {
    std::ofstream out(grid, std::ios::binary);
    const int32_t code[] = {101};
    const int32_t size[] = {int32_t(nx - 1), int32_t(ny - 1), int32_t(nz - 1)};
    write_record(out, code, f.padding);
    write_record(out, size, f.padding);
    // The flat index is c = i + vx (j + vy k), i running fastest; the lambdas below undo it with %
    // and /.
    const int64_t vx = nx - 1, vy = ny - 1, n = vx * vy * (nz - 1);
    write_float_record(out, n, f.padding,
                       [&](int64_t c) { return f.x_vertices[std::size_t(c % vx)]; });
    write_float_record(out, n, f.padding,
                       [&](int64_t c) { return f.y_vertices[std::size_t(c / vx % vy)]; });
    write_float_record(out, n, f.padding, [&](int64_t c) {
      const double x = f.x_vertices[std::size_t(c % vx)];
      const double y = f.y_vertices[std::size_t(c / vx % vy)];
      return f.terrain(x, y) + f.level_heights[std::size_t(c / (vx * vy))];
    });
    if (!out) throw std::runtime_error("cannot write " + grid);
  }

  const std::string fields = folder + "restart-" + tag + fmt::format("-vpkeout_{:05d}.tuf", f.step);
  std::ofstream out(fields, std::ios::binary);
  const int32_t code[] = {f.field_code};
  const int32_t size[] = {int32_t(nx), int32_t(ny), int32_t(nz)};
  write_record(out, code, f.padding);
  write_record(out, size, f.padding);
  const std::vector<double> xn = solver_fixture::nodes_of(f.x_vertices);
  const std::vector<double> yn = solver_fixture::nodes_of(f.y_vertices);
  const std::vector<double> ln = solver_fixture::nodes_of(f.level_heights);
  // One record per field, in the array's order. Averaging vertices on a plane terrain gives the
  // terrain at the node, so z needs only the averaged level.
  for (const linear_field& field : f.fields)
    write_float_record(out, nx * ny * nz, f.padding, [&](int64_t c) {
      const double x = xn[std::size_t(c % nx)], y = yn[std::size_t(c / nx % ny)];
      return field.at(x, y, f.terrain(x, y) + ln[std::size_t(c / (nx * ny))]);
    });
  if (!out) throw std::runtime_error("cannot write " + fields);
}

expected_profile profile_at(const solver_fixture& f, double x, double y) {
  const std::vector<double> ln = solver_fixture::nodes_of(f.level_heights);
  expected_profile e;
  for (double level : ln) {
    const double z = f.terrain(x, y) + level;
    e.z_asl.push_back(z);
    // Height counts from the first node, so the profile starts at 0 even if the lowest level is
    // not 0.
    e.z_agl.push_back(level - ln.front());
    // The pointers must stay in the order of the fixture's fields: u, v, w, p, tke, ted.
    std::vector<double>* columns[] = {&e.u, &e.v, &e.w, &e.p, &e.tke, &e.ted};
    for (int c = 0; c < 6; ++c) columns[c]->push_back(f.fields[std::size_t(c)].at(x, y, z));
  }
  return e;
}

site_spec site_at(const dms& lat, const dms& lon, std::string label) {
  site_spec site;
  site.label = std::move(label);
  site.location.lat = lat;
  site.location.lon = lon;
  return site;
}

}  // namespace tg::ctpd::testkit
