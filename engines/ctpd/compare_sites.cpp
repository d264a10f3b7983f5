#include "ctpd/compare_sites.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/console.h"
#include "common/control_value.h"
#include "common/error.h"
#include "common/error_stop.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/result_files.h"
#include "common/run_threads.h"
#include "common/text.h"
#include "common/work_ahead.h"
#include "ctpd/compare_groups.h"
#include "ctpd/compare_tables.h"
#include "ctpd/coordinates.h"
#include "ctpd/name_texts.h"
#include "ctpd/direction_compare.h"
#include "ctpd/profile_extraction.h"
#include "ctpd/site_profile_file.h"
#include "ctpd/tpd_profile.h"
#include "timeseries/common/ts_pause.h"

namespace tg::ctpd {

namespace {

constexpr std::string_view kControlFileName = "CompareTPD.tvi";
constexpr std::string_view kCaseFileName = "talven.tvi";
constexpr float kAngleTolerance = 0.01f;  // degrees, a case angle off its slot's nominal one

// The program's own path: the running executable, else argument 0 made absolute.
std::string program_path(const char* arg0) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) return exe.string();
  return arg0 && *arg0 ? absolute_path(to_slash(trim(arg0))) : std::string();
}

struct run_state {
  std::string work_folder;   // ends in '/'
  std::string control_file;  // absolute
  std::string start_folder;
  std::string output_folder;  // ends in '/'
  compare_general general;
  tpd_files files;
  tcore_sites sites;
  case_file case_data;
  std::string case_path;
  std::string basic;  // the basic folder, ending in '/'
  std::vector<std::string> tags;
  location_spec centre;                   // the mesh centre, with its minutes
  std::vector<site_spec> reference_list;  // the reference site as a list of one
};

void settle_files(int argc, char** argv, run_state& s) {
  s.work_folder = with_trailing_slash(current_folder());
  s.control_file = s.work_folder + std::string(kControlFileName);
  console_line("default work_folder=[" + s.work_folder + "]");
  console_line("default ini_file   =[" + s.control_file + "]");
  if (argc >= 1) {
    const std::string own = program_path(argv[0]);
    if (!own.empty()) s.work_folder = with_trailing_slash(folder_of(own));
  }
  if (argc >= 2) {
    const std::string arg = to_slash(trim(argv[1]));
    if (!arg.empty()) {
      s.control_file = absolute_path(arg);
      s.work_folder = with_trailing_slash(folder_of(s.control_file));
    }
  }
  console_line("work_folder=[" + s.work_folder + "]");
  console_line("ini_file   =[" + s.control_file + "]");
  if (!folder_exists(s.work_folder))
    error_stop(kErrorNotFound, 0, "work_folder:[" + s.work_folder + "]");
  console_line("work folder is exist.");
  s.start_folder = current_folder();
  if (!change_folder(find_path(s.work_folder)))
    error_stop(kErrorNotFound, 0, "work_folder:[" + s.work_folder + "]");
}

