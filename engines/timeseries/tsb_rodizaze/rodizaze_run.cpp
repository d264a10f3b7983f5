#include "timeseries/tsb_rodizaze/rodizaze_run.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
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
// F_C against F_T F_E: each printed with seven decimals, and computed in
// single precision.
constexpr double kProductTolerance = 2.0e-6;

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

constexpr float kNoValue = 999.0f;  // the tables' mark of a column without a value

bool is_probability(float F) { return F >= 0.0f && F <= 1.0f; }

// The rows of a composition table (TSB_Phase3's or TSB_Gumbel's: the same
// columns n, R, u, theta, F_T, Y_T, F_E, Y_E, F_C, Y_C). What it must
// satisfy, each refused with code 2 naming the table, the line and the
// reason (a table that cannot be opened is code 1):
//   - a header "! data_num = <n>" with n >= 1 and exactly n rows after the
//     comment lines, each whole on its line, every value finite; the last
//     row ends with a line end (without it the row may be cut inside its
//     last value);
//   - n of row i is i; R >= 1 year; u >= 0 m/s; theta in [0, 360] degrees;
//   - F_T in [0, 1]; F_E and F_C in [0, 1], or 999.0 where the row has no
//     seasonal or composed part (a row without wind); the reduced variates
//     any finite value (999.0 where their probability has none);
//   - u, R and F_T ascending from row to row (never below the row above),
//     and F_E and F_C ascending over the rows that hold them: the search for
//     the composed speed walks the rows by speed;
//   - F_C = F_T F_E (within the tables' seven decimals) where a row holds
//     all three.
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
  // The last row holding F_E and F_C, as indices (the rows grow).
  std::size_t last_e = 0, last_c = 0;
  int64_t last_row = 0;
  bool any_e = false, any_c = false;
  for (; more; more = file.next_row(line)) {
    if (ts::trim_view(line).empty()) continue;
    if (int64_t(rows.size()) == data_num) {
      ts::check_row_count("data_num", data_num, int64_t(rows.size()) + 1, path, file.line_number());
    }
    ts::compose_row& r = rows.emplace_back();
    r.R = r.F_T = r.Y_T = r.F_E = r.Y_E = r.F_C = r.Y_C = kNoValue;
    file.read_row(line, r.n, r.R, r.U, r.Theta_d, r.F_T, r.Y_T, r.F_E, r.Y_E, r.F_C, r.Y_C);

    const int64_t at = file.line_number();
    last_row = at;
    auto refuse = [&](const std::string& why) { ts::value_error(path, why, at); };
    if (r.n != int32_t(rows.size()))
      refuse(fmt::format("n = {} on row {}: the rows ascend and are numbered 1, 2, ...", r.n,
                         rows.size()));
    if (!(r.R >= 1.0f)) refuse(fmt::format("R = {}: a return period is 1 year or more", r.R));
    if (!(r.U >= 0.0f)) refuse(fmt::format("u = {}: a wind speed is not negative", r.U));
    if (!(r.Theta_d >= 0.0f && r.Theta_d <= 360.0f))
      refuse(fmt::format("theta = {}: a direction lies in [0, 360] degrees", r.Theta_d));
    if (!is_probability(r.F_T))
      refuse(fmt::format("F_T = {}: a probability lies in [0, 1]", r.F_T));
    for (const auto& [key, F] : {std::pair{"F_E", r.F_E}, {"F_C", r.F_C}}) {
      if (!is_probability(F) && F != kNoValue)
        refuse(fmt::format("{} = {}: a probability lies in [0, 1] (999.0 where there is none)", key,
                           F));
    }
    if (rows.size() > 1) {
      const ts::compose_row& a = rows[rows.size() - 2];
      if (r.U < a.U || r.R < a.R || r.F_T < a.F_T)
        refuse(
            fmt::format("u = {}, R = {}, F_T = {} below u = {}, R = {}, F_T = {} on the row "
                        "above: the table ascends",
                        r.U, r.R, r.F_T, a.U, a.R, a.F_T));
    }
    if (is_probability(r.F_E)) {
      if (any_e && r.F_E < rows[last_e].F_E)
        refuse(fmt::format("F_E = {} below {} on an earlier row: the table ascends", r.F_E,
                           rows[last_e].F_E));
      last_e = rows.size() - 1;
      any_e = true;
    }
    if (is_probability(r.F_C)) {
      if (any_c && r.F_C < rows[last_c].F_C)
        refuse(fmt::format("F_C = {} below {} on an earlier row: the table ascends", r.F_C,
                           rows[last_c].F_C));
      last_c = rows.size() - 1;
      any_c = true;
    }
    if (is_probability(r.F_E) && is_probability(r.F_C) &&
        std::fabs(double(r.F_C) - double(r.F_T) * double(r.F_E)) > kProductTolerance)
      refuse(fmt::format("F_C = {} is not F_T F_E = {} x {}", r.F_C, r.F_T, r.F_E));
  }
  ts::check_row_count("data_num", data_num, int64_t(rows.size()), path, file.line_number());
  // The file's last line is its last row, and no line end follows it.
  if (last_row == file.line_number() && !ts::ends_with_line_end(path))
    ts::value_error(path, "the last row has no line end: the file is cut inside it", last_row);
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

