// The settings of BlendDesk1 and the two control files it writes for its first
// engines: DivideWindVelocity.tvi (group nml_TSB_Rirud1, split of the observed
// series by origin) and TSB_Razez2.tvi (group nml_TSB_Razez2, extreme-value fit
// of the annual maxima), each read back when the user imports settings; and the
// first year of a time-series file for the run's period check.
//
// Paths are absolute in memory and stored relative to the folder of the
// control file (MakeRelativePath), made absolute again against it on reading.
// Files are UTF-8 with LF, written whole through the one file writer.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::blenddesk {

inline constexpr const char* kDivideControlName = "DivideWindVelocity.tvi";
inline constexpr const char* kRazez2ControlName = "TSB_Razez2.tvi";
inline constexpr const char* kTyphoonWcdControlName = "TyphoonWCD.tvi";

// The settings of the phase-1 run (TSB_Rirud1).
struct DivideSettings {
  std::string description;               // Description: names the result sub-folder
  std::vector<std::string> seriesFiles;  // AMeDAS_TS_file: one observation file per year
  std::string caseFile;                  // the chosen CaseData.tvi; in no control file
  std::string rsimFile;                  // rsim_file: the case's typhoon-judgement file
  int windSpeedColumn = 7;               // col_ws, 1-based
  int windDirectionColumn = 6;           // col_wd, 1-based
  int periodStart = 1961;                // Period_S, year
  int periodEnd = 2007;                  // Period_E, year
  std::string outputFolder;              // output_folder, ending in '/'

  friend bool operator==(const DivideSettings&, const DivideSettings&) = default;
};

// The settings of the phase-2 run (TSB_Razez2).
struct Razez2Settings {
  std::string description;    // Description
  std::string siteName;       // SiteName: changed only by import
  std::string ymaxFile;       // ymax_file: the annual maxima of phase 1
  std::string outputFolder;   // output_folder
  int recurrencePeriod = 50;  // Recurrence_period, years
  std::string seasonalFile;   // sesonalwind_file

  friend bool operator==(const Razez2Settings&, const Razez2Settings&) = default;
};

// Writes DivideWindVelocity.tvi at `path`: the 17 rows of the layout, one
// AMeDAS_TS_file line per series file. False when the file cannot be written.
bool WriteDivideControl(const DivideSettings& settings, const std::string& path);

// Writes TSB_Razez2.tvi at `path`; the SiteName line only when a site name is
// set. False when the file cannot be written.
bool WriteRazez2Control(const Razez2Settings& settings, const std::string& path);

// Reads a DivideWindVelocity.tvi into `settings` (reset to the defaults
// first): empty series entries are skipped, the case file is CaseData.tvi in
// the folder of the rsim file, and a column or period key replaces its
// default only when present. False, with `settings` unchanged and the coded
// error (file and line) in `error`, when the file cannot be opened, is empty
// or cut, holds a number that does not parse, names a series count outside 0
// to 10000 or lists a series file beyond its count.
bool ReadDivideControl(const std::string& path, DivideSettings& settings,
                       tg::gui::ErrorSlot error = nullptr);

// Reads a TSB_Razez2.tvi into `settings` (reset first); an absent
// Recurrence_period reads 0. False, with `settings` unchanged and the coded
// error in `error`, when the file cannot be opened, is empty or cut, or holds
// a recurrence period that is not a whole number.
bool ReadRazez2Control(const std::string& path, Razez2Settings& settings,
                       tg::gui::ErrorSlot error = nullptr);

// The wind-speed classes of the split series, for TyphoonWCD.tvi (written by
// the foundation's WriteWcdControl into the results folder): the typhoon and
// seasonal files of TSB_Rirud1 by name (the engine finds them in its output
// folder, the results folder), no header lines, the speed in column 7, the
// years of the period as the observation years, 100 classes of 1 m/s.
tg::gui::WsClassCaseRecord MakeTyphoonWcdRecord(const DivideSettings& settings);

// The first year of an observation time-series file: the first value
// (blank- or comma-separated) of the first line that is neither empty nor a
// comment ('#' or '!'), a whole number from 1 to 9999. False, `year`
// unchanged and the coded error (file and line) in `error`, when the file
// cannot be opened, holds no such line or its first value is no year.
bool ReadSeriesPeriod(const std::string& path, int& year, tg::gui::ErrorSlot error = nullptr);

}  // namespace tg::blenddesk
