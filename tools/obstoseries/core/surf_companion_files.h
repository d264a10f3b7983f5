// The files beside a TALVEN Surf case file that complete its record: the
// closest-approach control file Gale2.tvi, the wind-field dump control file
// WindTraceField.tvi and the design-site list, plus the project folder's
// settings file. Their groups and keys are the ones this system's own chain
// writes, so the readers hand the work to the foundation's readers and take
// over the fields the sibling record keeps. None of them shows a message.
#pragma once

#include <string>
#include <vector>

#include "gui/foundation/core/model/project_settings.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "tools/obstoseries/core/surf_case_file.h"

namespace tg::obs {

inline constexpr const char* kSurfGale2ControlName = "Gale2.tvi";
inline constexpr const char* kSurfWindTraceControlName = "WindTraceField.tvi";
inline constexpr const char* kSurfProjectSettingsName = "ProjectSettings.tsenv";

// The sibling's project settings hold the same groups and keys as this
// system's own (nml_TGProjSettings, nml_TGSetting_DesignSite); only the file
// name differs.
using SurfProjectSettings = gui::ProjectSettings;

// Gale2.tvi: station_id (General), rsim (km), pc0 (hPa), db_period_flag (1
// when it reads as 1, else 0), db_period_begin, db_period_end
// (Part2_Parameters). An absent or empty key leaves its field. False, with
// `data` untouched and the coded error in `error`, when the file cannot be
// opened or the foundation's reader refuses it.
bool ReadSurfGale2Control(const std::string& path, SurfCaseData& data,
                          gui::ErrorSlot error = nullptr);

// WindTraceField.tvi: station_id, goi_yy, goi_mm, goi_dd (General); height
// (m), z0sea10m (m, naming the first roughness class of exactly that Z0),
// sigma_speed, sigma_ratio (settings). The dump grid is not kept. False,
// with `data` untouched, when the file cannot be opened.
bool ReadSurfWindTraceControl(const std::string& path, SurfCaseData& data,
                              const std::vector<gui::RoughnessClass>& roughnessClasses);

// A design-site list: TALVEN_Works_Project_File and the site files made
// absolute against the list's folder, Z0 (naming its roughness class),
// SiteNum new sites and each site's keys. False, with `data` untouched and
// the coded error in `error`, when the foundation's reader refuses the file.
bool ReadSurfDesignSiteList(const std::string& path, SurfCaseData& data,
                            const std::vector<gui::RoughnessClass>& roughnessClasses,
                            gui::ErrorSlot error = nullptr);

// ProjectSettings.tsenv: 1 after resetting `settings` and reading it, -1
// (with `settings` untouched) when the file cannot be opened, 0 with the coded
// error in `error` when it is damaged.
int ReadSurfProjectSettings(const std::string& path, SurfProjectSettings& settings,
                            gui::ErrorSlot error = nullptr);

}  // namespace tg::obs
