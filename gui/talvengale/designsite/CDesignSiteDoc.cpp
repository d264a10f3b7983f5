#include "gui/talvengale/designsite/CDesignSiteDoc.h"

#include "gui/talvengale/designsite/core/design_site_rows.h"

namespace tg::designsite {

int CDesignSiteDoc::LoadDesignSite(const tg::gui::DesignSite& site, const std::string& path,
                                   tg::gui::ErrorSlot error) {
  m_site = site;
  return LoadDesignSiteRows(site, path, m_result.rows, error);
}

void CDesignSiteDoc::LoadZoneMap(const std::string& path) {
  m_zoneMap = tg::gui::ZoneMapData{};
  // No message: a site without terrain shows an empty map.
  tg::gui::ReadZoneRecordFile(path, m_zoneMap);
}

}  // namespace tg::designsite
