// Registers the map windows (kinds 1 and 2) with the window registry.
#pragma once

#include "gui/talvengale/views/ViewServices.h"
#include "gui/talvengale/views/map/CMapDoc.h"

namespace tg::docview {
class ViewRegistry;
}  // namespace tg::docview

namespace tg::views {

// The best-track map (kind 1) and the zone map (kind 2), each on its own
// CMapDoc per case, shown by a CMapView in a CMapFrame.
void RegisterMapViews(tg::docview::ViewRegistry& registry, const ViewServices& services,
                      const MapSources& sources);

}  // namespace tg::views
