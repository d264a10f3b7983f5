#include "gui/foundation/core/model/case_record.h"
