#include "ctpd/solver_results.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <fmt/format.h>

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

struct file_closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Bytes of the buffer through which the records are read: large enough that
// a read costs what its bytes cost, small enough to stay in the cache.
constexpr std::size_t kChunkBytes = std::size_t(256) << 10;

// Where the values of a record go: the value at layer * layer_size + offset
// of each entry of `pattern` (ascending offsets, all below layer_size, in
// every layer below `layers`) into out[dest + layer * stride].
struct gather_plan {
  struct entry {
    int64_t offset, dest;
  };
  std::vector<entry> pattern;
  int64_t layers = 1, layer_size = 0, stride = 0;
};

}  // namespace

// A sequential file of length-counted records.
class direction_results::record_file {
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

  // Reads the record's first n reals front to back through `chunk` (of
  // kChunkBytes) and hands the values `plan` names to values[shift + dest];
  // the rest of the record is skipped. `values` grows to `out_size` only once
  // the record's byte count has been found to hold the n values.
  bool read(int64_t n, const gather_plan& plan, unsigned char* chunk, std::vector<float>& values,
            std::size_t out_size, int64_t shift = 0) {
    if (n < 0 || n > kMaxRecordValues) return false;
    const int64_t bytes = n * 4;
    int64_t count = 0;
    if (!begin(bytes, count)) return false;
    if (values.size() < out_size) values.resize(out_size);
    float* out = values.data() + shift;
    const int64_t chunk_values = int64_t(kChunkBytes / 4);
    const std::size_t entries = plan.pattern.size();
    std::size_t e = 0;
    int64_t layer = entries == 0 ? plan.layers : 0;
    for (int64_t lo = 0; lo < n; lo += chunk_values) {
      const int64_t hi = std::min(n, lo + chunk_values);
      if (!read_bytes(chunk, (hi - lo) * 4)) return false;
      while (layer < plan.layers) {
        const gather_plan::entry& at = plan.pattern[e];
        const int64_t index = layer * plan.layer_size + at.offset;
        if (index >= hi) break;
        out[at.dest + layer * plan.stride] = load_le_f32(chunk + 4 * (index - lo));
        if (++e == entries) {
          e = 0;
          ++layer;
        }
      }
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

namespace {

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

direction_results::direction_results(const std::string& base, std::string_view tag)
    : m_n(read_mesh_counts(mesh_count_file(base))),
      m_chunk(std::make_unique_for_overwrite<unsigned char[]>(kChunkBytes)) {
  const int32_t step = read_output_step(restart_info_file(base, tag));
  m_grid_path = grid_file(base, tag);
  m_field_path = field_file(base, tag, step);
  const std::string& path = m_grid_path;
  m_grid = std::make_unique<record_file>(find_path(path));
  record_file& file = *m_grid;
  if (!file.is_open()) fail(kGridMissing, "grid file cannot be opened", path);
  int32_t code = 0;
  if (!file.read(std::span(&code, 1)))
    fail(kGridCodeRead, "grid file record 1 cannot be read", path);
  if (code != kGridFileCode)
    fail(kGridCodeWrong, fmt::format("grid file code {} is not {}", code, kGridFileCode), path);
  int32_t size[3] = {0, 0, 0};
  if (!file.read(size)) fail(kGridSizeRead, "grid file record 2 cannot be read", path);
  const mesh_counts& n = m_n;
  if (size[0] != n.nx - 1 || size[1] != n.ny - 1 || size[2] != n.nz - 1)
    fail(kGridSizeWrong,
         fmt::format("grid file sizes {} {} {} differ from the mesh counts less one ({} {} {})",
                     size[0], size[1], size[2], n.nx - 1, n.ny - 1, n.nz - 1),
         path);

  // Node x at j = k = 1 draws on the first vertex row of x; node y at
  // i = k = 1 on the first vertex of every row of the first layer of y.
  const int64_t vx = n.nx - 1, vy = n.ny - 1;
  std::vector<float> x_vertices, y_vertices;
  // One value per layer of one value (x), or of one vertex row (y).
  const gather_plan row{{{0, 0}}, vx, 1, 1}, column{{{0, 0}}, vy, vx, 1};
  if (!file.read(n.vertices(), row, m_chunk.get(), x_vertices, std::size_t(vx)))
    fail(kGridCoordinateRead, "grid file vertex x cannot be read", path);
  if (!file.read(n.vertices(), column, m_chunk.get(), y_vertices, std::size_t(vy)))
    fail(kGridCoordinateRead, "grid file vertex y cannot be read", path);
  m_x_row.resize(std::size_t(n.nx));
  m_y_column.resize(std::size_t(n.ny));
  const auto x_at = [&](int64_t iv, int64_t, int64_t) { return x_vertices[std::size_t(iv)]; };
  const auto y_at = [&](int64_t, int64_t jv, int64_t) { return y_vertices[std::size_t(jv)]; };
  for (int64_t i = 0; i < n.nx; ++i)
    m_x_row[std::size_t(i)] = average_node(x_at, i, 0, 0, n.nx, n.ny, n.nz);
  for (int64_t j = 0; j < n.ny; ++j)
    m_y_column[std::size_t(j)] = average_node(y_at, 0, j, 0, n.nx, n.ny, n.nz);
}

direction_results::~direction_results() = default;

std::vector<float> direction_results::read_columns(std::span<const node_cell> cells) {
  const mesh_counts& n = m_n;
  const int64_t nx = n.nx, ny = n.ny, nz = n.nz, vx = nx - 1, vy = ny - 1;
  const auto cell_count = int64_t(cells.size());

  // Vertex heights: node columns i and i + 1 draw on the vertex columns
  // i - 1 .. i + 1 (those that exist), and likewise along j; cell c keeps a
  // 3 x 3 block of them per vertex layer at c * 9 (nz - 1) + 9 kv + 3 dj + di.
  gather_plan heights;
  heights.layers = nz - 1;
  heights.layer_size = vx * vy;
  heights.stride = 9;
  for (int64_t c = 0; c < cell_count; ++c) {
    const node_cell& cell = cells[std::size_t(c)];
    for (int64_t dj = 0; dj < 3; ++dj)
      for (int64_t di = 0; di < 3; ++di) {
        const int64_t iv = cell.i - 1 + di, jv = cell.j - 1 + dj;
        if (iv >= 0 && iv < vx && jv >= 0 && jv < vy)
          heights.pattern.push_back({iv + vx * jv, c * 9 * (nz - 1) + 3 * dj + di});
      }
  }
  const auto by_offset = [](const gather_plan::entry& a, const gather_plan::entry& b) {
    return a.offset < b.offset;
  };
  std::sort(heights.pattern.begin(), heights.pattern.end(), by_offset);
  std::vector<float> blocks;
  const std::string& grid_path = m_grid_path;
  if (!m_grid->read(n.vertices(), heights, m_chunk.get(), blocks,
                    std::size_t(cell_count * 9 * (nz - 1))))
    fail(kGridCoordinateRead, "grid file vertex z cannot be read", grid_path);
  m_grid.reset();

  std::vector<float> out(std::size_t(cell_count * kColumnQuantities * 4 * nz));
  const auto at = [&](int64_t c, int q, int r) {
    return out.data() + ((c * kColumnQuantities + q) * 4 + r) * nz;
  };
  const int64_t corner_i[4] = {0, 1, 1, 0}, corner_j[4] = {0, 0, 1, 1};
  for (int64_t c = 0; c < cell_count; ++c) {
    const node_cell& cell = cells[std::size_t(c)];
    const float* block = blocks.data() + c * 9 * (nz - 1);
    const auto z_at = [&](int64_t iv, int64_t jv, int64_t kv) {
      return block[9 * kv + 3 * (jv - cell.j + 1) + (iv - cell.i + 1)];
    };
    for (int r = 0; r < 4; ++r) {
      float* column = at(c, 0, r);
      for (int64_t k = 0; k < nz; ++k)
        column[k] = average_node(z_at, cell.i + corner_i[r], cell.j + corner_j[r], k, nx, ny, nz);
    }
  }

  const std::string& path = m_field_path;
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
  if (size[0] != n.nx || size[1] != n.ny || size[2] != n.nz)
    fail(kFieldSizeWrong,
         fmt::format("field file sizes {} {} {} differ from the mesh counts {} {} {}", size[0],
                     size[1], size[2], n.nx, n.ny, n.nz),
         path);
  // Field q of cell c, corner r, level k at out[((c 7 + q) 4 + r) nz + k]:
  // the same pattern for every field, shifted by its quantity.
  gather_plan nodes;
  nodes.layers = nz;
  nodes.layer_size = nx * ny;
  nodes.stride = 1;
  for (int64_t c = 0; c < cell_count; ++c) {
    const node_cell& cell = cells[std::size_t(c)];
    for (int r = 0; r < 4; ++r)
      nodes.pattern.push_back({cell.i + corner_i[r] + nx * (cell.j + corner_j[r]),
                               ((c * kColumnQuantities) * 4 + r) * nz});
  }
  std::sort(nodes.pattern.begin(), nodes.pattern.end(), by_offset);
  const char* names[] = {"u", "v", "w", "p", "tke", "ted"};
  for (int q = 1; q < kColumnQuantities; ++q)
    if (!file.read(n.nodes(), nodes, m_chunk.get(), out, out.size(), q * 4 * nz))
      fail(kFieldRead, fmt::format("field file {} cannot be read", names[q - 1]), path);
  return out;
}

}  // namespace tg::ctpd
