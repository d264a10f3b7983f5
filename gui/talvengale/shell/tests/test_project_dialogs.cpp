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
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/talvengale/shell/CDlgProjectCreateNew.h"
#include "gui/talvengale/shell/CDlgToolTyphoonDB.h"

namespace tg::shell {
namespace {

namespace fs = std::filesystem;

// EXPECT_NE records a missing control under its id and carries on, as a fatal ASSERT needs a
// function that returns void; the null pointer is then handed back. T must match the control's
// class as well as its object name, since findChild filters by both.
template <typename T>
T* Control(QWidget& dialog, const char* id) {
  T* control = dialog.findChild<T*>(id);
  EXPECT_NE(control, nullptr) << id;
  return control;
}

// Each test gets a dialog opened on an empty documents folder inside a temporary directory. The
// dialog is built with m_ui and reports through it, so m_dialog is declared last: members are
// destroyed in reverse order and the service outlives the dialog.
class CreateProjectDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    // A service call that no test scripted becomes a test failure. A test without an Expect call
    // therefore also checks that no message box came up.
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
    m_parent = m_dir / "parent";
    fs::create_directories(m_parent);
    // This has to precede the construction below, because the dialog takes its starting folder
    // from this setting when it is built.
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
  // The blanks around the name are dropped before the path is formed: " Kanto " gives Kanto.tgp.
  Name()->setText(" Kanto ");
  EXPECT_EQ(Shown().toStdString(), m_parent + "/Kanto.tgp");
  // The check box puts a folder named after the project between the chosen folder and the file, so
  // parent/Kanto.tgp becomes parent/Kanto/Kanto.tgp.
  OwnFolder()->click();
  EXPECT_EQ(Shown().toStdString(), m_parent + "/Kanto/Kanto.tgp");
  EXPECT_TRUE(Create()->isEnabled());

