#include "gui/part/Document.h"
#include "gui/part/Frame.h"