void read_control_file(run_state& s) {
  const std::string ini = "ini_file:[" + s.control_file + "]";
  LineReader file;
  const std::string path = find_path(s.control_file);
  if (!file.open(path)) error_stop(kErrorNotFound, open_status(path), ini);
  GroupFailure failure;
  if (const int st = read_control_group(file, general_group_spec(s.general),
                                        GroupSearch::from_start, &failure))
    control_group_stop(ini, st, failure);
  set_pause(s.general.IS_PAUSE);
  const GroupSpec mode = s.general.COMPARE_DATA_TYPE == 1 ? tcore_sites_group_spec(s.sites)
                                                          : tpd_files_group_spec(s.files);
  if (const int st = read_control_group(file, mode, GroupSearch::forward, &failure))
    control_group_stop(ini, st, failure);

  // The range of each value, checked here unless the profiles are needed:
  //   observation_time 1 or more s; evaluation_time 0 .. observation_time;
  //   i_b 0 or more; n_site 1 .. 1000 (mode 1); dir_num 0 .. 360 with the
  //   counts of the files (mode 0); a site label one name of at most 20
  //   columns; the four *_file_header prefixes blank or one name (they begin
  //   the result tables' names inside the output folder). The columns
  //   col_z_agl, col_u, col_v, col_k and the extraction heights are checked
  //   against each profile when it is loaded.
  // The tables hold 360 directions and 1000 sites.
  auto in = [](int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; };
  // The peak factor 0.5 ln(T / t) needs T >= 1 and 0 <= t <= T (t = 0 gives
  // the factor 0); a negative background intensity has no meaning.
  const compare_general& g = s.general;
  if (g.OBSERVATION_TIME < 1)
    control_value_stop(ini, "observation_time",
                       fmt::format("{} s must be 1 s or more", g.OBSERVATION_TIME));
  if (g.EVALUATION_TIME < 0 || g.EVALUATION_TIME > g.OBSERVATION_TIME)
    control_value_stop(ini, "evaluation_time",
                       fmt::format("{} s must lie between 0 and observation_time ({} s)",
                                   g.EVALUATION_TIME, g.OBSERVATION_TIME));
  if (!(g.I_B >= 0))
    control_value_stop(ini, "i_b", fmt::format("{} must be 0 or more", g.I_B));
  // The headers prefix the result tables' names inside the output folder.
  require_name_part(ini, "extract_ref_file_header", g.EXTRACT_REF_FILE_HEADER);
  require_name_part(ini, "extract_pred_file_header", g.EXTRACT_PRED_FILE_HEADER);
  require_name_part(ini, "progress_file_header", g.PROGRESS_FILE_HEADER);
  require_name_part(ini, "output_file_header", g.OUTPUT_FILE_HEADER);
  if (s.general.COMPARE_DATA_TYPE == 1) {
    if (!in(s.sites.N_SITE, 1, kMaxSites))
      control_value_stop(ini, "n_site",
                         fmt::format("{} must lie between 1 and {}", s.sites.N_SITE, kMaxSites));
    for (int32_t k = 1; k <= s.sites.N_SITE; ++k) {
      // A label names the site's result files: it must fit its field and
      // stay one name.
      const std::string label = trim(s.sites.PREDICTION_SITE[std::size_t(k - 1)].label);
      const std::string key = fmt::format("prediction_site({})%label", k);
      require_name_part(ini, key, label);
      if (display_width(label) > kLabelColumns)
        control_value_stop(ini, key,
                           fmt::format("'{}' is wider than its {} columns", label, kLabelColumns));
    }
  } else {
    const tpd_files& f = s.files;
    // The file counts are checked against dir_num once the folders are set.
    const auto at_most = [&](std::string_view key, int32_t value) {
      if (value > kMaxDirections)
        control_value_stop(ini, key, fmt::format("{} must be {} or less", value, kMaxDirections));
    };
    if (!in(f.DIR_NUM, 0, kMaxDirections))
      control_value_stop(ini, "dir_num",
                         fmt::format("{} must lie between 1 and {}", f.DIR_NUM, kMaxDirections));
    at_most("dir_ref_num", f.DIR_REF_NUM);
    at_most("dir_pred_num", f.DIR_PRED_NUM);
  }
}

void prepare_output_folder(run_state& s) {
  const std::string out = trim(s.general.OUTPUT_FOLDER);
  s.output_folder = s.work_folder;
  if (out.empty()) return;
  if (!folder_exists(folder_key(out)))
    error_stop(kErrorNotFound, 0, "output_folder:[" + s.general.OUTPUT_FOLDER + "]");
  s.output_folder = find_path(folder_key(out));
  s.output_folder = with_trailing_slash(s.output_folder);
  const std::string description = trim(s.general.DESCRIPTION);
  if (!description.empty()) {
    // The description names one sub-folder of the output folder.
    if (!is_safe_name_part(description))
      error_stop(kErrorCreateFolder, 0, s.output_folder + description);
    s.output_folder += description + "/";
    ensure_folder(s.output_folder);
  }
}

