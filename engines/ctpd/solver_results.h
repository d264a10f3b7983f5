// The flow solver's result files of one wind direction, as the profile
// extraction reads them from a project's basic folder:
//   "log-meshnumber"                       text: node counts nx, ny, nz, one per line
//   "restart-<tag>-restart.info"           text: the output step s
//   "restart-<tag>-xyz.tuf"                records: 101; nx-1, ny-1, nz-1;
//                                          vertex x, y, z
//   "restart-<tag>-vpkeout_<s, 5 digits>.tuf"  records: a field code; nx, ny, nz;
//                                          node u, v, w, p, tke, ted
// A ".tuf" file is a sequence of records, each a 4-byte little-endian byte
// count, the bytes, and the count again; integers and reals are 4-byte little
// endian. A read takes the leading values of a record and skips the rest.
// Arrays are flat, first index fastest (node_averaging.h).
//
// Every failure ends the run with an exit code of its own (the constants
// below): a tg::Error whose one console line names the cause and the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tg::ctpd {

inline constexpr int kMeshCountMissing = 121;
inline constexpr int kMeshCountRead = 122;  // also fewer than 2 nodes on an axis
inline constexpr int kRestartInfoMissing = 123;
inline constexpr int kRestartInfoRead = 124;
inline constexpr int kGridMissing = 131;
inline constexpr int kGridCodeRead = 132;
inline constexpr int kGridCodeWrong = 133;
inline constexpr int kGridSizeRead = 134;
inline constexpr int kGridSizeWrong = 135;
inline constexpr int kGridCoordinateRead = 136;
inline constexpr int kFieldMissing = 141;
inline constexpr int kFieldCodeRead = 142;
inline constexpr int kFieldCodeWrong = 143;
inline constexpr int kFieldSizeRead = 144;
inline constexpr int kFieldSizeWrong = 145;
inline constexpr int kFieldRead = 146;
inline constexpr int kSiteOutsideX = 151;
inline constexpr int kSiteOutsideY = 152;

inline constexpr int32_t kGridFileCode = 101;
inline constexpr int32_t kFieldFileCodes[] = {111, 112, 113, 114, 122, 124, 132, 134};

// a b c, or -1 when a factor is negative or the product leaves 64 bits.
int64_t count_product(int64_t a, int64_t b, int64_t c);

struct mesh_counts {
  int32_t nx = 0, ny = 0, nz = 0;
  int64_t nodes() const { return count_product(nx, ny, nz); }
  int64_t vertices() const {
    return count_product(int64_t(nx) - 1, int64_t(ny) - 1, int64_t(nz) - 1);
  }
};

struct vertex_grid {
  std::vector<float> xv, yv, zv;  // extents nx - 1, ny - 1, nz - 1
};

// The mesh in memory: node coordinates (m, in the direction's frame, origin
// at the mesh centre, x downwind) and the six node fields, extents nx, ny, nz.
struct solver_mesh {
  mesh_counts n;
  std::vector<float> xn, yn, zn;
  std::vector<float> u, v, w, p, tke, ted;
};

// The two name prefixes of a folder text (leading and trailing blanks
// removed, empty for none): the folder followed by "restart-", and by "sites-".
struct solver_file_prefixes {
  std::string restart;
  std::string sites;
};
solver_file_prefixes build_solver_file_name(std::string_view folder = {});

// The four files of direction `tag` under `base` (folder text and name
// prefix); the field file's name needs the step.
std::string mesh_count_file(const std::string& base);
std::string restart_info_file(const std::string& base, std::string_view tag);
std::string grid_file(const std::string& base, std::string_view tag);
std::string field_file(const std::string& base, std::string_view tag, int32_t step);

// nx, ny, nz: the first value of each of the first three lines; each at least 2.
mesh_counts read_mesh_counts(const std::string& path);
// The output step s (first value of the file).
int32_t read_output_step(const std::string& path);
// The vertex coordinates; the file's sizes must be nx - 1, ny - 1, nz - 1.
vertex_grid read_grid_file(const std::string& path, const mesh_counts& n);
// mesh.xn, yn, zn from the vertices (average_vertices_to_nodes); the vertex
// arrays are freed.
void nodes_from_vertices(vertex_grid&& grid, solver_mesh& mesh);
// The six node fields into mesh (sizes mesh.n).
void read_field_file(const std::string& path, solver_mesh& mesh);

}  // namespace tg::ctpd
