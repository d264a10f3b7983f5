// What the parts of the program need of the main window: the parent of their
// dialogs, the output pane, the project tree, the caption, the command
// routing with every enable rule, and the pruning of the menus. The main
// window implements it; the project lifecycle, the run control and the
// project pane receive it instead of the window itself.
#pragma once

#include <QString>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace tg::shell {

// Enables or disables a command's action; a disabled one says why (`reason`,
// when there is one) in its tooltip and status tip. The main window's and the
// project pane's menus show their commands' states so.
void ShowCommandState(QAction* act, bool enabled, const std::string& reason);

class ShellWindow {
 public:
  virtual ~ShellWindow() = default;

  // The parent of the parts' dialogs and progress windows.
  virtual QWidget* DialogParent() = 0;
  // The output pane: cleared when a run or a project load begins, one line
  // per text.
  virtual void ClearOutput() = 0;
  virtual void AppendOutput(const QString& text) = 0;
  // The project tree: cleared when the project was closed, rebuilt when one
  // was opened or made.
  virtual void ClearProjectTree() = 0;
  virtual void RebuildProjectTree() = 0;
  // The window's caption.
  virtual void SetCaption(const QString& caption) = 0;
  // Runs a command as its menu item would (nothing when it is disabled), and
  // its enable rule, whichever part serves it.
  virtual void OnCommand(int id) = 0;
  virtual bool IsCommandEnabled(int id) const = 0;
  // Hides the items that a popup never shows (IsPrunedMenuCommand).
  virtual void PruneMainMenu(QMenu* popup) const = 0;
};

}  // namespace tg::shell
