/*
 * Lists a project's cases, builds the paths of their case files and reads the period a case refers
 * to. Paths are joined as plain text, so the folders passed in have to end in a slash.
 * ReadCasePeriod goes from the case file to the typhoon-database information file it names; a step
 * that fails ends it and reports through the error slot.
 */
#include "tools/blenddesk/case_choice.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "common/paths.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/project_file.h"
#include "gui/foundation/core/project/typhoon_db_info_file.h"

namespace tg::blenddesk {

namespace {

// The error_code form does not throw; a path that is missing or cannot be read counts as no
// folder.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

std::string FolderPart(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // The slash stays: "a/b/c.tvi" gives "a/b/", and a bare file name gives an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::vector<ProjectCase> ReadProjectCases(const std::string& projectFolder,
                                          const std::string& projectFileName,
                                          gui::ErrorSlot error) {
  std::vector<ProjectCase> cases;
  if ((projectFolder + projectFileName).empty()) return cases;
  gui::ProjectData project;
  if (!gui::ReadProjectFile(projectFolder + projectFileName, project, error)) return cases;
  for (const gui::CaseData& c : project.TyphoonCases) cases.push_back({c.CaseName, kTyphoonCase});
  for (const gui::CaseData& c : project.OffshoreCases) cases.push_back({c.CaseName, kOffshoreCase});
  return cases;
}

std::string ProjectCaseFile(const std::string& projectFolder, const std::string& label, int kind) {
  // A kind other than kOffshoreCase goes to EtV: folder "P/" and label "A" then give
  // "P/Project/EtV/A/CaseData.tvi".
  std::string path = projectFolder + "Project/" + (kind == kOffshoreCase ? "Offshore/" : "EtV/");
  if (!label.empty()) path += label + "/";
  return path + "CaseData.tvi";
}

std::string DefaultCaseFile(const std::string& settingsFolder, bool projectNamed,
                            const std::string& projectFolder) {
  std::string base;
  if (projectNamed) {
    base = projectFolder;
  } else {
    base = settingsFolder + "../../";
    if (IsFolder(base)) base = tg::with_trailing_slash(gui::GetShortFullPath(base));
  }
  const std::string etv = base + "Project/EtV/";
  // Without the EtV folder the path falls back to the settings folder; whether the file itself
  // exists is not tested.
  return (IsFolder(etv) ? etv : settingsFolder) + "CaseData.tvi";
}

bool ReadCasePeriod(const std::string& caseFile, CasePeriod& period, gui::ErrorSlot error) {
  gui::CaseData c;
  if (!gui::ReadCaseFile(caseFile, c, {}, error)) return false;
  if (c.DB_information_file.empty())
    return gui::Fail(error, tg::kErrorRead,
                     caseFile + ": the case names no typhoon-database information file");
  // The case reader has made the path absolute against the case folder.
  const std::string dbFile = gui::MakeAbsolutePath(c.DB_information_file, FolderPart(caseFile));
  gui::TyphoonDbInfo info;
  if (!gui::ReadTyphoonDbInfo(dbFile, info, error)) return false;
  // Equal ends pass as a valid period. `period` is written only after this check, so it keeps its
  // old value on failure.
  if (info.Period_End < info.Period_Beginning)
    return gui::Fail(error, tg::kErrorRead,
                     fmt::format("{}: the period {}-{} runs backwards", dbFile,
                                 info.Period_Beginning, info.Period_End));
  period = {info.Period_Beginning, info.Period_End};
  return true;
}

}  // namespace tg::blenddesk