void check_mode0_counts(const run_state& s) {
  const tpd_files& f = s.files;
  if ((f.DIR_REF_NUM != 1 && f.DIR_REF_NUM < f.DIR_NUM) ||
      (f.DIR_PRED_NUM != 1 && f.DIR_PRED_NUM < f.DIR_NUM))
    error_stop(kErrorInternal, 0, "dir_num is invalid.");
  if (f.DIR_REF_NUM < 1) error_stop(kErrorInternal, 0, "dir_ref_num is invalid.");
  if (f.DIR_PRED_NUM < 1) error_stop(kErrorInternal, 0, "dir_pred_num is invalid.");
  // No direction would write tables without a row.
  if (f.DIR_NUM < 1)
    control_value_stop("ini_file:[" + s.control_file + "]", "dir_num",
                       fmt::format("{} must lie between 1 and {}", f.DIR_NUM, kMaxDirections));
}

char flag_text(bool b) { return b ? 'T' : 'F'; }

// Finds the profile files of the extractor's list `list` for every direction
// and extracts those of the directions where one is missing. `listing` lists
// the folder of the profiles; an extraction makes it stale.
void find_or_extract(run_state& s, std::span<const site_spec> sites, profile_extractor& extractor,
                     std::size_t list, std::optional<FolderListing>& listing) {
  if (!listing) listing.emplace(folder_of(solver_base(s.basic, "")));
  const std::vector<bool> found = find_tpd_files(s.basic, "", sites, s.tags, &*listing);
  for (std::size_t i = 0; i < s.tags.size(); ++i)
    console_line(s.tags[i] + " " + flag_text(found[i]));
  for (std::size_t i = 0; i < s.tags.size(); ++i) {
    if (found[i]) continue;
    listing.reset();
    extractor.extract(list, s.case_data.WIND_DIRECTION_ANGLE[i]);
  }
}

std::vector<std::string> site_files(const run_state& s, const location_spec& location) {
  std::vector<std::string> out(s.tags.size());
  const std::string folder = solver_folder_text(s.basic);
  const std::string position = format_latlon_dms(location.lat, location.lon);
  for (std::size_t i = 0; i < s.tags.size(); ++i) out[i] = folder + tpd_file_name(s.tags[i], position);
  return out;
}

// Mode 1: the case file and the direction tags.
void read_basic_case(run_state& s) {
  s.basic = folder_key(s.sites.BASIC_FOLDER);
  s.case_path = s.basic + std::string(kCaseFileName);
  // Without a basic folder there is no case file (not one in the work folder).
  if (s.basic.empty()) error_stop(kErrorNotFound, ENOENT, "basic_folder:[]");
  {
    LineReader file;
    const std::string path = find_path(s.case_path);
    if (!file.open(path)) error_stop(kErrorNotFound, open_status(path), s.case_path);
    GroupFailure failure;
    if (const int st = read_control_group(file, case_file_group_spec(s.case_data),
                                          GroupSearch::from_start, &failure))
      control_group_stop(s.case_path, st, failure);
  }
  // Slot i is compared at 360 / N (i - 1): the case's angles must be those.
  const int32_t n = s.case_data.N_WIND_DIRECTION;
  if (n < 1 || n > kMaxDirections) error_stop(kErrorRead, 0, s.case_path + " n_wind_direction");
  for (int32_t i = 0; i < n; ++i) {
    const float nominal = 360.0f / float(n) * float(i);
    if (!(std::fabs(s.case_data.WIND_DIRECTION_ANGLE[std::size_t(i)] - nominal) <= kAngleTolerance))
      error_stop(kErrorRead, 0, s.case_path + fmt::format(" wind_direction_angle({})", i + 1));
  }
  s.files.DIR_NUM = s.files.DIR_REF_NUM = s.files.DIR_PRED_NUM = n;
  s.tags.resize(std::size_t(n));
  for (int32_t i = 0; i < n; ++i)
    s.tags[std::size_t(i)] = direction_tag(s.case_data.WIND_DIRECTION_ANGLE[std::size_t(i)]);
}

