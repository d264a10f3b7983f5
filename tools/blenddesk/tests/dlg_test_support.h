// What the composition dialogs' tests share: a scripted UI service that notes
// the focused control at each message, the build's program folder, a COMMON/
// folder of recording stand-in engines, and a case of the typhoon chain with
// its database period, typhoon times and design sites.
#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"

namespace blenddesk_test {

// The control id (object name) of the control that holds `widget`.
QString ControlId(const QWidget* widget);

class FocusNotingUi : public tg::gui::ScriptedUiService {
 public:
  QWidget* m_dialog = nullptr;
  std::vector<QString> m_focusAtMessage;
  tg::gui::MessageAnswer ShowMessage(const std::string& text, tg::gui::MessageButtons buttons,
                                     tg::gui::MessageIcon icon) override;
  std::string LastMessage() const { return calls().empty() ? std::string() : calls().back().text; }
};

// The program folder of the build: the engines lie in its "COMMON/".
QString BuildProgramFolder();

// `folder`/COMMON/ with the stand-in under each name of `engines`; returns
// `folder` + "/" as the program folder.
std::string MakeStandInProgramFolder(const std::string& folder,
                                     const std::vector<std::string>& engines);
// The stand-ins' calls "<engine>|<argument>|<working folder>", in order.
std::vector<std::string> StandInCalls(const std::string& programFolder);

// A case folder `caseFolder` with CaseData.tvi naming a typhoon database of
// the years `begin`..`end` and, when `sites` is not empty, a design-site list
// of those names. Returns the case file.
std::string WriteCase(const std::string& caseFolder, int begin, int end,
                      const std::vector<std::string>& sites = {});

}  // namespace blenddesk_test
