// The threads an engine run may use.
#pragma once

namespace tg {

// The environment variable TALVEN_THREADS when it holds a positive number,
// else every core (at least 1).
int run_threads();

}  // namespace tg
