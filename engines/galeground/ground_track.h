// The best track of one listed typhoon as GaleGround uses it: at most
// kMaxGroundPoints points, converted to SI units and radians.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tg::galeground {

inline constexpr std::size_t kMaxGroundPoints = 10000;

struct GroundPoint {
  int16_t month = 0;
  int16_t day = 0;
  float hour = 0;
  double lat = 0;      // radians
  double lon = 0;      // radians
  double pc = 0;       // central pressure (hPa)
  double dp = -1;      // pressure depth (Pa); <= 0 not given
  double rm = -1;      // radius of maximum wind (m); <= 0 not given
  double c = 0;        // translation speed (m/s)
  double heading = 0;  // direction of motion (radians, counterclockwise from east)
};

// Reads the track file (its path from the shared track-path choice) and
// converts its first kMaxGroundPoints points. A missing file is error stop 1;
// a damaged track of either form is error stop 2 (the shared reader's): no
// typhoon drops silently out of the maxima.
std::vector<GroundPoint> read_ground_track(const std::string& path);

}  // namespace tg::galeground
