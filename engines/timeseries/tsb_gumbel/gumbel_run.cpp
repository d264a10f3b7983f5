/*
 * Checks the control values, resolves the paths of all sites, then computes the sites one by one
 * and commits their results together. For each site, run_site reads the ymax group and the speeds
 * through one reader, builds the return-period table, composes it with the seasonal distribution
 * and hands two texts to the site's result files. A site without years or speeds returns false,
 * and run_gumbel removes its older tables after the commit.
 */
#include "timeseries/tsb_gumbel/gumbel_run.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "common/console.h"
#include "common/control_value.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/result_files.h"
#include "common/text.h"
#include "timeseries/common/ts_csv_gumbel.h"
#include "timeseries/common/ts_engine.h"
#include "timeseries/common/ts_rows.h"
#include "timeseries/tsb_gumbel/modified_gumbel.h"
#include "timeseries/tsb_gumbel/ymax_group.h"

namespace tg::gumbel {
namespace {

const std::string kRule(64, '=');

// A path of the control file: '\' read as '/', relative paths from `base`.
std::string input_path(const std::string& raw, const std::string& base) {
  // Trimming and slash conversion come before the test for a leading '/', so "\data" counts as
  // absolute. The base must end in '/': "a\ymax.dat" with "/work/" gives "/work/a/ymax.dat". An
  // empty path stays empty, so that the caller can refuse it.
  const std::string p = to_slash(trim(raw));
  if (p.empty() || p[0] == '/') return p;
  return base + p;
}

std::string mg_tc_text(const ts::r_param_table& table) {
  std::string out = fmt_i(int64_t(table.size()), 6) + "\n";
  out +=
      "! n   , R              , F              , Y              , Fnon0          , Y        "
      "      , u              \n";
  int64_t n = 0;
  for (const ts::r_param& r : table) {
    append_i(out, ++n, 6);
    for (float v : {r.R, r.F, r.Y, r.Fnon0, r.Ynon0, r.U}) {
      out += ", ";
      append_f(out, double(v), 15, 8);
    }
    out += '\n';
  }
  return out;
}

std::string modified_gumbel_csv(const std::vector<ts::compose_row>& rows, float period) {
  // The head finds its row by exact equality of R. That works because modified_gumbel_table stores
  // the period itself in R when it adds the row; the head shows 0 if that row was dropped for a
  // negative speed.
  std::string out =
      ts::gumbel_table_head(rows, period, "n, R, U, Theta_d, F_T, Y_T, F_E, Y_E, F_C, Y_C");
  for (const ts::compose_row& r : rows) {
    out += ts::ts_int(r.n);
    for (float v : {r.R, r.U, r.Theta_d, r.F_T, r.Y_T, r.F_E, r.Y_E, r.F_C, r.Y_C}) {
      out += ", ";
      out += ts::ts_real(v);
    }
    out += '\n';
  }
  return out;
}

// One site's names: its ymax file and its two results.
struct SitePaths {
  std::string label;
  std::string ymax;
  // Both pointers refer to entries of run_gumbel's ResultFiles and are null until add_output has
  // named the results; this struct does not own them.
  ResultFiles::File* mg = nullptr;
  ResultFiles::File* csv = nullptr;
};

// Runs one site into its two results; false when the site writes none (no
// years, or no positive speed), as its message says.
bool run_site(const SitePaths& site, float period) {
  console_line(kRule);
  console_line("Site [" + site.label + "]");
  console_line(kRule);

  const std::string& path = site.ymax;
  console_line("input_file=[" + path + "]");
  LineReader file;
  if (!file_exists(path) || !file.open(path)) error_stop(kErrorNotFound, 0, path);
  ts::YmaxParameters y;
  GroupFailure failure;
  const int status =
      read_control_group(file, ts::ymax_group_spec(y), GroupSearch::from_start, &failure);
  if (status != 0) control_group_stop(path, status, failure);
  ts::check_ymax_parameters(y, path);

  std::vector<float> speeds = ts::read_typhoon_speeds(file, y.YMAX_YEAR_NUM, path);
  // modified_gumbel_table divides by the number of years, so a count below 1 must leave here.
  if (y.YMAX_YEAR_NUM < 1) {
    console(FreeLine() << "Simulation years are zero or less !!");
    return false;
  }
  // modified_gumbel_table returns -1 for an empty sample and the call below ignores its result, so
  // this case has to end first.
  if (speeds.empty()) {
    console(FreeLine() << "All wind speed is 0.0 or less !!");
    return false;
  }
  ts::sort_ascending(speeds);
  for (std::size_t i = 0; i < speeds.size(); ++i)
    console_line("u_sort(" + fmt_i(int64_t(i + 1), 5) + ")=" + ts::ts_real(speeds[i]));
  console_line("Seasonal V = " + fmt_f(y.AVERAGE_V_SW, 10, 5) +
               ", Sigma_p = " + fmt_f(y.SIGMA_U_SW, 10, 5));
  console_line("Typhoon  V = " + fmt_f(y.AVERAGE_V_TY, 10, 5) +
               ", Sigma_p = " + fmt_f(y.SIGMA_U_TY, 10, 5));

  ts::r_param_table table;
  // The first argument is the count of all years, not of speeds; their difference gives the share
  // of zero years. With 50 years and 40 speeds, F0 = 10/50 = 0.2 and N/n = 1.25, so F = 0.98
  // becomes Fnon0 = (0.98 - 0.2) x 1.25 = 0.975.
  ts::modified_gumbel_table(y.YMAX_YEAR_NUM, speeds, period, table, site.label);

  // Sized only now, because the table's length depends on the grid steps taken and on the rows
  // dropped for negative speed.
  std::vector<ts::compose_row> rows(table.size());
  for (std::size_t j = 0; j < table.size(); ++j) {
    ts::compose_row& c = rows[j];
    // Numbered from 1, since gumbel_table_head reports this number and uses 0 for "no such row".
    c.n = int32_t(j + 1);
    c.R = table[j].R;
    c.U = table[j].U;
    c.Theta_d = y.THETA_TY;
    c.F_T = table[j].F;
    c.Y_T = table[j].Y;
    c.F_E = c.Y_E = c.F_C = c.Y_C = 999.0f;
  }
  ts::compose_probabilities(rows, y.AVERAGE_V_SW, y.SIGMA_U_SW);

  // Both texts are complete before the first write. The CSV text must be built after
  // compose_probabilities, which receives the rows with 999 in their F_E, Y_E, F_C and Y_C
  // columns.
  for (auto [file_of, text] : {std::pair{site.mg, mg_tc_text(table)},
                               std::pair{site.csv, modified_gumbel_csv(rows, period)}}) {
    console_line("output_file=[" + file_of->target() + "]");
    file_of->write(text);
  }
  return true;
}

}  // namespace

GroupSpec gumbel_group_spec(GumbelParameters& p) {
  GroupSpec g("TSB_GUMBEL_PARAMETERS");
  g.add("RESULTPATH", p.RESULTPATH)
      .add("TSBG_SITE_NUM", p.TSBG_SITE_NUM)
      .add("RECURRENCE_PERIOD", p.RECURRENCE_PERIOD);
  // Component indices start at 1, as in TSBG_SITE(1), hence the i - 1. The accessors hold a
  // reference to p, so p must outlive the returned spec.
  g.add_component("TSBG_SITE", "LABEL", kMaxSites,
                  [&p](std::size_t i) -> FreeTarget { return &p.TSBG_SITE[i - 1].label; });
  g.add_component("TSBG_SITE", "YMAX_FILE", kMaxSites,
                  [&p](std::size_t i) -> FreeTarget { return &p.TSBG_SITE[i - 1].ymax_file; });
  return g;
}

// The period test is written as !(P > 1) so that NaN is refused too. P = 50 gives F = 0.98, while
// P = 1 would give F = 0, whose logarithm is not finite.
void run_gumbel(const EngineFrame& frame, const GumbelParameters& p) {
  const std::string& control = frame.control_file;
  // Control values are all checked before any site runs: a bad one names the
  // control file.
  if (p.TSBG_SITE_NUM < 0 || p.TSBG_SITE_NUM > kMaxSites) error_stop(kErrorRead, 0, control);
  // F = 1 - 1/P must lie in (0, 1).
  if (!(p.RECURRENCE_PERIOD > 1.0f) || !std::isfinite(p.RECURRENCE_PERIOD))
    ts::value_error(control,
                    fmt::format("RECURRENCE_PERIOD = {}: a return period must exceed 1 year",
                                p.RECURRENCE_PERIOD));
  // A label names its site's two results: it is required.
  for (int32_t i = 0; i < p.TSBG_SITE_NUM; ++i)
    require_name_part(control, fmt::format("TSBG_SITE({}).LABEL", i + 1),
                      p.TSBG_SITE[std::size_t(i)].label, true);

  // The trailing slash is needed because input_path and the result names simply append to this
  // string.
  const std::string work = with_trailing_slash(current_folder());
  std::string result_path = work;
  if (!trim(p.RESULTPATH).empty()) {
    std::string key = p.RESULTPATH;
    normalise_folder_key(key);
    key = input_path(key, work);
    // The folder has to exist already; it is not created here.
    if (!folder_exists(key)) error_stop(kErrorNotFound, 0, key);
    result_path =
        with_trailing_slash(std::filesystem::path(find_path(key)).lexically_normal().string());
  }

  // Every name is checked before a result is written: no result may
  // replace an input or another result.
  ResultFiles results(control);
  results.add_input(control, "the control file");
  std::vector<SitePaths> sites(std::size_t(p.TSBG_SITE_NUM));
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const GumbelSite& site = p.TSBG_SITE[i];
    SitePaths& s = sites[i];
    s.label = trim(site.label);
    s.ymax = find_path(input_path(site.ymax_file, work));
    // A blank YMAX_FILE leaves no path to report, so the message names the key instead.
    if (s.ymax.empty()) error_stop(kErrorNotFound, 0, "YMAX_FILE");
    if (!file_exists(s.ymax)) error_stop(kErrorNotFound, 0, s.ymax);
    results.add_input(s.ymax, fmt::format("the input TSBG_SITE({}).YMAX_FILE", i + 1));
  }
  // Outputs are added in a second pass, when the inputs of all sites are known, so that the first
  // site's results can also be held against the last site's ymax file.
  for (std::size_t i = 0; i < sites.size(); ++i) {
    SitePaths& s = sites[i];
    const std::string key = fmt::format("TSBG_SITE({}).LABEL = '{}'", i + 1, s.label);
    s.mg = &results.add_output(result_path + s.label + "_mg_tc.dat", key);
    s.csv = &results.add_output(result_path + s.label + "_ModifiedGumbel.csv", key);
  }

  std::vector<const ResultFiles::File*> none_written;
  for (const SitePaths& s : sites)
    if (!run_site(s, p.RECURRENCE_PERIOD)) none_written.insert(none_written.end(), {s.mg, s.csv});
  // An error stop in any site ends the run before this point, so the old tables of sites that
  // write none are still in place then.
  results.commit();
  // Tables of an earlier run never survive a site that now writes none.
  for (const ResultFiles::File* f : none_written)
    if (file_exists(f->target())) std::remove(f->target().c_str());
  console(FreeLine() << "TSB_Gumbel end");
}

}  // namespace tg::gumbel
