// Placeholder until the step is built; it stops the run.
#include "error_stop.h"
#include "steps.h"

namespace tg::gale3 {

void MakefileX1X2(const Gale3Run&) { error_stop(kErrorInternal, 0, "MakefileX1X2 not built"); }

}  // namespace tg::gale3
