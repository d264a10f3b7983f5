/*
 * Turns what an option dialog holds into changes of the case record and its folder. Four of the
 * groups share one path: the values go into a copy, CheckCase judges the copy, it replaces the
 * case, and ApplyEffect then deletes results and writes control files as the table in
 * EffectOfOption says. The uncertainty and design-direction groups store straight into the case
 * instead. On the shared path, a failure after the copy was taken leaves the new values in the
 * case but the project's modified flag untouched.
 */
#include "gui/talvengale/cases/core/case_options.h"

#include <cmath>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::cases {

using tg::gui::CaseData;
using tg::gui::ProjectData;

std::string OptionText(double value) { return tg::gui::FormatReal(8, false, value); }

double OptionValue(std::string_view text) { return tg::gui::ParseLeadingReal(text).value_or(0.0); }

// ApplyEffect reads only deleteResults and controlMask; the other three flags describe steps that
// the group's own Save carries out, so a change to them here must be matched there.
OptionEffect EffectOfOption(CaseOption option) {
  using tg::gui::kCreateGale2Control;
  using tg::gui::kCreateGale3Control;
  using tg::gui::kCreateGale5Control;
  switch (option) {
    case CaseOption::Condition:
      return {1, kCreateGale2Control | kCreateGale3Control | kCreateGale5Control, true, false,
              false};
    case CaseOption::Limitation:
      return {0, kCreateGale3Control, false, false, false};
    case CaseOption::Roughness:
      return {0, kCreateGale5Control, false, true, false};
    case CaseOption::Averaging:
      return {0, kCreateGale5Control, false, false, false};
    case CaseOption::Uncertainty:
      // With a mask of 0 ApplyEffect never calls CreateCaseFolders, so for this group it deletes
      // the results and returns true.
      return {0, 0, false, false, false};
    case CaseOption::DesignDirection:
      return {-1, 0, false, false, true};
  }
  // Reached only by a value outside the enumerators; the default effect keeps the results and
  // writes nothing.
  return {};
}

namespace {

// Callers append file names directly to the result, so it has to end in '/'.
std::string CaseFolderOf(const ProjectData& p, const CaseData& c) {
  return tg::gui::JoinCaseFolder(&c, tg::gui::GetTyphoonCaseRoot(&p));
}

// The results go and the group's control files are written again; false
// when that failed (the message was shown).
bool ApplyEffect(const CaseServices& s, ProjectData& p, CaseData& c, CaseOption option) {
  const OptionEffect effect = EffectOfOption(option);
  const std::string folder = CaseFolderOf(p, c);
  // The results go first, so they stay deleted even when writing the control files fails
  // afterwards.
  if (effect.deleteResults >= 0) s.DeleteResults(folder, c, effect.deleteResults == 1);
  if (effect.controlMask != 0 && !tg::gui::CreateCaseFolders(c, p, effect.controlMask, s.ui))
    return false;
  return true;
}

// The case as a group's Save would leave it, checked before anything
// changes: a value the engines would refuse is shown, and neither the case
// nor its folder is touched. True when `next` may be taken.
bool Acceptable(const CaseServices& s, const ProjectData& p, const CaseData& next) {
  // The message shown is taken from `bad`, so CheckCase has to fill it whenever it returns false.
  std::optional<tg::Error> bad;
  if (tg::gui::CheckCase(next, CaseFolderOf(p, next), &bad)) return true;
  s.ui.ShowMessage(bad->what(), tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
  return false;
}

}  // namespace

const CaseData& NewCaseDefaults() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid and the default member values in the header can call this at any time.
  static const CaseData fresh;
  return fresh;
}

ConditionValues ConditionOf(const CaseData& c) { return {c.rsim, c.pc0}; }
LimitationValues LimitationOf(const CaseData& c) {
  // Filled by position: the order must match the fields of LimitationValues, since two swapped
  // doubles would still compile.
  return {c.ds_min, c.dp_min, c.rm_min, c.cc_min, c.db_period_begin, c.db_period_end};
}
RoughnessValues RoughnessOf(const CaseData& c) {
  return {c.RoughnessClassName, c.RoughnessClassIndex, c.Z0};
}
AveragingValues AveragingOf(const CaseData& c) { return {c.sigma_ratio, c.sigma_speed}; }
UncertaintyValues UncertaintyOf(const CaseData& c) { return {c.is_Consider_SigmaP, c.GammaE}; }

// Saving this group also replaces the ds_min that the limitation group may have set: a saved rsim
// of 500 leaves ds_min at 500 as well.
bool SaveCondition(const CaseServices& s, ProjectData& p, CaseData& c, const ConditionValues& v) {
  CaseData next = c;
  next.rsim = v.rsim;
  next.pc0 = v.pc0;
  next.ds_min = v.rsim;  // the limiting distance follows the search radius
  if (!Acceptable(s, p, next)) return false;
  tg::gui::WaitCursor wait(s.ui);
  c = std::move(next);
  if (!ApplyEffect(s, p, c, CaseOption::Condition)) return false;
  p.modified = 1;
  // The outcome is not passed on: the case and its control files are already the new ones, so the
  // save counts as done even when Gale2 fails or finds no typhoon.
  RunGale2AndCheck(s, CaseFolderOf(p, c), c.CaseName, false);
  return true;
}

