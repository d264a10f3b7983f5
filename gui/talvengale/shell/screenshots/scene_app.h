// The desktop program as a screenshot scene runs it: its settings in a
// folder of their own, every message box passed over, no printer, the
// engines of the build tree (or of `bin`, ending in '/').
#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/ProjectSession.h"

namespace tg::shell {

class SceneApp {
 public:
  explicit SceneApp(const QString& bin = QString::fromStdString(TALVEN_BIN_DIR) + "/")
      : m_app(m_ui, m_printer, bin) {}

  CTalvenGaleApp& app() { return m_app; }
  tg::gui::ScriptedUiService& ui() { return m_ui; }

 private:
  // Each set up before the program starts, in the order of the members.
  struct OwnSettings {
    OwnSettings() {
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }
    QTemporaryDir folder;
  };
  struct QuietUi : tg::gui::ScriptedUiService {
    QuietUi() {
      SetUnexpectedCallHandler([](const std::string&) {});
    }
  };

  OwnSettings m_settings;
  QuietUi m_ui;
  tg::docview::FakePrinterService m_printer;
  CTalvenGaleApp m_app;
};

}  // namespace tg::shell
