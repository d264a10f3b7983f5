// The settings the application fixes at construction (never read from a
// file), apart from the roughness classes loaded at start-up.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/model/roughness_table.h"

namespace tg::shell {

struct AppSettings {
  std::string makerWebPage = "https://talvengale.example.org/";
  std::string productWebPage = "https://talvengale.example.org/gale/";
  std::string manualFile = "TalvenReef_Manual.pdf";  // in the program folder
  std::string coastlineFile = "japan.con";           // in the program folder's map/
  int ellipsoidIndex = 2;
  std::vector<tg::gui::RoughnessClass> roughnessClasses;
  // The engines in COMMON/; the last two are started by no command.
  std::vector<std::string> enginePrograms = {"Gale2",   "Gale3",   "GaleGround", "Gale5",
                                             "GaleWsr", "TSB_WCD", "WindTrace",  "surface"};
};

// The folders the person chose last, kept in the per-user settings.
struct UserFolders {
  std::string typhoonDb;   // the typhoon-database folder (TDBPath); empty when none
  std::string designSite;  // the design-site folder (DSPath)
};

}  // namespace tg::shell
