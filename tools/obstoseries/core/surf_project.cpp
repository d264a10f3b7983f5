#include "tools/obstoseries/core/surf_project.h"

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/namelist.h"
#include "gui/foundation/core/paths.h"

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

bool LoadSurfProject(const std::vector<gui::RoughnessClass>& roughnessClasses,
                     const std::string& path, SurfProjectData& project) {
  SurfProjectData p;
  const std::string found = tg::find_path(path);
  if (!ReadSurfProjectFile(p, found)) return false;
  const gui::FolderAndFileName parts = gui::SplitFolderAndFileName(found);
  p.m_projectFolder = parts.folder;
  p.m_projectFileName = parts.fileName;
  if (!gui::IsAbsolutePath(p.m_databaseFolder)) {
    p.m_databaseFolder = gui::MakeAbsolutePath(p.m_databaseFolder, p.m_projectFolder);
  }
  for (SurfCaseData& c : p.m_cases) {
    // An empty label names the case root itself; anything else must stay a
    // single folder name below it.
    if (!c.m_label.empty() && !IsSafeSurfName(c.m_label)) {
      p.m_unreadCases.push_back(c.m_label);
      continue;
    }
    const std::string casePath = c.m_label.empty()
                                     ? p.m_projectFolder + "Project/EtV/" + kSurfCaseFileName
                                     : SurfCaseFilePath(p.m_projectFolder, c.m_label);
    ReadSurfCaseFile(casePath, c, roughnessClasses);
  }
  project = std::move(p);
  return true;
}

}  // namespace tg::obs
