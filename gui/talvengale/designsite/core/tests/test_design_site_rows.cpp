// The view's direction table and the site it shows.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/results/design_wind_speed_file.h"
#include "gui/foundation/core/results/speed_up_ratio_file.h"
#include "gui/talvengale/designsite/core/design_site_rows.h"

namespace tg::designsite {
namespace {

using tg::gui::DesignSite;
using tg::gui::DesignWindSpeedResult;
using tg::gui::DesignWsRow;

// A result of n rows every 360 / n degrees; Etv = 1 + i / 100.
DesignWindSpeedResult Directions(int n, double step) {
  DesignWindSpeedResult r;
  for (int i = 0; i < n; ++i) {
    DesignWsRow row;
    row.WINDDIR = i * step;
    row.Etv = 1.0 + i / 100.0;
    row.yaw = -i;
    row.Ets = 0.5;
    row.KD = 7.0;
    r.rows.push_back(row);
  }
  return r;
}

DesignSite SiteOfType(int type) {
  DesignSite s;
  s.ratio_file_type = type;
  return s;
}

TEST(LoadDesignSiteRows, DesignWindSpeedFileClosesTheCircle) {
  tg::testing::TempDir dir;
  struct Case {
    const char* name;
    int n;
    double step;
    std::size_t rows;
  } cases[] = {
      {"sixteen", 16, 22.5, 17},      // 0 ... 337.5 gets a row at 360
      {"odd", 15, 24.0, 15},          // odd count: unchanged
      {"ends at 360", 16, 24.0, 16},  // last direction 360: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / (std::string(c.name) + ".tpk");
    ASSERT_TRUE(tg::gui::WriteDesignWindSpeedFile(path, Directions(c.n, c.step)));
    std::vector<DesignWsRow> rows;
    EXPECT_EQ(LoadDesignSiteRows(SiteOfType(1), path, rows), 1);
    ASSERT_EQ(rows.size(), c.rows);
    EXPECT_DOUBLE_EQ(rows[1].Etv, 1.01);
    EXPECT_EQ(rows[2].yaw, -2.0);
    // Only the four shown columns are taken from the file.
    EXPECT_EQ(rows[1].KD, tg::gui::kMissingValue);
    if (c.rows == 17) {
      EXPECT_EQ(rows[16].WINDDIR, 360.0);
      EXPECT_EQ(rows[16].Etv, rows[0].Etv);
    }
  }
}

TEST(LoadDesignSiteRows, UnreadableOrEmptyResultFileGivesNoRows) {
  tg::testing::TempDir dir;
  std::vector<DesignWsRow> rows(3);
  EXPECT_EQ(LoadDesignSiteRows(SiteOfType(1), dir / "missing.tpk", rows), 0);
  EXPECT_TRUE(rows.empty());
  ASSERT_TRUE(tg::gui::WriteDesignWindSpeedFile(dir / "empty.tpk", {}));
  EXPECT_EQ(LoadDesignSiteRows(SiteOfType(1), dir / "empty.tpk", rows), 0);
  EXPECT_TRUE(rows.empty());
}

TEST(LoadDesignSiteRows, RatioSitesUseTheirOwnRowsBeforeTheFile) {
  tg::testing::TempDir dir;
  const std::string ratioPath = dir / "S_ratio.txt";
  ASSERT_TRUE(tg::gui::WriteSpeedUpRatioFile(ratioPath, Directions(16, 22.5)));

  std::vector<DesignWsRow> rows;
  // From the file: 17 rows, never extended.
  EXPECT_EQ(LoadDesignSiteRows(SiteOfType(0), ratioPath, rows), 1);
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_DOUBLE_EQ(rows[3].Etv, 1.03);
  // A missing file: 17 rows of missing values.
  EXPECT_EQ(LoadDesignSiteRows(SiteOfType(0), dir / "none.txt", rows), 1);
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_EQ(rows[3].Etv, tg::gui::kMissingValue);
  EXPECT_EQ(rows[16].WINDDIR, 360.0);
  // A file of one data line: that row, the others preset and missing.
  tg::testing::write_file(dir / "one.txt", "n dir Etv Yaw EtS GF\n1 0 1.1 0 1 1.995");
  EXPECT_EQ(LoadDesignSiteRows(SiteOfType(0), dir / "one.txt", rows), 1);
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_EQ(rows[0].Etv, 1.1);
  EXPECT_EQ(rows[1].WINDDIR, 22.5);
  EXPECT_EQ(rows[1].Etv, tg::gui::kMissingValue);
  // A damaged file: refused, nothing shown.
  tg::testing::write_file(dir / "cut.txt", "n dir Etv Yaw EtS GF\n1 0 1.1 0 1 1.995\n2 22.5 1.1e");
  std::optional<tg::Error> error;
  EXPECT_EQ(LoadDesignSiteRows(SiteOfType(0), dir / "cut.txt", rows, &error), 0);
  EXPECT_TRUE(rows.empty());
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), tg::kErrorRead);
  EXPECT_NE(std::string(error->what()).find("cut.txt"), std::string::npos);
  // The site's own four rows win over the file (which is not read) and close
  // the circle.
  DesignSite own = SiteOfType(0);
  own.DesignWs = Directions(4, 90.0);
  EXPECT_EQ(LoadDesignSiteRows(own, ratioPath, rows), 1);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[4].WINDDIR, 360.0);
  EXPECT_EQ(rows[1].KD, 7.0);
  // A second site of the other type replaces the first one's rows.
  ASSERT_TRUE(tg::gui::WriteDesignWindSpeedFile(dir / "b.tpk", Directions(8, 45.0)));
  EXPECT_EQ(LoadDesignSiteRows(SiteOfType(1), dir / "b.tpk", rows), 1);
  EXPECT_EQ(rows.size(), 9u);
}

TEST(ChooseShownSite, IndexInsideTheListElseTheLoadedSite) {
  std::vector<DesignSite> sites(4);
  sites[1].SiteName = "B";
  DesignSite loaded;
  loaded.SiteName = "loaded";
  loaded.Index = 7;

  ShownSite s = ChooseShownSite(loaded, sites, 1);
  EXPECT_EQ(s.site, &sites[1]);
  EXPECT_EQ(s.number, 2);
  const std::optional<DesignSite> held = loaded;
  for (int index : {-1, 4, 99}) {  // no selection, and at or beyond the end
    s = ChooseShownSite(held, sites, index);
    ASSERT_NE(s.site, nullptr);
    EXPECT_EQ(s.site->SiteName, "loaded");
    EXPECT_EQ(s.number, 7);
  }
  s = ChooseShownSite(std::nullopt, sites, 4);
  EXPECT_EQ(s.site, nullptr);
  EXPECT_EQ(s.number, 0);
}

}  // namespace
}  // namespace tg::designsite
