#include "galewsr/recurrence_uncertainty.h"

#include <cmath>

#include "common/fixed_format.h"
#include "common/extreme_value.h"

namespace tg::galewsr {

float sigma_n_period_wsr(int32_t n) {
  return 0.031f + 0.004f * std::exp(-0.2f * float(n - 21));
}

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

std::vector<std::string> result_header(const CalucwsrParameters& p, float f, float y) {
  return {
      "! The uncertainty of recurrence wind speed obtained by MCS method",
      "! TDB_Period = " + fmt_i(p.TDB_PERIOD, 12),
      "! Recurrence_period = " + fmt_i(p.RECURRENCE_PERIOD, 12),
      "! F = " + fmt_f(f, 15, 7),
      "! Y = " + fmt_f(y, 15, 7),
      "! site_num = " + fmt_i(p.TU_SITE_NUM, 5),
      std::string("!       no,          R,               Y,         Theta_d,         Gamma_P") +
          ",            U_R^,             U_R,        N_R,       Sigma_N_R,       Sigma_U_R,       Sigma_P_R,         Sigma_R" +
          ",            U_F^,             U_F,        N_F,       Sigma_N_F,       Sigma_U_F,       Sigma_P_F,         Sigma_F",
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
