// The eigen decomposition of the observed samples: decorrelated variables,
// means, covariance, eigenvalues and eigenvectors.
#pragma once

#include <cstdint>
#include <string>

namespace tg::gale3 {

// The variables of a sample row, and of the decorrelated rows <sid>z.txt holds.
inline constexpr int32_t kVars = 5;

// The keep file, spelt one way here; readers find it without regard to case.
inline std::string keep_file_name(const std::string& sid) { return sid + "-keep.txt"; }

// Reads correl<sid>.txt from the step5 folder and writes <sid>z.txt,
// <sid>-keep.txt and <sid>e.txt into the Z-Ck folder, its trace into the work
// folder. A sample without typhoons is error stop 2, a covariance that the
// decomposition refuses error stop 255; neither writes a result file.
void eigenv(const std::string& sid, const std::string& step5_folder, const std::string& zck_folder,
            const std::string& work_folder);

}  // namespace tg::gale3
