// site_wind for every design site: the inputs of all sites are read in site
// order, then the sites run side by side over the shared steps.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include <fmt/format.h>

#include "common/console.h"
#include "common/engine_frame.h"
#include "common/error_stop.h"
#include "common/general.h"
#include "common/paths.h"
#include "common/text.h"
#include "gale5/driver.h"
#include "gale5/parallel.h"
#include "gale5/site_run.h"

namespace tg::gale5 {
namespace {

void print_text(std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  text.clear();
}

// Creates (or empties) a file the site will write, as the site run would on
// opening it; errno when that fails.
int create_file(const std::string& path) {
  if (path.empty()) return ENOENT;
  errno = 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno != 0 ? errno : ENOENT;
  ::close(fd);
  return 0;
}

std::string path_key(const std::string& path) {
  return std::filesystem::path(absolute_path(path)).lexically_normal().string();
}

// The roughness values whose terms are worth computing once per step for all
// sites: the values of uniform roughness tables, where two sites or more
// share one, or any when other threads can compute them while the sites
// wait. At most four, the most shared first.
std::vector<double> shared_roughness_values(const std::vector<SitePlan>& plans, int threads) {
  constexpr std::size_t kMaxValues = 4;
  std::vector<std::pair<double, int>> counts;
  for (const SitePlan& p : plans) {
    const double z0 = p.model.uniform_z0;
    if (!(z0 > 0)) continue;
    auto it =
        std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == z0; });
    if (it == counts.end()) {
      counts.emplace_back(z0, 1);
    } else {
      ++it->second;
    }
  }
  std::stable_sort(counts.begin(), counts.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::vector<double> values;
  for (const auto& [z0, n] : counts)
    if ((n >= 2 || threads > 1) && values.size() < kMaxValues) values.push_back(z0);
  return values;
}

// Leaves every file to the last site that writes it, in the order in which
// the sites one after another would create them.
void assign_file_owners(std::vector<SitePlan>& plans, const std::string& sg_log) {
  std::map<std::string, std::pair<std::size_t, int>> owner;
  const std::string sg_key = path_key(sg_log);
  for (std::size_t k = 0; k < plans.size(); ++k) {
    SitePlan& p = plans[k];
    const std::string out_key = path_key(p.output_file);
    owner[out_key] = {k, 0};
    // Sg_log.txt is the site's own OUTPUT_FILE: it cannot be opened a second
    // time, and that failure is ignored.
    if (sg_key != out_key) owner[sg_key] = {k, 1};
    if (p.write_ymx) owner[path_key(p.ymx_file)] = {k, 2};
    if (p.write_tymx) owner[path_key(p.tymx_file)] = {k, 3};
  }
  for (std::size_t k = 0; k < plans.size(); ++k) {
    SitePlan& p = plans[k];
    const auto owns = [&](const std::string& path, int kind) {
      const auto it = owner.find(path_key(path));
      return it != owner.end() && it->second == std::pair<std::size_t, int>{k, kind};
    };
    p.write_output = owns(p.output_file, 0);
    p.write_sg_log = owns(sg_log, 1);
    p.write_ymx = p.write_ymx && owns(p.ymx_file, 2);
    p.write_tymx = p.write_tymx && owns(p.tymx_file, 3);
  }
}

}  // namespace

