// The create (323) and edit (337) dialogs offscreen, through their controls'
// object names and a recording UI service, and Gale5 on the files they save.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "engines/gale5/tests/gale5_case.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/project/project_layout.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteCreate.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteEdit.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteRatio.h"
#include "gui/talvengale/designsite/CDlgToolDesignSiteView.h"
#include "gui/talvengale/designsite/core/site_list_files.h"
#include "gui/talvengale/designsite/core/site_list_rules.h"
#include "gui/talvengale/designsite/tests/design_site_fixture.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"

namespace tg::designsite {
namespace {

using testing::WriteTwoLists;
using tg::gui::CaseData;
using tg::gui::DesignSite;
using tg::testing::exists;
using tg::testing::read_file;
using tg::testing::TempDir;
using tg::testing::write_file;

// Finds a control by its number, which is its object name, and by its widget type.
template <class W>
W* Find(QWidget& dialog, int id) {
  W* w = dialog.findChild<W*>(QString::number(id));
  EXPECT_NE(w, nullptr) << id;
  return w;
}
QPushButton* Button(QWidget& dialog, int id) { return Find<QPushButton>(dialog, id); }
void Click(QWidget& dialog, int id) { QTest::mouseClick(Button(dialog, id), Qt::LeftButton); }
QTreeWidget* Sites(QWidget& dialog) { return Find<QTreeWidget>(dialog, 1023); }
// The texts of one column in row order, so a single comparison checks the row count, the order and
// the contents.
std::vector<std::string> Column(QWidget& dialog, int column) {
  std::vector<std::string> texts;
  for (int i = 0; i < Sites(dialog)->topLevelItemCount(); ++i)
    texts.push_back(Sites(dialog)->topLevelItem(i)->text(column).toStdString());
  return texts;
}
// Makes the row current through the list itself, which needs no mouse position and works whether
// or not the row is scrolled into view.
void ClickRow(QWidget& dialog, int row) {
  QTreeWidget* list = Sites(dialog);
  list->setCurrentItem(list->topLevelItem(row));
}

// A site dialog run that types a name (and Etv, yaw and EtS everywhere) and
// presses OK.
std::function<int(CDlgToolDesignSiteRatio&)> TypeSite(std::string name, double etv = 1.1) {
  // Captures by value because the dialog under test keeps the function and calls it on a later
  // click, after the arguments here are gone.
  return [name, etv](CDlgToolDesignSiteRatio& dialog) {
    // The name is typed after OnInitDialog, since that call fills the fields from the site and
    // would overwrite it.
    dialog.OnInitDialog();
    dialog.findChild<QLineEdit*>("1000")->setText(QString::fromStdString(name));
    // The ratios go straight into the rows instead of through the ratio dialog. A site whose
    // ratios are unset is refused when the list is saved.
    for (auto& row : dialog.site.DesignWs.rows) {
      row.Etv = etv;
      row.yaw = 2.0;
      row.Ets = 0.6;
    }
    // Calls the OK handler directly, as the dialog is never shown here. If the name is refused the
    // result stays Rejected, and the calling dialog adds or changes nothing.
    dialog.OnOkClicked();
    return dialog.result();
  };
}

const std::string kSampleTpk =
    tg::testing::source_path("samples/project/Project/EtV/Sample/SiteB.tpk");

// Gives each test a temporary project and an environment whose message boxes, file dialogs and
// printer are fakes. A test queues each answer with an Expect call before the click that needs it.
class SiteListDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A message or file dialog that no test step has announced fails the test, so the tests also
    // prove that nothing else pops up.
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
    std::filesystem::create_directories(m_project + "Library/WS_Ratio");
  }
  SiteDialogEnvironment Env() {
    // The environment holds pointers to the fixture's members and a callback that captures the
    // fixture, so the dialogs built from it must not outlive the test.
    SiteDialogEnvironment env;
    env.ui = &m_ui;
    env.view.ui = &m_ui;
    env.view.printer = &m_printer;
    // The third value of class II, 0.05, equals the flat_roughness written by WriteSibling; the
    // take-over test relies on this match to get a Z0 of 0.05.
    env.roughnessTable = {{"I", 0.1, 0.005}, {"II", 0.15, 0.05}};
    env.projectFolder = [this] { return m_project; };
    return env;
  }
  // The sibling project: environment file, talven.tvi (flat roughness of
  // class II) and case Bay with SiteB (the sample's result file), SiteX
  // (none) and a site labelled "a/b".
  std::string WriteSibling() {
    const std::string twk = m_dir / "sibling/Harbour.twk";
    // Only Site(1) has coordinates. The labels 'SiteX' and 'a/b' are there to be refused: the
    // first has no result file, the second contains a character that site names may not have.
    write_file(twk,
               "=== TALVEN Volt Environment File === version 3\n"
               "&General_Parameters\nProjectLabel = 'Harbour'\n/\n"
               "&Design_Wind_Speed_Tree\nDesignWSNum = 1\n"
               "DesignWS(1)%Label = 'Bay'\nDesignWS(1)%SiteNum = 3\n"
               "DesignWS(1)%Site(1)%Label = 'SiteB'\nDesignWS(1)%Site(1)%Lat = '35 40 0'\n"
               "DesignWS(1)%Site(1)%Lon = '139 45 0'\nDesignWS(1)%Site(1)%Height = 20\n"
               "DesignWS(1)%Site(2)%Label = 'SiteX'\nDesignWS(1)%Site(3)%Label = 'a/b'\n/\n");
    write_file(m_dir / "sibling/talven.tvi",
               "&nml_casefile\nflat_roughness = 0.05\n/\n&nml_site\nn_site = 0\n/\n");
    // The result file is found by name, Design_speed- plus the site label, in the folder of its
    // case. Only SiteB gets one.
    write_file(m_dir / "sibling/Project/Design WS/Bay/Design_speed-SiteB.tpk",
               read_file(kSampleTpk));
    write_file(m_dir / "sibling/view-map.dat", "# no terrain\n");
    return twk;
  }

