#include "gui/part/Frame.h"
