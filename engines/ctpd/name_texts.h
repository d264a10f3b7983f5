// The texts that name sites and directions in file names: the position of a
// site, the tag of a direction. Other runs and the desktop tool look the
// files up by these names, so each text is fixed to the character.
#pragma once

#include <string>

#include "ctpd/coordinates.h"

namespace tg::ctpd {

// The 28-character position text, e.g. N35d12m30_50s_E139d45m05_25s.
std::string format_latlon_dms(const dms& latitude, const dms& longitude);
// The 5-character direction tag: value x 10 + 0.01 rounded half away from
// zero, four digits, "_" before the last (22.5 -> 022_5, 11.25 -> 011_3).
// A value outside 0..999.9 gives asterisks, as the four-digit field does.
std::string direction_tag(float value);
// The value in 6 columns with one decimal, blanks of the first three columns
// turned into zeros (22.5 -> 0022.5).
std::string format_tenths_zero_padded(float value);

}  // namespace tg::ctpd
