// The comparison engine run on profiles that already exist: 1000 prediction
// sites x 16 directions x 40 levels, and one site at 360 directions. Prints
// the wall time of each run of the built engine, the CPU time and the peak
// resident set of the child.
//
// Then the engine on a generated flow-solver folder (bench_case.h: 16
// directions, 100 sites) of 66 x 66 x 18 and 130 x 130 x 34 nodes (and
// 258 x 258 x 34 with --large): a first run, which extracts every profile,
// and a cached run, which finds them; each against its floor measured in the
// same run: reading its inputs once from a warm page cache and writing its
// outputs' bytes.
//
// The floor writes new files, its earlier ones removed before it is timed;
// each run of the engine is timed the same way, its earlier results removed
// first. With --replace the runs replace the results of the run before
// them: on ext4 with online discard, under load, the removal of thousands of
// old files then costs more than the whole run (about 1 ms per file, the
// same in a loop of plain unlink calls).
//
// usage: bench_ctpd_compare [--runs N] [--large] [--dir FOLDER] [--keep]
//                           [--engine PATH] [--only-generated] [--save FOLDER]
//                           [--replace]
// --save copies the results of each case's last run into FOLDER/<case>.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "common/testkit/testkit.h"
#include "ctpd/bench/bench_case.h"
#include "ctpd/name_texts.h"
#include "ctpd/site_profile_file.h"

