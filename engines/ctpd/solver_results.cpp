#include "ctpd/solver_results.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <memory>

#include <fmt/format.h>
#include <sys/mman.h>

#include "common/binary_io.h"
#include "common/error.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/text.h"
#include "ctpd/node_averaging.h"

namespace tg::ctpd {

namespace {

[[noreturn]] void fail(int exit_code, std::string_view cause, const std::string& path) {
  throw Error::coded_exit(exit_code, fmt::format("{} [{}]", cause, path));
}

// Values beyond this cannot be held by a record, whose byte count is 4 bytes;
// counts are capped here so that products of three stay exact in 64 bits.
constexpr int64_t kMaxRecordValues = int64_t(1) << 31;

// Sizes a large array to n zeros, asking for huge pages before the memory is
// first touched: a mesh array is tens of megabytes, and faulting it in 4 KiB
// pages costs more than reading it.
void size_array(std::vector<float>& values, std::size_t n) {
  values.clear();
  values.reserve(n);
  const auto page = uintptr_t(4096);
  const auto begin = (reinterpret_cast<uintptr_t>(values.data()) + page - 1) & ~(page - 1);
  const auto end = reinterpret_cast<uintptr_t>(values.data() + n) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  values.resize(n);
}

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A sequential file of length-counted records.
class record_file {
 public:
  explicit record_file(const std::string& path) : m_file(std::fopen(path.c_str(), "rb")) {
    if (m_file && std::fseek(m_file.get(), 0, SEEK_END) == 0) {
      m_size = std::ftell(m_file.get());
      std::rewind(m_file.get());
    }
  }
  bool is_open() const { return m_file != nullptr && m_size >= 0; }

  // The record's first values.size() integers.
  bool read(std::span<int32_t> values) {
    const int64_t bytes = int64_t(values.size()) * 4;
    int64_t count = 0;
    if (!begin(bytes, count)) return false;
    unsigned char buffer[64];
    if (bytes > int64_t(sizeof buffer) || !read_bytes(buffer, bytes)) return false;
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = load_le_i32(buffer + 4 * i);
    return finish(count, bytes);
  }

  // The record's first n reals into `values`, which is sized only once the
  // record's byte count has been found to hold them: one bulk read.
  bool read(std::vector<float>& values, int64_t n) {
    if (n < 0 || n > kMaxRecordValues) return false;
    const int64_t bytes = n * 4;
    int64_t count = 0;
    if (!begin(bytes, count)) return false;
    size_array(values, std::size_t(n));
    if (!read_bytes(values.data(), bytes)) return false;
    if constexpr (std::endian::native != std::endian::little) {
      for (float& v : values) v = load_le_f32(reinterpret_cast<const unsigned char*>(&v));
    }
    return finish(count, bytes);
  }

 private:
  bool read_bytes(void* out, int64_t bytes) {
    if (std::fread(out, 1, std::size_t(bytes), m_file.get()) != std::size_t(bytes)) return false;
    m_pos += bytes;
    return true;
  }
  // The leading count: it must cover `bytes`, and the file must hold the
  // record and its trailing count.
  bool begin(int64_t bytes, int64_t& count) {
    unsigned char head[4];
    if (!read_bytes(head, 4)) return false;
    count = load_le_i32(head);
    return count >= bytes && m_pos + count + 4 <= m_size;
  }
  // Skips the values not read; the trailing count must equal the leading one.
  bool finish(int64_t count, int64_t bytes) {
    if (count > bytes) {
      if (std::fseek(m_file.get(), long(count - bytes), SEEK_CUR) != 0) return false;
      m_pos += count - bytes;
    }
    unsigned char tail[4];
    return read_bytes(tail, 4) && load_le_i32(tail) == count;
  }

