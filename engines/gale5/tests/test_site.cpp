// The site record's defaults and the checks made when a site is prepared.
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gale5/site.h"

namespace tg::gale5 {
namespace {

TEST(SiteDefaults, SinglePrecisionLiteralsWidened) {
  SITE site;
  // These fields start away from their defaults, so the checks below show that set_site_defaults
  // overwrites a record already in use.
  site.HEIGHT = 99;
  site.Z0 = 3;
  site.FLAG_HI = 1;
  site.RATIO_FILE_TYPE = -1;
  site.OUTPUT_FILE = "x.txt";
  set_site_defaults(site);
  // 12.3f widened to double is 12.300000190734863, not 12.3, so this exact comparison fails if the
  // default is ever written as a double literal. 1.5 is the same in both precisions.
  EXPECT_EQ(site.HEIGHT, 12.300000190734863);
  EXPECT_EQ(site.Z0, 0.10000000149011612);
  EXPECT_EQ(site.SIGMA_SPEED, 1.5);
  EXPECT_EQ(site.SIGMA_RATIO, 0.10000000149011612);
  EXPECT_EQ(site.FLAG_HI, 0);
  EXPECT_EQ(site.RATIO_FILE_TYPE, 0);
  EXPECT_TRUE(site.ROUGHNESS_FILE.empty() && site.RATIO_FILE.empty() && site.OUTPUT_FILE.empty());
}

TEST(SiteDefaults, TableWithoutRatioFile) {
  const DirectionTable t = default_direction_table();
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(t.direction[i], 22.5f * static_cast<float>(i));
    EXPECT_EQ(t.ratio[i], 1.0f);
    EXPECT_EQ(t.deflection[i], 0.0f);
    EXPECT_EQ(t.turbulence[i], 0.15f);
    EXPECT_EQ(t.gust[i], 1.995f);
  }
  // Entry 16 closes the circle: 360 degrees with the values of entry 0.
  EXPECT_EQ(t.direction[16], 360.0f);
  EXPECT_EQ(t.gust[16], 1.995f);
}

// Gives each direction the same length, so that a test can raise a single entry and know that it
// alone sets the largest displacement.
RoughnessTable uniform_roughness(double z0) {
  RoughnessTable t;
  t.fill(z0);
  return t;
}

TEST(PrepareSite, CopiesRecordAndDisplacementTerm) {
  SITE site;
  site.HEIGHT = 20.0;
  site.FLAG_HI = 1;
  site.Z0 = 0.3;
  RoughnessTable rough = uniform_roughness(0.5);
  rough[7] = 1.0;  // d = 8.55 m at most
  const SiteModel m = prepare_site(site, rough, default_direction_table(), "Gale5.log", "1");
  EXPECT_TRUE(m.displaced);
  EXPECT_EQ(m.hiII, 0.16291689138585766);
  // z0 comes from the site record (0.3), not from the roughness table, whose entries are 0.5 and
  // 1.0.
  EXPECT_EQ(m.z0, 0.3);
  EXPECT_EQ(m.height, 20.0);
  EXPECT_EQ(m.roughness[7], 1.0);
  // The same roughness without the flag gives no displacement term.
  site.FLAG_HI = 0;
  EXPECT_EQ(prepare_site(site, rough, default_direction_table(), "", "1").hiII, 0.0);
}

TEST(PrepareSite, HeightNotAboveDisplacementStops) {
  SITE site;  // 12.3 m
  site.FLAG_HI = 1;
  RoughnessTable rough = uniform_roughness(0.1);
  // One direction out of line is enough to stop; the others, at 0.1, give only about 1.2 m.
  rough[20] = 2.0;  // 8.55 * 2^0.86 = 15.5 m > 12.3 m
  // The error line goes to standard output; the death test reads standard error.
  EXPECT_ENGINE_ERROR(prepare_site(site, rough, default_direction_table(), "", "7 (Site7.txt)"),
                      255, "error!! \\[site 7 \\(Site7.txt\\): height");
  site.FLAG_HI = 0;
  site.HEIGHT = 0.0;  // no displacement, but no height either
  EXPECT_ENGINE_ERROR(prepare_site(site, rough, default_direction_table(), "", "8"), 255, "");
}

}  // namespace
}  // namespace tg::gale5
