// The rules of the design-site dialogs that need no toolkit: the checks of a
// site name, the texts of a site row and of the site dialog's fields, the
// degree fields read back, and the widths of the read-only path fields.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "gui/foundation/core/model/case_model.h"

namespace tg::designsite {

// The outcome of a site-name check, in the order the checks run.
enum class SiteNameCheck {
  Ok,
  Empty,         // nothing but blanks
  BadCharacter,  // a character no file name may hold, a tab, one of \/:,;*?"<>|, or "." / ".."
  Duplicate,     // equal, ignoring ASCII case, to the name of another site of the list
};

// Checks `name` (trimmed first) against the rules of a site name; the
// checks run in the order of the enumeration and the first failure counts.
SiteNameCheck CheckSiteName(std::string_view name, const std::vector<std::string>& otherSiteNames);

// The message a failed check shows; empty for Ok.
std::string SiteNameMessage(SiteNameCheck check);

// FormatDegMinSec: decimal degrees as "35° 30′ 0.0″" (degrees and minutes
// without a point, seconds with up to seven decimals and ".0" when whole).
std::string FormatDegMinSec(double degrees);

// FillSiteRow's five texts of the site lists: number (index + 1), name,
// latitude, longitude and height (m, up to seven decimals, ".0" when whole).
std::array<std::string, 5> SiteRowTexts(int index, const tg::gui::DesignSite& site);

// A value of the ratio table and the ratio dialog: up to seven decimals,
// ".0" when whole ("22.5", "0.0", "-99999.99").
std::string FormatRatioValue(double value);

// The site dialog's texts of one position: degrees and minutes "%.0f",
// seconds to three decimals (".0" when whole).
std::array<std::string, 3> DegreeFieldTexts(double degrees);

// A number typed into a field, as the dialogs read it: the leading number of
// the text, 0 when there is none.
double FieldValue(std::string_view text);

// A position read back from the three fields: d + m / 60 + s / 3600 with s
// rounded to three decimals (12.34567 is taken as 12.346).
double DegreesFromFields(std::string_view degrees, std::string_view minutes,
                         std::string_view seconds);

// The widths of the two path fields of the create dialog (a buffer of 60 and
// 70 characters with its terminator).
inline constexpr int kProjectPathChars = 59;
inline constexpr int kSiteListPathChars = 69;

// A new site's rows: 16 directions 0, 22.5, ..., 337.5 degrees, every other
// value missing.
std::vector<tg::gui::DesignWsRow> DefaultDirectionRows();

}  // namespace tg::designsite
