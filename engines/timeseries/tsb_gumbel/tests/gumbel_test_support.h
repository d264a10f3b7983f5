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

// A ymax text with the line that gives `key` (as the fixture spells it)
// replaced by "key = value"; `line` receives that line's number (1-based).
inline std::string ymax_with(std::string text, const std::string& key, const std::string& value,
                             int& line) {
  const std::size_t at = text.find("\n" + key + " = ") + 1;
  line = 1;
  for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n' ? 1 : 0;
  const std::size_t end = text.find('\n', at);
  return text.replace(at, end - at, key + " = " + value);
}

// Values of the parameter group out of their range: the key as the fixture
// spells it, the value written, and the refusal's text after "KEY = value: ".
struct YmaxValueCase {
  const char* key;
  const char* value;
  const char* why;
};
inline const std::vector<YmaxValueCase>& ymax_value_cases() {
  static const std::vector<YmaxValueCase> cases = {
      {"sigma_u_ty", "-1.0", "SIGMA_U_TY = -1: a standard deviation cannot be negative"},
      {"sigma_u_sw", "-0.5", "SIGMA_U_SW = -0.5: a standard deviation cannot be negative"},
      {"sigma_u_sw", "1000", "SIGMA_U_SW = 1000: a deviation of annual maxima lies below 999"},
      {"average_v_ty", "-30", "AVERAGE_V_TY = -30: a mean of annual maxima lies in 0 .. 999 m/s"},
      {"average_v_sw", "1e30", "AVERAGE_V_SW = 1e\\+30: a mean of annual maxima"},
      {"theta_ty", "400", "THETA_TY = 400: a direction lies in 0 .. 360 degrees"},
      {"theta_sw", "-1", "THETA_SW = -1: a direction lies in 0 .. 360 degrees"},
      {"N_non0_ty", "-1", "N_NON0_TY = -1: a count of years must lie in 0 .. YMAX_YEAR_NUM"},
      {"N_non0_sw", "11", "N_NON0_SW = 11: a count of years must lie in 0 .. YMAX_YEAR_NUM = 10"},
      {"T_T", "-10", "T_T = -10: a share of T_C = 1000 minutes lies in 0 .. T_C"},
      {"R_T", "1.5", "R_T = 1.5: a share of time lies in 0 .. 1"},
      {"R_E", "-0.1", "R_E = -0.1: a share of time lies in 0 .. 1"},
  };
  return cases;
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
