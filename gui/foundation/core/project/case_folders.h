// The folder tree of a project's cases, making a case folder with the control
// files of the typhoon chain, and testing which results a case folder holds.
//
// Below the project folder: "Project/" the project's data, "Project/EtV/" the
// typhoon cases, "Project/Offshore/" the offshore cases, and under either root
// one folder per case, named after the case. Every folder text ends in '/';
// an empty text stands for no folder. Nothing here creates a folder except
// CreateCaseFolders.
#pragma once

#include <string>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::gui {

// Case kinds: the list of a project that holds the case.
inline constexpr int kTyphoonCaseKind = 0;
inline constexpr int kOffshoreCaseKind = 1;

// Folder + "Project/"; empty for no project.
std::string AppendProjectFolder(const ProjectData* project);
// The project folder + "EtV/" and + "Offshore/"; empty when that is empty.
std::string GetTyphoonCaseRoot(const ProjectData* project);
std::string GetOffshoreCaseRoot(const ProjectData* project);
// The offshore root for kind 1, the typhoon root for any other kind.
std::string GetCaseRootByKind(const ProjectData* project, int kind);
// True when `c` is one of the records of the project's OffshoreCases itself
// (by identity: a copy is not).
bool IsOffshoreCase(const ProjectData* project, const CaseData* c);
// The root of the list that holds `c`: offshore when IsOffshoreCase, else typhoon.
std::string GetCaseRoot(const ProjectData* project, const CaseData* c);
// root + CaseName + "/"; empty for an empty CaseName.
std::string JoinCaseFolder(const CaseData* c, const std::string& root);
// The case folder: empty without project, case or CaseName; the root of
// `kind` for kind >= 0, of the list that holds the case for a negative kind.
std::string GetCaseFolder(const CaseData* c, const ProjectData* project, int kind);

// The steps of CreateCaseFolders, done in this order.
inline constexpr int kCreateStationFile = 0x01;  // ObsFileT/ and its station file 101
inline constexpr int kCreateGale2Control = 0x02;
inline constexpr int kCreateGale3Control = 0x04;
inline constexpr int kCreateGaleGroundControl = 0x08;
inline constexpr int kCreateGale5Control = 0x10;
inline constexpr int kCreateWindTraceControl = 0x20;
inline constexpr int kCreateChainControls = 0x1f;  // what a saved case needs

// Makes the typhoon case folder of `c` (the last level only) and writes the
// files `requests` names; when they include a file of the typhoon chain, the
// case is checked whole first (CheckCase) and a refusal writes nothing. On
// failure shows one message through `ui` and returns false at once (files
// written before stay): "Error. Access denied to case folders.\n[<folder>]",
// or the check's or the writer's coded error, or "Error. A file does not
// open.\n[<path>]".
bool CreateCaseFolders(const CaseData& c, const ProjectData& project, int requests, UiService& ui);
// The same for a case folder given directly (ending in '/' or not).
bool CreateCaseFoldersIn(const std::string& caseFolder, const CaseData& c,
                         const ProjectData& project, int requests, UiService& ui);

// The checks of CaseResultsExist; the paths lie in the case folder.
inline constexpr int kCheckViewMap = 0x001;            // #SiteData/view-map.dat
inline constexpr int kCheckRatioFiles = 0x002;         // every site's ratio_file
inline constexpr int kCheckStationFile = 0x004;        // ObsFileT/101
inline constexpr int kCheckNonOdmParameters = 0x008;   // Result_Part3/nonODMonly/101nonODMpara.txt
inline constexpr int kCheckTyphoonIds = 0x010;         // Result_Part3/X-Ck/Typh_Y_ID_101.txt
inline constexpr int kCheckOccurrenceRate = 0x020;     // Result_Part3/step5/Oc101.txt
inline constexpr int kCheckCorrelation = 0x040;        // Result_Part3/step5/correl101.txt
inline constexpr int kCheckSimulatedTyphoons = 0x080;  // the file Gale5 reads, by input type
inline constexpr int kCheckAnnualMaxima = 0x100;       // <site>_result_ymxV.txt per site
inline constexpr int kCheckWindClasses = 0x200;        // <site>_ws_class.dat per site
inline constexpr int kCheckRecurrence = 0x400;         // GaleWsr_result.dat, DrawData_PredWS.dat
inline constexpr int kCheckComposition = 0x800;        // Composition/CompositionCyclone.tvi
// The drawing data of the typhoon-parameter graphs, DrawData_*.dat but
// PredWS: a run's conversion writes them after Gale5 and a new run deletes
// them first, so a case whose last run failed has Gale3's results without
// them.
inline constexpr int kCheckParameterDrawData = 0x1000;
// What the Restart command needs: every result of Gale3 and Gale5.
inline constexpr int kCheckRestart = 0x1fc;

// True when every requested check passes; a per-site check fails for a case
// without design sites. Names are found without regard to ASCII case. A
// ratio file given with a drive letter or as "\\server" names nothing here
// and counts as missing; a relative one is taken in the case folder. A site
// that runs without speed-up ratios (ratio type -1 and no ratio file) has no
// ratio file to find and passes.
bool CaseResultsExist(const CaseData& c, const ProjectData& project, int checks);
// The same for a case folder given directly.
bool CaseResultsExistIn(const std::string& caseFolder, const CaseData& c, int checks);
// Why CaseResultsExistIn fails: the first check that fails, as a text that
// names the site and the file ("design site 'SiteB': the ratio file does not
// exist [<path>]"); empty when every check passes.
std::string MissingCaseResult(const std::string& caseFolder, const CaseData& c, int checks);
std::string MissingCaseResult(const CaseData& c, const ProjectData& project, int checks);

}  // namespace tg::gui
