/*
 * Checks site names and converts positions and ratio values between numbers and the texts shown
 * for them. A name is trimmed and tested, and SiteNameMessage turns the resulting SiteNameCheck
 * into text. A position is split into degrees, minutes and seconds for a list row or for three
 * edit fields; DegreesFromFields joins those fields again and rounds the seconds as
 * DegreeFieldTexts does, so both agree. The functions share no state and can be called in any
 * order.
 */
#include "gui/talvengale/designsite/core/site_list_rules.h"

#include <cmath>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::designsite {

SiteNameCheck CheckSiteName(std::string_view name, const std::vector<std::string>& otherSiteNames) {
  const std::string trimmed = tg::trim(name);
  if (trimmed.empty()) return SiteNameCheck::Empty;
  // The name becomes part of file names: besides the characters no file name
  // may hold, the list file's separators and the folder names "." and "..".
  if (!tg::gui::IsValidPathText(trimmed) || trimmed.find_first_of(",;\t") != std::string::npos ||
      trimmed == "." || trimmed == "..")
    return SiteNameCheck::BadCharacter;
  // Both sides are trimmed, so " TOWER " clashes with "Tower"; a site's own name in this list
  // would count as a duplicate of itself.
  for (const std::string& other : otherSiteNames)
    if (tg::iequals(tg::trim(other), trimmed)) return SiteNameCheck::Duplicate;
  return SiteNameCheck::Ok;
}

std::string SiteNameMessage(SiteNameCheck check) {
  switch (check) {
    case SiteNameCheck::Ok:
      return {};
    case SiteNameCheck::Empty:
      return "Please input the site name.";
    case SiteNameCheck::BadCharacter:
      return "The following character cannot be used for the site name.\n\t\\/:,;*?\"<>|";
    case SiteNameCheck::Duplicate:
      return "This site name already exists.";
  }
  // Reached only by a value outside the enumeration, as each named one returns above.
  return {};
}

std::string FormatDegMinSec(double degrees) {
  const tg::gui::DegreesMinutesSeconds dms = tg::gui::SplitDegrees(degrees);
  return fmt::format("{}° {}′ {}″", tg::gui::FormatReal(0, true, dms.degrees),
                     tg::gui::FormatReal(0, true, dms.minutes),
                     tg::gui::FormatReal(8, false, dms.seconds));
}

std::array<std::string, 5> SiteRowTexts(int index, const tg::gui::DesignSite& site) {
  return {fmt::format("{}", index + 1), site.SiteName, FormatDegMinSec(site.Latitude),
          FormatDegMinSec(site.Longitude), tg::gui::FormatReal(8, false, site.Height)};
}

std::string FormatRatioValue(double value) { return tg::gui::FormatReal(8, false, value); }

std::array<std::string, 3> DegreeFieldTexts(double degrees) {
  const tg::gui::DegreesMinutesSeconds dms = tg::gui::SplitDegrees(degrees);
  return {fmt::format("{:.0f}", dms.degrees), fmt::format("{:.0f}", dms.minutes),
          tg::gui::FormatReal(4, false, dms.seconds)};
}

double FieldValue(std::string_view text) {
  // Text such as "abc" or an empty field gives 0, so a caller cannot tell it from a typed zero.
  return tg::gui::ParseLeadingReal(tg::trim(text)).value_or(0.0);
}

double DegreesFromFields(std::string_view degrees, std::string_view minutes,
                         std::string_view seconds) {
  // The seconds go through their three-decimal text, as the field shows them.
  const double s = FieldValue(tg::gui::FormatReal(4, false, FieldValue(seconds)));
  return FieldValue(degrees) + FieldValue(minutes) / 60.0 + s / 3600.0;
}

std::vector<tg::gui::DesignWsRow> DefaultDirectionRows() {
  std::vector<tg::gui::DesignWsRow> rows(16);
  // k = 15 gives 337.5; there is no row for 360.
  for (std::size_t k = 0; k < rows.size(); ++k) rows[k].WINDDIR = static_cast<double>(k) * 22.5;
  return rows;
}

}  // namespace tg::designsite