namespace {

using namespace tg::ctpd;
using tg::testing::write_file;

site_profile make_profile(int levels, float speed, float inflow) {
  site_profile p;
  p.resize(std::size_t(levels));
  for (int l = 0; l < levels; ++l) {
    const float z = 2.0f * float(l);
    const float u = speed * std::log(1 + z) / std::log(11.0f);
    p.z_agl[std::size_t(l)] = z;
    p.z_asl[std::size_t(l)] = 30 + z;
    p.u[std::size_t(l)] = u * std::cos(inflow * 0.0174533f);
    p.v[std::size_t(l)] = u * std::sin(inflow * 0.0174533f);
    p.tke[std::size_t(l)] = 0.5f + 0.01f * z;
  }
  return p;
}

location_spec site_location(int k) {
  location_spec l;
  l.lat = {35, float(k / 60), float(k % 60)};
  l.lon = {139, float(k / 60), float((k * 7) % 60)};
  return l;
}

// The basic folder and the control file of one case.
void write_case(const std::string& dir, int directions, int sites, int levels) {
  std::string angles;
  for (int i = 0; i < directions; ++i) angles += fmt::format("{} ", 360.0 / directions * i);
  write_file(dir + "basic/talven.tvi",
             fmt::format("&NML_CASEFILE\n N_WIND_DIRECTION = {}\n WIND_DIRECTION_ANGLE = {}\n/\n",
                         directions, angles));
  std::string control =
      "&nml_General\nextract_height_ref = 10\nextract_height_pred = 10\nis_df_ref = .true.\n"
      "is_df_pred = .true.\ncompare_data_type = 1\noutput_folder = 'out\\'\nis_pause = .false.\n"
      "/\n&nml_TCoreSites\nbasic_folder = 'basic\\'\n"
      "reference_site.label = 'reference'\nreference_site.location.lat = 35.0 0.0 0.5\n"
      "reference_site.location.lon = 139.0 0.0 0.5\n";
  control += fmt::format("n_site = {}\n", sites);
  for (int k = 1; k <= sites; ++k) {
    const location_spec l = site_location(k);
    control += fmt::format(
        "prediction_site({0}).label = 'S{0}'\nprediction_site({0}).location.lat = {1} {2} {3}\n"
        "prediction_site({0}).location.lon = {4} {5} {6}\n",
        k, l.lat[0], l.lat[1], l.lat[2], l.lon[0], l.lon[1], l.lon[2]);
  }
  control += "/\n";
  write_file(dir + "CompareTPD.tvi", control);
  std::filesystem::create_directories(dir + "out");

  location_spec ref;
  ref.lat = {35, 0, 0.5f};
  ref.lon = {139, 0, 0.5f};
  for (int i = 0; i < directions; ++i) {
    const std::string tag = direction_tag(float(360.0 / directions * i));
    write_file(dir + "basic/" + tpd_file_name(tag, ref),
               format_site_profile(make_profile(levels, 10, 5)));
    for (int k = 1; k <= sites; ++k)
      write_file(dir + "basic/" + tpd_file_name(tag, site_location(k)),
                 format_site_profile(make_profile(levels, 8 + float(k % 5), float(k % 7) - 3)));
  }
}

std::string g_engine;  // the engine run; the built one by default

namespace fs = std::filesystem;
namespace b = tg::ctpd::bench;

fs::path g_save;  // where the outputs of the last run are copied, when given
bool g_replace = false;  // the runs replace the results of the run before them

// Removes the results of the run before, untimed, as the floor removes its
// files (unless --replace).
void clear_results(const fs::path& out) {
  if (g_replace) return;
  for (const auto& e : fs::directory_iterator(out)) fs::remove_all(e.path());
}

std::vector<fs::path> files_in(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

void save_outputs(const fs::path& out, const std::string& name) {
  if (g_save.empty()) return;
  const fs::path to = g_save / name;
  fs::remove_all(to);
  fs::create_directories(to);
  for (const fs::path& p : files_in(out)) fs::copy_file(p, to / p.filename());
}

// Runs on existing profiles, each against its floor: the control file and
// the basic folder read, the results' bytes written.
void bench_profiles(const fs::path& folder, std::string_view name, int directions, int sites,
                    int levels, int runs) {
  const fs::path root = folder / fmt::format("profiles_{}x{}", sites, directions);
  fs::remove_all(root);
  write_case(root.string() + "/", directions, sites, levels);
  std::vector<fs::path> inputs = files_in(root / "basic");
  inputs.insert(inputs.begin(), root / "CompareTPD.tvi");
  b::run_figures figures;
  for (int r = 0; r < runs; ++r) {
    clear_results(root / "out");
    const double cpu0 = tg::testing::children_cpu_seconds();
    const auto t0 = b::clock_type::now();
    const auto run = tg::testing::run_program(g_engine, {"CompareTPD.tvi"}, root.string());
    const double wall = b::seconds_since(t0);
    const double cpu = tg::testing::children_cpu_seconds() - cpu0;
    if (run.exit_code != 0) {
      std::fprintf(stderr, "%s", run.output.c_str());
      std::exit(1);
    }
    figures.add({wall, cpu}, tg::bench::io_floor(inputs, files_in(root / "out"),
                                                 folder / "scratch"));
    fmt::print("{:<34} run {}: {}; peak {:.1f} MiB\n", name, r + 1, figures.last(),
               tg::testing::children_peak_mib());
  }
  fmt::print("{:<34} median: {}\n", name, figures.medians());
  save_outputs(root / "out", fmt::format("profiles_{}x{}", sites, directions));
}



// One engine run in `dir`, which must succeed: its wall and processor time.
b::timing timed_run(const fs::path& dir) {
  const double cpu0 = tg::testing::children_cpu_seconds();
  const auto t0 = b::clock_type::now();
  const auto run = tg::testing::run_program(g_engine, {"CompareTPD.tvi"}, dir.string());
  const double wall = b::seconds_since(t0);
  if (run.exit_code != 0) {
    std::fprintf(stderr, "%s", run.output.c_str());
    std::exit(1);
  }
  return {wall, tg::testing::children_cpu_seconds() - cpu0};
}


void bench_generated(const fs::path& root, int nx, int ny, int nz, int runs) {
  const fs::path dir = root / fmt::format("case_{}x{}x{}", nx, ny, nz);
  const auto g0 = b::clock_type::now();
  const double bytes = b::write_case(dir, nx, ny, nz);
  fmt::print(
      "{} x {} x {} nodes, {} directions, {} sites: solver folder {:.0f} MB, generated in "
      "{:.1f} s\n",
      nx, ny, nz, b::kDirections, b::kLattice * b::kLattice, bytes / 1e6, b::seconds_since(g0));
  b::run_figures first, cached;
  for (int r = 0; r < runs; ++r) {
    b::remove_profiles(dir);
    clear_results(dir / "out");
    const b::timing t_first = timed_run(dir);
    std::vector<fs::path> outputs = b::profile_files(dir);
    for (const fs::path& p : files_in(dir / "out")) outputs.push_back(p);
    b::timing floor = b::read_floor(b::run_inputs(dir, true));
    floor += b::write_floor(outputs, root / "scratch");
    first.add(t_first, floor);

    clear_results(dir / "out");
    const b::timing t_cached = timed_run(dir);
    floor = b::read_floor(b::run_inputs(dir, false));
    floor += b::write_floor(files_in(dir / "out"), root / "scratch");
    cached.add(t_cached, floor);
    fmt::print("  run {}: first {}\n         cached {}\n", r + 1, first.last(), cached.last());
  }
  fmt::print("  median first:  {} ({:.0f} MB/s of solver files)\n", first.medians(),
             bytes / 1e6 / b::median(first.wall));
  fmt::print("  median cached: {}\n", cached.medians());
  save_outputs(dir / "out", fmt::format("generated_{}x{}x{}", nx, ny, nz));
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  bool large = false, keep = false, only_generated = false;
  fs::path dir = fs::temp_directory_path() / "bench_ctpd_compare";
  g_engine = tg::testing::engine_path("CTPD");
  for (int i = 1; i < argc; ++i) {
    const std::string_view key = argv[i];
    if (key == "--large") large = true;
    if (key == "--keep") keep = true;
    if (key == "--only-generated") only_generated = true;
    if (key == "--replace") g_replace = true;
    if (i + 1 >= argc) continue;
    if (key == "--runs")
      runs = std::atoi(argv[++i]);
    else if (key == "--dir")
      dir = argv[++i];
    else if (key == "--engine")
      g_engine = argv[++i];
    else if (key == "--save")
      g_save = argv[++i];
  }
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (!only_generated) {
    bench_profiles(dir, "1000 sites x 16 directions x 40", 16, 1000, 40, runs);
    bench_profiles(dir, "1 site x 360 directions x 40", 360, 1, 40, runs);
  }
  bench_generated(dir, 66, 66, 18, runs);
  bench_generated(dir, 130, 130, 34, runs);
  if (large) bench_generated(dir, 258, 258, 34, runs);
  if (!keep) fs::remove_all(dir);
  return 0;
}
