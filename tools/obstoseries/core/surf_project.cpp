/*
 * Loads a whole project in stages: the project file gives the case labels and the database folder,
 * the case folders fill the case records, and the parameter database is read and linked to the
 * areas by group ID. The order matters, since the case folders are found through the project
 * folder and the linking needs the group IDs from the case files. LoadSurfProject runs the stages
 * on a local record and hands it over at the end. Files that are absent are mostly passed over,
 * while damaged ones stop the load, except for the wind-field control file.
 */
#include "tools/obstoseries/core/surf_project.h"

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "tools/obstoseries/core/obs_series.h"

namespace tg::obs {

namespace {

// Single quotes, then blanks, trimmed at both ends.
std::string TrimQuoted(std::string_view value) {
  // Both kinds of quote are stripped, however many there are, before the blanks, so blanks just
  // inside the quotes go too: "' A '" becomes "A".
  std::size_t a = 0, b = value.size();
  while (a < b && (value[a] == '\'' || value[a] == '"')) ++a;
  while (b > a && (value[b - 1] == '\'' || value[b - 1] == '"')) --b;
  return tg::trim(value.substr(a, b - a));
}

}  // namespace

// The parts are joined as they are, so `projectFolder` must end in a separator.
std::string SurfCaseFilePath(const std::string& projectFolder, const std::string& label) {
  return projectFolder + "Project/EtV/" + label + "/" + kSurfCaseFileName;
}

bool ReadSurfProjectFile(SurfProjectData& project, const std::string& path, gui::ErrorSlot error) {
  gui::CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  // Tested before any key is read, so that another namelist file with a General group is not taken
  // for a project.
  if (file.File().Lines().front().find(kSurfProjectHeader) == std::string::npos) {
    file.Fail(fmt::format("the first line does not hold \"{}\"", kSurfProjectHeader), 1);
    return file.Result(error);
  }
  SurfProjectData p;
  std::string v;
  file.Text("General", "Title", v);
  if (!(v = TrimQuoted(v)).empty()) p.m_title = v;
  // An absent key leaves `v` as it was. Without clearing it, a project without WV_PATH would take
  // its title as the database folder. The label loop clears it for the same reason, or a case
  // could inherit the label before it.
  v.clear();
  file.Text("General", "WV_PATH", v);
  if (!(v = TrimQuoted(v)).empty()) {
    while (!v.empty() && (v.back() == '\\' || v.back() == '/')) v.pop_back();
    // Any run of trailing separators has been removed, so the folder ends in exactly one '/',
    // which the joins in LoadSurfParameterDb rely on. A value of "/" is emptied and becomes "/"
    // again.
    p.m_databaseFolder = v + "/";
  }
  int32_t n = 0;
  file.Int("General", "CaseNum", n, gui::Between(0, kMaxSurfCases));
  // Checked before the count is used, so a CaseNum outside 0 to kMaxSurfCases creates no cases.
  if (!file.Result(error)) return false;
  p.m_cases.resize(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < p.m_cases.size(); ++i) {
    v.clear();
    file.Text("WaveCase", "Case(" + std::to_string(i + 1) + ").Label", v);
    if (!(v = TrimQuoted(v)).empty()) p.m_cases[i].m_label = v;
  }
  if (!file.Result(error)) return false;
  project = std::move(p);
  return true;
}

bool ReadSurfCaseFolder(SurfProjectData& project,
                        const std::vector<gui::RoughnessClass>& roughnessClasses,
                        gui::ErrorSlot error) {
  const std::string root = project.m_projectFolder + "Project/EtV/";
  for (SurfCaseData& c : project.m_cases) {
    // An empty label names the case root itself; anything else must stay a
    // single folder name below it.
    if (!c.m_label.empty() && !IsSafeSurfName(c.m_label)) {
      // The case stays in the list with its label and default values, so the positions of the
      // other cases do not shift; only its files are left unread.
      project.m_unreadCases.push_back(c.m_label);
      continue;
    }
    const std::string folder = c.m_label.empty() ? root : root + c.m_label + "/";
    // A file that is not there is skipped; one that is there is read whole
    // or refuses the load.
    std::optional<tg::Error> refused;
    // True means the file was merely absent and the load goes on. False means the error has been
    // moved to the caller's slot, and the function must return at once.
    const auto absentOrFail = [&](const std::string& path) {
      if (IsAbsentFile(refused, path)) return true;
      if (error != nullptr) *error = std::move(refused);
      return false;
    };
    // The case file resolves its relative folders against the case folder.
    const std::string caseFile = folder + kSurfCaseFileName;
    // The case file comes first because it names the design-site list. The files after it write
    // into the same record, so the last one read wins: a station_id in WindTraceField.tvi replaces
    // the one from Gale2.tvi.
    if (ReadSurfCaseFile(caseFile, c, roughnessClasses, &refused)) {
      if (!c.m_designSiteListFile.empty() &&
          !ReadSurfDesignSiteList(c.m_designSiteListFile, c, roughnessClasses, &refused) &&
          !absentOrFail(c.m_designSiteListFile))
        return false;
    } else if (!absentOrFail(caseFile)) {
      return false;
    }
    const std::string gale2 = folder + kSurfGale2ControlName;
    if (!ReadSurfGale2Control(gale2, c, &refused) && !absentOrFail(gale2)) return false;
    // The result is not used: without this file the case keeps the values read so far.
    ReadSurfWindTraceControl(folder + kSurfWindTraceControlName, c, roughnessClasses);
  }
  return true;
}

bool LoadSurfParameterDb(SurfProjectData& project, gui::ErrorSlot error) {
  SurfParameterDb& db = project.m_database;
  const std::string index = project.m_databaseFolder + kWvParameterIndexName;
  std::optional<tg::Error> refused;
  // The reader empties `db` before it opens the index, so without an index the project has no
  // groups and the areas' m_selectedGroup keeps its -1.
  if (!ReadWvParameterIndex(index, db, &refused)) {
    // A project without a database keeps its selections unlinked.
    if (IsAbsentFile(refused, index)) return true;
    if (error != nullptr) *error = std::move(refused);
    return false;
  }
  for (int k = 0; k < 2; ++k) {
    for (WvParameterGroup& g : db.m_kinds[k]) {
      // The ID becomes a folder name below. A group whose ID cannot serve as one stays in the list
      // without files, because the areas refer to groups by position.
      if (!IsSafeSurfName(g.m_set.m_groupId)) continue;
      const std::string folder =
          project.m_databaseFolder + kWvKindFolders[k] + "/" + g.m_set.m_groupId + "/";
      std::vector<std::string> names;
      gui::FindFilesByPattern(folder + "*.dat", names);
      for (const std::string& name : names) {
        WvParameterFile f;
        // Every data file found is read: a damaged one refuses the database
        // rather than leaving its event out unseen.
        if (!ReadWvParameterFile(folder + name, f.m_set, error)) {
          // This destroys the group `g` and the list being walked, so the return has to follow
          // directly.
          project.m_database = SurfParameterDb();
          return false;
        }
        f.m_fileName = name;
        f.m_folder = folder;
        g.m_files.push_back(std::move(f));
      }
    }
  }
  // Links areas to groups by ID, ignoring case. The groups are the outer loop, so m_matchedGroups
  // follows the database order: with groups A, B and an area listing B, A it becomes 0, 1. The
  // break enters a group once even if the area repeats its ID. Positions are appended, so the
  // lists must be empty beforehand.
  for (SurfCaseData& c : project.m_cases) {
    for (int k = 0; k < kSurfCycloneKinds; ++k) {
      const std::vector<WvParameterGroup>& groups = db.m_kinds[k];
      for (std::size_t j = 0; j < groups.size(); ++j) {
        const std::string& id = groups[j].m_set.m_groupId;
        // An area without a selected group has an empty ID, which would otherwise match a group
        // with an empty one.
        if (id.empty()) continue;
        for (SurfAreaSelection& a : c.m_areas[k]) {
          for (const std::string& e : a.m_extractGroupIds) {
            if (tg::iequals(e, id)) {
              a.m_matchedGroups.push_back(static_cast<int>(j));
              break;
            }
          }
          // There is no break here: if two groups share an ID, the later one is selected.
          if (tg::iequals(a.m_selectGroupId, id)) a.m_selectedGroup = static_cast<int>(j);
        }
      }
    }
  }
  return true;
}

bool LoadSurfProject(const std::vector<gui::RoughnessClass>& roughnessClasses,
                     const std::string& path, SurfProjectData& project,
                     SurfProjectSettings* settings, gui::ErrorSlot error) {
  SurfProjectData p;
  const std::string found = tg::find_path(path);
  if (!ReadSurfProjectFile(p, found, error)) return false;
  const gui::FolderAndFileName parts = gui::SplitFolderAndFileName(found);
  p.m_projectFolder = parts.folder;
  p.m_projectFileName = parts.fileName;
  // A relative database folder is resolved against the project's folder, so this must come after
  // m_projectFolder is set and before the database is loaded.
  if (!gui::IsAbsolutePath(p.m_databaseFolder)) {
    p.m_databaseFolder = gui::MakeAbsolutePath(p.m_databaseFolder, p.m_projectFolder);
  }
  if (!ReadSurfCaseFolder(p, roughnessClasses, error) || !LoadSurfParameterDb(p, error))
    return false;
  if (settings != nullptr) {
    const std::string settingsPath = p.m_projectFolder + kSurfProjectSettingsName;
    std::optional<tg::Error> refused;
    // Only 1 means the settings were read; for -1 and 0 IsAbsentFile decides whether the load goes
    // on. They are read straight into the caller's object, not into a local copy like the project.
    if (ReadSurfProjectSettings(settingsPath, *settings, &refused) != 1 &&
        !IsAbsentFile(refused, settingsPath)) {
      if (error != nullptr) *error = std::move(refused);
      return false;
    }
  }
  // Reached only when all stages have passed; an earlier return leaves the caller's project as it
  // was.
  project = std::move(p);
  return true;
}

}  // namespace tg::obs
