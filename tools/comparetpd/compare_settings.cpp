/*
 * Computes the fallback labels on demand from trimmed text and leaves the settings unchanged; the
 * prediction variant throws std::out_of_range for an index past the site list.
 */
#include "tools/comparetpd/compare_settings.h"

#include <fmt/format.h>

#include "common/text.h"

namespace tg::comparetpd {

std::string EffectiveReferenceLabel(const CompareSettings& settings) {
  std::string label = tg::trim(settings.referenceSite.label);
  return label.empty() ? std::string("reference") : label;
}

std::string EffectivePredictionLabel(const CompareSettings& settings, std::size_t index) {
  std::string label = tg::trim(settings.predictionSites.at(index).label);
  return label.empty() ? fmt::format("site{}", index + 1) : label;
}

}  // namespace tg::comparetpd