// Gale2 does not run again here: its outputs are kept, and only the Gale3 control file is written
// anew.
bool SaveLimitation(const CaseServices& s, ProjectData& p, CaseData& c, const LimitationValues& v) {
  CaseData next = c;
  next.ds_min = v.ds_min;
  next.dp_min = v.dp_min;
  next.rm_min = v.rm_min;
  next.cc_min = v.cc_min;
  next.db_period_begin = v.db_period_begin;
  next.db_period_end = v.db_period_end;
  if (!Acceptable(s, p, next)) return false;
  c = std::move(next);
  if (!ApplyEffect(s, p, c, CaseOption::Limitation)) return false;
  p.modified = 1;
  return true;
}

bool SaveRoughness(const CaseServices& s, ProjectData& p, CaseData& c, const RoughnessValues& v) {
  CaseData next = c;
  next.RoughnessClassName = v.className;
  next.RoughnessClassIndex = v.classIndex;
  next.Z0 = v.Z0;
  if (!Acceptable(s, p, next)) return false;
  c = std::move(next);
  // A failure here returns before the loop, so no site's roughness file is touched.
  if (!ApplyEffect(s, p, c, CaseOption::Roughness)) return false;
  const std::string folder = CaseFolderOf(p, c);
  for (const tg::gui::DesignSite& site : c.Sites) {
    std::string path = tg::to_slash(site.roughness_file);
    // The folder is simply put in front: with the folder "p/a/", a site file "s/r.txt" becomes
    // "p/a/s/r.txt".
    if (!tg::gui::IsAbsolutePath(path)) path = folder + path;
    std::optional<tg::Error> error;
    // One file that fails does not stop the others, and the save still returns true.
    if (!tg::gui::WriteUniformRoughnessFile(path, c.Z0, &error))
      s.Log(fmt::format("{}The roughness file is not written.\n[{}]", CaseLinePrefix(c.CaseName),
                        path));
  }
  p.modified = 1;
  return true;
}

bool SaveAveraging(const CaseServices& s, ProjectData& p, CaseData& c, const AveragingValues& v) {
  CaseData next = c;
  next.sigma_ratio = v.sigma_ratio;
  next.sigma_speed = v.sigma_speed;
  if (!Acceptable(s, p, next)) return false;
  c = std::move(next);
  if (!ApplyEffect(s, p, c, CaseOption::Averaging)) return false;
  p.modified = 1;
  return true;
}

bool SaveUncertainty(const CaseServices& s, ProjectData& p, CaseData& c,
                     const UncertaintyValues& v) {
  // Only GammaE is tested, without CheckCase, and before either field is stored, so a NaN or an
  // infinity leaves the case as it was.
  if (!std::isfinite(v.GammaE)) {
    s.ui.ShowMessage(fmt::format("GammaE = {} is not a finite number", v.GammaE),
                     tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
    return false;
  }
  c.is_Consider_SigmaP = v.is_Consider_SigmaP;
  c.GammaE = v.GammaE;
  ApplyEffect(s, p, c, CaseOption::Uncertainty);
  p.modified = 1;  // GaleWsr.tvi is written by the next run
  return true;
}

bool SaveDesignDirection(const CaseServices& s, ProjectData& p, CaseData& c,
                         double movingAverageRange) {
  // Stored and flagged before any step that can fail, so a false result still leaves the new range
  // in the case.
  c.MovingAvarageRange = movingAverageRange;
  p.modified = 1;
  tg::gui::WaitCursor wait(s.ui);
  const std::string folder = CaseFolderOf(p, c);
  // A case that has not run yet has no annual maxima to summarise; the run
  // writes GaleWsr.tvi itself.
  bool anyTable = false;
  // One site with a table is enough to go on; a case without sites ends here with true.
  for (const tg::gui::DesignSite& site : c.Sites)
    anyTable =
        anyTable || tg::file_exists(tg::find_path(folder + site.SiteName + "_result_ymxV.txt"));
  if (!anyTable) return true;
  std::vector<tg::gui::YmaxSummary> summaries;
  std::vector<tg::gui::YmaxResult> results;
  std::optional<tg::Error> error;
  // Tables that cannot be summarised leave GaleWsr.tvi as it was.
  if (!tg::gui::SummarizeYmaxResults(tg::gui::GetTyphoonCaseRoot(&p), summaries, results, c,
                                     &error)) {
    s.Log(CaseLinePrefix(c.CaseName) + error->what());
    s.ui.ShowMessage(error->what(), tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
    return false;
  }
  // This switch decides whether GaleWsr.tvi is written; it is a different field from
  // is_Consider_SigmaP, which the uncertainty group saves.
  if (c.Consideration_of_the_uncertainty) {
    // The case's own constant among them, as the run writes it: the file
    // must not undo what the uncertainty option set.
    tg::gui::CalucWsrParameters parameters = tg::gui::WsrParametersOf(c);
    parameters.ResultPath = folder;
    // Uses the summaries SummarizeYmaxResults has just filled, so it must come after that call.
    return tg::gui::WriteGaleWsrControl(parameters, folder + tg::gui::kGaleWsrControlName,
                                        summaries);
  }
  return true;
}

}  // namespace tg::cases
