// Fixtures of the design-site view tests: a site list of four sites whose
// result files hold 16 directions of EtV 1.5, Yaw 4 and EtS 0.5, and a
// zone-record file of a small hill around the second site.
#pragma once

#include <string>
#include <vector>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::designsite::testing {

// Writes `name`.tpk into the folder: 16 directions, 22.5 degrees apart.
std::string WriteResultFile(const std::string& folder, const std::string& name, double etv);

// Four sites 35.000 ... 35.003 N, 139.0 E, numbered 1 to 4, type 1, each
// with its result file in `folder`; site i has EtV 1.5 + i / 10.
std::vector<tg::gui::DesignSite> FourSites(const std::string& folder);

// A zone-record file of 21 x 21 samples 100 m apart around (35.001 N,
// 139.0 E) with heights from 3.2 m to 47.9 m; its path.
std::string WriteZoneRecordFile(const std::string& folder);

// Two lists in the site-list folder: "One.tvi" with A and B, "Two.tvi"
// without sites.
void WriteTwoLists(const std::string& folder);

}  // namespace tg::designsite::testing
