#include "gui/foundation/core/project/project_file.h"

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/case_folder_loading.h"
#include "gui/foundation/core/project/case_folders.h"

namespace tg::gui {

namespace {

constexpr const char* kProjectHeader = "=== TALVEN Gale Project File ===";
constexpr const char* kGeneralGroup = "General";
constexpr const char* kTyphoonGroup = "TyphoonCase";
constexpr const char* kOffshoreGroup = "TyphoonOfsCase";

std::string CaseKey(std::size_t n) { return fmt::format("Case({}).Label", n); }

void WriteCaseGroup(std::string& out, const char* group, const std::vector<CaseData>& cases) {
  WriteNamelistGroup(out, group);
  for (std::size_t i = 0; i < cases.size(); ++i)
    WriteNamelistString(out, CaseKey(i + 1), cases[i].CaseName, {}, true);
  out += "/\n";
}

// A value that kept its quotes because it holds a comma loses them.
std::string Unquoted(std::string value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  return value;
}

// The number of cases a count entry gives, 0..kMaxProjectCases; CaseNum is
// required, OfsCaseNum may be absent (no offshore cases). Every case up to
// the count must have its label, and none after it: a count that disagrees
// with the labels present is an error.
std::size_t ReadCases(CheckedNamelist& file, const char* countKey, Need need, const char* group,
                      std::vector<CaseData>& cases) {
  int32_t n = 0;
  file.Int(kGeneralGroup, countKey, n, Between(0, kMaxProjectCases), need);
  if (!file.Ok()) return 0;
  if (n > 0) file.RequireGroup(group);
  cases.resize(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < cases.size() && file.Ok(); ++i) {
    std::string label;
    file.Text(group, CaseKey(i + 1), label, Need::Required);
    label = Unquoted(label);
    if (file.Ok() && tg::trim(label).empty())
      file.Fail(fmt::format("{} has no name", CaseKey(i + 1)), file.LineOf(group, CaseKey(i + 1)));
    cases[i].CaseName = label;
  }
  const std::string next = CaseKey(cases.size() + 1);
  if (file.Ok() && file.HasKey(group, next))
    file.Fail(fmt::format("{} = {} but the file lists {}", countKey, n, next),
              file.LineOf(group, next));
  return cases.size();
}

// False, naming the case, when a case's name cannot name its folder or
// names the folder of an earlier case of its kind (the folder system may
// ignore case), whose case file it would replace.
bool CheckCaseNames(const std::vector<CaseData>& cases, const char* kind, ErrorSlot error) {
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string& name = cases[i].CaseName;
    if (!tg::is_safe_name_part(name))
      return Fail(
          error, tg::kErrorRead,
          fmt::format("{} case {}: the name '{}' cannot name a case folder", kind, i + 1, name));
    for (std::size_t j = 0; j < i; ++j)
      if (tg::iequals(cases[j].CaseName, name))
        return Fail(error, tg::kErrorRead,
                    fmt::format("{} case {}: the name '{}' is the name of case {}", kind, i + 1,
                                name, j + 1));
  }
  return true;
}

bool SaveCases(const ProjectData& project, const std::vector<CaseData>& cases, int kind,
               ErrorSlot error, FileWriteGroup& group) {
  for (const CaseData& c : cases) {
    // A case that could not be read is never written over its files.
    if (!IsCaseReadable(c)) continue;
    const std::string folder = GetCaseFolder(&c, &project, kind);
    // A folder that cannot be made shows as the case file that cannot be written.
    if (!tg::folder_exists(folder)) tg::make_folder(folder);
    if (!WriteCaseFile(folder + kCaseFileName, c, kind, error, &group)) return false;
  }
  return true;
}

}  // namespace

