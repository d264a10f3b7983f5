// What both composition tools need of a case of the typhoon chain: the cases
// of the project that tool mode offers, the CaseData.tvi a choice stands for,
// the case file proposed outside tool mode, and the period of the case's
// typhoon database. Plain C++: the dialogs show what these return.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"

namespace tg::blenddesk {

// The case kinds of a project, as the item data of the case combo.
inline constexpr int kTyphoonCase = 0;
inline constexpr int kOffshoreCase = 1;

struct ProjectCase {
  std::string Label;        // the case's name, also its folder's name
  int Kind = kTyphoonCase;  // kTyphoonCase or kOffshoreCase
};

// The cases of the project file `projectFolder` + `projectFileName`: every
// typhoon case, then every offshore case, in project order. Empty when no
// project is named; empty, with the project reader's coded error (file and
// line) in `error`, when its file cannot be read or is refused.
std::vector<ProjectCase> ReadProjectCases(const std::string& projectFolder,
                                          const std::string& projectFileName,
                                          gui::ErrorSlot error = nullptr);

// `projectFolder` + "Project/" + "EtV/" (typhoon) or "Offshore/" (offshore)
// + `label` + "/" (no separator for an empty label) + "CaseData.tvi".
std::string ProjectCaseFile(const std::string& projectFolder, const std::string& label, int kind);

// The case file a tool proposes: "CaseData.tvi" in the project's (tool mode
// with a project) or else in the settings folder's grandparent's
// "Project/EtV/" when that folder exists, otherwise in the settings folder.
std::string DefaultCaseFile(const std::string& settingsFolder, bool projectNamed,
                            const std::string& projectFolder);

// The typhoon-database period of a case, years: Period_Beginning and
// Period_End of the case's database information file (DB_information_file,
// relative to the case folder). False, `period` unchanged and the coded error
// (file and line) in `error`, when the case file or that file cannot be read
// whole, the case names none, or the period runs backwards.
struct CasePeriod {
  int Begin = 1961;
  int End = 2007;
};
bool ReadCasePeriod(const std::string& caseFile, CasePeriod& period,
                    gui::ErrorSlot error = nullptr);

// The folder of a path, ending in '/'.
std::string FolderPart(const std::string& path);

}  // namespace tg::blenddesk
