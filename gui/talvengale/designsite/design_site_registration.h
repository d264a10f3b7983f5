// How the application reaches the design-site view: its environment taken
// from the application object, and dialog 324 entered in the shell's
// design-site dialog factory.
#pragma once

#include "gui/talvengale/designsite/CDesignSiteView.h"

namespace tg::shell {
class CTalvenGaleApp;
}

namespace tg::designsite {

// The application's printer, project settings, ellipsoid and UI service.
DesignSiteViewEnvironment DesignSiteViewEnvironmentOf(tg::shell::CTalvenGaleApp& app);

// Fills the factory's view entry: the "View design site..." command then
// runs CDlgToolDesignSiteView modally on the requested site.
void RegisterDesignSiteViewDialog(tg::shell::CTalvenGaleApp& app);

}  // namespace tg::designsite
