// Checks a Gale5 run makes before it writes anything: the control values the
// driver's formulas need, the names of the sites' result files, and every
// site's input files. A run that fails here leaves the files of an earlier run
// as they were.
#pragma once

#include "gale5/part5_parameters.h"
#include "windfield/site_limits.h"

namespace tg::gale5 {

// Limits of the control values, shared with GaleGround and the desktop side
// (windfield/site_limits.h).
using windfield::kMaxDsmax;
using windfield::kMaxHeight;
using windfield::kMaxSigmaRatio;
using windfield::kMaxSigmaSpeed;

// Limits of a simulated typhoon as step1 and the time-history file give it.
// A pressure depth above 1000 hPa would leave no pressure at the centre, and a
// translation speed above 1000 km/h no typhoon; either would carry the wind
// out of the result fields.
// A radius of maximum wind above half the Earth's circumference has no
// meaning on the globe.
inline constexpr float kMaxDp = 1000.0f;     // hPa
inline constexpr float kMaxSpeed = 1000.0f;  // km/h
inline constexpr float kMaxRm = 20000.0f;    // km

// SIMU_YEAR of at least 1; when step1 runs, 0 < DSMAX <= kMaxDsmax; for the
// sites 1..N_SITE: 0 < HEIGHT < kMaxHeight, 0 < Z0 < kMaxRoughness,
// 0 <= SIGMA_SPEED < kMaxSigmaSpeed, 0 <= SIGMA_RATIO <= kMaxSigmaRatio, and
// no blank ROUGHNESS_FILE, OUTPUT_FILE or (RATIO_FILE_TYPE 0 or 1)
// RATIO_FILE. A value outside: a console line naming the key and the value,
// then error stop 2 naming the control file.
void check_driver_values(const Gale5Run& run);

// Refuses a site's result file (OUTPUT_FILE and its _ymxV and _tymxV forms)
// that is a folder, the control file, an input of the run (a station-history
// file, the typhoon counts, the simulated parameter files, the time-history
// file, any site's roughness or ratio file) or a result file of another site:
// a console line naming the key and what the file is, then error stop 2
// naming the control file. Names are compared as resolved paths, found
// without regard to ASCII case as the engines find their inputs. A result
// file whose folder is missing or that cannot be written: error stop 1
// naming it.
void check_output_names(const Gale5Run& run);

// Reads every site's roughness and direction tables and builds its model as
// the site run will, and finds the station (on the globe) when there are
// sites or step1 runs: the first failure is its error stop (code 1 for a
// missing file, 2 for a bad one).
void check_site_inputs(const Gale5Run& run);

}  // namespace tg::gale5