  // m_project is initialised from m_dir, so m_dir has to stay declared before it.
  TempDir m_dir;
  std::string m_project = m_dir / "proj/";
  tg::gui::ScriptedUiService m_ui;
  tg::docview::FakePrinterService m_printer;
};

// Gale5 on a case whose one site takes its roughness and ratio file from
// `site`; its exit code.
int RunGale5With(const DesignSite& site) {
  // Each run gets a folder of its own, so files of an earlier run cannot influence the exit code.
  TempDir run;
  tg::gale5::testcase::Case c;
  c.sites[0].roughness = site.roughness_file;
  c.sites[0].ratio_type = site.ratio_file_type;
  c.sites[0].ratio_file = site.ratio_file;
  tg::gale5::testcase::write_case(run, c);
  const auto result = tg::gale5::testcase::run_gale5(run);
  // On failure the program's own output is printed, which tells more than the exit code.
  EXPECT_EQ(result.exit_code, 0) << result.output;
  return result.exit_code;
}

TEST_F(SiteListDialogTest, NewCreateDialogOffersOnlyAdd) {
  CDlgToolDesignSiteCreate dlg(Env());
  dlg.OnInitDialog();
  EXPECT_EQ(dlg.objectName(), "323");
  auto* tree = Find<QTreeWidget>(dlg, 1020);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "None");
  EXPECT_TRUE(Find<QLineEdit>(dlg, 1000)->text().isEmpty());
  EXPECT_TRUE(Find<QLineEdit>(dlg, 1001)->text().isEmpty());
  EXPECT_EQ(Sites(dlg)->topLevelItemCount(), 0);
  // Save stays disabled while there is neither a site nor a list file; View and Edit have no row
  // to work on.
  EXPECT_FALSE(Button(dlg, 1009)->isEnabled());
  EXPECT_FALSE(Button(dlg, 1027)->isEnabled());
  EXPECT_FALSE(Button(dlg, 1029)->isEnabled());
  EXPECT_TRUE(Button(dlg, 1028)->isEnabled());
  dlg.show();
  // Neither key may close the dialog, as a stray Enter or Escape would lose the sites entered.
  QTest::keyClick(&dlg, Qt::Key_Escape);
  QTest::keyClick(&dlg, Qt::Key_Return);
  EXPECT_TRUE(dlg.isVisible());
}

// The object names of the controls Tab visits, in the dialog's focus chain.
std::vector<std::string> TabOrder(QWidget& dialog) {
  std::vector<std::string> names;
  // The focus chain is a ring, so the walk ends when it comes back to the dialog. It also passes
  // widgets that Tab skips and unnamed inner ones, which the condition leaves out.
  for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain())
    if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
      names.push_back(w->objectName().toStdString());
  return names;
}

