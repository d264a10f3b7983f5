/*
 * Binds the control keys to a Part5Parameters object and checks the site and year counts read into
 * it. The group refers to that object, which must therefore outlive it, with SITE_LIST kept at
 * kMaxSites elements while keys are filled. The bounds check belongs after the read and before
 * either count is used.
 */
#include "gale5/part5_parameters.h"

#include "common/control_value.h"
#include "common/error_stop.h"

namespace tg::gale5 {

GroupSpec part5_group_spec(Part5Parameters& p) {
  GroupSpec g("PART5_PARAMETERS");
  g.add("PART3_RESULTPATH", p.PART3_RESULTPATH)
      .add("SIMU_YEAR", p.SIMU_YEAR)
      .add("INPUT_FILE_TYPE", p.INPUT_FILE_TYPE)
      .add("TIMEHIS_RUN_FLAG", p.TIMEHIS_RUN_FLAG)
      .add("DSMAX", p.DSMAX)
      .add("N_SITE", p.N_SITE);
  // Key elements count from 1, the vector from 0: element 1 is SITE_LIST[0], element 1000 is
  // SITE_LIST[999]. The index is not checked here.
  const auto site = [&p](std::size_t i) -> SITE& { return p.SITE_LIST[i - 1]; };
  // Each accessor copies `site`, which holds a reference to the caller's object, so it stays valid
  // after this function returns.
  g.add_component("SITE", "HEIGHT", kMaxSites,
                  [site](std::size_t i) -> FreeTarget { return &site(i).HEIGHT; })
      .add_component("SITE", "FLAG_HI", kMaxSites,
                     [site](std::size_t i) -> FreeTarget { return &site(i).FLAG_HI; })
      .add_component("SITE", "Z0", kMaxSites,
                     [site](std::size_t i) -> FreeTarget { return &site(i).Z0; })
      .add_component("SITE", "SIGMA_SPEED", kMaxSites,
                     [site](std::size_t i) -> FreeTarget { return &site(i).SIGMA_SPEED; })
      .add_component("SITE", "SIGMA_RATIO", kMaxSites,
                     [site](std::size_t i) -> FreeTarget { return &site(i).SIGMA_RATIO; })
      .add_component("SITE", "RATIO_FILE_TYPE", kMaxSites,
                     [site](std::size_t i) -> FreeTarget { return &site(i).RATIO_FILE_TYPE; })
      .add_component("SITE", "ROUGHNESS_FILE", kMaxSites,
                     [site](std::size_t i) -> FreeTarget { return &site(i).ROUGHNESS_FILE; })
      .add_component("SITE", "RATIO_FILE", kMaxSites,
                     [site](std::size_t i) -> FreeTarget { return &site(i).RATIO_FILE; })
      .add_component("SITE", "OUTPUT_FILE", kMaxSites,
                     [site](std::size_t i) -> FreeTarget { return &site(i).OUTPUT_FILE; });
  g.add("IS_CALUG_P13", p.IS_CALUG_P13);
  return g;
}

void check_part5_bounds(const Part5Parameters& p, const std::string& control_file) {
  // Both ends pass: 0 sites and 1000 are accepted, 1001 stops.
  if (p.N_SITE < 0 || p.N_SITE > kMaxSites) {
    control_value_stop(control_file, "N_SITE",
                       fmt::format("{} is not 0 to {} sites", p.N_SITE, kMaxSites));
  }
  // 0 passes here; check_driver_values asks for at least 1.
  if (p.SIMU_YEAR < 0)
    control_value_stop(control_file, "SIMU_YEAR", fmt::format("{} is below 0", p.SIMU_YEAR));
}

}  // namespace tg::gale5