// Mode 1: every profile file found whole or extracted; the reference files
// returned.
std::vector<std::string> find_basic_profiles(run_state& s) {
  std::vector<site_spec>& reference = s.reference_list;
  reference = {s.sites.REFERENCE_SITE};
  location_spec& centre = s.centre;
  centre.lon = s.case_data.CENT_LON;
  centre.lat = s.case_data.CENT_LAT;
  dms_to_minutes(centre.mlon, centre.lon);
  dms_to_minutes(centre.mlat, centre.lat);
  // The two lists share each direction's solver files, read once.
  const std::span<site_spec> prediction(s.sites.PREDICTION_SITE.data(),
                                        std::size_t(s.sites.N_SITE));
  profile_extractor extractor(s.basic, "", centre, {reference, prediction});
  // The folder is listed once for both lists unless the first is extracted.
  std::optional<FolderListing> listing;
  console_line("reference tpd ------------------------");
  find_or_extract(s, reference, extractor, 0, listing);
  console_line("prediction tpd ------------------------");
  find_or_extract(s, prediction, extractor, 1, listing);
  return site_files(s, reference[0].location);
}

// A profile file as the comparison reads it, once: the status of the read
// (0, or why a file that exists cannot be read, which its load reports), and
// for a file read, its parse.
struct profile_read {
  int32_t read_status = 0;
  int32_t status = 0;    // parse_tpd_profile's
  std::size_t line = 0;  // where the parse stopped, when it failed
  tpd_profile profile;   // without its direction, set by the slot it serves
};

// Reads and parses one profile file: what a thread of the run prepares ahead.
profile_read read_profile(const std::string& file, const tpd_checks& checks) {
  profile_read r;
  std::string bytes;
  r.read_status = read_found_file(file, bytes);
  if (r.read_status == 0) r.status = parse_tpd_profile(bytes, file, r.profile, &r.line, checks);
  return r;
}

// The files of the lists in the order the run loads them (the reference
// list's, then each site's), read and parsed on the run's threads ahead of
// it. An extraction stops it: every file read later is read anew.
class profiles_ahead {
 public:
  profiles_ahead(std::vector<std::string> files, const tpd_checks& checks)
      : m_files(std::move(files)),
        m_checks(checks),
        m_ahead(m_files.size(), kWindow, run_threads() - 1,
                [this](std::size_t i) { return read_profile(m_files[i], m_checks); }) {}

  // The next file in the run's order, which must be `file`.
  profile_read next(const std::string& file) {
    const std::size_t i = m_taken++;
    if (std::optional<profile_read> r = m_ahead.take(i); r && m_files[i] == file)
      return std::move(*r);
    return read_profile(file, m_checks);
  }
  void stop() { m_ahead.stop(); }

 private:
  // Files read ahead of the run at most: about 64 sites of 16 directions.
  static constexpr std::size_t kWindow = 1024;
  std::vector<std::string> m_files;
  tpd_checks m_checks;
  std::size_t m_taken = 0;
  WorkAhead<profile_read> m_ahead;
};

// Tests that files 1..given exist, reading each, and fills the slots above
// with file 1 (whose read serves them).
void require_files(std::vector<std::string>& files, int32_t given, int32_t n, std::string_view what,
                   profiles_ahead& ahead, std::vector<profile_read>& reads) {
  files.resize(std::size_t(std::max(given, n)));
  reads.resize(std::size_t(given));
  for (int32_t i = 1; i <= given; ++i) {
    const std::string& f = files[std::size_t(i - 1)];
    console(FreeLine() << std::string(what) + "(" << i << ")=" << f);
    profile_read& r = reads[std::size_t(i - 1)];
    r = ahead.next(f);
    // Only a file that is not there (or no file) is missing; one that cannot
    // be read is reported when it is loaded.
    if (r.read_status != 0 && !file_exists(f))
      error_stop(kErrorNotFound, 0, trim(what) + "(*):" + f);
  }
  for (int32_t i = given + 1; i <= n; ++i) files[std::size_t(i - 1)] = files[0];
  files.resize(std::size_t(n));
}

