/*
 * Turns a project and a case into folder texts, writes the control files of a case into its
 * folder, and tells which result file that folder lacks. The path functions build on one another,
 * from project folder to the root of a case kind to the case folder, and pass an empty text along
 * as no folder. Creating and checking each walk a table of rows in fixed order, pick rows by the
 * bits asked for and stop at the first failure. Nothing is kept between calls: each answer comes
 * from the arguments and the disk as it is then.
 */
#include "gui/foundation/core/project/case_folders.h"

#include <functional>
#include <optional>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/chain/wind_field_control_file.h"
#include "gui/foundation/core/model/case_checks.h"

namespace tg::gui {
namespace {

// Folder names are joined by plain concatenation, so each keeps its closing slash; without it
// "EtV" and the case "A" would run together as "EtVA/".
constexpr const char* kProjectFolder = "Project/";
constexpr const char* kTyphoonFolder = "EtV/";
constexpr const char* kOffshoreFolder = "Offshore/";

// Result folders and files as the engines spell them.
constexpr const char* kSiteDataFolder = "#SiteData/";
constexpr const char* kViewMapName = "view-map.dat";
constexpr const char* kNonOdmFolder = "nonODMonly/";
constexpr const char* kModifiedFolder = "modified/";
constexpr const char* kXCkFolder = "X-Ck/";
constexpr const char* kStep5Folder = "step5/";
constexpr const char* kCompositionFolder = "Composition/";
// What the typhoon-parameter graphs read (drawdata/ names them for the
// conversion and the readers; this layer sits below it).
constexpr const char* kParameterDrawData[] = {
    "DrawData_ODM.dat",          "DrawData_Incidence.dat",    "DrawData_AnMax.dat",
    "DrawData_SimuPeriod.dat",   "DrawData_Correl_E_OBS.dat", "DrawData_Correl_OBS.dat",
    "DrawData_Correl_E_MOD.dat", "DrawData_Correl_MOD.dat",   "DrawData_Expect.dat"};

bool Exists(const std::string& path) { return tg::file_exists(path); }

// A ratio file as stored: a drive-letter or "\\server" form names nothing
// here; a relative path lies in the case folder.
bool RatioFileExists(const std::string& folder, const std::string& stored) {
  // Slashes are unified first, so that the tests below need only one spelling: "C:\r\a.dat" is
  // seen as "C:/r/a.dat".
  const std::string path = tg::to_slash(tg::trim(stored));
  // An empty text would make path[0] below meaningless and the joined path the case folder itself.
  if (path.empty()) return false;
  const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '/';
  // rfind with position 0 is a prefix test. It has to come before the next line, where
  // "//server/a.dat" would pass for an absolute path because of its first slash.
  if (drive || path.rfind("//", 0) == 0) return false;
  return Exists(path[0] == '/' ? path : folder + path);
}

}  // namespace

std::string AppendProjectFolder(const ProjectData* project) {
  if (project == nullptr) return {};
  return tg::with_trailing_slash(project->Folder) + kProjectFolder;
}

std::string GetTyphoonCaseRoot(const ProjectData* project) {
  const std::string folder = AppendProjectFolder(project);
  // The root stays empty without a project; adding the name anyway would give "EtV/", a path
  // relative to the current folder.
  return folder.empty() ? folder : folder + kTyphoonFolder;
}

std::string GetOffshoreCaseRoot(const ProjectData* project) {
  const std::string folder = AppendProjectFolder(project);
  return folder.empty() ? folder : folder + kOffshoreFolder;
}

std::string GetCaseRootByKind(const ProjectData* project, int kind) {
  return kind == kOffshoreCaseKind ? GetOffshoreCaseRoot(project) : GetTyphoonCaseRoot(project);
}

bool IsOffshoreCase(const ProjectData* project, const CaseData* c) {
  if (project == nullptr || c == nullptr) return false;
  // The loop variable must stay a reference: a copy has its own address and would never equal c.
  for (const CaseData& o : project->OffshoreCases)
    if (&o == c) return true;
  return false;
}

std::string GetCaseRoot(const ProjectData* project, const CaseData* c) {
  // A copy of an offshore case gets the typhoon root here, so code that holds a copy has to give
  // the kind to GetCaseFolder instead of a negative one.
  return IsOffshoreCase(project, c) ? GetOffshoreCaseRoot(project) : GetTyphoonCaseRoot(project);
}

// An empty root is not tested and would give a relative folder; GetCaseFolder rules that out by
// returning early without a project.
std::string JoinCaseFolder(const CaseData* c, const std::string& root) {
  if (c == nullptr || c->CaseName.empty()) return {};
  return root + c->CaseName + "/";
}

std::string GetCaseFolder(const CaseData* c, const ProjectData* project, int kind) {
  if (c == nullptr || project == nullptr || c->CaseName.empty()) return {};
  // With project folder "/w/P", case "A" and kind 1 this gives "/w/P/Project/Offshore/A/". A
  // negative kind finds the root by the address of the case.
  return JoinCaseFolder(c, kind >= 0 ? GetCaseRootByKind(project, kind) : GetCaseRoot(project, c));
}

bool CreateCaseFolders(const CaseData& c, const ProjectData& project, int requests, UiService& ui) {
  return CreateCaseFoldersIn(GetCaseFolder(&c, &project, kTyphoonCaseKind), c, project, requests,
                             ui);
}

// The whole-case check depends on the mask 0x1f, which leaves out the wind trace bit 0x20: a
// request of 0x20 alone is written without CheckCase, while 0x22 is checked first.
bool CreateCaseFoldersIn(const std::string& caseFolder, const CaseData& c,
                         const ProjectData& project, int requests, UiService& ui) {
  const std::string folder = tg::with_trailing_slash(caseFolder);
  // No folder text: the case has no name, or there is no project.
  if (folder.empty()) {
    ui.ShowMessage(c.CaseName.empty()
                       ? std::string("Error. The case has no name.")
                       : fmt::format("Error. The case [{}] has no case folder.", c.CaseName),
                   MessageButtons::Ok, MessageIcon::Error);
    return false;
  }
  if (!tg::folder_exists(folder) && !tg::make_folder(folder)) {
    ui.ShowMessage(fmt::format("Error. Access denied to case folders.\n[{}]", folder),
                   MessageButtons::Ok, MessageIcon::Error);
    return false;
  }
  // One slot serves the check and all writers. It cannot carry an old error into a later message,
  // because every failure returns at once.
  std::optional<tg::Error> error;
  // Shows the writer's coded error, or the generic line when it gave none.
  const auto failed = [&](const std::string& path) {
    ui.ShowMessage(error ? std::string(error->what())
                         : fmt::format("Error. A file does not open.\n[{}]", path),
                   MessageButtons::Ok, MessageIcon::Error);
    // Always false, so that a failing step can report and leave in one statement.
    return false;
  };
  // The typhoon chain's files are written only for a case that keeps the
  // case's rule as a whole, so that no file of a set is written before a
  // refusal of another.
  if ((requests & kCreateChainControls) != 0 && !CheckCase(c, folder, &error))
    return failed(folder);
  if (requests & kCreateStationFile) {
    const std::string obs = tg::find_path(folder + kObsFolder);
    if (!tg::folder_exists(obs) && !tg::make_folder(obs)) return failed(obs);
    const std::string path = tg::with_trailing_slash(obs) + kStationFileName;
    if (!WriteStationHistoryFile(c, path, &error)) return failed(path);
  }
  // One row per control file. The writer is a plain function pointer, so a lambda used as a row
  // must not capture anything.
  struct Step {
    int bit;
    const char* name;
    bool (*write)(const std::string&, const CaseSettings&, const ProjectData&, ErrorSlot);
  };
  // Row order is writing order. The two lambdas only fit writers with another argument order to
  // the common signature.
  static constexpr Step kSteps[] = {
      {kCreateGale2Control, kGale2ControlName, &WriteGale2Control},
      {kCreateGale3Control, kGale3ControlName, &WriteGale3Control},
      {kCreateGaleGroundControl, kGaleGroundControlName, &WriteGaleGroundControl},
      {kCreateGale5Control, kGale5ControlName,
       [](const std::string& path, const CaseSettings& cd, const ProjectData& p, ErrorSlot e) {
         return WriteGale5Control(path, p, cd, e);
       }},
      {kCreateWindTraceControl, kWindTraceControlName,
       [](const std::string& path, const CaseSettings& cd, const ProjectData&, ErrorSlot e) {
         return WriteWindTraceControl(cd, path, e);
       }},
  };
  for (const Step& step : kSteps) {
    if ((requests & step.bit) == 0) continue;
    const std::string path = folder + step.name;
    if (!step.write(path, c, project, &error)) return failed(path);
  }
  // Also reached with no request bits set, in which case only the folder has been made.
  return true;
}

bool CaseResultsExist(const CaseData& c, const ProjectData& project, int checks) {
  return CaseResultsExistIn(GetCaseFolder(&c, &project, kTyphoonCaseKind), c, checks);
}

bool CaseResultsExistIn(const std::string& caseFolder, const CaseData& c, int checks) {
  return !tg::with_trailing_slash(caseFolder).empty() &&
         MissingCaseResult(caseFolder, c, checks).empty();
}

std::string MissingCaseResult(const CaseData& c, const ProjectData& project, int checks) {
  return MissingCaseResult(GetCaseFolder(&c, &project, kTyphoonCaseKind), c, checks);
}

// The text is the verdict: empty means passed, anything else is the reason. With no check bits
// set, a non-empty folder text passes without any file being looked for.
std::string MissingCaseResult(const std::string& caseFolder, const CaseData& c, int checks) {
  const std::string folder = tg::with_trailing_slash(caseFolder);
  // Without this return the paths below would be relative and find files in the current folder.
  if (folder.empty()) return "the case has no case folder";
  const std::string part3 = folder + kResultPart3Folder;
  const std::string sid = kCaseStationText;
  const auto missing = [](const std::string& path) {
    return fmt::format("the file does not exist [{}]", path);
  };
  // One file: its text when it is missing.
  const auto file = [&](const std::string& path) {
    return Exists(path) ? std::string() : missing(path);
  };
  // A file of every design site: the first site whose file is missing.
  const auto everySite = [&](const auto& pathOf) -> std::string {
    // The loop over no sites would return an empty text, which counts as passed, so this case is
    // refused first.
    if (c.Sites.empty()) return "the case has no design sites";
    for (const DesignSite& s : c.Sites) {
      const std::string path = pathOf(s);
      if (!Exists(path)) return fmt::format("design site '{}': {}", s.SiteName, missing(path));
    }
    return {};
  };
  struct Check {
    int bit;
    std::function<std::string()> test;
  };
  // The rows refer to this call's folder, case and helpers, so the table is built anew on each
  // call and cannot be static. Row order decides which of several missing files is named.
  const Check table[] = {
      {kCheckViewMap, [&] { return file(folder + kSiteDataFolder + kViewMapName); }},
      {kCheckRatioFiles,
       [&]() -> std::string {
         if (c.Sites.empty()) return "the case has no design sites";
         for (const DesignSite& s : c.Sites) {
           const std::string stored = tg::trim(s.ratio_file);
           // Both conditions are needed: a site of this type that still names a file has that file
           // looked for, and an empty name with another type fails below.
           if (stored.empty() && s.ratio_file_type == kNoRatioFileType) continue;
           if (RatioFileExists(folder, stored)) continue;
           return stored.empty()
                      ? fmt::format("design site '{}' has no speed-up ratio file", s.SiteName)
                      : fmt::format("design site '{}': the ratio file does not exist [{}]",
                                    s.SiteName, stored);
         }
         return {};
       }},
      {kCheckStationFile, [&] { return file(folder + kObsFolder + kStationFileName); }},
      {kCheckNonOdmParameters,
       [&] { return file(part3 + kNonOdmFolder + sid + "nonODMpara.txt"); }},
      {kCheckTyphoonIds, [&] { return file(part3 + kXCkFolder + "Typh_Y_ID_" + sid + ".txt"); }},
      {kCheckOccurrenceRate, [&] { return file(part3 + kStep5Folder + "Oc" + sid + ".txt"); }},
      {kCheckCorrelation, [&] { return file(part3 + kStep5Folder + "correl" + sid + ".txt"); }},
      {kCheckSimulatedTyphoons,
       [&] {
         // Types 1 and 2 read from "modified/". Type 2 and the default share the file name and
         // differ only in the folder, so a file left by the other type does not satisfy the check.
         switch (InputFileTypeOf(c)) {
           case 1:
             return file(part3 + kModifiedFolder + "drc-af" + sid + ".txt");
           case 2:
             return file(part3 + kModifiedFolder + "dprma" + sid + ".txt");
           default:
             return file(part3 + kNonOdmFolder + "dprma" + sid + ".txt");
         }
       }},
      {kCheckAnnualMaxima,
       [&] {
         return everySite(
             [&](const DesignSite& s) { return folder + s.SiteName + "_result_ymxV.txt"; });
       }},
      {kCheckWindClasses,
       [&] {
         return everySite(
             [&](const DesignSite& s) { return folder + s.SiteName + "_ws_class.dat"; });
       }},
      {kCheckRecurrence,
       [&] {
         // Both files are required; the second is looked for only when the first is there.
         std::string why = file(folder + "GaleWsr_result.dat");
         return why.empty() ? file(folder + "DrawData_PredWS.dat") : why;
       }},
      {kCheckComposition,
       [&]() -> std::string {
         // The file belongs to the whole case, yet without sites the check fails even if the file
         // exists.
         if (c.Sites.empty()) return "the case has no design sites";
         return file(folder + kCompositionFolder + "CompositionCyclone.tvi");
       }},
      {kCheckParameterDrawData,
       [&]() -> std::string {
         // DeleteCaseResults removes these files by the pattern "DrawData_*.dat", so this check
         // fails after a cleanup until they are written again.
         for (const char* name : kParameterDrawData)
           if (std::string why = file(folder + name); !why.empty()) return why;
         return {};
       }},
  };
  for (const Check& check : table) {
    // For example, kCheckRestart, 0x1fc, is the sum of the bits 0x004 to 0x100: it runs the rows
    // from the station file to the annual maxima and skips the view map, the ratio files and the
    // wind classes.
    if ((checks & check.bit) == 0) continue;
    if (std::string why = check.test(); !why.empty()) return why;
  }
  return {};
}

}  // namespace tg::gui
