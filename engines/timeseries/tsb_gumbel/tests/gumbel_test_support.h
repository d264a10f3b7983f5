// Fixtures of TSB_Gumbel's tests: ymax files in the layout TSB_Rirud1 writes
// and the control file as BlendDesk3 writes it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace gumbel_test {

// A ymax file with one data row per typhoon speed (the seasonal half fixed)
// and the parameter group. `years` is YMAX_YEAR_NUM.
inline std::string ymax_file(const std::vector<float>& typhoon_speeds, int years,
                             float season_mean = 18.5f, float season_sigma = 3.25f) {
  std::string out = fmt::format(
      "&ymax_data\n!ymax_year_num = {:3d}\n!typhoon,,,,,,, seasonal,,,,,,\n"
      "! ye, mo, da, ho, mi,     wd,     ws,   ye, mo, da, ho, mi,     wd,     ws\n",
      years);
  int year = 2001;
  for (float s : typhoon_speeds) {
    out += fmt::format(
        "{:4d}, {:2d}, {:2d}, {:2d}, {:2d}, {:6.1f}, {:6.1f}, {:4d}, 1, 1, 0, 10, "
        " 295.0,   14.0\n",
        year, 8, 1, 12, 0, 120.0, double(s), year);
    ++year;
  }
  out += fmt::format(
      "/\n\n&ymax_parameter\nymax_year_num = {:12d}\n\n"
      "N_non0_ty = {:12d}\naverage_v_ty = {:15.7f}\nsigma_u_ty = {:15.7f}\n"
      "theta_ty = {:15.7f}\n\nN_non0_sw = {:12d}\naverage_v_sw = {:15.7f}\n"
      "sigma_u_sw = {:15.7f}\ntheta_sw = {:15.7f}\n\n"
      "T_C = {:12d}\nT_T = {:12d}\nT_E = {:12d}\nR_T = {:15.7f}\nR_E = {:15.7f}\n/\n",
      years, 0, 29.0, 6.3639612, 120.0, years, double(season_mean), double(season_sigma), 295.0,
      1000, 100, 900, 0.1, 0.9);
  return out;
}

// TSB_Gumbel.tvi as BlendDesk3 writes it: sites as (label, relative ymax path).
inline std::string control_file(const std::vector<std::pair<std::string, std::string>>& sites,
                                const std::string& period = "50",
                                const std::string& result_path = ".\\") {
  std::string out = "! modified Gumbel\n&TSB_Gumbel_Parameters\n";
  out += "ResultPath = '" + result_path + "',\n\n";
  out += fmt::format("tsbg_site_num = {},\n", sites.size());
  for (std::size_t i = 0; i < sites.size(); ++i) {
    out += fmt::format("tsbg_site({}).label = '{}',\n", i + 1, sites[i].first);
    out += fmt::format("tsbg_site({}).ymax_file = '{}',\n", i + 1, sites[i].second);
  }
  out += "\nRecurrence_period = " + period + ",\n/\n";
  return out;
}

}  // namespace gumbel_test