bool WriteProjectFile(const std::string& path, const ProjectData& project, ErrorSlot error,
                      FileWriteGroup* group) {
  std::string out;
  WriteNamelistCommentLine(out, kProjectHeader);
  out += '\n';
  WriteNamelistGroup(out, kGeneralGroup);
  WriteNamelistString(out, "Title", project.Title, {}, true);
  WriteNamelistInteger(out, "CaseNum", static_cast<int>(project.TyphoonCases.size()));
  WriteNamelistInteger(out, "OfsCaseNum", static_cast<int>(project.OffshoreCases.size()));
  out += "/\n\n";
  WriteCaseGroup(out, kTyphoonGroup, project.TyphoonCases);
  out += '\n';
  WriteCaseGroup(out, kOffshoreGroup, project.OffshoreCases);
  if (!WriteFileTo(group, path, out)) return FailWrite(error, path);
  return true;
}

bool ReadProjectFile(const std::string& path, ProjectData& project, ErrorSlot error) {
  CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  if (file.File().LineCount() == 0 || file.File().Line(0).find(kProjectHeader) == std::string_view::npos)
    return Fail(error, tg::kErrorRead, fmt::format("{}: not a project file", file.Name()), 1);
  file.RequireGroup(kGeneralGroup);

  ProjectData read;
  std::string title;
  file.Text(kGeneralGroup, "Title", title);
  title = Unquoted(title);
  const std::size_t first = title.find_first_not_of('\'');
  const std::size_t last = title.find_last_not_of('\'');
  title =
      first == std::string::npos ? std::string() : tg::trim(title.substr(first, last - first + 1));
  if (!title.empty()) read.Title = title;
  ReadCases(file, "CaseNum", Need::Required, kTyphoonGroup, read.TyphoonCases);
  ReadCases(file, "OfsCaseNum", Need::Optional, kOffshoreGroup, read.OffshoreCases);
  if (!file.Result(error)) return false;
  project = std::move(read);
  return true;
}

bool OpenProject(const std::string& path, ProjectData& project, ProjectSettings& settings,
                 const std::vector<RoughnessClass>& table, ErrorSlot error, ReadNotes* notes) {
  ProjectData read;
  if (!ReadProjectFile(path, read, error)) return false;
  const FolderAndFileName parts = SplitFolderAndFileName(GetShortFullPath(path));
  read.Folder = parts.folder;
  read.FileName = parts.fileName;
  // A damaged settings file stops the open: a later save would replace it.
  ProjectSettings readSettings;
  if (ReadProjectSettings(read.Folder + kProjectSettingsFileName, readSettings, error, notes) == 0)
    return false;
  ReadCaseFolders(read, table);
  project = std::move(read);
  settings = std::move(readSettings);
  return true;
}

bool SaveProject(const ProjectData& project, const std::string& path,
                 const ProjectSettings& settings, ErrorSlot error) {
  if (!CheckCaseNames(project.TyphoonCases, "typhoon", error) ||
      !CheckCaseNames(project.OffshoreCases, "offshore", error))
    return false;
  // The files go into one group: the disk writes all of them at once, and
  // each is renamed into place (in the order below) only once it is on the
  // disk, so a crash leaves every file whole, old or new (see
  // FileWriteGroup::Wait::everyFile). A file that cannot be written stops
  // what follows it; the files before it are still put in place.
  FileWriteGroup group(FileWriteGroup::Wait::everyFile);
  if (!SaveCases(project, project.TyphoonCases, kTyphoonCaseKind, error, group) ||
      !SaveCases(project, project.OffshoreCases, kOffshoreCaseKind, error, group)) {
    group.Commit();
    return false;
  }
  std::optional<tg::Error> settingsError;
  const bool settingsStaged = WriteProjectSettings(project.Folder + kProjectSettingsFileName,
                                                   settings, &settingsError, &group);
  if (!WriteProjectFile(path, project, error, &group)) {
    group.Commit();
    return false;
  }
  std::vector<std::string> failed;
  group.Commit(&failed);
  // The first file, in the order written, that could not be put in place.
  if (!failed.empty()) return FailWrite(error, failed.front());
  if (!settingsStaged && error != nullptr) *error = settingsError;
  return settingsStaged;
}

}  // namespace tg::gui
