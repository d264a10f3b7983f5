#include "gui/talvengale/cases/core/case_edit.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/kit/folders.h"
#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/model/case_checks.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/project/project_layout.h"
#include "gui/foundation/core/project/typhoon_db_info_file.h"
#include "gui/foundation/core/results/closest_approach_file.h"
#include "gui/talvengale/designsite/core/site_list_rules.h"

namespace tg::cases {

namespace {

using tg::gui::CaseData;
using tg::gui::DesignSite;
using tg::gui::ProjectData;

constexpr const char* kBadNameMessage =
    "The following character cannot be used for the case name.\n\t\\/:,;*?\"<>|";

// Degrees or minutes: up to six decimals, no ".0" on a whole number.
std::string DegreesText(double v) { return tg::gui::FormatReal(7, true, v); }
// Seconds: three decimals, ".0" on a whole number.
std::string SecondsText(double v) { return tg::gui::FormatReal(4, false, v); }

// A whole number typed into a field; nothing when the text does not begin
// with one.
std::optional<int> FieldInt(const std::string& text) {
  return tg::gui::ParseLeadingInt(tg::trim(text));
}

void CopyReplacing(const std::string& from, const std::string& to) {
  std::error_code ec;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
}

bool HasExtension(const std::string& path, const char* extension) {
  return tg::iequals(std::filesystem::path(path).extension().string(), extension);
}

// The first site label that cannot name a file or repeats an earlier one
// (ignoring ASCII case); nothing when every label is sound.
std::optional<std::string> FindBadSiteLabel(const std::vector<DesignSite>& sites) {
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const std::string label = tg::trim(sites[i].SiteName);
    if (!tg::is_safe_name_part(label) || !tg::gui::IsValidPathText(label)) return label;
    for (std::size_t k = 0; k < i; ++k)
      if (tg::iequals(tg::trim(sites[k].SiteName), label)) return label;
  }
  return std::nullopt;
}

// Copies each site's files into `siteData` (ending in '/') under the site's
// label and points the site at the copies; a failed copy is not reported.
void CopySiteFiles(std::vector<DesignSite>& sites, const std::string& siteData) {
  const auto copyInto = [&](std::string& field, const std::string& name) {
    if (tg::trim(field).empty()) return;  // nothing to copy; the field stays empty
    const std::string target = siteData + name;
    CopyReplacing(tg::to_slash(field), target);
    field = target;
  };
  for (DesignSite& site : sites) {
    const std::string label = tg::trim(site.SiteName);
    copyInto(site.roughness_file, label + "_roughness.txt");
    copyInto(site.ratio_file, label + (site.ratio_file_type == 0 ? "_ratio.txt" : "_result.tpk"));
    copyInto(site.dws_result_file, label + "_result.tpk");
  }
}

}  // namespace

std::vector<std::string> PositionFieldTexts(const tg::gui::GeoPoint& p) {
  std::vector<std::string> texts(6);
  const bool latitude = p.LatDeg != 0.0 || p.LatMin != 0.0 || p.LatSec != 0.0;
  const bool longitude = latitude || p.LonDeg != 0.0 || p.LonMin != 0.0 || p.LonSec != 0.0;
  if (latitude) {
    texts[0] = DegreesText(p.LatDeg);
    texts[1] = DegreesText(p.LatMin);
    texts[2] = SecondsText(p.LatSec);
  }
  if (longitude) {
    texts[3] = DegreesText(p.LonDeg);
    texts[4] = DegreesText(p.LonMin);
    texts[5] = SecondsText(p.LonSec);
  }
  return texts;
}

