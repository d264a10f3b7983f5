// One wind direction's site profiles extracted from generated flow-solver
// folders (64 x 64 x 32 and 256 x 256 x 48 nodes; 512 x 512 x 64 with
// --large), for 1 and for 1000 sites. Prints per run the read, averaging and
// placement-plus-writing times, the read throughput against a plain read of
// the same files, and the peak resident set during the extraction (the peak
// is reset before each run through /proc/self/clear_refs).
//
// Each run starts with the sites' files missing, the case that makes the
// comparison extract; --replace keeps them, so that each run replaces them
// (on ext4 a rename over a file starts the new file's writeback at once,
// which shows when the disk is busy).
//
// usage: bench_ctpd_extract [--large] [--replace] [--runs N] [--dir FOLDER] [--keep]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ctpd/profile_extraction.h"
#include "ctpd/testkit/solver_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace tg::ctpd;
using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t0) {
  return std::chrono::duration<double>(clock_type::now() - t0).count();
}

// A field of /proc/self/status in kB ("VmHWM", "VmRSS").
double status_kib(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + std::string(key).size() + 1);
  return 0;
}

void reset_peak_rss() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
}

// Seconds to read the files whole through a 4 MiB buffer.
double plain_read(const std::vector<std::string>& paths) {
  std::vector<char> buffer(4 << 20);
  const auto t0 = clock_type::now();
  for (const std::string& p : paths) {
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (f == nullptr) continue;
    while (std::fread(buffer.data(), 1, buffer.size(), f) == buffer.size()) {
    }
    std::fclose(f);
  }
  return seconds_since(t0);
}

location_spec mesh_centre() {
  location_spec c;
  c.lat = {35, 39, 29.1f};
  c.lon = {139, 44, 28.8f};
  dms_to_minutes(c.mlat, c.lat);
  dms_to_minutes(c.mlon, c.lon);
  return c;
}

// `n` sites on a deterministic scatter over the inner 80 % of the mesh.
std::vector<site_spec> scatter_sites(int n, double half_x, double half_y, const location_spec& c) {
  std::vector<site_spec> sites;
  for (int s = 0; s < n; ++s) {
    const double fx = n == 1 ? 0.1 : double((s * 7919) % 1000) / 999.0 - 0.5;
    const double fy = n == 1 ? 0.1 : double((s * 104729) % 997) / 996.0 - 0.5;
    double lon = 0, lat = 0;
    wind_xy_to_lonlat(c.mlon, c.mlat, lon, lat, float(1.6 * fx * half_x), float(1.6 * fy * half_y),
                      270);
    site_spec site;
    minutes_to_dms(lat, site.location.lat);
    minutes_to_dms(lon, site.location.lon);
    sites.push_back(site);
  }
  return sites;
}

void run_mesh(const fs::path& root, int nx, int ny, int nz, int runs, bool replace) {
  const double spacing = 10;
  const double half_x = spacing * (nx - 2) / 2, half_y = spacing * (ny - 2) / 2;
  const fs::path dir = root / fmt::format("mesh_{}x{}x{}", nx, ny, nz);
  fs::create_directories(dir);
  const std::string folder = dir.string() + "/";
  const std::string tag = "270_0";
  const auto g0 = clock_type::now();
  const testkit::solver_fixture fixture = testkit::uniform_fixture(nx, ny, nz, half_x, half_y);
  testkit::write_solver_folder(folder, tag, fixture);
  const std::vector<std::string> files{folder + "restart-270_0-xyz.tuf",
                                       folder + "restart-270_0-vpkeout_00100.tuf"};
  double mbytes = 0;
  for (const std::string& f : files) mbytes += double(fs::file_size(f)) / 1e6;
  const double nodes = double(nx) * ny * nz;
  fmt::print("mesh {} x {} x {} ({:.2f} M nodes): solver files {:.1f} MB, generated in {:.2f} s\n",
             nx, ny, nz, nodes / 1e6, mbytes, seconds_since(g0));

  const location_spec centre = mesh_centre();
  for (int n_sites : {1, 1000}) {
    std::vector<site_spec> sites = scatter_sites(n_sites, half_x, half_y, centre);
    for (int r = 0; r < runs; ++r) {
      // The extraction runs for a direction whose files are missing.
      for (const auto& e : fs::directory_iterator(dir))
        if (!replace && e.path().extension() == ".tpd") fs::remove(e.path());
      const double plain = plain_read(files);
      reset_peak_rss();
      const double rss0 = status_kib("VmRSS");
      const std::string base = solver_base(folder, "");
      const auto t0 = clock_type::now();
      solver_mesh mesh;
      mesh.n = read_mesh_counts(mesh_count_file(base));
      const int32_t step = read_output_step(restart_info_file(base, tag));
      vertex_grid grid = read_grid_file(grid_file(base, tag), mesh.n);
      double t_read = seconds_since(t0);
      const auto t1 = clock_type::now();
      nodes_from_vertices(std::move(grid), mesh);
      const double t_avg = seconds_since(t1);
      const auto t2 = clock_type::now();
      read_field_file(field_file(base, tag, step), mesh);
      t_read += seconds_since(t2);
      const auto t3 = clock_type::now();
      write_site_profiles(mesh, base, tag, sites, 270, centre);
      const double t_write = seconds_since(t3);
      const double peak = status_kib("VmHWM");
      mesh = solver_mesh{};
      fmt::print(
          "  {:4d} sites, run {}: read {:.3f} s ({:.0f} MB/s; plain read {:.0f} MB/s), "
          "averaging {:.3f} s, placement+writing {:.3f} s, total {:.3f} s; peak RSS {:.1f} MiB "
          "({:.1f} bytes/node above the {:.1f} MiB before)\n",
          n_sites, r + 1, t_read, mbytes / t_read, mbytes / plain, t_avg, t_write,
          t_read + t_avg + t_write, peak / 1024, (peak - rss0) * 1024 / nodes, rss0 / 1024);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool large = false, keep = false, replace = false;
  int runs = 3;
  fs::path dir = fs::temp_directory_path() / "bench_ctpd_extract";
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (key == "--large") large = true;
    if (key == "--keep") keep = true;
    if (key == "--replace") replace = true;
    if (i + 1 >= argc) continue;
    if (key == "--runs")
      runs = std::atoi(argv[++i]);
    else if (key == "--dir")
      dir = argv[++i];
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  try {
    run_mesh(dir, 64, 64, 32, runs, replace);
    run_mesh(dir, 256, 256, 48, runs, replace);
    if (large) run_mesh(dir, 512, 512, 64, runs, replace);
  } catch (const std::exception& e) {
    fmt::print(stderr, "bench_ctpd_extract: {}\n", e.what());
    return 1;
  }
  if (!keep) fs::remove_all(dir);
  return 0;
}
