// RUN of the comparison tool, without the dialog: takes the dialog's texts
// into the settings, checks the labels, writes the control file, runs the
// comparison engine CTPD from the program folder's "COMMON/" and turns each
// prediction site's fresh result table into its speed-up ratio file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/comparetpd/compare_settings.h"

namespace tg::gui {
class ProcessRunner;
class UiService;
}  // namespace tg::gui

namespace tg::comparetpd {

// The engine's program name under "COMMON/".
inline constexpr std::string_view kCompareEngine = "CTPD";

// The texts of the main dialog that RUN takes.
struct CompareRunTexts {
  std::string basicFolder;
  std::string heightRef;   // m; a text that is no number reads 0
  std::string heightPred;  // m
  std::string description;
  std::string outputFolder;
};

// What stopped RUN before the engine ran (the dialog moves the focus there).
enum class CompareRunStop {
  None,
  BasicFolder,     // not found
  OutputFolder,    // not found
  Description,     // cannot name a file and a folder
  ReferenceSite,   // its label cannot be used
  PredictionSite,  // the label of `siteIndex` cannot be used
  TooManySites,
  ControlFile,  // could not be written (no message)
};

// A settings check that failed: the field and the message naming it.
struct CompareSettingsProblem {
  CompareRunStop field = CompareRunStop::None;
  std::size_t siteIndex = 0;  // for PredictionSite, from 0
  std::string message;
};

// Checks what becomes part of file names and of the control file's quoted
// values: each effective label (see EffectivePredictionLabel) must be a safe
// file-name part without "'", at most ctpd::kLabelColumns display columns
// wide and unique among all labels without regard to ASCII case; the
// Description empty or such a name; at most kMaxPredictionSites sites.
// field None when all is well.
CompareSettingsProblem CheckCompareSettings(const CompareSettings& settings);

struct CompareRunOutcome {
  CompareRunStop stop = CompareRunStop::None;
  std::size_t siteIndex = 0;  // for PredictionSite
  std::string controlFile;    // the file written
  int exitCode = 0;           // the engine's status (gui::kNotStarted when it did not start)
  std::vector<std::string> ratioFiles;  // written this run, in site order
  std::vector<std::string> skipped;     // "<label>: <why>" for each site without a new file
};

// RUN: the folders (trimmed, '\' read as '/', must exist; else "Folder not
// found.\n[<folder>]"), the heights and the Description go into `settings`;
// CheckCompareSettings' message stops it; the control file
// CompareControlFileName(output, Description) is written; CTPD runs with it
// in the output folder (a non-zero status is shown as
// "Proccess Error. ExitCode=[%05d]" and conversion goes on). Each prediction
// site's result table in the result folder (output folder, plus
// "<Description>/" when given) that is not older than the control file and is
// usable (CompareResultProblem) becomes "<label>_Ratio.txt" beside it; one
// message then lists every site that got no new ratio file and why.
CompareRunOutcome RunCompare(CompareSettings& settings, const CompareRunTexts& texts,
                             std::string_view programFolder, gui::ProcessRunner& runner,
                             gui::UiService& ui);

}  // namespace tg::comparetpd
