/*
 * Moves site lists between disk and memory for the design-site dialogs. LoadSiteList reads a list
 * and fills every site's direction rows from its result file, its ratio file or defaults, while
 * TakeOverSiblingCase builds new sites from another project's results. The two Saves first run
 * CheckSitesBeforeSave, then work on a copy: they write the site files, then the list file, then
 * delete stale files, and only at the end replace the caller's data. A WrittenFiles record links
 * the writing and deleting steps. Folder texts are joined to names directly, so they must end in
 * '/'.
 */
#include "gui/talvengale/designsite/core/site_list_files.h"

#include <filesystem>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/results/design_wind_speed_file.h"
#include "gui/foundation/core/results/speed_up_ratio_file.h"
#include "gui/talvengale/designsite/core/site_list_rules.h"

namespace tg::designsite {

using tg::gui::CaseData;
using tg::gui::DesignSite;
using tg::gui::DesignWindSpeedResult;

namespace {

constexpr const char* kZoneRecordName = "view-map.dat";

// A file name from a list, taken in the list's folder when relative.
std::string InListFolder(const std::string& name, const std::string& listFolder) {
  // An empty name stays empty instead of becoming the list's folder, so callers can test the
  // result for "no file named".
  const std::string path = tg::to_slash(tg::trim(name));
  if (path.empty() || tg::gui::IsAbsolutePath(path)) return path;
  return tg::gui::MakeAbsolutePath(path, listFolder);
}

std::string Stem(const std::string& path) { return tg::gui::SplitPathParts(path).name; }

SaveOutcome Refused(std::string message) { return {false, std::move(message)}; }
SaveOutcome WriteError(const std::string& path) { return Refused("Error.\n[" + path + "]"); }

// The paths one Save writes, compared without regard to case so that two
// sites never share a file on any file system.
class WrittenFiles {
 public:
  // Registers a path before it is written. False means that an earlier site of the same Save
  // already claimed it, and the Saves then stop rather than overwrite that site's file.
  bool Add(const std::string& path) {
    for (const std::string& p : m_paths)
      if (tg::iequals(p, path)) return false;
    m_paths.push_back(path);
    return true;
  }
  bool Holds(const std::string& path) const {
    for (const std::string& p : m_paths)
      if (p == path) return true;
    return false;
  }

