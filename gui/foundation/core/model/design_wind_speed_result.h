// DesignWindSpeedResult: the per-direction wind characteristics of one design
// site, as a design-wind-speed result file (.tpk) or a speed-up ratio file
// gives them. Plain values: copying copies every field and every row. The
// file routines are in design_wind_speed_file.h and speed_up_ratio_file.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tg::gui {

// The value of a field that no file has given.
inline constexpr double kMissingValue = -99999.99;

// The header of one site in a result file; unnamed fields carry what a file
// held and have no meaning here.
struct DesignWsSiteInfo {
  int32_t treeItem = 0;  // the site's node in the create dialog's tree
  std::string label;     // the site's label
  int32_t unnamedInt1 = 0;
  std::string unnamedText1;
  double longitudeDms[3] = {0.0, 0.0, 0.0};  // degrees, minutes, seconds
  double latitudeDms[3] = {0.0, 0.0, 0.0};
  double unnamedReal1 = kMissingValue;
  double unnamedReal2 = kMissingValue;
  int32_t unnamedInt2 = -1;
  bool unnamedFlag = true;
  double height = 0.0;  // m
  double unnamedReal3 = 0.0;
  int32_t unnamedInt3 = 0;
  double unnamedReal4 = 0.0;
  double unnamedReal5 = 1.0;
  int32_t unnamedInts[5] = {0, 0, 0, 0, 0};
  int32_t unnamedInt4 = 2;
};

// One wind direction: the 26 columns of the file's table in their order.
// WINDDIR, Tilt and yaw in degrees; Etv the speed-up ratio.
struct DesignWsRow {
  double WINDDIR = kMissingValue;
  double Z = kMissingValue;
  double alpha = kMissingValue;
  int32_t ClassP = 0;
  double KD = kMissingValue;
  double DesignWS = kMissingValue;
  double V0 = kMissingValue;
  double Epv = kMissingValue;
  double Etv = kMissingValue;
  double u_u = kMissingValue;  // "u/u"
  double v_u = kMissingValue;  // "v/u"
  double w_v = kMissingValue;  // "w/v"
  double Uh1 = kMissingValue;
  double Uh2 = kMissingValue;
  double Uh3 = kMissingValue;
  double Tilt = kMissingValue;
  double yaw = kMissingValue;
  double Ih1 = kMissingValue;
  double Ih2 = kMissingValue;
  double Ih3 = kMissingValue;
  double Ip = kMissingValue;
  double Ets = kMissingValue;
  double Eti = kMissingValue;
  double Sigu = kMissingValue;
  double Sigv = kMissingValue;
  double Sigw = kMissingValue;
};

struct DesignWindSpeedResult {
  std::string description;  // not read or written by the file routines
  std::string ver;          // the version text as read (the comment)
  DesignWsSiteInfo site;
  double elevation = kMissingValue;  // m
  int32_t guideline = 0;
  std::vector<DesignWsRow> rows;  // one per wind direction, in file order
};

}  // namespace tg::gui
