#include "ctpd/profile_extraction.h"

#include <cmath>

#include <fmt/format.h>

#include "common/error.h"
#include "common/paths.h"
#include "common/text.h"
#include "ctpd/ctpd_utils.h"

namespace tg::ctpd {

namespace {

// The cell of an ascending node row around q: i (0-based) and the weight of
// node i + 1, or false when q lies outside, on the last node, or the row
// does not ascend.
bool place_on_axis(float q, std::span<const float> nodes, int64_t& i, float& weight) {
  int32_t index = 0;
  bool hit = false;
  bisect_sorted(q, nodes, index, hit);
  if (index < 1 || std::size_t(index) + 1 > nodes.size()) return false;
  i = index - 1;
  const float lo = nodes[std::size_t(i)];
  weight = (q - lo) / (nodes[std::size_t(i) + 1] - lo);
  return true;
}

}  // namespace

std::vector<bool> find_tpd_files(std::string_view folder, std::string_view prefix,
                                 std::span<const site_spec> sites,
                                 std::span<const std::string> tags) {
  const std::string base = solver_base(folder, prefix);
  std::vector<bool> found(tags.size(), true);
  for (std::size_t d = 0; d < tags.size(); ++d)
    for (const site_spec& site : sites)
      if (!file_exists(base + tpd_file_name(tags[d], site.location))) {
        found[d] = false;
        break;
      }
  return found;
}

std::string solver_base(std::string_view folder, std::string_view prefix) {
  return solver_folder_text(folder) + trim(prefix);
}

solver_mesh read_solver_results(const std::string& base, std::string_view tag) {
  solver_mesh mesh;
  mesh.n = read_mesh_counts(mesh_count_file(base));
  const int32_t step = read_output_step(restart_info_file(base, tag));
  nodes_from_vertices(read_grid_file(grid_file(base, tag), mesh.n), mesh);
  read_field_file(field_file(base, tag, step), mesh);
  return mesh;
}

void write_site_profiles(const solver_mesh& mesh, const std::string& base, std::string_view tag,
                         std::span<site_spec> sites, float wind_direction,
                         const location_spec& centre) {
  const int64_t nx = mesh.n.nx, ny = mesh.n.ny, nz = mesh.n.nz;
  // x along the node row j = 1, k = 1; y along the node column i = 1, k = 1.
  const std::span<const float> x_row(mesh.xn.data(), std::size_t(nx));
  std::vector<float> y_column(static_cast<std::size_t>(ny));
  for (int64_t j = 0; j < ny; ++j) y_column[std::size_t(j)] = mesh.yn[std::size_t(nx * j)];

  const std::vector<float>* fields[] = {&mesh.zn, &mesh.u,   &mesh.v,  &mesh.w,
                                        &mesh.p,  &mesh.tke, &mesh.ted};
  site_profile profile;
  profile.resize(std::size_t(nz));
  std::vector<float>* columns[] = {&profile.z_asl, &profile.u,   &profile.v,  &profile.w,
                                   &profile.p,     &profile.tke, &profile.ted};
  for (site_spec& site : sites) {
    location_spec& at = site.location;
    dms_to_minutes(at.mlat, at.lat);
    dms_to_minutes(at.mlon, at.lon);
    float xq = 0, yq = 0;
    lonlat_to_wind_xy(centre.mlon, centre.mlat, at.mlon, at.mlat, xq, yq, wind_direction);
    const std::string name = tpd_file_name(tag, at);
    int64_t i = 0, j = 0;
    float px = 0, py = 0;
    if (!place_on_axis(xq, x_row, i, px))
      throw Error::coded_exit(
          kSiteOutsideX,
          fmt::format("site at x = {} m lies outside the mesh along x [{}]", xq, base + name));
    if (!place_on_axis(yq, y_column, j, py))
      throw Error::coded_exit(
          kSiteOutsideY,
          fmt::format("site at y = {} m lies outside the mesh along y [{}]", yq, base + name));

    const std::size_t c1 = std::size_t(i + nx * j);  // (i, j), then (i+1, j), (i+1, j+1), (i, j+1)
    const std::size_t c2 = c1 + 1, c3 = c1 + 1 + std::size_t(nx), c4 = c1 + std::size_t(nx);
    const auto layer = std::size_t(nx * ny);
    for (int f = 0; f < 7; ++f) {
      const float* F = fields[f]->data();
      float* out = columns[f]->data();
      for (std::size_t k = 0, o = 0; k < std::size_t(nz); ++k, o += layer)
        out[k] = bilinear_weighted(px, py, F[o + c1], F[o + c2], F[o + c3], F[o + c4]);
    }
    const float ground = profile.z_asl[0];
    for (std::size_t k = 0; k < std::size_t(nz); ++k) profile.z_agl[k] = profile.z_asl[k] - ground;
    // A profile that is not all numbers is never written: a later run would
    // take the file as extracted.
    for (const std::vector<float>* column : {&profile.z_agl, &profile.u, &profile.v, &profile.w,
                                             &profile.p, &profile.tke, &profile.ted})
      for (const float value : *column)
        if (!std::isfinite(value))
          throw Error::coded_exit(
              kProfileNotFinite,
              fmt::format("file read error!! the solver's results around the site hold a value "
                          "that is not a number [{}]",
                          base + name));

    write_site_profile_file(base + name, profile);
  }
}

void extract_site_profiles(std::string_view folder, std::string_view prefix,
                           std::span<site_spec> sites, float wind_direction,
                           const location_spec& centre) {
  const std::string base = solver_base(folder, prefix);
  const std::string tag = direction_tag(wind_direction);
  const solver_mesh mesh = read_solver_results(base, tag);
  write_site_profiles(mesh, base, tag, sites, wind_direction, centre);
}

}  // namespace tg::ctpd
