/*
 * Hands Gale5 the shared thread count; the qualified call avoids recursion.
 */
#include "gale5/parallel.h"

#include "common/run_threads.h"

namespace tg::gale5 {

int run_threads() { return tg::run_threads(); }

}  // namespace tg::gale5
