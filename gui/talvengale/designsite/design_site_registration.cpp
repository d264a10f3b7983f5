/*
 * Builds the view dialog's environment from the application object and stores a callback that
 * opens the dialog; the callback keeps a reference to the application, which must outlive it.
 */
#include "gui/talvengale/designsite/design_site_registration.h"

#include "gui/talvengale/designsite/CDlgToolDesignSiteView.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"

namespace tg::designsite {

DesignSiteViewEnvironment DesignSiteViewEnvironmentOf(tg::shell::CTalvenGaleApp& app) {
  DesignSiteViewEnvironment env;
  env.printer = &app.printer();
  env.projectSettings = [&app]() -> const tg::gui::ProjectSettings* {
    return &app.projectSettings();
  };
  // Copied now, while projectSettings asks the application at each call.
  env.ellipsoidIndex = app.settings().ellipsoidIndex;
  env.ui = &app.ui();
  return env;
}

void RegisterDesignSiteViewDialog(tg::shell::CTalvenGaleApp& app) {
  app.designSiteDialogs().viewSite = [&app](QWidget* parent,
                                            const tg::shell::DesignSiteViewRequest& request) {
    CDlgToolDesignSiteView dialog(DesignSiteViewEnvironmentOf(app));
    // QWidget::setParent without flags would clear the window flags and embed the dialog in its
    // parent.
    if (parent) dialog.setParent(parent, dialog.windowFlags());
    dialog.SetDesignSiteViewSource(request.ratioFile, request.zoneRecordFile, request.sites,
                                   request.selectedSite);
    dialog.DoModal();
  };
}

}  // namespace tg::designsite
