/*
 * Saves and opens a project: a namelist file with the title, the case counts and the case names,
 * plus a settings file and one case file per case folder. Opening reads the project file first,
 * since its counts size the case lists and its folder locates everything else, and then loads the
 * case folders and the settings. Saving goes the other way: all names are checked before anything
 * is written, then come the case files, the settings and, last, the project file.
 */
#include "gui/foundation/core/project_file.h"

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/case_file.h"
#include "gui/foundation/core/case_folder_loading.h"
#include "gui/foundation/core/case_folders.h"
#include "gui/foundation/core/file_writer.h"
#include "gui/foundation/core/namelist.h"
#include "gui/foundation/core/paths.h"

namespace tg::gui {

namespace {

constexpr const char* kHeader = "=== TALVEN Gale Project File ===";
constexpr const char* kGeneralGroup = "General";
constexpr const char* kTyphoonGroup = "TyphoonCase";
constexpr const char* kOffshoreGroup = "TyphoonOfsCase";

// The number is 1-based, so the case at index 0 is Case(1).Label. Writing and reading both build
// the key here and therefore stay in step.
std::string CaseKey(std::size_t n) { return fmt::format("Case({}).Label", n); }

void WriteCaseGroup(std::string& out, const char* group, const std::vector<CaseData>& cases) {
  WriteNamelistGroup(out, group);
  for (std::size_t i = 0; i < cases.size(); ++i)
    WriteNamelistString(out, CaseKey(i + 1), cases[i].CaseName, {}, true);
  out += "/\n";
}

// A value that kept its quotes because it holds a comma loses them.
std::string Unquoted(std::string value) {
  // The length check keeps a lone quote from counting as both the opening and the closing one. For
  // example, "a,b" with its quotes becomes a,b.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  return value;
}

// The 1-based line of the first entry of `key`, for the error's detail.
int64_t KeyLine(const NamelistFile& file, std::string_view key) {
  const auto& lines = file.Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The whole text before the first equals sign is compared, so a search for CaseNum does not
    // stop at OfsCaseNum. The group is not looked at.
    const auto eq = lines[i].find('=');
    if (eq != std::string::npos && tg::iequals(tg::trim(lines[i].substr(0, eq)), key))
      return static_cast<int64_t>(i + 1);
  }
  return 0;
}

// The number of cases a count entry asks for: 0 for an absent, empty or
// non-positive count; nothing when it is above the limit.
std::optional<std::size_t> ReadCaseCount(NamelistFile& file, const char* key, ErrorSlot error) {
  const std::string text = ReadNamelistValue(file, kGeneralGroup, key);
  if (text.empty()) return 0;
  // A count too large for an integer is above the limit as well.
  const int n = ParseLeadingInt(text).value_or(
      ParseLeadingReal(text).value_or(0.0) > kMaxProjectCases ? kMaxProjectCases + 1 : 0);
  // The limit is checked before the caller sizes its lists, so a huge count is refused without
  // allocating cases for it. A count of 3000000000 that does not parse as an integer is read as a
  // real, becomes the limit plus one and fails here too.
  if (n > kMaxProjectCases) {
    Fail(error, tg::kErrorRead,
         fmt::format("{}: {} = {} above {}", file.Name(), key, text, kMaxProjectCases),
         KeyLine(file, key));
    return std::nullopt;
  }
  return n < 1 ? 0 : static_cast<std::size_t>(n);
}

// The lists must already have their final size, because the counts and not the labels decide how
// many cases exist. A case with a missing or empty label keeps its default name.
void ReadCaseNames(NamelistFile& file, const char* group, std::vector<CaseData>& cases) {
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (std::string v = Unquoted(ReadNamelistValue(file, group, CaseKey(i + 1))); !v.empty())
      cases[i].CaseName = std::move(v);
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
    // Comparing with earlier cases only reports each clash at the later one: with Bay and BAY,
    // case 2 is refused as the name of case 1.
    for (std::size_t j = 0; j < i; ++j)
      if (tg::iequals(cases[j].CaseName, name))
        return Fail(error, tg::kErrorRead,
                    fmt::format("{} case {}: the name '{}' is the name of case {}", kind, i + 1,
                                name, j + 1));
  }
  return true;
}

// Stops at the first case file that cannot be written; the files of the cases before it have been
// written by then.
bool SaveCases(const ProjectData& project, const std::vector<CaseData>& cases, int kind,
               ErrorSlot error) {
  for (const CaseData& c : cases) {
    const std::string folder = GetCaseFolder(&c, &project, kind);
    // A folder that cannot be made shows as the case file that cannot be written.
    if (!tg::folder_exists(folder)) tg::make_folder(folder);
    if (!WriteCaseFile(folder + kCaseFileName, c, kind, error)) return false;
  }
  return true;
}

}  // namespace

