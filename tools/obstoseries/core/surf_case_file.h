// The case file "CaseData.tvi" of a TALVEN Surf project, the sibling edition
// whose typhoon periods can limit the observation tool's output: the case
// record as this tool holds it, its reader and its writer. The files belong to
// the sibling edition: the writer changes only the lines whose values change.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/dates.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/roughness_table.h"

namespace tg::obs {

// The file name of a case file in its case folder.
inline constexpr const char* kSurfCaseFileName = "CaseData.tvi";
// The most group IDs an area may announce (ExtractNum); more make the file
// unreadable.
inline constexpr int kMaxSurfGroupIds = 1000;

// One row of a case's typhoon list. A date-time whose fields are all zero is
// not set.
struct SurfTyphoonEntry {
  int m_index = -1;      // position in the list, from 0
  int m_year = 0;        // four-digit year, from the TyID
  int m_number = 0;      // number within the year
  int m_tyNumber = 0;    // the TyID as a number
  std::string m_tyText;  // the TyID as written (lower case after a read)
  gui::SystemTime m_occurrence;
  gui::SystemTime m_extinction;
  gui::SystemTime m_closest;
  int m_routeNum = 0;
  double m_pc = 0.0;                                                  // central pressure, hPa
  int m_target = 0;                                                   // 0 or 1
  std::vector<std::string> m_obsFiles = std::vector<std::string>(2);  // the first is ObsFile
};

// One area of one cyclone kind of the wave-parameter selection.
struct SurfAreaSelection {
  std::vector<std::string> m_extractGroupIds;
  std::string m_selectGroupId;
  std::vector<int> m_matchedGroups;  // positions in a loaded database; filled by a project load
  int m_selectedGroup = -1;
};

inline constexpr int kSurfCycloneKinds = 2;  // tropical, extratropical
inline constexpr int kSurfAreas = 3;

// One case of a TALVEN Surf project. Paths are absolute.
struct SurfCaseData {
  std::string m_label;  // the case's folder name in the project
  std::string m_description;
  double m_baseLatitude[3] = {0.0, 0.0, 0.0};  // degrees, minutes, seconds
  double m_baseLongitude[3] = {0.0, 0.0, 0.0};
  double m_latitude = 0.0;  // decimal degrees
  double m_longitude = 0.0;
  double m_height = 0.0;  // m
  std::string m_tdbFolder;
  std::string m_routeFolder;  // the typhoon-database folder + "RDSCt/"
  int m_periodFlag = 1;
  int m_periodStart = 1961;
  int m_periodEnd = 2007;
  std::vector<SurfTyphoonEntry> m_typhoons;
  int m_targetCalcNum = 0;
  std::string m_obsFolder;
  int m_stationId = 101;
  int m_referenceDate[3] = {2003, 3, 31};  // year, month, day
  double m_searchRadius = 500.0;           // km
  double m_pressureThreshold = 985.0;      // hPa
  bool m_averagingTimeModification = true;
  bool m_effectOfLocalTopography = true;
  std::string m_designSiteListFile;
  std::vector<gui::DesignSite> m_designSites;
  std::string m_worksProjectFile;
  std::string m_roughnessClassName;
  int m_roughnessClassIndex = 1;
  double m_z0 = 0.01;  // m
  double m_sigmaRatio = 0.1;
  double m_sigmaSpeed = 0.0;
  SurfAreaSelection m_areas[kSurfCycloneKinds][kSurfAreas];
};

// The year of a two-digit-year TyID number (0415 -> 2004): years up to 40 are
// 2000s, later ones 1900s.
int SurfTyphoonYear(int tyNumber);

// True when a label or TyID text may become part of a file or folder name:
// not empty, not "." or "..", no separator, wildcard or other character a
// name cannot hold.
bool IsSafeSurfName(std::string_view name);

// Parses one lower-cased, trimmed row of the group TDB_List into an entry:
// No (not read), Target, TyID, three dates of five numbers (year, month, day,
// hour, minute; set only when they form an existing time), RouteNum, PC,
// ObsFile. Fields are split at commas outside double quotes; an empty field
// keeps its place. An empty line gives an entry with its defaults. With a
// checker (a file being read, the row on `line`) the row must end after a
// whole column group (3, 8, 13 or at least 18 fields) and its Target, date
// and RouteNum fields be whole numbers and its PC a finite number where they
// are not empty; otherwise the fault is kept in the checker.
SurfTyphoonEntry ParseSurfTyphoonRow(std::string_view row, gui::CheckedNamelist* check = nullptr,
                                     std::size_t line = 0);

// Reads a case file into `data`: the groups General, Option (Z0, named
// through `roughnessClasses`), WVDB_Parameters and the rows of TDB_List.
// Relative paths are resolved against the file's folder; without OBS_Folder
// the observation folder is "../../../Library/AMeDAS_TS/" from there. Keys
// absent or empty leave their fields, except the typhoon and design-site
// lists, which start empty. False, with `data` untouched and the coded error
// (file and line) in `error`, when the file cannot be opened, is empty or cut,
// holds a number that does not parse or is not finite, a z0 not above 0, a
// logical that is not .true. or .false., or an ExtractNum above
// kMaxSurfGroupIds (a negative one reads as 0), or a row of TDB_List that
// ParseSurfTyphoonRow refuses.
bool ReadSurfCaseFile(const std::string& path, SurfCaseData& data,
                      const std::vector<gui::RoughnessClass>& roughnessClasses,
                      gui::ErrorSlot error = nullptr);

// The lines the writer produces for `data`, paths relative to `baseFolder`.
std::string FormatSurfCaseFile(const SurfCaseData& data, const std::string& baseFolder);

// Writes `data` to the case file at `path`. A new file gets the lines of
// FormatSurfCaseFile (UTF-8, LF). An existing file belongs to the sibling
// edition: only the lines whose values differ from the file's are replaced
// by the writer's lines (a typhoon row whose fields differ, a key whose value
// differs as the reader reads it; rows the record adds go before the end of
// the list, rows it lacks are dropped), and every other line keeps its bytes,
// in the file's encoding and line ends, groups and keys this tool does not
// know in their places. The file is replaced through a temporary file; when
// nothing differs it is not touched. False when it cannot be read again or
// written, or a new line has no code in the file's code page.
bool WriteSurfCaseFile(const std::string& path, const SurfCaseData& data);

}  // namespace tg::obs
