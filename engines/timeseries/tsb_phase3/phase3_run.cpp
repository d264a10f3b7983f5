#include "timeseries/tsb_phase3/phase3_run.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/line_stream.h"
#include "common/paths.h"
#include "common/text.h"
#include "timeseries/common/ts_csv_gumbel.h"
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
};

// The per-site message: the error text, the path and the fixed digit.
void site_message(int32_t code, const std::string& path, SiteFailure& first) {
  const char* text = code == kErrorRead ? "file read error!!" : "Cannot find file or folder!!";
  console(FreeLine() << text << " [" << path << "]"
                     << " ecode=(" << std::to_string(code) << ")");
  if (first.code == kErrorNone) first = {code, path};
}

std::string f10_5(float v) { return fmt_f(double(v), 10, 5); }

std::string site_path(const std::string& raw) { return find_path(to_slash(trim(raw))); }

// The composition rows of a sorted simulation result: one per line after
// the header (blank lines included); reading stops at the first line that is
// not a full record, later rows keeping their initial values. The file is
// read as a stream: its values are numbers, which read the same from the
// bytes as from the decoded text. False when it cannot be opened or read.
bool read_simulation(const std::string& path, int32_t u_kind, std::vector<ts::compose_row>& rows) {
  rows.clear();
  LineStream file;
  if (!file.open(path)) return false;
  ts::compose_row initial;
  initial.R = initial.F_T = initial.Y_T = initial.F_E = initial.Y_E = initial.F_C = initial.Y_C =
      999.0f;
  std::string_view line;
  bool reading = file.next(line);  // the header
  while (file.next(line)) {
    ts::compose_row& r = rows.emplace_back(initial);
    if (!reading) continue;
    float v[12] = {};
    float peak = 0;
    int32_t rank = 0;
    float F = 0, Y = 0;
    const FreeTarget targets[] = {&v[0], &v[1], &v[2],  &v[3],  &v[4], &v[5], &v[6], &v[7],
                                  &v[8], &v[9], &v[10], &v[11], &peak, &rank, &F,    &Y};
    if (ts::read_number_line(line, targets) != 0) {
      reading = false;
      continue;
    }
    r.U = v[2 * u_kind - 2];
    r.Theta_d = v[2 * u_kind - 1];
    r.extra = rank;
    r.F_T = F;
    r.Y_T = Y;
    if (r.F_T != 1.0f) r.R = 1.0f / (1.0f - r.F_T);
  }
  return !file.failed();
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

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Writes the whole text; false when the file cannot be created or written.
bool write_whole(const std::string& path, const std::string& text) {
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f) return false;
  if (std::fwrite(text.data(), 1, text.size(), f.get()) != text.size()) return false;
  return std::fclose(f.release()) == 0;
}

// Storage reused from site to site: tables of 10,000 rows would otherwise
// be allocated afresh for every site.
struct SiteWork {
  std::vector<ts::compose_row> rows;
  std::string text;
};

void run_site(const SiteInfo& site, int32_t u_kind, SiteFailure& first, SiteWork& work) {
  console_line(std::string(57, '-'));
  console(FreeLine() << "Phase3_main start.");
  console_line("");

  // A table of an earlier run never survives a site that now fails.
  const std::string output = site_path(site.OUTPUT_FILE);
  if (!output.empty() && file_exists(output)) std::remove(output.c_str());

  const std::string ymax = site_path(site.YMAX_FILE);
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

  const std::string simulation = site_path(site.SIMULATION_RESULT_FILE);
  std::vector<ts::compose_row>& rows = work.rows;
  if (simulation.empty() || !file_exists(simulation) ||
      !read_simulation(simulation, u_kind, rows)) {
    site_message(kErrorNotFound, simulation.empty() ? "SIMULATION_RESULT_FILE" : simulation, first);
    return;
  }
  ts::compose_probabilities(rows, y.AVERAGE_V_SW, y.SIGMA_U_SW);

  composition_table(rows, work.text);
  if (output.empty() || !write_whole(output, work.text)) {
    site_message(kErrorNotFound, output.empty() ? std::string("OUTPUT_FILE") : output, first);
    return;
  }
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

  SiteFailure first;
  SiteWork work;
  for (int32_t i = 0; i < p.SITE_NUM; ++i)
    run_site(p.SITE_INFO[std::size_t(i)], p.U_KIND, first, work);
  if (first.code != kErrorNone) error_stop(first.code, 0, first.path);
}

}  // namespace tg::phase3
