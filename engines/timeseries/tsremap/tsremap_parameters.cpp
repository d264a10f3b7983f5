/*
 * Ties the keys of the control group GENERAL to the fields of one TsRemapParameters and works out
 * from them how many header lines a run copies. The group writes into that struct, so the struct
 * must outlive it, and header_lines gives a useful answer only once the group has been read.
 */
#include "timeseries/tsremap/tsremap_parameters.h"

#include <algorithm>

namespace tg::tsremap {

int32_t TsRemapParameters::header_lines() const {
  if (!ISEXTRACTHEADER) return 0;
  int32_t n = ROW_FIRST - 1;
  // A ROW_HEADER at or beyond ROW_FIRST is ignored, so that no data line is copied as a header.
  if (ISSPECIFIEDHEADER && ROW_HEADER < ROW_FIRST) n = ROW_HEADER;
  return std::max(n, 0);
}

GroupSpec tsremap_group_spec(TsRemapParameters& p) {
  GroupSpec g("GENERAL");
  g.add("TIMESERIES_FILE_NUM", p.TIMESERIES_FILE_NUM)
      .add("WINDSPEED_RATIO_FILE", p.WINDSPEED_RATIO_FILE)
      .add("DESCRIPTION", p.DESCRIPTION)
      .add("OUTPUT_FOLDER", p.OUTPUT_FOLDER)
      .add("OUTPUT_FILE_HEADER", p.OUTPUT_FILE_HEADER)
      .add("OUTPUT_FILE_FOOTER", p.OUTPUT_FILE_FOOTER)
      .add("TIMESERIES_FILE_KIND", p.TIMESERIES_FILE_KIND)
      .add("ROW_FIRST", p.ROW_FIRST)
      .add("ROW_LAST", p.ROW_LAST)
      .add("READ_TO_END", p.READ_TO_END)
      .add("ROW_HEADER", p.ROW_HEADER)
      .add("ISEXTRACTHEADER", p.ISEXTRACTHEADER)
      .add("ISSPECIFIEDHEADER", p.ISSPECIFIEDHEADER)
      .add("COL_WS", p.COL_WS)
      .add("COL_WD", p.COL_WD)
      .add("INTERPOLATION_WD", p.INTERPOLATION_WD)
      .add("VALID_WS_UPPER", p.VALID_WS_UPPER)
      .add("VALID_WS_LOWER", p.VALID_WS_LOWER)
      .add("VALID_WD_UPPER", p.VALID_WD_UPPER)
      .add("VALID_WD_LOWER", p.VALID_WD_LOWER)
      .add("IS_PAUSE", p.IS_PAUSE);
  // Asking for a target creates its map entry, so run_tsremap must treat both a missing and a
  // blank name as not given.
  g.add_array("TIMESERIES_FILE", std::size_t(kMaxSeriesFiles),
              [&p](std::size_t i) -> FreeTarget { return &p.TIMESERIES_FILE[i]; });
  return g;
}

}  // namespace tg::tsremap
