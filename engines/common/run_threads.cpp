/*
 * Works out the thread count afresh on each call, keeping nothing.
 */
#include "common/run_threads.h"

#include <cstdint>
#include <cstdlib>
#include <thread>

#include "common/free_format.h"

namespace tg {

int run_threads() {
  if (const char* env = std::getenv("TALVEN_THREADS")) {
    int32_t n = 0;
    // A value such as 0 or -2 falls through to the core count.
    if (parse_int32(env, n) && n > 0) return n;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency() gives 0 when the count is unknown.
  return cores > 0 ? static_cast<int>(cores) : 1;
}

}  // namespace tg
