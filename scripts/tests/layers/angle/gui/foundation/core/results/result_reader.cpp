#include <gui/foundation/core/drawdata/drawing_data.h>
