/*
 * Stops a Gale5 run whose control values, file names or input contents cannot be used, while the
 * results of an earlier run are still untouched. The driver calls the three checks in order:
 * values first, then the identities of the result files, then the contents of the site inputs. The
 * order matters, because the first check rules out blank names before the second builds paths from
 * them. A failed check does not return: it ends in refuse or error_stop, so reaching the end of a
 * check means it passed. What is read here is dropped again, and the run itself is not changed.
 */
#include "gale5/input_checks.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <sys/stat.h>

#include "common/console.h"
#include "common/engine_frame.h"
#include "common/error_stop.h"
#include "common/file_identity.h"
#include "common/paths.h"
#include "common/station_history.h"
#include "common/text.h"
#include "gale5/site_inputs.h"
#include "gale5/surface_wind.h"

namespace tg::gale5 {
namespace {

// For faults in the control file's own values: the console gets the key and the reason, and the
// stop names the control file. As it never returns, callers go on without an else branch.
[[noreturn]] void refuse(const Gale5Run& run, std::string_view key, std::string_view why) {
  console_line(fmt::format("{}: {}", key, why));
  error_stop(kErrorRead, 0, run.control_file);
}

std::string site_key(int32_t i, std::string_view field) {
  return fmt::format("Site({}).{}", i, field);
}

// A value within [lo, hi) (or [lo, hi] when hi_inclusive); lo itself only when lo_inclusive.
bool within(double v, double lo, bool lo_inclusive, double hi, bool hi_inclusive) {
  // NaN and the infinities fail here whatever the bounds are.
  if (!std::isfinite(v)) return false;
  // With lo = 0, a sigma_speed of 0 passes (lo_inclusive) while a height of 0 fails.
  if (lo_inclusive ? v < lo : v <= lo) return false;
  return hi_inclusive ? v <= hi : v < hi;
}

void require_value(const Gale5Run& run, std::string_view key, double v, double lo,
                   bool lo_inclusive, double hi, bool hi_inclusive) {
  if (within(v, lo, lo_inclusive, hi, hi_inclusive)) return;
  // The wording follows the same two flags as the test, so the message states the exact interval
  // that was applied.
  refuse(run, fmt::format("{} = {}", key, v),
         fmt::format("must be {} {} and {} {}", lo_inclusive ? "at least" : "greater than", lo,
                     hi_inclusive ? "at most" : "less than", hi));
}

void require_name(const Gale5Run& run, int32_t i, std::string_view field, const std::string& name) {
  if (trim(name).empty()) refuse(run, site_key(i, field) + " = ''", "names no file");
}

// errno of a result file that cannot be written: its folder is missing or
// not writable, or it exists and is not writable; 0 when it can be. `found`
// is the name as find_path gives it.
int cannot_write(const std::string& found) {
  struct stat st;
  const std::string folder = folder_of(found);
  // An empty folder means the name is relative to the current directory, which needs no existence
  // test. A path that exists but is no directory also gives ENOENT.
  if (!folder.empty() && !(::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return ENOENT;
  // Creating an entry in a folder takes both write and search permission on it.
  if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0) return errno;
  // The access call comes last in the condition, so errno is still its own when returned. A file
  // that does not exist yet passes, since the folder test has shown it can be created.
  if (::stat(found.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(found.c_str(), W_OK) != 0)
    return errno;
  return 0;
}

// The station-history file a name stands for, when it names one: three
// digits 100..999 in OBSFILEPATH.
bool is_station_file(const std::string& identity, const std::string& name,
                     const std::string& obs_folder) {
  const std::string file = file_name_of(name);
  if (file.size() != 3) return false;
  for (char c : file)
    if (c < '0' || c > '9') return false;
  // For example "417" gives 4 * 100 + 1 * 10 + 7 = 417, while "099" gives 99 and is turned down
  // below.
  const int32_t n = (file[0] - '0') * 100 + (file[1] - '0') * 10 + (file[2] - '0');
  // Comparing identities rather than names lets a three-digit file in another folder pass, and
  // catches a station file reached through a different path.
  return n >= 100 && file_identity(goi_station_file(obs_folder, n)) == identity;
}

}  // namespace

void check_driver_values(const Gale5Run& run) {
  const Part5Parameters& p = run.p;
  if (p.SIMU_YEAR < 1)
    refuse(run, fmt::format("Simu_year = {}", p.SIMU_YEAR), "must be at least 1");
  // dsmax is tested only when the time history is to be rebuilt; otherwise its value does not stop
  // the run.
  if (p.TIMEHIS_RUN_FLAG == 1) require_value(run, "dsmax", p.DSMAX, 0.0, false, kMaxDsmax, true);
  for (int32_t i = 1; i <= p.N_SITE; ++i) {
    const SITE& s = p.SITE_LIST[static_cast<std::size_t>(i - 1)];
    require_value(run, site_key(i, "height"), s.HEIGHT, 0.0, false, kMaxHeight, false);
    require_value(run, site_key(i, "z0"), s.Z0, 0.0, false, kMaxRoughness, false);
    require_value(run, site_key(i, "sigma_speed"), s.SIGMA_SPEED, 0.0, true, kMaxSigmaSpeed, false);
    require_value(run, site_key(i, "sigma_ratio"), s.SIGMA_RATIO, 0.0, true, kMaxSigmaRatio, true);
    // A site beyond those the control file defines has blank names.
    require_name(run, i, "roughness_file", s.ROUGHNESS_FILE);
    // Other ratio types need no file name; check_output_names uses the same condition when it
    // collects the inputs.
    if (s.RATIO_FILE_TYPE == 0 || s.RATIO_FILE_TYPE == 1)
      require_name(run, i, "ratio_file", s.RATIO_FILE);
    require_name(run, i, "output_file", s.OUTPUT_FILE);
  }
}

// Works in two passes: all input files are gathered by identity first, then each result name is
// tested against them, so a result of Site(1) cannot overwrite an input of a later site.
void check_output_names(const Gale5Run& run) {
  const Part5Parameters& p = run.p;
  // identity -> what it is; the first name of a file gives its description.
  std::unordered_map<std::string, std::string> inputs;
  // Sites often share a file; keeping the identity by name means each distinct name is resolved
  // once.
  std::unordered_map<std::string, std::string> input_names;  // name -> identity
  const auto input = [&](const std::string& name, std::string what) {
    auto [it, added] = input_names.try_emplace(name);
    if (added) it->second = file_identity(name);
    // try_emplace leaves an existing entry alone: a roughness file shared by Site(1) and Site(2)
    // stays described as that of Site(1).
    inputs.try_emplace(it->second, std::move(what));
  };
  input(run.control_file, "the control file");
  input(run.R + "typhoonNumber" + run.sid + ".txt", "the typhoon counts");
  input(run.R + kModifiedFolder + "drc-af" + run.sid + ".txt", "a simulated parameter file");
  input(run.R + kModifiedFolder + "dprma" + run.sid + ".txt", "a simulated parameter file");
  input(run.R + kNonOdmFolder + "dprma" + run.sid + ".txt", "a simulated parameter file");
  // Counted as an input even when step1 rebuilds it, because the sites read it afterwards.
  input(run.R + "o" + run.sid + ".txt", "the time-history file");
  for (int32_t i = 1; i <= p.N_SITE; ++i) {
    const SITE& s = p.SITE_LIST[static_cast<std::size_t>(i - 1)];
    input(site_file_name(s.ROUGHNESS_FILE), fmt::format("the roughness file of Site({})", i));
    if (s.RATIO_FILE_TYPE == 0 || s.RATIO_FILE_TYPE == 1)
      input(site_file_name(s.RATIO_FILE), fmt::format("the ratio file of Site({})", i));
  }

  FileIdentities identities;
  std::unordered_map<std::string, int32_t> results;  // identity -> site writing it
  for (int32_t i = 1; i <= p.N_SITE; ++i) {
    const SITE& s = p.SITE_LIST[static_cast<std::size_t>(i - 1)];
    const std::string key =
        fmt::format("{} = '{}'", site_key(i, "output_file"), trim(s.OUTPUT_FILE));
    for (const std::string& name :
         {site_file_name(s.OUTPUT_FILE), result_file_name(s.OUTPUT_FILE, "_ymxV"),
          result_file_name(s.OUTPUT_FILE, "_tymxV")}) {
      const std::string found = find_path(name);
      // With an error code the directory test does not throw; a name that does not exist yields
      // false and goes on to the next test.
      std::error_code ec;
      if (std::filesystem::is_directory(found, ec))
        refuse(run, key, fmt::format("{} is a folder", name));
      // A file that could not be created would stop the run after the sites
      // before it had replaced their results.
      if (const int err = cannot_write(found)) error_stop(kErrorNotFound, err, name);
      const std::string id = identities.of_found(found);
      if (const auto it = inputs.find(id); it != inputs.end())
        refuse(run, key, fmt::format("{} is {}", name, it->second));
      if (is_station_file(id, name, run.g.OBSFILEPATH))
        refuse(run, key, fmt::format("{} is a station-history file", name));
      // emplace keeps the first owner. If Site(1) and Site(3) name the same output, the insertion
      // for i = 3 fails, it->second is 1, and the run is refused. Names of one site that meet in
      // the same file are let through.
      const auto [it, added] = results.emplace(id, i);
      if (!added && it->second != i)
        refuse(run, key, fmt::format("{} is a result file of Site({}) as well", name, it->second));
    }
  }
}

// Reads each site's tables as a trial, in site order, so the first site with a bad file is the one
// reported.
void check_site_inputs(const Gale5Run& run) {
  const Part5Parameters& p = run.p;
  for (int32_t i = 1; i <= p.N_SITE; ++i) {
    const SITE& site = p.SITE_LIST[static_cast<std::size_t>(i - 1)];
    // Takes the text the readers produce; it is not printed from here.
    ConsoleText unused;
    RoughnessTable roughness{};
    // An InputFailure tests true when the read failed, and carries the code, status and detail for
    // the stop.
    if (InputFailure f = read_roughness_file(site.ROUGHNESS_FILE, roughness, unused))
      error_stop(f.code, f.status, f.detail);
    require_positive_roughness(roughness, site_file_name(site.ROUGHNESS_FILE));
    DirectionTable directions{};
    if (InputFailure f = read_direction_table(site, directions, unused))
      error_stop(f.code, f.status, f.detail);
    // The returned model is dropped, and the tables are made anew for each site, so nothing
    // carries over to the next one.
    prepare_site(site, roughness, directions, {}, fmt::format("Site({})", i));
  }
  // The sites and step1 place the typhoons around the station: it must be
  // there, on the globe.
  if (p.N_SITE > 0 || p.TIMEHIS_RUN_FLAG == 1) {
    const StationPosition pos = require_station_position(run.g);
    // Written as a negated "within range" so that a NaN coordinate, for which every comparison is
    // false, is refused too. The limit of 360 admits longitudes counted from -180 to 180 as well
    // as from 0 to 360.
    if (!(std::fabs(pos.lat_deg) <= 90.0 && std::fabs(pos.lon_deg) <= 360.0)) {
      error_stop(kErrorRead, 0,
                 fmt::format("{}: station position {} {} is not on the globe",
                             goi_station_file(run.g.OBSFILEPATH, run.g.STATION_ID), pos.lat_deg,
                             pos.lon_deg));
    }
  }
}

}  // namespace tg::gale5
