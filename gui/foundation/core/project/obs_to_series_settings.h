// The settings file "ObsToSeries.ini" of the observation-conversion tool, as
// the main program writes it before it starts the tool: the group
// AMeDAS_Parameter with the folders stored relative to the file's own folder.
#pragma once

#include <string>

namespace tg::gui {

inline constexpr const char* kObsToSeriesIniName = "ObsToSeries.ini";

struct ObsToSeriesSettings {
  std::string m_strDataFolder;      // folder of the observation data files
  int m_nBrowseFolder = 0;          // non-zero: the data folder is given directly
  std::string m_strIndexFolder;     // folder of the observation index files
  std::string m_strOutputFolder;    // where the tool writes its time series
  int m_nNoneCreateSiteFolder = 0;  // non-zero: no sub-folder per station
};

// Writes the group AMeDAS_Parameter to `path` (UTF-8, LF, through the one file
// writer): the data and index folders trimmed and, when not empty, made
// relative to the file's folder; the output folder made relative; all three
// in single quotes; the two flags as 1 or 0 with their comments. False when
// the file cannot be written.
bool WriteObsToSeriesIni(const std::string& path, const ObsToSeriesSettings& settings);

// Writes the default settings file into `toolFolder` (output going to the tool
// folder itself, no sub-folder per station) only when the folder holds no
// "ObsToSeries.ini" yet; an existing file is never overwritten. True when the
// file exists afterwards.
bool EnsureObsToSeriesIni(const std::string& toolFolder);

}  // namespace tg::gui
