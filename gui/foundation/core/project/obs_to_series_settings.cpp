/*
 * Builds the tool's settings text in memory and writes it in one call. EnsureObsToSeriesIni only
 * supplies defaults and a path, then goes through WriteObsToSeriesIni, so both routes give the
 * same layout.
 */
#include "gui/foundation/core/project/obs_to_series_settings.h"

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::gui {

namespace {

// A blank folder stays blank instead of being made relative, so the tool's file shows that none
// was set.
std::string RelativeFolder(const std::string& folder, const std::string& base) {
  const std::string trimmed = tg::trim(folder);
  return trimmed.empty() ? trimmed : MakeRelativePath(trimmed, base);
}

}  // namespace

bool WriteObsToSeriesIni(const std::string& path, const ObsToSeriesSettings& settings) {
  const std::string base = SplitFolderAndFileName(path).folder;
  std::string text;
  WriteNamelistGroup(text, "AMeDAS_Parameter");
  WriteNamelistString(text, "AMeDAS_Data_Folder", RelativeFolder(settings.m_strDataFolder, base),
                      {}, true);
  WriteNamelistInteger(text, "Browse_Folder", settings.m_nBrowseFolder != 0 ? 1 : 0,
                       "データフォルダーの直接指定時\"1\"");
  WriteNamelistString(text, "Index_Folder", RelativeFolder(settings.m_strIndexFolder, base), {},
                      true);
  // Unlike the two folders above, this one is passed on without trimming or a test for blank, so
  // the caller has to supply a usable path.
  WriteNamelistString(text, "Output_Folder", MakeRelativePath(settings.m_strOutputFolder, base), {},
                      true);
  WriteNamelistInteger(text, "NoneCreateSiteFolder", settings.m_nNoneCreateSiteFolder != 0 ? 1 : 0,
                       "地点フォルダーを作成しない場合\"1\"");
  text += "/\n";
  return WriteWholeFile(path, text);
}

bool EnsureObsToSeriesIni(const std::string& toolFolder) {
  // With a blank folder the path below would no longer point into the tool's folder, so this is
  // refused first.
  if (tg::trim(toolFolder).empty()) return false;
  const std::string folder = tg::with_trailing_slash(tg::to_slash(toolFolder));
  const std::string path = folder + kObsToSeriesIniName;
  if (tg::file_exists(path)) return true;
  ObsToSeriesSettings defaults;
  // The output folder equals the folder of the file itself, the base it is then made relative to.
  defaults.m_strOutputFolder = folder;
  defaults.m_nNoneCreateSiteFolder = 1;
  return WriteObsToSeriesIni(path, defaults);
}

}  // namespace tg::gui
