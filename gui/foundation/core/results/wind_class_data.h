// ReadWindClassData: one design site's wind-speed-class table as TSB_WCD
// writes it (<site>_ws_class.dat), read into the class record of the
// wind-speed-class view.
#pragma once

#include <string>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::gui {

// The most classes a class table may announce.
inline constexpr int32_t kMaxWindClasses = 1000000;

// Reads the file whole. The group "class_parameter": wsc_kind - 1 as the
// data kind, at least 0; observation_year for data kind 1, else simu_year,
// as the simulation years; the minute and record counts, tc_ratio in %,
// class_num (required) and class_width; keys without values keep the
// record's. Then the table after the "&DATA" line up to "/": "!" lines and
// blank lines skipped, each other line "value, count, ratio" (and a second
// ratio for data kind 1), exactly class_num + 1 class rows indexed from 0,
// then the row "total" (value -99999.99, index -1). The class rows are
// replaced. Refused with a coded error naming the file and the line, the
// record untouched: a file that cannot be opened (code 1), an empty file, a
// group without its "/" (cut), a value that does not parse, a row of another
// width, a table without its total row or with another number of rows
// (code 2).
bool ReadWindClassData(const std::string& path, WsClassCaseRecord& record,
                       ErrorSlot error = nullptr);

}  // namespace tg::gui
