/*
 * Carries one comparison from the dialog's texts to the ratio files. The folders are normalised
 * first because the control file and the result names are built from them by plain appending. The
 * control file has to be written before the engine starts, as its modification time marks the
 * start of the run and decides which result tables count as new. Problems up to that point end the
 * run with a stop code, while later ones are gathered per site and leave the other sites
 * untouched.
 */
#include "tools/comparetpd/compare_run.h"

#include <filesystem>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "ctpd/control_limits.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"
#include "tools/common/engine_run.h"
#include "tools/comparetpd/compare_control_file.h"
#include "tools/comparetpd/compare_result.h"

namespace tg::comparetpd {
namespace {

// Why `name` cannot name a file and be written between single quotes; empty
// when it can.
std::string NameProblem(std::string_view name) {
  if (!tg::is_safe_name_part(name) || name.find('\'') != std::string_view::npos)
    return "cannot be part of a file name";
  return {};
}

// A folder as the dialog gives it, normalised: trimmed, '\' as '/', the
// existing spelling, full, one trailing '/'. Empty when it does not exist.
std::string ExistingFolder(std::string_view text) {
  // Backslashes are converted before the lookup, so the test and all later steps see the same
  // spelling.
  const std::string folder = tg::to_slash(tg::trim(text));
  if (folder.empty() || !tg::folder_exists(folder)) return {};
  std::string path = tg::absolute_path(tg::find_path(folder));
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  // Callers append file names with no separator, so the slash must be there. The loop above first
  // strips repeated slashes, "/data/out//" becoming "/data/out", and its size test keeps a bare
  // "/" from becoming empty.
  return tg::with_trailing_slash(path);
}

// Returns the reason why the site got no ratio file, or an empty text on success. The path joins
// `written` only after the ratio file has been written, so the list never names a failed one.
std::string ConvertSite(const std::string& resultFolder, const std::string& label,
                        const std::filesystem::file_time_type& runStart,
                        std::vector<std::string>& written) {
  const std::string result = tg::find_path(CompareResultFileName(resultFolder, label));
  if (!tg::file_exists(result)) return "no result file";
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(result, ec);
  if (ec) return "the result file cannot be read";
  // The comparison is strict, so a table with the same time as the control file counts as new. On
  // a file system with coarse time stamps a quick engine run can give both files the same time.
  if (stamp < runStart) return "the result file is older than this run";
  // This check reads the table once for its reason text, and the call below reads it again for the
  // rows. It cannot be dropped, because ReadCompareResult accepts a speed-up ratio of 0 or less
  // and this check does not.
  if (std::string problem = CompareResultProblem(result); !problem.empty()) return problem;
  gui::DesignWindSpeedResult table;
  if (!ReadCompareResult(table, result)) return "the result file cannot be read";
  const std::string ratio = tg::find_path(RatioFileName(resultFolder, label));
  if (!WriteRatioFile(ratio, table)) return "the ratio file cannot be written";
  written.push_back(ratio);
  return {};
}

}  // namespace

// Reports the first problem found: site count, description, reference label, then the prediction
// labels in order.
CompareSettingsProblem CheckCompareSettings(const CompareSettings& settings) {
  if (settings.predictionSites.size() > kMaxPredictionSites)
    return {CompareRunStop::TooManySites, 0,
            fmt::format("At most {} prediction sites can be compared.", kMaxPredictionSites)};
  if (!settings.description.empty())
    if (std::string why = NameProblem(settings.description); !why.empty())
      return {CompareRunStop::Description, 0,
              fmt::format("Description [{}] {}.", settings.description, why)};

  std::set<std::string> seen;  // upper-cased labels
  auto check = [&](const std::string& label, CompareRunStop field, std::size_t index,
                   const std::string& site) -> CompareSettingsProblem {
    std::string why = NameProblem(label);
    if (why.empty() && tg::display_width(label) > ctpd::kLabelColumns)
      why = fmt::format("is longer than {} columns", ctpd::kLabelColumns);
    // The labels end up in file names, which would collide on a file system that ignores case. A
    // clash is reported for the later site: with reference "Mast" and first prediction site
    // "mast", the message names prediction site 1. A label that failed an earlier test is not
    // entered.
    if (why.empty() && !seen.insert(tg::to_upper_ascii(label)).second)
      why = "is used by another site";
    if (why.empty()) return {};
    return {field, index, fmt::format("{}: the label [{}] {}.", site, label, why)};
  };
  if (auto p = check(EffectiveReferenceLabel(settings), CompareRunStop::ReferenceSite, 0,
                     "Reference site");
      p.field != CompareRunStop::None)
    return p;
  for (std::size_t i = 0; i < settings.predictionSites.size(); ++i)
    if (auto p = check(EffectivePredictionLabel(settings, i), CompareRunStop::PredictionSite, i,
                       fmt::format("Prediction site {}", i + 1));
        p.field != CompareRunStop::None)
      return p;
  return {};
}

CompareRunOutcome RunCompare(CompareSettings& settings, const CompareRunTexts& texts,
                             std::string_view programFolder, gui::ProcessRunner& runner,
                             gui::UiService& ui) {
  CompareRunOutcome outcome;
  auto folderNotFound = [&](std::string_view text, CompareRunStop field) {
    ui.ShowMessage(fmt::format("Folder not found.\n[{}]", text), gui::MessageButtons::Ok);
    outcome.stop = field;
    return outcome;
  };
  // The trimmed text is stored before the lookup, so when the folder is missing `settings` keeps
  // what was typed and the message shows the same text. The heights, description and output folder
  // are then not taken over.
  settings.basicFolder = tg::trim(texts.basicFolder);
  const std::string basic = ExistingFolder(settings.basicFolder);
  if (basic.empty()) return folderNotFound(settings.basicFolder, CompareRunStop::BasicFolder);
  settings.basicFolder = basic;
  settings.extract_height_ref = gui::ParseLeadingReal(texts.heightRef).value_or(0.0);
  settings.extract_height_pred = gui::ParseLeadingReal(texts.heightPred).value_or(0.0);
  settings.description = tg::trim(texts.description);
  settings.outputFolder = tg::trim(texts.outputFolder);
  const std::string output = ExistingFolder(settings.outputFolder);
  if (output.empty()) return folderNotFound(settings.outputFolder, CompareRunStop::OutputFolder);
  settings.outputFolder = output;

  // Runs after all texts are taken over, because it judges the description stored in `settings`,
  // not the one in `texts`.
  if (CompareSettingsProblem problem = CheckCompareSettings(settings);
      problem.field != CompareRunStop::None) {
    ui.ShowMessage(problem.message, gui::MessageButtons::Ok);
    outcome.stop = problem.field;
    outcome.siteIndex = problem.siteIndex;
    return outcome;
  }

  gui::WaitCursor wait(ui);
  outcome.controlFile = CompareControlFileName(settings.outputFolder, settings.description);
  std::error_code ec;
  if (!WriteCompareControlFile(outcome.controlFile, settings)) {
    outcome.stop = CompareRunStop::ControlFile;
    return outcome;
  }
  // Results written before this control file belong to an earlier run.
  const auto runStart = std::filesystem::last_write_time(outcome.controlFile, ec);

  // The status is kept but does not decide about the conversion. Sites whose tables were finished
  // before an engine failure still get their ratio files, and the age check rejects tables left
  // from an earlier run.
  outcome.exitCode = tools::RunToolEngine(runner, ui, programFolder, kCompareEngine,
                                          outcome.controlFile, settings.outputFolder);

  // With output folder "/data/out/" and description "A" the tables are looked for in
  // "/data/out/A/", while the control file itself is "/data/out/A_CompareTPD.tvi".
  std::string resultFolder = settings.outputFolder;
  if (!settings.description.empty()) resultFolder += settings.description + "/";
  resultFolder = tg::find_path(resultFolder);
  // Only prediction sites are converted; the reference site gets no ratio file here. A site that
  // fails is noted and the loop goes on.
  for (std::size_t i = 0; i < settings.predictionSites.size(); ++i) {
    // This must be the same label that went into the control file, so `settings` may not change
    // between writing that file and this loop.
    const std::string label = EffectivePredictionLabel(settings, i);
    if (std::string why = ConvertSite(resultFolder, label, runStart, outcome.ratioFiles);
        !why.empty())
      outcome.skipped.push_back(fmt::format("{}: {}", label, why));
  }
  if (!outcome.skipped.empty()) {
    std::string message = "No ratio file was written for these sites:\n";
    for (const std::string& line : outcome.skipped) message += line + "\n";
    ui.ShowMessage(message, gui::MessageButtons::Ok);
  }
  // `stop` is still None here even when the engine failed or every site was skipped, so a caller
  // has to look at `exitCode` and `skipped` as well.
  return outcome;
}

}  // namespace tg::comparetpd
