// The comparison engine run on profiles that already exist: 1000 prediction
// sites x 16 directions x 40 levels, and one site at 360 directions. Prints
// the wall time of each run of the built engine, the CPU time and the peak
// resident set of the child.
//
// usage: bench_ctpd_compare [--runs N]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "common/testkit/testkit.h"
#include "ctpd/ctpd_utils.h"
#include "ctpd/site_profile_file.h"

namespace {

using namespace tg::ctpd;
using tg::testing::TempDir;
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
void write_case(const TempDir& dir, int directions, int sites, int levels) {
  std::string angles;
  for (int i = 0; i < directions; ++i) angles += fmt::format("{} ", 360.0 / directions * i);
  write_file(dir / "basic/talven.tvi",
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
  write_file(dir / "CompareTPD.tvi", control);
  std::filesystem::create_directories(dir / "out");

  location_spec ref;
  ref.lat = {35, 0, 0.5f};
  ref.lon = {139, 0, 0.5f};
  for (int i = 0; i < directions; ++i) {
    const std::string tag = direction_tag(float(360.0 / directions * i));
    write_file(dir / ("basic/" + tpd_file_name(tag, ref)),
               format_site_profile(make_profile(levels, 10, 5)));
    for (int k = 1; k <= sites; ++k)
      write_file(dir / ("basic/" + tpd_file_name(tag, site_location(k))),
                 format_site_profile(make_profile(levels, 8 + float(k % 5), float(k % 7) - 3)));
  }
}

void bench(std::string_view name, int directions, int sites, int levels, int runs) {
  TempDir dir;
  write_case(dir, directions, sites, levels);
  for (int r = 0; r < runs; ++r) {
    const double cpu0 = tg::testing::children_cpu_seconds();
    const auto t0 = std::chrono::steady_clock::now();
    const auto run =
        tg::testing::run_program(tg::testing::engine_path("CTPD"), {"CompareTPD.tvi"}, dir.path());
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (run.exit_code != 0) {
      std::fprintf(stderr, "%s", run.output.c_str());
      std::exit(1);
    }
    fmt::print("{:<34} run {}: wall {:7.3f} s  cpu {:7.3f} s  peak {:6.1f} MiB\n", name, r + 1,
               wall, tg::testing::children_cpu_seconds() - cpu0, tg::testing::children_peak_mib());
  }
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--runs") runs = std::atoi(argv[i + 1]);
  bench("1000 sites x 16 directions x 40", 16, 1000, 40, runs);
  bench("1 site x 360 directions x 40", 360, 1, 40, runs);
  return 0;
}
