// One time step as every site takes it: the gradient wind at the station,
// the step's keys in the maxima tables and the typhoon number of its row.
// The time-history loader turns each record into one (load_time_history_as).
#pragma once

#include <cstdint>

#include "gale5/surface_wind.h"

namespace tg::gale5 {

// Only what the sites read: a run holds one per step of every typhoon, so
// it is kept to a cache line (the pages of the array are cleared and read by
// the hundred megabytes). The loader's tables bound number and typhoon.
struct StationStep {
  StepShare grad;
  double gdir = 0;          // compass degrees of grad.g, stored with the gradient maxima
  int32_t year = 0;         // 1..SIMU_YEAR
  int32_t number : 24 = 0;  // typhoon number printed in the step row, -9999..99999
  int32_t typhoon : 8 = 0;  // typhoon number that keys the per-typhoon maxima, 1..100
};
static_assert(sizeof(StationStep) == 64);

}  // namespace tg::gale5
