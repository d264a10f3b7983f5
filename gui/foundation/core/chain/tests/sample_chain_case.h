// The sample project's case built in code, as the case dialogs would
// fill it: base point 35° 39′ 29.1572″ N, 139° 44′ 28.8869″ E at 10 m, Z0
// 0.05 m, sigmas 2.6 m/s and 0.1, orthogonal decomposition with
// modification, and its three design sites with their files in the case
// folder (site C without a ratio source).
#pragma once

#include <string>

#include "gui/foundation/core/model/case_model.h"

namespace tg::gui::testing {

// `caseFolder` ends in '/'; `trackFolder` is the typhoon database's track folder.
CaseData SampleChainCase(const std::string& caseFolder, const std::string& trackFolder);

// The text of a hand-made control file of the sample case (in
// tests/data/sample_case_controls/) as this system writes it: '\' turned into
// '/', and the RDSCtPath value replaced by `trackFolder`.
std::string SampleControlText(const std::string& name, const std::string& trackFolder);

}  // namespace tg::gui::testing
