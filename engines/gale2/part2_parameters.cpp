#include "gale2/part2_parameters.h"

namespace tg::gale2 {

GroupSpec part2_group_spec(Part2Parameters& p) {
  GroupSpec spec("PART2_PARAMETERS");
  spec.add("RSIM", p.RSIM)
      .add("PC0", p.PC0)
      .add("DB_PERIOD_FLAG", p.DB_PERIOD_FLAG)
      .add("DB_PERIOD_BEGIN", p.DB_PERIOD_BEGIN)
      .add("DB_PERIOD_END", p.DB_PERIOD_END)
      .add("IS_COMPACT", p.IS_COMPACT);
  return spec;
}

}  // namespace tg::gale2
