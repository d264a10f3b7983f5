// The case file CaseData.tvi: the settings of one case in three namelist
// groups, &General, &Option and &TDB_List (the typhoon list). Paths are stored
// relative to the case file's folder. Typhoon and offshore cases share the
// layout; only the first line differs, and the reader ignores it.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/roughness_table.h"

namespace tg::gui {

class FileWriteGroup;

inline constexpr const char* kCaseFileName = "CaseData.tvi";

// The case kind that selects the offshore header line.
inline constexpr int kOffshoreCase = 1;

// Writes the case-file keys of `c` to `path` (UTF-8, through the one file
// writer): reals to seven decimals, GammaE to ten, the base point as degrees,
// minutes and seconds, one &TDB_List row per typhoon (a date that is not a
// valid calendar time as -001, -1, -1, -1, -1). `caseKind` kOffshoreCase
// writes the offshore header line, any other value the typhoon one. False,
// with any old file whole, when the file cannot be written. With a `group`
// the file is staged there and put in place by its Commit().
bool WriteCaseFile(const std::string& path, const CaseSettings& c, int caseKind,
                   ErrorSlot error = nullptr, FileWriteGroup* group = nullptr);

// Reads a case file into `c`, which should be freshly constructed: the rows of
// &TDB_List are appended to its typhoon list. Optional keys that are absent
// or empty leave their members; paths are made absolute against the file's
// folder; an absent OBS_Folder becomes the project's Library/AMeDAS_TS folder
// (the case folder lies three levels below the project folder). Z0 selects
// the first class of `table` with exactly that Z0. L is read too (a Gale3.tvi
// read later overrides it) when it is a simulation length of 1 to
// kMaxSimulationLength years; any other L is not used and leaves a note, as
// does a logical that is no logical value (read as false): the notes go to
// the record's LoadNotes. Rows are split at commas outside double quotes
// with empty fields kept in place; blank lines are skipped. Afterwards the
// base point's decimal position and plane coordinates are derived.
// False, with `c` untouched, when the file cannot be opened (code 1) or
// breaks the reading rule (CheckedNamelist; code 2 naming the line): empty or
// cut; &General, &Option or &TDB_List missing; Base_Latitude or
// Base_Longitude missing or off the globe; a number that does not parse or
// is out of range (model/case_checks.h: Height kCaseHeightLimits, 0 to below
// 1000 m; Z0 kRoughnessLimits, above 0 and below 100 m; Recurrence_period
// kRecurrencePeriodLimits, above 1); a list row with fewer fields than the
// layout or a field that does not parse; TDB_DataNum not the
// number of rows; TDB_Period_S after TDB_Period_E (named at TDB_Period_E).
bool ReadCaseFile(const std::string& path, CaseData& c, const std::vector<RoughnessClass>& table,
                  ErrorSlot error = nullptr);

}  // namespace tg::gui
