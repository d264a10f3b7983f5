/*
 * Pairs each key of the control group NML_TSB_WCD with its WcdParameters member; ranges and the
 * negative _TC and _EC fallbacks are left to run_wcd.
 */
#include "timeseries/tsb_wcd/wcd_parameters.h"

namespace tg::wcd {

GroupSpec wcd_group_spec(WcdParameters& p) {
  GroupSpec g("NML_TSB_WCD");
  // wcd_run.cpp spells these keys again in its error stops, so a key renamed here must change
  // there too.
  g.add("DESCRIPTION", p.DESCRIPTION)
      .add("DATA_KIND", p.DATA_KIND)
      .add("TC_FILE", p.TC_FILE)
      .add("EC_FILE", p.EC_FILE)
      .add("SIMU_YEAR", p.SIMU_YEAR)
      .add("HEADER_ROW_NUM", p.HEADER_ROW_NUM)
      .add("WS_COLUMN", p.WS_COLUMN)
      .add("WS_CLASS_NUM", p.WS_CLASS_NUM)
      .add("WS_CLASS_WIDTH", p.WS_CLASS_WIDTH)
      .add("HEADER_ROW_NUM_TC", p.HEADER_ROW_NUM_TC)
      .add("HEADER_ROW_NUM_EC", p.HEADER_ROW_NUM_EC)
      .add("WS_COLUMN_TC", p.WS_COLUMN_TC)
      .add("WS_COLUMN_EC", p.WS_COLUMN_EC)
      .add("OUTPUT_FOLDER", p.OUTPUT_FOLDER);
  return g;
}

}  // namespace tg::wcd