// The laws of the two parts beyond the table's last row, recovered from the
// table's own columns: for a Gumbel law the reduced variate is linear in the
// speed, y(u) = y0 + slope (u - u0).
struct LinearVariate {
  double u0 = 0, y0 = 0, slope = 0;
  double at(double u) const { return y0 + slope * (u - u0); }
};

// Largest departure (reduced variate) of a row from the fitted line that
// still counts as the law: the tables print seven decimals of values
// computed in single precision, and near F = 1 a single-precision F keeps
// only a few digits of 1 - F (about 0.003 in the variate at F = 0.99999).
constexpr double kLawTolerance = 1.0e-2;

// The least-squares line through the points (u, y), when every point lies
// within kLawTolerance of it and it rises; none otherwise (fewer than two
// speeds, or a column that is no Gumbel law).
std::optional<LinearVariate> fit_variate(const std::vector<std::pair<double, double>>& points) {
  if (points.size() < 2 || !(points.back().first > points.front().first)) return std::nullopt;
  double su = 0, sy = 0;
  for (const auto& [u, y] : points) su += u, sy += y;
  const double n = double(points.size()), mu = su / n, my = sy / n;
  double suu = 0, suy = 0;
  for (const auto& [u, y] : points) {
    suu += (u - mu) * (u - mu);
    suy += (u - mu) * (y - my);
  }
  const LinearVariate line{mu, my, suy / suu};
  if (!(line.slope > 0.0) || !std::isfinite(line.slope)) return std::nullopt;
  for (const auto& [u, y] : points)
    if (!(std::fabs(line.at(u) - y) <= kLawTolerance)) return std::nullopt;
  return line;
}

// 1 - F of a reduced variate y, F = exp(-e^-y), without cancellation near 1.
double exceedance(double y) { return -std::expm1(-std::exp(-y)); }

// The seasonal part: a Gumbel law by moments, so Y_E is linear in u.
std::optional<LinearVariate> seasonal_law(const std::vector<ts::compose_row>& rows) {
  std::vector<std::pair<double, double>> points;
  for (const ts::compose_row& r : rows)
    if (r.U > 0.0f && is_probability(r.F_E) && r.F_E > 0.0f && r.F_E < 1.0f)
      points.emplace_back(r.U, r.Y_E);
  return fit_variate(points);
}

// The typhoon part of a modified Gumbel table: a share F0 of years without a
// typhoon (the F_T of the last row without wind, 0 when there is none), and
// the non-zero years' Gumbel law, whose reduced variate of
// Fnon0 = (F_T - F0) / (1 - F0) is linear in u.
struct TyphoonLaw {
  double F0 = 0;
  LinearVariate non0;
  // ln F_T(u).
  double log_F(double u) const { return std::log1p(-(1.0 - F0) * exceedance(non0.at(u))); }
};

