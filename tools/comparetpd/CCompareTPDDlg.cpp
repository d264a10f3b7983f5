/*
 * Runs the main dialog, which edits one set of settings, m_Settings, and starts the comparison
 * from it. The prediction sites live in m_Settings; the list shows one row per site, and each row
 * carries its site's index, so a handler goes from the selected row to the index to the site.
 * Sites and details are stored as soon as their sub-dialog is accepted, while heights, description
 * and folders are read from the controls when OnRun hands them to RunCompare. An import or a basic
 * case goes the other way and refills the controls from m_Settings.
 */
#include "tools/comparetpd/CCompareTPDDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "common/error.h"
#include "gui/foundation/core/kit/menus_and_file_dialogs.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/qt/QtUiService.h"
#include "gui/foundation/qt/UiUtilities.h"
#include "gui/foundation/qt/dialog_controls.h"
#include "tools/common/CAboutDlg.h"
#include "tools/common/CMyEditBrowseFolderCtrl.h"
#include "tools/common/CMyEditBrowseFolderCtrl_Local.h"
#include "tools/common/CToolDialog.h"
#include "tools/comparetpd/CDlgDetail.h"
#include "tools/comparetpd/CDlgEditSite.h"
#include "tools/comparetpd/CDlgSelTGCase.h"
#include "tools/comparetpd/CDlgSiteView.h"
#include "tools/comparetpd/compare_control_file.h"
#include "tools/comparetpd/compare_run.h"

namespace tg::comparetpd {

using gui::Button;
using gui::Named;

namespace {

// Column 0 of a row holds under this role the site's zero-based position in
// m_Settings.predictionSites. Whoever changes that vector must keep the rows in step.
constexpr int kSiteIndexRole = Qt::UserRole;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }
std::string ToStd(const QString& text) { return text.toStdString(); }
QString RealText(double value) { return FromStd(gui::FormatReal(8, false, value)); }

// A filter of NUL-separated pairs, as the file-dialog helper takes it.
template <std::size_t N>
std::string Filter(const char (&pairs)[N]) {
  // N counts the literal's own closing NUL, which is dropped; the NULs inside stay. "Setting
  // file(*.tvi)\0*.tvi\0\0" gives 27 characters, where a conversion from a plain char pointer
  // would stop after 19.
  return std::string(pairs, N - 1);
}

std::string FolderOf(const std::string& path) { return gui::SplitFolderAndFileName(path).folder; }

}  // namespace

CCompareTPDDlg::CCompareTPDDlg(const tools::ToolCommandLine& commandLine,
                               const QString& settingsFolder, const QString& programFolder,
                               gui::UiService* ui, QWidget* parent)
    : QDialog(parent),
      m_CommandLine(commandLine),
      m_ProgramFolder(programFolder),
      m_StartFolder(settingsFolder) {
  // A caller such as a test can pass its own UI service, which stays the caller's; without one the
  // dialog creates and owns a Qt service. m_ui has to be set before the process runner, the site
  // view and the folder boxes are made, since they all take it.
  if (!ui) {
    m_ownUi = std::make_unique<gui::QtUiService>(this);
    ui = m_ownUi.get();
  }
  m_ui = ui;
  m_runner = std::make_unique<gui::ProcessRunner>(*m_ui);
  m_SiteView = std::make_unique<CDlgSiteView>(m_ui, this);
  // The controls must exist before OnInitDialog, which writes through their pointers.
  BuildControls();
  OnInitDialog();
}

// Defaulted here, where the types held by the unique_ptr members are complete.
CCompareTPDDlg::~CCompareTPDDlg() = default;

