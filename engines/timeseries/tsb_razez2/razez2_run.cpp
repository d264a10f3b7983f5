/*
 * Checks the control values, reads the seasonal and typhoon statistics and the typhoon speeds from
 * the ymax file, and turns them into up to two CSV files. The observation table sets the fitted
 * typhoon rows beside the seasonal Gumbel probability at the same speeds. The two-point file needs
 * only the seasonal mean and deviation, so it is written even when the ymax file has no years.
 * Inputs and outputs are registered with ResultFiles first, each table is built as one string, and
 * a single commit ends the run. Changing into the output folder is a lasting side effect on the
 * process.
 */
#include "timeseries/tsb_razez2/razez2_run.h"

#include <cmath>
#include <filesystem>
#include <string>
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

namespace tg::razez2 {
namespace {

// Moments of a Gumbel law: mean = mode + gamma * scale and deviation = scale * pi / sqrt(6). The
// formulas below invert these to get a speed from m and s.
constexpr float kGamma = 0.5772157f;
constexpr float kPiOverRoot6 = 1.2825499f;

std::string f10_5(float v) { return fmt_f(double(v), 10, 5); }

std::string observation_table(const std::vector<ts::compose_row>& rows, int32_t period) {
  // The period goes into the head as well, which names the table row of that return period: row
  // 109 for R = 50 in the test's ten-year sample.
  std::string out =
      ts::gumbel_table_head(rows, float(period), "n, R, U, Theta_d, F_T, Y_T, F_E, Y_E");
  for (const ts::compose_row& r : rows) {
    out += ts::ts_int(r.n);
    for (float v : {r.R, r.U, r.Theta_d, r.F_T, r.Y_T, r.F_E, r.Y_E}) {
      out += ", ";
      out += ts::ts_real(v);
    }
    // The separator after the last value is part of the row layout, and the tests check for it.
    out += ", \n";
  }
  return out;
}

}  // namespace

std::string two_point_values(float m, float s, int32_t P) {
  // The factor is -3 - gamma. For m = 10 and s = 3: 3 * -3.5772157 / 1.2825499 + 10 = 1.6325693.
  const float u_e1 = s * -3.5772157f / kPiOverRoot6 + m;  // at reduced variate -3
  const float f_e1 = 1.8921786e-09f;                      // exp(-exp(3))
  const float y_e1 = -std::log(-std::log(f_e1));
  const float u_e2 = s * 7.4227843f / kPiOverRoot6 + m;  // at reduced variate 8
  const float f_e2 = 0.99966455f;                        // exp(-exp(-8))
  // The variates are computed back from the rounded probabilities, not written as -3 and 8. Single
  // precision is coarse this close to 1, so this one comes out as 7.9998550.
  const float y_e2 = -std::log(-std::log(f_e2));
  // P = 50 gives F = 0.98 and yi = 3.9019396, and with m = 10 and s = 3 the speed U is 17.7768288.
  // P = 1 would give F = 0, whose logarithm is not finite.
  const float F = 1.0f - 1.0f / float(P);
  const float yi = -std::log(-std::log(F));
  const float U = s * (yi - kGamma) / kPiOverRoot6 + m;
  std::string out;
  // This order must match the column names that run_razez2 writes above the values.
  for (float v : {u_e1, f_e1, y_e1, u_e2, f_e2, y_e2, U, F, yi}) {
    if (!out.empty()) out += ", ";
    out += ts::ts_real(v);
  }
  out += ", " + fmt_i(P, 10);
  return out;
}

// The spec refers to the fields of p, which are filled when the group is read later, so p must
// outlive it.
GroupSpec razez2_group_spec(Razez2Parameters& p) {
  GroupSpec g("NML_TSB_RAZEZ2");
  g.add("DESCRIPTION", p.DESCRIPTION)
      .add("SITENAME", p.SITENAME)
      .add("YMAX_FILE", p.YMAX_FILE)
      .add("OUTPUT_FOLDER", p.OUTPUT_FOLDER)
      .add("RECURRENCE_PERIOD", p.RECURRENCE_PERIOD)
      .add("SESONALWIND_FILE", p.SESONALWIND_FILE);
  return g;
}

void run_razez2(const EngineFrame& frame, const Razez2Parameters& p) {
  const std::string& control = frame.control_file;
  // F = 1 - 1/P must lie in (0, 1) with a finite reduced variate.
  if (p.RECURRENCE_PERIOD < 2)
    ts::value_error(control, fmt::format("RECURRENCE_PERIOD = {}: a return period must be 2 "
                                         "years or more",
                                         p.RECURRENCE_PERIOD));
  const std::string site = trim(p.SITENAME);
  // The site name becomes part of both file names, so one such as 'a/b' or '..' stops the run
  // here.
  require_name_part(control, "SITENAME", site);
  const std::string prefix = site.empty() ? std::string() : site + "_";

  // A blank folder is the control file's folder, the current one.
  std::string folder = current_folder();
  if (!trim(p.OUTPUT_FOLDER).empty()) {
    folder = p.OUTPUT_FOLDER;
    require_folder(folder);
    // The path is made absolute before the folder change, because a relative one would afterwards
    // be resolved against the new folder.
    folder = with_trailing_slash(
        std::filesystem::path(absolute_path(find_path(folder))).lexically_normal().string());
    if (!change_folder(folder)) error_stop(kErrorNotFound, 0, folder);
  }

  std::string ymax = to_slash(trim(p.YMAX_FILE));
  // A blank name is not joined, since the result would be the folder itself.
  if (!ymax.empty() && ymax[0] != '/') ymax = folder + ymax;
  ymax = find_path(ymax);
  console_line("ymax file is [" + ymax + "]");
  LineReader file;
  if (ymax.empty() || !file_exists(ymax) || !file.open(ymax))
    error_stop(kErrorNotFound, 0, ymax.empty() ? std::string("YMAX_FILE") : ymax);

  // Every name is checked before a result is written.
  ResultFiles results(control);
  results.add_input(control, "the control file");
  results.add_input(ymax, "the input YMAX_FILE");
  const std::string key = fmt::format("SITENAME = '{}'", site);
  ResultFiles::File& observation =
      results.add_output(folder + prefix + "ObservationCyclone.csv", key);
  ResultFiles::File& two_point =
      results.add_output(folder + prefix + "ExtratropicalCyclone_2point.csv", key);

  ts::YmaxParameters y;
  GroupFailure failure;
  const int status =
      read_control_group(file, ts::ymax_group_spec(y), GroupSearch::from_start, &failure);
  if (status != 0) control_group_stop(ymax, status, failure);
  // The parameters are checked before YMAX_YEAR_NUM controls the reading of the speeds and the
  // moments enter a formula.
  ts::check_ymax_parameters(y, ymax);

  std::vector<float> speeds = ts::read_typhoon_speeds(file, y.YMAX_YEAR_NUM, ymax);
  if (y.YMAX_YEAR_NUM >= 1) {
    // Years are given but no speed is usable, for example only 0, 888 and 999, so there is nothing
    // to fit.
    if (speeds.empty()) {
      console(FreeLine() << "All wind speed is 0.0 or less !!");
      error_stop(kErrorInternal, 0, "All wind speed is 0.0 or less !!");
    }
    ts::sort_ascending(speeds);
  }
  console_line("Seasonal V = " + f10_5(y.AVERAGE_V_SW) + ", Sigma_p = " + f10_5(y.SIGMA_U_SW));
  console_line("Typhoon  V = " + f10_5(y.AVERAGE_V_TY) + ", Sigma_p = " + f10_5(y.SIGMA_U_TY));

  if (y.YMAX_YEAR_NUM >= 1) {
    ts::r_param_table table;
    // The last argument labels the warnings about the sample, so without a site name they show the
    // ymax path.
    ts::modified_gumbel_table(y.YMAX_YEAR_NUM, speeds, float(p.RECURRENCE_PERIOD), table,
                              site.empty() ? ymax : site);
    std::vector<ts::compose_row> rows(table.size());
    for (std::size_t j = 0; j < table.size(); ++j) {
      ts::compose_row& r = rows[j];
      r.n = int32_t(j + 1);
      r.R = table[j].R;
      r.U = table[j].U;
      r.Theta_d = y.THETA_TY;
      r.F_T = table[j].F;
      r.Y_T = table[j].Y;
      // Both columns start at 999, which is what the table shows wherever the call below leaves
      // them unset.
      r.F_E = r.Y_E = 999.0f;
      // The seasonal law is evaluated at the typhoon row's own speed U, so F_T and F_E in a row
      // can be compared directly.
      ts::gumbel_moments(r.U, y.AVERAGE_V_SW, y.SIGMA_U_SW, r.F_E, r.Y_E);
    }
    observation.write(observation_table(rows, p.RECURRENCE_PERIOD));
  }

  // The seasonal line's points.
  console_line(std::string(57, '-'));
  const std::string p_text = std::to_string(p.RECURRENCE_PERIOD);
  two_point.write("U_E1, F_E1, Y_E1, U_E2, F_E2, Y_E2, U" + p_text + ", F" + p_text + ", yi" +
                  p_text + ", RecuPeriod\n" +
                  two_point_values(y.AVERAGE_V_SW, y.SIGMA_U_SW, p.RECURRENCE_PERIOD) + "\n");
  results.commit();
  console_line("");
}

}  // namespace tg::razez2