// Mode 1: extracts the profiles of slot i's direction again for the list a
// profile belongs to; false when that was done already in this run.
using extract_again_fn = std::function<bool(std::size_t slot)>;

// A profile as the extraction writes it: its eight columns, a level at least.
bool is_extracted_profile(const tpd_profile& p) {
  return p.levels >= 1 && p.header == trim(kProfileColumns);
}

// Loads the profiles of slots 1..n and computes their direction quantities.
// With `extract_again` (mode 1, where the profiles are a cache of the
// solver's results) a profile that is not whole is extracted again once and
// read anew; otherwise, and when it is still not whole, the run ends.
std::vector<direction_result> load_results(const std::vector<std::string>& files,
                                           std::vector<profile_read>& reads,
                                           std::span<const float> nominal,
                                           const quantity_settings& q, int32_t file_count,
                                           std::string_view what,
                                           const extract_again_fn& extract_again = {}) {
  const std::size_t n = nominal.size();
  std::vector<direction_result> results(n);
  tpd_profile profile;
  // Heights must rise (the profile is interpolated between levels) and the
  // turbulent energy must not be negative (sigma_u is its root).
  const tpd_checks checks{q.col_z, q.col_k};
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& file = files[i];
    console(FreeLine() << "LOAD " + std::string(what) + "(" << int32_t(i + 1) << ")=" << file);
    std::size_t line = 0;
    // The read made when the files were required (the last one serves the
    // slots above it); a profile extracted again is read anew.
    const std::size_t text = std::min(i, reads.size() - 1);
    auto read = [&](bool anew) {
      profile = tpd_profile{};
      line = 0;
      int32_t st = 0;
      if (anew) {
        st = read_tpd_profile(file, profile, &line, checks);
      } else {
        profile_read& r = reads[text];
        if (r.read_status != 0) {
          st = r.read_status;
        } else {
          // Moved out unless a later slot takes the same read.
          const bool serves_later = text + 1 == reads.size() && i + 1 < n;
          profile = serves_later ? r.profile : std::move(r.profile);
          line = r.line;
          st = r.status;
        }
      }
      profile.direction = nominal[i];
      return st;
    };
    // Why the profile was refused, with its line, for the console.
    const auto reason = [&](int32_t st) -> std::string {
      const std::string_view why = st == 0 ? std::string_view("its columns are not those an "
                                                              "extraction writes")
                                           : tpd_status_reason(st);
      if (why.empty()) return {};
      return line > 0 ? fmt::format("{}, line {}", why, line) : std::string(why);
    };
    int32_t st = read(false);
    if (extract_again && (st != 0 || !is_extracted_profile(profile)) && extract_again(i)) {
      const std::string why = reason(st);
      console_line("warning: the profile is not whole and was extracted again: " + file +
                   (why.empty() ? std::string() : " (" + why + ")"));
      st = read(true);
    }
    const bool foreign = st == 0 && extract_again && !is_extracted_profile(profile);
    if (foreign || st != 0) {
      if (const std::string why = reason(st); !why.empty()) console_line(" " + file + ": " + why);
      error_stop(kErrorInternal, foreign ? kReadBadValue : st,
                 "It failed in reading the \"tpd\" file. " + file, int64_t(line));
    }
    console(FreeLine() << "[" << nominal[i] << "] size(" << int32_t(i + 1) << ")=" << profile.levels
                       << profile.columns);
    // Columns the profile does not have, and a height it does not reach,
    // would compare zeros.
    for (const int32_t c : {q.col_z, q.col_u, q.col_v, q.col_k}) {
      if (c < 1 || c > profile.columns)
        error_stop(kErrorRead, 0, file + fmt::format(" column {}", c));
    }
    if (!profile_covers_height(profile, q.height, q.col_z))
      error_stop(kErrorRead, 0, file + fmt::format(" height {}", q.height));
    direction_quantities(profile, q, results[i]);
  }
  spread_single_file_deviation(results, file_count, nominal);
  return results;
}

