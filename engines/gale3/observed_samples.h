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
// begin..end must span 1..kYearSlots years, and the list's typhoons no more
// years than that. The list is read whole before anything is written: a row
// that does not parse (error stop 2 with the file and the line), a list
// without a typhoon, or a list with no typhoon whose dp, rm and cc are above 0
// (error stop 2 naming the file), a row repeated word for word (error stop 2
// naming the file, the line and the line it repeats), and, when
// `models_follow` (the models of dp, rm and cc are fitted from these samples
// in the same run), samples whose dp, rm or cc all have one value (error stop
// 2 naming the file) leave the files of an earlier run as they were.
void MakefileX1X2Main(const std::string& sid, const std::string& y2out_folder,
                      const std::string& step5_folder, const std::string& xck_folder,
                      const std::string& work_folder, int32_t period_begin, int32_t period_end,
                      bool models_follow = false);

}  // namespace tg::gale3