// The shared site panel sits among the dialogs' own controls; Tab still
// reaches the path and take-over buttons before Add, Edit and Delete.
TEST_F(SiteListDialogTest, TabOrderOfBothDialogs) {
  // The dialogs are not shown here; the focus chain exists as soon as the constructor has made the
  // controls.
  CDlgToolDesignSiteCreate create(Env());
  EXPECT_EQ(TabOrder(create),
            (std::vector<std::string>{"1000", "1001", "1020", "1023", "1019", "1022", "1021",
                                      "1028", "1029", "1031", "1027", "1009", "1010"}));
  CDlgToolDesignSiteEdit edit(Env());
  EXPECT_EQ(TabOrder(edit), (std::vector<std::string>{"1033", "1023", "1028", "1029", "1031",
                                                      "1027", "1009", "1010"}));
}

TEST_F(SiteListDialogTest, CreateTakesOverASiblingCaseAndSavesFilesGale5Reads) {
  const std::string twk = WriteSibling();
  const std::string library = m_project + "Library/";
  // This file is no valid list. Saving another list beside it must leave it alone, and the edit
  // dialog further down must refuse it.
  write_file(library + "Other.tvi", "keep");
  CDlgToolDesignSiteCreate dlg(Env());
  // Differs from the sibling's folder, so the test can tell the folder the file dialog opens in
  // from the one remembered after the choice.
  dlg.SetLastFolder(m_dir / "elsewhere/");
  dlg.OnInitDialog();
  dlg.show();

  m_ui.ExpectFileDialog(twk);
  Click(dlg, 1019);
  // Refers into the recorded calls, so it is read before the next dialog or message is recorded.
  const auto& request = m_ui.calls().back().file_request;
  EXPECT_EQ(m_ui.calls().back().text, "Select TALVEN Peak Project");
  EXPECT_EQ(request.folder, m_dir / "elsewhere/");
  EXPECT_EQ(request.filters.front(), "TALVEN project files(*.twk)");
  EXPECT_EQ(dlg.GetLastFolder(), m_dir / "sibling/");
  EXPECT_DOUBLE_EQ(dlg.caseData().Z0, 0.05);  // the sibling's flat roughness class
  auto* tree = Find<QTreeWidget>(dlg, 1020);
  QTreeWidgetItem* project = tree->topLevelItem(0);
  EXPECT_EQ(project->text(0), "Harbour");
  ASSERT_EQ(project->childCount(), 1);
  EXPECT_EQ(project->child(0)->childCount(), 3);

  // The project item takes nothing; the case item takes SiteB and names
  // the two it cannot take.
  Click(dlg, 1021);
  EXPECT_EQ(Sites(dlg)->topLevelItemCount(), 0);
  tree->setCurrentItem(project->child(0));
  m_ui.ExpectMessage();
  m_ui.ExpectMessage();
  Click(dlg, 1021);
  // One file dialog and two messages. The click on the project item added no call.
  ASSERT_EQ(m_ui.calls().size(), 3u);
  EXPECT_NE(m_ui.calls()[1].text.find("[SiteX]"), std::string::npos);
  EXPECT_NE(m_ui.calls()[2].text.find("[a/b]"), std::string::npos);
  EXPECT_EQ(Column(dlg, 1), (std::vector<std::string>{"SiteB"}));
  // The '35 40 0' of the environment file, shown as degrees, minutes and seconds.
  EXPECT_EQ(Column(dlg, 2), (std::vector<std::string>{"35° 40′ 0.0″"}));
  EXPECT_FALSE(Button(dlg, 1009)->isEnabled());  // no list file yet

  // A list file in a folder that does not exist keeps Save disabled.
  m_ui.ExpectFileDialog(m_dir / "nowhere/L.tvi");
  Click(dlg, 1022);
  EXPECT_FALSE(Button(dlg, 1009)->isEnabled());
  m_ui.ExpectFileDialog(library + "Library.tvi");
  Click(dlg, 1022);
  EXPECT_EQ(Find<QLineEdit>(dlg, 1001)->text().toStdString(),
            tg::gui::CompactPath(library + "Library.tvi", kSiteListPathChars));
  // Save needs both a site and a list file in an existing folder; this is the first point where
  // both hold.
  ASSERT_TRUE(Button(dlg, 1009)->isEnabled());
  Click(dlg, 1009);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  // The files of a list live in a folder beside it that has the list's name without the extension,
  // so Library.tvi uses Library/.
  const std::string s = library + "Library/";
  // A site taken over keeps its result file byte for byte.
  EXPECT_EQ(read_file(s + "Design_speed-SiteB.tpk"), read_file(kSampleTpk));
  EXPECT_EQ(read_file(library + "Other.tvi"), "keep");
  EXPECT_TRUE(exists(s + "view-map.dat"));
  CaseData saved;
  ASSERT_TRUE(tg::gui::ReadDesignSiteList(library + "Library.tvi", {}, saved));
  ASSERT_EQ(saved.Sites.size(), 1u);
  // Running the engine on the site as read back checks that the saved paths and file type are
  // usable, not just that the files exist.
  EXPECT_EQ(RunGale5With(saved.Sites[0]), 0);

  // An edit-dialog Save of that folder leaves files Gale5 still reads; the
  // list that is no list is shown as refused and left as it is.
  CDlgToolDesignSiteEdit edit(Env());
  edit.SetSiteListFolder(library);
  // The message comes up while the dialog loads its folder, so it has to be queued before
  // OnInitDialog.
  m_ui.ExpectMessage();
  const std::size_t before = m_ui.calls().size();
  edit.OnInitDialog();
  ASSERT_EQ(m_ui.calls().size(), before + 1);
  EXPECT_NE(m_ui.calls().back().text.find("Other.tvi"), std::string::npos);
  edit.show();
  Click(edit, 1009);
  EXPECT_EQ(edit.result(), QDialog::Accepted);
  EXPECT_EQ(read_file(library + "Other.tvi"), "keep");
  ASSERT_TRUE(tg::gui::ReadDesignSiteList(library + "Library.tvi", {}, saved));
  // After the edit dialog's Save the site points to a ratio file named after it and no longer to
  // the copied result file, hence the second engine run.
  EXPECT_EQ(saved.Sites[0].ratio_file, s + "SiteB_ratio.txt");
  EXPECT_EQ(RunGale5With(saved.Sites[0]), 0);
}

