// Straight-line fits of the decorrelated variables on three probability
// papers, one model file per variable.
#pragma once

#include <string>

namespace tg::gale3 {

// Reads the keep file of the Z-Ck folder and writes Mixed<sid>_z1.txt ..
// Mixed<sid>_z5.txt there, its trace into the work folder. A keep file
// without usable data gives model files whose lines hold zeros.
void MPDF_z(const std::string& sid, const std::string& zck_folder, const std::string& work_folder);

}  // namespace tg::gale3
