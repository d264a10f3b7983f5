// The design-site dialogs as the shell reaches them: the site-list creation
// dialog (323), the site-list dialog (337) and the design-site view dialog
// (324). The design-site parts of the program fill the entries when the
// application starts; an entry left empty makes its command do nothing.
// Tests fill them with fakes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/foundation/core/model/case_model.h"

class QWidget;

namespace tg::docview {

// What the site-list dialog (337) opens on.
struct DesignSiteEditRequest {
  std::string folder;        // the folder it lists: project folder + "Library/WS_Ratio/"
  std::string siteListPath;  // the site-list file preselected; empty for none
  bool selectMode = false;   // the case edit dialog's choice: "&Select", no add/edit/delete
};

// What the design-site view dialog (324) shows.
struct DesignSiteViewRequest {
  std::string ratioFile;                   // the site's speed-up ratio file, absolute
  std::string zoneRecordFile;              // case folder + "#SiteData/view-map.dat"
  std::string caseFolder;                  // the case folder of the site, ending in '/'
  std::vector<tg::gui::DesignSite> sites;  // a copy of the case's design-site list
  int selectedSite = -1;                   // index into `sites`
  int flag = 1;                            // the dialog's own flag; callers pass 1
};

struct DesignSiteDialogFactory {
  // Runs dialog 323 modally over `parent`, opening on the site-list path
  // given; the chosen site-list file's path after OK, nothing on Cancel.
  std::function<std::optional<std::string>(QWidget* parent, const std::string& siteListPath)>
      createSiteList;
  // Runs dialog 337 modally over `parent`; the chosen site-list file's path
  // after OK, nothing on Cancel.
  std::function<std::optional<std::string>(QWidget* parent, const DesignSiteEditRequest& request)>
      editSiteList;
  // Runs dialog 324 modally over `parent`.
  std::function<void(QWidget* parent, const DesignSiteViewRequest& request)> viewSite;
};

}  // namespace tg::docview
