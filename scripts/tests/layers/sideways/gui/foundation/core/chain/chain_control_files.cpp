#include "gale5/input_checks.h"
