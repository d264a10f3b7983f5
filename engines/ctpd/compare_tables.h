// The comparison's tables for one prediction site: the reference and
// prediction profile tables, the progress table (every pickup row) and the
// result table (the selected row per direction), read back by the comparison
// tool as the site's speed-up ratios.
//
// Comma-separated text, LF line ends: a count line, a header line, then
// fixed-width numbers, every field followed by a comma.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "ctpd/direction_compare.h"
#include "ctpd/tpd_profile.h"

namespace tg::ctpd {

// Writer statuses.
// The texts of the three tables.
std::string format_profile_table(std::span<const direction_result> results);
// The progress table's notes follow its rows, one line each, after "! ".
std::string format_progress_table(std::span<const direction_comparison> comparisons,
                                  std::span<const std::string> notes = {});
std::string format_result_csv(std::span<const direction_comparison> comparisons);

}  // namespace tg::ctpd
