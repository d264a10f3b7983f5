// Clipping by a TALVEN Surf case: instead of year files, Convert writes one
// file per typhoon of the case, covering the typhoon's period, copies it into
// the case's observation folder and records its name in the case file.
#pragma once

#include <string>

#include "tools/obstoseries/core/obs_series.h"
#include "tools/obstoseries/core/obs_settings_file.h"
#include "tools/obstoseries/core/surf_case_file.h"

namespace tg::obs {

// The moving-mean window of a period file: three hours of ten-minute slots.
inline constexpr int kClipMeanWindow = 18;
// The longest period a typhoon row may span.
inline constexpr int kMaxClipPeriodDays = 366;

enum class ClipCaseCheck { ok, noCase, noCaseFile };

// Whether a clipped Convert may start: a case is chosen and its case file exists.
ClipCaseCheck CheckClipCase(const SurfClipSettings& clip);
// The message for a failed check (empty for ok).
std::string ClipCaseMessage(ClipCaseCheck check);

// The case file of the chosen case.
std::string ClipCaseFilePath(const SurfClipSettings& clip);

// Period file of a station and typhoon: "<NNNNN>_Y<TyID>.csv".
std::string PeriodFileName(int station, const std::string& tyText);

// Rebuilds the series' slots for a period: slot i at start + 10 i minutes, up
// to 1 + (whole minutes from start to end) / 10 slots, every value missing.
void MakePeriodSlots(StationSeries& series, const SeriesTime& start, int slotCount);

// Copies every regular, visible file of `sourceFolder` whose name matches
// `pattern` (shell wildcards, without regard to case) into `targetFolder`
// under the same name, replacing a file there. Failures are ignored.
void CopyMatchingFiles(const std::string& pattern, const std::string& sourceFolder,
                       const std::string& targetFolder);

// Converts every chosen month of every chosen station into the period files
// of the case's typhoons of that month's year: each file is reloaded within
// its period, filled from the month's observation file and written with the
// three-hour mean; it is copied into the case's observation folder when the
// station folder is another, and its name becomes the row's ObsFile. After
// each station and month the case file at `caseFilePath` is rewritten. Rows
// whose TyID cannot be part of a file name or whose period is unset,
// reversed or longer than kMaxClipPeriodDays are skipped and reported. Every
// observation file and earlier period file is read and checked before
// anything is written: when one is refused, m_refused holds its error and
// nothing has been made or written, the case file and record included.
ConvertReport ConvertClipped(const ConvertRequest& request, SurfCaseData& caseData,
                             const std::string& caseFilePath);

}  // namespace tg::obs
