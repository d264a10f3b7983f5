/*
 * Runs Gale2 on a case folder through the service hooks and sorts the list it leaves into an
 * outcome. The list is read only after a successful run, so one left by an earlier run is not
 * judged when Gale2 fails.
 */
#include "gui/talvengale/cases/core/case_services.h"

#include <optional>
#include <string>

#include "gui/foundation/core/results/closest_approach_file.h"

namespace tg::cases {

std::string CaseLinePrefix(const std::string& caseName) {
  return caseName.empty() ? std::string() : "[" + caseName + "] ";
}

Gale2Outcome CheckClosestApproaches(const CaseServices& services, const std::string& caseFolder) {
  std::vector<tg::gui::TrackPoint> points;
  std::optional<tg::Error> error;
  const auto report = [&](const std::string& text) {
    services.Log(text);
    services.ui.ShowMessage(text);
  };
  if (!tg::gui::ReadClosestApproachFile(caseFolder + "y2out/y2out101", points, &error)) {
    // A missing list is passed back silently; any other read error is logged and shown.
    if (!error || error->code() == tg::kErrorNotFound) return Gale2Outcome::Unreadable;
    report(error->what());
    return Gale2Outcome::Refused;
  }
  if (points.empty()) {
    report("The best track is none.");
    return Gale2Outcome::NoBestTrack;
  }
  // Rows alone are not enough: three rows of which none is valid count 0 and end here.
  if (tg::gui::CountValidTyphoons(points) <= 0) {
    report("The typhoon cannot be identified.");
    return Gale2Outcome::NoTyphoon;
  }
  return Gale2Outcome::Found;
}

Gale2Outcome RunGale2AndCheck(const CaseServices& services, const std::string& caseFolder,
                              const std::string& caseName, bool withProgress) {
  const std::string prefix = CaseLinePrefix(caseName);
  if (withProgress) services.Progress("Extracting the JMA Best Track...");
  // Also false when no runGale2 hook is set, which is then reported as a failed start.
  const bool ok = services.RunGale2(caseFolder);
  // Taken down before the result is looked at, so the window does not stay up on the failure path.
  if (withProgress) services.Progress({});
  if (!ok) {
    services.Log(prefix + "Gale2 Error !");
    services.Log(prefix + "The \"Gale2\" module does not started.");
    services.ui.ShowMessage("Error. The module does not start.");
    return Gale2Outcome::Failed;
  }
  services.Log(prefix + "Gale2 succeeded.");
  return CheckClosestApproaches(services, caseFolder);
}

}  // namespace tg::cases