std::optional<TyphoonLaw> modified_gumbel_law(const std::vector<ts::compose_row>& rows) {
  TyphoonLaw law;
  for (const ts::compose_row& r : rows)
    if (!(r.U > 0.0f)) law.F0 = std::max(law.F0, double(r.F_T));
  if (!(law.F0 < 1.0)) return std::nullopt;
  std::vector<std::pair<double, double>> points;
  for (const ts::compose_row& r : rows) {
    if (!(r.U > 0.0f) || !(double(r.F_T) > law.F0) || !(r.F_T < 1.0f)) continue;
    // 1 - Fnon0 = (1 - F_T) / (1 - F0); 1 - F_T from Y_T, which keeps the
    // digits that F_T near 1 has lost.
    const double q = exceedance(double(r.Y_T)) / (1.0 - law.F0);
    if (!(q > 0.0 && q < 1.0)) continue;
    points.emplace_back(r.U, -std::log(-std::log1p(-q)));
  }
  const std::optional<LinearVariate> line = fit_variate(points);
  if (!line) return std::nullopt;
  law.non0 = *line;
  return law;
}

// The table's seasonal probability at speed u: its Y_E interpolated between
// the rows around u, or beyond them on the seasonal law; -1 when the table
// cannot tell.
double seasonal_probability(const std::vector<ts::compose_row>& rows,
                            const std::optional<LinearVariate>& season, float u) {
  const ts::compose_row* below = nullptr;
  for (const ts::compose_row& r : rows) {
    if (!is_probability(r.F_E) || !(r.U > 0.0f)) continue;
    if (r.U == u) return r.F_E;
    if (r.U < u) {
      below = &r;
      continue;
    }
    if (below == nullptr) break;
    const double w = double(u - below->U) / double(r.U - below->U);
    return 1.0 - exceedance(double(below->Y_E) + w * double(r.Y_E - below->Y_E));
  }
  return season ? 1.0 - exceedance(season->at(double(u))) : -1.0;
}

