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
#include <memory>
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

// A node cell, 0-based (i < nx - 1, j < ny - 1): its four node columns are
// (i, j), (i + 1, j), (i + 1, j + 1) and (i, j + 1), the corners 0 to 3.
struct node_cell {
  int64_t i = 0, j = 0;
};

// The quantities of a node column: the node height zn (m, averaged from the
// vertex heights), then the fields u, v, w, p, tke, ted.
inline constexpr int kColumnQuantities = 7;

// One direction's solver files, each read once from front to back through
// one buffer of fixed size: every record is read whole and only the values
// the sites need are kept, so nothing the size of the mesh is held or filled.
// The constructor reads the mesh counts, the output step and the grid file up
// to its vertex x and y records, which give the node axes that place the
// sites; read_columns reads the rest of the grid file and the field file.
// The files are read in that order, and each check stops the run as the
// functions below describe.
class direction_results {
 public:
  direction_results(const std::string& base, std::string_view tag);
  ~direction_results();
  direction_results(const direction_results&) = delete;
  direction_results& operator=(const direction_results&) = delete;

  const mesh_counts& counts() const { return m_n; }
  // Node x along the row j = 1, k = 1 (nx values), node y along the column
  // i = 1, k = 1 (ny values), averaged as average_vertices_to_nodes does.
  std::span<const float> x_row() const { return m_x_row; }
  std::span<const float> y_column() const { return m_y_column; }

  // The node columns of every cell, read once whatever the cells (none
  // included): value (cell c, quantity q, corner r, level k) at
  // ((c * kColumnQuantities + q) * 4 + r) * nz + k. Call once.
  std::vector<float> read_columns(std::span<const node_cell> cells);

 private:
  class record_file;
  mesh_counts m_n;
  std::string m_grid_path, m_field_path;
  std::unique_ptr<record_file> m_grid;
  std::unique_ptr<unsigned char[]> m_chunk;  // kChunkBytes, not filled beforehand
  std::vector<float> m_x_row, m_y_column;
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
// The grid file (exit codes 131 to 136): code 101, sizes nx - 1, ny - 1,
// nz - 1, then the vertex x, y and z records, each holding at least that
// many values. The field file (141 to 146): a known code, sizes nx, ny, nz,
// then the node u, v, w, p, tke and ted records.

}  // namespace tg::ctpd
