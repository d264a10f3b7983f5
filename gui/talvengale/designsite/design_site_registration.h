// How the application reaches the design-site view: its environment taken
// from the application object, and dialog 324 entered in the shell's
// design-site dialog factory.
#pragma once

#include "gui/talvengale/designsite/CDesignSiteView.h"
#include "gui/talvengale/designsite/site_dialog_support.h"

namespace tg::shell {
class CTalvenGaleApp;
}

namespace tg::designsite {

// The application's printer, project settings, ellipsoid and UI service.
DesignSiteViewEnvironment DesignSiteViewEnvironmentOf(tg::shell::CTalvenGaleApp& app);

// Fills the factory's view entry: the "View design site..." command then
// runs CDlgToolDesignSiteView modally on the requested site.
void RegisterDesignSiteViewDialog(tg::shell::CTalvenGaleApp& app);

// The environment of the create and edit dialogs: the UI service, the view
// dialog's environment, the roughness table, the current project's folder
// and the reload of its ProjectSettings.tgenv.
SiteDialogEnvironment SiteDialogEnvironmentOf(tg::shell::CTalvenGaleApp& app);

// Fills the factory's create entry: CDlgToolDesignSiteCreate runs modally
// from the folder given and returns its last-used folder after Save.
void RegisterDesignSiteCreateDialog(tg::shell::CTalvenGaleApp& app);

// Fills the factory's edit entry: CDlgToolDesignSiteEdit runs modally on the
// request's folder, in select mode when asked; after OK the site-list path
// (the chosen list's full path in select mode).
void RegisterDesignSiteEditDialog(tg::shell::CTalvenGaleApp& app);

}  // namespace tg::designsite
