// The control file of the wind-speed-class engine TSB_WCD for one design site.
#pragma once

#include <string>

#include "gui/foundation/core/model/case_model.h"

namespace tg::gui {

// Writes `settings` as the TSB_WCD control group "&nml_TSB_WCD" to `path`
// (created or replaced whole): the description, data_kind (dataKind + 1),
// tc_file and, for the two-file kind, ec_file, both relative to the control
// file's folder; simu_year, header_row_num, ws_column (1-based),
// ws_class_num, ws_class_width (m/s) and output_folder (relative; "./" when
// empty). False when the file cannot be written; throws nothing.
bool WriteWcdControl(const WsClassCaseRecord& settings, const std::string& path);

}  // namespace tg::gui
