// The case commands' work on files without the toolkit: the copy dialog's
// name check, copying a case folder with or without its results, and the
// guard that keeps a delete inside the project's case root.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/cases/core/case_edit.h"
#include "gui/talvengale/cases/core/case_services.h"

namespace tg::cases {

// Control ids of the case copy dialog.
inline constexpr int IDC_COPY_SOURCE = 1000;
inline constexpr int IDC_COPY_DESTINATION = 1001;
inline constexpr int IDC_COPY_CASEFILE = 1061;
inline constexpr int IDC_COPY_RESULTS = 1062;

// What the copy dialog hands back.
struct CaseCopyResult {
  std::string source;
  std::string destination;
  int32_t copyResults = 0;  // 1: "Calculation Result" checked
};

// The copy dialog's checks of the destination name (trimmed): empty, a
// character no folder name may hold (as the case edit dialog refuses it),
// equal to an existing name ignoring case.
std::optional<Refusal> CheckCopyName(const std::string& name,
                                     const std::vector<std::string>& existingNames);

// Makes the copy's folder and files and returns the new record (tree item 0,
// the destination's name, its design-site list in the destination's
// "#SiteData/"); nothing after a failure, whose message was shown. With
// results the whole source folder is copied; without, the source's site
// list is read and its folder copied into "#SiteData/", the closest-approach
// files are copied and the control files written. CaseData.tvi is written
// last either way.
std::optional<tg::gui::CaseData> CopyCase(const CaseServices& services,
                                          const tg::gui::ProjectData& project,
                                          const tg::gui::CaseData& source,
                                          const CaseCopyResult& request);

// The folder a delete may remove: the case folder when the case's name names
// a direct child of the project's "Project/EtV/" (not empty, no separator,
// not "." or ".."); empty otherwise.
std::string DeletableCaseFolder(const tg::gui::ProjectData& project, const tg::gui::CaseData& c);

}  // namespace tg::cases