 private:
  std::vector<std::string> m_paths;
};

// Deletes the files directly in `folder` that match one of `patterns` and
// that this Save did not write.
void DeleteStaleFiles(const std::string& folder, const std::vector<std::string>& patterns,
                      const WrittenFiles& written) {
  if (folder.empty() || !tg::folder_exists(folder)) return;
  // One name can match several patterns; the set keeps it once.
  std::set<std::string> names;
  for (const std::string& pattern : patterns) {
    std::vector<std::string> found;
    tg::gui::FindFilesByPattern(folder + pattern, found);
    names.insert(found.begin(), found.end());
  }
  for (const std::string& name : names) {
    const std::string path = folder + name;
    // Removal errors are dropped on purpose of the outcome: the new files are already written by
    // now, so a file that cannot be deleted just stays and the Save still succeeds.
    std::error_code ec;
    if (!written.Holds(path)) std::filesystem::remove(path, ec);
  }
}

// A plain text prefix test, so `folder` must end in '/': without it "D:/lists2/" would count as
// inside "D:/lists". The folder itself is not inside, because the path must be longer.
bool Inside(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.size() > folder.size() &&
         path.compare(0, folder.size(), folder) == 0;
}

}  // namespace

std::string NormalizeSiteListFolder(std::string_view folder) {
  std::string text = tg::to_slash(tg::trim(folder));
  if (text.empty()) return text;
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text + "/";
}

std::vector<std::string> FindSiteListFiles(const std::string& folder) {
  std::vector<std::string> names;
  if (!folder.empty()) tg::gui::FindFilesByPattern(folder + "*.tvi", names);
  return names;
}

bool LoadSiteList(CaseData& list, const std::vector<tg::gui::RoughnessClass>& table,
                  tg::gui::ErrorSlot error) {
  const std::string path = list.DesignSite_list_file;
  // No path means nothing to load, which counts as success and leaves the record as it was, sites
  // included.
  if (path.empty()) return true;
  // The reset keeps values of an earlier load from mixing with the new list; the path is copied
  // out first because the reset clears it too.
  list = CaseData();
  list.DesignSite_list_file = path;
  if (!tg::gui::ReadDesignSiteList(path, table, list, error)) {
    list.Sites.clear();
    return false;
  }
  const std::string listFolder = tg::folder_of(path);
  // A site file that is not there gives the defaults below; one that is
  // there is read whole or refuses the list, so that a Save never writes
  // defaults over it.
  std::optional<tg::Error> refused;
  const auto damaged = [&](bool read) { return tg::gui::PassOnDamage(read, refused, error); };
  for (DesignSite& site : list.Sites) {
    site.DesignWs = DesignWindSpeedResult();
    DesignWindSpeedResult file;
    const std::string resultPath = InListFolder(site.dws_result_file, listFolder);
    const bool resultRead =
        !resultPath.empty() && tg::gui::ReadDesignWindSpeedFile(resultPath, file, &refused);
    if (!resultPath.empty() && damaged(resultRead)) return false;
    // A result file without rows does not settle the matter: the search goes on to the ratio file.
    if (resultRead && !file.rows.empty()) {
      site.DesignWs = std::move(file);
      // The rows now count as the site's own ratios, so CheckSitesBeforeSave will require Ets as
      // well as Etv and yaw.
      site.ratio_file_type = 0;
      continue;
    }
    // Sites whose ratios live only in their ratio file keep them, so that a
    // Save does not overwrite them with missing marks.
    DesignWindSpeedResult ratios;
    const std::string ratioPath = InListFolder(site.ratio_file, listFolder);
    const bool ratiosRead =
        !ratioPath.empty() && tg::gui::ReadSpeedUpRatioFile(ratioPath, ratios, &refused);
    if (!ratioPath.empty() && damaged(ratiosRead)) return false;
    if (ratiosRead) {
      // Sites hold the open circle: 17 rows from the file become 16. LoadDesignSiteRows adds the
      // 360-degree row again for display.
      ratios.rows.resize(tg::gui::kSpeedUpRatioRows - 1);
      site.DesignWs.rows = std::move(ratios.rows);
    } else {
      // The missing marks in these rows make CheckSitesBeforeSave refuse a Save until they are
      // replaced by values.
      site.DesignWs.rows = DefaultDirectionRows();
    }
  }
  return true;
}

std::string SiblingResultPath(const std::string& projectFile, const std::string& caseLabel,
                              const std::string& siteLabel) {
  return tg::folder_of(tg::to_slash(projectFile)) + "Project/Design WS/" + caseLabel +
         "/Design_speed-" + siteLabel + ".tpk";
}

// Works site by site: a site that fails a check adds a message and is skipped, and the rest still
// go on. Nothing is written, and `listed` is only read for its names and its count.
TakeOverResult TakeOverSiblingCase(const tg::gui::DesignWsCase& sibling,
                                   const std::string& projectFile,
                                   const std::vector<DesignSite>& listed) {
  TakeOverResult result;
  std::vector<std::string> names;
  for (const DesignSite& s : listed) names.push_back(s.SiteName);
  for (const tg::gui::DesignWsSite& source : sibling.sites) {
    const std::string& label = source.info.label;
    const std::string path = SiblingResultPath(projectFile, sibling.Label, label);
    const SiteNameCheck check = CheckSiteName(label, names);
    if (check != SiteNameCheck::Ok) {
      result.messages.push_back(
          fmt::format("{}\nThe site [{}] cannot be registered.", SiteNameMessage(check), label));
      continue;
    }
    // The case label is tested before the file is looked up, because it becomes a folder name
    // within the path.
    if (!tg::is_safe_name_part(sibling.Label) || !tg::file_exists(path)) {
      result.messages.push_back(fmt::format(
          "The result file is not found.\nThe site [{}] cannot be registered.\n[{}]", label, path));
      continue;
    }
    DesignSite site;
    site.SiteName = tg::trim(label);
    // Degrees, minutes and seconds to decimal degrees: 35, 30, 36 gives 35 + 0.5 + 0.01 = 35.51.
    const auto degrees = [](const double(&dms)[3]) {
      return dms[0] + dms[1] / 60.0 + dms[2] / 3600.0;
    };
    site.Latitude = degrees(source.info.latitudeDms);
    site.Longitude = degrees(source.info.longitudeDms);
    site.Height = source.info.height;
    site.dws_result_file = tg::find_path(path);
    DesignWindSpeedResult file;
    std::optional<tg::Error> refused;
    if (!tg::gui::ReadDesignWindSpeedFile(site.dws_result_file, file, &refused)) {
      result.messages.push_back(
          fmt::format("{}\nThe site [{}] cannot be registered.", refused->what(), label));
      continue;
    }
    if (file.rows.empty()) {
      site.DesignWs.rows = DefaultDirectionRows();
    } else {
      site.DesignWs.rows.resize(file.rows.size());
      for (std::size_t i = 0; i < file.rows.size(); ++i) {
        site.DesignWs.rows[i].WINDDIR = file.rows[i].WINDDIR;
        site.DesignWs.rows[i].Etv = file.rows[i].Etv;
        site.DesignWs.rows[i].yaw = file.rows[i].yaw;
        site.DesignWs.rows[i].Ets = file.rows[i].Ets;
      }
    }
    site.ratio_file_type = 1;
    // Counts only sites really taken, so skipped ones leave no gap: with 3 listed and 1 already
    // taken, the next is number 5.
    site.Index = static_cast<int32_t>(listed.size() + result.sites.size() + 1);
    // Adding the name here makes a later site of the same case with an equal label fail
    // CheckSiteName.
    names.push_back(site.SiteName);
    result.sites.push_back(std::move(site));
  }
  return result;
}

ViewPaths CreateDialogViewPaths(const CaseData& list, const DesignSite& site) {
  ViewPaths paths;
  const std::string project = tg::to_slash(tg::trim(list.TALVEN_Works_Project_File));
  paths.zoneRecordFile = tg::folder_of(project) + kZoneRecordName;
  paths.ratioFile = tg::trim(site.ratio_file_type == 1 ? site.dws_result_file : site.ratio_file);
  return paths;
}

ViewPaths EditDialogViewPaths(const CaseData& list, const DesignSite& site) {
  ViewPaths paths;
  const std::string project = tg::to_slash(tg::trim(list.TALVEN_Works_Project_File));
  paths.zoneRecordFile = tg::folder_of(project) + kZoneRecordName;
  // The type is not tested here as it is for the create dialog, because both Saves already store
  // the result file's path in ratio_file for type 1.
  paths.ratioFile = tg::trim(site.ratio_file);
  const std::string& listPath = list.DesignSite_list_file;
  // Without a list file on disk there are no list folders to search, so the project's zone record
  // and the site's own ratio path stand.
  if (listPath.empty() || !tg::file_exists(listPath)) return paths;
  const std::string listFolder = tg::folder_of(listPath);
  const std::string siteFolder = SiteFolderOf(listPath);
  if (tg::file_exists(listFolder + kZoneRecordName))
    paths.zoneRecordFile = listFolder + kZoneRecordName;
  else if (tg::file_exists(siteFolder + kZoneRecordName))
    paths.zoneRecordFile = siteFolder + kZoneRecordName;
  if (!tg::file_exists(paths.ratioFile)) {
    const std::string name = tg::file_name_of(paths.ratioFile);
    // The last choice is not tested for existence, so the path returned can name a file that is
    // not there.
    paths.ratioFile = tg::file_exists(listFolder + name) ? listFolder + name : siteFolder + name;
  }
  return paths;
}

// "D:/lists/east.tvi" gives "D:/lists/east/", so lists in one folder with different base names
// have separate site folders.
std::string SiteFolderOf(const std::string& listPath) {
  return tg::folder_of(listPath) + Stem(listPath) + "/";
}

SaveOutcome CheckSitesBeforeSave(const std::vector<DesignSite>& sites) {
  std::vector<std::string> names;
  for (const DesignSite& site : sites) {
    const SiteNameCheck check = CheckSiteName(site.SiteName, names);
    if (check != SiteNameCheck::Ok)
      return Refused(fmt::format("{}\n[{}]", SiteNameMessage(check), site.SiteName));
    names.push_back(site.SiteName);
  }
  for (const DesignSite& site : sites) {
    for (const tg::gui::DesignWsRow& row : site.DesignWs.rows) {
      // The mark is compared exactly, so only the stored missing value counts as unset; a ratio of
      // 0 passes. Type 1 may lack Ets.
      const bool missing = row.Etv == tg::gui::kMissingValue || row.yaw == tg::gui::kMissingValue ||
                           (site.ratio_file_type == 0 && row.Ets == tg::gui::kMissingValue);
      if (missing)
        return Refused(fmt::format("The speed up ratio is not set.\n[{}, {}]", site.SiteName,
                                   FormatRatioValue(row.WINDDIR)));
    }
  }
  return {};
}

SaveOutcome SaveCreatedSiteList(CaseData& list) {
  if (SaveOutcome check = CheckSitesBeforeSave(list.Sites); !check.ok) return check;
  // All path changes go to this copy, so any early return leaves the caller's list and its paths
  // untouched.
  CaseData work = list;
  const std::string folder = SiteFolderOf(work.DesignSite_list_file);
  if (!tg::gui::CreateFolderPath(folder)) return WriteError(folder);

  // Sources first: a sibling's result file is read before anything is written.
  std::vector<DesignWindSpeedResult> sources(work.Sites.size());
  // One that is refused stops the Save: writing it afresh would lose it.
  for (std::size_t i = 0; i < work.Sites.size(); ++i) {
    std::optional<tg::Error> refused;
    if (!tg::trim(work.Sites[i].dws_result_file).empty() &&
        !tg::gui::ReadDesignWindSpeedFile(work.Sites[i].dws_result_file, sources[i], &refused))
      return Refused(refused->what());
  }

  WrittenFiles written;
  for (std::size_t i = 0; i < work.Sites.size(); ++i) {
    DesignSite& site = work.Sites[i];
    // This must be read before dws_result_file is overwritten below. A named result file marks a
    // site whose data comes from `sources` and whose base name is kept: "Design_speed-A.tpk" also
    // gives "Design_speed-A.txt". Otherwise site A gets "A_result.tpk" and "A_ratio.txt".
    const bool fromSibling = !tg::trim(site.dws_result_file).empty();
    const std::string base = fromSibling ? Stem(site.dws_result_file) : site.SiteName + "_result";
    const std::string extension =
        fromSibling ? tg::gui::SplitPathParts(site.dws_result_file).extension : ".tpk";
    const std::string ratioBase = fromSibling ? base : site.SiteName + "_ratio";
    site.roughness_file = folder + site.SiteName + "_roughness.txt";
    site.dws_result_file = folder + base + extension;
    const std::string ratioText = folder + ratioBase + ".txt";
    // Unique site names are not enough here: two sites whose result files are both called
    // "Design_speed-A.tpk" in different case folders would meet in this one folder.
    for (const std::string& path : {site.roughness_file, site.dws_result_file, ratioText})
      if (!written.Add(path)) return WriteError(path);
    if (!tg::gui::WriteUniformRoughnessFile(site.roughness_file, work.Z0))
      return WriteError(site.roughness_file);
    if (!tg::gui::WriteDesignWindSpeedFile(site.dws_result_file,
                                           fromSibling ? sources[i] : site.DesignWs))
      return WriteError(site.dws_result_file);
    if (!tg::gui::WriteSpeedUpRatioFile(ratioText, site.DesignWs)) return WriteError(ratioText);
    site.ratio_file = site.ratio_file_type == 1 ? site.dws_result_file : ratioText;
  }

  const std::string project = tg::to_slash(tg::trim(work.TALVEN_Works_Project_File));
  if (!tg::folder_of(project).empty()) {
    // The zone record is optional, so a failed copy does not fail the Save. It is then not
    // registered as written, and the stale pass below removes any older copy in the site folder.
    std::error_code ec;
    const std::string zone = folder + kZoneRecordName;
    std::filesystem::copy_file(tg::folder_of(project) + kZoneRecordName, zone,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) written.Add(zone);
  }
  // Written after the site files, so that a list on disk never names files this Save failed to
  // write.
  if (!tg::gui::WriteDesignSiteList(work.DesignSite_list_file, work))
    return WriteError(work.DesignSite_list_file);

  DeleteStaleFiles(folder,
                   {"*_roughness.txt", "*_result.tpk", "*_ratio.txt", "Design_speed-*.tpk",
                    "Design_speed-*.txt", kZoneRecordName},
                   written);
  list = std::move(work);
  return {};
}

SaveOutcome SaveEditedSiteLists(std::vector<CaseData>& lists, const std::string& siteListFolder) {
  // Every list is checked before the first write, so a bad site in the last list stops the Save
  // while the files of all lists are still unchanged.
  for (const CaseData& list : lists)
    if (SaveOutcome check = CheckSitesBeforeSave(list.Sites); !check.ok) return check;
  std::vector<CaseData> work = lists;
  // One record serves all lists, because sites of different lists can share a target folder; a
  // clash between them is then caught like one within a list.
  WrittenFiles written;
  std::vector<std::string> formerFiles;
  for (CaseData& list : work) {
    const std::string siteFolder = SiteFolderOf(list.DesignSite_list_file);
    for (DesignSite& site : list.Sites) {
      // The old paths are collected before they are replaced below, since the clean-up at the end
      // needs them.
      for (const std::string* former :
           {&site.ratio_file, &site.dws_result_file, &site.roughness_file})
        if (!former->empty()) formerFiles.push_back(*former);
      const std::string reference =
          site.ratio_file.empty() ? site.dws_result_file : site.ratio_file;
      // Files stay where the site's ratio file was, and only the names follow SiteName:
      // "D:/lists/east/A_ratio.txt" with the site renamed B gives "D:/lists/east/B_ratio.txt". A
      // bare file name has no folder and falls back to the list's site folder.
      std::string target = tg::folder_of(tg::to_slash(tg::trim(reference)));
      if (target.empty()) target = siteFolder;
      // A missing folder is made only below the site-list folder, so an old path pointing
      // elsewhere does not create folders there.
      if (!tg::folder_exists(target) && Inside(target, siteListFolder))
        tg::gui::CreateFolderPath(target);
      const std::string ratioText = target + site.SiteName + "_ratio.txt";
      site.dws_result_file = target + site.SiteName + "_result.tpk";
      site.roughness_file = target + site.SiteName + "_roughness.txt";
      for (const std::string& path : {ratioText, site.dws_result_file, site.roughness_file})
        if (!written.Add(path)) return WriteError(path);
      if (!tg::gui::WriteSpeedUpRatioFile(ratioText, site.DesignWs)) return WriteError(ratioText);
      if (!tg::gui::WriteDesignWindSpeedFile(site.dws_result_file, site.DesignWs))
        return WriteError(site.dws_result_file);
      if (!tg::gui::WriteUniformRoughnessFile(site.roughness_file, list.Z0))
        return WriteError(site.roughness_file);
      site.ratio_file = site.ratio_file_type == 1 ? site.dws_result_file : ratioText;
    }
    if (!tg::gui::WriteDesignSiteList(list.DesignSite_list_file, list))
      return WriteError(list.DesignSite_list_file);
  }
  // Deleting waits until all lists are written, because a site of one list may have its files in
  // another list's site folder, and `written` is complete only now.
  for (const CaseData& list : work) {
    const std::string siteFolder = SiteFolderOf(list.DesignSite_list_file);
    DeleteStaleFiles(siteFolder, {"*_ratio.txt", "*_result.tpk", "*_roughness.txt"}, written);
    for (const std::string& former : formerFiles) {
      std::error_code ec;
      // This catches former files whose names match none of the patterns, such as
      // "Design_speed-A.tpk". The folder must equal the site folder, so a former file kept
      // elsewhere, for instance in a sibling project, is not deleted.
      if (tg::folder_of(former) == siteFolder && !written.Holds(former))
        std::filesystem::remove(former, ec);
    }
  }
  lists = std::move(work);
  return {};
}

}  // namespace tg::designsite
