// The direction routines of the site wind model: roughness by wind direction
// and the capped table search; the gradient wind itself comes from the shared
// wind-field library. No state: safe to call from several threads. Output
// only on a fault: interp_sector36's warning for a negative roughness.
#pragma once

#include <span>

#include "gale5/site.h"
#include "windfield/gradient_wind.h"

namespace tg::gale5 {

using windfield::cal_ug;
using windfield::cal_ug_nochk;
using windfield::compass_from_math;
using windfield::GradientWind;
using windfield::kAirDensity;
using windfield::kMinDistance;
using windfield::kPi;
using windfield::Stability;
using windfield::wrap_symmetric;

// Roughness at a wind direction by linear interpolation between the 10-degree
// sectors of the table. `direction` is a math angle in degrees on entry and
// its compass form on return. A negative result prints "z12 < 0 !!!" and the
// sector line and is returned unchanged (tables checked at reading cannot
// give one).
double interp_sector36(double& direction, const RoughnessTable& table);

// Bisection in n ascending or descending values (table[0..n-1] are rows
// 1..n): the 1-based lower row of the pair that brackets x; 1 when x equals
// row 1, n-1 when x equals row n, otherwise capped at 16. 0 means x lies
// before row 1 of an ascending table.
int locate_capped(std::span<const float> table, float x);

}  // namespace tg::gale5
