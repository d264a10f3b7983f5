// The background coastline the application loads once at start-up: the GUI
// core's map layer, read from the program's map/ folder in the coastline
// file's units and scaled to degrees by ScaleCoastline.
#pragma once

#include "gui/foundation/core/drawdata/map_layer.h"

namespace tg::shell {

using tg::gui::kNoMapBound;
using tg::gui::MapLayer;
using tg::gui::MapPoint;
using tg::gui::MapPolyline;

// Divides both coordinates of every point by 10000: the coastline file
// stores ten-thousandths.
void ScaleCoastline(MapLayer& layer);

}  // namespace tg::shell
