// Loading site lists, taking sites over from a sibling case, and the two
// Saves with what they write and delete.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/results/design_wind_speed_file.h"
#include "gui/foundation/core/results/speed_up_ratio_file.h"
#include "gui/talvengale/designsite/core/site_list_files.h"
#include "gui/talvengale/designsite/core/site_list_rules.h"

namespace tg::designsite {
namespace {

using tg::gui::CaseData;
using tg::gui::DesignSite;
using tg::gui::DesignWindSpeedResult;
using tg::testing::exists;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// 16 directions with Etv = etv, yaw 4 and Ets 0.5 everywhere.
std::vector<tg::gui::DesignWsRow> Rows(double etv) {
  auto rows = DefaultDirectionRows();
  // CheckSitesBeforeSave refuses rows with a missing yaw or, for type 0, a missing Ets, so these
  // are filled in along with Etv.
  for (auto& r : rows) {
    r.Etv = etv;
    r.yaw = 4.0;
    r.Ets = 0.5;
  }
  return rows;
}

// A site as entered by hand: type 0 with its rows in memory and no file paths, so a save has to
// make its file names from the site name.
DesignSite TypedSite(const std::string& name, double etv) {
  DesignSite s;
  s.SiteName = name;
  s.Latitude = 35.5;
  s.Longitude = 139.75;
  s.Height = 10.0;
  s.ratio_file_type = 0;
  s.DesignWs.rows = Rows(etv);
  return s;
}

double FirstEtv(const std::string& ratioFile) {
  DesignWindSpeedResult r;
  EXPECT_TRUE(tg::gui::ReadSpeedUpRatioFile(ratioFile, r)) << ratioFile;
  // EXPECT_TRUE does not leave the function on failure, so at(0) matters: for a file without rows
  // it throws instead of reading past the end.
  return r.rows.at(0).Etv;
}

TEST(SiteListFiles, FolderNormalisedAndListFilesFound) {
  EXPECT_EQ(NormalizeSiteListFolder(" /p/Library/WS_Ratio\\\\ "), "/p/Library/WS_Ratio/");
  EXPECT_EQ(NormalizeSiteListFolder(""), "");
  TempDir dir;
  write_file(dir / "b.tvi", "");
  write_file(dir / "A.TVI", "");
  write_file(dir / "c.tvi.bak", "");
  write_file(dir / "sub/d.tvi", "");
  // The extension matches in either case, while c.tvi.bak and the file in the subfolder are left
  // out; A.TVI comes first although b.tvi was written first.
  EXPECT_EQ(FindSiteListFiles(dir.path()), (std::vector<std::string>{"A.TVI", "b.tvi"}));
  EXPECT_TRUE(FindSiteListFiles("").empty());
}

// Three sites cover the order of sources: R has a result file, T names a missing result file but
// has a ratio file, N has neither. The typed values 1.1, 1.2 and 1.3 differ from the 1.7 in R's
// result file, so Etv tells where the rows came from.
TEST(SiteListFiles, LoadSiteListTakesRowsFromResultThenRatioFile) {
  TempDir dir;
  CaseData made;
  made.Z0 = 0.05;
  made.Sites = {TypedSite("R", 1.1), TypedSite("T", 1.2), TypedSite("N", 1.3)};
  std::filesystem::create_directories(dir / "L");
  DesignWindSpeedResult tpk;
  tpk.rows = Rows(1.7);
  ASSERT_TRUE(tg::gui::WriteDesignWindSpeedFile(dir / "L/R_result.tpk", tpk));
  made.Sites[0].dws_result_file = dir / "L/R_result.tpk";
  made.Sites[0].ratio_file_type = 1;
  ASSERT_TRUE(tg::gui::WriteSpeedUpRatioFile(dir / "L/T_ratio.txt", made.Sites[1].DesignWs));
  made.Sites[1].ratio_file = dir / "L/T_ratio.txt";
  made.Sites[1].dws_result_file = dir / "L/missing.tpk";
  made.Sites[2].ratio_file_type = 1;
  ASSERT_TRUE(tg::gui::WriteDesignSiteList(dir / "L.tvi", made));

  CaseData list;
  list.DesignSite_list_file = dir / "L.tvi";
  list.Sites.resize(9);  // replaced by the file's sites
  LoadSiteList(list, {});
  ASSERT_EQ(list.Sites.size(), 3u);
  EXPECT_DOUBLE_EQ(list.Z0, 0.05);
  // The result file's rows; the site counts as type 0.
  EXPECT_EQ(list.Sites[0].DesignWs.rows.size(), 16u);
  EXPECT_DOUBLE_EQ(list.Sites[0].DesignWs.rows[5].Etv, 1.7);
  EXPECT_EQ(list.Sites[0].ratio_file_type, 0);
  // The ratio file's 16 rows (its 360-degree line dropped), not missing marks.
  ASSERT_EQ(list.Sites[1].DesignWs.rows.size(), 16u);
  EXPECT_DOUBLE_EQ(list.Sites[1].DesignWs.rows[15].WINDDIR, 337.5);
  EXPECT_DOUBLE_EQ(list.Sites[1].DesignWs.rows[15].Etv, 1.2);
  // Nothing: 16 default directions, type as read.
  EXPECT_EQ(list.Sites[2].DesignWs.rows.size(), 16u);
  EXPECT_EQ(list.Sites[2].DesignWs.rows[0].Etv, tg::gui::kMissingValue);
  EXPECT_EQ(list.Sites[2].ratio_file_type, 1);

  // A list file that cannot be read still clears the two sites already held, so no stale sites
  // remain.
  CaseData unreadable;
  unreadable.DesignSite_list_file = dir / "none.tvi";
  unreadable.Sites.resize(2);
  LoadSiteList(unreadable, {});
  EXPECT_TRUE(unreadable.Sites.empty());
}

// A sibling project: environment file, its case "Bay" with sites A (with a
// result file), B (without one) and a site whose label cannot name a file.
struct Sibling {
  // Must stay above project, whose initialiser uses it; members are initialised in the order of
  // declaration.
  TempDir dir;
  std::string project = dir / "sib/p.twk";
  tg::gui::DesignWsCase bay;
  Sibling() {
    bay.Label = "Bay";
    for (const char* label : {"A", "B", "x/y", "a"}) {
      tg::gui::DesignWsSite s;
      s.info.label = label;
      s.info.latitudeDms[0] = 35;
      s.info.latitudeDms[1] = 30;
      s.info.longitudeDms[0] = 139;
      s.info.longitudeDms[1] = 45;
      // 36 seconds are 0.01 degree, so the longitude becomes 139 + 0.75 + 0.01 = 139.76.
      s.info.longitudeDms[2] = 36;
      s.info.height = 12.5;
      bay.sites.push_back(s);
    }
    // No p.twk is written: its path alone leads to the Project/Design WS folder beside it.
    std::filesystem::create_directories(dir / "sib/Project/Design WS/Bay");
    DesignWindSpeedResult tpk;
    tpk.rows = Rows(1.4);
    tpk.rows[2].KD = 3.0;  // a column the take-over leaves behind
    tg::gui::WriteDesignWindSpeedFile(SiblingResultPath(project, "Bay", "A"), tpk);
    DesignWindSpeedResult empty;
    // A file that exists but has no rows: it is found, unlike B's, yet offers no directions.
    tg::gui::WriteDesignWindSpeedFile(SiblingResultPath(project, "Bay", "a"), empty);
  }
};

// Of the four sites only A is taken. B has no result file, x/y fails the name check, and a repeats
// A; each refusal leaves one message, in the order of the case's sites.
TEST(SiteListFiles, TakeOverSkipsMissingFilesBadLabelsAndDuplicates) {
  Sibling sib;
  EXPECT_EQ(SiblingResultPath(sib.project, "Bay", "A"),
            sib.dir / "sib/Project/Design WS/Bay/Design_speed-A.tpk");
  // Z stands for a list that already holds one site, which is why A gets Index 2 below.
  const TakeOverResult taken = TakeOverSiblingCase(sib.bay, sib.project, {TypedSite("Z", 1.0)});
  ASSERT_EQ(taken.sites.size(), 1u);
  const DesignSite& a = taken.sites[0];
  EXPECT_EQ(a.SiteName, "A");
  EXPECT_DOUBLE_EQ(a.Latitude, 35.5);
  EXPECT_DOUBLE_EQ(a.Longitude, 139.76);
  EXPECT_DOUBLE_EQ(a.Height, 12.5);
  EXPECT_EQ(a.ratio_file_type, 1);
  EXPECT_EQ(a.Index, 2);
  EXPECT_EQ(a.dws_result_file, SiblingResultPath(sib.project, "Bay", "A"));
  ASSERT_EQ(a.DesignWs.rows.size(), 16u);
  EXPECT_DOUBLE_EQ(a.DesignWs.rows[2].Etv, 1.4);
  EXPECT_EQ(a.DesignWs.rows[2].KD, tg::gui::kMissingValue);
  ASSERT_EQ(taken.messages.size(), 3u);
  EXPECT_EQ(taken.messages[0],
            "The result file is not found.\nThe site [B] cannot be registered.\n[" +
                SiblingResultPath(sib.project, "Bay", "B") + "]");
  // x/y has no result file either, so this message shows that the name is checked before the file
  // is looked for.
  EXPECT_EQ(taken.messages[1], SiteNameMessage(SiteNameCheck::BadCharacter) +
                                   "\nThe site [x/y] cannot be registered.");
  // "a" equals the "A" just taken, ignoring case: not taken, named.
  EXPECT_EQ(taken.messages[2],
            "This site name already exists.\nThe site [a] cannot be registered.");

  // Taking the same case again adds nothing.
  std::vector<DesignSite> listed = taken.sites;
  // A and a now clash with the listed A, while B and x/y fail as before.
  EXPECT_TRUE(TakeOverSiblingCase(sib.bay, sib.project, listed).sites.empty());
}

TEST(SiteListFiles, ResultFileWithoutRowsGivesSixteenDefaultDirections) {
  Sibling sib;
  sib.bay.sites = {sib.bay.sites[3]};  // "a", whose file has no rows
  const TakeOverResult taken = TakeOverSiblingCase(sib.bay, sib.project, {});
  ASSERT_EQ(taken.sites.size(), 1u);
  ASSERT_EQ(taken.sites[0].DesignWs.rows.size(), 16u);
  EXPECT_EQ(taken.sites[0].DesignWs.rows[15].WINDDIR, 337.5);
  EXPECT_EQ(taken.sites[0].DesignWs.rows[15].Etv, tg::gui::kMissingValue);
}

TEST(SiteListFiles, SaveRefusesMissingRatiosAndBadNames) {
  std::vector<DesignSite> sites = {TypedSite("A", 1.0), TypedSite("B", 1.0)};
  EXPECT_TRUE(CheckSitesBeforeSave(sites).ok);
  // Row 3 is direction 3 * 22.5 = 67.5, the number the message shows after the site name.
  sites[1].DesignWs.rows[3].Ets = tg::gui::kMissingValue;
  EXPECT_EQ(CheckSitesBeforeSave(sites).message, "The speed up ratio is not set.\n[B, 67.5]");
  sites[1].ratio_file_type = 1;  // a result file needs no EtS
  EXPECT_TRUE(CheckSitesBeforeSave(sites).ok);
  // Ets is still missing here and allowed for type 1; the missing yaw is what makes the check
  // refuse.
  sites[1].DesignWs.rows[3].yaw = tg::gui::kMissingValue;
  EXPECT_FALSE(CheckSitesBeforeSave(sites).ok);
  // A fresh site replaces the incomplete rows, so only the name, equal to A but for case, can
  // fail.
  sites[1] = TypedSite("a", 1.0);
  EXPECT_EQ(CheckSitesBeforeSave(sites).message, "This site name already exists.\n[a]");
}

// Saves one taken-over site of type 1 and one typed site of type 0 into a folder that already
// holds files. The list is Library.tvi and its site folder is Library/ beside it, so the
// neighbours to keep lie both beside the list and inside the site folder.
TEST(SiteListFiles, CreateSaveWritesSiteFilesAndKeepsNeighboursOfTheList) {
  Sibling sib;
  write_file(sib.dir / "sib/view-map.dat", "zone\n");
  const std::string library = sib.dir / "p/Library/";
  // Files beside the list that a wholesale delete of its folder would take.
  write_file(library + "Other.tvi", "keep");
  write_file(library + "Library/notes.txt", "keep");
  // Named like a ratio file but belonging to no site, so the save removes it, while notes.txt
  // stays.
  write_file(library + "Library/Old_ratio.txt", "stale");
  write_file(library + "Library/view-map.dat", "old zone");

  CaseData list;
  list.DesignSite_list_file = library + "Library.tvi";
  list.TALVEN_Works_Project_File = sib.project;
  list.Z0 = 0.05;
  list.Sites = TakeOverSiblingCase(sib.bay, sib.project, {}).sites;
  list.Sites.push_back(TypedSite("Typed", 1.25));
  const SaveOutcome outcome = SaveCreatedSiteList(list);
  ASSERT_TRUE(outcome.ok) << outcome.message;

  const std::string s = library + "Library/";
  EXPECT_EQ(read_file(library + "Other.tvi"), "keep");
  EXPECT_EQ(read_file(s + "notes.txt"), "keep");
  EXPECT_FALSE(exists(s + "Old_ratio.txt"));
  EXPECT_EQ(read_file(s + "view-map.dat"), "zone\n");
  // The sibling's result rewritten under its own name, whole (KD kept).
  EXPECT_EQ(read_file(s + "Design_speed-A.tpk"),
            read_file(SiblingResultPath(sib.project, "Bay", "A")));
  EXPECT_DOUBLE_EQ(FirstEtv(s + "Design_speed-A.txt"), 1.4);
  EXPECT_TRUE(exists(s + "A_roughness.txt"));
  EXPECT_DOUBLE_EQ(FirstEtv(s + "Typed_ratio.txt"), 1.25);
  EXPECT_TRUE(exists(s + "Typed_result.tpk"));
  EXPECT_TRUE(exists(s + "Typed_roughness.txt"));
  // Type 1 names its result file as its ratio file, type 0 its text file.
  EXPECT_EQ(list.Sites[0].ratio_file, s + "Design_speed-A.tpk");
  EXPECT_EQ(list.Sites[1].ratio_file, s + "Typed_ratio.txt");

  CaseData back;
  ASSERT_TRUE(tg::gui::ReadDesignSiteList(library + "Library.tvi", {}, back));
  ASSERT_EQ(back.Sites.size(), 2u);
  EXPECT_EQ(back.Sites[0].ratio_file_type, 1);
  EXPECT_EQ(back.Sites[0].dws_result_file, s + "Design_speed-A.tpk");
  EXPECT_EQ(back.Sites[1].roughness_file, s + "Typed_roughness.txt");
  EXPECT_EQ(back.TALVEN_Works_Project_File, sib.project);
}

// A folder that already has the name X_ratio.txt makes the write for X fail. Deleting comes after
// the writing, so the stale file survives, and neither the list file nor the record's paths are
// changed.
TEST(SiteListFiles, CreateSaveThatCannotWriteDeletesNothing) {
  TempDir dir;
  write_file(dir / "L/Old_ratio.txt", "stale");
  std::filesystem::create_directories(dir / "L/X_ratio.txt");  // a folder where a file goes
  CaseData list;
  list.DesignSite_list_file = dir / "L.tvi";
  list.Sites = {TypedSite("W", 1.0), TypedSite("X", 1.0)};
  const SaveOutcome outcome = SaveCreatedSiteList(list);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, "Error.\n[" + dir / "L/X_ratio.txt" + "]");
  EXPECT_TRUE(exists(dir / "L/Old_ratio.txt"));
  EXPECT_FALSE(exists(dir / "L.tvi"));
  EXPECT_TRUE(list.Sites[0].ratio_file.empty()) << "the record is unchanged";
}

// Two lists in a folder, as the edit dialog loads them.
std::vector<CaseData> TwoLists(const std::string& folder) {
  std::vector<CaseData> lists(2);
  lists[0].DesignSite_list_file = folder + "One.tvi";
  lists[0].Sites = {TypedSite("A", 1.1), TypedSite("B", 1.2)};
  lists[1].DesignSite_list_file = folder + "Two.tvi";
  lists[1].Sites = {TypedSite("C", 1.3)};
  for (CaseData& l : lists) {
    l.Z0 = 0.05;
    for (DesignSite& s : l.Sites)
      s.ratio_file = SiteFolderOf(l.DesignSite_list_file) + s.SiteName + "_ratio.txt";
  }
  return lists;
}

// After the swap the site with 1.1 is called B and must go to the file that held 1.2, and the
// other way round. Each new name is the other site's old name, so a save that deleted the old
// names after writing would lose both.
TEST(SiteListFiles, EditSaveSwapsNamesWithoutLosingEitherSite) {
  TempDir dir;
  std::vector<CaseData> lists = TwoLists(dir.path());
  ASSERT_TRUE(SaveEditedSiteLists(lists, dir.path()).ok);  // makes the site folders
  EXPECT_DOUBLE_EQ(FirstEtv(dir / "One/A_ratio.txt"), 1.1);

  // Reload, then swap the names of A and B.
  for (CaseData& l : lists) LoadSiteList(l, {});
  // Only the names change: each ratio_file still points to the file saved under the old name.
  std::swap(lists[0].Sites[0].SiteName, lists[0].Sites[1].SiteName);
  write_file(dir / "outside_ratio.txt", "not the list's");
  write_file(dir / "One/Gone_ratio.txt", "a removed site");
  const SaveOutcome outcome = SaveEditedSiteLists(lists, dir.path());
  ASSERT_TRUE(outcome.ok) << outcome.message;
  EXPECT_DOUBLE_EQ(FirstEtv(dir / "One/B_ratio.txt"), 1.1);
  EXPECT_DOUBLE_EQ(FirstEtv(dir / "One/A_ratio.txt"), 1.2);
  EXPECT_TRUE(exists(dir / "One/A_result.tpk"));
  EXPECT_TRUE(exists(dir / "One/B_roughness.txt"));
  EXPECT_FALSE(exists(dir / "One/Gone_ratio.txt"));
  EXPECT_EQ(read_file(dir / "outside_ratio.txt"), "not the list's");
  EXPECT_DOUBLE_EQ(FirstEtv(dir / "Two/C_ratio.txt"), 1.3);

  CaseData back;
  back.DesignSite_list_file = dir / "One.tvi";
  LoadSiteList(back, {});
  ASSERT_EQ(back.Sites.size(), 2u);
  EXPECT_EQ(back.Sites[0].SiteName, "B");
  EXPECT_DOUBLE_EQ(back.Sites[0].DesignWs.rows[0].Etv, 1.1);
}

// Covers a rename and a failed save over two lists. A rename leaves files under the new name and
// none of the three made from the old one. When the second list fails, the first list's old files
// and paths must still be there.
TEST(SiteListFiles, EditSaveRenameDeletesOldFilesAndStopsOnWriteFailure) {
  TempDir dir;
  std::vector<CaseData> lists = TwoLists(dir.path());
  ASSERT_TRUE(SaveEditedSiteLists(lists, dir.path()).ok);
  for (CaseData& l : lists) LoadSiteList(l, {});
  lists[0].Sites[0].SiteName = "A2";
  ASSERT_TRUE(SaveEditedSiteLists(lists, dir.path()).ok);
  EXPECT_FALSE(exists(dir / "One/A_ratio.txt"));
  EXPECT_FALSE(exists(dir / "One/A_result.tpk"));
  EXPECT_FALSE(exists(dir / "One/A_roughness.txt"));
  EXPECT_DOUBLE_EQ(FirstEtv(dir / "One/A2_ratio.txt"), 1.1);

  // The second list cannot be written: nothing is deleted anywhere.
  lists[0].Sites[0].SiteName = "A3";
  // The file has to go first, as create_directories cannot make a folder where a file has the same
  // name; the folder then blocks the write.
  std::filesystem::remove(dir / "Two/C_result.tpk");
  std::filesystem::create_directories(dir / "Two/C_result.tpk");
  const SaveOutcome outcome = SaveEditedSiteLists(lists, dir.path());
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.message, "Error.\n[" + dir / "Two/C_result.tpk" + "]");
  EXPECT_TRUE(exists(dir / "One/A2_ratio.txt"));
  EXPECT_EQ(lists[0].Sites[0].ratio_file, dir / "One/A2_ratio.txt");
}

}  // namespace
}  // namespace tg::designsite
