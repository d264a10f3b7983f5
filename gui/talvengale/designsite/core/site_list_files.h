// The files behind the design-site dialogs: finding and loading the site
// lists of a folder, taking sites over from a sibling project's case, the
// paths the view is given, and the two Saves that write every site's
// roughness, result and ratio files with the list file.
//
// Both Saves write every new file first and delete afterwards, so that a
// failed write leaves the old files and sites that swap names keep their
// data; they delete only files of the kinds they write, directly in the
// list's own site folder.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "gui/foundation/core/project/sibling_project.h"

namespace tg::designsite {

// The site-list folder as the edit dialog keeps it: trimmed, '\' read as
// '/', ending in exactly one '/'; empty stays empty.
std::string NormalizeSiteListFolder(std::string_view folder);

// The names of the list files (*.tvi, extension without regard to case)
// directly in `folder`, in byte order; none for an empty folder text.
std::vector<std::string> FindSiteListFiles(const std::string& folder);

// LoadSiteList: resets `list` to a default record keeping its list path,
// reads the list file (a list that cannot be read keeps no sites), and gives
// each site its rows: those of its result file when it has any (the site
// then counts as type 0); else those of its speed-up ratio file when that
// reads (the closing 360-degree row dropped); else 16 default directions
// with missing values. A relative file name is taken in the list's folder.
// False, with the coded error naming the file and the line and the list
// without sites, when the list file is refused or a site's result or ratio
// file is there but damaged (a Save would write defaults over it).
bool LoadSiteList(tg::gui::CaseData& list, const std::vector<tg::gui::RoughnessClass>& table,
                  tg::gui::ErrorSlot error = nullptr);

// The sibling's result file of one site: the project file's folder +
// "Project/Design WS/<case>/Design_speed-<label>.tpk".
std::string SiblingResultPath(const std::string& projectFile, const std::string& caseLabel,
                              const std::string& siteLabel);

// What taking over a sibling case gives: the sites taken, in order, and one
// message per site that was not.
struct TakeOverResult {
  std::vector<tg::gui::DesignSite> sites;
  std::vector<std::string> messages;
};

// OnAddFromTree: the sites of sibling case `sibling`, each with its position,
// height, result file and the WINDDIR, Etv, yaw and Ets of the file's rows
// (16 default directions when the file has none), type 1, numbered after
// the `listed` sites. A site is not taken, with a message naming it, when
// its result file is missing, when its label is refused as a site name, or
// when the label equals (ignoring case) a listed site's or one taken before.
TakeOverResult TakeOverSiblingCase(const tg::gui::DesignWsCase& sibling,
                                   const std::string& projectFile,
                                   const std::vector<tg::gui::DesignSite>& listed);

// The files the view dialog is given for a site.
struct ViewPaths {
  std::string ratioFile;
  std::string zoneRecordFile;
};
// Create dialog: the site's result file for type 1, else its ratio file;
// the zone-record file beside the sibling project file.
ViewPaths CreateDialogViewPaths(const tg::gui::CaseData& list, const tg::gui::DesignSite& site);
// Edit dialog: the zone-record file in the list's folder, else in its site
// folder, else beside the sibling project file; a ratio file that does not
// exist is looked for in the list's folder, else in its site folder.
ViewPaths EditDialogViewPaths(const tg::gui::CaseData& list, const tg::gui::DesignSite& site);

// The site folder of a list file: its folder + its name without extension + '/'.
std::string SiteFolderOf(const std::string& listPath);

// A Save's outcome: ok, or the message to show (nothing was deleted).
struct SaveOutcome {
  bool ok = true;
  std::string message;
};

// The checks a Save runs before it writes: every name a valid site name and
// unique in its list ("<message>\n[<name>]"), and every direction's Etv and
// yaw set, Ets too for type 0 ("The speed up ratio is not set.\n[<site>,
// <direction>]").
SaveOutcome CheckSitesBeforeSave(const std::vector<tg::gui::DesignSite>& sites);

// The create dialog's Save of `list` (its path, sites, sibling project file
// and Z0): into the site folder S (made when missing), per site its
// roughness file, its result file (a sibling's rewritten under its own name,
// else "<SiteName>_result.tpk") and its ratio file of the same base name,
// then "view-map.dat" copied from beside the sibling project file, then the
// list file. A site of type 1 names its result file as its ratio file, as
// the site wind engine reads it. Afterwards the files of those kinds in S
// that this Save did not write are deleted. The sites' paths are updated.
SaveOutcome SaveCreatedSiteList(tg::gui::CaseData& list);

// The edit dialog's Save of every list: per site "<SiteName>_ratio.txt",
// "_result.tpk" and "_roughness.txt" in the folder of its ratio file (or of
// its result file; the list's site folder when it names neither; a missing
// folder inside `siteListFolder` is made), then the list file; after every
// list is written, files of those kinds in each list's site folder (and the
// sites' former files there) that were not written are deleted.
SaveOutcome SaveEditedSiteLists(std::vector<tg::gui::CaseData>& lists,
                                const std::string& siteListFolder);

}  // namespace tg::designsite
