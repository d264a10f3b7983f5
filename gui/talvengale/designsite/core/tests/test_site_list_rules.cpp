// Site-name checks, row and field texts, degree fields and path shortening.
#include <gtest/gtest.h>

#include "gui/talvengale/designsite/core/site_list_rules.h"

namespace tg::designsite {
namespace {

// The table has a row for each character that the BadCharacter message lists, besides the blank
// names, the two folder names, the duplicates and two names that pass.
TEST(SiteListRules, SiteNameChecksRunInOrder) {
  const std::vector<std::string> others = {"SiteA", "Tower"};
  const struct {
    const char* name;
    SiteNameCheck expected;
  } cases[] = {
      {"", SiteNameCheck::Empty},           {"   ", SiteNameCheck::Empty},
      {"a,b", SiteNameCheck::BadCharacter}, {"a;b", SiteNameCheck::BadCharacter},
      {"a/b", SiteNameCheck::BadCharacter}, {"a\\b", SiteNameCheck::BadCharacter},
      {"a:b", SiteNameCheck::BadCharacter}, {"a*b", SiteNameCheck::BadCharacter},
      {"a?b", SiteNameCheck::BadCharacter}, {"a\"b", SiteNameCheck::BadCharacter},
      {"a<b", SiteNameCheck::BadCharacter}, {"a>b", SiteNameCheck::BadCharacter},
      {"a|b", SiteNameCheck::BadCharacter}, {"a\tb", SiteNameCheck::BadCharacter},
      {".", SiteNameCheck::BadCharacter},   {"..", SiteNameCheck::BadCharacter},
      {"a,b", SiteNameCheck::BadCharacter},  // before the duplicate test
      {"sitea", SiteNameCheck::Duplicate},  {" TOWER ", SiteNameCheck::Duplicate},
      {"  SiteB ", SiteNameCheck::Ok},      {"地点1", SiteNameCheck::Ok},
  };
  // The name is printed with a failure, as the loop goes on and the row would not be known
  // otherwise.
  for (const auto& c : cases) EXPECT_EQ(CheckSiteName(c.name, others), c.expected) << c.name;
}

TEST(SiteListRules, SiteNameMessages) {
  EXPECT_EQ(SiteNameMessage(SiteNameCheck::Empty), "Please input the site name.");
  // A real tab follows the line break, since the tab is one of the refused characters.
  EXPECT_EQ(SiteNameMessage(SiteNameCheck::BadCharacter),
            "The following character cannot be used for the site name.\n\t\\/:,;*?\"<>|");
  EXPECT_EQ(SiteNameMessage(SiteNameCheck::Duplicate), "This site name already exists.");
  EXPECT_EQ(SiteNameMessage(SiteNameCheck::Ok), "");
}

// 35.5 and 139.75 are exact in binary, so the half and the three quarters give 30 and 45 whole
// minutes and seconds of exactly 0.0.
TEST(SiteListRules, SiteRowTextsShowDegreesMinutesSeconds) {
  tg::gui::DesignSite site;
  site.SiteName = "Pier";
  site.Latitude = 35.5;
  site.Longitude = 139.75;
  site.Height = 10.0;
  // Index 0 is passed, so the first text is the row number 1.
  const auto texts = SiteRowTexts(0, site);
  EXPECT_EQ(texts[0], "1");
  EXPECT_EQ(texts[1], "Pier");
  EXPECT_EQ(texts[2], "35° 30′ 0.0″");
  EXPECT_EQ(texts[3], "139° 45′ 0.0″");
  EXPECT_EQ(texts[4], "10.0");
  // 35 + 39/60 + 29.1572/3600: seconds keep their decimals.
  EXPECT_EQ(FormatDegMinSec(35.0 + 39.0 / 60 + 29.1572 / 3600), "35° 39′ 29.1572″");
}

TEST(SiteListRules, RatioValuesAndFieldTexts) {
  EXPECT_EQ(FormatRatioValue(22.5), "22.5");
  EXPECT_EQ(FormatRatioValue(0.0), "0.0");
  EXPECT_EQ(FormatRatioValue(-99999.99), "-99999.99");
  // 1.2 has no exact binary form; rounding to seven decimals and dropping the zeros brings back
  // the short text.
  EXPECT_EQ(FormatRatioValue(1.2), "1.2");
  const auto fields = DegreeFieldTexts(35.5);
  EXPECT_EQ(fields[0], "35");
  EXPECT_EQ(fields[1], "30");
  EXPECT_EQ(fields[2], "0.0");
  // 12.3456 seconds shown to three decimals.
  EXPECT_EQ(DegreeFieldTexts(35.0 + 12.3456 / 3600)[2], "12.346");
}

TEST(SiteListRules, DegreesFromFieldsRoundsSecondsToThreeDecimals) {
  EXPECT_DOUBLE_EQ(DegreesFromFields("35", "30", "0"), 35.5);
  // 12.34567 is rounded to 12.346 before the division by 3600; an unrounded sum would fail this
  // comparison.
  EXPECT_DOUBLE_EQ(DegreesFromFields("35", "0", "12.34567"), 35.0 + 12.346 / 3600.0);
  EXPECT_DOUBLE_EQ(DegreesFromFields("abc", "", " 30x"), 30.0 / 3600.0);  // not a number reads 0
  // Outer blanks are trimmed before parsing.
  EXPECT_DOUBLE_EQ(FieldValue(" 1.5 "), 1.5);
}

TEST(SiteListRules, DefaultDirectionRows) {
  const auto rows = DefaultDirectionRows();
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[0].WINDDIR, 0.0);
  EXPECT_EQ(rows[15].WINDDIR, 337.5);
  // Only WINDDIR is set; Etv is sampled to show that the rest stays missing.
  EXPECT_EQ(rows[3].Etv, tg::gui::kMissingValue);
}

}  // namespace
}  // namespace tg::designsite
