// CDlgProjectCreateNew: the modal dialog "Create New Project" (331). The
// person picks a parent folder in a folder tree, types the project's name
// (which names its file) and a description, and may ask for a folder of the
// project's name. "&Create" checks the name and the folder, makes the
// project's folder layout and fills the project record; the caller writes
// the project file. Controls carry their resource numbers as object names.
#pragma once

#include <QDialog>
#include <string>

#include "gui/foundation/core/model/case_model.h"

class QCheckBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace tg::gui {
class CEditPath;
class UiService;
}  // namespace tg::gui

namespace tg::shell {

class CDlgProjectCreateNew : public QDialog {
  Q_OBJECT

 public:
  // The dialog starts on `project` (a new, default record) and on the
  // default project folder.
  CDlgProjectCreateNew(tg::gui::UiService& ui, const tg::gui::ProjectData& project,
                       QWidget* parent = nullptr);

  // The project record: Folder, FileName and Title are set after "&Create".
  const tg::gui::ProjectData& project() const { return m_project; }

  // The folder of the tree's current item; empty when none.
  std::string ChosenFolder() const;
  // Makes `folder` the tree's current item.
  void SelectPath(const std::string& folder);

  // "&Create" (1009).
  void OnCreate();
  // The dialog became active again: a chosen folder that has gone gives way
  // to its nearest existing parent.
  void OnActivate();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Refresh();
  void Refuse(const std::string& message);

  tg::gui::UiService& m_ui;
  tg::gui::ProjectData m_project;
  QFileSystemModel* m_model = nullptr;
  QTreeView* m_tree = nullptr;           // 1327
  tg::gui::CEditPath* m_name = nullptr;  // 1001
  QCheckBox* m_ownFolder = nullptr;      // 1061
  QLineEdit* m_description = nullptr;    // 1000
  QLineEdit* m_fileShown = nullptr;      // 1002
  QPushButton* m_create = nullptr;       // 1009
};

}  // namespace tg::shell
