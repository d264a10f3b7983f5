// Copying a case with and without its results, the copy dialog's name
// checks, and the folder a delete may remove.
#include <filesystem>

#include <gtest/gtest.h>

#include "gui/foundation/core/project/case_file.h"
#include "gui/talvengale/cases/core/case_commands.h"
#include "gui/talvengale/cases/core/tests/case_fixture.h"

namespace tg::cases {
namespace {

namespace fs = std::filesystem;
namespace tt = tg::testing;
using testing::ProjectFixture;

TEST(CopyName, Checks) {
  const std::vector<std::string> existing = {"Source", "Other"};
  const std::string badChars =
      "The following character cannot be used for the case name.\n\t\\/:,;*?\"<>|";
  // Names are trimmed before the checks: three spaces count as blank, and " other " meets "Other"
  // because the comparison also ignores case.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"   ", "Please input the case name."},        {"a\\b", badChars}, {".", badChars},
      {"Source", "This case name already exists."},  // the source's own name
      {" other ", "This case name already exists."}, {"Copy", ""},
  };
  for (const auto& [name, message] : rows) {
    SCOPED_TRACE(name);
    const auto refusal = CheckCopyName(name, existing);
    // An empty message in a row stands for an accepted name, which gives no refusal.
    EXPECT_EQ(refusal ? refusal->message : "", message);
    if (refusal) EXPECT_EQ(refusal->focus, IDC_COPY_DESTINATION);
  }
}

class CaseCopy : public ::testing::Test {
 protected:
  // Saving first creates the case folder and changes m_source to point at its own #SiteData
  // copies. The three files planted afterwards stand for what a run leaves: the y2fctl files
  // belong to every copy, the _result_ymxV table only to a copy with results.
  void SetUp() override {
    m_source = f.NewCase("Source");
    // Not 0, so that the Id of 0 expected in the copy proves a reset.
    m_source.Id = 7;  // its identity in the project
    ASSERT_TRUE(SaveCase(f.services, f.project, m_source).accepted);
    const std::string from = f.CaseFolder("Source");
    tt::write_file(from + "y2fctl101", "ctl\n");
    tt::write_file(from + "y2fctl_list.txt", "list\n");
    tt::write_file(from + "SiteA_result_ymxV.txt", "result\n");
  }
  ProjectFixture f;
  tg::gui::CaseData m_source;
};

TEST_F(CaseCopy, WithoutResultsTakesInputsAndTheClosestApproaches) {
  // The last value chooses the kind of copy: 0 leaves the results out, 1 takes the whole folder.
  const auto copy = CopyCase(f.services, f.project, m_source, {"Source", "Copy", 0});
  ASSERT_TRUE(copy);
  EXPECT_TRUE(f.ui.calls().empty());
  const std::string to = f.CaseFolder("Copy");
  EXPECT_EQ(copy->CaseName, "Copy");
  EXPECT_EQ(copy->Id, 0u);  // another case, not the source
  EXPECT_EQ(copy->DesignSite_list_file, to + "#SiteData/List.txt");
  for (const char* name :
       {"#SiteData/List.txt", "#SiteData/SiteA_ratio.txt", "#SiteData/view-map.dat",
        "y2out/y2out101", "y2fctl101", "y2fctl_list.txt", "Gale2.tvi", "Gale3.tvi",
        "GaleGround.tvi", "Gale5.tvi", "ObsFileT/101", "CaseData.tvi"})
    EXPECT_TRUE(fs::exists(to + name)) << name;
  EXPECT_FALSE(fs::exists(to + "SiteA_result_ymxV.txt"));
  // No site of the copy names a file of the source.
  for (const auto& site : copy->Sites)
    EXPECT_EQ(site.ratio_file.rfind(to, 0), 0u) << site.ratio_file;
  // Reading the file back proves that the new list path reached the disk and not just the returned
  // case.
  tg::gui::CaseData back;
  ASSERT_TRUE(tg::gui::ReadCaseFile(to + "CaseData.tvi", back, {}));
  EXPECT_EQ(back.DesignSite_list_file, to + "#SiteData/List.txt");
}

TEST_F(CaseCopy, WithResultsCopiesTheWholeFolder) {
  // After SetUp this path is the list inside the source case's own folder, not the one in the
  // library. The full copy still succeeds and sets its list path under the new folder.
  fs::remove(m_source.DesignSite_list_file);  // not read by this copy
  const auto copy = CopyCase(f.services, f.project, m_source, {"Source", "Full", 1});
  ASSERT_TRUE(copy);
  const std::string to = f.CaseFolder("Full");
  EXPECT_TRUE(fs::exists(to + "SiteA_result_ymxV.txt"));
  EXPECT_TRUE(fs::exists(to + "#SiteData/SiteA_ratio.txt"));
  EXPECT_EQ(copy->DesignSite_list_file, to + "#SiteData/List.txt");
  EXPECT_TRUE(f.ui.calls().empty());
}

TEST_F(CaseCopy, WithoutResultsStopsOnAMissingList) {
  fs::remove(m_source.DesignSite_list_file);
  // A message has to be announced before the call that shows it, since the fixture turns an
  // unannounced one into a test failure.
  f.ui.ExpectMessage();
  EXPECT_FALSE(CopyCase(f.services, f.project, m_source, {"Source", "Copy", 0}));
  ASSERT_EQ(f.ui.calls().size(), 1u);
  EXPECT_EQ(f.ui.calls()[0].text,
            "The file does not exist.\n[" + m_source.DesignSite_list_file + "]");
}

TEST(CaseDelete, OnlyADirectChildOfTheCaseRoot) {
  tg::gui::ProjectData project;
  project.Folder = "/p/";
  tg::gui::CaseData c;
  // Joined to the root, "" and "." would name the root that holds all cases, ".." its parent, and
  // the last two a folder one level deeper on a system where that separator counts. An empty
  // result means that there is nothing to delete.
  for (const char* bad : {"", ".", "..", "a/b", "a\\b"}) {
    c.CaseName = bad;
    EXPECT_EQ(DeletableCaseFolder(project, c), "") << bad;
  }
  c.CaseName = "Kanto";
  EXPECT_EQ(DeletableCaseFolder(project, c), "/p/Project/EtV/Kanto/");
  // Without a project folder the path would be relative, Project/EtV/Kanto/, and depend on the
  // working directory.
  project.Folder = "";
  EXPECT_EQ(DeletableCaseFolder(project, c), "");
}

}  // namespace
}  // namespace tg::cases
