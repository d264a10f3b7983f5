/*
 * Turns typed station fields into numbers without keeping state; a rejected site ID comes back
 * empty, while unusable minutes become 0.
 */
#include "tools/obstoseries/core/station_edit.h"

#include <cmath>

#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::obs {

std::string GetLegalNotice() { return "Copyright (C) QUORVEL"; }

std::optional<int> ParseSiteId(std::string_view text) {
  const std::string trimmed = tg::trim(text);
  if (trimmed.empty()) return std::nullopt;
  const int value = gui::ParseLeadingInt(trimmed).value_or(0);
  if (value < 0) return std::nullopt;
  return value;
}

int MinutesToTenths(std::string_view text) {
  const double tenths = gui::ParseLeadingReal(text).value_or(0.0) * 10.0;
  // The half takes the value's sign: -0.25 gives -2.5, then -3.0, cut to -3.
  const double rounded = tenths >= 0.0 ? std::trunc(tenths + 0.5) : std::trunc(tenths - 0.5);
  // Negated so that NaN also gives 0; the bound keeps the cast within int.
  if (!(std::fabs(rounded) < 2e9)) return 0;  // no number of minutes is that large
  return static_cast<int>(rounded);
}

}  // namespace tg::obs
