// The site profiles of a generated comparison case (bench_case.h: 16
// directions, a reference site and 100 prediction sites) found or extracted
// through the library as the comparison does it, on meshes of 66 x 66 x 18
// and 130 x 130 x 34 nodes (and 258 x 258 x 34 with --large):
//   first:  every profile missing, so each direction is extracted for the
//           reference list and the prediction list;
//   cached: every profile found, and each read back.
// Each run prints its wall and processor time against its floor measured in
// the same run (reading the inputs once from a warm page cache and writing
// the outputs' bytes), and the first run its peak resident set (reset before
// the run through /proc/self/clear_refs).
//
// usage: bench_ctpd_extract [--large] [--runs N] [--dir FOLDER] [--keep]
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ctpd/bench/bench_case.h"
#include "ctpd/profile_extraction.h"
#include "ctpd/tpd_profile.h"

namespace {

namespace fs = std::filesystem;
namespace b = tg::ctpd::bench;
using namespace tg::ctpd;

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

std::vector<std::string> direction_tags() {
  std::vector<std::string> tags;
  for (float a : b::direction_angles()) tags.push_back(direction_tag(a));
  return tags;
}

// The comparison's sequence: the reference list, then the prediction list,
// each extracted for the directions where one of its files is missing.
void find_or_extract(const fs::path& dir) {
  const std::string basic = (dir / "basic").string() + "/";
  std::vector<site_spec> reference{b::reference_site()};
  std::vector<site_spec> sites = b::lattice_sites();
  const std::vector<std::string> tags = direction_tags();
  const std::vector<float> angles = b::direction_angles();
  profile_extractor extractor(basic, "", b::mesh_centre(), {reference, sites});
  const std::span<site_spec> lists[] = {reference, sites};
  for (std::size_t l = 0; l < 2; ++l) {
    const std::vector<bool> found = find_tpd_files(basic, "", lists[l], tags);
    for (std::size_t d = 0; d < tags.size(); ++d)
      if (!found[d]) extractor.extract(l, angles[d]);
  }
}

// Every profile file read back, as the comparison loads them.
void read_profiles(const std::vector<fs::path>& files) {
  for (const fs::path& p : files) {
    tpd_profile profile;
    if (read_tpd_profile(p.string(), profile) != 0) {
      fmt::print(stderr, "bench_ctpd_extract: cannot read {}\n", p.string());
      std::exit(1);
    }
  }
}

void run_mesh(const fs::path& root, int nx, int ny, int nz, int runs) {
  const fs::path dir = root / fmt::format("case_{}x{}x{}", nx, ny, nz);
  const auto g0 = b::clock_type::now();
  const double bytes = b::write_case(dir, nx, ny, nz);
  const double nodes = double(nx) * ny * nz;
  fmt::print(
      "{} x {} x {} nodes ({:.2f} M), {} directions, {} sites: solver folder {:.0f} MB, "
      "generated in {:.1f} s\n",
      nx, ny, nz, nodes / 1e6, b::kDirections, b::kLattice * b::kLattice, bytes / 1e6,
      b::seconds_since(g0));
  b::run_figures first, cached;
  for (int r = 0; r < runs; ++r) {
    b::remove_profiles(dir);
    reset_peak_rss();
    const double rss0 = status_kib("VmRSS");
    const b::timing t_first = b::time_it([&] { find_or_extract(dir); });
    const double peak = status_kib("VmHWM");
    const std::vector<fs::path> profiles = b::profile_files(dir);
    b::timing floor = b::read_floor(b::run_inputs(dir, true));
    floor += b::write_floor(profiles, root / "scratch");
    first.add(t_first, floor);

    const b::timing t_cached = b::time_it([&] {
      find_or_extract(dir);
      read_profiles(b::profile_files(dir));
    });
    cached.add(t_cached, b::read_floor(profiles));
    fmt::print(
        "  run {}: first {}; peak RSS {:.1f} MiB ({:.1f} MiB above the start)\n"
        "         cached {}\n",
        r + 1, first.last(), peak / 1024, (peak - rss0) / 1024, cached.last());
  }
  fmt::print("  median first:  {} ({:.0f} MB/s of solver files)\n", first.medians(),
             bytes / 1e6 / b::median(first.wall));
  fmt::print("  median cached: {}\n", cached.medians());
}

}  // namespace

int main(int argc, char** argv) {
  bool large = false, keep = false;
  int runs = 3;
  fs::path dir = fs::temp_directory_path() / "bench_ctpd_extract";
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (key == "--large") large = true;
    if (key == "--keep") keep = true;
    if (i + 1 >= argc) continue;
    if (key == "--runs")
      runs = std::atoi(argv[++i]);
    else if (key == "--dir")
      dir = argv[++i];
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  try {
    run_mesh(dir, 66, 66, 18, runs);
    run_mesh(dir, 130, 130, 34, runs);
    if (large) run_mesh(dir, 258, 258, 34, runs);
  } catch (const std::exception& e) {
    fmt::print(stderr, "bench_ctpd_extract: {}\n", e.what());
    return 1;
  }
  if (!keep) fs::remove_all(dir);
  return 0;
}