  // An invalid index leaves the tree without a current folder. There is then no path to show and
  // nowhere to create the project, so Create goes off as well.
  m_dialog->findChild<QTreeView*>("1327")->setCurrentIndex(QModelIndex());
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(Create()->isEnabled());
}

TEST_F(CreateProjectDialog, MissingDocumentsFolderOpensAtItsNearestExistingParent) {
  tg::gui::SetMyDocumentsFolder(m_parent + "/Documents");  // a fresh account has none
  // The fixture's dialog was built before the setting changed, so a second one is needed to see
  // the new value. The missing last part, Documents, is dropped and the folder above it is chosen.
  CDlgProjectCreateNew dialog(m_ui, tg::gui::ProjectData());
  EXPECT_EQ(dialog.ChosenFolder(), m_parent);
  EXPECT_EQ(Control<QLineEdit>(dialog, "1002")->text().toStdString(), m_parent + "/Untitled.tgp");
}

TEST_F(CreateProjectDialog, CreatesTheLayoutAndFillsTheRecord) {
  // The dialog is never shown or executed. click() runs the connected handler before it returns,
  // so result() can be read on the next line.
  Create()->click();
  EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
  const tg::gui::ProjectData& project = m_dialog->project();
  // The record's folder ends in '/', unlike ChosenFolder(), so a file name can be appended to it
  // directly.
  EXPECT_EQ(project.Folder, m_parent + "/");
  EXPECT_EQ(project.FileName, "Untitled.tgp");
  EXPECT_EQ(project.Title, "No Name");  // empty description
  for (const char* f : {"Project/EtV", "Library/Typhoon_DB", "Library/WS_Ratio"})
    EXPECT_TRUE(fs::is_directory(m_parent + "/" + f)) << f;
  EXPECT_FALSE(fs::exists(m_parent + "/Untitled.tgp"));  // the caller writes it
}

// The name typed is Kanto while the file present is Other.tgp, so the refusal comes from another
// project being there and not from a clash of names. A second project file lies one level down,
// and still a single message is expected.
TEST_F(CreateProjectDialog, FolderHoldingAProjectIsRefused) {
  std::ofstream(m_parent + "/Other.tgp") << "x";
  fs::create_directories(m_parent + "/sub");
  std::ofstream(m_parent + "/sub/Deep.tgp") << "x";
  Name()->setText("Kanto");
  m_ui.ExpectMessage();
  Create()->click();
  // Fatal, because the next line indexes the first call.
  ASSERT_EQ(m_ui.calls().size(), 1u);
  EXPECT_EQ(m_ui.calls()[0].text,
            "In the specified folder, the other project files already exists.\nPlease choose "
            "other folders.");
  EXPECT_NE(m_dialog->result(), QDialog::Accepted);
  // focusWidget() of a window that is not shown gives the child that last received setFocus(), so
  // the check works without an active window.
  EXPECT_EQ(m_dialog->focusWidget(), Name());

  // A folder of the project's own name beside the other project is fine.
  OwnFolder()->click();
  // The refused dialog is used again as it stands. No further message is scripted, so a second
  // refusal would fail the test through the unexpected-call handler.
  Create()->click();
  EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
  EXPECT_EQ(m_dialog->project().Folder, m_parent + "/Kanto/");
}

TEST_F(CreateProjectDialog, InvalidNameMakesNoFolder) {
  Name()->setText("a:b");  // typed text is filtered; a set text is not
  OwnFolder()->click();
  m_ui.ExpectMessage();
  // setText() goes round the filter on typed text, so the check made by Create itself is what has
  // to catch the colon.
  Create()->click();
  EXPECT_EQ(m_ui.calls().at(0).text,
            "The following character cannot be used for a file name.\n\t\\/:,;*?\"<>|");
  // With the own-folder box on, the folder would have been named a:b, which Linux file systems
  // allow. Its absence shows that the name is checked before anything is created.
  EXPECT_FALSE(fs::exists(m_parent + "/a:b"));
  EXPECT_NE(m_dialog->result(), QDialog::Accepted);
}

TEST_F(CreateProjectDialog, FailedProjectFolderIsReported) {
  // A regular file already holding the name makes creating the directory fail whatever rights the
  // user running the test has.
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
  // fs::remove deletes a directory only when it is empty, which b is; its parent a stays and
  // becomes the nearest existing folder.
  fs::remove(m_parent + "/a/b");
  // Called directly in place of a real window activation, which would depend on the desktop the
  // test runs on.
  m_dialog->OnActivate();
  EXPECT_EQ(m_dialog->ChosenFolder(), m_parent + "/a");
  EXPECT_TRUE(Create()->isEnabled());
}

// Open() builds a fresh dialog for each use, while m_ui is shared by all dialogs of one test. Its
// call list keeps growing, so tests look at the last call or compare sizes.
class TyphoonDbDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
    // A database whose list covers 1951-2010 (ids "5101" ... "1025").
    m_db = m_dir / "db/";
    // The first two digits of an id are the year: 51 is 1951 and 99 is 1999, but 00 and 10 must
    // count as 2000 and 2010 for the range to end at 2010. The blank line must not disturb the
    // reading.
    tg::testing::write_file(m_db + "RDSCt/typ_list.txt", "5101\n6102\n\n9918\n0001\n1025\n");
    fs::create_directories(m_dir / "info");
  }
  // The dialog as the typhoon-database command opens it.
  std::unique_ptr<CDlgToolTyphoonDB> Open(const std::string& folder) {
    tg::gui::TyphoonDbInfo record;
    record.Typhoon_DB_Path = folder;
    // The third argument is where browsing for a database starts while the record has no path of
    // its own. The fourth is the project folder, from which the save dialog's folder is formed.
    return std::make_unique<CDlgToolTyphoonDB>(m_ui, record, "/remembered/", m_dir / "proj/");
  }
  static QString Text(QWidget& d, const char* id) { return Control<QLineEdit>(d, id)->text(); }
  void ChooseFile(CDlgToolTyphoonDB& d, const std::string& path) {
    // The answer must be scripted before the click, because the handler asks for the file while
    // click() is still running.
    m_ui.ExpectFileDialog(path);
    Control<QPushButton>(d, "1022")->click();
  }
  // The years are passed as text so that a test can also enter something that is not a number.
  void Period(CDlgToolTyphoonDB& d, const char* first, const char* last) {
    Control<QLineEdit>(d, "1004")->setText(first);
    Control<QLineEdit>(d, "1005")->setText(last);
  }

  tg::testing::TempDir m_dir;
  std::string m_db;
  tg::gui::ScriptedUiService m_ui;
};

