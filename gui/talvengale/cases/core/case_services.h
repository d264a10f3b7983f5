// What the case and option commands need from the rest of the program: the
// person at the screen, the roughness class table, the output pane, and the
// two run services of the run queue (running Gale2 on a case folder and
// deleting a case's results). The shell fills it from the application; tests
// give fakes or the real engines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/roughness_table.h"

namespace tg::cases {

struct CaseServices {
  explicit CaseServices(tg::gui::UiService& service) : ui(service) {}

  tg::gui::UiService& ui;
  std::vector<tg::gui::RoughnessClass> roughnessTable;
  // Runs Gale2 on the control file Gale2.tvi of the case folder (ending in
  // '/') and waits; true when it ended with exit code 0.
  std::function<bool(const std::string& caseFolder)> runGale2;
  // Deletes the case's results in its folder; `withGale2` also removes the
  // closest-approach stage's own outputs.
  std::function<void(const std::string& caseFolder, const tg::gui::CaseData& c, bool withGale2)>
      deleteResults;
  // The output pane: empty it, and append one line.
  std::function<void()> clearOutput;
  std::function<void(const std::string& line)> appendOutput;
  // A modeless progress window with `text` while Gale2 runs; an empty text
  // takes it down again.
  std::function<void(const std::string& text)> showProgress;

  void ClearOutput() const {
    if (clearOutput) clearOutput();
  }
  void Log(const std::string& line) const {
    if (appendOutput) appendOutput(line);
  }
  void Progress(const std::string& text) const {
    if (showProgress) showProgress(text);
  }
  bool RunGale2(const std::string& caseFolder) const { return runGale2 && runGale2(caseFolder); }
  void DeleteResults(const std::string& caseFolder, const tg::gui::CaseData& c,
                     bool withGale2) const {
    if (deleteResults) deleteResults(caseFolder, c, withGale2);
  }
};

// The line prefix of a case's engine messages: "[" + name + "] ", or empty
// for a case without a name.
std::string CaseLinePrefix(const std::string& caseName);

// Runs Gale2 on the case folder and reports it in the output pane ("Gale2
// succeeded.", or the two error lines and the message box "Error. The module
// does not start."). Then reads y2out/y2out101 of the case folder: a list
// without rows gives "The best track is none.", one without a valid typhoon
// "The typhoon cannot be identified." (both logged and shown).
enum class Gale2Outcome {
  Failed,       // the engine did not end with 0
  Unreadable,   // no closest-approach list to read
  Refused,      // the list is there but damaged (its coded error shown)
  NoBestTrack,  // the list holds no row
  NoTyphoon,    // no row with positive dp and rm
  Found,        // at least one valid typhoon
};
Gale2Outcome RunGale2AndCheck(const CaseServices& services, const std::string& caseFolder,
                              const std::string& caseName, bool withProgress);

// The check alone, on the list Gale2 left in the case folder.
Gale2Outcome CheckClosestApproaches(const CaseServices& services, const std::string& caseFolder);

}  // namespace tg::cases
