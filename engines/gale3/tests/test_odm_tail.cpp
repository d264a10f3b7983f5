// The decomposition path through the engine, from the closest-approach list
// to the site model file: direction and distance statistics, the sample
// check, the independent models and h<sid>.txt. The expected files were
// computed independently from the same fourteen typhoons.
#include <string>

#include <gtest/gtest.h>

#include "gale3/tests/gale3_case.h"

namespace tg::gale3 {
namespace {

using testing::fixture;
using testing::Gale3Case;

TEST(Gale3Engine, DecompositionPathWritesTheSiteModel) {
  Gale3Case gc;
  gc.file("y2out/y2out101", fixture("odm/y2out101"));
  gc.control(
      "ResultPath = '.\\Result_Part3\\'\nUse_ODM = .true.\nOption_Mixed = .true.\nis_MakefileX1X2 = .true.\n"
      "is_Eigenv = .true.\nis_ZFileCheck = .true.\nSimu_year = 10");
  const auto r = gc.run();  // the simulation after the site model file is not checked here
  for (const char* file : {"DirDs/101DirDs.txt", "DirDs/101DirDs.csv", "Z-Ck/101zfilecheck.txt",
                           "nonODMonly/101nonODMpara.txt", "nonODMonly/logfile/logF.txt", "step4/h101.txt"}) {
    EXPECT_EQ(gc.read(std::string("Result_Part3/") + file), fixture(std::string("odm_tail/expected/") + file))
        << file << "\n"
        << r.output;
  }
}

}  // namespace
}  // namespace tg::gale3
