// DeleteCaseResults: what the Run command and tgcase delete-results remove
// from a case folder before a run, and what they leave.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/project/case_results_cleanup.h"

namespace tg::gui {
namespace {

namespace tt = tg::testing;

// Deleting results touches only files of the case folder: labels that are
// not plain names are skipped and reported, a wildcard is not expanded.
TEST(DeleteCaseResultsTest, UnsafeLabelsAreSkipped) {
  tt::TempDir dir;
  const std::string folder = dir / "case/";
  CaseData c;
  for (const char* label : {"ok", "../out", "a*", ".", "b\\c"}) {
    DesignSite s;
    s.SiteName = label;
    c.Sites.push_back(s);
  }
  for (const char* name : {"ok_result.txt", "ab_result.txt", "a*_result.txt"})
    tt::write_file(folder + name, "x\n");
  tt::write_file(dir / "out_result.txt", "x\n");
  const std::vector<std::string> skipped = DeleteCaseResults(folder, c);
  EXPECT_EQ(skipped, (std::vector<std::string>{"../out", "a*", ".", "b\\c"}));
  EXPECT_FALSE(tt::exists(folder + "ok_result.txt"));
  EXPECT_TRUE(tt::exists(folder + "ab_result.txt"));
  EXPECT_TRUE(tt::exists(dir / "out_result.txt"));
}

// A run that fails after the clean-up must leave no result of the run
// before it: the uncertainty and wind-speed-class results go with the rest,
// files of the case folder only.
TEST(DeleteCaseResultsTest, UncertaintyAndWindClassResultsGo) {
  tt::TempDir dir;
  const std::string folder = dir / "case/";
  CaseData c;
  c.Sites.resize(2);
  c.Sites[0].SiteName = "SiteA";
  c.Sites[1].SiteName = "SiteB";
  const char* gone[] = {"GaleWsr_result.dat", "DrawData_PredWS.dat", "SiteA_ws_class.dat",
                        "SiteB_ws_class.dat", "SiteA_result_ymxV_S.log"};
  const char* kept[] = {"GaleWsr.tvi", "SiteA_TyphoonWCD.tvi", "Other_ws_class.dat"};
  for (const char* name : gone) tt::write_file(folder + name, "x\n");
  for (const char* name : kept) tt::write_file(folder + name, "x\n");
  tt::write_file(dir / "GaleWsr_result.dat", "x\n");
  tt::write_file(dir / "SiteA_ws_class.dat", "x\n");
  EXPECT_TRUE(DeleteCaseResults(folder, c).empty());
  for (const char* name : gone) EXPECT_FALSE(tt::exists(folder + name)) << name;
  for (const char* name : kept) EXPECT_TRUE(tt::exists(folder + name)) << name;
  EXPECT_TRUE(tt::exists(dir / "GaleWsr_result.dat"));
  EXPECT_TRUE(tt::exists(dir / "SiteA_ws_class.dat"));
}

}  // namespace
}  // namespace tg::gui
