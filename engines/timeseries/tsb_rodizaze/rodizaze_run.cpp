#include "timeseries/tsb_rodizaze/rodizaze_run.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/console.h"
#include "common/error_stop.h"
#include "common/extreme_value.h"
#include "common/fixed_format.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/result_files.h"
#include "common/text.h"
#include "timeseries/common/ts_csv_gumbel.h"
#include "timeseries/common/ts_engine.h"
#include "timeseries/common/ts_rows.h"

namespace tg::rodizaze {
namespace {

constexpr float kGamma = 0.5772157f;
constexpr float kPiOverRoot6 = 1.2825499f;
constexpr float kDegree = 3.14159265f / 180.0f;

template <class T>
std::function<FreeTarget(std::size_t)> site_field(RodizAzeParameters& p, T Site::*member) {
  return [&p, member](std::size_t i) -> FreeTarget { return &(p.TU_SITE[i - 1].*member); };
}

template <class T>
std::function<FreeTarget(std::size_t)> component_field(RodizAzeParameters& p, std::size_t j,
                                                       T Component::*member) {
  return [&p, j, member](std::size_t i) -> FreeTarget {
    return &(p.TU_SITE[i - 1].COMPONENT[j - 1].*member);
  };
}

std::string f10_5(float v) { return fmt_f(double(v), 10, 5); }

// The rows of a composition table (TSB_Phase3's or TSB_Gumbel's: the same
// columns): exactly the header's data_num rows, each one whole line of finite
// numbers. A missing data_num, a row that cannot be read, fewer or more rows
// than data_num are code 2 naming the table and the line; a table that cannot
// be opened is code 1.
std::vector<ts::compose_row> read_composition(const std::string& path) {
  if (!file_exists(path)) error_stop(kErrorNotFound, 0, path);
  ts::RowFile file;
  file.open(path);
  int32_t data_num = 0;
  std::string_view line;
  bool more = file.next_line(line);
  for (; more; more = file.next_line(line)) {
    const std::string_view text = ts::trim_view(line);
    if (text.empty() || text[0] != '!') break;
    const std::string_view rest = ts::trim_view(text.substr(1));
    if (rest.compare(0, 8, "data_num") == 0) {
      const std::string_view value = ts::trim_view(rest.substr(8));
      if (!value.empty()) {
        const FreeTarget target[] = {&data_num};
        if (read_free_line(value.substr(1), target) != 0) data_num = 0;
      }
    }
  }
  if (data_num < 1) error_stop(kErrorRead, 0, path);

  // The rows begin on the line that ended the comments; blank lines are
  // skipped. The vector grows with the rows read, so a damaged data_num
  // allocates nothing.
  std::vector<ts::compose_row> rows;
  for (; more; more = file.next_row(line)) {
    if (ts::trim_view(line).empty()) continue;
    if (int64_t(rows.size()) == data_num) {
      ts::check_row_count("data_num", data_num, int64_t(rows.size()) + 1, path, file.line_number());
    }
    ts::compose_row& r = rows.emplace_back();
    r.R = r.F_T = r.Y_T = r.F_E = r.Y_E = r.F_C = r.Y_C = 999.0f;
    file.read_row(line, r.n, r.R, r.U, r.Theta_d, r.F_T, r.Y_T, r.F_E, r.Y_E, r.F_C, r.Y_C);
  }
  ts::check_row_count("data_num", data_num, int64_t(rows.size()), path, file.line_number());
  return rows;
}

std::string header(const RodizAzeParameters& p, float F, float Y) {
  std::string out = p.CALC_KIND == 2
                        ? "! The uncertainty of recurrence wind speed obtained by MCP method\n"
                        : "! The uncertainty of recurrence wind speed obtained by MCS method\n";
  out += "! TDB_Period = " + ts::ts_int(p.TDB_PERIOD) + "\n";
  out += "! Recurrence_period = " + ts::ts_int(p.RECURRENCE_PERIOD) + "\n";
  out += "! F = " + ts::ts_real(F) + "\n";
  out += "! Y = " + ts::ts_real(Y) + "\n";
  out += "! site_num = " + fmt_i(p.TU_SITE_NUM, 5) + "\n";
  out +=
      "!       no,          R,               Y,             U_C,         Sigma_C,         Theta_d"
      ",            U_T^,             U_T,        N_T,       Sigma_N_T,       Sigma_U_T,       "
      "  Gamma_P,       Sigma_P_T,         Sigma_T"
      ",            U_E^,             U_E,        N_E,       Sigma_N_E,       Sigma_U_E,       "
      "    Alpha\n";
  return out;
}

std::string result_row(int32_t i, int32_t period, float Y, const Site& s) {
  std::string out = fmt_i(i, 10);
  auto integer = [&out](int32_t v) {
    out += ", ";
    append_i(out, v, 10);
  };
  auto real = [&out](float v) {
    out += ", ";
    append_f(out, double(v), 15, 7);
  };
  const Component& t = s.COMPONENT[0];
  const Component& e = s.COMPONENT[1];
  integer(period);
  for (float v : {Y, s.U_C_RESULT, s.SIGMA_C, s.THETA_C, t.U_RESULT, t.U}) real(v);
  integer(t.N);
  for (float v : {t.SIGMA_N, t.SIGMA_U, s.GAMMA_P, s.SIGMA_P, s.SIGMA_T, e.U_RESULT, e.U}) real(v);
  integer(e.N);
  for (float v : {e.SIGMA_N, e.SIGMA_U, s.ALPHA}) real(v);
  out += '\n';
  return out;
}

// Gumbel reduced variate -ln(-ln F) in double precision, F held inside
// (0, 1) so that a probability that rounded to 0 or 1 in single precision
// still has a finite variate (about -6.6 and 20.7 at the limits).
double reduced_variate(double F) {
  F = std::clamp(F, 1.0e-300, 1.0 - 1.0e-9);
  return -std::log(-std::log(F));
}

// The probability at speed u between two rows (ua, Fa) and (ub, Fb), ua < ub:
// linear in the reduced variate, which is exact for a Gumbel law.
double interpolate_probability(double ua, double Fa, double ub, double Fb, double u) {
  const double ya = reduced_variate(Fa), yb = reduced_variate(Fb);
  const double y = ya + (yb - ya) * (u - ua) / (ub - ua);
  return std::exp(-std::exp(-y));
}

bool is_probability(float F) { return F >= 0.0f && F <= 1.0f; }

// The typhoon non-exceedance probability of U_T on the table: the F_T of the
// last row whose speed does not exceed U_T, interpolated towards the next row
// when U_T lies between the two; the first row's F_T when every row is faster.
double typhoon_probability(const std::vector<ts::compose_row>& rows, float u_t) {
  for (std::size_t j = rows.size(); j-- > 0;) {
    const ts::compose_row& a = rows[j];
    if (!(u_t >= a.U)) continue;
    if (j + 1 == rows.size() || u_t == a.U) return a.F_T;
    const ts::compose_row& b = rows[j + 1];  // faster than U_T
    if (!is_probability(a.F_T) || !is_probability(b.F_T) || !(b.U > a.U)) return a.F_T;
    return interpolate_probability(a.U, a.F_T, b.U, b.F_T, u_t);
  }
  return rows[0].F_T;
}

// The speed between rows a and b (a.U < b.U, F_C(a) < th < F_C(b)) where the
// composed probability reaches th. Where both rows give both components,
// each component's reduced variate is interpolated linearly in the speed and
// F_C = F_T F_E is solved by bisection: exact for Gumbel components, and
// never below the typhoon curve interpolated the same way. Otherwise the
// composed variate itself is interpolated.
double composed_speed_between(const ts::compose_row& a, const ts::compose_row& b, double th) {
  const double ua = a.U, ub = b.U;
  if (is_probability(a.F_T) && is_probability(b.F_T) && is_probability(a.F_E) &&
      is_probability(b.F_E)) {
    const double yta = reduced_variate(a.F_T), ytb = reduced_variate(b.F_T);
    const double yea = reduced_variate(a.F_E), yeb = reduced_variate(b.F_E);
    // -ln F_C = e^-y_T + e^-y_E falls as the speed grows; the target is -ln th.
    const double target = -std::log(std::max(th, 1.0e-300));
    auto intensity = [&](double u) {
      const double w = (u - ua) / (ub - ua);
      return std::exp(-(yta + (ytb - yta) * w)) + std::exp(-(yea + (yeb - yea) * w));
    };
    double lo = ua, hi = ub;
    if (intensity(lo) <= target) return lo;
    if (intensity(hi) >= target) return hi;
    for (int k = 0; k < 200 && hi - lo > 1.0e-12 * std::max(1.0, hi); ++k) {
      const double mid = 0.5 * (lo + hi);
      (intensity(mid) > target ? lo : hi) = mid;
    }
    return hi;
  }
  const double yca = reduced_variate(a.F_C), ycb = reduced_variate(b.F_C);
  if (!(ycb > yca)) return ua;
  const double w = (reduced_variate(th) - yca) / (ycb - yca);
  return ua + (ub - ua) * std::clamp(w, 0.0, 1.0);
}

// Where the composed distribution reaches th: the speed and the row at or
// below it; none when the table does not reach th.
struct ComposedPoint {
  bool found = false;
  double U = 0;
  std::size_t row = 0;
};

ComposedPoint composed_speed(const std::vector<ts::compose_row>& rows, double th) {
  ComposedPoint c;
  for (std::size_t j = rows.size(); j-- > 0;) {
    const ts::compose_row& a = rows[j];
    if (!(th >= double(a.F_C))) continue;  // also skips rows without a probability
    c.row = j;
    if (th == double(a.F_C)) {
      c.found = true;
      c.U = a.U;
    } else if (j + 1 < rows.size() && is_probability(rows[j + 1].F_C) && rows[j + 1].U > a.U) {
      c.found = true;
      c.U = composed_speed_between(a, rows[j + 1], th);
    }
    return c;
  }
  return c;
}

// "site <i> [<label>]" for the messages.
std::string site_name(int32_t i, const Site& s) {
  std::string out = "site " + std::to_string(i);
  const std::string label = trim(s.LABEL);
  if (!label.empty()) out += " [" + label + "]";
  return out;
}

// The composed speed may lie this far (m/s) below a component's speed and
// still count as equal to it: the rounding of single-precision tables.
constexpr double kSpeedTolerance = 1.0e-3;

// Computes the site's results; returns a warning when the table and the
// control components disagree (empty otherwise).
std::string compute_site(const RodizAzeParameters& p, float Y, int32_t number, Site& s,
                         const std::vector<ts::compose_row>& rows) {
  const bool mcs = p.CALC_KIND == 1;
  Component& t = s.COMPONENT[0];
  Component& e = s.COMPONENT[1];
  s.GAMMA_P = sigma_n_period(p.TDB_PERIOD);
  for (Component& c : s.COMPONENT) {
    if (c.N < 1) continue;
    c.SIGMA_U_P2 = gumbel_quantile_var(Y, c.N, c.SIGMA_N, p.GAMMAE);
    c.SIGMA_U = std::sqrt(c.SIGMA_U_P2);
  }
  s.SIGMA_P = mcs && p.IS_CONSIDER_SIGMAP ? s.GAMMA_P * t.U : 0.0f;
  s.SIGMA_T = t.SIGMA_U + s.SIGMA_P;

  // The typhoon probability of U_T, then the composed speed of that
  // probability. F_C = F_T F_E never exceeds F_T, so the composed speed is
  // at least U_T; it is at least U_E when the table's seasonal part agrees
  // with U_E. Where it does not (or the table ends before the probability),
  // the larger component speed is the composed one.
  const double th = typhoon_probability(rows, t.U);
  const ComposedPoint c = composed_speed(rows, th);
  const float floor_speed = std::max(t.U, e.U);
  std::string warning;
  if (!c.found || c.U < double(floor_speed) - kSpeedTolerance) {
    const bool seasonal = e.U > t.U;
    warning = "Warning: " + site_name(number, s) + ": ";
    if (c.found) {
      warning += fmt::format(
          "the table's composed speed {:.4f} m/s lies below U_{} {:.4f} m/s, table and "
          "components disagree",
          c.U, seasonal ? 'E' : 'T', floor_speed);
    } else {
      warning +=
          fmt::format("the composition table does not reach the composed probability {:.7f}", th);
    }
    warning +=
        fmt::format("; U_C is taken as max(U_T, U_E), {:.4f} m/s, with Alpha {}.", floor_speed,
                    seasonal     ? "1 (seasonal)"
                    : e.U == t.U ? "0.5 (equal speeds)"
                                 : "0 (typhoon)");
    s.U_C = floor_speed;
    s.THETA_C = seasonal ? e.THETA_D : t.THETA_D;
  } else {
    // Rounding aside, the composed speed is not below either component.
    s.U_C = std::max(float(c.U), floor_speed);
    s.THETA_C = rows[c.row].Theta_d;
  }
  const std::size_t jc = c.row;
  if (!mcs) s.THETA_C = t.THETA_D;
  console_line("U(T,E,C,Theta)=" + f10_5(t.U) + f10_5(e.U) + f10_5(s.U_C) + f10_5(s.THETA_C));
  if (!warning.empty()) console_line(warning);

  if (mcs && p.MOVINGAVARAGERANGE > 0.0f && warning.empty()) {
    // Mean direction of the rows within half the range of U_C around jc.
    const std::size_t count = rows.size();
    const float h = p.MOVINGAVARAGERANGE * 0.5f;
    float sum_cos = std::cos(s.THETA_C * kDegree);
    float sum_sin = std::sin(s.THETA_C * kDegree);
    for (std::size_t j = jc; j-- > 0;) {
      if (rows[j].U < s.U_C - h) break;
      sum_cos += std::cos(rows[j].Theta_d * kDegree);
      sum_sin += std::sin(rows[j].Theta_d * kDegree);
    }
    for (std::size_t j = jc + 1; j < count; ++j) {
      if (rows[j].U > s.U_C + h) break;
      sum_cos += std::cos(rows[j].Theta_d * kDegree);
      sum_sin += std::sin(rows[j].Theta_d * kDegree);
    }
    s.THETA_C = std::atan2(sum_sin, sum_cos) / kDegree;
    if (s.THETA_C < 0.0f) s.THETA_C += 360.0f;
  }
  console_line("MovingAvarageRange=" + f10_5(p.MOVINGAVARAGERANGE) + ", th=" + f10_5(s.THETA_C));

  // U_C is at least both speeds, so the weight lies in [0, 1].
  const float denominator = (s.U_C - t.U) + (s.U_C - e.U);
  if (denominator == 0.0f) {
    // U_C equals both recurrence speeds: neither part dominates.
    s.ALPHA = 0.5f;
    console(FreeLine() << "Warning: Alpha has a zero denominator; 0.5 is used.");
  } else {
    s.ALPHA = (s.U_C - t.U) / denominator;
  }
  t.U_RESULT = t.U + s.SIGMA_T;
  e.U_RESULT = e.U + e.SIGMA_U;
  s.SIGMA_C = s.ALPHA * e.SIGMA_U + (1.0f - s.ALPHA) * s.SIGMA_T;
  s.U_C_RESULT = s.U_C + s.SIGMA_C;
  return warning;
}

}  // namespace

GroupSpec rodizaze_group_spec(RodizAzeParameters& p) {
  GroupSpec g("RODIZAZE_PARAMETERS");
  g.add("RESULTPATH", p.RESULTPATH)
      .add("TDB_PERIOD", p.TDB_PERIOD)
      .add("RECURRENCE_PERIOD", p.RECURRENCE_PERIOD)
      .add("CALC_KIND", p.CALC_KIND)
      .add("IS_CONSIDER_SIGMAP", p.IS_CONSIDER_SIGMAP)
      .add("GAMMAE", p.GAMMAE)
      .add("MOVINGAVARAGERANGE", p.MOVINGAVARAGERANGE)
      .add("TU_SITE_NUM", p.TU_SITE_NUM);
  const std::size_t n = kMaxSites;
  g.add_component("TU_SITE", "LABEL", n, site_field(p, &Site::LABEL))
      .add_component("TU_SITE", "COMPOSITION_RESULT_FILE", n,
                     site_field(p, &Site::COMPOSITION_RESULT_FILE));
  for (std::size_t j = 1; j <= 2; ++j) {
    const std::string c = "COMPONENT(" + std::to_string(j) + ")%";
    g.add_component("TU_SITE", c + "N", n, component_field(p, j, &Component::N))
        .add_component("TU_SITE", c + "SIGMA_N", n, component_field(p, j, &Component::SIGMA_N))
        .add_component("TU_SITE", c + "U", n, component_field(p, j, &Component::U))
        .add_component("TU_SITE", c + "THETA_D", n, component_field(p, j, &Component::THETA_D))
        .add_component("TU_SITE", c + "AVERAGE_V", n, component_field(p, j, &Component::AVERAGE_V))
        .add_component("TU_SITE", c + "Y", n, component_field(p, j, &Component::Y))
        .add_component("TU_SITE", c + "SIGMA_U_P2", n,
                       component_field(p, j, &Component::SIGMA_U_P2))
        .add_component("TU_SITE", c + "SIGMA_U", n, component_field(p, j, &Component::SIGMA_U))
        .add_component("TU_SITE", c + "U_RESULT", n, component_field(p, j, &Component::U_RESULT));
  }
  g.add_component("TU_SITE", "GAMMA_P", n, site_field(p, &Site::GAMMA_P))
      .add_component("TU_SITE", "SIGMA_P", n, site_field(p, &Site::SIGMA_P))
      .add_component("TU_SITE", "SIGMA_T", n, site_field(p, &Site::SIGMA_T))
      .add_component("TU_SITE", "ALPHA", n, site_field(p, &Site::ALPHA))
      .add_component("TU_SITE", "SIGMA_C", n, site_field(p, &Site::SIGMA_C))
      .add_component("TU_SITE", "U_C", n, site_field(p, &Site::U_C))
      .add_component("TU_SITE", "U_C_RESULT", n, site_field(p, &Site::U_C_RESULT))
      .add_component("TU_SITE", "THETA_C", n, site_field(p, &Site::THETA_C));
  return g;
}

namespace {

// The control values the formulas need, each refused with its key named.
void check_control_values(const RodizAzeParameters& p, const std::string& control) {
  if (p.CALC_KIND < 1 || p.CALC_KIND > 2) error_stop(kErrorRead, 0, control);
  if (p.TU_SITE_NUM < 0 || p.TU_SITE_NUM > kMaxSites) error_stop(kErrorRead, 0, control);
  // F = 1 - 1/T and Y = -ln(-ln F) need T above 1.
  if (p.RECURRENCE_PERIOD < 2)
    ts::value_error(control, fmt::format("RECURRENCE_PERIOD = {}: a return period must be 2 "
                                         "years or more",
                                         p.RECURRENCE_PERIOD));
  if (p.TDB_PERIOD < 1)
    ts::value_error(control, fmt::format("TDB_PERIOD = {}: the typhoon database spans at least "
                                         "one year",
                                         p.TDB_PERIOD));
  for (int32_t i = 0; i < p.TU_SITE_NUM; ++i) {
    for (std::size_t j = 0; j < 2; ++j) {
      const Component& c = p.TU_SITE[std::size_t(i)].COMPONENT[j];
      // N below 1 means no sampling uncertainty; a negative size is no sample.
      if (c.N < 0)
        ts::value_error(control, fmt::format("TU_SITE({}).COMPONENT({})%N = {} is negative", i + 1,
                                             j + 1, c.N));
      if (c.SIGMA_N < 0.0f)
        ts::value_error(control, fmt::format("TU_SITE({}).COMPONENT({})%SIGMA_N = {} is negative",
                                             i + 1, j + 1, c.SIGMA_N));
    }
  }
}

}  // namespace

void run_rodizaze(const EngineFrame& frame, RodizAzeParameters& p) {
  const std::string& control = frame.control_file;
  check_control_values(p, control);

  const std::string work = with_trailing_slash(current_folder());
  std::string result_path = p.RESULTPATH;
  normalise_folder_key(result_path);
  if (!result_path.empty() && result_path[0] != '/') result_path = work + result_path;
  if (result_path.empty()) result_path = work;  // a blank key: the work folder
  if (!folder_exists(result_path)) error_stop(kErrorNotFound, 0, result_path);
  result_path = with_trailing_slash(
      std::filesystem::path(find_path(result_path)).lexically_normal().string());

  // Every table exists and no result name is an input before anything runs.
  ResultFiles results(control);
  results.add_input(control, "the control file");
  std::vector<std::string> tables(std::size_t(p.TU_SITE_NUM));
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const std::string name = to_slash(trim(p.TU_SITE[i].COMPOSITION_RESULT_FILE));
    tables[i] = find_path(!name.empty() && name[0] == '/' ? name : result_path + name);
    if (!file_exists(tables[i])) error_stop(kErrorNotFound, 0, tables[i]);
    results.add_input(tables[i],
                      fmt::format("the input TU_SITE({}).COMPOSITION_RESULT_FILE", i + 1));
  }
  std::string base = file_name_of(control);
  if (const auto dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);
  ResultFiles::File& out =
      results.add_output(result_path + base + "_result.dat", "the control file's name");

  float F = 0, Y = 0;
  gumbel_variate_rp(p.RECURRENCE_PERIOD, F, Y);
  console_line("F=" + f10_5(F) + ", Y=" + f10_5(Y));
  if (p.CALC_KIND == 2) {
    for (int32_t i = 0; i < p.TU_SITE_NUM; ++i) {
      Component& e = p.TU_SITE[std::size_t(i)].COMPONENT[1];
      e.Y = Y;
      e.U = e.AVERAGE_V + e.SIGMA_N * (Y - kGamma) / kPiOverRoot6;
    }
  }

  out.write(header(p, F, Y));
  for (int32_t i = 0; i < p.TU_SITE_NUM; ++i) {
    Site& s = p.TU_SITE[std::size_t(i)];
    const std::vector<ts::compose_row> rows = read_composition(tables[std::size_t(i)]);
    const std::string warning = compute_site(p, Y, i + 1, s, rows);
    std::string text = result_row(i + 1, p.RECURRENCE_PERIOD, Y, s);
    if (!warning.empty()) text += "! " + warning + "\n";
    out.write(text);
  }
  results.commit();
  console(FreeLine() << "TSB_RodizAze end");
}

}  // namespace tg::rodizaze
