#include "galewsr/recurrence_uncertainty.h"

#include <cmath>

#include <fmt/format.h>

#include "common/error.h"
#include "common/extreme_value.h"
#include "common/fixed_format.h"
#include "common/text.h"

namespace tg::galewsr {

float sigma_n_period_wsr(int32_t n) { return 0.031f + 0.004f * std::exp(-0.2f * float(n - 21)); }

void compute_site(TuSite& site, float y, const CalucwsrParameters& p) {
  site.GAMMA_P = sigma_n_period_wsr(p.TDB_PERIOD);
  for (TuComponent& c : site.COMPONENT) {
    if (c.N < 1) continue;
    c.SIGMA_U_P2 = gumbel_quantile_var(y, c.N, c.SIGMA_N, p.GAMMAE);
    c.SIGMA_U = std::sqrt(c.SIGMA_U_P2);
    c.SIGMA_P = p.IS_CONSIDER_SIGMAP ? site.GAMMA_P * c.U : 0.0f;
    c.SIGMA_T = c.SIGMA_U + c.SIGMA_P;
    c.U_RESULT = c.U + c.SIGMA_T;
  }
  site.THETA_D = site.COMPONENT[0].THETA_D;
}

namespace {

// Thrown directly rather than through error_stop, so that the desktop writer
// of the control file can run these checks without the engine frame.
[[noreturn]] void value_stop(const std::string& control_file, const std::string& what) {
  throw Error::stop(kErrorRead, 0, control_file + ": " + what);
}

// A direction, degrees: within one turn either way.
constexpr float kMaxDirection = 360.0f;

std::string component_key(int32_t i, std::size_t j, const char* field) {
  return fmt::format("TU_SITE({})%COMPONENT({})%{}", i, j, field);
}

// A real of a result row: finite and within its "%15.7f" field.
bool fits_field(float v) {
  return std::isfinite(v) && fmt_f(v, 15, 7).find('*') == std::string::npos;
}

}  // namespace

void check_calucwsr_values(const CalucwsrParameters& p, float y, const std::string& control_file) {
  // A return period of one year or less has no reduced variate; one so long
  // that 1 - 1/R rounds to 1 has an infinite one.
  if (p.RECURRENCE_PERIOD <= 1 || !std::isfinite(y)) {
    value_stop(
        control_file,
        fmt::format("RECURRENCE_PERIOD = {}: must be above 1 and give a finite reduced variate",
                    p.RECURRENCE_PERIOD));
  }
  // The database-length error grows without bound below one year.
  if (p.TDB_PERIOD < 1)
    value_stop(control_file, fmt::format("TDB_PERIOD = {}: must be at least 1", p.TDB_PERIOD));
  // No site at all gives the header lines only.
  if (p.TU_SITE_NUM < 0 || p.TU_SITE_NUM > int32_t(kMaxTuSites)) {
    value_stop(control_file,
               fmt::format("TU_SITE_NUM = {}: must be 0 to {}", p.TU_SITE_NUM, kMaxTuSites));
  }
  for (int32_t i = 1; i <= p.TU_SITE_NUM; ++i) {
    const TuSite& site = p.TU_SITE[std::size_t(i - 1)];
    bool estimated = false;
    for (std::size_t j = 1; j <= 2; ++j) {
      const TuComponent& c = site.COMPONENT[j - 1];
      const int32_t n = c.N;
      if (n < 0)
        value_stop(control_file, fmt::format("{} = {}: a sample size is at least 0",
                                             component_key(i, j, "N"), n));
      // N is the number of annual maxima behind SIGMA_N (one maximum gives
      // the formula's value with its SIGMA_N); no simulation gives more than
      // its years.
      if (n > kMaxSimulatedYears) {
        value_stop(control_file, fmt::format("{} = {}: a sample size is 0 (no estimate) or 1 to {}",
                                             component_key(i, j, "N"), n, kMaxSimulatedYears));
      }
      if (!(c.SIGMA_N >= 0)) {
        value_stop(control_file, fmt::format("{} = {}: a standard deviation is at least 0",
                                             component_key(i, j, "SIGMA_N"), c.SIGMA_N));
      }
      if (!(c.U >= 0)) {
        value_stop(control_file, fmt::format("{} = {}: a wind speed is at least 0",
                                             component_key(i, j, "U"), c.U));
      }
      if (!(std::fabs(c.THETA_D) <= kMaxDirection)) {
        value_stop(control_file, fmt::format("{} = {}: a direction is -{} to {} degrees",
                                             component_key(i, j, "THETA_D"), c.THETA_D,
                                             kMaxDirection, kMaxDirection));
      }
      estimated = estimated || n >= 1;
    }
    // A site with neither a label nor an estimate was never given: the site
    // count disagrees with the sites. A labelled site without an estimate
    // gets its row of inputs and zeros.
    if (!estimated && trim(site.LABEL).empty()) {
      value_stop(control_file,
                 fmt::format("TU_SITE({}): no label and no component with N of at least 1 (site "
                             "not given?)",
                             i));
    }
  }
}

void check_site_fields(const TuSite& site, int32_t i, const std::string& control_file) {
  auto check = [&](float v, const std::string& field, const char* from) {
    if (!fits_field(v)) {
      value_stop(control_file, fmt::format("{} = {} does not fit its field{}", field, v, from));
    }
  };
  check(site.THETA_D, component_key(i, 1, "THETA_D"), "");
  check(site.GAMMA_P, fmt::format("TU_SITE({})%GAMMA_P", i), " (from TDB_PERIOD)");
  for (std::size_t j = 1; j <= 2; ++j) {
    const TuComponent& c = site.COMPONENT[j - 1];
    const bool computed = c.N >= 1;
    check(c.U, component_key(i, j, "U"), "");
    check(c.SIGMA_N, component_key(i, j, "SIGMA_N"), "");
    check(c.SIGMA_U, component_key(i, j, "SIGMA_U"),
          computed ? " (from SIGMA_N, N and GAMMAE)" : "");
    check(c.SIGMA_P, component_key(i, j, "SIGMA_P"), computed ? " (from U and TDB_PERIOD)" : "");
    check(c.SIGMA_T, component_key(i, j, "SIGMA_T"),
          computed ? " (from U, SIGMA_N, N and GAMMAE)" : "");
    check(c.U_RESULT, component_key(i, j, "U_RESULT"),
          computed ? " (from U, SIGMA_N, N and GAMMAE)" : "");
  }
}

std::string result_text(CalucwsrParameters& p, const std::string& control_file) {
  float f = 0, y = 0;
  gumbel_variate_rp(p.RECURRENCE_PERIOD, f, y);
  check_calucwsr_values(p, y, control_file);
  std::string text;
  for (const std::string& line : result_header(p, f, y)) text += line + "\n";
  for (int32_t i = 1; i <= p.TU_SITE_NUM; ++i) {
    TuSite& site = p.TU_SITE[std::size_t(i - 1)];
    compute_site(site, y, p);
    check_site_fields(site, i, control_file);
    text += result_row(i, site, p.RECURRENCE_PERIOD, y) + "\n";
  }
  return text;
}

std::vector<std::string> result_header(const CalucwsrParameters& p, float f, float y) {
  return {
      "! The uncertainty of recurrence wind speed obtained by MCS method",
      "! TDB_Period = " + fmt_i(p.TDB_PERIOD, 12),
      "! Recurrence_period = " + fmt_i(p.RECURRENCE_PERIOD, 12),
      "! F = " + fmt_f(f, 15, 7),
      "! Y = " + fmt_f(y, 15, 7),
      "! site_num = " + fmt_i(p.TU_SITE_NUM, 5),
      std::string("!       no,          R,               Y,         Theta_d,         Gamma_P") +
          ",            U_R^,             U_R,        N_R,       Sigma_N_R,       Sigma_U_R,       "
          "Sigma_P_R,         Sigma_R" +
          ",            U_F^,             U_F,        N_F,       Sigma_N_F,       Sigma_U_F,       "
          "Sigma_P_F,         Sigma_F",
  };
}

std::string result_row(int32_t i, const TuSite& site, int32_t recurrence_period, float y) {
  std::string row = fmt_i(i, 10) + ", " + fmt_i(recurrence_period, 10);
  auto real = [&row](float v) { row += ", " + fmt_f(v, 15, 7); };
  real(y);
  real(site.THETA_D);
  real(site.GAMMA_P);
  for (const TuComponent& c : site.COMPONENT) {
    real(c.U_RESULT);
    real(c.U);
    row += ", " + fmt_i(c.N, 10);
    real(c.SIGMA_N);
    real(c.SIGMA_U);
    real(c.SIGMA_P);
    real(c.SIGMA_T);
  }
  return row;
}

}  // namespace tg::galewsr
