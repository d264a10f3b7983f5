// The create-new-project and typhoon-database dialogs, driven through their
// controls' object names with a scripted UI service answering the prompts.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/paths.h"
#include "gui/foundation/core/scripted_ui_service.h"
#include "gui/talvengale/shell/CDlgProjectCreateNew.h"
#include "gui/talvengale/shell/CDlgToolTyphoonDB.h"

namespace tg::shell {
namespace {

namespace fs = std::filesystem;

template <typename T>
T* Control(QWidget& dialog, const char* id) {
  T* control = dialog.findChild<T*>(id);
  EXPECT_NE(control, nullptr) << id;
  return control;
}

class CreateProjectDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
    m_parent = m_dir / "parent";
    fs::create_directories(m_parent);
    tg::gui::SetMyDocumentsFolder(m_parent);
    m_dialog = std::make_unique<CDlgProjectCreateNew>(m_ui, tg::gui::ProjectData());
  }
  QLineEdit* Name() { return Control<QLineEdit>(*m_dialog, "1001"); }
  QCheckBox* OwnFolder() { return Control<QCheckBox>(*m_dialog, "1061"); }
  QString Shown() { return Control<QLineEdit>(*m_dialog, "1002")->text(); }
  QPushButton* Create() { return Control<QPushButton>(*m_dialog, "1009"); }

  tg::testing::TempDir m_dir;
  std::string m_parent;  // the documents folder, without trailing '/'
  tg::gui::ScriptedUiService m_ui;
  std::unique_ptr<CDlgProjectCreateNew> m_dialog;
};

TEST_F(CreateProjectDialog, ShowsTheFileItWouldCreate) {
  EXPECT_EQ(m_dialog->ChosenFolder(), m_parent);
  EXPECT_EQ(Shown().toStdString(), m_parent + "/Untitled.tgp");  // empty name
  Name()->setText(" Kanto ");
  EXPECT_EQ(Shown().toStdString(), m_parent + "/Kanto.tgp");
  OwnFolder()->click();
  EXPECT_EQ(Shown().toStdString(), m_parent + "/Kanto/Kanto.tgp");
  EXPECT_TRUE(Create()->isEnabled());

  m_dialog->findChild<QTreeView*>("1327")->setCurrentIndex(QModelIndex());
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(Create()->isEnabled());
}

TEST_F(CreateProjectDialog, CreatesTheLayoutAndFillsTheRecord) {
  Create()->click();
  EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
  const tg::gui::ProjectData& project = m_dialog->project();
  EXPECT_EQ(project.Folder, m_parent + "/");
  EXPECT_EQ(project.FileName, "Untitled.tgp");
  EXPECT_EQ(project.Title, "No Name");  // empty description
  for (const char* f : {"Project/EtV", "Library/Typhoon_DB", "Library/WS_Ratio"})
    EXPECT_TRUE(fs::is_directory(m_parent + "/" + f)) << f;
  EXPECT_FALSE(fs::exists(m_parent + "/Untitled.tgp"));  // the caller writes it
}

TEST_F(CreateProjectDialog, FolderHoldingAProjectIsRefused) {
  std::ofstream(m_parent + "/Other.tgp") << "x";
  fs::create_directories(m_parent + "/sub");
  std::ofstream(m_parent + "/sub/Deep.tgp") << "x";
  Name()->setText("Kanto");
  m_ui.ExpectMessage();
  Create()->click();
  ASSERT_EQ(m_ui.calls().size(), 1u);
  EXPECT_EQ(m_ui.calls()[0].text,
            "In the specified folder, the other project files already exists.\nPlease choose "
            "other folders.");
  EXPECT_NE(m_dialog->result(), QDialog::Accepted);
  EXPECT_EQ(m_dialog->focusWidget(), Name());

  // A folder of the project's own name beside the other project is fine.
  OwnFolder()->click();
  Create()->click();
  EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
  EXPECT_EQ(m_dialog->project().Folder, m_parent + "/Kanto/");
}

TEST_F(CreateProjectDialog, InvalidNameMakesNoFolder) {
  Name()->setText("a:b");  // typed text is filtered; a set text is not
  OwnFolder()->click();
  m_ui.ExpectMessage();
  Create()->click();
  EXPECT_EQ(m_ui.calls().at(0).text,
            "The following character cannot be used for a file name.\n\t\\/:,;*?\"<>|");
  EXPECT_FALSE(fs::exists(m_parent + "/a:b"));
  EXPECT_NE(m_dialog->result(), QDialog::Accepted);
}

TEST_F(CreateProjectDialog, FailedProjectFolderIsReported) {
  std::ofstream(m_parent + "/Kanto") << "a file where the folder belongs";
  Name()->setText("Kanto");
  OwnFolder()->click();
  m_ui.ExpectMessage();
  Create()->click();
  EXPECT_EQ(m_ui.calls().at(0).text,
            "Error. Access denied to project data folder.\n[" + m_parent + "/Kanto/]");
  EXPECT_NE(m_dialog->result(), QDialog::Accepted);
}

TEST_F(CreateProjectDialog, DeletedFolderGivesWayToItsParentOnActivation) {
  fs::create_directories(m_parent + "/a/b");
  m_dialog->SelectPath(m_parent + "/a/b");
  ASSERT_EQ(m_dialog->ChosenFolder(), m_parent + "/a/b");
  fs::remove(m_parent + "/a/b");
  m_dialog->OnActivate();
  EXPECT_EQ(m_dialog->ChosenFolder(), m_parent + "/a");
  EXPECT_TRUE(Create()->isEnabled());
}

}  // namespace
}  // namespace tg::shell