TEST_F(TyphoonDbDialog, OpensOnTheDatabaseYears) {
  auto d = Open(m_db);
  EXPECT_EQ(Text(*d, "1002"), "1951");
  EXPECT_EQ(Text(*d, "1003"), "2010");
  // The arbitrary period starts from a preset of 1961 to 2007, which differs from the database
  // range of 1951 to 2010 shown above it.
  EXPECT_EQ(Text(*d, "1004"), "1961");
  EXPECT_EQ(Text(*d, "1005"), "2007");
  EXPECT_TRUE(Control<QRadioButton>(*d, "1030")->isChecked());
  EXPECT_TRUE(Control<QLineEdit>(*d, "1004")->isEnabled());
  EXPECT_FALSE(Control<QPushButton>(*d, "1009")->isEnabled());  // no information file yet
  // 1029 selects the whole database range and 1030 the arbitrary period; the year fields can be
  // edited only for the latter.
  Control<QRadioButton>(*d, "1029")->click();
  EXPECT_FALSE(Control<QLineEdit>(*d, "1004")->isEnabled());

  ChooseFile(*d, m_dir / "info/db.tgdb");
  EXPECT_TRUE(Control<QPushButton>(*d, "1009")->isEnabled());
  const auto& request = m_ui.calls().back().file_request;
  // False means the dialog asks for a file to save, not one to open.
  EXPECT_FALSE(request.open);
  EXPECT_EQ(request.folder, m_dir / "proj/Library/Typhoon_DB/");
  EXPECT_EQ(request.default_suffix, "tgdb");
}

TEST_F(TyphoonDbDialog, ChecksTheArbitraryPeriod) {
  // One attempt to save: the two years entered, the outcome, the object name of the field that
  // should get the focus, and what both fields show afterwards.
  struct Case {
    const char* first;
    const char* last;
    const char* message;  // null: saved
    const char* focus;
    const char* shownFirst;
    const char* shownLast;
  };
  const char* unavailable = "The database is unavailable for the specified period.";
  const char* tooShort = "Set the period longer than 10 years after 1961.";
  // Years are counted inclusively and from 1961 on: 1951-1969 leaves 1961-1969, which is 9 years
  // and too short; 1998-2007 is 10 and passes; 1999-2007 is 9 again. A reversed pair is swapped. A
  // year outside 1951-2010, or text that is no number, is unavailable and the focus goes to that
  // field.
  const Case cases[] = {
      {"1951", "1969", tooShort, "1005", "1951", "1969"},
      {"1998", "2007", nullptr, nullptr, "1998", "2007"},
      {"1999", "2007", tooShort, "1005", "1999", "2007"},
      {"2007", "1961", nullptr, nullptr, "1961", "2007"},
      {"1950", "2000", unavailable, "1004", "1950", "2000"},
      {"x", "2000", unavailable, "1004", "x", "2000"},
      {"1961", "2011", unavailable, "1005", "1961", "2011"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + "-" + c.last);
    auto d = Open(m_db);
    ChooseFile(*d, m_dir / "info/db.tgdb");
    // An earlier case that saved leaves its file behind. Without this the existence checks below
    // could see that file instead of this case's result; removing a file that is not there is no
    // error.
    fs::remove(m_dir / "info/db.tgdb");
    Period(*d, c.first, c.last);
    // Counted after the file dialog call, so that exactly one more call means the message alone.
    const std::size_t before = m_ui.calls().size();
    if (c.message) m_ui.ExpectMessage();
    Control<QPushButton>(*d, "1009")->click();
    EXPECT_EQ(Text(*d, "1004"), c.shownFirst);
    EXPECT_EQ(Text(*d, "1005"), c.shownLast);
    if (c.message) {
      ASSERT_EQ(m_ui.calls().size(), before + 1);
      EXPECT_EQ(m_ui.calls().back().text, c.message);
      EXPECT_EQ(d->focusWidget()->objectName(), c.focus);
      EXPECT_NE(d->result(), QDialog::Accepted);
      EXPECT_FALSE(fs::exists(m_dir / "info/db.tgdb"));
    } else {
      EXPECT_EQ(d->result(), QDialog::Accepted);
      // The record must hold the years in the order shown, so 2007 and 1961 come back as 1961 and
      // 2007.
      EXPECT_EQ(d->GetTyphoonDbResult().Period_Beginning, std::atoi(c.shownFirst));
      EXPECT_EQ(d->GetTyphoonDbResult().Period_End, std::atoi(c.shownLast));
      EXPECT_TRUE(fs::exists(m_dir / "info/db.tgdb"));
    }
  }
}

