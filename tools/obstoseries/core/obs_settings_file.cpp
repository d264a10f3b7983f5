/*
 * Reads and writes the observation tool's settings as a namelist file. Folders are held as
 * absolute paths in memory and written relative to the settings file's own folder, so both
 * directions take their base from the path argument. Reading collects everything into local copies
 * and hands them to the caller only once the whole file has been accepted. Saving builds the
 * complete text in memory and passes it to the file writer in one call.
 */
#include "tools/obstoseries/core/obs_settings_file.h"

#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::obs {

namespace {

// A folder for storing: empty when blank, else relative to the file's folder.
std::string StoredFolder(const std::string& folder, const std::string& base) {
  // Blank has to stay blank in the file, because the reader gives an empty Index_Folder a meaning
  // of its own.
  const std::string trimmed = tg::trim(folder);
  return trimmed.empty() ? trimmed : gui::MakeRelativePath(trimmed, base);
}

}  // namespace

// Comment comes before value here, the reverse of gui::WriteNamelistString. Both are string views,
// so swapped arguments would still compile.
void WriteNamelistStringItem(std::string& out, std::string_view key, std::string_view comment,
                             std::string_view value) {
  gui::WriteNamelistString(out, key, value, comment, true);
}

// Writes five quoted items to a row, each followed by a comma. Seven items give a row of five
// after "key =" and a row of two indented to the same column. An empty list writes nothing, not
// even the key.
void WriteNamelistStringList(std::string& out, std::string_view key,
                             const std::vector<std::string>& items) {
  if (items.empty()) return;
  const std::string first = std::string(key) + " =";
  std::string prefix = first;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i % 5 == 0) out += prefix;
    std::string quoted;
    // A quote inside a quoted namelist string is written doubled: a'b becomes 'a''b'.
    for (char c : items[i]) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    out += " '" + quoted + "',";
    if (i % 5 == 4 || i + 1 == items.size()) out += '\n';
    // Only the first row carries the key; later rows start with as many spaces as "key =" is long.
    if (i == 0) prefix = std::string(first.size(), ' ');
  }
}

bool ReadObsToSeriesIni(gui::ObsToSeriesSettings& settings, const std::string& path,
                        SurfClipSettings* clip, gui::ErrorSlot error, gui::ReadNotes* notes) {
  gui::CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  constexpr std::string_view kGroup = "AMeDAS_Parameter";
  constexpr std::string_view kClipGroup = "TSurf_Parameter";
  const std::string base = gui::SplitFolderAndFileName(path).folder;
  // A key without a value reads as an empty string, not as an error.
  const auto text = [&](std::string_view group, std::string_view key) {
    return file.Value(group, key, gui::Need::Optional).value_or(std::string());
  };
  const auto folder = [&](std::string_view group, std::string_view key) {
    return gui::MakeAbsolutePath(text(group, key), base);
  };
  // A flag is set by 1 only; any other whole number leaves it clear.
  const auto flag = [&](std::string_view key) {
    int value = 0;
    file.Int(kGroup, key, value);
    return value == 1 ? 1 : 0;
  };
  gui::ObsToSeriesSettings s;
  s.m_strDataFolder = folder(kGroup, "AMeDAS_Data_Folder");
  s.m_nBrowseFolder = flag("Browse_Folder");
  // An empty index folder means "the index beside each month's data"
  // (the catalogue looks there): it stays empty instead of becoming the
  // settings file's folder, which holds no index.
  const std::string index = text(kGroup, "Index_Folder");
  s.m_strIndexFolder = tg::trim(index).empty() ? std::string() : gui::MakeAbsolutePath(index, base);
  s.m_strOutputFolder = folder(kGroup, "Output_Folder");
  s.m_nNoneCreateSiteFolder = flag("NoneCreateSiteFolder");
  bool clipFlag = false;
  file.Logical(kGroup, "IsClipTSurf", clipFlag);
  // Starts from the caller's values so that members not read below survive the assignment at the
  // end.
  SurfClipSettings c = clip != nullptr ? *clip : SurfClipSettings{};
  c.m_clip = clipFlag;
  c.m_projectFolder = folder(kClipGroup, "TSurf_Project_Folder");
  c.m_projectFileName = text(kClipGroup, "TSurf_Project_FName");
  c.m_projectTitle = text(kClipGroup, "TSurf_Project_Title");
  c.m_caseName = text(kClipGroup, "TSurf_Case_Name");
  // Lookups above do not stop at a bad value; this one check covers them all. It must stay ahead
  // of the assignments, so that a refused file leaves settings, clip and notes as they were.
  if (!file.Ok()) return file.Result(error);
  file.PassNotes(notes);
  settings = std::move(s);
  if (clip != nullptr) *clip = std::move(c);
  return true;
}

bool SaveObsToSeriesIni(const gui::ObsToSeriesSettings& settings, const std::string& path,
                        const SurfClipSettings* clip) {
  const std::string base = gui::SplitFolderAndFileName(path).folder;
  std::string text;
  gui::WriteNamelistGroup(text, "AMeDAS_Parameter");
  WriteNamelistStringItem(text, "AMeDAS_Data_Folder", {},
                          StoredFolder(settings.m_strDataFolder, base));
  // Any non-zero flag is written as 1, since the reader takes only 1 as set: a 2 written as it
  // stands would read back as 0.
  gui::WriteNamelistInteger(text, "Browse_Folder", settings.m_nBrowseFolder != 0 ? 1 : 0,
                            "データフォルダーの直接指定時\"1\"");
  WriteNamelistStringItem(text, "Index_Folder", {}, StoredFolder(settings.m_strIndexFolder, base));
  WriteNamelistStringItem(text, "Output_Folder", {},
                          gui::MakeRelativePath(settings.m_strOutputFolder, base));
  text += "\n";
  gui::WriteNamelistInteger(text, "NoneCreateSiteFolder",
                            settings.m_nNoneCreateSiteFolder != 0 ? 1 : 0,
                            "地点フォルダーを作成しない場合\"1\"");
  text += "/\n";
  if (clip != nullptr) {
    WriteNamelistStringItem(text, "IsClipTSurf", "TALVEN Surfプロジェクトケースによるクリッピング",
                            clip->m_clip ? ".true." : ".false.");
  }
  text += "/\n";
  // The text is built from the arguments alone, so saving with a null clip leaves this group out.
  if (clip != nullptr) {
    gui::WriteNamelistGroup(text, "TSurf_Parameter");
    WriteNamelistStringItem(text, "TSurf_Project_Folder", {},
                            StoredFolder(clip->m_projectFolder, base));
    // File name, title and case name are stored unchanged; only the folder is made relative,
    // matching how the reader treats them.
    WriteNamelistStringItem(text, "TSurf_Project_FName", {}, clip->m_projectFileName);
    WriteNamelistStringItem(text, "TSurf_Project_Title", {}, clip->m_projectTitle);
    WriteNamelistStringItem(text, "TSurf_Case_Name", {}, clip->m_caseName);
    text += "/\n";
  }
  return gui::WriteWholeFile(path, text);
}

}  // namespace tg::obs
