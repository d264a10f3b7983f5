/*
 * Binds the keys of the CALUCWSR_PARAMETERS group to the members of a CalucwsrParameters, so that
 * reading a control file fills the struct directly. Scalar keys are bound to their members at
 * once, while site keys get a function that turns the 1-based index from the file into a pointer
 * into TU_SITE. The spec refers to the struct, which therefore has to outlive it.
 */
#include "galewsr/wsr_control_group.h"

#include <string>

#include "common/text.h"

namespace tg::galewsr {

namespace {

// TU_SITE(i)%<component> bound to a member of site i (1-based).
template <class T>
std::function<FreeTarget(std::size_t)> site_field(CalucwsrParameters& p, T TuSite::*member) {
  // The site is looked up at the time of the call, so TU_SITE has to hold kMaxTuSites entries by
  // then. An index of 0 would wrap around; the valid range is 1 to n.
  return [&p, member](std::size_t i) -> FreeTarget { return &(p.TU_SITE[i - 1].*member); };
}

template <class T>
std::function<FreeTarget(std::size_t)> component_field(CalucwsrParameters& p, std::size_t j,
                                                       T TuComponent::*member) {
  // `j` is captured by value because the caller's loop variable is gone when the reader calls
  // this.
  return [&p, j, member](std::size_t i) -> FreeTarget {
    return &(p.TU_SITE[i - 1].COMPONENT[j - 1].*member);
  };
}

}  // namespace

GroupSpec calucwsr_group_spec(CalucwsrParameters& p) {
  GroupSpec group("CALUCWSR_PARAMETERS");
  group.add("RESULTPATH", p.RESULTPATH)
      .add("TDB_PERIOD", p.TDB_PERIOD)
      .add("RECURRENCE_PERIOD", p.RECURRENCE_PERIOD)
      .add("IS_CONSIDER_SIGMAP", p.IS_CONSIDER_SIGMAP)
      .add("GAMMAE", p.GAMMAE)
      .add("TU_SITE_NUM", p.TU_SITE_NUM);
  // Upper limit of the site index for the reader; it equals the initial size of TU_SITE.
  const std::size_t n = kMaxTuSites;
  group.add_component("TU_SITE", "LABEL", n, site_field(p, &TuSite::LABEL));
  for (std::size_t j = 1; j <= 2; ++j) {
    // TU_SITE(i)%COMPONENT(j)%FIELD
    const std::string c = "COMPONENT(" + std::to_string(j) + ")%";
    // The computed fields are keys too, so a control file may contain them. compute_site
    // overwrites them only where N is at least 1.
    group.add_component("TU_SITE", c + "N", n, component_field(p, j, &TuComponent::N))
        .add_component("TU_SITE", c + "SIGMA_N", n, component_field(p, j, &TuComponent::SIGMA_N))
        .add_component("TU_SITE", c + "U", n, component_field(p, j, &TuComponent::U))
        .add_component("TU_SITE", c + "THETA_D", n, component_field(p, j, &TuComponent::THETA_D))
        .add_component("TU_SITE", c + "SIGMA_U_P2", n,
                       component_field(p, j, &TuComponent::SIGMA_U_P2))
        .add_component("TU_SITE", c + "SIGMA_U", n, component_field(p, j, &TuComponent::SIGMA_U))
        .add_component("TU_SITE", c + "SIGMA_P", n, component_field(p, j, &TuComponent::SIGMA_P))
        .add_component("TU_SITE", c + "SIGMA_T", n, component_field(p, j, &TuComponent::SIGMA_T))
        .add_component("TU_SITE", c + "U_RESULT", n, component_field(p, j, &TuComponent::U_RESULT));
  }
  // This THETA_D belongs to the site itself and is separate from COMPONENT(j)%THETA_D.
  group.add_component("TU_SITE", "GAMMA_P", n, site_field(p, &TuSite::GAMMA_P))
      .add_component("TU_SITE", "THETA_D", n, site_field(p, &TuSite::THETA_D));
  return group;
}

}  // namespace tg::galewsr
