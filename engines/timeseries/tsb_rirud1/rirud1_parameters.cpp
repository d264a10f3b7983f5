#include "timeseries/tsb_rirud1/rirud1_parameters.h"

#include <limits>

namespace tg::rirud1 {

std::string Rirud1Parameters::observation_file(std::size_t i) const {
  const auto it = AMEDAS_TS_FILE.find(i);
  return it == AMEDAS_TS_FILE.end() ? std::string() : it->second;
}

GroupSpec rirud1_group_spec(Rirud1Parameters& p) {
  GroupSpec g("NML_TSB_RIRUD1");
  g.add("DESCRIPTION", p.DESCRIPTION)
      .add("AMEDAS_TS_NUM", p.AMEDAS_TS_NUM)
      .add("RSIM_FILE", p.RSIM_FILE)
      .add("COL_WS", p.COL_WS)
      .add("COL_WD", p.COL_WD)
      .add("PERIOD_S", p.PERIOD_S)
      .add("PERIOD_E", p.PERIOD_E)
      .add("OUTPUT_FOLDER", p.OUTPUT_FOLDER);
  // The files are kept by index, so a large index costs one entry, not an
  // array up to it.
  g.add_array("AMEDAS_TS_FILE", std::size_t(std::numeric_limits<int32_t>::max()),
              [&p](std::size_t i) -> FreeTarget { return &p.AMEDAS_TS_FILE[i]; });
  return g;
}

}  // namespace tg::rirud1
