// The transformation matrix of the simulation: the mean vector and the
// inverse of the eigenvector matrix.
#pragma once

#include <string>

namespace tg::gale3 {

// Reads <sid>e.txt from the Z-Ck folder and writes matrix<sid>.txt into the
// step4 folder. An e.txt that is short or malformed is error stop 2, and no
// matrix file is written.
void make_matrix(const std::string& sid, const std::string& zck_folder,
                 const std::string& step4_folder);

}  // namespace tg::gale3