// A value of a site's comparison that is not finite (a profile with a tiny
// or huge speed or energy) would reach the speed-up ratio files.
void check_finite(std::span<const direction_result> results, std::span<const std::string> files) {
  for (std::size_t i = 0; i < results.size(); ++i) {
    bool finite = true;
    for (const float v : results[i].values) finite = finite && std::isfinite(v);
    for (const float v : results[i].stats) finite = finite && std::isfinite(v);
    if (!finite)
      error_stop(kErrorRead, 0,
                 files[i] + fmt::format(": the quantities at direction {:.2f} are not finite",
                                        results[i].direction));
  }
}

void check_finite(std::span<const direction_comparison> comparisons, const std::string& where) {
  for (const direction_comparison& dc : comparisons) {
    bool finite = true;
    for (const float v : dc.selected) finite = finite && std::isfinite(v);
    if (!finite)
      error_stop(
          kErrorRead, 0,
          where + fmt::format(" direction {:.2f}: a comparison value is not finite", dc.direction));
  }
}

// The result tables of one site.
struct site_outputs {
  std::string tag;  // "" in mode 0, else "_" + label or "_site0001"
  ResultFiles::File* prediction = nullptr;
  ResultFiles::File* progress = nullptr;
  ResultFiles::File* result = nullptr;
};

// Every result named, and compared with the inputs and with each other,
// before the first file is written (the extraction's profile files
// included).
std::vector<site_outputs> declare_outputs(run_state& s, ResultFiles& results,
                                          ResultFiles::File*& reference_table) {
  const compare_general& g = s.general;
  const bool basic_sites = g.COMPARE_DATA_TYPE == 1;
  results.add_input(s.control_file, "the control file");
  if (basic_sites) {
    // The profiles and the solver files of the basic folder end in ".tpd",
    // ".tuf", ".info" or have no extension: no result can be named like them.
    results.add_input(s.case_path, "the case file");
  } else {
    for (int32_t i = 1; i <= s.files.DIR_REF_NUM; ++i)
      results.add_input(s.files.TPD_REF_FILE[std::size_t(i - 1)],
                        fmt::format("tpd_ref_file({})", i));
    for (int32_t i = 1; i <= s.files.DIR_PRED_NUM; ++i)
      results.add_input(s.files.TPD_PRED_FILE[std::size_t(i - 1)],
                        fmt::format("tpd_pred_file({})", i));
  }
  const std::string out = s.output_folder;
  auto declare = [&](const std::string& prefix, std::string_view key, const std::string& tag,
                     std::string_view suffix) -> ResultFiles::File& {
    const std::string name = out + trim(prefix) + tag + std::string(suffix);
    std::string what = fmt::format("{} = '{}'", key, trim(prefix));
    if (!tag.empty()) what += fmt::format(" (site {})", tag.substr(1));
    // A folder of that name cannot be opened as a table (as before any
    // table is written).
    return results.add_output(name, what, ResultFiles::FolderName::stop_not_found);
  };
  reference_table =
      &declare(g.EXTRACT_REF_FILE_HEADER, "extract_ref_file_header", {}, "_reference.dat");
  const int32_t sites = basic_sites ? s.sites.N_SITE : 1;
  std::vector<site_outputs> outputs(static_cast<std::size_t>(sites));
  for (int32_t k = 1; k <= sites; ++k) {
    site_outputs& o = outputs[std::size_t(k - 1)];
    if (basic_sites) {
      const std::string label = trim(s.sites.PREDICTION_SITE[std::size_t(k - 1)].label);
      o.tag = label.empty() ? fmt::format("_site{:04d}", k) : "_" + label;
    }
    o.prediction =
        &declare(g.EXTRACT_PRED_FILE_HEADER, "extract_pred_file_header", o.tag, "_prediction.dat");
    o.progress = &declare(g.PROGRESS_FILE_HEADER, "progress_file_header", o.tag, "_progress.dat");
    o.result = &declare(g.OUTPUT_FILE_HEADER, "output_file_header", o.tag, "_result.csv");
  }
  return outputs;
}

