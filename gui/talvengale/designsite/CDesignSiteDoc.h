// CDesignSiteDoc: what the design-site view shows of one design site: its
// speed-up ratios by wind direction, the terrain samples around the sites
// and the site list with the index of the shown site. Never read from or
// written to a file: the view dialog fills it each time a site is viewed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"
#include "gui/foundation/core/results/zone_record_file.h"
#include "gui/talvengale/docview/ResultDocument.h"

namespace tg::designsite {

// The view kind of the design-site document.
inline constexpr int kDesignSiteViewKind = 15;

class CDesignSiteDoc : public tg::docview::ResultDocument {
  Q_OBJECT

 public:
  explicit CDesignSiteDoc(QObject* parent = nullptr)
      : tg::docview::ResultDocument(kDesignSiteViewKind, parent) {}

  // Keeps a copy of `site` and fills the direction table from it or from
  // `path` (its speed-up ratio file, or its design-wind-speed result file
  // for a ratio-file type other than 0); see LoadDesignSiteRows. 1 when the
  // table was filled, 0 when the result file gave nothing or a file was
  // refused (its coded error in `error`; the table is then empty).
  int LoadDesignSite(const tg::gui::DesignSite& site, const std::string& path,
                     tg::gui::ErrorSlot error = nullptr);
  // Replaces the terrain by the zone-record file at `path`; a file that
  // cannot be read leaves the terrain empty.
  void LoadZoneMap(const std::string& path);

  const tg::gui::DesignWindSpeedResult& result() const { return m_result; }
  const tg::gui::ZoneMapData& zoneMap() const { return m_zoneMap; }
  // The site last given to LoadDesignSite; none before the first load.
  const std::optional<tg::gui::DesignSite>& site() const { return m_site; }
  int selectedIndex() const { return m_selectedIndex; }
  void SetSelectedIndex(int index) { m_selectedIndex = index; }
  const std::vector<tg::gui::DesignSite>& sites() const { return m_sites; }
  void SetSites(std::vector<tg::gui::DesignSite> sites) { m_sites = std::move(sites); }

 private:
  tg::gui::DesignWindSpeedResult m_result;
  tg::gui::ZoneMapData m_zoneMap;
  std::optional<tg::gui::DesignSite> m_site;
  int m_selectedIndex = -1;
  std::vector<tg::gui::DesignSite> m_sites;
};

}  // namespace tg::designsite
