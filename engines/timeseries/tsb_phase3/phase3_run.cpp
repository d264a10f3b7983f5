#include "timeseries/tsb_phase3/phase3_run.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/result_files.h"
#include "common/text.h"
#include "timeseries/common/ts_csv_gumbel.h"
#include "timeseries/common/ts_rows.h"
#include "timeseries/tsb_gumbel/ymax_group.h"

namespace tg::phase3 {
namespace {

template <class T>
std::function<FreeTarget(std::size_t)> site_field(Phase3Parameters& p, T SiteInfo::*member) {
  return [&p, member](std::size_t i) -> FreeTarget { return &(p.SITE_INFO[i - 1].*member); };
}

// The first failure of a site; the run ends with it after the last site.
struct SiteFailure {
  int32_t code = kErrorNone;
  std::string path;
  int64_t line = 0;
};

// The per-site message: the error text, the path (with the line of a row that
// cannot be read) and the fixed digit.
void site_message(int32_t code, const std::string& path, SiteFailure& first, int64_t line = 0) {
  const char* text = code == kErrorRead ? "file read error!!" : "Cannot find file or folder!!";
  const std::string where = line > 0 ? path + ", line " + std::to_string(line) : path;
  console(FreeLine() << text << " [" << where << "]"
                     << " ecode=(" << std::to_string(code) << ")");
  if (first.code == kErrorNone) first = {code, path, line};
}

std::string f10_5(float v) { return fmt_f(double(v), 10, 5); }

std::string site_path(const std::string& raw) { return find_path(to_slash(trim(raw))); }

// The composition rows of a sorted simulation result: one per row after the
// header line (blank lines skipped). What the rows must satisfy, each refused
// with error stop 2 naming the file, the line and the reason (a file that
// cannot be opened is error stop 1):
//   - each row whole on its line: twelve speeds and directions, the peak,
//     the rank N, F and Y, every value finite; the last row ends with a line
//     end (a row without it is taken as cut inside its last value);
//   - at least one row (a header alone has nothing to compose);
//   - the six speeds >= 0 m/s and the six directions in [0, 360] degrees;
//   - the rank N of row i is i;
//   - every speed column and the peak ascending (each is sorted on its own:
//     a row never holds a smaller value than the row above it), F strictly
//     ascending inside [0, 1) (F_C = F_E F_T and its reduced variate need a
//     probability below 1).
void read_simulation(const std::string& path, int32_t u_kind, std::vector<ts::compose_row>& rows) {
  rows.clear();
  ts::RowFile file;
  file.open(path);
  const bool cut_at_end = !ts::ends_with_line_end(path);
  ts::compose_row initial;
  initial.R = initial.F_T = initial.Y_T = initial.F_E = initial.Y_E = initial.F_C = initial.Y_C =
      999.0f;
  static constexpr const char* kColumn[13] = {
      "ymxg",      "ymxgdir", "ymxgAve",   "ymxgAve_d", "ymx",       "ymxdir", "ymxAve",
      "ymxAvedir", "con_ymx", "conymxdir", "conymxAve", "conymxA_d", "Peak"};
  float above[13] = {};
  float F_above = 0, Y_above = 0;
  int64_t last_row = 0;
  std::string_view line;
  if (!file.next_line(line)) file.fail();  // not even the header
  while (file.next_row(line)) {
    float v[13] = {};
    int32_t rank = 0;
    float F = 0, Y = 0;
    const FreeTarget targets[] = {&v[0], &v[1], &v[2],  &v[3],  &v[4],  &v[5], &v[6], &v[7],
                                  &v[8], &v[9], &v[10], &v[11], &v[12], &rank, &F,    &Y};
    file.read(line, targets);
    const int64_t at = file.line_number();
    auto refuse = [&](const std::string& why) { ts::value_error(path, why, at); };
    last_row = at;
    const std::size_t n = rows.size() + 1;  // this row's number
    for (int c = 0; c < 12; ++c) {
      if (c % 2 == 0 && !(v[c] >= 0.0f))
        refuse(fmt::format("{} = {}: a wind speed is not negative", kColumn[c], v[c]));
      if (c % 2 == 1 && !(v[c] >= 0.0f && v[c] <= 360.0f))
        refuse(fmt::format("{} = {}: a direction lies in [0, 360] degrees", kColumn[c], v[c]));
    }
    if (!(F >= 0.0f && F < 1.0f))
      refuse(fmt::format("F = {}: a non-exceedance probability of the sample lies in [0, 1)", F));
    if (rank != int32_t(n))
      refuse(fmt::format("N = {} on row {}: the rows are sorted ascending and ranked 1, 2, ...",
                         rank, n));
    if (n > 1) {
      for (int c = 0; c < 13; c += c < 12 ? 2 : 1) {
        if (v[c] < above[c])
          refuse(fmt::format("{} = {} below {} on the row above: the result is sorted ascending",
                             kColumn[c], v[c], above[c]));
      }
      if (!(F > F_above) || !(Y > Y_above))
        refuse(
            fmt::format("F = {}, Y = {} not above {}, {} on the row above: the result is "
                        "sorted ascending",
                        F, Y, F_above, Y_above));
    }
    std::copy(std::begin(v), std::end(v), above);
    F_above = F;
    Y_above = Y;

    ts::compose_row& r = rows.emplace_back(initial);
    r.U = v[2 * u_kind - 2];
    r.Theta_d = v[2 * u_kind - 1];
    r.extra = rank;
    r.F_T = F;
    r.Y_T = Y;
    r.R = 1.0f / (1.0f - r.F_T);
  }
  if (rows.empty()) file.fail();  // a header and no row: nothing to compose
  // The file's last line is its last row, and no line end follows it.
  if (cut_at_end && last_row == file.line_number())
    ts::value_error(path, "the last row has no line end: the file is cut inside it", last_row);
}

// The composition table into `out` (its storage is reused from site to site).
void composition_table(const std::vector<ts::compose_row>& rows, std::string& out) {
  out.clear();
  out += "! data_num = ";
  append_i(out, int32_t(rows.size()), 12);
  out += "\n! n, R, u, theta, F_T, Y_T, F_E, Y_E, F_C, Y_C\n";
  int32_t n = 0;
  for (const ts::compose_row& r : rows) {
    append_i(out, ++n, 12);
    for (float v : {r.R, r.U, r.Theta_d, r.F_T, r.Y_T, r.F_E, r.Y_E, r.F_C, r.Y_C}) {
      out += ", ";
      append_f(out, double(v), 15, 7);
    }
    out += '\n';
  }
}

// Storage reused from site to site: tables of 10,000 rows would otherwise
// be allocated afresh for every site.
struct SiteWork {
  std::vector<ts::compose_row> rows;
  std::string text;
};

// One site's names, resolved in the output folder before any site runs.
struct SitePaths {
  std::string ymax, simulation;
  ResultFiles::File* output = nullptr;  // none when OUTPUT_FILE is blank
};

// Whether the file holds a line that begins (after blanks) with `head`,
// ignoring case.
bool holds_line(const LineReader& file, std::string_view head) {
  for (const std::string& raw : file.lines()) {
    const std::string_view t = ts::trim_view(raw);
    if (t.size() >= head.size() && iequals(t.substr(0, head.size()), head)) return true;
  }
  return false;
}

// The site's ymax.dat, as TSB_Rirud1 writes it: the group YMAX_PARAMETER
// (the values the composition uses) and the data section before it. What it
// must satisfy, each refused with error stop 2 naming the file (and the line
// or the key) and the reason:
//   - a file without the group and without a data section reads as zeros
//     (the composition is then the typhoon part alone);
//   - a file that holds either holds the group whole, closed by its "/":
//     a file that ends before it is cut;
//   - the data section, when present, holds YMAX_YEAR_NUM rows of 14 finite
//     values each and is closed by its "/";
//   - the group's values in their ranges (check_ymax_parameters).
// Returns the status of the group reader's failure (> 0) for the per-site
// message, else 0.
int read_ymax(const std::string& path, ts::YmaxParameters& y) {
  LineReader file;
  if (!file.open(path)) error_stop(kErrorNotFound, 0, path);
  GroupFailure failure;
  const int status =
      read_control_group(file, ts::ymax_group_spec(y), GroupSearch::from_start, &failure);
  if (status > 0) {
    console_line(" " + group_failure_detail(path, failure));
    return status;
  }
  const bool has_data = holds_line(file, "&ymax_data");
  if (status < 0) {
    if (has_data || holds_line(file, "&ymax_parameter")) {
      ts::value_error(path,
                      "the group ymax_parameter ends with the file before its \"/\": the "
                      "file is cut",
                      int64_t(file.lines().size()));
    }
    return 0;
  }
  if (has_data) ts::read_typhoon_speeds(file, y.YMAX_YEAR_NUM, path, false);
  ts::check_ymax_parameters(y, path);
  return 0;
}

// One site; false when it failed (its message printed, nothing written).
bool run_site(const SitePaths& site, int32_t u_kind, SiteFailure& first, SiteWork& work) {
  console_line(std::string(57, '-'));
  console(FreeLine() << "Phase3_main start.");
  console_line("");

  const std::string& ymax = site.ymax;
  console(FreeLine() << "ymax file is [" << ymax << "]");
  if (ymax.empty() || !file_exists(ymax)) {
    site_message(kErrorNotFound, ymax.empty() ? std::string("YMAX_FILE") : ymax, first);
    return false;
  }
  ts::YmaxParameters y;
  try {
    if (read_ymax(ymax, y) > 0) {
      site_message(kErrorRead, ymax, first);
      return false;
    }
  } catch (const Error& e) {
    site_message(e.code(), e.path(), first, e.line());
    return false;
  }
  console_line("Seasonal V = " + f10_5(y.AVERAGE_V_SW) + ", Sigma_p = " + f10_5(y.SIGMA_U_SW));
  console_line("Typhoon  V = " + f10_5(y.AVERAGE_V_TY) + ", Sigma_p = " + f10_5(y.SIGMA_U_TY));

  const std::string& simulation = site.simulation;
  std::vector<ts::compose_row>& rows = work.rows;
  if (simulation.empty() || !file_exists(simulation)) {
    site_message(kErrorNotFound, simulation.empty() ? "SIMULATION_RESULT_FILE" : simulation, first);
    return false;
  }
  try {
    read_simulation(simulation, u_kind, rows);
  } catch (const Error& e) {
    site_message(e.code(), e.path(), first, e.line());
    return false;
  }
  ts::compose_probabilities(rows, y.AVERAGE_V_SW, y.SIGMA_U_SW);

  if (site.output == nullptr) {
    site_message(kErrorNotFound, "OUTPUT_FILE", first);
    return false;
  }
  composition_table(rows, work.text);
  site.output->write(work.text);
  console(FreeLine() << "Phase3_main end.");
  console_line("");
  return true;
}

}  // namespace

GroupSpec phase3_group_spec(Phase3Parameters& p) {
  GroupSpec g("NML_TSB_PHASE3");
  g.add("DESCRIPTION", p.DESCRIPTION)
      .add("U_KIND", p.U_KIND)
      .add("SITE_NUM", p.SITE_NUM)
      .add("RECURRENCE_PERIOD", p.RECURRENCE_PERIOD)
      .add("ISCONSIDERATION", p.ISCONSIDERATION)
      .add("TYPHOON_CASE_FILE", p.TYPHOON_CASE_FILE)
      .add("OUTPUT_FOLDER", p.OUTPUT_FOLDER);
  const std::size_t n = kMaxSites;
  g.add_component("SITE_INFO", "LABEL", n, site_field(p, &SiteInfo::LABEL))
      .add_component("SITE_INFO", "YMAX_FILE", n, site_field(p, &SiteInfo::YMAX_FILE))
      .add_component("SITE_INFO", "SIMULATION_RESULT_FILE", n,
                     site_field(p, &SiteInfo::SIMULATION_RESULT_FILE))
      .add_component("SITE_INFO", "OUTPUT_FILE", n, site_field(p, &SiteInfo::OUTPUT_FILE));
  return g;
}

void run_phase3(const EngineFrame& frame, Phase3Parameters& p) {
  const std::string& control = frame.control_file;
  if (p.SITE_NUM < 0 || p.SITE_NUM > kMaxSites)
    ts::value_error(control,
                    fmt::format("SITE_NUM = {}: the sites number 0 to {}", p.SITE_NUM, kMaxSites));
  if (p.U_KIND < 1 || p.U_KIND > 6)
    ts::value_error(
        control, fmt::format("U_KIND = {}: the speed and direction pairs number 1 to 6", p.U_KIND));
  // Read and not used here, but the same value as TSB_RodizAze's, which
  // needs F = 1 - 1/T below 1 and above 0.
  if (p.RECURRENCE_PERIOD < 2)
    ts::value_error(control, fmt::format("RECURRENCE_PERIOD = {}: a return period must be 2 years "
                                         "or more",
                                         p.RECURRENCE_PERIOD));

  std::string folder = p.OUTPUT_FOLDER;
  require_folder(folder);
  if (!change_folder(find_path(folder))) error_stop(kErrorNotFound, 0, folder);

  // Every name is checked before a result is written: no result may
  // replace an input or another result.
  ResultFiles results(control);
  results.add_input(control, "the control file");
  std::vector<SitePaths> sites(std::size_t(p.SITE_NUM));
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const SiteInfo& info = p.SITE_INFO[i];
    sites[i].ymax = site_path(info.YMAX_FILE);
    sites[i].simulation = site_path(info.SIMULATION_RESULT_FILE);
    results.add_input(sites[i].ymax, fmt::format("the input SITE_INFO({}).YMAX_FILE", i + 1));
    results.add_input(sites[i].simulation,
                      fmt::format("the input SITE_INFO({}).SIMULATION_RESULT_FILE", i + 1));
  }
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const std::string output = site_path(p.SITE_INFO[i].OUTPUT_FILE);
    if (output.empty()) continue;
    sites[i].output = &results.add_output(
        output,
        fmt::format("SITE_INFO({}).OUTPUT_FILE = '{}'", i + 1, trim(p.SITE_INFO[i].OUTPUT_FILE)));
  }

  // Every site runs and reports. The good sites' tables replace their
  // earlier ones whole; a failed site's earlier table is removed, so that
  // no table of an earlier run looks like this run's.
  SiteFailure first;
  SiteWork work;
  std::vector<std::string> failed;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    if (run_site(sites[i], p.U_KIND, first, work)) continue;
    std::string name = fmt::format("site {}", i + 1);
    if (const std::string label = trim(p.SITE_INFO[i].LABEL); !label.empty())
      name += " [" + label + "]";
    name += ": no table written";
    if (ResultFiles::File* out = sites[i].output; out != nullptr) {
      if (file_exists(out->target()))
        name += fmt::format("; its earlier table {} is removed", out->target());
      out->remove_target();
    }
    failed.push_back(std::move(name));
  }
  results.commit();
  if (first.code == kErrorNone) return;
  console_line(fmt::format(" {} of {} sites failed:", failed.size(), sites.size()));
  for (const std::string& name : failed) console_line("  " + name);
  error_stop(first.code, 0, first.path, first.line);
}

}  // namespace tg::phase3
