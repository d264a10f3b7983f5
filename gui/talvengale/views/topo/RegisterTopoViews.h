// Registers the topographic-multiplier table (kind 6), the composition page
// (kind 7) and the wind-speed class list (kind 14) with the window registry.
#pragma once

#include "gui/talvengale/views/ViewServices.h"

namespace tg::docview {
class ViewRegistry;
}  // namespace tg::docview

namespace tg::views {

void RegisterTopoViews(tg::docview::ViewRegistry& registry, const ViewServices& services);

}  // namespace tg::views
