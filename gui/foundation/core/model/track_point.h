// The point record that best tracks, closest-approach lists, the case model
// and the maps share; the readers of its files live with the result files.
#pragma once

namespace tg::gui {

// One point of a best track, or one row of a closest-approach list. Every
// field is 0 before a reader fills it.
struct TrackPoint {
  int id = 0;  // yyid: two-digit year × 100 + typhoon number (0 for a track point)
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  double latitude = 0.0;   // cn, degrees
  double longitude = 0.0;  // ce, degrees
  double x = 0.0;          // m east of the case's base site, set by the map
  double y = 0.0;          // m north of the case's base site, set by the map
  double pc = 0.0;         // central pressure, hPa
  // A closest-approach row: dp (hPa), rm (km), cc (km/h), dir (degrees),
  // dx_min (km), ddp, drm, dcc; a track point: the file's further columns.
  double value[8] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};

  double dp() const { return value[0]; }
  double rm() const { return value[1]; }
};

}  // namespace tg::gui
