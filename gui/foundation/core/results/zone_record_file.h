// The zone-record file #SiteData/view-map.dat of a case: a grid of terrain
// samples in metres round a centre, a reference line and further lines, read
// for the zone map and the design-site map.
//
// The file is text. A line that begins with '#' and holds one of the marker
// words CASEFILE_INFO_BEGIN/END, TALVEN_ZONE_RECORD_BEGIN/END,
// TALVEN_LINE_DATA_BEGIN/END, REFERENCE_CITE or NEW_LINE (case-sensitive,
// anywhere in the line, the first in that order wins) switches the section or
// the line mode; every other non-blank line is data of the current section:
//   - case information: "# cent_lat = d m s" and "# cent_lon = d m s" (keys
//     without regard to case; minutes and seconds optional);
//   - zone record: a header "POINTS <count>, ROWS <rows>" (the last word of
//     the first and of the second comma-separated part), then one line
//     "x y value extra" per sample, row after row;
//   - line data: after REFERENCE_CITE a count line and that many "x y" lines
//     of the reference line; after each NEW_LINE a count line and the points
//     of one more line.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/read_notes.h"
#include "gui/foundation/core/model/zone_grid.h"

namespace tg::gui {

class UiService;

struct ZoneMapData {
  std::vector<ZonePointSet> grid;  // rows of the zone record
  ZoneBounds grid_bounds;          // over every grid sample read
  // Its x and y extremes cover the reference line and every other line.
  ZonePointSet reference_line;
  std::vector<ZonePointSet> lines;  // their own bounds stay 0
  double cent_lat = 0.0;            // degrees
  double cent_lon = 0.0;            // degrees
};

// Reads `path` into `data` (reset to a default ZoneMapData first). False when
// the file cannot be opened: then `ui`, when given, shows "A file does not
// open.\n[<path>]" and `data` is left as it was. Every other oddity is read
// leniently: unknown lines are ignored, numbers that do not parse count as 0,
// samples beyond the declared rows are ignored, and a declared count sizes no
// more than the non-blank lines left in the file can fill (a grid of rows ×
// count keeps at most ceil(lines left / count) rows; a merely short block keeps
// zeros in the samples no line reached; each cut leaves a note). A grid
// header with a count of 0 or less declares no rows.
bool ReadZoneRecordFile(const std::string& path, ZoneMapData& data, UiService* ui = nullptr,
                        ReadNotes* notes = nullptr);

// Releases the grid rows, the reference line's points and the lines; bounds
// and centre keep their values.
void ClearZoneMapData(ZoneMapData& data);
// destination := source, every field, deeply.
inline void CopyZoneMapData(ZoneMapData& destination, const ZoneMapData& source) {
  destination = source;
}

}  // namespace tg::gui
