// A generated comparison case for the benchmarks: a flow solver's basic
// folder of 16 wind directions on one analytic mesh, a reference site and 100
// prediction sites on a 10 x 10 lattice spanning +-8 arc-minutes around the
// mesh centre, and the control file that compares them. Also the floor the
// benchmarks measure against: the time to read the inputs once from a warm
// page cache and to write the outputs' bytes as files of their own.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <sys/resource.h>

#include "common/testkit/io_floor.h"
#include "ctpd/coordinates.h"
#include "ctpd/name_texts.h"
#include "ctpd/site_profile_file.h"
#include "ctpd/testkit/solver_fixture.h"

namespace tg::ctpd::bench {

namespace fs = std::filesystem;
using tg::bench::median;
using tg::bench::own_cpu_seconds;
using tg::bench::read_floor;
using tg::bench::run_figures;
using tg::bench::seconds_since;
using tg::bench::time_it;
using tg::bench::timing;
using clock_type = tg::bench::clock_type;

inline constexpr int kDirections = 16;
inline constexpr int kLattice = 10;           // sites per side
inline constexpr double kLatticeHalf = 8.0;   // arc-minutes
inline constexpr double kMeshHalf = 21000.0;  // m: the lattice's corners lie 19.1 km out

inline location_spec mesh_centre() {
  location_spec c;
  c.lat = {35, 39, 29.1f};
  c.lon = {139, 44, 28.8f};
  dms_to_minutes(c.mlat, c.lat);
  dms_to_minutes(c.mlon, c.lon);
  return c;
}

inline site_spec site_at_minutes(double north, double east, std::string label) {
  const location_spec c = mesh_centre();
  site_spec s;
  s.label = std::move(label);
  minutes_to_dms(c.mlat + north, s.location.lat);
  minutes_to_dms(c.mlon + east, s.location.lon);
  return s;
}

inline site_spec reference_site() { return site_at_minutes(0.5, 0.5, "reference"); }

inline std::vector<site_spec> lattice_sites() {
  std::vector<site_spec> sites;
  for (int a = 0; a < kLattice; ++a)
    for (int b = 0; b < kLattice; ++b)
      sites.push_back(site_at_minutes(-kLatticeHalf + 2 * kLatticeHalf * a / (kLattice - 1),
                                      -kLatticeHalf + 2 * kLatticeHalf * b / (kLattice - 1),
                                      fmt::format("L{:02d}{:02d}", a, b)));
  return sites;
}

inline std::vector<float> direction_angles() {
  std::vector<float> a;
  for (int i = 0; i < kDirections; ++i) a.push_back(360.0f / kDirections * float(i));
  return a;
}

inline void write_text(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string dms_text(const dms& v) { return fmt::format("{} {} {}", v[0], v[1], v[2]); }

// The fields of the generated case (u, v, w, p, tke, ted), physical over the
// whole mesh: the testkit's default gradients suit meshes of a few hundred
// metres, and over +-21 km they give speeds of hundreds of m/s and a negative
// turbulent energy, which the engine rightly refuses. The nodes' heights
// above sea level lie in -285 .. 505 m (terrain 30 + 0.01 x - 0.005 y, top
// layer below 200 m), so u lies in 6.5 .. 15.7 m/s, v in -2.4 .. -1.4 m/s,
// tke in 0.57 .. 2.2 m2/s2 and ted in 0.02 .. 0.1 m2/s3.
inline std::array<testkit::linear_field, 6> physical_fields() {
  return {{{10, 1e-5, -2e-5, 0.01},
           {-2, 2e-6, 3e-6, 0.001},
           {0.1, 0, 5e-7, -0.0001},
           {101300, -5e-4, 2.5e-4, -12},
           {1.5, 1e-5, 1e-5, -0.001},
           {0.05, 0, 0, 0.0001}}};
}

// The case under `dir`: basic/ with the solver files and the case file,
// out/, and CompareTPD.tvi. Returns the bytes of the solver files.
inline double write_case(const fs::path& dir, int nx, int ny, int nz) {
  const fs::path basic = dir / "basic";
  fs::create_directories(basic);
  fs::create_directories(dir / "out");
  testkit::solver_fixture f = testkit::uniform_fixture(nx, ny, nz, kMeshHalf, kMeshHalf);
  f.fields = physical_fields();
  const std::vector<float> angles = direction_angles();
  const std::string first = direction_tag(angles[0]);
  testkit::write_solver_folder(basic.string() + "/", first, f);
  for (std::size_t i = 1; i < angles.size(); ++i) {
    const std::string tag = direction_tag(angles[i]);
    for (const char* tail : {"-restart.info", "-xyz.tuf", "-vpkeout_00100.tuf"})
      fs::copy_file(basic / ("restart-" + first + tail), basic / ("restart-" + tag + tail),
                    fs::copy_options::overwrite_existing);
  }
  std::string list;
  for (float a : angles) list += fmt::format("{:.1f}, ", a);
  const location_spec c = mesh_centre();
  write_text(basic / "talven.tvi",
             fmt::format("&NML_CASEFILE\n PROJECT_NAME = 'bench'\n CENT_LON = {}\n CENT_LAT = {}\n"
                         " N_WIND_DIRECTION = {}\n WIND_DIRECTION_ANGLE = {}\n/\n",
                         dms_text(c.lon), dms_text(c.lat), kDirections, list));
  const site_spec ref = reference_site();
  std::string control =
      "&nml_General\nextract_height_ref = 10\nextract_height_pred = 10\nis_df_ref = .true.\n"
      "is_df_pred = .true.\ncompare_data_type = 1\noutput_folder = 'out\\'\nis_pause = .false.\n"
      "/\n&nml_TCoreSites\nbasic_folder = 'basic\\'\n";
  control += fmt::format(
      "reference_site.label = 'reference'\nreference_site.location.lat = {}\n"
      "reference_site.location.lon = {}\n",
      dms_text(ref.location.lat), dms_text(ref.location.lon));
  const std::vector<site_spec> sites = lattice_sites();
  control += fmt::format("n_site = {}\n", sites.size());
  for (std::size_t k = 0; k < sites.size(); ++k)
    control += fmt::format(
        "prediction_site({0}).label = '{1}'\nprediction_site({0}).location.lat = {2}\n"
        "prediction_site({0}).location.lon = {3}\n",
        k + 1, sites[k].label, dms_text(sites[k].location.lat), dms_text(sites[k].location.lon));
  control += "/\n";
  write_text(dir / "CompareTPD.tvi", control);

  double bytes = 0;
  for (const auto& e : fs::directory_iterator(basic)) bytes += double(e.file_size());
  return bytes;
}

// The site profile files of the basic folder.
inline std::vector<fs::path> profile_files(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir / "basic"))
    if (e.path().extension() == ".tpd") out.push_back(e.path());
  return out;
}

inline void remove_profiles(const fs::path& dir) {
  for (const fs::path& p : profile_files(dir)) fs::remove(p);
}

// The time to write each file's bytes as a file of its own under `scratch`.
inline timing write_floor(const std::vector<fs::path>& paths, const fs::path& scratch) {
  return tg::bench::write_floor(tg::bench::file_sizes(paths), scratch);
}

// The inputs of a run: every file of the basic folder but the profiles (a
// first run), or only the profiles and the case file (a cached run).
inline std::vector<fs::path> run_inputs(const fs::path& dir, bool first) {
  std::vector<fs::path> out{dir / "CompareTPD.tvi"};
  for (const auto& e : fs::directory_iterator(dir / "basic")) {
    const bool profile = e.path().extension() == ".tpd";
    if (first ? !profile : (profile || e.path().filename() == "talven.tvi"))
      out.push_back(e.path());
  }
  return out;
}

}  // namespace tg::ctpd::bench
