// The station dialog's reading of its fields, and the tool's build constants.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tg::obs {

inline constexpr const char* kObsToSeriesVersion = "1.0.0.0";

// The notice the About box shows under the version.
std::string GetLegalNotice();

// The station number typed as a site ID: the leading number of the trimmed
// text ("12abc" is 12; a text without digits is 0). Nothing for an empty
// text or a negative number.
std::optional<int> ParseSiteId(std::string_view text);

// Minutes typed as a real number, stored in tenths of a minute rounded half
// away from zero (12.25 gives 123, -0.25 gives -3); a text that is no number
// gives 0.
int MinutesToTenths(std::string_view text);

// Display limits of the station texts, the widths of the station index fields.
inline constexpr int kSiteIdColumns = 5;
inline constexpr int kKanjiNameColumns = 14;
inline constexpr int kKatakanaNameColumns = 11;
inline constexpr int kShortNameColumns = 7;

}  // namespace tg::obs
