// The case edit, case copy and option dialogs driven through their controls'
// object names, with a scripted UI service answering every prompt.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>

#include <gtest/gtest.h>

#include "gui/talvengale/cases/CDlgEditCaseCopy.h"
#include "gui/talvengale/cases/CDlgEditCasefile.h"
#include "gui/talvengale/cases/CDlgEditOptionCondition.h"
#include "gui/talvengale/cases/CDlgEditOptionConsider.h"
#include "gui/talvengale/cases/CDlgEditOptionDesignDir.h"
#include "gui/talvengale/cases/CDlgEditOptionLimitation.h"
#include "gui/talvengale/cases/CDlgEditOptionZ0.h"
#include "gui/talvengale/cases/core/tests/case_fixture.h"

namespace tg::cases {
namespace {

namespace fs = std::filesystem;
using tg::gui::MessageAnswer;

// Finds a control by its object name, which is the control id in decimal. A control of another
// type than T gives null too, and the failed check then prints the id.
template <typename T>
T* Control(QWidget& dialog, int id) {
  T* control = dialog.findChild<T*>(QString::number(id));
  EXPECT_NE(control, nullptr) << id;
  return control;
}
QString Text(QWidget& dialog, int id) { return Control<QLineEdit>(dialog, id)->text(); }
// setText emits textChanged but not textEdited, as a change made by code does.
void Type(QWidget& dialog, int id, const char* text) {
  Control<QLineEdit>(dialog, id)->setText(QString::fromUtf8(text));
}
// click() does nothing on a disabled button. The handler has finished when it returns, so every
// scripted answer must be queued before the call.
void Click(QWidget& dialog, int id) { Control<QPushButton>(dialog, id)->click(); }

// Opens the edit dialog on the fixture's project with "Other" as the one existing case name. The
// design-site list chooser is a lambda that records the request and returns m_chosenList. Each
// dialog is a local of its test, so it is destroyed before the members that it refers to.
class CaseDialog : public ::testing::Test {
 protected:
  std::unique_ptr<CDlgEditCasefile> Open(const tg::gui::CaseData& c, bool isNew) {
    return std::make_unique<CDlgEditCasefile>(
        f.services, f.project, c, std::vector<std::string>{"Other"}, isNew,
        [this](QWidget*, const tg::docview::DesignSiteEditRequest& r) {
          m_requests.push_back(r);
          return m_chosenList;
        });
  }
  testing::ProjectFixture f;
  std::vector<tg::docview::DesignSiteEditRequest> m_requests;
  // Holds no value until a test sets it, which must happen before the click that calls the
  // chooser.
  std::optional<std::string> m_chosenList;
};

TEST_F(CaseDialog, OpensOnTheCase) {
  tg::gui::CaseData c = f.NewCase("Kanto");
  c.BaseSite = {};
  c.BaseSite.LonDeg = 139;
  // With correlation off the modify box must start disabled; choosing index 1 below enables it
  // again.
  c.Generation_that_considers_correlating = false;
  auto dialog = Open(c, false);
  EXPECT_EQ(dialog->windowTitle(), "Edit Case");
  EXPECT_TRUE(Control<QLineEdit>(*dialog, IDC_CASE_NAME)->isReadOnly());
  EXPECT_EQ(Text(*dialog, IDC_CASE_NAME), "Kanto");
  EXPECT_EQ(Text(*dialog, IDC_LAT_DEG), "");  // latitude 0° 0′ 0″ shows empty
  EXPECT_EQ(Text(*dialog, IDC_LON_DEG), "139");
  EXPECT_EQ(Text(*dialog, IDC_LON_SEC), "0.0");
  EXPECT_EQ(Text(*dialog, IDC_SIMULATION_LENGTH), "300");
  // The path fields are cut to 35 characters.
  EXPECT_EQ(Text(*dialog, IDC_SITE_LIST_FILE).size(), 35);
  // The cut keeps the end of the path, so the file name stays readable.
  EXPECT_TRUE(Text(*dialog, IDC_SITE_LIST_FILE).endsWith("List.txt"));
  auto* correlation = Control<QComboBox>(*dialog, IDC_CORRELATION);
  auto* modify = Control<QComboBox>(*dialog, IDC_MODIFY);
  EXPECT_FALSE(modify->isEnabled());
  correlation->setCurrentIndex(1);
  EXPECT_TRUE(modify->isEnabled());
  // The dialog is never shown here, so isVisible() would be false for every child. isVisibleTo()
  // tells whether the button would appear along with the dialog.
  EXPECT_FALSE(Control<QPushButton>(*dialog, IDC_VIEW_SITES)->isVisibleTo(dialog.get()));

  auto fresh = Open(tg::gui::CaseData(), true);
  EXPECT_EQ(fresh->windowTitle(), "Create New Case");
  EXPECT_FALSE(Control<QLineEdit>(*fresh, IDC_CASE_NAME)->isReadOnly());
}

TEST_F(CaseDialog, ARefusedCheckShowsItsMessageAndFocusesItsControl) {
  auto dialog = Open(f.NewCase(""), true);
  // Differs from the existing "Other" only in case, so the comparison of names must ignore case.
  Type(*dialog, IDC_CASE_NAME, "other");
  f.ui.ExpectMessage();
  Click(*dialog, IDC_SAVE);
  ASSERT_EQ(f.ui.calls().size(), 1u);
  EXPECT_EQ(f.ui.calls()[0].text, "This case name already exists.");
  // The dialog's own focusWidget() is asked because it also works for a window that is not shown
  // or active.
  EXPECT_EQ(dialog->focusWidget(), Control<QWidget>(*dialog, IDC_CASE_NAME));
  // Rejected is also the result of a dialog that was never closed, so this shows that Save did not
  // accept.
  EXPECT_EQ(dialog->result(), QDialog::Rejected);

  Type(*dialog, IDC_CASE_NAME, "New");
  // One more than the 300 years of the fixture's case: a recurrence period must fit in the
  // simulation length. The name was mended first so that the check gets as far as this field.
  Type(*dialog, IDC_RECURRENCE, "301");
  f.ui.ExpectMessage();
  Click(*dialog, IDC_SAVE);
  EXPECT_EQ(dialog->focusWidget(), Control<QWidget>(*dialog, IDC_RECURRENCE));
  EXPECT_EQ(Text(*dialog, IDC_RECURRENCE), "301");  // kept for mending
}

TEST_F(CaseDialog, SaveWritesTheCaseAndAccepts) {
  tg::gui::CaseData c;
  auto dialog = Open(c, true);
  // The database file through "Reference...", the list through 337.
  f.ui.ExpectFileDialog(f.dbInfo);
  Click(*dialog, IDC_DB_REFERENCE);
  EXPECT_EQ(f.ui.calls().back().file_request.title, "Select Typhoon DB file");
  EXPECT_EQ(f.ui.calls().back().file_request.folder, f.project.Folder + "Library/Typhoon_DB/");
  m_chosenList = f.siteList;
  Click(*dialog, IDC_SITE_LIST_SELECT);
  ASSERT_EQ(m_requests.size(), 1u);
  EXPECT_TRUE(m_requests[0].selectMode);
  EXPECT_EQ(m_requests[0].folder, f.project.Folder + "Library/WS_Ratio/");
  // The sites are read as soon as the list is chosen, before Save.
  EXPECT_EQ(dialog->GetCaseRecordResult().Sites.size(), 2u);

  Type(*dialog, IDC_CASE_NAME, "New");
  // 90″ is 1′ 30″, which makes 76′ 30″, and 76′ is 1° 16′. So 35° 75′ 90″ is shown as 36° 16′
  // 30.0″ after Save.
  const char* pos[6] = {"35", "75", "90", "139", "44", "28.8869"};
  // Relies on the six position ids being consecutive, from latitude degrees to longitude seconds.
  for (int i = 0; i < 6; ++i) Type(*dialog, IDC_LAT_DEG + i, pos[i]);
  Type(*dialog, IDC_SIMULATION_LENGTH, "300");
  // Equal to the simulation length, the largest period that is accepted.
  Type(*dialog, IDC_RECURRENCE, "300");
  Click(*dialog, IDC_SAVE);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(Text(*dialog, IDC_LAT_DEG), "36");  // 75′ 90″ carried over
  EXPECT_EQ(Text(*dialog, IDC_LAT_MIN), "16");
  EXPECT_EQ(Text(*dialog, IDC_LAT_SEC), "30.0");
  const tg::gui::CaseData& saved = dialog->GetCaseRecordResult();
  EXPECT_EQ(saved.CaseName, "New");
  EXPECT_EQ(saved.db_period_begin, 1971);
  EXPECT_TRUE(fs::exists(f.CaseFolder("New") + "CaseData.tvi"));
  // The whole log is compared, so a second entry would fail as well.
  EXPECT_EQ(f.log, std::vector<std::string>{"[New] Gale2 succeeded."});
}

TEST_F(CaseDialog, CancelAfterAWrittenCaseFileHandsBackTheRecordAsWritten) {
  f.SetGale2(true, "header\n");  // no best track: Save stays open
  auto dialog = Open(f.NewCase(""), true);
  Type(*dialog, IDC_CASE_NAME, "New");
  f.ui.ExpectMessage();
  Click(*dialog, IDC_SAVE);
  EXPECT_EQ(f.ui.calls().back().text, "The best track is none.");
  EXPECT_TRUE(dialog->isVisible() || dialog->result() != QDialog::Accepted);
  Click(*dialog, IDC_CANCEL);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  // Rejected alone does not mean that nothing changed on disk. A caller has to ask
  // caseFileWritten() too and then take the record from the dialog.
  EXPECT_TRUE(dialog->caseFileWritten());
  EXPECT_EQ(dialog->GetCaseRecordResult().CaseName, "New");
  // The record names the list inside the new case folder, as the written case does.
  EXPECT_EQ(dialog->GetCaseRecordResult().DesignSite_list_file,
            f.CaseFolder("New") + "#SiteData/List.txt");
}

TEST(CaseCopyDialog, RefusesBlankAndExistingNamesThenAccepts) {
  tg::gui::ScriptedUiService ui;
  CDlgEditCaseCopy dialog(ui, "Source", {"Source", "Other"});
  EXPECT_EQ(Text(dialog, IDC_COPY_SOURCE), "Source");
  EXPECT_TRUE(Control<QCheckBox>(dialog, IDC_COPY_CASEFILE)->isChecked());
  // Checked and locked: the case file is part of every copy.
  EXPECT_FALSE(Control<QCheckBox>(dialog, IDC_COPY_CASEFILE)->isEnabled());
  // The first name is empty once trimmed; the second equals the source's name when case is
  // ignored.
  for (const char* name : {"   ", "SOURCE"}) {
    Type(dialog, IDC_COPY_DESTINATION, name);
    ui.ExpectMessage();
    Click(dialog, 1009);
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << name;
    EXPECT_EQ(dialog.focusWidget(), Control<QWidget>(dialog, IDC_COPY_DESTINATION));
  }
  EXPECT_EQ(ui.calls()[0].text, "Please input the case name.");
  EXPECT_EQ(ui.calls()[1].text, "This case name already exists.");
  // The spaces around the name are trimmed, as the result below shows.
  Type(dialog, IDC_COPY_DESTINATION, " Copy ");
  Control<QCheckBox>(dialog, IDC_COPY_RESULTS)->setChecked(true);
  Click(dialog, 1009);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetCaseCopyResult().destination, "Copy");
  EXPECT_EQ(dialog.GetCaseCopyResult().copyResults, 1);
}

TEST(OptionDialogs, ShowSevenDecimalsAskAndReadBack) {
  tg::gui::ScriptedUiService ui;
  CDlgEditOptionCondition condition(ui, {500.0, 985.0});
  EXPECT_EQ(condition.objectName(), "325");
  EXPECT_EQ(Text(condition, 1000), "500.0");
  // Text that is not a number is read as 0.0.
  Type(condition, 1000, "abc");
  ui.ExpectMessage(MessageAnswer::No);  // No: stays open, values already read
  Click(condition, 1009);
  EXPECT_EQ(ui.calls().back().text, kResultsDeletedQuestion);
  EXPECT_EQ(ui.calls().back().buttons, tg::gui::MessageButtons::YesNo);
  EXPECT_EQ(condition.result(), QDialog::Rejected);
  // The fields are read before the question is asked, so answering No leaves the new value in
  // values() although the dialog was not accepted.
  EXPECT_EQ(condition.values().rsim, 0.0);
  ui.ExpectMessage(MessageAnswer::Yes);
  Click(condition, 1009);
  EXPECT_EQ(condition.result(), QDialog::Accepted);

  CDlgEditOptionConsider consider(ui, {true, tg::gui::kEulerGamma});
  EXPECT_EQ(Text(consider, 1001), "0.5772157");
  EXPECT_TRUE(Control<QCheckBox>(consider, 1062)->isChecked());
  Control<QCheckBox>(consider, 1062)->setChecked(false);
  ui.ExpectMessage(MessageAnswer::Yes);
  Click(consider, 1009);
  // The value is read back from the text, so a constant that was only shown, never edited, comes
  // back rounded to seven decimals: 0.5772156649 becomes 0.5772157.
  EXPECT_EQ(consider.values().GammaE, 0.5772157);
  EXPECT_FALSE(consider.values().is_Consider_SigmaP);

  CDlgEditOptionLimitation limitation(ui, {});
  EXPECT_FALSE(Control<QLineEdit>(limitation, 1000)->isEnabled());
  EXPECT_EQ(Text(limitation, 1002), "8.3");

  // The service is shared by the dialogs of this test, so the count before the click is kept and
  // compared.
  const std::size_t asked = ui.calls().size();
  CDlgEditOptionDesignDir direction(ui, 1.0);
  Type(direction, 1000, "2.25");
  Click(direction, 1009);  // no question
  EXPECT_EQ(ui.calls().size(), asked);
  EXPECT_EQ(direction.result(), QDialog::Accepted);
  EXPECT_EQ(direction.movingAverageRange(), 2.25);
}

TEST(OptionDialogs, RoughnessListTakesTheSelectedRow) {
  tg::gui::ScriptedUiService ui;
  const std::vector<tg::gui::RoughnessClass> table = {
      {"I", 0.1, 0.001}, {"II", 0.15, 0.01}, {"III", 0.2, 0.2}};
  // The current choice is given as class name, row index from 0 and roughness length.
  CDlgEditOptionZ0 dialog(ui, {"II", 1, 0.01}, table);
  auto* list = Control<QTableWidget>(dialog, 1023);
  auto* take = Control<QPushButton>(dialog, 1048);
  // The columns are in the opposite order to the class record: length first, then class name.
  EXPECT_EQ(list->horizontalHeaderItem(0)->text(), "粗度長");
  EXPECT_EQ(list->horizontalHeaderItem(1)->text(), "粗度区分");
  EXPECT_EQ(list->item(2, 0)->text(), "0.2");
  EXPECT_EQ(list->item(2, 1)->text(), "III");
  EXPECT_EQ(Text(dialog, 1000), "0.01");  // the chosen row, selected on opening
  // With no row selected the length field must end up empty and the button disabled.
  list->clearSelection();
  take->click();
  EXPECT_EQ(Text(dialog, 1000), "");
  EXPECT_FALSE(take->isEnabled());
  list->selectRow(2);
  // Emitting the signal alone does not select a row as a real double click does, hence selectRow()
  // before it.
  Q_EMIT list->cellDoubleClicked(2, 0);
  EXPECT_EQ(Text(dialog, 1000), "0.2");
  EXPECT_TRUE(take->isEnabled());
  ui.ExpectMessage(MessageAnswer::Yes);
  Click(dialog, 1009);
  EXPECT_EQ(dialog.GetRoughnessResult().className, "III");
  EXPECT_EQ(dialog.GetRoughnessResult().classIndex, 2);
  EXPECT_EQ(dialog.GetRoughnessResult().Z0, 0.2);
}

}  // namespace
}  // namespace tg::cases
