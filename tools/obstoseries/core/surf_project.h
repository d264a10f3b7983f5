// A TALVEN Surf project as the observation tool loads it, read only: the
// project file and the case file of each case. The tool uses the cases'
// labels, descriptions and typhoon lists, and of the chosen case what
// clipping needs.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/roughness_table.h"
#include "tools/obstoseries/core/surf_case_file.h"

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
  // Cases whose label cannot be a folder name: not read, listed for the user.
  std::vector<std::string> m_unreadCases;
};

// The case file of a case label: <project folder>Project/EtV/<label>/CaseData.tvi.
std::string SurfCaseFilePath(const std::string& projectFolder, const std::string& label);

// Reads a project file: the header line, General (Title, WV_PATH, CaseNum) and
// the labels Case(i).Label of group WaveCase, quotes and blanks trimmed. On
// success `project` holds the file's values on top of the defaults. False,
// with `project` unchanged, when the file cannot be read, lacks the header or
// announces more than kMaxSurfCases cases (a negative count reads as 0).
bool ReadSurfProjectFile(SurfProjectData& project, const std::string& path);

// Loads the project at `path`: the project file, the project folder and file
// name, the database folder made absolute when relative, and each case's case
// file (a missing file leaves the case at its defaults with its label; a label
// that is not a safe folder name is not read and is listed in m_unreadCases).
// False, with `project` unchanged, when the project file cannot be read.
bool LoadSurfProject(const std::vector<gui::RoughnessClass>& roughnessClasses,
                     const std::string& path, SurfProjectData& project);

}  // namespace tg::obs
