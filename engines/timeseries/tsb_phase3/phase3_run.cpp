#include "timeseries/tsb_phase3/phase3_run.h"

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
// header line (blank lines skipped), each row whole: twelve speeds and
// directions, the peak, the rank, F and Y. A row that cannot be read, an F
// outside [0, 1) (F_C = F_E F_T and its reduced variate need a probability
// below 1) or a file without rows stops with error stop 2 naming the file
// and the line; a file that cannot be opened with error stop 1.
void read_simulation(const std::string& path, int32_t u_kind, std::vector<ts::compose_row>& rows) {
  rows.clear();
  ts::RowFile file;
  file.open(path);
  ts::compose_row initial;
  initial.R = initial.F_T = initial.Y_T = initial.F_E = initial.Y_E = initial.F_C = initial.Y_C =
      999.0f;
  std::string_view line;
  if (!file.next_line(line)) file.fail();  // not even the header
  while (file.next_row(line)) {
    float v[12] = {};
    float peak = 0;
    int32_t rank = 0;
    float F = 0, Y = 0;
    const FreeTarget targets[] = {&v[0], &v[1], &v[2],  &v[3],  &v[4], &v[5], &v[6], &v[7],
                                  &v[8], &v[9], &v[10], &v[11], &peak, &rank, &F,    &Y};
    file.read(line, targets);
    if (!(F >= 0.0f && F < 1.0f))
      ts::value_error(path,
                      fmt::format("F = {}: a non-exceedance probability of the sample lies "
                                  "in [0, 1)",
                                  F),
                      file.line_number());
    ts::compose_row& r = rows.emplace_back(initial);
    r.U = v[2 * u_kind - 2];
    r.Theta_d = v[2 * u_kind - 1];
    r.extra = rank;
    r.F_T = F;
    r.Y_T = Y;
    r.R = 1.0f / (1.0f - r.F_T);
  }
  if (rows.empty()) file.fail();  // a header and no row: nothing to compose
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

void run_site(const SitePaths& site, int32_t u_kind, SiteFailure& first, SiteWork& work) {
  console_line(std::string(57, '-'));
  console(FreeLine() << "Phase3_main start.");
  console_line("");

  const std::string& ymax = site.ymax;
  console(FreeLine() << "ymax file is [" << ymax << "]");
  LineReader ymax_file;
  if (ymax.empty() || !file_exists(ymax) || !ymax_file.open(ymax)) {
    site_message(kErrorNotFound, ymax.empty() ? std::string("YMAX_FILE") : ymax, first);
    return;
  }
  ts::YmaxParameters y;
  // A file without the group keeps the seasonal values at 0.
  if (read_control_group(ymax_file, ts::ymax_group_spec(y), GroupSearch::from_start) > 0) {
    site_message(kErrorRead, ymax, first);
    return;
  }
  console_line("Seasonal V = " + f10_5(y.AVERAGE_V_SW) + ", Sigma_p = " + f10_5(y.SIGMA_U_SW));
  console_line("Typhoon  V = " + f10_5(y.AVERAGE_V_TY) + ", Sigma_p = " + f10_5(y.SIGMA_U_TY));

  const std::string& simulation = site.simulation;
  std::vector<ts::compose_row>& rows = work.rows;
  if (simulation.empty() || !file_exists(simulation)) {
    site_message(kErrorNotFound, simulation.empty() ? "SIMULATION_RESULT_FILE" : simulation, first);
    return;
  }
  try {
    ts::check_ymax_parameters(y, ymax);
    read_simulation(simulation, u_kind, rows);
  } catch (const Error& e) {
    site_message(e.code(), e.path(), first, e.line());
    return;
  }
  ts::compose_probabilities(rows, y.AVERAGE_V_SW, y.SIGMA_U_SW);

  if (site.output == nullptr) {
    site_message(kErrorNotFound, "OUTPUT_FILE", first);
    return;
  }
  composition_table(rows, work.text);
  site.output->write(work.text);
  console(FreeLine() << "Phase3_main end.");
  console_line("");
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
  if (p.SITE_NUM < 0 || p.SITE_NUM > kMaxSites) error_stop(kErrorRead, 0, control);
  if (p.U_KIND < 1 || p.U_KIND > 6) error_stop(kErrorRead, 0, control);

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

  // Every site runs and reports; a run with a failed site replaces no result.
  SiteFailure first;
  SiteWork work;
  for (const SitePaths& site : sites) run_site(site, p.U_KIND, first, work);
  if (first.code != kErrorNone) error_stop(first.code, 0, first.path, first.line);
  results.commit();
}

}  // namespace tg::phase3
