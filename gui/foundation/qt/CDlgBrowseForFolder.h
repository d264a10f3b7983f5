// CDlgBrowseForFolder: the folder browser, a directory-only QFileDialog
// (non-native) whose events reach virtual hooks that a derived class may
// override. Lives for one browse, usually on the stack of its user.
#pragma once

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace tg::gui {

class CDlgBrowseForFolder : public QObject {
  Q_OBJECT

 public:
  explicit CDlgBrowseForFolder(QWidget* parent = nullptr) : m_pParent(parent) {}
  ~CDlgBrowseForFolder() override;

  // Shows the browser (modal) with `title`, opening at `initialFolder` when
  // given. True, with GetFolderPath() set, when a folder was chosen; false on
  // Cancel, leaving GetFolderPath() as it was.
  virtual bool BrowseForFolder(const QString& title, const QString& initialFolder = {});
  QString GetFolderPath() const { return m_strPath; }

  // While the browser is open: enable or disable its OK button (only this
  // greys it: OK with a folder that does not exist reaches OnValidateFailed),
  // select a folder.
  virtual void EnableOK(bool enable);
  virtual void SetSelectionPath(const QString& path);
  // Shows `text` in the browser's status line (a null text clears it).
  virtual void SetStatusText(const QString& text);

  // Hooks. OnInitialized runs when the browser stands, before it is shown;
  // by default it selects m_strInitialFolder. OnOK and OnCancel run when the
  // person presses the button, before the browser closes. OnSelChanged runs
  // for every change of the current folder.
  virtual void OnInitialized();
  virtual void OnOK() {}
  virtual void OnCancel() {}
  virtual void OnSelChanged(const QString& /*path*/) {}
  // Runs when OK is pressed while the typed folder does not exist, with the
  // typed text. True keeps the browser open; false closes it, and the browse
  // then chooses nothing. By default the browser stays open and its status
  // line names the folder that was not found.
  virtual bool OnValidateFailed(const QString& text);

  // The open browser during BrowseForFolder, otherwise null.
  QFileDialog* Browser() const { return m_dialog; }

  QWidget* m_pParent = nullptr;  // owner of the browser, or null
  QString m_strPath;             // the folder of the last successful browse
  QString m_strInitialFolder;    // selected when the browser opens; empty: none

 private:
  class Dialog;
  QPointer<QFileDialog> m_dialog;
  QPointer<QLabel> m_status;
};

}  // namespace tg::gui
