// The mixed-model table of the five decorrelated variables.
#pragma once

#include <string>

namespace tg::gale3 {

// Gathers Mixed<sid>_z1.txt .. Mixed<sid>_z5.txt of the Z-Ck folder into
// Mixed<sid>.txt there. The table is replaced before the first source is
// read; a source line that cannot be read ends the table early.
void mixed_param(const std::string& sid, const std::string& zck_folder);

}  // namespace tg::gale3
