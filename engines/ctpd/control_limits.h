// The limits of the comparison's control file, meant to be shared: the
// engine refuses a control file beyond them, and the desktop comparison tool
// checks its settings against the same values before it writes one. Nothing
// else of the engine is visible from here.
#pragma once

#include <cstdint>

namespace tg::ctpd {

// Directions of one comparison (the tables' size).
inline constexpr int32_t kMaxDirections = 360;
// Prediction sites of one comparison.
inline constexpr int32_t kMaxSites = 1000;
// Width of a site label in display columns: the label names the site's
// result files.
inline constexpr int kLabelColumns = 20;

}  // namespace tg::ctpd
