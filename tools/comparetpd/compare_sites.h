// What the comparison tool's dialogs do with sites, without the toolkit: the
// degree forms they show and read, the checks of a typed site name, the sites
// of a basic folder's case file, the design sites of a typhoon case, and what
// the site view is handed for one prediction site.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/project/sibling_project.h"
#include "tools/comparetpd/compare_settings.h"

namespace tg::comparetpd {

// The degree form of a position shown in the main dialog: whole degrees and
// whole minutes without decimals, seconds to seven decimals with trailing
// zeros cut ("35° 41′ 22.5″" for 35.6895833; "0.0″" for whole minutes). Every
// part carries the sign of a negative value.
std::string FormatDegreeForm(double degrees);

// The three edits of a position in the site dialog.
struct DegreeTexts {
  std::string degrees;  // whole degrees, "%.0f"
  std::string minutes;  // whole minutes, "%.0f"
  std::string seconds;  // three decimals, trailing zeros cut, at least ".0"
};

// A position split into the site dialog's texts; every part carries the sign
// of a negative value, so reading the texts back gives the value again.
DegreeTexts SplitDegreeTexts(double degrees);

// Decimal degrees of the site dialog's texts: degrees + minutes / 60 +
// seconds / 3600, each read as a leading number (0 for none), the seconds
// first rounded to three decimals (12.34567 counts as 12.346).
double ReadDegreeTexts(const DegreeTexts& texts);

// The site dialog's messages.
inline constexpr std::string_view kSiteNameEmptyMessage = "Please input the site name.";
inline constexpr std::string_view kSiteNameCharacterMessage =
    "The following character cannot be used for the site name.\n\t\\/:,;*?\"<>|";
inline constexpr std::string_view kSiteNameExistsMessage = "This site name already exists.";

// Why `name` (already trimmed) cannot be a site's label; empty when it can.
// In order: empty; a character no path may hold (IsValidPathText), or the
// names "." and ".." that name folders; equal, without regard to ASCII case,
// to one of `namesInUse`.
std::string SiteNameProblem(std::string_view name, const std::vector<std::string>& namesInUse);

// The folder text as the settings keep it: trimmed, '\' read as '/', trailing
// separators cut and one '/' appended; empty stays empty.
std::string NormalizeFolderText(std::string_view text);

// The case file of a basic folder.
inline constexpr std::string_view kBasicCaseFileName = "talven.tvi";

// ReadBasicCaseFile: the project record of group "nml_casefile" (reset first)
// and the sites of group "nml_site". False, with both untouched and the coded
// error (file and line) in `error`, when the file cannot be opened (code 1),
// is empty or cut, or its site count is no whole number from 0 to
// kMaxPredictionSites (nothing is allocated from such a count) or a position
// (cent_lat, cent_lon, site(k)%lat, site(k)%lon) holds a part that is no
// finite number (code 2).
bool ReadBasicCaseFile(const std::string& path, gui::PeakProject& project,
                       std::vector<gui::PeakSite>& sites, gui::ErrorSlot error = nullptr);

// Degrees + minutes / 60 + seconds / 3600.
double DegreesOf(const double (&dms)[3]);

// A basic folder's sites taken into the settings: the reference site is the
// project (its name, cent_lat, cent_lon), and the prediction sites are
// replaced by the file's sites in order.
void TakeBasicCaseSites(CompareSettings& settings, const gui::PeakProject& project,
                        const std::vector<gui::PeakSite>& sites);

// The case file a choice in the project's case list stands for:
// <project folder>Project/EtV/<label>/CaseData.tvi. `label` must be a safe
// file-name part; otherwise nothing is built and `problem` names it.
struct ProjectCaseChoice {
  std::string caseFile;
  std::string problem;
};
ProjectCaseChoice ProjectCaseFileOf(const std::string& projectFile, const std::string& label);

// The design sites of a typhoon case as prediction sites, in the list's order:
// the case file, then its design-site list (a relative list path taken
// against the case folder; a case without one gives no sites). `message`
// says why the case file or its design-site list could not be read whole,
// naming the file and the line (then `caseRead` is false and no site is
// given).
struct CaseDesignSites {
  bool caseRead = false;
  std::string message;
  std::vector<CompareSite> sites;
};
CaseDesignSites ReadCaseDesignSites(const std::string& caseFile);

// What the site view is handed for prediction site `index` (from 0): the
// ratio file "<result folder><label>_Ratio.txt" (result folder = output
// folder, plus "<Description>/" when there is one; label as RUN names it), the
// map "<basic folder>view-map.dat", and one design site (number index + 1, the
// position, height extract_height_pred, ratio file type 0).
struct SiteViewRequest {
  std::string ratioFile;
  std::string mapFile;
  gui::DesignSite site;
};
SiteViewRequest MakeSiteViewRequest(const CompareSettings& settings, std::size_t index);

// The map file the site view reads from the basic folder.
inline constexpr std::string_view kSiteViewMapFileName = "view-map.dat";

}  // namespace tg::comparetpd