void run_design_sites(const Gale5Run& run, const std::vector<int32_t>& counts,
                      const std::string& time_history) {
  const Part5Parameters& p = run.p;
  const int threads = run_threads();
  const std::string anomaly_log = run.work_folder + p.log_file;
  const std::string sg_log = run.work_folder + kSgLogName;

  std::vector<SitePlan> plans;
  StationSteps shared;
  bool loaded = false;
  ConsoleText failed_text;        // text of the site whose inputs failed
  std::function<void()> failure;  // its error stop

  for (int32_t i = 1; i <= p.N_SITE && !failure; ++i) {
    const SITE& site = p.SITE_LIST[static_cast<std::size_t>(i - 1)];
    ConsoleText text;
    const auto fail_with = [&](InputFailure f) {
      failed_text = std::move(text);
      failure = [f] { error_stop(f.code, f.status, f.detail); };
    };
    // The first site's text is printed as it comes, before anything that may
    // end the run; later sites' text waits for the sites before them.
    const auto print_if_first = [&] {
      if (i == 1) print_text(text.text);
    };

    text.line((FreeLine() << (i - 1)).str());
    echo_site_settings(site, text);
    RoughnessTable roughness{};
    if (InputFailure f = read_roughness_file(site.ROUGHNESS_FILE, roughness, text)) {
      fail_with(f);
      break;
    }
    if (!roughness_usable(roughness)) {
      failed_text = std::move(text);
      const std::string path = site_file_name(site.ROUGHNESS_FILE);
      failure = [roughness, path] { require_positive_roughness(roughness, path); };
      break;
    }
    DirectionTable directions{};
    if (InputFailure f = read_direction_table(site, directions, text)) {
      fail_with(f);
      break;
    }
    print_if_first();
    SitePlan plan;
    plan.index = i;
    plan.model = prepare_site(site, roughness, directions, anomaly_log, fmt::format("Site({})", i));

    text.line((FreeLine() << "fout:" << trim(time_history)).str());
    if (!loaded) {
      // The station was checked with the sites' inputs: each step is
      // computed around it as its record is read.
      const StationPosition pos = require_station_position(run.g);
      if (InputFailure f =
              load_station_steps(time_history, p.SIMU_YEAR, station_point(pos.lat_deg, pos.lon_deg),
                                 counts, threads, shared)) {
        fail_with(f);
        break;
      }
    }
    plan.output_file = site_file_name(site.OUTPUT_FILE);
    if (const int err = create_file(plan.output_file)) {
      fail_with(InputFailure{kErrorNotFound, err, plan.output_file});
      break;
    }
    text.line((FreeLine() << "open calculated data").str());
    if (!loaded) {
      print_if_first();
      add_shared_deviates(shared, sites_draw_same_deviates(run.g.UNI_SEED_TYPE), threads);
      loaded = true;
    }
    text.line((FreeLine() << "start reading data").str());

    plan.ymx_file = result_file_name(site.OUTPUT_FILE, "_ymxV");
    plan.tymx_file = result_file_name(site.OUTPUT_FILE, "_tymxV");
    if (const int err = create_file(plan.ymx_file)) {
      // The site runs and writes its step rows; the run stops after it.
      plan.write_ymx = plan.write_tymx = false;
      const InputFailure f{kErrorNotFound, err, plan.ymx_file};
      failure = [f] { error_stop(f.code, f.status, f.detail); };
    } else if (const int err2 = create_file(plan.tymx_file)) {
      plan.write_tymx = false;
      const InputFailure f{kErrorNotFound, err2, plan.tymx_file};
      failure = [f] { error_stop(f.code, f.status, f.detail); };
    }
    plan.console = std::move(text.text);
    plans.push_back(std::move(plan));
  }

  if (!plans.empty()) {
    assign_file_owners(plans, sg_log);
    SiteRunInputs in;
    in.shared = &shared;
    in.counts = &counts;
    in.sg_log = sg_log;
    add_known_roughness_terms(shared, shared_roughness_values(plans, threads), threads);
    // Rows written by several sites share the text of the step's gradient
    // wind and, when the sites draw the same deviates, of its deviate; a
    // single site has them written ahead when other threads can.
    const auto writers =
        std::count_if(plans.begin(), plans.end(), [](const SitePlan& p) { return p.write_output; });
    if (writers >= 2 || (writers == 1 && threads > 1)) {
      add_gradient_text(shared, threads);
      add_deviate_text(shared, threads);
    }
    run_sites(plans, in, threads);
  }
  if (failure) {
    print_text(failed_text.text);
    failure();
  }
}

}  // namespace tg::gale5
