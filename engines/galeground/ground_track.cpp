/*
 * Turns one track file into the points the wind model takes: the shared reader fills a Track, then
 * the kept points are copied field by field with their units converted.
 */
#include "galeground/ground_track.h"

#include <algorithm>

#include "common/track_file.h"

namespace tg::galeground {

std::vector<GroundPoint> read_ground_track(const std::string& path) {
  Track track;
  read_track(path, track);
  constexpr double kDegToRad = kTrackPi / 180.0;
  std::vector<GroundPoint> points(std::min(track.points.size(), kMaxGroundPoints));
  for (std::size_t k = 0; k < points.size(); ++k) {
    const TrackPoint& t = track.points[k];
    GroundPoint& p = points[k];
    // Database units to those of the wind model.
    p.month = int16_t(t.mm);
    p.day = int16_t(t.dd);
    p.hour = float(t.hh);
    p.lat = t.cn;  // radians already
    p.lon = t.ce;
    p.pc = t.pc;
    // Scaling keeps the sign, so a depth of 0 or less still reads as not given.
    p.dp = t.dp * 100.0;
    p.rm = t.rm * 1000.0;
    p.c = t.cc / 3.6;
    p.heading = t.dir * kDegToRad;
  }
  return points;
}

}  // namespace tg::galeground
