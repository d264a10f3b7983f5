// Registers the result views of this folder with the window registry.
#pragma once

#include "gui/talvengale/views/ViewServices.h"

namespace tg::docview {
class ViewRegistry;
}  // namespace tg::docview

namespace tg::views {

// The templates of the Gumbel plot page (kind 8) and the single-site page
// (kind 9), both on one CFreqWSDoc per case.
void RegisterResultViews(tg::docview::ViewRegistry& registry, const ViewServices& services);

}  // namespace tg::views
