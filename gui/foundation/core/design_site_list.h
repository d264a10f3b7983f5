// The design-site list file of a case: the group &General with the project
// file of a related engineering project, the reference roughness length and
// one block of keys per design site, paths relative to the list's folder.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/case_model.h"
#include "gui/foundation/core/core_error.h"
#include "gui/foundation/core/roughness_table.h"

namespace tg::gui {

// The largest number of design sites a case, list or control file holds.
inline constexpr int kMaxDesignSites = 1000;

// Reads a list into the case: TALVEN_Works_Project_File, Z0 (with the first
// class of `table` whose Z0 equals it), SiteNum default sites (without
// SiteNum the sites already there are updated in place), then per site its
// name, position (degrees, minutes, seconds to decimal degrees), height,
// files and flags. Every key that is absent or empty leaves its member. File
// names lose a leading "#SiteData/" (the project's design-site folder, also
// after "./") and are made absolute against the list's folder.
// False when the file cannot be opened (code 1) or SiteNum is outside
// 0..1000 (code 2); the case is then unchanged.
bool ReadDesignSiteList(const std::string& path, const std::vector<RoughnessClass>& table,
                        CaseData& c, ErrorSlot error = nullptr);

// Writes the case's sites to a list file (UTF-8, through the one file
// writer), paths relative to the list's folder. False, with any old file
// whole, when the file cannot be written or the case holds more than 1000
// sites (code 2).
bool WriteDesignSiteList(const std::string& path, const CaseData& c, ErrorSlot error = nullptr);

}  // namespace tg::gui
