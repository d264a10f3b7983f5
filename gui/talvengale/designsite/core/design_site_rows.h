// The direction table of the design-site view: the rows of one design site
// by wind direction (WINDDIR, Etv, yaw and Ets are read), from the site
// itself, its speed-up ratio file or its design-wind-speed result file, and
// the site that the view's table and map show.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"

namespace tg::designsite {

// LoadDesignSite's table: replaces `rows` by the site's directions.
//  - ratio-file type 0: the site's own rows when it holds any, else the
//    speed-up ratio file at `path` (always 17 rows, 0 to 360 degrees, the
//    missing mark where the file gives nothing);
//  - any other type: the design-wind-speed result file at `path`, of which
//    only WINDDIR, Etv, yaw and Ets are kept; 0, with `rows` empty, when it
//    cannot be read or holds no rows.
// A ratio file that is there but refused, or a result file that is refused,
// gives 0 with `rows` empty and the coded error in `error`.
// An even count of rows whose last direction is not exactly 360 gets a copy
// of the first row at 360 degrees, closing the circle (16 directions become
// 17). Returns 1 when the table was filled.
int LoadDesignSiteRows(const tg::gui::DesignSite& site, const std::string& path,
                       std::vector<tg::gui::DesignWsRow>& rows, tg::gui::ErrorSlot error = nullptr);

// The site that the table and the map show: the list entry at
// `selectedIndex`, numbered index + 1, when the index lies inside the list;
// otherwise the site last loaded with the number its record holds; no site
// (number 0) when none was loaded.
struct ShownSite {
  const tg::gui::DesignSite* site = nullptr;
  int number = 0;
};
ShownSite ChooseShownSite(const std::optional<tg::gui::DesignSite>& loaded,
                          const std::vector<tg::gui::DesignSite>& sites, int selectedIndex);

}  // namespace tg::designsite