void CCompareTPDDlg::BuildControls() {
  setObjectName(QStringLiteral("102"));
  setWindowTitle(tr("Create Wind Speed Ratio"));

  // The local variant raises pathBrowsed after a browse, which is what makes OnBasicFolderChanged
  // read the case. The output folder below is the plain variant, which raises nothing, as no other
  // field depends on it.
  m_basicFolder = Named(new tools::CMyEditBrowseFolderCtrl_Local(this, m_ui), 1101);
  auto* basicRow = new QHBoxLayout;
  basicRow->addWidget(new QLabel(tr("TALVEN Core folder"), this));
  basicRow->addWidget(m_basicFolder, 1);

  auto* refBox = new QGroupBox(tr("Reference Site"), this);
  m_refLabel = Named(new QLabel(refBox), 1071);
  m_refLatitude = Named(new QLabel(refBox), 1072);
  m_refLongitude = Named(new QLabel(refBox), 1073);
  // The reference site is shown in labels, not edit fields, so the user changes it through the
  // Edit button's dialog and its three values always come from m_Settings.
  for (QLabel* shown : {m_refLabel, m_refLatitude, m_refLongitude}) {
    shown->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    shown->setMinimumWidth(150);
  }
  auto* editRef = Button(tr("&Edit..."), 1010, refBox);
  m_heightRef = Named(new QLineEdit(refBox), 1021);
  auto* refLayout = new QGridLayout(refBox);
  refLayout->addWidget(new QLabel(tr("Label"), refBox), 0, 0);
  refLayout->addWidget(m_refLabel, 0, 1);
  refLayout->addWidget(new QLabel(tr("Latitude"), refBox), 0, 2);
  refLayout->addWidget(m_refLatitude, 0, 3);
  refLayout->addWidget(new QLabel(tr("Longitude"), refBox), 0, 4);
  refLayout->addWidget(m_refLongitude, 0, 5);
  refLayout->addWidget(editRef, 0, 6);
  refLayout->addWidget(new QLabel(tr("Extraction height"), refBox), 1, 0);
  refLayout->addWidget(m_heightRef, 1, 1);
  refLayout->addWidget(new QLabel(tr("m"), refBox), 1, 2);

  auto* predBox = new QGroupBox(tr("Prediction site"), this);
  auto* addFromCase = Button(tr("Add &from Typhoon Case..."), 1008, predBox);
  auto* add = Button(tr("&Add..."), 1009, predBox);
  auto* edit = Button(tr("&Edit..."), 1011, predBox);
  auto* remove = Button(tr("&Delete"), 1012, predBox);
  auto* view = Button(tr("&View..."), 1006, predBox);
  m_sites = gui::ReportList(
      1121, {tr("No."), tr("Site name"), tr("Latitude"), tr("Longitude")},
      {QStringLiteral("12345"), QStringLiteral("1234567890123456789012345678901234567890"),
       QStringLiteral("12345678901234567890"), QStringLiteral("12345678901234567890")},
      predBox);
  m_heightPred = Named(new QLineEdit(predBox), 1022);
  auto* siteButtons = new QHBoxLayout;
  siteButtons->addWidget(addFromCase);
  siteButtons->addStretch(1);
  for (QPushButton* b : {add, edit, remove, view}) siteButtons->addWidget(b);
  auto* heightRow = new QHBoxLayout;
  heightRow->addWidget(new QLabel(tr("Extraction height"), predBox));
  heightRow->addWidget(m_heightPred);
  heightRow->addWidget(new QLabel(tr("m"), predBox));
  heightRow->addStretch(1);
  auto* predLayout = new QVBoxLayout(predBox);
  predLayout->addLayout(siteButtons);
  predLayout->addWidget(m_sites, 1);
  predLayout->addLayout(heightRow);

  m_description = Named(new QLineEdit(this), 1023);
  m_outputFolder = Named(new tools::CMyEditBrowseFolderCtrl(this, m_ui), 1102);
  auto* outputLayout = new QGridLayout;
  outputLayout->addWidget(new QLabel(tr("Description"), this), 0, 0);
  outputLayout->addWidget(m_description, 0, 1);
  outputLayout->addWidget(new QLabel(tr("Output folder"), this), 1, 0);
  outputLayout->addWidget(m_outputFolder, 1, 1);

  auto* import = Button(tr("&Import settings..."), 1007, this);
  auto* detail = Button(tr("De&tail..."), 1005, this);
  auto* run = Button(tr("&RUN"), 1001, this);
  auto* close = Button(tr("&Close"), 2, this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(import);
  buttons->addWidget(detail);
  buttons->addStretch(1);
  buttons->addWidget(run);
  buttons->addWidget(close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(basicRow);
  layout->addWidget(refBox);
  layout->addWidget(predBox, 1);
  layout->addLayout(outputLayout);
  layout->addLayout(buttons);

  connect(run, &QPushButton::clicked, this, &CCompareTPDDlg::OnRun);
  connect(import, &QPushButton::clicked, this, &CCompareTPDDlg::OnImportSettings);
  connect(detail, &QPushButton::clicked, this, &CCompareTPDDlg::OnDetail);
  connect(editRef, &QPushButton::clicked, this, &CCompareTPDDlg::OnEditReferenceSite);
  connect(addFromCase, &QPushButton::clicked, this, &CCompareTPDDlg::OnAddFromCase);
  connect(add, &QPushButton::clicked, this, &CCompareTPDDlg::OnAddSite);
  connect(edit, &QPushButton::clicked, this, &CCompareTPDDlg::OnEditSite);
  connect(remove, &QPushButton::clicked, this, &CCompareTPDDlg::OnDeleteSite);
  connect(view, &QPushButton::clicked, this, &CCompareTPDDlg::OnViewSite);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // The slot takes no arguments, so Qt drops the clicked item and column; a double click views the
  // selected site just as the View button does.
  connect(m_sites, &QTreeWidget::itemDoubleClicked, this, &CCompareTPDDlg::OnViewSite);
  connect(m_basicFolder, &tools::CMyEditBrowseFolderCtrl::pathBrowsed, this,
          &CCompareTPDDlg::OnBasicFolderChanged);
}

void CCompareTPDDlg::OnInitDialog() {
  tools::CAboutDlg::AddAboutAction(this, QStringLiteral("CompareTPD"));
  if (!QApplication::windowIcon().isNull()) setWindowIcon(QApplication::windowIcon());
  // Without a settings file the start folder is empty and the program folder takes its place. This
  // comes before the loop because both folder boxes copy it as their default path.
  if (m_StartFolder.isEmpty()) m_StartFolder = m_ProgramFolder;
  for (tools::CMyEditBrowseFolderCtrl* folder : {m_basicFolder, m_outputFolder}) {
    folder->EnableFolderBrowseButton();
    folder->m_NewStyleDialog = 1;
    folder->m_DefaultPath = m_StartFolder;
  }
  m_description->setText(FromStd(m_Settings.description));
  // The output box starts with the folder as its text. The basic folder box stays blank and only
  // gets it as the place where browsing begins.
  if (!m_StartFolder.isEmpty()) m_outputFolder->setText(m_StartFolder);
}

// Copies from the settings to the controls only, for the groups whose bits are set in the mask; a
// group left out keeps what the user typed. The site list is not filled here, so code that
// replaces or adds sites calls UpdateSiteList as well.
void CCompareTPDDlg::UpdateSettingControls(const CompareSettings& settings, int mask) {
  if (mask & kShowReferenceSite) {
    m_refLabel->setText(FromStd(settings.referenceSite.label));
    m_refLatitude->setText(FromStd(FormatDegreeForm(settings.referenceSite.latitude)));
    m_refLongitude->setText(FromStd(FormatDegreeForm(settings.referenceSite.longitude)));
  }
  if (mask & kShowTexts) {
    m_heightRef->setText(RealText(settings.extract_height_ref));
    m_heightPred->setText(RealText(settings.extract_height_pred));
    m_description->setText(FromStd(settings.description));
  }
  if (mask & kShowFolders) {
    // Setting the text from code does not raise pathBrowsed, so this does not lead back into
    // OnBasicFolderChanged.
    m_basicFolder->setText(FromStd(settings.basicFolder));
    m_outputFolder->setText(FromStd(settings.outputFolder));
  }
}

// Writes one row wholly from m_Settings, so the site must be stored at this index before the call.
// The shown number is the index plus one: index 0 reads "1".
void CCompareTPDDlg::SetSiteListRow(QTreeWidgetItem* item, std::size_t index) {
  const CompareSite& site = m_Settings.predictionSites[index];
  item->setText(0, QString::number(index + 1));
  item->setText(1, FromStd(site.label));
  item->setText(2, FromStd(FormatDegreeForm(site.latitude)));
  item->setText(3, FromStd(FormatDegreeForm(site.longitude)));
  item->setData(0, kSiteIndexRole, static_cast<qulonglong>(index));
}

// Rebuilds every row in vector order, after which row number and site index are equal. The
// selection is lost with the old rows. A new item given the tree as parent appends itself and
// belongs to the tree.
void CCompareTPDDlg::UpdateSiteList() {
  m_sites->clear();
  for (std::size_t i = 0; i < m_Settings.predictionSites.size(); ++i)
    SetSiteListRow(new QTreeWidgetItem(m_sites), i);
}

// Gives both the row, for work on the widget, and the site index, for work on the vector. Nothing
// selected, or an index beyond the vector, yields no value, and the handlers then return without a
// message. Of several selected rows the first one counts.
std::optional<std::pair<int, std::size_t>> CCompareTPDDlg::SelectedSite() const {
  const std::vector<int> rows = gui::GetSelectedListItems(m_sites);
  if (rows.empty() || rows.front() >= m_sites->topLevelItemCount()) return std::nullopt;
  const std::size_t index =
      m_sites->topLevelItem(rows.front())->data(0, kSiteIndexRole).toULongLong();
  if (index >= m_Settings.predictionSites.size()) return std::nullopt;
  return std::make_pair(rows.front(), index);
}

// The list gets the focus even when the row is out of range, so a caller may pass any number; only
// the selection is then left alone.
void CCompareTPDDlg::SelectRow(int row) {
  m_sites->setFocus();
  if (row < 0 || row >= m_sites->topLevelItemCount()) return;
  m_sites->setCurrentItem(m_sites->topLevelItem(row));
  m_sites->scrollToItem(m_sites->topLevelItem(row));
}

void CCompareTPDDlg::OnRun() {
  // The fields go over as typed, unparsed. RunCompare does the checking and names the input it
  // stopped at; the switch below only moves the focus there so that the user can correct it.
  const CompareRunTexts texts{ToStd(m_basicFolder->text()), ToStd(m_heightRef->text()),
                              ToStd(m_heightPred->text()), ToStd(m_description->text()),
                              ToStd(m_outputFolder->text())};
  const CompareRunOutcome outcome =
      RunCompare(m_Settings, texts, ToStd(m_ProgramFolder), *m_runner, *m_ui);
  switch (outcome.stop) {
    case CompareRunStop::BasicFolder:
      m_basicFolder->Edit()->setFocus();
      break;
    case CompareRunStop::OutputFolder:
      m_outputFolder->Edit()->setFocus();
      break;
    case CompareRunStop::Description:
      m_description->setFocus();
      break;
    case CompareRunStop::ReferenceSite:
      // The reference site has no field to type in, so its Edit button gets the focus. It is found
      // by the object name that BuildControls gives it; if the number changes there, it must
      // change here too, or findChild returns null.
      findChild<QPushButton*>(QStringLiteral("1010"))->setFocus();
      break;
    case CompareRunStop::PredictionSite:
      // The site index can serve as the row number because rows are built in index order, added at
      // the end and renumbered after a deletion.
      SelectRow(static_cast<int>(outcome.siteIndex));
      break;
    case CompareRunStop::TooManySites:
      m_sites->setFocus();
      break;
    // These outcomes belong to no input field, so the focus stays where it is.
    case CompareRunStop::ControlFile:
    case CompareRunStop::None:
      break;
  }
}

void CCompareTPDDlg::OnImportSettings() {
  // Browsing resumes in the folder of the last import and begins in the start folder.
  const std::string folder =
      ToStd(m_LastSettingsFolder.isEmpty() ? m_StartFolder : m_LastSettingsFolder);
  gui::FileDialogSpec spec;
  spec.filter = Filter("Setting file(*.tvi)\0*.tvi\0\0");
  spec.initial_folder = folder;
  spec.default_extension = ".tvi";
  // The path goes in as the proposed file and comes back as the chosen one.
  std::string path = CompareControlFileName(folder, "");
  if (!gui::ShowFileDialog(*m_ui, /*open=*/true, spec, path)) return;
  // Remembered before the file is read, so the next import opens in this folder even if the read
  // fails.
  m_LastSettingsFolder = FromStd(FolderOf(path));
  std::optional<tg::Error> error;
  gui::ReadNotes notes;
  if (!ReadCompareControlFile(path, m_Settings, &error, &notes)) {
    // A file that cannot be opened changes nothing, quietly; a file that
    // cannot be taken says why.
    if (tg::gui::IsDamaged(error))
      m_ui->ShowMessage(error->what(), gui::MessageButtons::Ok, gui::MessageIcon::Error);
    return;
  }
  UpdateSettingControls(m_Settings, kShowAll);
  UpdateSiteList();
  // The notes come last, when the controls and the list already show what was read.
  tools::ShowReadNotes(*m_ui, notes);
}

void CCompareTPDDlg::OnDetail() {
  CDlgDetail dialog(this);
  // The sub-dialog works on a copy, and only acceptance takes the whole set back, so a cancel
  // changes nothing. No control is refreshed here, which leaves typed text alone.
  dialog.m_Settings = m_Settings;
  if (dialog.exec() == QDialog::Accepted) m_Settings = dialog.GetCompareSettings();
}

void CCompareTPDDlg::OnEditReferenceSite() {
  CDlgEditSite dialog(*m_ui, this);
  // The current values are handed in as the starting point. Unlike the prediction site handlers,
  // this one passes no names in use.
  dialog.m_SiteName = m_Settings.referenceSite.label;
  dialog.m_Latitude = m_Settings.referenceSite.latitude;
  dialog.m_Longitude = m_Settings.referenceSite.longitude;
  dialog.m_SubTitle = "Edit reference site";
  if (dialog.exec() != QDialog::Accepted) return;
  m_Settings.referenceSite = dialog.GetSite();
  // Only the reference site: what was typed into the other fields stays.
  UpdateSettingControls(m_Settings, kShowReferenceSite);
}

void CCompareTPDDlg::OnAddFromCase() {
  std::string caseFile;
  // The folder part ends in '/', so "/p/" and "proj.tgp" join to "/p/proj.tgp". Without a project
  // file both parts are empty, and so is the result.
  const std::string projectFile = m_CommandLine.ProjectFolder + m_CommandLine.ProjectFileName;
  // The case can be picked from the project only in tool mode with a project file given; otherwise
  // the user looks for the case file on disk.
  if (m_CommandLine.IsToolMode && !projectFile.empty()) {
    CDlgSelTGCase dialog(*m_ui, this);
    dialog.m_ProjectFile = projectFile;
    if (dialog.exec() != QDialog::Accepted) return;
    caseFile = dialog.m_CaseFile;
  } else {
    const std::string folder = ToStd(m_LastCaseFolder.isEmpty() ? m_StartFolder : m_LastCaseFolder);
    gui::FileDialogSpec spec;
    spec.filter = Filter("Typhoon case file(*.tvi)\0*.tvi\0\0");
    spec.initial_folder = folder;
    spec.default_extension = ".tvi";
    // The name is appended directly, so the folder has to end in '/'.
    caseFile = folder + gui::kCaseFileName;
    if (!gui::ShowFileDialog(*m_ui, /*open=*/true, spec, caseFile)) return;
  }
  m_LastCaseFolder = FromStd(FolderOf(caseFile));

  // The sites are read into a separate result first; on failure its message is shown and the list
  // stays as it was.
  const CaseDesignSites read = ReadCaseDesignSites(caseFile);
  if (!read.caseRead) {
    m_ui->ShowMessage(read.message, gui::MessageButtons::Ok);
    return;
  }
  // New sites go behind the present ones, so the indexes of those do not change.
  m_Settings.predictionSites.insert(m_Settings.predictionSites.end(), read.sites.begin(),
                                    read.sites.end());
  // Only the list: what was typed into the other fields stays.
  UpdateSettingControls(m_Settings, kShowSites);
  UpdateSiteList();
}

void CCompareTPDDlg::OnAddSite() {
  const std::vector<int> selected = gui::GetSelectedListItems(m_sites);
  // Remembered so that a cancelled dialog gives the selection and the focus back; -1 means that no
  // row was selected.
  const int remembered = selected.empty() ? -1 : selected.front();
  CDlgEditSite dialog(*m_ui, this);
  for (const CompareSite& site : m_Settings.predictionSites)
    dialog.m_NamesInUse.push_back(site.label);
  dialog.m_SubTitle = "Add site";
  if (dialog.exec() != QDialog::Accepted) {
    if (remembered >= 0) SelectRow(remembered);
    return;
  }
  m_Settings.predictionSites.push_back(dialog.GetSite());
  const std::size_t index = m_Settings.predictionSites.size() - 1;
  // The new site is last in the vector and its row last in the list, so one added row is enough
  // and the other rows keep their indexes.
  SetSiteListRow(new QTreeWidgetItem(m_sites), index);
  SelectRow(m_sites->topLevelItemCount() - 1);
}

void CCompareTPDDlg::OnEditSite() {
  const auto selected = SelectedSite();
  if (!selected) return;
  const auto [row, index] = *selected;
  CDlgEditSite dialog(*m_ui, this);
  // The site's own label is left out, so keeping the name does not count as a duplicate. With
  // sites A, B and C, editing B passes A and C.
  for (std::size_t i = 0; i < m_Settings.predictionSites.size(); ++i)
    if (i != index) dialog.m_NamesInUse.push_back(m_Settings.predictionSites[i].label);
  const CompareSite& site = m_Settings.predictionSites[index];
  dialog.m_SiteName = site.label;
  dialog.m_Latitude = site.latitude;
  dialog.m_Longitude = site.longitude;
  dialog.m_SubTitle = "Edit site";
  if (dialog.exec() == QDialog::Accepted) {
    m_Settings.predictionSites[index] = dialog.GetSite();
    SetSiteListRow(m_sites->topLevelItem(row), index);
  }
  // Reached after a cancel as well, so the edited row is selected and the list has the focus
  // either way.
  SelectRow(row);
}

void CCompareTPDDlg::OnDeleteSite() {
  const auto selected = SelectedSite();
  if (!selected) return;
  const auto [row, index] = *selected;
  // The text needs the label, so it is put together before the site is erased.
  const std::string message =
      "The site [" + m_Settings.predictionSites[index].label + "] is deleted. Are you all right?";
  if (m_ui->ShowMessage(message, gui::MessageButtons::YesNo) != gui::MessageAnswer::Yes) return;
  m_Settings.predictionSites.erase(m_Settings.predictionSites.begin() +
                                   static_cast<std::ptrdiff_t>(index));
  // takeTopLevelItem removes the row from the tree and hands over its ownership; the unique_ptr
  // deletes it when the function ends.
  const std::unique_ptr<QTreeWidgetItem> removed(m_sites->takeTopLevelItem(row));
  for (int r = 0; r < m_sites->topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = m_sites->topLevelItem(r);
    const std::size_t i = item->data(0, kSiteIndexRole).toULongLong();
    // Erasing moved every later site down by one, and the rows have to follow or they would point
    // at the wrong site. After index 1 of four is deleted, the rows holding 2 and 3 get 1 and 2
    // and show "2" and "3", which is the old index.
    if (i > index) {
      item->setData(0, kSiteIndexRole, static_cast<qulonglong>(i - 1));
      item->setText(0, QString::number(i));
    }
  }
  m_sites->setFocus();
  // The row that moved up into the gap is selected, or the new last one: deleting row 3 of four
  // selects min(3, 2) = 2. An emptied list only gets the focus.
  if (m_sites->topLevelItemCount() > 0) SelectRow(std::min(row, m_sites->topLevelItemCount() - 1));
}

void CCompareTPDDlg::OnViewSite() {
  const auto selected = SelectedSite();
  if (!selected) return;
  // The request is built from the current settings at each call and kept in a member. The view
  // window itself is created once in the constructor and reused, so it needs its new data before
  // exec.
  m_LastSiteView = MakeSiteViewRequest(m_Settings, selected->second);
  m_SiteView->SetSiteViewData(m_LastSiteView->ratioFile, m_LastSiteView->mapFile,
                              {m_LastSiteView->site});
  m_SiteView->exec();
}

// Runs when the basic folder box reports a browse, not while the user types. The system folder
// browser reports even when it is cancelled, so the text may be unchanged and the same case is
// then read again.
void CCompareTPDDlg::OnBasicFolderChanged() {
  m_Settings.basicFolder = NormalizeFolderText(ToStd(m_basicFolder->text()));
  // The case is read into locals, and its sites reach m_Settings only after a successful read. The
  // folder itself is already stored by then and stays stored if the read fails.
  gui::PeakProject project;
  std::vector<gui::PeakSite> sites;
  // An empty folder names no case file (it would be looked up in the
  // current folder).
  std::optional<tg::Error> error;
  // With an empty folder the second test is skipped and error stays unset, so the user gets the
  // general message below.
  if (m_Settings.basicFolder.empty() ||
      !ReadBasicCaseFile(m_Settings.basicFolder + std::string(kBasicCaseFileName), project, sites,
                         &error)) {
    // A damaged file is named with its line; one that is not there is named.
    if (error && error->code() == tg::kErrorRead)
      m_ui->ShowMessage(error->what(), gui::MessageButtons::Ok, gui::MessageIcon::Error);
    else
      m_ui->ShowMessage("The file does not read.\n[" + std::string(kBasicCaseFileName) + "]",
                        gui::MessageButtons::Ok);
    return;
  }
  TakeBasicCaseSites(m_Settings, project, sites);
  UpdateSettingControls(m_Settings, kShowAll);
  UpdateSiteList();
}

}  // namespace tg::comparetpd
