// Placeholder until the step is built; it stops the run.
#include "error_stop.h"
#include "steps.h"

namespace tg::gale3 {

void run_eigenv(const Gale3Run&) { error_stop(kErrorInternal, 0, "run_eigenv not built"); }

}  // namespace tg::gale3
