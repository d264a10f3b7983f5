// Flow-solver basic folders written from analytic fields, so that every
// extracted profile is known in closed form.
//
// Vertex x depends on i alone, y on j alone, and the vertex heights follow a
// plane terrain: z = ground + slope_x x + slope_y y + level(k). Averaging to
// nodes keeps that form (node x, y and level at the midpoints), and every
// node field is linear in the node coordinates, f = a + b x + c y + d z, so a
// bilinear blend of node columns gives the field at the site exactly, up to
// float rounding.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "ctpd/site_profile_file.h"
#include "ctpd/site_spec.h"

namespace tg::ctpd::testkit {

struct linear_field {
  double a = 0, b = 0, c = 0, d = 0;
  double at(double x, double y, double z) const { return a + b * x + c * y + d * z; }
};

struct solver_fixture {
  std::vector<double> x_vertices;     // along i, ascending (nx - 1 values), m
  std::vector<double> y_vertices;     // along j, ascending (ny - 1 values), m
  std::vector<double> level_heights;  // vertex layers above the terrain (nz - 1 values), m
  double ground = 0, slope_x = 0, slope_y = 0;
  // u, v, w, p, tke, ted
  std::array<linear_field, 6> fields{{{10, 0.01, -0.02, 0.05},
                                      {-2, 0.002, 0.003, 0.01},
                                      {0.1, 0, 0.0005, -0.001},
                                      {101300, -0.5, 0.25, -12},
                                      {1.5, 0.001, 0.001, -0.002},
                                      {0.05, 0, 0, 0.0001}}};
  int32_t step = 100;
  int32_t field_code = 111;
  int32_t padding = 0;  // extra 4-byte values written after every record's payload

  int32_t nx() const { return int32_t(x_vertices.size()) + 1; }
  int32_t ny() const { return int32_t(y_vertices.size()) + 1; }
  int32_t nz() const { return int32_t(level_heights.size()) + 1; }
  // Node coordinates along one axis: the end vertices and the midpoints.
  static std::vector<double> nodes_of(const std::vector<double>& vertices);
  double terrain(double x, double y) const { return ground + slope_x * x + slope_y * y; }
};

// A mesh of nx x ny x nz nodes spanning [-half_x, half_x] x [-half_y, half_y]
// with uniform spacing and levels growing by 5 % from a first layer of 2 m.
solver_fixture uniform_fixture(int32_t nx, int32_t ny, int32_t nz, double half_x, double half_y);

// One record: the little-endian byte count, the bytes, the count again.
void write_record(std::ostream& out, std::span<const int32_t> values, int32_t padding = 0);
void write_record(std::ostream& out, std::span<const float> values, int32_t padding = 0);

// Writes "log-meshnumber", "restart-<tag>-restart.info", "restart-<tag>-xyz.tuf"
// and the field file of the fixture's step into `folder` (ending in '/').
void write_solver_folder(const std::string& folder, const std::string& tag,
                         const solver_fixture& fixture);

// The profile expected at (x, y) in the direction's frame, computed in double
// from the closed form.
struct expected_profile {
  std::vector<double> z_agl, u, v, w, p, tke, ted, z_asl;
};
expected_profile profile_at(const solver_fixture& fixture, double x, double y);

// A site at the given position (degrees, minutes, seconds; east and north
// positive).
site_spec site_at(const dms& lat, const dms& lon, std::string label = {});

}  // namespace tg::ctpd::testkit
