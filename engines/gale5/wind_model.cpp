// Roughness by wind direction and the capped table search of the site wind model.
#include "gale5/wind_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/console.h"

namespace tg::gale5 {

double interp_sector36(double& direction, const RoughnessTable& table) {
  direction = compass_from_math(direction);
  const double d = direction;
  // Sector k covers 10k..10(k+1) degrees; k = 36 stands for north, 0..10.
  // A compass value outside [0, 360) (360 itself by rounding, or an angle that
  // was not wrapped) is taken whole turns back, so the lookup stays within
  // the table.
  double dl = d;
  if (!(d >= 0.0 && d < 360.0)) {
    dl = std::fmod(d, 360.0);
    if (dl < 0.0) dl += 360.0;
    if (dl >= 360.0) dl = 0.0;
  }
  int k = 36;
  if (dl > 10.0) {
    k = static_cast<int>(dl / 10.0);
    if (10.0 * (k + 1) <= dl) ++k;
    if (10.0 * k > dl) --k;
    k = std::clamp(k, 1, 35);
  }
  double z0;
  if (k == 36) {
    z0 = table[35] + (table[0] - table[35]) * dl / 10.0;
  } else {
    z0 = table[k - 1] + (table[k] - table[k - 1]) * (dl - 10.0 * k) / 10.0;
  }
  if (z0 < 0) {
    console(FreeLine() << "z12 < 0 !!!");
    console(FreeLine() << int32_t{k} << table[k - 1] << z0);
  }
  return z0;
}

int locate_capped(std::span<const float> table, float x) {
  const int n = static_cast<int>(table.size());
  if (n == 0) return 0;
  int lo = 0;
  int hi = n + 1;
  const bool ascending = table[n - 1] >= table[0];
  while (hi - lo > 1) {
    const int m = (lo + hi) / 2;
    if ((x >= table[m - 1]) == ascending) {
      lo = m;
    } else {
      hi = m;
    }
  }
  if (x == table[0]) return 1;
  if (x == table[n - 1]) return n - 1;
  return std::min(lo, 16);
}

}  // namespace tg::gale5