  std::unique_ptr<std::FILE, file_closer> m_file;
  int64_t m_size = -1;
  int64_t m_pos = 0;
};

// The first value of the next free-format record.
bool read_first_int(FreeReader& reader, int32_t& value) { return reader.read(value) == kReadOk; }

}  // namespace

int64_t count_product(int64_t a, int64_t b, int64_t c) {
  int64_t ab = 0, abc = 0;
  if (a < 0 || b < 0 || c < 0 || __builtin_mul_overflow(a, b, &ab) ||
      __builtin_mul_overflow(ab, c, &abc))
    return -1;
  return abc;
}

solver_file_prefixes build_solver_file_name(std::string_view folder) {
  const std::string text = trim(folder);
  return {text + "restart-", text + "sites-"};
}

std::string mesh_count_file(const std::string& base) { return base + "log-meshnumber"; }

std::string restart_info_file(const std::string& base, std::string_view tag) {
  return build_solver_file_name(base).restart + std::string(tag) + "-restart.info";
}

std::string grid_file(const std::string& base, std::string_view tag) {
  return build_solver_file_name(base).restart + std::string(tag) + "-xyz.tuf";
}

std::string field_file(const std::string& base, std::string_view tag, int32_t step) {
  return build_solver_file_name(base).restart + std::string(tag) + "-vpkeout_" + fmt_i(step, 5, 5) +
         ".tuf";
}

mesh_counts read_mesh_counts(const std::string& path) {
  LineReader lines;
  if (!lines.open(find_path(path)))
    fail(kMeshCountMissing, "mesh count file cannot be opened", path);
  FreeReader reader(lines);
  mesh_counts n;
  if (!read_first_int(reader, n.nx) || !read_first_int(reader, n.ny) ||
      !read_first_int(reader, n.nz))
    fail(kMeshCountRead, "mesh counts cannot be read", path);
  if (n.nx < 2 || n.ny < 2 || n.nz < 2)
    fail(kMeshCountRead,
         fmt::format("mesh counts {} {} {}: fewer than 2 nodes along an axis", n.nx, n.ny, n.nz),
         path);
  return n;
}

int32_t read_output_step(const std::string& path) {
  LineReader lines;
  if (!lines.open(find_path(path)))
    fail(kRestartInfoMissing, "restart information file cannot be opened", path);
  FreeReader reader(lines);
  int32_t step = 0;
  if (!read_first_int(reader, step)) fail(kRestartInfoRead, "output step cannot be read", path);
  return step;
}

vertex_grid read_grid_file(const std::string& path, const mesh_counts& n) {
  record_file file(find_path(path));
  if (!file.is_open()) fail(kGridMissing, "grid file cannot be opened", path);
  int32_t code = 0;
  if (!file.read(std::span(&code, 1)))
    fail(kGridCodeRead, "grid file record 1 cannot be read", path);
  if (code != kGridFileCode)
    fail(kGridCodeWrong, fmt::format("grid file code {} is not {}", code, kGridFileCode), path);
  int32_t size[3] = {0, 0, 0};
  if (!file.read(size)) fail(kGridSizeRead, "grid file record 2 cannot be read", path);
  if (size[0] != n.nx - 1 || size[1] != n.ny - 1 || size[2] != n.nz - 1)
    fail(kGridSizeWrong,
         fmt::format("grid file sizes {} {} {} differ from the mesh counts less one ({} {} {})",
                     size[0], size[1], size[2], n.nx - 1, n.ny - 1, n.nz - 1),
         path);
  vertex_grid grid;
  const char* names[] = {"x", "y", "z"};
  std::vector<float>* arrays[] = {&grid.xv, &grid.yv, &grid.zv};
  for (int a = 0; a < 3; ++a)
    if (!file.read(*arrays[a], n.vertices()))
      fail(kGridCoordinateRead, fmt::format("grid file vertex {} cannot be read", names[a]), path);
  return grid;
}

void nodes_from_vertices(vertex_grid&& grid, solver_mesh& mesh) {
  const auto nodes = std::size_t(mesh.n.nodes());
  for (std::vector<float>* a : {&mesh.xn, &mesh.yn, &mesh.zn}) size_array(*a, nodes);
  average_vertices_to_nodes(grid.xv, grid.yv, grid.zv, mesh.xn, mesh.yn, mesh.zn, mesh.n.nx,
                            mesh.n.ny, mesh.n.nz);
  grid = vertex_grid{};
}

void read_field_file(const std::string& path, solver_mesh& mesh) {
  record_file file(find_path(path));
  if (!file.is_open()) fail(kFieldMissing, "field file cannot be opened", path);
  int32_t code = 0;
  if (!file.read(std::span(&code, 1)))
    fail(kFieldCodeRead, "field file record 1 cannot be read", path);
  if (std::find(std::begin(kFieldFileCodes), std::end(kFieldFileCodes), code) ==
      std::end(kFieldFileCodes))
    fail(kFieldCodeWrong, fmt::format("field file code {} is not a known code", code), path);
  int32_t size[3] = {0, 0, 0};
  if (!file.read(size)) fail(kFieldSizeRead, "field file record 2 cannot be read", path);
  const mesh_counts& n = mesh.n;
  if (size[0] != n.nx || size[1] != n.ny || size[2] != n.nz)
    fail(kFieldSizeWrong,
         fmt::format("field file sizes {} {} {} differ from the mesh counts {} {} {}", size[0],
                     size[1], size[2], n.nx, n.ny, n.nz),
         path);
  const char* names[] = {"u", "v", "w", "p", "tke", "ted"};
  std::vector<float>* arrays[] = {&mesh.u, &mesh.v, &mesh.w, &mesh.p, &mesh.tke, &mesh.ted};
  for (int a = 0; a < 6; ++a)
    if (!file.read(*arrays[a], n.nodes()))
      fail(kFieldRead, fmt::format("field file {} cannot be read", names[a]), path);
}

}  // namespace tg::ctpd
