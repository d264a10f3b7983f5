// The design-site record of Gale5 and the per-site data a run prepares from
// it: the roughness table, the direction table and the running roughness.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tg::gale5 {

inline constexpr int kMaxSites = 1000;

// One design site as the control file gives it. The defaults 12.3 and 0.1 are
// single-precision values widened to double, so an omitted key keeps exactly
// 12.300000190734863 and 0.10000000149011612.
struct SITE {
  double HEIGHT = static_cast<double>(12.3f);      // m above ground
  int32_t FLAG_HI = 0;                             // not 0: subtract a zero-plane displacement
  double Z0 = static_cast<double>(0.1f);           // m; start of the roughness iteration
  double SIGMA_SPEED = 1.5;                        // m/s, smallest sigma of the random variation
  double SIGMA_RATIO = static_cast<double>(0.1f);  // sigma as a fraction of the surface wind
  int32_t RATIO_FILE_TYPE = 0;  // 0 ratio text file, 1 design-wind-speed file, else none
  std::string ROUGHNESS_FILE;
  std::string RATIO_FILE;
  std::string OUTPUT_FILE;
};

// Fills the record with the defaults and returns it.
SITE& set_site_defaults(SITE& site);

// Roughness length in m for the wind blowing from compass direction 10*i
// degrees, i = 1..36, stored at index i-1 (index 35 is north, 360 degrees).
using RoughnessTable = std::array<double, 36>;

// The direction table, one array per column: `rows` data rows from the ratio
// source (index 0..rows-1; 16 from every source but a ratio text file that
// closes the circle early), then the closing row (index `rows`) that repeats
// row 1 a full turn later. Directions are compass degrees the wind comes
// from, ascending.
struct DirectionTable {
  static constexpr int kMaxDataRows = 16;
  static constexpr int kRows = kMaxDataRows + 1;  // room for the closing row
  int rows = kMaxDataRows;  // data rows, 2..kMaxDataRows
  std::array<float, kRows> direction{};
  std::array<float, kRows> ratio{};       // speed-up ratio
  std::array<float, kRows> deflection{};  // degrees
  std::array<float, kRows> turbulence{};  // read and echoed, never used
  std::array<float, kRows> gust{};        // gust factor
};

// The table of a site without ratio file: 16 directions 22.5 degrees apart,
// ratio 1, deflection 0, turbulence 0.15, gust factor 1.995; row 17 closed.
DirectionTable default_direction_table();
// The closing row (index `rows`) := row 1 with its direction plus 360.
void close_direction_table(DirectionTable& table);

// What the surface wind model needs of one site for a whole run. The
// roughness iteration carries `z0` from step to step; when the site's run
// ends the caller copies it back into SITE::Z0.
struct SiteModel {
  double height = 0;       // SITE::HEIGHT
  bool displaced = false;  // SITE::FLAG_HI != 0
  double sigma_speed = 0;
  double sigma_ratio = 0;
  double hiII = 0;  // 0.16291689138585766 when displaced, else 0
  double z0 = 0;    // running roughness, starts at SITE::Z0
  RoughnessTable roughness{};
  DirectionTable directions{};
  std::string anomaly_log;  // file that anomaly lines are appended to
  // True when the data rows of `directions` are in non-decreasing order, which
  // lets a lookup count rows instead of bisecting; prepare_site sets it, and
  // whoever changes `directions` afterwards must clear or reset it.
  bool directions_sorted = false;
  // The roughness of a table that holds one positive value in every
  // direction (the lookup then needs no interpolation), else 0.
  double uniform_z0 = 0.0;
  // The displacement and the profile exponent of the last roughness each was
  // taken for: over a uniform stretch of the roughness table a site keeps its
  // roughness from step to step.
  bool d_known = false;
  double d_z0 = 0.0;
  double d = 0.0;
  bool alpha_known = false;
  double alpha_z0 = 0.0;
  double alpha = 0.0;
};

// Builds the model of a site from its record and tables. A site whose height
// minus the largest displacement the table can give is not positive (the
// power-law profile would have no value) stops the run with error stop -1
// (exit 255) naming `site_label`. The roughness table must have passed
// require_positive_roughness (surface_wind.h).
SiteModel prepare_site(const SITE& site, const RoughnessTable& roughness,
                       const DirectionTable& directions, std::string anomaly_log,
                       std::string_view site_label);

}  // namespace tg::gale5
