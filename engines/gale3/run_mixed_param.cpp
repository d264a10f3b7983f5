// Placeholder until the step is built; it stops the run.
#include "error_stop.h"
#include "steps.h"

namespace tg::gale3 {

void run_mixed_param(const Gale3Run&) { error_stop(kErrorInternal, 0, "run_mixed_param not built"); }

}  // namespace tg::gale3
