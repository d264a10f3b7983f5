#include "timeseries/tsb_gumbel/gumbel_run.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/text.h"
#include "timeseries/common/ts_csv_gumbel.h"
#include "timeseries/common/ts_engine.h"
#include "timeseries/tsb_gumbel/modified_gumbel.h"
#include "timeseries/tsb_gumbel/ymax_group.h"

namespace tg::gumbel {
namespace {

const std::string kRule(64, '=');

// A path of the control file: '\' read as '/', relative paths from `base`.
std::string input_path(const std::string& raw, const std::string& base) {
  const std::string p = to_slash(trim(raw));
  if (p.empty() || p[0] == '/') return p;
  return base + p;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Writes the whole text to `path`, replacing the file; code 1 when it cannot
// be opened or written.
void write_result(const std::string& path, const std::string& text) {
  console_line("output_file=[" + path + "]");
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "wb"));
  if (!f) error_stop(kErrorNotFound, errno != 0 ? errno : EIO, path);
  if (std::fwrite(text.data(), 1, text.size(), f.get()) != text.size())
    error_stop(kErrorNotFound, errno != 0 ? errno : EIO, path);
  if (std::fclose(f.release()) != 0) error_stop(kErrorNotFound, errno != 0 ? errno : EIO, path);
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

void run_site(const GumbelSite& site, const std::string& work, const std::string& result_path,
              float period) {
  const std::string label = trim(site.label);
  console_line(kRule);
  console_line("Site [" + label + "]");
  console_line(kRule);

  // Tables of an earlier run never survive a site that now writes none.
  const std::string mg_path = find_path(result_path + label + "_mg_tc.dat");
  const std::string csv_path = find_path(result_path + label + "_ModifiedGumbel.csv");
  for (const std::string& old : {mg_path, csv_path})
    if (file_exists(old)) std::remove(old.c_str());

  const std::string path = find_path(input_path(site.ymax_file, work));
  console_line("input_file=[" + path + "]");
  LineReader file;
  if (path.empty() || !file_exists(path) || !file.open(path))
    error_stop(kErrorNotFound, 0, path.empty() ? std::string("YMAX_FILE") : path);
  ts::YmaxParameters y;
  const int status = read_control_group(file, ts::ymax_group_spec(y), GroupSearch::from_start);
  if (status != 0) error_stop(kErrorRead, status, path);

  if (y.YMAX_YEAR_NUM < 1) {
    console(FreeLine() << "Simulation years are zero or less !!");
    return;
  }
  std::vector<float> speeds = ts::read_typhoon_speeds(file, y.YMAX_YEAR_NUM, path);
  if (speeds.empty()) {
    console(FreeLine() << "All wind speed is 0.0 or less !!");
    return;
  }
  ts::sort_ascending(speeds);
  for (std::size_t i = 0; i < speeds.size(); ++i)
    console_line("u_sort(" + fmt_i(int64_t(i + 1), 5) + ")=" + ts::ts_real(speeds[i]));
  console_line("Seasonal V = " + fmt_f(y.AVERAGE_V_SW, 10, 5) +
               ", Sigma_p = " + fmt_f(y.SIGMA_U_SW, 10, 5));
  console_line("Typhoon  V = " + fmt_f(y.AVERAGE_V_TY, 10, 5) +
               ", Sigma_p = " + fmt_f(y.SIGMA_U_TY, 10, 5));

  ts::r_param_table table;
  ts::modified_gumbel_table(y.YMAX_YEAR_NUM, speeds, period, table, label);

  std::vector<ts::compose_row> rows(table.size());
  for (std::size_t j = 0; j < table.size(); ++j) {
    ts::compose_row& c = rows[j];
    c.n = int32_t(j + 1);
    c.R = table[j].R;
    c.U = table[j].U;
    c.Theta_d = y.THETA_TY;
    c.F_T = table[j].F;
    c.Y_T = table[j].Y;
    c.F_E = c.Y_E = c.F_C = c.Y_C = 999.0f;
  }
  ts::compose_probabilities(rows, y.AVERAGE_V_SW, y.SIGMA_U_SW);

  write_result(mg_path, mg_tc_text(table));
  write_result(csv_path, modified_gumbel_csv(rows, period));
}

}  // namespace

GroupSpec gumbel_group_spec(GumbelParameters& p) {
  GroupSpec g("TSB_GUMBEL_PARAMETERS");
  g.add("RESULTPATH", p.RESULTPATH)
      .add("TSBG_SITE_NUM", p.TSBG_SITE_NUM)
      .add("RECURRENCE_PERIOD", p.RECURRENCE_PERIOD);
  g.add_component("TSBG_SITE", "LABEL", kMaxSites,
                  [&p](std::size_t i) -> FreeTarget { return &p.TSBG_SITE[i - 1].label; });
  g.add_component("TSBG_SITE", "YMAX_FILE", kMaxSites,
                  [&p](std::size_t i) -> FreeTarget { return &p.TSBG_SITE[i - 1].ymax_file; });
  return g;
}

void run_gumbel(const EngineFrame& frame, const GumbelParameters& p) {
  const std::string& control = frame.control_file;
  // Control values are all checked before any site runs: a bad one names the
  // control file.
  if (p.TSBG_SITE_NUM < 0 || p.TSBG_SITE_NUM > kMaxSites) error_stop(kErrorRead, 0, control);
  // F = 1 - 1/P must lie in (0, 1).
  if (!(p.RECURRENCE_PERIOD > 1.0f) || !std::isfinite(p.RECURRENCE_PERIOD))
    error_stop(kErrorRead, 0, control);
  for (int32_t i = 0; i < p.TSBG_SITE_NUM; ++i)
    if (!is_safe_name_part(trim(p.TSBG_SITE[std::size_t(i)].label)))
      error_stop(kErrorRead, 0, control);

  const std::string work = with_trailing_slash(current_folder());
  std::string result_path = work;
  if (!trim(p.RESULTPATH).empty()) {
    std::string key = p.RESULTPATH;
    normalise_folder_key(key);
    key = input_path(key, work);
    if (!folder_exists(key)) error_stop(kErrorNotFound, 0, key);
    result_path =
        with_trailing_slash(std::filesystem::path(find_path(key)).lexically_normal().string());
  }

  for (int32_t i = 0; i < p.TSBG_SITE_NUM; ++i)
    run_site(p.TSBG_SITE[std::size_t(i)], work, result_path, p.RECURRENCE_PERIOD);
  console(FreeLine() << "TSB_Gumbel end");
}

}  // namespace tg::gumbel
