// The observation tool's settings file "ObsToSeries.ini": the group
// AMeDAS_Parameter that the main program writes first, the clipping flag after
// its closing "/", and the group TSurf_Parameter of the clipping case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/read_notes.h"
#include "gui/foundation/core/project/obs_to_series_settings.h"

namespace tg::obs {

// The clipping choice: a case of a TALVEN Surf project whose periods limit the
// output.
struct SurfClipSettings {
  std::string m_projectFolder;
  std::string m_projectFileName;
  std::string m_projectTitle;
  std::string m_caseName;
  int m_caseIndex = -1;  // position of the case in the project's list; not stored
  bool m_clip = false;   // IsClipTSurf
};

// "KEY = 'value',<comment>": the value always in single quotes ("''" when
// empty), a single quote inside doubled.
void WriteNamelistStringItem(std::string& out, std::string_view key, std::string_view comment,
                             std::string_view value);
// "KEY = 'a', 'b', ...": five items a line, the following lines indented to
// the width of "KEY ="; nothing for an empty list.
void WriteNamelistStringList(std::string& out, std::string_view key,
                             const std::vector<std::string>& items);

// Reads the settings file into `settings` (reset first) and, when given,
// `clip` (only the keys read change it). Folders are made absolute against
// the file's folder; a missing folder key gives that folder itself, except
// the index folder, which stays empty when its value is (the index then lies
// beside the data). False, the records unchanged and the coded error (file
// and line) in `error`, when the file cannot be opened, is empty or cut, or
// holds a flag that is not a whole number. The clipping flag takes the
// engines' logical forms (T, .F., true, .TRUE. ...); any other text reads as
// false with a note in `notes`.
bool ReadObsToSeriesIni(gui::ObsToSeriesSettings& settings, const std::string& path,
                        SurfClipSettings* clip, gui::ErrorSlot error = nullptr,
                        gui::ReadNotes* notes = nullptr);

// Writes the whole settings file (UTF-8, LF, through the file writer): the
// folders relative to the file's folder, the flags as 1 or 0, and with `clip`
// the clipping flag and the group TSurf_Parameter. False when it cannot be
// written.
bool SaveObsToSeriesIni(const gui::ObsToSeriesSettings& settings, const std::string& path,
                        const SurfClipSettings* clip);

}  // namespace tg::obs
