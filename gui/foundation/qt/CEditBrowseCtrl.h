// CEditBrowseCtrl: the one path-edit widget of the GUI programs, a line edit
// with a browse button. In file mode the button opens a file dialog at the
// box's text, in folder mode the folder browser; in no mode the button is
// hidden. A chosen path that differs from the text replaces it, marks the
// box modified and calls OnAfterUpdate. Derived classes refine the browse by
// overriding OnBrowse (the tools' edit-browse controls do).
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QLineEdit;
class QToolButton;

namespace tg::gui {

class UiService;

class CEditBrowseCtrl : public QWidget {
  Q_OBJECT

 public:
  enum class BrowseMode { None, File, Folder };

  // Dialogs go through `ui`; without one, through a QtUiService of its own.
  explicit CEditBrowseCtrl(QWidget* parent = nullptr, UiService* ui = nullptr);
  ~CEditBrowseCtrl() override;

  QLineEdit* Edit() const { return m_edit; }
  QToolButton* BrowseButton() const { return m_button; }
  QString text() const;
  void setText(const QString& text);

  // File mode with a default extension ("dat" or ".dat"; may be empty) and a
  // filter of description and pattern pairs, each ended by '|', the whole by
  // a second '|' ("Data (*.dat)|*.dat|All files|*.*||"; may be empty).
  void EnableFileBrowseButton(const QString& defaultExtension = {}, const QString& filter = {});
  void EnableFolderBrowseButton();
  // Mode none: no browse button.
  void DisableBrowseButton();
  BrowseMode GetMode() const { return m_mode; }
  const QString& DefaultExtension() const { return m_defaultExtension; }
  const QString& Filter() const { return m_filter; }

  // Runs when the browse button is pressed: the file or folder browse.
  virtual void OnBrowse();
  // A file name holding "*?<>|" before a file browse: true lets the browse go
  // on with `fileName`; the default reports the name and returns false.
  virtual bool OnIllegalFileName(QString& fileName);
  // Runs after a browse has put a new path into the box.
  virtual void OnAfterUpdate() {}

 protected:
  UiService& Ui() const { return *m_ui; }
  // The file dialog proposing `text` (its folder and name); true when a path
  // other than the box's text was chosen and put into the box.
  bool BrowseFile(const QString& text);
  // The folder browser starting at `start`; true when a folder other than the
  // box's text was chosen and put into the box.
  bool BrowseFolder(const QString& start);
  // Puts a browsed path into the box: text, modified flag, OnAfterUpdate.
  void TakeBrowsedPath(const QString& path);

 private:
  QLineEdit* m_edit = nullptr;
  QToolButton* m_button = nullptr;
  std::unique_ptr<UiService> m_ownUi;
  UiService* m_ui = nullptr;
  BrowseMode m_mode = BrowseMode::None;
  QString m_defaultExtension;
  QString m_filter;
};

}  // namespace tg::gui
