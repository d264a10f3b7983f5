// The control file of the wind-field dump (WindTraceField.tvi) and the grid of
// a case's dump settings.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/roughness_table.h"

namespace tg::gui {

inline constexpr const char* kWindTraceControlName = "WindTraceField.tvi";

// The most grid points a dump grid may hold.
inline constexpr long long kMaxDumpGridPoints = 1000000;

// Puts the first two corners of `frame` in order (south-west, north-east, by
// swapping latitudes and longitudes separately), gives each its degree,
// minute and second split and its plane coordinates (m) against the origin
// (latitude, longitude in degrees) on ellipsoid 2, unrotated, and, when d_lat
// and d_lon are not the no-data value -99999999.99, the steps in units of
// 60^-StepUnitPower degrees. A frame with fewer than two corners is left as
// it is.
void ComputeDumpGrid(CoordinateFrame& frame, double originLatitude, double originLongitude);

// Writes WindTraceField.tvi: &General (station folder, station, date of the
// station data), &settings (the closest-approach list, track-file template in
// the case's track folder, dump file templates, the speed-up flag and first
// site's ratio file, the grid, height, Z0 and sigmas) and &typhoon_id_list
// with the target typhoons numbered 1, 2, ... in list order. Refused (code
// 2): a station_id other than 101, a Z0 not finite, not above 0 or written
// as 0.0, a grid without two corners.
bool WriteWindTraceControl(const CaseSettings& c, const std::string& path, ErrorSlot error = nullptr);

// Reads station_id and the date of the station data (&General), the grid
// (&settings: corners, steps; a step not above 0 becomes 1.0), height, Z0
// (with the first class of `table` holding exactly that Z0) and the two sigmas
// into the case, then fills DumpGridPoints row by row (latitude outer) with
// CountLat = RoundToInt((ne - sw) / d_lat) + 1 rows, likewise columns. Absent
// keys leave their members (the grid starts from a new frame). Read by the
// checked reader: false when the file cannot be opened (code 1) or breaks
// the reading rule (code 2 naming the line: empty or cut, a value that is
// not a number of its type or not finite, height outside 0 to below 1000 m,
// z0sea10m outside above 0 to below 100 m); or, with every other value read
// and no grid points, when the grid would exceed kMaxDumpGridPoints (code 2).
bool ReadWindTraceControl(const std::string& path, CaseData& c,
                          const std::vector<RoughnessClass>& table, ErrorSlot error = nullptr);

}  // namespace tg::gui