void write_table(ResultFiles::File& file, const std::string& text) {
  file.write(text);
  // Closed at once: a run of 1000 sites keeps no 3000 files open.
  file.close();
}

void run(int argc, char** argv) {
  ts::init_pause_flag();
  run_state s;
  settle_files(argc, argv, s);
  read_control_file(s);
  prepare_output_folder(s);
  const compare_general& g = s.general;
  const bool basic_sites = g.COMPARE_DATA_TYPE == 1;

  if (basic_sites) {
    read_basic_case(s);
  } else {
    check_mode0_counts(s);
    for (int32_t i = 0; i < kMaxDirections; ++i) {
      s.files.TPD_REF_FILE[std::size_t(i)] = to_slash(trim(s.files.TPD_REF_FILE[std::size_t(i)]));
      s.files.TPD_PRED_FILE[std::size_t(i)] = to_slash(trim(s.files.TPD_PRED_FILE[std::size_t(i)]));
    }
  }
  ResultFiles results(s.control_file);
  ResultFiles::File* reference_table = nullptr;
  const std::vector<site_outputs> outputs = declare_outputs(s, results, reference_table);

  std::vector<std::string> ref_files = basic_sites ? find_basic_profiles(s) : s.files.TPD_REF_FILE;
  const tpd_files& f = s.files;
  const int32_t n = f.DIR_NUM;
  // Each site's files, then every file in the order the run loads it: read
  // and parsed ahead on the run's threads.
  std::vector<std::vector<std::string>> site_names(outputs.size());
  for (std::size_t k = 0; k < outputs.size(); ++k)
    site_names[k] =
        basic_sites ? site_files(s, s.sites.PREDICTION_SITE[k].location) : f.TPD_PRED_FILE;
  std::vector<std::string> in_order;
  const auto add_files = [&in_order](const std::vector<std::string>& files, int32_t given) {
    const std::size_t count = std::min(files.size(), std::size_t(std::max(given, 0)));
    in_order.insert(in_order.end(), files.begin(), files.begin() + std::ptrdiff_t(count));
  };
  add_files(ref_files, f.DIR_REF_NUM);
  for (const std::vector<std::string>& names : site_names) add_files(names, f.DIR_PRED_NUM);
  profiles_ahead ahead(std::move(in_order), tpd_checks{g.COL_Z_AGL, g.COL_K});
  std::vector<profile_read> ref_reads;
  require_files(ref_files, f.DIR_REF_NUM, n, "tpd_ref_file ", ahead, ref_reads);

  std::vector<float> nominal(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) nominal[std::size_t(i)] = 360.0f / float(n) * float(i);

  quantity_settings ref_q{
      g.EXTRACT_HEIGHT_REF, g.IS_DF_REF,      g.COL_Z_AGL, g.COL_U, g.COL_V, g.COL_K, g.I_B,
      g.OBSERVATION_TIME,   g.EVALUATION_TIME};
  quantity_settings pred_q = ref_q;
  pred_q.height = g.EXTRACT_HEIGHT_PRED;
  pred_q.take_deflection = g.IS_DF_PRED;

  // Mode 1: each list's profiles of one direction are extracted again at
  // most once, when one of them is found damaged.
  std::vector<bool> ref_again(std::size_t(n), false), pred_again(std::size_t(n), false);
  auto again = [&](std::vector<bool>& done, std::span<site_spec> list) -> extract_again_fn {
    if (!basic_sites) return {};
    return [&s, &done, &ahead, list](std::size_t slot) {
      if (done[slot]) return false;
      done[slot] = true;
      // The files read ahead may be those it writes.
      ahead.stop();
      extract_site_profiles(s.basic, "", list, s.case_data.WIND_DIRECTION_ANGLE[slot], s.centre);
      return true;
    };
  };
  const std::span<site_spec> prediction_list(s.sites.PREDICTION_SITE.data(),
                                             std::size_t(basic_sites ? s.sites.N_SITE : 0));

  // The reference side is the same for every site: loaded, paired once.
  const std::vector<direction_result> reference =
      load_results(ref_files, ref_reads, nominal, ref_q, f.DIR_REF_NUM, "tpd_ref_file ",
                   again(ref_again, s.reference_list));
  check_finite(reference, ref_files);
  const std::vector<direction_comparison> pickups = find_pickups(reference, nominal);

  std::vector<profile_read> pred_reads;
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    const site_outputs& o = outputs[k];
    std::vector<std::string> pred_files = std::move(site_names[k]);
    require_files(pred_files, f.DIR_PRED_NUM, n, "tpd_pred_file", ahead, pred_reads);
    const std::vector<direction_result> prediction =
        load_results(pred_files, pred_reads, nominal, pred_q, f.DIR_PRED_NUM, "tpd_pred_file",
                     again(pred_again, prediction_list));
    check_finite(prediction, pred_files);

    if (k == 0) write_table(*reference_table, format_profile_table(reference));
    write_table(*o.prediction, format_profile_table(prediction));

    std::vector<direction_comparison> comparisons = pickups;
    interpolate_predictions(comparisons, prediction, nominal, pred_q);
    const std::string where = fmt::format("site{}", o.tag.empty() ? "" : " " + o.tag.substr(1));
    select_pickups(comparisons, g.JUDGE_FLAG);  // leaves the rows as they are
    check_finite(comparisons, where);
    std::vector<std::string> notes;
    for (const direction_comparison& dc : comparisons) {
      // The line stays in the table (its row is the direction's slot); the
      // engineer is told that it holds no ratio.
      const bool deflects = !dc.rows.empty() && std::fabs(dc.selected[3]) > kLargeDeflection;
      if (!dc.rows.empty() && dc.selected[1] != 0 && !deflects) continue;  // nothing to say
      const std::string at = where + fmt::format(" direction {:.2f}", dc.direction);
      if (dc.rows.empty()) {
        console_line("warning: " + at + ": no pair of reference directions encloses it");
      } else if (dc.selected[1] == 0) {
        console_line("warning: " + at + ": reference wind speed 0");
      }
      if (deflects) {
        notes.push_back(
            fmt::format("warning: {}: the selected pickup deflects the flow by {:.2f} degrees "
                        "(more than {:.0f})",
                        at, dc.selected[3], kLargeDeflection));
        console_line(notes.back());
      }
    }
    write_table(*o.progress, format_progress_table(comparisons, notes));
    write_table(*o.result, format_result_csv(comparisons));
  }
  // Every table replaces its earlier file only now that all are written.
  results.commit();

  change_folder(s.start_folder);
  console_line("Congratulations, for the comparison succeeded !! (Really?\?)");
  wait_for_enter_if_paused();
}

}  // namespace

int compare_sites_main(int argc, char** argv) {
  try {
    run(argc, argv);
    return 0;
  } catch (const Error& e) {
    return report_error(e);
  } catch (const std::bad_alloc&) {
    return report_error(Error::stop(kErrorAllocation, 0, {}));
  } catch (const std::exception& e) {
    return report_error(Error::fatal({(FreeLine() << "error!!" << e.what()).str()}));
  }
}

}  // namespace tg::ctpd