TEST_F(TyphoonDbDialog, WritesTheInformationFileLineByLine) {
  auto d = Open(m_db);
  ChooseFile(*d, m_dir / "info/db.tgdb");
  // Entered in reverse on purpose: the file must hold the swapped years, not the text as typed.
  Period(*d, "2007", "1961");
  Control<QPushButton>(*d, "1009")->click();
  ASSERT_EQ(d->result(), QDialog::Accepted);
  // Compared byte for byte, including the tabs before the remarks and the comma that only the
  // TDBKind line carries. RDSCt_Path is the database path with RDSCt/ appended.
  const std::string expected =
      "! Typhoon DB information file for TALVEN Gale\n"
      "\n"
      "&General\n"
      "Typhoon_DB_Path = '" +
      m_db +
      "'\t! Typhoon DB path\n"
      "RDSCt_Path = '" +
      m_db +
      "RDSCt/'\n"
      "TDBKind = 0,\n"
      "Period_of_extract_type = 1\t! 0:All period, 1:arbitrary period\n"
      "Period_Beginning = 1961\n"
      "Period_End = 2007\n"
      "/\n";
  EXPECT_EQ(tg::testing::read_file(m_dir / "info/db.tgdb"), expected);
}

TEST_F(TyphoonDbDialog, AllPeriodsWritesTheDatabaseRangeUnchecked) {
  auto d = Open(m_db);
  ChooseFile(*d, m_dir / "info/db.tgdb");
  Control<QRadioButton>(*d, "1029")->click();
  // As an arbitrary period these years would be refused as outside the database, and the message
  // would be an unscripted call.
  Period(*d, "1", "2");  // not looked at
  Control<QPushButton>(*d, "1009")->click();
  ASSERT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(d->GetTyphoonDbResult().Period_of_extract_type, 0);
  EXPECT_EQ(d->GetTyphoonDbResult().Period_Beginning, 1951);
  EXPECT_EQ(d->GetTyphoonDbResult().Period_End, 2010);
}

TEST_F(TyphoonDbDialog, ChosenFolderWithoutListKeepsTheYearsAndSaveOff) {
  auto d = Open("");
  EXPECT_EQ(Text(*d, "1002"), "");  // nothing read yet
  // The answer ends in two slashes; the record below must hold the path with one.
  m_ui.ExpectBrowseForFolder(m_db + "//");
  Control<QPushButton>(*d, "1019")->click();
  EXPECT_EQ(m_ui.calls().back().initial_folder, "/remembered/");  // none of its own yet
  EXPECT_EQ(d->GetTyphoonDbResult().Typhoon_DB_Path, m_db);
  EXPECT_EQ(Text(*d, "1003"), "2010");

  const std::string bare = m_dir / "bare/";
  // The RDSCt folder exists but has no typ_list.txt, so no years can be read from this choice.
  fs::create_directories(bare + "RDSCt");
  m_ui.ExpectBrowseForFolder(bare);
  Control<QPushButton>(*d, "1019")->click();
  // Once a database has been chosen, browsing starts there and no longer at the remembered folder.
  EXPECT_EQ(m_ui.calls().back().initial_folder, m_db);
  EXPECT_EQ(Text(*d, "1002"), "1951");  // the range read before stays
  ChooseFile(*d, m_dir / "info/db.tgdb");
  // Save needs both an information file and a database whose list could be read; here the second
  // is missing although years are still shown.
  EXPECT_FALSE(Control<QPushButton>(*d, "1009")->isEnabled());
}

TEST_F(TyphoonDbDialog, FailedWriteIsReportedAndKeepsTheDialogOpen) {
  auto d = Open(m_db);
  ChooseFile(*d, m_dir / "info/db.tgdb");
  // Made after the file was chosen, so that the choice goes through normally and the failure comes
  // from the write itself.
  fs::create_directories(m_dir / "info/db.tgdb");  // a folder where the file belongs
  m_ui.ExpectMessage();
  Control<QPushButton>(*d, "1009")->click();
  EXPECT_EQ(m_ui.calls().back().text,
            "Error!! The file can not created.\n[" + (m_dir / "info/db.tgdb") + "]");
  EXPECT_NE(d->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace tg::shell
