// The settings of one series correction by direction-dependent ratios and the
// control file "TsRemapDesk.tvi" through which TsRemapDesk hands them to the
// engine TsRemap (one group "General", no commas after the values).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/read_notes.h"

namespace tg::tools {

// One time-series file of the list. The identifier is unique within the list
// and ties a list row to its entry.
struct RemapFileEntry {
  int Identifier = 0;
  std::string Folder;  // ends in '/'
  std::string FileName;
};

struct RemapSettings {
  std::vector<RemapFileEntry> Files;
  std::string RatioFile;  // absolute path
  int FirstRow = 4;
  bool ReadToEnd = true;
  int LastRow = -1;
  bool ExtractHeader = true;
  bool HeaderRowsSpecified = false;
  int HeaderRows = 3;
  int WindSpeedColumn = 7;
  int WindDirectionColumn = 6;
  double ValidWindSpeedLower = 0.0;
  double ValidWindSpeedUpper = 100.0;
  double ValidWindDirectionLower = 0.0;
  double ValidWindDirectionUpper = 360.0;
  bool InterpolateDirection = false;
  std::string Description;
  std::string OutputFolder;  // absolute, ends in '/'
  std::string OutputFileHeader;
  std::string OutputFileFooter = "_conv";
};

// The control file's name.
inline constexpr std::string_view kRemapControlFileName = "TsRemapDesk.tvi";
// The largest file count a control file may give when it is read back.
inline constexpr int kMaxRemapControlFiles = 10000;

// The control file's text for a file that lies at `path`: the 33 lines of the
// layout, paths relative to the control file's folder (absolute when they do
// not share its root), reals with at most seven decimals and a point.
std::string FormatRemapControl(const std::string& path, const RemapSettings& settings);

// WriteRemapControl: writes FormatRemapControl's text at `path` through the
// whole-file writer. False, with nothing shown, when it cannot be written.
bool WriteRemapControl(const std::string& path, const RemapSettings& settings);

// ReadRemapControl: reads a control file into `settings`, first reset to the
// defaults; a key replaces its default only when its value is not empty, and
// paths are made absolute against the file's folder. False, with `settings`
// unchanged and the coded error (file and line) in `error`, when the file
// cannot be opened, is empty or cut, lacks &General, holds a value that does
// not parse (numbers finite), names a file count outside 0 to
// kMaxRemapControlFiles or lists a file beyond its count. A logical takes the
// engine's forms (T, .F., true, .TRUE. ...); any other text reads as false
// with a note in `notes`.
bool ReadRemapControl(const std::string& path, RemapSettings& settings,
                      gui::ErrorSlot error = nullptr, gui::ReadNotes* notes = nullptr);

// The control file of a run: output folder, description and "_" when there
// is a description, then "TsRemapDesk.tvi".
std::string RemapControlPath(std::string_view outputFolder, std::string_view description);

// The corrected file that the engine writes for `input` (folder and name):
// into the output folder (its sub-folder named by the description, when there
// is one), header + input name without extension + footer + ".csv".
std::string RemapOutputPath(const RemapSettings& settings, std::string_view input);

}  // namespace tg::tools