TEST_F(SiteListDialogTest, CreateAddDeleteRenumbersAndAsksBeforeReplacingAList) {
  CDlgToolDesignSiteCreate dlg(Env());
  dlg.OnInitDialog();
  dlg.show();
  for (const char* name : {"P", "Q", "R", "S"}) {
    // The runner carries the name to type, so it is replaced before each Add.
    dlg.SetSiteDialogRunner(TypeSite(name));
    Click(dlg, 1028);
  }
  EXPECT_EQ(Column(dlg, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
  // Rows count from 0 here, so 3 is the site just added, numbered "4" in the list.
  EXPECT_EQ(SelectedRow(Sites(dlg)), 3);
  // A duplicate typed in Add is refused by the site dialog.
  m_ui.ExpectMessage();
  // The lower-case "q" must clash with the existing "Q".
  dlg.SetSiteDialogRunner(TypeSite("q"));
  Click(dlg, 1028);
  EXPECT_EQ(m_ui.calls().back().text, "This site name already exists.");
  EXPECT_EQ(Sites(dlg)->topLevelItemCount(), 4);

  ClickRow(dlg, 1);
  Click(dlg, 1031);
  EXPECT_EQ(Column(dlg, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(dlg, 1), (std::vector<std::string>{"P", "R", "S"}));
  // With Q at index 1 gone, R moves into its place and is selected, while the numbers close up to
  // 1, 2, 3.
  EXPECT_EQ(SelectedRow(Sites(dlg)), 1);
  ClickRow(dlg, 1);
  dlg.SetSiteDialogRunner(TypeSite("R2", 1.3));
  Click(dlg, 1029);
  EXPECT_EQ(Column(dlg, 1), (std::vector<std::string>{"P", "R2", "S"}));
  // The change must reach the case data behind the list, not only the text on display.
  EXPECT_EQ(dlg.caseData().Sites[1].SiteName, "R2");

  // An existing list: Cancel on the question writes nothing.
  const std::string list = m_project + "Library/WS_Ratio/L.tvi";
  // Contents that no save would produce, so any write to the list shows up.
  write_file(list, "old");
  m_ui.ExpectFileDialog(list);
  Click(dlg, 1022);
  m_ui.ExpectMessage(tg::gui::MessageAnswer::Cancel);
  Click(dlg, 1009);
  EXPECT_EQ(m_ui.calls().back().icon, tg::gui::MessageIcon::Question);
  EXPECT_EQ(read_file(list), "old");
  // The list's folder is absent too, so the question comes before anything is created.
  EXPECT_FALSE(exists(m_project + "Library/WS_Ratio/L"));
  EXPECT_TRUE(dlg.isVisible());
  // The same dialog can be saved after a Cancel; this time the answer lets it replace the list.
  m_ui.ExpectMessage(tg::gui::MessageAnswer::Ok);
  Click(dlg, 1009);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(exists(m_project + "Library/WS_Ratio/L/R2_ratio.txt"));
}

TEST_F(SiteListDialogTest, CreateSaveWithUnsetRatiosIsRefused) {
  CDlgToolDesignSiteCreate dlg(Env());
  dlg.OnInitDialog();
  dlg.show();
  // Types a name only, so every direction keeps its unset ratios.
  dlg.SetSiteDialogRunner([](CDlgToolDesignSiteRatio& d) {
    d.OnInitDialog();
    d.findChild<QLineEdit*>("1000")->setText("Bare");
    d.OnOkClicked();
    return d.result();
  });
  Click(dlg, 1028);
  m_ui.ExpectFileDialog(m_project + "Library/WS_Ratio/L.tvi");
  Click(dlg, 1022);
  m_ui.ExpectMessage();
  Click(dlg, 1009);
  // The message gives the site and a direction, here the first row's 0.0, although the other rows
  // are unset as well.
  EXPECT_EQ(m_ui.calls().back().text, "The speed up ratio is not set.\n[Bare, 0.0]");
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(exists(m_project + "Library/WS_Ratio/L.tvi"));
}

TEST_F(SiteListDialogTest, EditDialogWithoutListsSavesNothing) {
  CDlgToolDesignSiteEdit dlg(Env());
  // The leading blank and the doubled slash must be cleaned to a path with exactly one slash at
  // its end.
  dlg.SetSiteListFolder(" " + m_project + "Library/WS_Ratio//");
  dlg.OnInitDialog();
  dlg.show();
  EXPECT_EQ(dlg.siteListFolder(), m_project + "Library/WS_Ratio/");
  EXPECT_EQ(dlg.windowTitle(), "Site list file - Edit");
  EXPECT_EQ(Find<QComboBox>(dlg, 1033)->count(), 0);
  for (int id : {1028, 1029, 1031, 1027}) EXPECT_FALSE(Button(dlg, id)->isEnabled()) << id;
  // OK without any list is accepted silently: a message would fail through the fixture's handler,
  // and the folder stays empty.
  Click(dlg, 1009);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(std::filesystem::is_empty(m_project + "Library/WS_Ratio"));
}

TEST_F(SiteListDialogTest, SelectModePreselectsAndReturnsTheChosenList) {
  const std::string folder = m_project + "Library/WS_Ratio/";
  WriteTwoLists(folder);
  CDlgToolDesignSiteEdit dlg(Env());
  dlg.SetSiteListFolder(folder);
  // Only the file name counts for the preselection, and its case is ignored: ONE.TVI from another
  // folder picks One.tvi.
  dlg.SetSiteListPath("/some/where/ONE.TVI");
  dlg.SetSelectMode(true);
  dlg.OnInitDialog();
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Site list file - Select");
  auto* combo = Find<QComboBox>(dlg, 1033);
  EXPECT_EQ(combo->currentText(), "One.tvi");
  EXPECT_EQ(Column(dlg, 1), (std::vector<std::string>{"A", "B"}));
  for (int id : {1028, 1029, 1031}) EXPECT_FALSE(Button(dlg, id)->isVisible()) << id;
  EXPECT_EQ(Button(dlg, 1009)->text(), "&Select");

  combo->setCurrentIndex(1);  // Two.tvi has no sites
  m_ui.ExpectMessage();
  Click(dlg, 1009);
  // A list without sites cannot be chosen, and the dialog stays open for another choice.
  EXPECT_EQ(m_ui.calls().back().text, "The site is none.");
  EXPECT_TRUE(dlg.isVisible());
  combo->setCurrentIndex(0);
  Click(dlg, 1009);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  // The path returned is built from the listed folder and file, not from the path given for the
  // preselection.
  EXPECT_EQ(dlg.GetSiteListEditPath(), folder + "One.tvi");

  CDlgToolDesignSiteEdit none(Env());
  none.SetSiteListFolder(folder);
  none.SetSelectMode(true);
  none.OnInitDialog();
  // With no path given, select mode starts with no list chosen and so shows no sites.
  EXPECT_EQ(Find<QComboBox>(none, 1033)->currentIndex(), -1);
  EXPECT_EQ(Sites(none)->topLevelItemCount(), 0);

  CDlgToolDesignSiteEdit readOnly(Env());
  readOnly.SetSiteListFolder(folder);
  readOnly.SetReadOnly(true);
  readOnly.OnInitDialog();
  readOnly.show();
  EXPECT_EQ(readOnly.windowTitle(), "Site list file - Read only");
  EXPECT_FALSE(Button(readOnly, 1009)->isVisible());
  EXPECT_EQ(Button(readOnly, 1010)->text(), "&Close");
}

TEST_F(SiteListDialogTest, EditDeletesRowsViewsAndSavesSwappedNames) {
  const std::string folder = m_project + "Library/WS_Ratio/";
  WriteTwoLists(folder);
  // A file with a ratio file's name outside the list's own folder, which Save must leave alone.
  write_file(folder + "outside_ratio.txt", "not the list's");
  CDlgToolDesignSiteEdit dlg(Env());
  dlg.SetSiteListFolder(folder);
  dlg.SetSiteListPath("One.tvi");
  dlg.OnInitDialog();
  dlg.show();
  ASSERT_EQ(Sites(dlg)->topLevelItemCount(), 2);
  EXPECT_TRUE(Button(dlg, 1028)->isEnabled());

  // View, then add C and delete it again: the last row is selected anew and
  // the view follows.
  ClickRow(dlg, 0);
  Click(dlg, 1027);
  ASSERT_NE(dlg.viewDialog(), nullptr);
  EXPECT_TRUE(dlg.viewDialog()->HasWindow());
  dlg.SetSiteDialogRunner(TypeSite("C"));
  Click(dlg, 1028);
  // A new site gets its ratio file path on Add, before Save writes any file.
  EXPECT_EQ(dlg.siteLists()[0].Sites[2].ratio_file, folder + "One/C_ratio.txt");
  Click(dlg, 1031);
  EXPECT_EQ(SelectedRow(Sites(dlg)), 1);
  EXPECT_TRUE(dlg.viewDialog()->HasWindow());

  // Swap the names of A and B.
  ClickRow(dlg, 0);
  // OnInitDialog must run before the names are cleared and typed, and clearing them switches off
  // the duplicate check that would refuse the swap halfway.
  dlg.SetSiteDialogRunner([](CDlgToolDesignSiteRatio& d) {
    d.OnInitDialog();
    d.otherSiteNames.clear();  // A's new name is B's old one, free after the swap
    d.findChild<QLineEdit*>("1000")->setText("B");
    d.OnOkClicked();
    return d.result();
  });
  Click(dlg, 1029);
  ClickRow(dlg, 1);
  dlg.SetSiteDialogRunner([](CDlgToolDesignSiteRatio& d) {
    d.OnInitDialog();
    d.otherSiteNames.clear();
    d.findChild<QLineEdit*>("1000")->setText("A");
    d.OnOkClicked();
    return d.result();
  });
  Click(dlg, 1029);
  EXPECT_EQ(Column(dlg, 1), (std::vector<std::string>{"B", "A"}));
  // Each site's new ratio file name is the other's old one, so writing one must not destroy data
  // the other still needs.
  Click(dlg, 1009);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);

  // Reads the list back from disk, so the checks below see what was written and not what the
  // dialog holds.
  CaseData back;
  back.DesignSite_list_file = folder + "One.tvi";
  LoadSiteList(back, {});
  ASSERT_EQ(back.Sites.size(), 2u);
  EXPECT_EQ(back.Sites[0].SiteName, "B");
  EXPECT_DOUBLE_EQ(back.Sites[0].DesignWs.rows[0].Etv, 1.1);  // A's data under B's name
  EXPECT_EQ(back.Sites[1].SiteName, "A");
  EXPECT_DOUBLE_EQ(back.Sites[1].DesignWs.rows[0].Etv, 1.2);
  // C was deleted before Save, so its file must not appear.
  EXPECT_FALSE(exists(folder + "One/C_ratio.txt"));
  EXPECT_EQ(read_file(folder + "outside_ratio.txt"), "not the list's");

  // Deleting the only row of a list closes the view window.
  CDlgToolDesignSiteEdit single(Env());
  single.SetSiteListFolder(folder);
  single.SetSiteListPath("One.tvi");
  single.OnInitDialog();
  single.show();
  // Removes the second row first, so that the view is then open on the only row left.
  ClickRow(single, 1);
  Click(single, 1031);
  ClickRow(single, 0);
  Click(single, 1027);
  Click(single, 1031);
  // -1 means that no row is selected; with nothing to show, the view window must be gone as well.
  EXPECT_EQ(SelectedRow(Sites(single)), -1);
  EXPECT_FALSE(single.viewDialog()->HasWindow());
}

}  // namespace
}  // namespace tg::designsite
