#include "gui/foundation/core/kit/folders.h"
