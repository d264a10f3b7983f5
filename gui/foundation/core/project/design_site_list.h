// The design-site list file of a case: the group &General with the project
// file of a related engineering project, the reference roughness length and
// one block of keys per design site, paths relative to the list's folder.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/roughness_table.h"

namespace tg::gui {

// Reads a list into the case: TALVEN_Works_Project_File, Z0 (with the first
// class of `table` whose Z0 equals it), then SiteNum new sites, each with its
// name, position (degrees, minutes, seconds to decimal degrees), height,
// files and flags. Optional keys that are absent or empty keep their
// defaults. File names lose a leading "#SiteData/" (the project's design-site
// folder, also after "./") and are made absolute against the list's folder.
// False, with the case unchanged, when the file cannot be opened (code 1) or
// breaks the reading rule (CheckedNamelist; code 2 naming the line): empty or
// cut; &General or SiteNum missing; SiteNum outside 0..1000 or not the number
// of sites listed; a site without its name, latitude, longitude or height; a
// position off the globe, a height outside kListedSiteHeightLimits (0 to below
// 1000 m; a case runs a site only above 0), a Z0 outside kRoughnessLimits, or a value that does not parse; two sites of the same name
// ignoring ASCII case (their output files would collide; named at the
// later). ratio_file_type reads as 1 for 1 and 0 for any other whole number.
bool ReadDesignSiteList(const std::string& path, const std::vector<RoughnessClass>& table,
                        CaseData& c, ErrorSlot error = nullptr);

// Writes the case's sites to a list file (UTF-8, through the one file
// writer), paths relative to the list's folder. False, with any old file
// whole, when the file cannot be written or the case holds more than 1000
// sites (code -1).
bool WriteDesignSiteList(const std::string& path, const CaseData& c, ErrorSlot error = nullptr);

}  // namespace tg::gui
