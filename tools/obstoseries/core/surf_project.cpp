#include "tools/obstoseries/core/surf_project.h"

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::obs {

namespace {

// Single quotes, then blanks, trimmed at both ends.
std::string TrimQuoted(std::string_view value) {
  std::size_t a = 0, b = value.size();
  while (a < b && (value[a] == '\'' || value[a] == '"')) ++a;
  while (b > a && (value[b - 1] == '\'' || value[b - 1] == '"')) --b;
  return tg::trim(value.substr(a, b - a));
}

}  // namespace

std::string SurfCaseFilePath(const std::string& projectFolder, const std::string& label) {
  return projectFolder + "Project/EtV/" + label + "/" + kSurfCaseFileName;
}

bool ReadSurfProjectFile(SurfProjectData& project, const std::string& path) {
  gui::NamelistFile file;
  if (!file.Open(path)) return false;
  std::string first;
  if (!file.NextLine(first) || first.find(kSurfProjectHeader) == std::string::npos) return false;
  SurfProjectData p;
  std::string v = TrimQuoted(gui::ReadNamelistValue(file, "General", "Title"));
  if (!v.empty()) p.m_title = v;
  v = TrimQuoted(gui::ReadNamelistValue(file, "General", "WV_PATH"));
  if (!v.empty()) {
    while (!v.empty() && (v.back() == '\\' || v.back() == '/')) v.pop_back();
    p.m_databaseFolder = v + "/";
  }
  v = gui::ReadNamelistValue(file, "General", "CaseNum");
  if (!v.empty()) {
    const int n = std::max(0, gui::ParseLeadingInt(v).value_or(0));
    if (n > kMaxSurfCases) return false;
    p.m_cases.resize(static_cast<std::size_t>(n));
  }
  for (std::size_t i = 0; i < p.m_cases.size(); ++i) {
    v = TrimQuoted(
        gui::ReadNamelistValue(file, "WaveCase", "Case(" + std::to_string(i + 1) + ").Label"));
    if (!v.empty()) p.m_cases[i].m_label = v;
  }
  project = std::move(p);
  return true;
}

void ReadSurfCaseFolder(SurfProjectData& project,
                        const std::vector<gui::RoughnessClass>& roughnessClasses) {
  const std::string root = project.m_projectFolder + "Project/EtV/";
  for (SurfCaseData& c : project.m_cases) {
    // An empty label names the case root itself; anything else must stay a
    // single folder name below it.
    if (!c.m_label.empty() && !IsSafeSurfName(c.m_label)) {
      project.m_unreadCases.push_back(c.m_label);
      continue;
    }
    const std::string folder = c.m_label.empty() ? root : root + c.m_label + "/";
    // The case file resolves its relative folders against the case folder.
    if (ReadSurfCaseFile(folder + kSurfCaseFileName, c, roughnessClasses) &&
        !c.m_designSiteListFile.empty()) {
      ReadSurfDesignSiteList(c.m_designSiteListFile, c, roughnessClasses);
    }
    ReadSurfGale2Control(folder + kSurfGale2ControlName, c);
    ReadSurfWindTraceControl(folder + kSurfWindTraceControlName, c, roughnessClasses);
  }
}

void LoadSurfParameterDb(SurfProjectData& project) {
  SurfParameterDb& db = project.m_database;
  if (!ReadWvParameterIndex(project.m_databaseFolder + kWvParameterIndexName, db)) return;
  for (int k = 0; k < 2; ++k) {
    for (WvParameterGroup& g : db.m_kinds[k]) {
      if (!IsSafeSurfName(g.m_set.m_groupId)) continue;
      const std::string folder =
          project.m_databaseFolder + kWvKindFolders[k] + "/" + g.m_set.m_groupId + "/";
      std::vector<std::string> names;
      gui::FindFilesByPattern(folder + "*.dat", names);
      for (const std::string& name : names) {
        WvParameterFile f;
        if (!ReadWvParameterFile(folder + name, f.m_set)) continue;
        f.m_fileName = name;
        f.m_folder = folder;
        g.m_files.push_back(std::move(f));
      }
    }
  }
  for (SurfCaseData& c : project.m_cases) {
    for (int k = 0; k < kSurfCycloneKinds; ++k) {
      const std::vector<WvParameterGroup>& groups = db.m_kinds[k];
      for (std::size_t j = 0; j < groups.size(); ++j) {
        const std::string& id = groups[j].m_set.m_groupId;
        if (id.empty()) continue;
        for (SurfAreaSelection& a : c.m_areas[k]) {
          for (const std::string& e : a.m_extractGroupIds) {
            if (tg::iequals(e, id)) {
              a.m_matchedGroups.push_back(static_cast<int>(j));
              break;
            }
          }
          if (tg::iequals(a.m_selectGroupId, id)) a.m_selectedGroup = static_cast<int>(j);
        }
      }
    }
  }
}

bool LoadSurfProject(const std::vector<gui::RoughnessClass>& roughnessClasses,
                     const std::string& path, SurfProjectData& project,
                     SurfProjectSettings* settings) {
  SurfProjectData p;
  const std::string found = tg::find_path(path);
  if (!ReadSurfProjectFile(p, found)) return false;
  const gui::FolderAndFileName parts = gui::SplitFolderAndFileName(found);
  p.m_projectFolder = parts.folder;
  p.m_projectFileName = parts.fileName;
  if (!gui::IsAbsolutePath(p.m_databaseFolder)) {
    p.m_databaseFolder = gui::MakeAbsolutePath(p.m_databaseFolder, p.m_projectFolder);
  }
  ReadSurfCaseFolder(p, roughnessClasses);
  LoadSurfParameterDb(p);
  if (settings != nullptr)
    ReadSurfProjectSettings(p.m_projectFolder + kSurfProjectSettingsName, *settings);
  project = std::move(p);
  return true;
}

}  // namespace tg::obs