std::optional<Refusal> CheckCaseForm(const CaseEditForm& form, CaseData& c,
                                     const std::vector<std::string>& otherNames, bool isNew) {
  (void)isNew;  // an existing case's name field is read-only but checked alike
  const std::string name = tg::trim(form.name);
  if (name.empty()) return Refusal{"Please input the case name.", IDC_CASE_NAME};
  if (!tg::gui::IsValidPathText(name) || !tg::is_safe_name_part(name))
    return Refusal{kBadNameMessage, IDC_CASE_NAME};
  for (const std::string& other : otherNames)
    if (tg::iequals(tg::trim(other), name))
      return Refusal{"This case name already exists.", IDC_CASE_NAME};
  c.CaseName = name;

  c.DB_information_file = tg::trim(c.DB_information_file);
  if (c.DB_information_file.empty())
    return Refusal{"Please select the \"Typhoon database information file\".", IDC_DB_REFERENCE};
  if (!tg::file_exists(c.DB_information_file))
    return Refusal{fmt::format("The file does not exist.\n[{}]", c.DB_information_file),
                   IDC_DB_REFERENCE};
  c.DesignSite_list_file = tg::trim(c.DesignSite_list_file);
  if (c.DesignSite_list_file.empty())
    return Refusal{"Please select the \"Site list file\".", IDC_SITE_LIST_SELECT};
  if (!tg::file_exists(c.DesignSite_list_file))
    return Refusal{fmt::format("The file does not exist.\n[{}]", c.DesignSite_list_file),
                   IDC_SITE_LIST_SELECT};

  c.Description = tg::trim(form.description);
  // Seconds are rounded to three decimals and the position is split again,
  // so minutes and seconds come back below 60.
  const double lat =
      tg::designsite::DegreesFromFields(form.position[0], form.position[1], form.position[2]);
  const double lon =
      tg::designsite::DegreesFromFields(form.position[3], form.position[4], form.position[5]);
  // The position goes into the station file: a number on the globe.
  if (!std::isfinite(lat) || std::fabs(lat) > 90.0)
    return Refusal{"The parameter [Latitude] is invalid.\n(-90 <= [Latitude] <= 90)", IDC_LAT_DEG};
  if (!std::isfinite(lon) || std::fabs(lon) > 360.0)
    return Refusal{"The parameter [Longitude] is invalid.\n(-360 <= [Longitude] <= 360)",
                   IDC_LON_DEG};
  const tg::gui::DegreesMinutesSeconds la = tg::gui::SplitDegrees(lat);
  const tg::gui::DegreesMinutesSeconds lo = tg::gui::SplitDegrees(lon);
  c.BaseSite.LatDeg = la.degrees;
  c.BaseSite.LatMin = la.minutes;
  c.BaseSite.LatSec = la.seconds;
  c.BaseSite.LonDeg = lo.degrees;
  c.BaseSite.LonMin = lo.minutes;
  c.BaseSite.LonSec = lo.seconds;
  tg::gui::DeriveBasePoint(c.BaseSite);
  c.ModelDp = form.models[0];
  c.ModelRm = form.models[1];
  c.ModelC = form.models[2];
  c.ModelTheta = form.models[3];
  c.ModelDmin = form.models[4];
  c.ModelLambda = form.models[5];

  const std::optional<int> years = FieldInt(form.simulationLength);
  if (!years || !tg::gui::kSimulationLengthLimits.Holds(*years))
    return Refusal{"The parameter [Simulation length] is invalid.", IDC_SIMULATION_LENGTH};
  c.L = *years;

  // Modify counts only together with the correlation.
  tg::gui::SetGenerationOptions(c, form.correlation, form.correlation && form.modify);
  c.WindProfileModel = form.profile;
  c.Effect_of_local_topography = form.topography;
  tg::gui::SetAveragingTimeModification(c, form.averaging);
  c.Consideration_of_the_uncertainty = form.uncertainty;

  const std::optional<int> recurrence = FieldInt(form.recurrence);
  // A period of one year has no finite quantile (IsRecurrencePeriodValid).
  if (!recurrence || !tg::gui::IsRecurrencePeriodValid(*recurrence, c.L))
    return Refusal{
        "The parameter [Recurrence period] is invalid.\n(1 < [Recurrence period] <= [Generation "
        "period])",
        IDC_RECURRENCE};
  c.Recurrence_period = *recurrence;
  return std::nullopt;
}

bool TakeTyphoonDbInfo(const std::string& path, CaseData& c) {
  if (!tg::gui::ReadTyphoonDbInfo(path, c.TyphoonDb)) return false;
  c.db_period_begin = c.TyphoonDb.Period_Beginning;
  c.db_period_end = c.TyphoonDb.Period_End;
  return true;
}

