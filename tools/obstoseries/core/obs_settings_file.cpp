#include "tools/obstoseries/core/obs_settings_file.h"

#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::obs {

namespace {

// A folder for storing: empty when blank, else relative to the file's folder.
std::string StoredFolder(const std::string& folder, const std::string& base) {
  const std::string trimmed = tg::trim(folder);
  return trimmed.empty() ? trimmed : gui::MakeRelativePath(trimmed, base);
}

bool ReadFlag(gui::NamelistFile& file, std::string_view key) {
  return gui::ParseLeadingInt(gui::ReadNamelistValue(file, "AMeDAS_Parameter", key)) == 1;
}

}  // namespace

void WriteNamelistStringItem(std::string& out, std::string_view key, std::string_view comment,
                             std::string_view value) {
  gui::WriteNamelistString(out, key, value, comment, true);
}

void WriteNamelistStringList(std::string& out, std::string_view key,
                             const std::vector<std::string>& items) {
  if (items.empty()) return;
  const std::string first = std::string(key) + " =";
  std::string prefix = first;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i % 5 == 0) out += prefix;
    std::string quoted;
    for (char c : items[i]) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    out += " '" + quoted + "',";
    if (i % 5 == 4 || i + 1 == items.size()) out += '\n';
    if (i == 0) prefix = std::string(first.size(), ' ');
  }
}

bool ReadObsToSeriesIni(gui::ObsToSeriesSettings& settings, const std::string& path,
                        SurfClipSettings* clip) {
  gui::NamelistFile file;
  if (!file.Open(path)) return false;
  settings = gui::ObsToSeriesSettings{};
  const std::string base = gui::SplitFolderAndFileName(path).folder;
  const auto folder = [&](std::string_view group, std::string_view key) {
    return gui::MakeAbsolutePath(gui::ReadNamelistValue(file, group, key), base);
  };
  settings.m_strDataFolder = folder("AMeDAS_Parameter", "AMeDAS_Data_Folder");
  settings.m_nBrowseFolder = ReadFlag(file, "Browse_Folder") ? 1 : 0;
  // An empty index folder means "the index beside each month's data"
  // (the catalogue looks there): it stays empty instead of becoming the
  // settings file's folder, which holds no index.
  const std::string index = gui::ReadNamelistValue(file, "AMeDAS_Parameter", "Index_Folder");
  settings.m_strIndexFolder =
      tg::trim(index).empty() ? std::string() : gui::MakeAbsolutePath(index, base);
  settings.m_strOutputFolder = folder("AMeDAS_Parameter", "Output_Folder");
  settings.m_nNoneCreateSiteFolder = ReadFlag(file, "NoneCreateSiteFolder") ? 1 : 0;
  const bool clipFlag =
      tg::iequals(gui::ReadNamelistValue(file, "AMeDAS_Parameter", "IsClipTSurf"), ".true.");
  if (clip != nullptr) {
    clip->m_clip = clipFlag;
    clip->m_projectFolder = folder("TSurf_Parameter", "TSurf_Project_Folder");
    clip->m_projectFileName =
        gui::ReadNamelistValue(file, "TSurf_Parameter", "TSurf_Project_FName");
    clip->m_projectTitle = gui::ReadNamelistValue(file, "TSurf_Parameter", "TSurf_Project_Title");
    clip->m_caseName = gui::ReadNamelistValue(file, "TSurf_Parameter", "TSurf_Case_Name");
  }
  return true;
}

bool SaveObsToSeriesIni(const gui::ObsToSeriesSettings& settings, const std::string& path,
                        const SurfClipSettings* clip) {
  const std::string base = gui::SplitFolderAndFileName(path).folder;
  std::string text;
  gui::WriteNamelistGroup(text, "AMeDAS_Parameter");
  WriteNamelistStringItem(text, "AMeDAS_Data_Folder", {},
                          StoredFolder(settings.m_strDataFolder, base));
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
  if (clip != nullptr) {
    gui::WriteNamelistGroup(text, "TSurf_Parameter");
    WriteNamelistStringItem(text, "TSurf_Project_Folder", {},
                            StoredFolder(clip->m_projectFolder, base));
    WriteNamelistStringItem(text, "TSurf_Project_FName", {}, clip->m_projectFileName);
    WriteNamelistStringItem(text, "TSurf_Project_Title", {}, clip->m_projectTitle);
    WriteNamelistStringItem(text, "TSurf_Case_Name", {}, clip->m_caseName);
    text += "/\n";
  }
  return gui::WriteWholeFile(path, text);
}

}  // namespace tg::obs