// The speed u >= from where ln F_T(u) + ln F_E(u) = ln th, both parts given
// as functions of u that rise towards 0; by bisection to 1e-9 m/s.
template <class LogT>
double solve_composed(double from, double th, const LogT& log_T, const LinearVariate& season) {
  const double target = std::log(th);
  auto log_C = [&](double u) { return log_T(u) - std::exp(-season.at(u)); };
  double lo = from, step = 1.0, hi = from + step;
  while (log_C(hi) < target && hi < from + 1.0e4) {
    lo = hi;
    step *= 2.0;
    hi = from + step;
  }
  for (int k = 0; k < 200 && hi - lo > 1.0e-9; ++k) {
    const double mid = 0.5 * (lo + hi);
    (log_C(mid) < target ? lo : hi) = mid;
  }
  return hi;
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

// What a site reports under its result row: a warning when U_C is not the
// composed quantile (the table and the components disagree, or the table
// ends below the probability and U_C is a lower bound), a note when it was
// found beyond the table on the table's fitted laws.
struct SiteMessages {
  std::string warning, note;
};

// Computes the site's results and its messages.
SiteMessages compute_site(const RodizAzeParameters& p, float F, float Y, int32_t number, Site& s,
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
  // with U_E.
  const double th = typhoon_probability(rows, t.U);
  ComposedPoint c = composed_speed(rows, th);
  const float floor_speed = std::max(t.U, e.U);
  const bool seasonal = e.U > t.U;
  const std::optional<LinearVariate> season = seasonal_law(rows);
  const ts::compose_row& top = rows.back();
  std::string warning, note;
  if (!c.found && th < 1.0 && !mcs && season) {
    // The table ends below the probability, but its two parts are fitted
    // laws: the composed quantile is found on them beyond the last row.
    if (const std::optional<TyphoonLaw> typhoon = modified_gumbel_law(rows)) {
      const double u = solve_composed(
          double(top.U), th, [&](double x) { return typhoon->log_F(x); }, *season);
      c.found = true;
      c.U = u;
      c.row = rows.size() - 1;
      note = fmt::format(
          "Note: {}: the composition table ends at u = {:.4f} m/s with F_C = {:.7f}, below the "
          "composed probability {:.7f}; U_C = {:.4f} m/s is the composed quantile of the "
          "table's fitted typhoon and seasonal laws beyond its last row.",
          site_name(number, s), top.U, top.F_C, th, u);
    }
  }
  if (!c.found) {
    // Beyond the table the typhoon part has no law here: F_T lies between
    // the last row's F_T and 1 there, so the composed speed lies between
    // max(U_T, U_E) and the speed where F_T(last row) F_E = th.
    warning = "Warning: " + site_name(number, s) + ": " +
              fmt::format(
                  "the composition table does not reach the composed probability {:.7f} "
                  "(it ends at u = {:.4f} m/s with F_C = {:.7f}); U_C is taken as "
                  "max(U_T, U_E), {:.4f} m/s, with Alpha {}",
                  th, top.U, is_probability(top.F_C) ? top.F_C : 0.0f, floor_speed,
                  seasonal     ? "1 (seasonal)"
                  : e.U == t.U ? "0.5 (equal speeds)"
                               : "0 (typhoon)");
    warning +=
        "; beyond the table's last row the typhoon part has no fitted law here, so "
        "U_C is a lower bound of the composed speed";
    if (season && th < double(top.F_T) && top.U > 0.0f) {
      const double log_top = std::log(double(top.F_T));
      const double upper = std::max(
          double(floor_speed), solve_composed(
                                   double(top.U), th, [&](double) { return log_top; }, *season));
      warning += fmt::format(
          ", which is at most {:.4f} m/s while F_T stays at or above the last "
          "row's {:.7f}",
          upper, top.F_T);
    }
    warning += ".";
  } else if (c.U < double(floor_speed) - kSpeedTolerance) {
    // The composed speed of the table lies below a component's speed: say
    // which of the two the table contradicts, as far as its columns tell.
    warning = "Warning: " + site_name(number, s) + ": " +
              fmt::format("the table's composed speed {:.4f} m/s lies below U_{} {:.4f} m/s", c.U,
                          seasonal ? 'E' : 'T', floor_speed);
    const double F_u_e = seasonal_probability(rows, season, e.U);
    if (!seasonal || (F_u_e >= 0.0 && std::fabs(F_u_e - double(F)) > 1.0e-4)) {
      warning += ", table and components disagree";
    } else {
      warning +=
          fmt::format(" (the table gives U_T the probability {:.7f}, not F = {:.7f})", th, F);
    }
    warning += fmt::format("; U_C is taken as max(U_T, U_E), {:.4f} m/s, with Alpha {}.",
                           floor_speed, seasonal ? "1 (seasonal)" : "0 (typhoon)");
  }
  if (!warning.empty()) {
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
  if (!note.empty()) console_line(note);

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
  return {warning, note};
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
  if (p.CALC_KIND < 1 || p.CALC_KIND > 2)
    ts::value_error(control,
                    fmt::format("CALC_KIND = {}: the kind is 1 (MCS) or 2 (MCP)", p.CALC_KIND));
  if (p.TU_SITE_NUM < 0 || p.TU_SITE_NUM > kMaxSites)
    ts::value_error(control, fmt::format("TU_SITE_NUM = {}: the sites number 0 to {}",
                                         p.TU_SITE_NUM, kMaxSites));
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
      // Wind speeds (m/s); the directions are carried as given.
      if (c.U < 0.0f || c.AVERAGE_V < 0.0f)
        ts::value_error(control,
                        fmt::format("TU_SITE({0}).COMPONENT({1})%U = {2}, %AVERAGE_V = {3}: a "
                                    "wind speed is not negative",
                                    i + 1, j + 1, c.U, c.AVERAGE_V));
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
    const SiteMessages m = compute_site(p, F, Y, i + 1, s, rows);
    std::string text = result_row(i + 1, p.RECURRENCE_PERIOD, Y, s);
    if (!m.warning.empty()) text += "! " + m.warning + "\n";
    if (!m.note.empty()) text += "! " + m.note + "\n";
    out.write(text);
  }
  results.commit();
  console(FreeLine() << "TSB_RodizAze end");
}

}  // namespace tg::rodizaze
