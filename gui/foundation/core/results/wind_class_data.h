// ReadWindClassData: one design site's wind-speed-class table as TSB_WCD
// writes it (<site>_ws_class.dat), read into the class record of the
// wind-speed-class view.
#pragma once

#include <string>

#include "gui/foundation/core/model/case_model.h"

namespace tg::gui {

// Reads the group "class_parameter" (wsc_kind - 1 as the data kind, at
// least 0; observation_year for data kind 1, else simu_year, as the
// simulation years; the minute and record counts, tc_ratio in %, class_num
// and class_width), overwriting only the fields whose keys have values. Then
// the rows after the "&DATA" line up to "/": "!" lines and blank lines
// skipped, each other line "value, count, ratio[, ratio]" (the second ratio
// only for data kind 1) one class row indexed from 0, at most class_num + 2
// of them; the row "total" (value -99999.99, index -1) becomes the total row
// and ends the table. The class rows are replaced. False when the file
// cannot be opened, with the record untouched.
bool ReadWindClassData(const std::string& path, WsClassCaseRecord& record);

}  // namespace tg::gui
