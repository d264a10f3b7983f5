// The six option groups of a case without the toolkit: how the option
// dialogs show and read their numbers, and what saving each group does to
// the case and its folder (which results go, which control files are
// written again, whether Gale2 runs again).
#pragma once

#include <string>
#include <string_view>

#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/cases/core/case_services.h"

namespace tg::cases {

// A number as the option dialogs show it: up to seven decimals, trailing
// zeros cut, ".0" on a whole number (500 gives "500.0", 0.5772156649015329
// gives "0.5772157").
std::string OptionText(double value);
// A number read back from an option field: the leading number of the text,
// 0 when there is none ("abc" gives 0); no range is checked.
double OptionValue(std::string_view text);

// The question the option dialogs ask before they accept.
inline constexpr const char* kResultsDeletedQuestion =
    "The calculation result is deleted when you change this parameter, but is all right?";

enum class CaseOption { Condition, Limitation, Roughness, Averaging, Uncertainty, DesignDirection };

// What saving a group does to the case folder.
struct OptionEffect {
  int deleteResults = -1;  // -1 keeps the results; 0 deletes them; 1 also Gale2's outputs
  int controlMask = 0;     // CreateCaseFolders' selection of control files written again
  bool rerunsGale2 = false;
  bool writesRoughnessFiles = false;  // every site's roughness file from the case's Z0
  bool writesSummaries = false;       // the per-site summaries, and GaleWsr.tvi with uncertainty
};
OptionEffect EffectOfOption(CaseOption option);

// A new case: its record holds the defaults every group starts from.
const tg::gui::CaseData& NewCaseDefaults();

// The values of each group, as the dialogs carry them; a group made without
// a case holds a new case's values.
struct ConditionValues {
  double rsim = NewCaseDefaults().rsim;
  double pc0 = NewCaseDefaults().pc0;
};
struct LimitationValues {
  double ds_min = NewCaseDefaults().ds_min;
  double dp_min = NewCaseDefaults().dp_min;
  double rm_min = NewCaseDefaults().rm_min;
  double cc_min = NewCaseDefaults().cc_min;
  int32_t db_period_begin = NewCaseDefaults().db_period_begin;
  int32_t db_period_end = NewCaseDefaults().db_period_end;
};
struct RoughnessValues {
  std::string className;
  int32_t classIndex = NewCaseDefaults().RoughnessClassIndex;
  double Z0 = NewCaseDefaults().Z0;
};
struct AveragingValues {
  double sigma_ratio = NewCaseDefaults().sigma_ratio;
  double sigma_speed = NewCaseDefaults().sigma_speed;
};
struct UncertaintyValues {
  bool is_Consider_SigmaP = NewCaseDefaults().is_Consider_SigmaP;
  double GammaE = NewCaseDefaults().GammaE;
};

// A group's values taken from a case (what its dialog opens on).
ConditionValues ConditionOf(const tg::gui::CaseData& c);
LimitationValues LimitationOf(const tg::gui::CaseData& c);
RoughnessValues RoughnessOf(const tg::gui::CaseData& c);
AveragingValues AveragingOf(const tg::gui::CaseData& c);
UncertaintyValues UncertaintyOf(const tg::gui::CaseData& c);

// Saving a group: the values go into the case, then the group's effect on
// the case folder (EffectOfOption) runs. The project's modified flag is set
// when the control files were written (the condition group: before Gale2
// runs). A failure of CreateCaseFolders ends the command after its own
// message; the case keeps the new values. False then. Values the engines
// would refuse (CheckCase; a GammaE that is not finite) are
// shown and refused first, with the case and its folder untouched.
bool SaveCondition(const CaseServices& s, tg::gui::ProjectData& p, tg::gui::CaseData& c,
                   const ConditionValues& v);
bool SaveLimitation(const CaseServices& s, tg::gui::ProjectData& p, tg::gui::CaseData& c,
                    const LimitationValues& v);
// Every site's roughness file is written with the new Z0; a relative path is
// taken in the case folder. A file that cannot be written is logged.
bool SaveRoughness(const CaseServices& s, tg::gui::ProjectData& p, tg::gui::CaseData& c,
                   const RoughnessValues& v);
bool SaveAveraging(const CaseServices& s, tg::gui::ProjectData& p, tg::gui::CaseData& c,
                   const AveragingValues& v);
bool SaveUncertainty(const CaseServices& s, tg::gui::ProjectData& p, tg::gui::CaseData& c,
                     const UncertaintyValues& v);
// Keeps the results: the per-site summaries are made again with the new
// range and, when the case considers the uncertainty, GaleWsr.tvi is written
// again (GaleWsr itself does not run). A case without any annual-maximum
// table is left alone (true); tables that cannot be summarised are shown and
// logged, GaleWsr.tvi stays as it was, and the result is false.
bool SaveDesignDirection(const CaseServices& s, tg::gui::ProjectData& p, tg::gui::CaseData& c,
                         double movingAverageRange);

}  // namespace tg::cases
