/*
 * Scales a loaded layer in place, so run it once: 1395000 becomes 139.5.
 */
#include "gui/talvengale/shell/core/map_layer.h"

namespace tg::shell {

void ScaleCoastline(MapLayer& layer) {
  for (auto& line : layer.polylines) {
    for (auto& p : line.points) {
      p.x /= 10000.0;
      p.y /= 10000.0;
    }
  }
}

}  // namespace tg::shell
