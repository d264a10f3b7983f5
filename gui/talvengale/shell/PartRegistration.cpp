/*
 * Connects the running application to the view and dialog parts, which receive its services as
 * structs of pointers and callbacks. RegisterParts runs the four view registrations and then fills
 * the three entries of the design-site dialog factory. The callbacks hold the application by
 * reference, so it must outlive the registry and the factory entries that keep them. The current
 * project is looked up through a callback at the moment of use, and dialog environments are built
 * afresh for each dialog run.
 */
#include "gui/talvengale/shell/PartRegistration.h"

#include "gui/foundation/core/drawdata/map_layer.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteCreate.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteEdit.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteView.h"
#include "gui/talvengale/docview/PrinterService.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/views/RegisterResultViews.h"
#include "gui/talvengale/views/map/RegisterMapViews.h"
#include "gui/talvengale/views/tcgraph/RegisterTcGraphViews.h"
#include "gui/talvengale/views/topo/RegisterTopoViews.h"

namespace tg::shell {

void RegisterParts(CTalvenGaleApp& app) {
  tg::views::RegisterResultViews(app);
  tg::views::RegisterMapViews(app);
  tg::views::RegisterTopoViews(app);
  tg::views::RegisterTcGraphViews(app);
  tg::designsite::RegisterDesignSiteViewDialog(app);
  tg::designsite::RegisterDesignSiteCreateDialog(app);
  tg::designsite::RegisterDesignSiteEditDialog(app);
}

}  // namespace tg::shell

namespace tg::views {

// The UI service, printer and registry are stored as fixed addresses, while the project is looked
// up again at each call. A view must not keep the project pointer across a project change: closing
// clears the list it points into, and without a project the callback gives null.
ViewServices ViewServicesOf(tg::shell::CTalvenGaleApp& app) {
  ViewServices services;
  services.ui = &app.ui();
  services.printer = &app.printer();
  services.registry = &app.views();
  services.currentProject = [&app] { return app.session().GetCurrentProject(); };
  services.projectSettings = [&app] { return &app.session().projectSettings(); };
  return services;
}

// The overload that takes a registry and services does the registering; this one only unpacks the
// application, so the call below is no recursion.
void RegisterResultViews(tg::shell::CTalvenGaleApp& app) {
  RegisterResultViews(app.views(), ViewServicesOf(app));
}

void RegisterMapViews(tg::shell::CTalvenGaleApp& app) {
  app.SetCoastlineReader([](const std::string& path, tg::gui::MapLayer& layer) {
    return tg::gui::ReadCoastlineFile(path, layer);
  });
  MapSources sources;
  sources.ui = &app.ui();
  sources.coastline = [&app] { return &app.coastline(); };
  sources.typhoonDbFolder = [&app] { return app.folders().typhoonDb; };
  sources.output = [&app](const QString& text) {
    // Text sent while there is no main frame is dropped.
    if (app.mainFrame()) app.mainFrame()->AppendOutput(text);
  };
  RegisterMapViews(app.views(), ViewServicesOf(app), sources);
}

void RegisterTopoViews(tg::shell::CTalvenGaleApp& app) {
  RegisterTopoViews(app.views(), ViewServicesOf(app));
}

void RegisterTcGraphViews(tg::shell::CTalvenGaleApp& app) {
  RegisterTcGraphViews(app.views(), ViewServicesOf(app));
}

}  // namespace tg::views

namespace tg::designsite {

DesignSiteViewEnvironment DesignSiteViewEnvironmentOf(tg::shell::CTalvenGaleApp& app) {
  DesignSiteViewEnvironment env;
  env.printer = &app.printer();
  env.projectSettings = [&app]() -> const tg::gui::ProjectSettings* {
    return &app.session().projectSettings();
  };
  // Read once, here: an ellipsoid changed in the settings reaches a dialog only when its
  // environment is built again, which happens on each run.
  env.ellipsoidIndex = app.settings().ellipsoidIndex;
  env.ui = &app.ui();
  return env;
}

void RegisterDesignSiteViewDialog(tg::shell::CTalvenGaleApp& app) {
  app.designSiteDialogs().viewSite = [&app](QWidget* parent,
                                            const tg::docview::DesignSiteViewRequest& request) {
    CDlgToolDesignSiteView dialog(DesignSiteViewEnvironmentOf(app));
    // The constructor was given no parent, so it is set here. Passing the window flags back
    // matters: setParent with the parent alone clears the window type, and the dialog would become
    // a child widget inside the parent instead of a window of its own.
    if (parent) dialog.setParent(parent, dialog.windowFlags());
    dialog.SetDesignSiteViewSource(request.ratioFile, request.zoneRecordFile, request.sites,
                                   request.selectedSite);
    dialog.DoModal();
  };
}

SiteDialogEnvironment SiteDialogEnvironmentOf(tg::shell::CTalvenGaleApp& app) {
  SiteDialogEnvironment env;
  env.ui = &app.ui();
  env.view = DesignSiteViewEnvironmentOf(app);
  env.roughnessTable = app.settings().roughnessClasses;
  env.projectFolder = [&app]() -> std::string {
    // The project may be gone by the time of the call, so null becomes an empty folder.
    const tg::gui::ProjectData* project = app.session().GetCurrentProject();
    return project ? project->Folder : std::string();
  };
  env.reloadProjectSettings = [&app]() { app.session().ReloadProjectSettings(); };
  return env;
}

void RegisterDesignSiteCreateDialog(tg::shell::CTalvenGaleApp& app) {
  app.designSiteDialogs().createSiteList =
      [&app](QWidget* parent, const std::string& lastFolder) -> std::optional<std::string> {
    CDlgToolDesignSiteCreate dialog(SiteDialogEnvironmentOf(app), parent);
    dialog.SetLastFolder(lastFolder);
    // An empty optional means the dialog was not accepted, which the caller can tell apart from an
    // accepted dialog with an empty folder.
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    return dialog.GetLastFolder();
  };
}

void RegisterDesignSiteEditDialog(tg::shell::CTalvenGaleApp& app) {
  app.designSiteDialogs().editSiteList =
      [&app](QWidget* parent,
             const tg::docview::DesignSiteEditRequest& request) -> std::optional<std::string> {
    CDlgToolDesignSiteEdit dialog(SiteDialogEnvironmentOf(app), parent);
    // The request has to be in place before DoModal runs the dialog; the chosen path is read
    // afterwards, while the dialog object still exists.
    dialog.SetSiteListFolder(request.folder);
    dialog.SetSiteListPath(request.siteListPath);
    dialog.SetSelectMode(request.selectMode);
    if (dialog.DoModal() != QDialog::Accepted) return std::nullopt;
    return dialog.GetSiteListEditPath();
  };
}

}  // namespace tg::designsite