bool WriteProjectFile(const std::string& path, const ProjectData& project, ErrorSlot error) {
  std::string out;
  WriteNamelistCommentLine(out, kHeader);
  out += '\n';
  WriteNamelistGroup(out, kGeneralGroup);
  WriteNamelistString(out, "Title", project.Title, {}, true);
  WriteNamelistInteger(out, "CaseNum", static_cast<int>(project.TyphoonCases.size()));
  WriteNamelistInteger(out, "OfsCaseNum", static_cast<int>(project.OffshoreCases.size()));
  out += "/\n\n";
  WriteCaseGroup(out, kTyphoonGroup, project.TyphoonCases);
  out += '\n';
  WriteCaseGroup(out, kOffshoreGroup, project.OffshoreCases);
  if (!WriteWholeFile(path, out)) return FailWrite(error, path);
  return true;
}

bool ReadProjectFile(const std::string& path, ProjectData& project, ErrorSlot error) {
  NamelistFile file;
  if (!file.Open(path)) return FailOpen(error, path);
  // The header only has to be contained in the first line, because the writer puts it there as a
  // namelist comment.
  if (file.Lines().empty() || file.Lines().front().find(kHeader) == std::string::npos)
    return Fail(error, tg::kErrorRead, fmt::format("{}: not a project file", file.Name()), 1);

  const auto typhoonCount = ReadCaseCount(file, "CaseNum", error);
  if (!typhoonCount) return false;
  const auto offshoreCount = ReadCaseCount(file, "OfsCaseNum", error);
  if (!offshoreCount) return false;

  ProjectData read;
  std::string title = Unquoted(ReadNamelistValue(file, kGeneralGroup, "Title"));
  // Strips every single quote at both ends and then the blanks inside them. A title made of quotes
  // alone has no first character to keep and counts as empty, which leaves the default title.
  const std::size_t first = title.find_first_not_of('\'');
  const std::size_t last = title.find_last_not_of('\'');
  title =
      first == std::string::npos ? std::string() : tg::trim(title.substr(first, last - first + 1));
  if (!title.empty()) read.Title = title;
  read.TyphoonCases.resize(*typhoonCount);
  read.OffshoreCases.resize(*offshoreCount);
  ReadCaseNames(file, kTyphoonGroup, read.TyphoonCases);
  ReadCaseNames(file, kOffshoreGroup, read.OffshoreCases);
  // Reached only after both counts are accepted, so a refused file leaves the caller's project as
  // it was.
  project = std::move(read);
  return true;
}

bool OpenProject(const std::string& path, ProjectData& project, ProjectSettings& settings,
                 const std::vector<RoughnessClass>& table, ErrorSlot error, ReadNotes* notes) {
  ProjectData read;
  if (!ReadProjectFile(path, read, error)) return false;
  const FolderAndFileName parts = SplitFolderAndFileName(GetShortFullPath(path));
  // The folder has to be set before the case folders are read, as `read` is all that call is given
  // to locate them.
  read.Folder = parts.folder;
  read.FileName = parts.fileName;
  ReadCaseFolders(read, table, notes);
  project = std::move(read);

  // The defaults go in first so that values from a previously opened project do not remain in
  // `settings`.
  SetProjectSettingsDefaults(settings);
  ReadProjectSettings(project.Folder + kProjectSettingsFileName, settings);
  return true;
}

bool SaveProject(const ProjectData& project, const std::string& path,
                 const ProjectSettings& settings, ErrorSlot error) {
  // Both kinds are checked before the first write, so a bad name leaves the disk unchanged. Each
  // kind is checked on its own, so a typhoon case and an offshore case may share a name.
  if (!CheckCaseNames(project.TyphoonCases, "typhoon", error) ||
      !CheckCaseNames(project.OffshoreCases, "offshore", error))
    return false;
  if (!SaveCases(project, project.TyphoonCases, kTyphoonCaseKind, error) ||
      !SaveCases(project, project.OffshoreCases, kOffshoreCaseKind, error))
    return false;

  // A settings failure is kept in its own slot and does not stop the project file from being
  // written. It is reported afterwards, and if the project file fails as well, the caller gets
  // that error instead.
  std::optional<tg::Error> settingsError;
  const bool settingsWritten =
      WriteProjectSettings(project.Folder + kProjectSettingsFileName, settings, &settingsError);
  if (!WriteProjectFile(path, project, error)) return false;
  if (!settingsWritten && error != nullptr) *error = settingsError;
  return settingsWritten;
}

}  // namespace tg::gui
