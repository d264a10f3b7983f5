// The typhoon-database information file "<name>.tgdb": the database folder,
// its track-file folder, the kind of database and the period of years used.
#pragma once

#include <string>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::gui {

inline constexpr const char* kTyphoonDbInfoExtension = ".tgdb";

// Writes `info` as the group &General: both folders as held, TDBKind, the
// period type and its first and last year. False, with any old file whole,
// when the file cannot be written.
bool WriteTyphoonDbInfo(const std::string& path, const TyphoonDbInfo& info,
                        ErrorSlot error = nullptr);

// Reads the file into `info`: the folders made absolute against the file's own
// folder, TDBKind and the years as integers, Period_of_extract_type 1 for 1
// and 0 for any other whole number. An absent or empty optional key leaves
// its member. False, with `info` untouched, when the file cannot be opened
// (code 1) or breaks the reading rule (CheckedNamelist; code 2 naming the
// line): empty or cut, &General missing, neither Typhoon_DB_Path nor
// RDSCt_Path given, a number that does not parse, Period_Beginning after
// Period_End (whatever Period_of_extract_type says: Gale3 counts the years).
bool ReadTyphoonDbInfo(const std::string& path, TyphoonDbInfo& info, ErrorSlot error = nullptr);

}  // namespace tg::gui
