#include "timeseries/tsb_gumbel/ymax_group.h"

namespace tg::ts {

GroupSpec ymax_group_spec(YmaxParameters& y) {
  GroupSpec g("YMAX_PARAMETER");
  g.add("YMAX_YEAR_NUM", y.YMAX_YEAR_NUM)
      .add("N_NON0_TY", y.N_NON0_TY)
      .add("N_NON0_SW", y.N_NON0_SW)
      .add("AVERAGE_V_TY", y.AVERAGE_V_TY)
      .add("SIGMA_U_TY", y.SIGMA_U_TY)
      .add("THETA_TY", y.THETA_TY)
      .add("AVERAGE_V_SW", y.AVERAGE_V_SW)
      .add("SIGMA_U_SW", y.SIGMA_U_SW)
      .add("THETA_SW", y.THETA_SW)
      .add("T_C", y.T_C)
      .add("T_T", y.T_T)
      .add("T_E", y.T_E)
      .add("R_T", y.R_T)
      .add("R_E", y.R_E);
  return g;
}

}  // namespace tg::ts
