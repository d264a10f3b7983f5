// Registers the parameter graphs with the window registry: the graph pages
// (kinds 3, 4, 5), each making its document, and the single-panel pages
// (kinds 11, 12, 13), which open only on an existing graph document.
#pragma once

#include "gui/talvengale/views/ViewServices.h"

namespace tg::docview {
class ViewRegistry;
}  // namespace tg::docview

namespace tg::views {

void RegisterTcGraphViews(tg::docview::ViewRegistry& registry, const ViewServices& services);

}  // namespace tg::views
