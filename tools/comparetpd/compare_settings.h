// The whole input of one comparison: the extraction heights, the deflection
// switches, the folders, the reference site and the prediction sites, with
// the labels that the control file and the result files use for them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ctpd/control_limits.h"

namespace tg::comparetpd {

// One site of a comparison; latitude and longitude in decimal degrees, north
// and east positive.
struct CompareSite {
  std::string label;
  double latitude = 0.0;
  double longitude = 0.0;
};

// Copied whole: the detail dialog works on a copy.
struct CompareSettings {
  double extract_height_ref = 0.0;   // m above ground, at the reference site
  double extract_height_pred = 0.0;  // m above ground, at the prediction sites
  bool is_df_ref = true;             // deflection of the direction at the reference site
  bool is_df_pred = true;            // the same at the prediction sites
  std::string basicFolder;           // the flow solver's basic folder, ending in '/'
  CompareSite referenceSite;
  std::vector<CompareSite> predictionSites;
  std::string description;   // control-file prefix and result sub-folder
  std::string outputFolder;  // ending in '/'
};

// The most prediction sites one comparison holds (the engine's table).
inline constexpr std::size_t kMaxPredictionSites = std::size_t(ctpd::kMaxSites);

// The label under which a site is written and its results are found: the
// label trimmed, "reference" for a blank reference label and "site<i>" for a
// blank label of prediction site i (from 1).
std::string EffectiveReferenceLabel(const CompareSettings& settings);
std::string EffectivePredictionLabel(const CompareSettings& settings, std::size_t index);

}  // namespace tg::comparetpd
