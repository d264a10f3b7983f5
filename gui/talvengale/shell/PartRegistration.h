// Registers every part's result views and dialogs with the application. The
// parts know only the window registry and the design-site dialog factory of
// the document/view framework; the functions here hand them the running
// application's services.
#pragma once

#include "gui/talvengale/designsite/CDesignSiteView.h"
#include "gui/talvengale/designsite/site_dialog_support.h"
#include "gui/talvengale/views/ViewServices.h"

namespace tg::shell {
class CTalvenGaleApp;

// Every registration below, as the program does at start-up.
void RegisterParts(CTalvenGaleApp& app);
}  // namespace tg::shell

namespace tg::views {

// The services of the running application: its UI service, printer,
// window registry, current project and project settings.
ViewServices ViewServicesOf(tg::shell::CTalvenGaleApp& app);

// The Gumbel plot pages (kinds 8 and 9).
void RegisterResultViews(tg::shell::CTalvenGaleApp& app);
// The best-track and zone maps (kinds 1 and 2); also gives the application
// its coastline reader.
void RegisterMapViews(tg::shell::CTalvenGaleApp& app);
// The multiplier table, the composition page and the class list.
void RegisterTopoViews(tg::shell::CTalvenGaleApp& app);
// The tropical-cyclone parameter graphs.
void RegisterTcGraphViews(tg::shell::CTalvenGaleApp& app);

}  // namespace tg::views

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
