/*
 * Gathers the direction rows of one design site from the first source that has them, and picks the
 * site to show. LoadDesignSiteRows tries the site's own rows, the ratio file or the result file
 * according to the ratio-file type, then closes the circle at 360 degrees. ChooseShownSite prefers
 * the list selection to the loaded record.
 */
#include "gui/talvengale/designsite/core/design_site_rows.h"

#include <optional>

#include "gui/foundation/core/results/design_wind_speed_file.h"
#include "gui/foundation/core/results/speed_up_ratio_file.h"

namespace tg::designsite {

using tg::gui::DesignWsRow;

int LoadDesignSiteRows(const tg::gui::DesignSite& site, const std::string& path,
                       std::vector<DesignWsRow>& rows, tg::gui::ErrorSlot error) {
  rows.clear();
  if (site.ratio_file_type == 0) {
    if (!site.DesignWs.rows.empty()) {
      rows = site.DesignWs.rows;
    } else {
      // A file that is not there shows 17 rows of missing marks; one that
      // is there is read whole or shown as refused.
      tg::gui::DesignWindSpeedResult ratios;
      std::optional<tg::Error> refused;
      if (tg::gui::ReadSpeedUpRatioFile(path, ratios, &refused)) {
        rows = std::move(ratios.rows);
      } else if (tg::gui::IsDamaged(refused)) {
        // A damaged file must not look like an absent one, so the preset rows are not used here.
        if (error != nullptr) *error = std::move(refused);
        return 0;
      } else {
        rows = tg::gui::SpeedUpRatioPresetRows().rows;
      }
    }
  }
  if (rows.empty()) {
    tg::gui::DesignWindSpeedResult file;
    if (!tg::gui::ReadDesignWindSpeedFile(path, file, error) || file.rows.empty()) return 0;
    rows.resize(file.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rows[i].WINDDIR = file.rows[i].WINDDIR;
      rows[i].Etv = file.rows[i].Etv;
      rows[i].yaw = file.rows[i].yaw;
      rows[i].Ets = file.rows[i].Ets;
    }
  }
  const std::size_t n = rows.size();
  // An odd count is taken as already closed: 17 rows stay 17, while 16 rows ending below 360
  // become 17. The copy changes only its own direction, so the first row keeps its angle.
  if (n > 0 && n % 2 == 0 && rows.back().WINDDIR != 360.0) {
    DesignWsRow closing = rows.front();
    closing.WINDDIR = 360.0;
    rows.push_back(closing);
  }
  return 1;
}

// The returned pointer refers into `loaded` or `sites`, so it holds only while the caller keeps
// that object alive and unchanged. Selected index 2 of 5 sites gives number 3.
ShownSite ChooseShownSite(const std::optional<tg::gui::DesignSite>& loaded,
                          const std::vector<tg::gui::DesignSite>& sites, int selectedIndex) {
  if (selectedIndex >= 0 && static_cast<std::size_t>(selectedIndex) < sites.size())
    return {&sites[static_cast<std::size_t>(selectedIndex)], selectedIndex + 1};
  if (loaded) return {&*loaded, loaded->Index};
  return {};
}

}  // namespace tg::designsite
