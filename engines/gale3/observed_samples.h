// Observed samples of the five closest-approach parameters and the annual
// typhoon counts, from the closest-approach list of one site.
#pragma once

#include <cstdint>
#include <string>

namespace tg::gale3 {

// Years the annual-count tables hold.
inline constexpr int32_t kYearSlots = 1000;

// Reads y2out<sid> from y2out_folder and writes the sample files into the
// step5 and X-Ck folders and its trace into the work folder. The period
// begin..end must span 1..kYearSlots years.
void MakefileX1X2Main(const std::string& sid, const std::string& y2out_folder,
                      const std::string& step5_folder, const std::string& xck_folder,
                      const std::string& work_folder, int32_t period_begin, int32_t period_end);

}  // namespace tg::gale3
