#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/kit/paths.h"
