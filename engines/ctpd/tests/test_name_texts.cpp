/*
 * Positions and directions are turned into parts of file names, so whole texts are compared: one
 * changed digit or separator means another file.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "ctpd/name_texts.h"

using namespace tg::ctpd;

namespace {

TEST(CtpdNames, PositionTextsByteForByte) {
  // The parts are summed before the sign is taken: -1, 2, 3.456 is -3600 + 120 + 3.456 = -3476.544
  // s, hence S00d57m56_54s. Zero takes E.
  struct Case {
    dms lat, lon;
    const char* text;
  } cases[] = {
      {{35, 12, 30.5f}, {139, 45, 5.25f}, "N35d12m30_50s_E139d45m05_25s"},
      // 28.8 s summed in double stays 28.80 (in float the total would read
      // 503068.8125 s and give 28_81); flow-solver projects hold this name.
      {{35, 39, 29.1f}, {139, 44, 28.8f}, "N35d39m29_10s_E139d44m28_80s"},
      {{-1, -2, -3.456f}, {-10, 0, 0}, "S01d02m03_46s_W010d00m00_00s"},
      {{-1, 2, 3.456f}, {0, 0, 0}, "S00d57m56_54s_E000d00m00_00s"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_latlon_dms(c.lat, c.lon), c.text);
}

TEST(CtpdNames, DirectionTagsAndTenths) {
  // Tenths are rounded, 11.25 going up to 011_3, and 360 is not wrapped to 000.
  struct Case {
    float value;
    const char* tag;
  } cases[] = {{22.5f, "022_5"}, {0, "000_0"},   {337.5f, "337_5"},
               {270, "270_0"},   {360, "360_0"}, {11.25f, "011_3"}};
  for (const Case& c : cases) EXPECT_EQ(direction_tag(c.value), c.tag) << c.value;
  EXPECT_EQ("sites-" + direction_tag(270) + "-" +
                format_latlon_dms({35, 39, 29.1f}, {139, 44, 28.8f}) + ".tpd",
            "sites-270_0-N35d39m29_10s_E139d44m28_80s.tpd");
  EXPECT_EQ(format_tenths_zero_padded(22.5f), "0022.5");
  EXPECT_EQ(format_tenths_zero_padded(270), "0270.0");
  EXPECT_EQ(format_tenths_zero_padded(0), "0000.0");
}

}  // namespace
