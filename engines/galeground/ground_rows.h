// The lines of GaleGround's result files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "galeground/ground_track.h"

namespace tg::galeground {

// Header lines.
std::string z1log_columns();
inline constexpr const char* kAnmaxTitle =
    "output from vground5--annual maximum wind speed (gradient and ground)";
std::string anmax_columns();
std::string tymax_columns();
inline constexpr const char* kDirOutTitle =
    "yy(j),yyid(j),i,ug,ugdir*r2d,us,usdir*r2d,usn,usdirn*r2d";
inline constexpr const char* kAllTyphoonTitle =
    "number,yyid,i,m,d,h,cn(i),ce(i),Us,THETAs,Ug,THETAg,zgy,pc,Distance,Rm,c,dir,Usn,Usdirn,Time";
// The per-typhoon file's header (80 characters).
inline constexpr const char* kTyphoonFileTitle =
    "i,m,d,h,cn(i),ce(i),Us,THETAs,Ug,THETAg,zgy,pc,Distance,Rm,c,dir,Usn,Usdirn,Time";

// A speed maximum and the direction (degrees) of the point that gave it.
struct DirectedMax {
  double speed = 0;
  double dir = 0;
  // A later value wins a tie.
  void offer(double s, double d) {
    if (s >= speed) {
      speed = s;
      dir = d;
    }
  }
};

struct YearMax {
  DirectedMax ug, us;
  double usn = 0;
};

// One row of anmax_<sid>.txt: the last two digits of the year, then the
// maxima.
std::string anmax_row(int32_t year, const YearMax& m);
std::string tymax_row(const std::string& yyid, const DirectedMax& ug, const DirectedMax& us);

// The winds of one valid point, directions in degrees.
struct PointWind {
  double ug = 0, ug_dir = 0;
  double us = 0, us_dir = 0;
  double usn = 0, usn_dir = 0;
  double zgy = 0;
  double distance = 0;  // m
};

std::string dir_out_row(int32_t year_index, const std::string& yyid, const PointWind& w);

// The fifteen values and the time text shared by the point rows of
// <sid>_all_typhoon.txt and <sid>_<yyid>.txt (after their leading integers).
std::string point_fields(const GroundPoint& p, const PointWind& w, const std::string& time);
std::string all_typhoon_row(int32_t ordinal, int32_t id, int32_t index, const GroundPoint& p,
                            const PointWind& w, const std::string& time);
std::string typhoon_file_row(int32_t index, const GroundPoint& p, const PointWind& w,
                             const std::string& time);

// The 11-character time text "MM/DD HH:mm" of a point. The minutes come from
// the first decimal of the hour; a decimal above 8 keeps `minutes`, the text
// of the previous point, which the call updates.
std::string time_text(const GroundPoint& p, std::string& minutes);

// The year rows of anmax_<sid>.txt. Years before `fitting_year_begin` write
// nothing until the first row is written; after it, every gap year gets a
// row of zeros. Years must be closed in increasing order.
class AnnualRows {
 public:
  explicit AnnualRows(int32_t fitting_year_begin) : begin_(fitting_year_begin) {}
  // The rows that closing `year` with maxima `m` adds.
  std::vector<std::string> close_year(int32_t year, const YearMax& m);

 private:
  int32_t begin_;
  std::optional<int32_t> last_written_;
};

}  // namespace tg::galeground
