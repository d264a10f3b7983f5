/*
 * Converts site data between the forms the comparison needs: decimal degrees to and from texts,
 * case files into sites, and one prediction site into a request for the site view. For a basic
 * folder, ReadBasicCaseFile fills a project record and a site list, which TakeBasicCaseSites then
 * puts into the settings. For a typhoon case, ProjectCaseFileOf gives the path that
 * ReadCaseDesignSites reads. The functions share no state, and a reader that fails hands over no
 * partial sites.
 */
#include "tools/comparetpd/compare_sites.h"

#include <optional>

#include <fmt/format.h>

#include "common/error.h"
#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "tools/comparetpd/compare_result.h"

namespace tg::comparetpd {

namespace {

double LeadingReal(std::string_view text) { return gui::ParseLeadingReal(text).value_or(0.0); }

}  // namespace

std::string FormatDegreeForm(double degrees) {
  const gui::DegreesMinutesSeconds dms = gui::SplitDegrees(degrees);
  return fmt::format("{}° {}′ {}″", gui::FormatReal(0, true, dms.degrees),
                     gui::FormatReal(0, true, dms.minutes), gui::FormatReal(8, false, dms.seconds));
}

DegreeTexts SplitDegreeTexts(double degrees) {
  const gui::DegreesMinutesSeconds dms = gui::SplitDegrees(degrees);
  return {fmt::format("{:.0f}", dms.degrees), fmt::format("{:.0f}", dms.minutes),
          gui::FormatReal(4, false, dms.seconds)};
}

double ReadDegreeTexts(const DegreeTexts& texts) {
  // The seconds count as the dialog would show them again: three decimals.
  const double seconds = LeadingReal(gui::FormatReal(4, false, LeadingReal(texts.seconds)));
  // The signs are not reconciled: -35 and -30 give -35.5, but -35 with a typed 30 gives -34.5.
  return LeadingReal(texts.degrees) + LeadingReal(texts.minutes) / 60.0 + seconds / 3600.0;
}

std::string SiteNameProblem(std::string_view name, const std::vector<std::string>& namesInUse) {
  if (name.empty()) return std::string(kSiteNameEmptyMessage);
  // "." and ".." pass the character test but would name a folder, not a file.
  if (!gui::IsValidPathText(name) || !tg::is_safe_name_part(name))
    return std::string(kSiteNameCharacterMessage);
  // A caller that edits an existing site has to leave that site's own name out of the list, or the
  // unchanged name is refused.
  for (const std::string& used : namesInUse)
    if (tg::iequals(name, used)) return std::string(kSiteNameExistsMessage);
  return {};
}

std::string NormalizeFolderText(std::string_view text) {
  std::string folder = tg::to_slash(tg::trim(text));
  // Keeps an empty text from turning into "/", the root folder.
  if (folder.empty()) return folder;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + '/';
}

bool ReadBasicCaseFile(const std::string& path, gui::PeakProject& project,
                       std::vector<gui::PeakSite>& sites, gui::ErrorSlot error) {
  // What the comparison takes of the file is checked first: the site count
  // (at most kMaxPredictionSites, refused before anything is sized from it)
  // and every position as up to three finite numbers.
  gui::CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  int32_t count = 0;
  file.Int("nml_site", "n_site", count, gui::Between(0, kMaxPredictionSites));
  for (const char* key : {"cent_lat", "cent_lon"})
    file.Reals("nml_casefile", key, 3, false, gui::Need::Optional);
  // The Ok() test keeps a refused count from driving the loop and stops at the first bad position.
  for (int32_t k = 1; k <= count && file.Ok(); ++k)
    for (const char* part : {"lat", "lon"})
      file.Reals("nml_site", fmt::format("site({})%{}", k, part), 3, false, gui::Need::Optional);
  if (!file.Ok()) return file.Result(error);
  // Both reads go into locals that are moved out only at the end, so a failure at the sites cannot
  // leave a new project beside old sites.
  gui::PeakProject readProject;
  std::vector<gui::PeakSite> readSites;
  gui::ReadPeakProjectParams(file.File(), readProject, {});
  if (gui::ReadPeakProjectSites(file.File(), readSites) != 1) return false;
  project = std::move(readProject);
  sites = std::move(readSites);
  return true;
}

// A southern or western position needs the sign on every part: {-35, -30, 0} gives -35.5.
double DegreesOf(const double (&dms)[3]) { return dms[0] + dms[1] / 60.0 + dms[2] / 3600.0; }

void TakeBasicCaseSites(CompareSettings& settings, const gui::PeakProject& project,
                        const std::vector<gui::PeakSite>& sites) {
  settings.referenceSite = {project.project_name, DegreesOf(project.cent_lat),
                            DegreesOf(project.cent_lon)};
  // No limit is applied here; ReadBasicCaseFile has already held the count to kMaxPredictionSites.
  settings.predictionSites.clear();
  for (const gui::PeakSite& site : sites)
    settings.predictionSites.push_back({site.label, DegreesOf(site.lat), DegreesOf(site.lon)});
}

ProjectCaseChoice ProjectCaseFileOf(const std::string& projectFile, const std::string& label) {
  // The label becomes one folder of the path below, so ".." would lead out of EtV.
  if (!tg::is_safe_name_part(label))
    return {{}, fmt::format("The case name [{}] cannot be used.", label)};
  const std::string folder = gui::SplitFolderAndFileName(projectFile).folder;
  return {folder + "Project/EtV/" + label + "/" + gui::kCaseFileName, {}};
}

CaseDesignSites ReadCaseDesignSites(const std::string& caseFile) {
  CaseDesignSites out;
  gui::CaseData c;
  std::optional<tg::Error> error;
  if (!gui::ReadCaseFile(caseFile, c, {}, &error)) {
    out.message =
        error ? std::string(error->what()) : "The file does not read.\n[" + caseFile + "]";
    return out;
  }
  // Set before the list is looked at, because a case that names no list is a successful read
  // without sites; a list that fails sets it back.
  out.caseRead = true;
  std::string list = tg::to_slash(tg::trim(c.DesignSite_list_file));
  if (list.empty()) return out;
  if (!gui::IsAbsolutePath(list)) list = gui::MakeAbsolutePath(list, tg::folder_of(caseFile));
  gui::CaseData listed;
  // The case names a list: one that cannot be read whole is refused with its
  // coded error, never taken as a case without sites.
  if (!gui::ReadDesignSiteList(list, {}, listed, &error)) {
    out.caseRead = false;
    out.message = error ? std::string(error->what()) : "The file does not read.\n[" + list + "]";
    return out;
  }
  // Only name and position are taken over, since the single extract_height_pred applies to all
  // prediction sites.
  for (const gui::DesignSite& site : listed.Sites)
    out.sites.push_back({site.SiteName, site.Latitude, site.Longitude});
  return out;
}

SiteViewRequest MakeSiteViewRequest(const CompareSettings& settings, std::size_t index) {
  const CompareSite& site = settings.predictionSites.at(index);
  std::string resultFolder = settings.outputFolder;
  // With output folder "/o/", the description "run1" gives "/o/run1/"; without the test an empty
  // one would give "/o//".
  if (!settings.description.empty()) resultFolder += settings.description + "/";
  SiteViewRequest request;
  // RUN writes "<label>_Ratio.txt"; an existing file of another case is found too.
  request.ratioFile =
      tg::find_path(RatioFileName(resultFolder, EffectivePredictionLabel(settings, index)));
  request.mapFile = settings.basicFolder + std::string(kSiteViewMapFileName);
  // The label goes over as it stands, even blank, while the file name above uses the effective
  // label: a blank first site has an empty SiteName but the file site1_Ratio.txt.
  request.site.SiteName = site.label;
  request.site.Index = static_cast<int32_t>(index) + 1;
  request.site.Latitude = site.latitude;
  request.site.Longitude = site.longitude;
  request.site.Height = settings.extract_height_pred;
  request.site.ratio_file_type = 0;
  request.site.ratio_file = request.ratioFile;
  return request;
}

}  // namespace tg::comparetpd
