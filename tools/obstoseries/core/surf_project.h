// A TALVEN Surf project as the observation tool loads it, read only: the
// project file, each case's case file and companion files, the parameter
// database and the project settings. The tool uses the cases' labels,
// descriptions and typhoon lists, and of the chosen case what clipping needs.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/model/roughness_table.h"
#include "tools/obstoseries/core/surf_case_file.h"
#include "tools/obstoseries/core/surf_companion_files.h"
#include "tools/obstoseries/core/surf_parameter_db.h"

namespace tg::obs {

// The first line of a project file holds this text.
inline constexpr const char* kSurfProjectHeader = "=== TALVEN Surf Project File ===";
// The most cases a project file may announce; more make it unreadable.
inline constexpr int kMaxSurfCases = 10000;

struct SurfProjectData {
  std::string m_title = "新規";
  std::string m_projectFolder;    // ends in '/'
  std::string m_projectFileName;  // name and extension
  std::vector<SurfCaseData> m_cases;
  std::string m_databaseFolder = "./Library/TVWD/";  // WV_PATH
  SurfParameterDb m_database;
  // Cases whose label cannot be a folder name: not read, listed for the user.
  std::vector<std::string> m_unreadCases;
};

// The case file of a case label: <project folder>Project/EtV/<label>/CaseData.tvi.
std::string SurfCaseFilePath(const std::string& projectFolder, const std::string& label);

// Reads a project file: the header line, General (Title, WV_PATH, CaseNum) and
// the labels Case(i).Label of group WaveCase, quotes and blanks trimmed. On
// success `project` holds the file's values on top of the defaults. Read whole
// or refused: false, with `project` unchanged and the coded error naming the
// file and the line in `error`, when the file cannot be read (code 1), is
// empty or cut, lacks the header, or its CaseNum is no whole number from 0 to
// kMaxSurfCases (code 2).
bool ReadSurfProjectFile(SurfProjectData& project, const std::string& path,
                         gui::ErrorSlot error = nullptr);

// Reads the files of every case of `project`, in the case folder
// <project folder>Project/EtV/<label>/: the case file and, when it was read,
// the design-site list it names; then Gale2.tvi and WindTraceField.tvi, each
// overwriting what earlier files set. Missing files are skipped; a file that
// is there and refused ends the reading: false, its error in `error`. A label
// that is not a safe folder name is not read and is listed in m_unreadCases.
bool ReadSurfCaseFolder(SurfProjectData& project,
                        const std::vector<gui::RoughnessClass>& roughnessClasses,
                        gui::ErrorSlot error = nullptr);

// Reads the database at the project's database folder into m_database: the
// index, then for each group of each kind the *.dat files (extension in any
// case; regular files of the group folder <database>/TC|EC/<ID>/ only, in
// name order); then links every case's area selections to the positions of
// the groups of the same kind by ID, ignoring ASCII case. A group ID that is
// not a safe folder name is never used as a folder. A missing index leaves
// the database empty and the selections unlinked. An index or data file that
// is refused refuses the database: false, m_database empty, the error of the
// first refused file in `error` (a damaged event is never left out unseen).
bool LoadSurfParameterDb(SurfProjectData& project, gui::ErrorSlot error = nullptr);

// Loads the project at `path`: the project file, the project folder and file
// name, the database folder made absolute when relative, every case's files
// (ReadSurfCaseFolder), the parameter database (LoadSurfParameterDb) and,
// when `settings` is given, ProjectSettings.tsenv of the project folder into
// it. Files that are not there are skipped. False, with `project` unchanged
// and the coded error of the first refused file in `error`, when the project
// file cannot be read or any file that is there is refused.
bool LoadSurfProject(const std::vector<gui::RoughnessClass>& roughnessClasses,
                     const std::string& path, SurfProjectData& project,
                     SurfProjectSettings* settings = nullptr, gui::ErrorSlot error = nullptr);

}  // namespace tg::obs
