#include "gui/foundation/core/kit/paths.h"
