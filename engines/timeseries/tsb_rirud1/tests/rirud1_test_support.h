// Fixtures of the TSB_Rirud1 tests: a closest-approach time table with a
// repeat, an out-of-order block and a 0.0 hour, two short observation years,
// and the control file as BlendDesk1 writes it.
#pragma once

#include <string>

#include "common/testkit/testkit.h"

namespace rirud1_test {

// Times: 2001-09-11 14:30, 14:40, 24:00 (written 0.0 of the 12th), 14:40
// again, then the block 2001-08-01 12:00 and 12:10 out of order, then
// 2003-07-07 06:00. 7 lines in 2 runs of years.
inline const char* kTable =
    "01, 9,11,14.5,    950.00,    100.00,\n"
    "01, 9,11,14.7,    951.00,    110.00,\n"
    "01, 9,12, 0.0,    952.00,    120.00,\n"
    "01, 9,11,14.7,    951.00,    110.00,\n"
    "01, 8, 1,12.0,    990.00,    300.00,\n"
    "01, 8, 1,12.2,    990.00,    290.00,\n"
    "03, 7, 7, 6.0,    970.00,    200.00,\n";

// Fields: year, month, day, hour, minute, direction, speed, flag.
inline const char* kObs2001 =
    "# AMeDAS 10-minute series\n"
    "   #  year,month,day,hour,minute,direction,speed,flag\n"
    "\n"
    "2001,1,1,0,10,90.0,5.0,ok\n"
    "2001,1,1,0,20,888.0,888.0,ok\n"
    "2001,8,1,12,0,200.0,15.5,ok\n"
    "2001,8,1,12,10,210.0,16.0,ok\n"
    "2001,8,1,12,20,220.0,40.0,ok\n"
    "2001,9,11,14,30,120.0,25.3,ok\n"
    "2001,9,11,14,40,400.0,30.0,ok\n"
    "2001,9,11,14,50,130.0,999.0,ok\n"
    "2001,9,11,24,0,135.0,22.0,ok\n"
    "2001,12,31,24,0,300.0,18.2,ok\n"
    "2000,12,31,24,0,10.0,50.0,ok\n";

// A year without typhoon records; reading ends at the first year after the
// period, before a line that is not data.
inline const char* kObs2002 =
    "# one header line\r\n"
    "2002,1,1,0,10,350.0,12.0\r\n"
    "2002,6,1,10,0,10.0,14.0\r\n"
    "2002,12,31,24,0,180.0,14.0\r\n"
    "2003,1,1,0,10,0.0,3.0\r\n"
    "not, a, data, line\r\n";

// Expected rows, derived by hand from the rules: a record is TC when its time
// is a table time; rows are I4 then ", " I2 x4 and ", " F6.1 x2.
inline const char* kTc2001 =
    "2001,  8,  1, 12,  0,  200.0,   15.5\n"
    "2001,  8,  1, 12, 10,  210.0,   16.0\n"
    "2001,  9, 11, 14, 30,  120.0,   25.3\n"
    "2001,  9, 11, 14, 40,  400.0,   30.0\n"
    "2001,  9, 11, 24,  0,  135.0,   22.0\n";
inline const char* kEc2001 =
    "2001,  1,  1,  0, 10,   90.0,    5.0\n"
    "2001,  1,  1,  0, 20,  888.0,  888.0\n"
    "2001,  8,  1, 12, 20,  220.0,   40.0\n"
    "2001,  9, 11, 14, 50,  130.0,  999.0\n"
    "2001, 12, 31, 24,  0,  300.0,   18.2\n";
inline const char* kEc2002 =
    "2002,  1,  1,  0, 10,  350.0,   12.0\n"
    "2002,  6,  1, 10,  0,   10.0,   14.0\n"
    "2002, 12, 31, 24,  0,  180.0,   14.0\n";

// ymax.dat of the two years. TC maxima: 25.3 at 2001-09-11 14:30 (30.0 has
// direction 400); none in 2002. EC: 40.0 (2001-08-01 12:20), 14.0 (the
// earlier of two). Statistics: TC n 1, mean 25.3f = 25.2999992, deviation 0,
// direction 120; EC n 2, mean 27, deviation 13, direction of the vector sum
// of 220 and 10 degrees = 295; T_C = 2 x 525600, T_T = 70, R_T = 70/1051200
// in single precision (Python, struct 'f' rounding: 0.0000666, 0.9999334).
inline const char* kYmax =
    "&ymax_data\n"
    "!ymax_year_num =   2\n"
    "!typhoon,,,,,,, seasonal,,,,,,\n"
    "! ye, mo, da, ho, mi,     wd,     ws,   ye, mo, da, ho, mi,     wd,     ws\n"
    "2001,  9, 11, 14, 30,  120.0,   25.3, 2001,  8,  1, 12, 20,  220.0,   40.0\n"
    "2002,  0,  0,  0,  0,    0.0,    0.0, 2002,  6,  1, 10,  0,   10.0,   14.0\n"
    "/\n"
    "\n"
    "&ymax_parameter\n"
    "ymax_year_num =            2\n"
    "\n"
    "N_non0_ty =            1\n"
    "average_v_ty =      25.2999992\n"
    "sigma_u_ty =       0.0000000\n"
    "theta_ty =     120.0000000\n"
    "\n"
    "N_non0_sw =            2\n"
    "average_v_sw =      27.0000000\n"
    "sigma_u_sw =      13.0000000\n"
    "theta_sw =     295.0000000\n"
    "\n"
    "T_C =      1051200\n"
    "T_T =           70\n"
    "T_E =      1051130\n"
    "R_T =       0.0000666\n"
    "R_E =       0.9999334\n"
    "/\n";

// The control file as BlendDesk1 writes it: code page 932 comments, CR LF,
// mixed-case keys, no comma after texts, Windows separators.
inline std::string blenddesk_control(const std::string& description, const std::string& files_block,
                                     int count, const std::string& output_folder,
                                     const std::string& rsim = "rsim_time101.txt",
                                     int period_s = 2001, int period_e = 2002) {
  return "! Divide the wind velocity according to the origin\r\n"
         "&nml_TSB_Rirud1\r\n"
         "Description = '" +
         description +
         "'\r\n"
         "\r\n"
         "AMeDAS_TS_num = " +
         std::to_string(count) + "\t! Max.5000\r\n" + files_block +
         "\r\n"
         "rsim_file = '" +
         rsim +
         "'\t! "
         "\x91\xe4\x95\x97\x94\xbb\x92\xe8\x8f\xf0\x8c\x8f\x83\x74\x83\x40\x83\x43\x83\x8b"
         "(rsim_timeXXX.txt)\r\n"
         "\r\n"
         "col_ws = 7,\t! \x95\x97\x91\xac\x97\xf1\x82\xcc\x8e\x77\x92\xe8\r\n"
         "col_wd = 6,\t! \x95\x97\x8c\xfc\x97\xf1\x82\xcc\x8e\x77\x92\xe8\r\n"
         "\r\n"
         "Period_S = " +
         std::to_string(period_s) +
         ",\r\n"
         "Period_E = " +
         std::to_string(period_e) +
         ",\r\n"
         "\r\n"
         "output_folder = '" +
         output_folder +
         "'\t! "
         "\x8c\x8b\x89\xca\x83\x74\x83\x48\x83\x8b\x83\x5f\x81\x5b\r\n"
         "/\r\n";
}

// The two-year fixture in `folder` (ending in '/'): obs\2001.csv,
// obs\2002.csv and rsim_time101.txt; returns the files block of the control.
inline std::string write_two_years(const std::string& folder) {
  tg::testing::write_file(folder + "obs/2001.csv", kObs2001);
  tg::testing::write_file(folder + "obs/2002.csv", kObs2002);
  tg::testing::write_file(folder + "rsim_time101.txt", kTable);
  return "AMeDAS_TS_file(1) = 'obs\\2001.csv'\r\n"
         "AMeDAS_TS_file(2) = 'obs\\2002.csv'\r\n";
}

}  // namespace rirud1_test
