// CToolDialog: what the one window of a dialog-based tool (TsRemapDesk,
// BlendDesk1, BlendDesk3) is built on. It holds the services the window
// works through (messages and file dialogs, the engine runner) and the
// folders start-up hands over, and gives the pieces every such window sets
// up the same way: the About entry and the program's icon, the Close button
// and the bottom button row, the Import settings file dialog and the boxes
// that refuse a file, and the run of an engine.
#pragma once

#include <QDialog>
#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/error.h"
#include "gui/foundation/core/kit/process_runner.h"
#include "gui/foundation/core/kit/read_notes.h"

class QHBoxLayout;
class QPushButton;

namespace tg::gui {
class UiService;
}

namespace tg::tools {

// A file its reader refused: the coded error (the file and the line) in an
// error box; the bare path when the reader gave no error.
void ShowRefusedFile(gui::UiService& ui, const std::optional<tg::Error>& error,
                     const std::string& path);
// What a reader read leniently ("<file>, line <n>: ..."), one warning message
// listing every note; nothing when there is none.
void ShowReadNotes(gui::UiService& ui, const gui::ReadNotes& notes);

class CToolDialog : public QDialog {
  Q_OBJECT

 public:
  ~CToolDialog() override;

  const QString& SettingsFolder() const { return m_SettingsFolder; }

 protected:
  // `settingsFolder` as start-up hands it over (empty: the program folder,
  // once InitToolDialog ran); engines are taken from `programFolder` +
  // "COMMON/". Messages and file dialogs go through `ui`; without one,
  // through a QtUiService of the window's own.
  CToolDialog(const QString& settingsFolder, const QString& programFolder, gui::UiService* ui,
              QWidget* parent);

  // The start of every tool window's initialisation: the About entry of the
  // context menu for `programName`, the application's icon, and the program
  // folder as the settings folder when start-up named none.
  void InitToolDialog(const QString& programName);

  // "&Close" (id 2): it ends the window as Esc does.
  QPushButton* CloseButton();
  // The bottom row: `left` (Import settings and the View buttons), a
  // stretch, then `run` and `close`.
  QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> left, QWidget* run, QWidget* close);

  // The Import settings file dialog: "Setting file(*.tvi)", opening in
  // `folder` with `fileName` proposed. The chosen path; empty when the user
  // cancelled.
  std::optional<std::string> ChooseSettingsFile(const QString& folder, std::string_view fileName);
  // ShowRefusedFile through the window's services.
  void ShowRefusedFile(const std::optional<tg::Error>& error, const std::string& path);
  // ShowReadNotes through the window's services.
  void ShowReadNotes(const gui::ReadNotes& notes);
  // "A file does not open." naming a file that could not be written.
  void ShowCannotWrite(const std::string& path);
  // Focus on `control`, the message, focus on `control` again; false.
  bool Refuse(QWidget* control, const QString& message);

  // Runs `engine` of the program folder's "COMMON/" on `controlFile` in
  // `workingFolder`, showing what the run reports; its exit code (0: done).
  int RunEngine(std::string_view engine, const std::string& controlFile,
                const std::string& workingFolder);

  std::unique_ptr<gui::UiService> m_ownUi;
  gui::UiService* m_ui = nullptr;
  std::unique_ptr<gui::ProcessRunner> m_runner;
  QString m_SettingsFolder;
  QString m_ProgramFolder;
};

}  // namespace tg::tools
