/*
 * Builds the input files of the design-site tests in a folder the caller supplies. FourSites
 * writes a result file for each site through WriteResultFile, so the sites it returns refer to
 * files on disk. Folder and file name are simply joined, so the folder must end in '/'.
 */
#include "gui/talvengale/designsite/tests/design_site_fixture.h"

#include <cmath>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/results/design_wind_speed_file.h"
#include "gui/talvengale/designsite/core/site_list_files.h"
#include "gui/talvengale/designsite/core/site_list_rules.h"

namespace tg::designsite::testing {

std::string WriteResultFile(const std::string& folder, const std::string& name, double etv) {
  tg::gui::DesignWindSpeedResult result;
  result.site.label = name;
  for (int i = 0; i < 16; ++i) {
    tg::gui::DesignWsRow row;
    row.WINDDIR = 22.5 * i;
    row.Etv = etv;
    row.yaw = 4.0;
    row.Ets = 0.5;
    result.rows.push_back(row);
  }
  const std::string path = folder + name + ".tpk";
  tg::gui::WriteDesignWindSpeedFile(path, result);
  return path;
}

std::vector<tg::gui::DesignSite> FourSites(const std::string& folder) {
  std::vector<tg::gui::DesignSite> sites(4);
  for (int i = 0; i < 4; ++i) {
    tg::gui::DesignSite& s = sites[static_cast<std::size_t>(i)];
    s.Index = i + 1;
    s.SiteName = fmt::format("Site{}", static_cast<char>('A' + i));
    s.Latitude = 35.0 + 0.001 * i;
    // The second site (i = 1) lands on 35.001 N, 139.0 E, which is the centre of the zone-record
    // file, as 3.6 seconds are 0.001 degrees. The others lie around it, from 138.998 to 139.004 E.
    s.Longitude = 139.0 + 0.002 * (i - 1);
    s.Height = 10.0 + i;
    s.ratio_file_type = 1;
    s.ratio_file = WriteResultFile(folder, s.SiteName, 1.5 + i / 10.0);
  }
  return sites;
}

std::string WriteZoneRecordFile(const std::string& folder) {
  // A cone: 47.9 m at the centre, 3.2 m at the corners.
  std::string text =
      "# CASEFILE_INFO_BEGIN\n# cent_lat = 35 0 3.6\n# cent_lon = 139 0 0\n# CASEFILE_INFO_END\n"
      "# TALVEN_ZONE_RECORD_BEGIN\ncount 21, rows 21\n";
  // Distance from the centre to a corner, about 1414.2 m, which scales the cone so that it reaches
  // 3.2 m exactly there. Halfway along an edge, at (1000, 0), the height is about 16.3 m.
  const double corner = std::hypot(1000.0, 1000.0);
  // The 21 steps each way must agree with the count and rows in the header text; 21 samples 100 m
  // apart span -1000 to 1000.
  for (int row = 0; row < 21; ++row) {
    for (int col = 0; col < 21; ++col) {
      const double x = -1000.0 + 100.0 * col;
      const double y = -1000.0 + 100.0 * row;
      const double z = 3.2 + 44.7 * (1.0 - std::hypot(x, y) / corner);
      text += fmt::format("{:.1f} {:.1f} {:.3f} 0\n", x, y, z);
    }
  }
  text += "# TALVEN_ZONE_RECORD_END\n";
  const std::string path = folder + "view-map.dat";
  tg::testing::write_file(path, text);
  return path;
}

// Two lists in the site-list folder: "One.tvi" with A and B, "Two.tvi"
// without sites.
void WriteTwoLists(const std::string& folder) {
  std::vector<tg::gui::CaseData> lists(1);
  lists[0].DesignSite_list_file = folder + "One.tvi";
  for (const char* name : {"A", "B"}) {
    tg::gui::DesignSite s;
    s.SiteName = name;
    s.ratio_file_type = 0;
    s.ratio_file = folder + "One/" + name + "_ratio.txt";
    s.DesignWs.rows = DefaultDirectionRows();
    for (auto& r : s.DesignWs.rows) {
      r.Etv = name[0] == 'A' ? 1.1 : 1.2;
      r.yaw = 0.0;
      r.Ets = 0.5;
    }
    lists[0].Sites.push_back(s);
  }
  // A failed ASSERT leaves only this function, which is why it returns void; the calling test
  // carries on unless it checks for the failure.
  ASSERT_TRUE(SaveEditedSiteLists(lists, folder).ok);
  tg::gui::CaseData empty;
  ASSERT_TRUE(tg::gui::WriteDesignSiteList(folder + "Two.tvi", empty));
}

}  // namespace tg::designsite::testing