SaveResult SaveCase(const CaseServices& services, const ProjectData& project, CaseData& c) {
  tg::gui::UiService& ui = services.ui;
  SaveResult result;
  tg::gui::WaitCursor wait(ui);
  const auto fail = [&](const std::string& message) {
    ui.ShowMessage(message);
    return result;
  };

  if (!tg::folder_exists(tg::to_slash(c.TyphoonDb.Typhoon_DB_Path)))
    return fail(
        fmt::format("The \"Typhoon database\" does not exist.\n[{}]", c.TyphoonDb.Typhoon_DB_Path));
  if (!tg::gui::EnsureProjectFolders(project.Folder, ui)) return result;
  const std::string caseFolder = tg::gui::JoinCaseFolder(&c, tg::gui::GetTyphoonCaseRoot(&project));
  if (caseFolder.empty() || !tg::gui::CreateFolderPath(caseFolder))
    return fail(fmt::format("Error. Access denied to case folders.\n[{}]", caseFolder));

  const std::string sourceList = c.DesignSite_list_file;
  std::optional<tg::Error> listError;
  if (!tg::gui::ReadDesignSiteList(sourceList, services.roughnessTable, c, &listError))
    // A list that is there but damaged is told by its coded error.
    return fail(tg::gui::IsDamaged(listError)
                    ? std::string(listError->what())
                    : fmt::format("The file does not exist.\n[{}]", sourceList));
  // Labels become file names in the case folder: a bad or repeated one stops
  // Save before anything is copied.
  if (const std::optional<std::string> bad = FindBadSiteLabel(c.Sites))
    return fail(fmt::format("The site label cannot be used.\n[{}]\n[{}]", sourceList, *bad));

  // Values the engines would refuse stop Save before anything is copied or
  // written (the case's height is its first site's, as set below).
  {
    CaseData checked = c;
    if (!checked.Sites.empty()) checked.Height = checked.Sites.front().Height;
    std::optional<tg::Error> bad;
    if (!tg::gui::CheckCase(checked, caseFolder, &bad)) return fail(bad->what());
  }
  const std::string siteData = caseFolder + "#SiteData/";
  if (!tg::gui::CreateFolderPath(siteData))
    return fail(fmt::format("Error. Access denied to site-list folders.\n[{}]", siteData));
  const tg::gui::FolderAndFileName listParts = tg::gui::SplitFolderAndFileName(sourceList);
  const std::string targetList = siteData + listParts.fileName;
  // The sites' files as the list gives them, for the messages below.
  const std::vector<DesignSite> listed = c.Sites;
  if (!tg::iequals(targetList, sourceList)) {
    CopySiteFiles(c.Sites, siteData);
    if (!tg::gui::WriteDesignSiteList(targetList, c))
      return fail(fmt::format("Error.\n[{}]", targetList));
    c.DesignSite_list_file = targetList;
  }

  if (!TakeTyphoonDbInfo(c.DB_information_file, c))
    return fail(fmt::format("Error. The file does not open.\n[{}]", c.DB_information_file));
  for (const std::string* folder : {&c.TyphoonDb.Typhoon_DB_Path, &c.TyphoonDb.RDSCt_Path})
    if (!tg::folder_exists(tg::to_slash(*folder)))
      return fail(fmt::format("Error. Access denied to folder.\n[{}]", *folder));
  for (std::size_t i = 0; i < c.Sites.size(); ++i) {
    const DesignSite& site = c.Sites[i];
    const struct {
      const std::string& file;
      const std::string& given;
      const char* kind;
    } files[] = {{site.ratio_file, listed[i].ratio_file, "speed-up ratio file"},
                 {site.roughness_file, listed[i].roughness_file, "roughness file"}};
    for (const auto& f : files) {
      if (tg::file_exists(tg::to_slash(f.file))) continue;
      // The site and the file as the list names them; a list that names no
      // file says so.
      if (tg::trim(f.given).empty())
        return fail(fmt::format("Error. The file does not exist.\nDesign site [{}] has no {} "
                                "in the site list.\n[{}]",
                                site.SiteName, f.kind, sourceList));
      return fail(fmt::format("Error. The file does not exist.\n[{}]\nThe {} of design site [{}] "
                              "in the site list [{}].",
                              f.given, f.kind, site.SiteName, sourceList));
    }
  }

  const std::string stem = std::filesystem::path(listParts.fileName).stem().string();
  CopyReplacing(listParts.folder + stem + "/view-map.dat", siteData + "view-map.dat");

  for (DesignSite& site : c.Sites) {
    if (!c.Effect_of_local_topography)
      site.ratio_file_type = -1;
    else
      site.ratio_file_type = HasExtension(site.ratio_file, ".tpk") ? 1 : 0;
  }
  if (!c.Sites.empty()) c.Height = c.Sites.front().Height;

  const std::string caseFile = caseFolder + tg::gui::kCaseFileName;
  if (!tg::gui::WriteCaseFile(caseFile, c, 0))
    return fail(fmt::format("A file does not open.\n[{}]", caseFile));
  result.caseFileWritten = true;

  services.DeleteResults(caseFolder, c, true);
  c.db_period_begin = c.TyphoonDb.Period_Beginning;
  c.db_period_end = c.TyphoonDb.Period_End;
  if (!tg::gui::CreateCaseFolders(c, project, tg::gui::kCreateChainControls, ui)) return result;

  services.ClearOutput();
  const Gale2Outcome outcome = tg::file_exists(c.DB_information_file)
                                   ? RunGale2AndCheck(services, caseFolder, c.CaseName, true)
                                   : CheckClosestApproaches(services, caseFolder);
  result.accepted = outcome == Gale2Outcome::Unreadable || outcome == Gale2Outcome::Found;
  return result;
}

}  // namespace tg::cases
