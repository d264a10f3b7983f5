/*
 * Turns the user's choice of drive, months and stations into a conversion request and runs it,
 * clipped to a typhoon case on demand. The constructor builds the controls and then fills them
 * from the volumes, the settings file and, in tool mode, the project. Load scans the data folder
 * into m_months and m_stations, the list rows carry indexes into these vectors, and Convert
 * collects the selected rows into the request. Selection changes, the output folder box and the
 * clipping check box lead to UpdateControlStates, which decides what may be clicked.
 */
#include "tools/obstoseries/qt/CObsToSeriesDlg.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/qt/QtUiService.h"
#include "gui/foundation/qt/dialog_controls.h"
#include "tools/common/CAboutDlg.h"
#include "tools/common/CMyEditBrowseFolderCtrl.h"
#include "tools/common/CToolDialog.h"
#include "tools/obstoseries/core/obs_clip.h"
#include "tools/obstoseries/core/obs_series.h"
#include "tools/obstoseries/core/station_edit.h"
#include "tools/obstoseries/core/surf_project.h"
#include "tools/obstoseries/qt/CDlgEditSite.h"
#include "tools/obstoseries/qt/CDlgSelectCase.h"

namespace tg::obs {

namespace {

using gui::Button;
using gui::Named;

// Q and S cross between the UTF-8 std::string of the core and the QString of the widgets.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// A report list of (heading, sample text) columns whose rows are selected several at a time.
QTreeWidget* MultiChoiceList(int id, QWidget* parent,
                             const std::vector<std::pair<const char*, const char*>>& columns) {
  QStringList headings;
  QStringList samples;
  for (const auto& [heading, sample] : columns) {
    headings << QObject::tr(heading);
    samples << QLatin1String(sample);
  }
  QTreeWidget* list = gui::ReportList(id, headings, samples, parent);
  // OnConvert takes several months and stations in one run, and OnDeleteSite removes several rows
  // at once.
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  return list;
}

// The About box: the tools' box with this program's version and notice.
void AddAboutAction(QWidget* dialog) {
  auto* action = new QAction(QStringLiteral("バージョン情報 ObsToSeries(&A)..."), dialog);
  action->setObjectName(QStringLiteral("about"));
  // With this policy a right click on the dialog shows its actions as a menu, so the added action
  // needs no menu of its own.
  dialog->setContextMenuPolicy(Qt::ActionsContextMenu);
  dialog->addAction(action);
  QObject::connect(action, &QAction::triggered, dialog, [dialog] {
    tools::CAboutDlg about(QStringLiteral("ObsToSeries"), dialog);
    if (auto* version = about.findChild<QLabel*>(QStringLiteral("version"))) {
      version->setText(
          QStringLiteral("ObsToSeries, Version %1").arg(QLatin1String(kObsToSeriesVersion)));
    }
    auto* notice = new QLabel(Q(GetLegalNotice()), &about);
    notice->setObjectName(QStringLiteral("notice"));
    // The notice goes below the first item of the box. It is a child of the box on the stack and
    // is destroyed with it when the handler returns.
    if (auto* layout = qobject_cast<QVBoxLayout*>(about.layout())) layout->insertWidget(1, notice);
    about.exec();
  });
}

}  // namespace

// Prepares the dialog's start values from the parsed command line. OnInitDialog joins settings
// folder and file name without adding a slash, so the folder has to bring its own.
ObsToSeriesStart StartFromCommandLine(const tools::ToolCommandLine& commandLine,
                                      const QString& programFolder) {
  ObsToSeriesStart start;
  start.settingsFolder = Q(tools::NormalizeSettingsFolder(commandLine.SettingsFolder));
  start.settingsFileName = Q(tg::trim(commandLine.SettingsFileName));
  start.programFolder = programFolder;
  start.toolMode = commandLine.IsToolMode;
  return start;
}

// The volume source used when the constructor is given none. A volume that is not ready stays in
// the result with its flag false, so MakeDriveList can decide about it.
std::vector<VolumeInfo> MountedVolumes() {
  std::vector<VolumeInfo> volumes;
  for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
    const std::string root = tg::with_trailing_slash(S(storage.rootPath()));
    std::error_code error;
    // The error_code form does not throw: a root that cannot be queried counts as no folder and is
    // skipped.
    if (!std::filesystem::is_directory(root, error)) continue;  // files bound into place
    volumes.push_back({root, storage.fileSystemType().toStdString(), S(storage.name()),
                       storage.isValid() && storage.isReady()});
  }
  return volumes;
}

// The order matters: the browse controls made in BuildControls are handed m_ui, and OnInitDialog
// writes into controls that must exist by then. A service passed in stays the caller's; only the
// one made here is owned. An empty volume source is replaced by MountedVolumes.
CObsToSeriesDlg::CObsToSeriesDlg(const ObsToSeriesStart& start, VolumeSource volumes,
                                 gui::UiService* ui, QWidget* parent)
    : QDialog(parent) {
  if (!ui) {
    m_ownUi = std::make_unique<gui::QtUiService>(this);
    ui = m_ownUi.get();
  }
  m_ui = ui;
  BuildControls();
  OnInitDialog(start, volumes ? volumes : VolumeSource(&MountedVolumes));
}

// Destroying m_ownUi needs the complete service type, which is included above.
CObsToSeriesDlg::~CObsToSeriesDlg() = default;

// Creates and connects the controls but gives them no data; that is left to OnInitDialog. The
// numeric ids become object names, and OnConvert finds the Select button by its name "1011".
void CObsToSeriesDlg::BuildControls() {
  setObjectName(QStringLiteral("102"));
  setWindowTitle(tr("Convert AMeDAS to TimeSeries Data from CD-ROM"));

  m_drives = Named(new QComboBox(this), 1032);
  m_drives->setMinimumWidth(260);
  auto* driveRow = new QHBoxLayout;
  driveRow->addWidget(new QLabel(tr("Drive"), this));
  driveRow->addWidget(m_drives, 1);

  auto* browseBox = new QGroupBox(tr("Browse"), this);
  m_dataFolder = Named(new tools::CMyEditBrowseFolderCtrl(browseBox, m_ui), 1021);
  m_indexFolder = Named(new tools::CMyEditBrowseFolderCtrl(browseBox, m_ui), 1022);
  auto* load = Button(tr("Load"), 1003, this);
  auto* browseLayout = new QGridLayout(browseBox);
  browseLayout->addWidget(new QLabel(tr("Data folder"), browseBox), 0, 0);
  browseLayout->addWidget(m_dataFolder, 0, 1);
  browseLayout->addWidget(new QLabel(tr("Index folder (idx\\)"), browseBox), 1, 0);
  browseLayout->addWidget(m_indexFolder, 1, 1);
  browseLayout->setColumnStretch(1, 1);

  auto* infoBox = new QGroupBox(tr("AMeDAS data information"), this);
  m_allMonths = Named(new QCheckBox(tr("All"), infoBox), 1031);
  // Hidden, but still in effect: OnInitDialog checks it, and OnLoad then selects the whole month
  // list through OnAllMonthsClicked.
  m_allMonths->setVisible(false);
  m_monthList = MultiChoiceList(1026, infoBox,
                                {{"Year", "123456"},
                                 {"Month", "123456"},
                                 {"Folder", "12345678901234567890"},
                                 {"Files", "123456"}});
  auto* deleteMonth = Button(tr("&Delete..."), 1006, infoBox);
  m_siteList = MultiChoiceList(
      1027, infoBox,
      {{"No.", "123456"}, {"Site Name", "123456789012345"}, {"Site ID", "12345678"}});
  auto* newSite = Button(tr("&New..."), 1007, infoBox);
  // Edit and Delete are members because UpdateControlStates switches them with the selection; New
  // needs no selection and stays enabled.
  m_editSite = Button(tr("&Edit..."), 1005, infoBox);
  m_deleteSite = Button(tr("D&elete..."), 1008, infoBox);
  auto* infoLayout = new QGridLayout(infoBox);
  infoLayout->addWidget(new QLabel(tr("Date"), infoBox), 0, 0);
  infoLayout->addWidget(m_allMonths, 0, 1);
  infoLayout->addWidget(new QLabel(tr("Select sites"), infoBox), 0, 2);
  infoLayout->addWidget(m_monthList, 1, 0, 1, 2);
  infoLayout->addWidget(m_siteList, 1, 2);
  auto* monthButtons = new QHBoxLayout;
  monthButtons->addStretch(1);
  monthButtons->addWidget(deleteMonth);
  infoLayout->addLayout(monthButtons, 2, 0, 1, 2);
  auto* siteButtons = new QHBoxLayout;
  siteButtons->addStretch(1);
  siteButtons->addWidget(newSite);
  siteButtons->addWidget(m_editSite);
  siteButtons->addWidget(m_deleteSite);
  infoLayout->addLayout(siteButtons, 2, 2);
  infoLayout->setColumnStretch(1, 1);
  infoLayout->setColumnStretch(2, 1);

  // The clipping group is always offered: a user who turned clipping off
  // once can turn it on again.
  auto* surfBox = new QGroupBox(tr("TALVEN Surf"), this);
  m_surfBox = surfBox;
  m_clipCheck = Named(
      new QCheckBox(tr("Clipping by the case of the \"TALVEN Surf\" project"), surfBox), 1033);
  auto* projectLabel = Named(new QLabel(tr("Project"), surfBox), 1051);
  m_projectTitle = Named(new QLineEdit(surfBox), 1101);
  m_projectTitle->setReadOnly(true);
  auto* caseLabel = Named(new QLabel(tr("Case"), surfBox), 1052);
  m_caseName = Named(new QLineEdit(surfBox), 1102);
  m_caseName->setReadOnly(true);
  auto* selectCase = Button(tr("&Select..."), 1011, surfBox);
  connect(selectCase, &QPushButton::clicked, this, &CObsToSeriesDlg::OnSelectCase);
  // These are enabled and disabled together with the check box. The check box itself must stay out
  // of the list, or clearing it would disable it for good.
  m_clipControls = {projectLabel, m_projectTitle, caseLabel, m_caseName, selectCase};
  auto* surfLayout = new QGridLayout(surfBox);
  surfLayout->addWidget(m_clipCheck, 0, 0, 1, 3);
  surfLayout->addWidget(projectLabel, 1, 0);
  surfLayout->addWidget(m_projectTitle, 1, 1);
  surfLayout->addWidget(caseLabel, 2, 0);
  surfLayout->addWidget(m_caseName, 2, 1);
  surfLayout->addWidget(selectCase, 2, 2);

  m_outputFolder = Named(new tools::CMyEditBrowseFolderCtrl(this, m_ui), 1023);
  m_convert = Button(tr("Con&vert"), 1004, this);
  auto* close = Button(tr("&Close"), 1, this);
  auto* outputRow = new QHBoxLayout;
  outputRow->addWidget(new QLabel(tr("Output folder"), this));
  outputRow->addWidget(m_outputFolder, 1);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch(1);
  buttonRow->addWidget(m_convert);
  buttonRow->addWidget(close);

  auto* loadRow = new QHBoxLayout;
  loadRow->addStretch(1);
  loadRow->addWidget(load);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(driveRow);
  layout->addWidget(browseBox);
  layout->addLayout(loadRow);
  layout->addWidget(infoBox, 1);
  layout->addWidget(surfBox);
  layout->addLayout(outputRow);
  layout->addLayout(buttonRow);
  resize(780, 560);

  connect(load, &QPushButton::clicked, this, &CObsToSeriesDlg::OnLoad);
  connect(m_convert, &QPushButton::clicked, this, &CObsToSeriesDlg::OnConvert);
  connect(close, &QPushButton::clicked, this, &CObsToSeriesDlg::OnCloseDialog);
  connect(m_monthList, &QTreeWidget::itemSelectionChanged, this,
          &CObsToSeriesDlg::UpdateControlStates);
  connect(m_siteList, &QTreeWidget::itemSelectionChanged, this,
          &CObsToSeriesDlg::UpdateControlStates);
  connect(m_allMonths, &QCheckBox::clicked, this, &CObsToSeriesDlg::OnAllMonthsClicked);
  // Convert depends on this folder existing, so it is tested again at each change of the text.
  connect(m_outputFolder->Edit(), &QLineEdit::textChanged, this,
          &CObsToSeriesDlg::UpdateControlStates);
  connect(m_clipCheck, &QCheckBox::toggled, this, &CObsToSeriesDlg::UpdateControlStates);
  connect(newSite, &QPushButton::clicked, this, &CObsToSeriesDlg::OnNewSite);
  connect(m_editSite, &QPushButton::clicked, this, &CObsToSeriesDlg::OnEditSite);
  connect(m_deleteSite, &QPushButton::clicked, this, &CObsToSeriesDlg::OnDeleteSite);
  // Only a choice of the user changes the folders, not a selection made here.
  connect(m_drives, &QComboBox::activated, this, &CObsToSeriesDlg::OnDriveChanged);
}

// Fills the dialog in dependent steps: drives first, since they supply a default data folder, then
// the settings file, the boxes and lists, and last the clipping project, whose folder and name
// come from those settings. UpdateControlStates runs at the end, when the values it reads are in
// place.
void CObsToSeriesDlg::OnInitDialog(const ObsToSeriesStart& start, const VolumeSource& volumes) {
  AddAboutAction(this);

  const DriveList drives = MakeDriveList(volumes());
  m_drives->clear();
  for (const DriveEntry& entry : drives.m_entries) {
    // The size is taken before the push, so the first entry stores 0 and m_driveRoots[0] is its
    // root. OnDriveChanged follows this index back.
    m_drives->addItem(Q(entry.m_text), static_cast<int>(m_driveRoots.size()));
    m_driveRoots.push_back(entry.m_root);
  }
  m_drives->setCurrentIndex(drives.m_startEntry);

  for (auto* box : {m_dataFolder, m_indexFolder, m_outputFolder}) box->EnableFolderBrowseButton();
  m_outputFolder->m_NewStyleDialog = 1;
  m_allMonths->setChecked(true);

  m_settingsFolder = S(start.settingsFolder);
  // Both parts are needed to name a settings file. One that is named but not there is no error:
  // the defaults stand, and the path is kept for saving.
  if (!start.settingsFolder.isEmpty() && !start.settingsFileName.isEmpty()) {
    m_settingsPath = S(start.settingsFolder + start.settingsFileName);
    std::optional<tg::Error> error;
    gui::ReadNotes notes;
    if (tg::file_exists(m_settingsPath)) {
      if (!ReadObsToSeriesIni(m_settings, m_settingsPath, &m_clip, &error, &notes)) {
        // A damaged settings file is shown and never written over.
        m_settingsRefused = true;
        m_ui->ShowMessage(error ? std::string(error->what()) : m_settingsPath,
                          gui::MessageButtons::Ok, gui::MessageIcon::Error);
      } else if (m_settings.m_nBrowseFolder != 0 && m_drives->count() > 0) {
        // In browse mode the last entry is selected, so the browse entry has to come last in the
        // drive list.
        m_drives->setCurrentIndex(m_drives->count() - 1);
      }
      tools::ShowReadNotes(*m_ui, notes);
    }
    m_dataFolder->setText(Q(m_settings.m_strDataFolder));
    m_indexFolder->setText(Q(m_settings.m_strIndexFolder));
    m_outputFolder->setText(Q(m_settings.m_strOutputFolder));
  } else {
    // Nothing is read from this path; it only tells OnConvert where to save the settings.
    m_settingsPath = S(start.programFolder) + gui::kObsToSeriesIniName;
  }
  // A negative start entry means there is no drive to take the folder from, and the box then stays
  // empty.
  if (m_settings.m_strDataFolder.empty() && drives.m_startEntry >= 0) {
    m_settings.m_strDataFolder =
        drives.m_entries[static_cast<std::size_t>(drives.m_startEntry)].m_root;
    m_dataFolder->setText(Q(m_settings.m_strDataFolder));
  }
  FillMonthList();
  FillStationList();

  std::string projectFolder = m_settingsFolder;
  // In tool mode the project is looked for two levels above the settings folder: for /work/a/b/
  // that is /work. It is used only when the settings name no project folder.
  if (start.toolMode) projectFolder = gui::MakeAbsolutePath("../../", m_settingsFolder);
  if (m_clip.m_projectFolder.empty()) m_clip.m_projectFolder = projectFolder;

  // In tool mode the case named in the settings is found again (the last
  // label matching without regard to case); a failed load changes nothing,
  // and a refused file of the project is shown.
  if (start.toolMode) {
    SurfProjectData project;
    std::string folder = m_clip.m_projectFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::optional<tg::Error> error;
    const std::string path = folder + m_clip.m_projectFileName;
    // An absent project file is passed over silently. It still sets the error, and the next branch
    // tests for that so that no case is looked up in a project that was not loaded.
    if (!m_clip.m_projectFileName.empty() && !LoadSurfProject({}, path, project, nullptr, &error) &&
        !IsAbsentFile(error, path)) {
      tools::ShowRefusedFile(*m_ui, error, path);
    } else if (!m_clip.m_projectFileName.empty() && !error) {
      for (std::size_t i = 0; i < project.m_cases.size(); ++i) {
        if (!tg::iequals(project.m_cases[i].m_label, m_clip.m_caseName)) continue;
        // The loop runs on after a match, so a later equal label replaces both the case and its
        // index.
        m_selectedCase = project.m_cases[i];
        m_clip.m_caseIndex = static_cast<int>(i);
      }
    }
  }

  m_clipCheck->setChecked(m_clip.m_clip);
  m_projectTitle->setText(Q(m_clip.m_projectTitle));
  m_caseName->setText(Q(m_clip.m_caseName));
  // Called explicitly because setChecked() sends no signal when the box already has that state.
  UpdateControlStates();
}

// The close box takes the same way out as the Close button. The event is ignored because done()
// already hides the dialog and ends exec().
void CObsToSeriesDlg::closeEvent(QCloseEvent* event) {
  event->ignore();
  OnCloseDialog();
}

void CObsToSeriesDlg::OnCloseDialog() { done(QDialog::Accepted); }

// Brings a typed folder into the form the path joins here expect, with exactly one slash at the
// end: " /mnt/cd// " gives "/mnt/cd/". An empty text stays empty and does not become the root.
std::string CObsToSeriesDlg::FolderFromBox(const QString& text) {
  std::string folder = tg::to_slash(tg::trim(S(text)));
  if (folder.empty()) return folder;
  // A text of slashes alone means the root folder.
  if (folder.find_first_not_of('/') == std::string::npos) return "/";
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + "/";
}

// Gives the selected rows in ascending order. Qt does not promise an order for selectedItems(),
// while OnDeleteSite needs the rows sorted and OnConvert passes them on in list order.
std::vector<int> CObsToSeriesDlg::GetSelectedItems(QTreeWidget* list) {
  std::vector<int> rows;
  for (QTreeWidgetItem* item : list->selectedItems())
    rows.push_back(list->indexOfTopLevelItem(item));
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Gives the position in m_months or m_stations that the row stands for, or -1 when there is no
// such row. The callers test the range before they use it.
int CObsToSeriesDlg::ItemIndex(QTreeWidget* list, int row) {
  const QTreeWidgetItem* item = list->topLevelItem(row);
  return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Derives the state of the buttons and boxes afresh from the settings, the selections and the
// output folder, so it can be called at any time once the controls exist. Edit needs exactly one
// station, Delete at least one.
void CObsToSeriesDlg::UpdateControlStates() {
  const bool browse = m_settings.m_nBrowseFolder != 0;
  // The folder boxes can be edited for the browse entry only; for a drive, OnDriveChanged fills
  // them.
  m_dataFolder->setEnabled(browse);
  m_indexFolder->setEnabled(browse);
  m_monthList->setEnabled(true);
  const std::size_t sites = GetSelectedItems(m_siteList).size();
  m_editSite->setEnabled(sites == 1);
  m_deleteSite->setEnabled(sites >= 1);
  std::error_code error;
  const std::string output = S(m_outputFolder->text());
  // Existence is enough to enable the button, and the error_code form keeps a half-typed path from
  // throwing. OnConvert then checks that it really is a folder.
  const bool outputExists = !output.empty() && std::filesystem::exists(output, error);
  m_convert->setEnabled(outputExists && !GetSelectedItems(m_monthList).empty() && sites >= 1);
  for (QWidget* control : m_clipControls) control->setEnabled(m_clipCheck->isChecked());
}

void CObsToSeriesDlg::FillMonthList() {
  m_monthList->clear();
  for (std::size_t i = 0; i < m_months.size(); ++i) {
    const MonthFolderEntry& m = m_months[i];
    auto* item = new QTreeWidgetItem({QString::number(m.m_year), QString::number(m.m_month),
                                      Q(m.m_subPath), QString::number(m.m_fileCount)});
    // The index into m_months leads OnConvert from a selected row back to its month.
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    m_monthList->addTopLevelItem(item);
  }
}

// Writes one station into a row that must already be in the list; neither row nor index is checked
// here. The shown number counts from 1, so row 0 reads 1, and station number 7 reads 00007.
void CObsToSeriesDlg::SetStationRow(int row, int index) {
  QTreeWidgetItem* item = m_siteList->topLevelItem(row);
  const StationRecord& s = m_stations[static_cast<std::size_t>(index)];
  item->setData(0, Qt::UserRole, index);
  item->setText(0, QString::number(row + 1));
  item->setText(1, Q(s.m_nameKanji));
  item->setText(2, QStringLiteral("%1").arg(s.m_number, 5, 10, QLatin1Char('0')));
}

// Rebuilds the list and selects again the stations that were selected before the last load. They
// are recognized by station number, because their positions may differ in the new table.
void CObsToSeriesDlg::FillStationList() {
  m_siteList->clear();
  std::vector<int> noted;
  for (std::size_t i = 0; i < m_stations.size(); ++i) {
    m_siteList->addTopLevelItem(new QTreeWidgetItem);
    SetStationRow(static_cast<int>(i), static_cast<int>(i));
    if (std::find(m_rememberedStations.begin(), m_rememberedStations.end(),
                  m_stations[i].m_number) != m_rememberedStations.end()) {
      noted.push_back(static_cast<int>(i));
    }
  }
  for (int row : noted) m_siteList->topLevelItem(row)->setSelected(true);
  if (!noted.empty()) {
    // NoUpdate moves just the current row. Without it the call would replace the whole selection
    // with this single row.
    m_siteList->setCurrentItem(m_siteList->topLevelItem(noted.front()), 0,
                               QItemSelectionModel::NoUpdate);
    m_siteList->scrollToItem(m_siteList->topLevelItem(noted.front()));
  }
}

// Also called by OnLoad after each refill. When the box is not checked, the selection is left as
// it is.
void CObsToSeriesDlg::OnAllMonthsClicked() {
  if (m_allMonths->isChecked()) m_monthList->selectAll();
  UpdateControlStates();
}

// Sets both folders from the chosen entry. It changes the settings and the boxes only; the lists
// keep the last scan until Load is pressed.
void CObsToSeriesDlg::OnDriveChanged() {
  m_settings.m_nBrowseFolder = 0;
  std::string path;
  const int current = m_drives->currentIndex();
  if (m_drives->count() > 0 && current >= 0) {
    const int index = m_drives->itemData(current).toInt();
    if (index >= 0 && index < static_cast<int>(m_driveRoots.size())) {
      path = m_driveRoots[static_cast<std::size_t>(index)];
    }
    if (tg::iequals(S(m_drives->itemText(current)), kBrowseEntryText))
      m_settings.m_nBrowseFolder = 1;
  }
  m_settings.m_strDataFolder = path;
  // A browse root /mnt/cd/ gives the index folder /mnt/cd/idx/. For a plain drive the index folder
  // is left empty.
  m_settings.m_strIndexFolder = m_settings.m_nBrowseFolder != 0 ? path + "idx/" : std::string();
  m_dataFolder->setText(Q(m_settings.m_strDataFolder));
  m_indexFolder->setText(Q(m_settings.m_strIndexFolder));
  UpdateControlStates();
}

// Replaces both lists by a new scan of the data folder. Stations added, edited or deleted by hand
// are lost, because the table is taken afresh from the index.
void CObsToSeriesDlg::OnLoad() {
  // The selected numbers must be noted before m_stations is cleared, since the rows only hold
  // indexes into it.
  m_rememberedStations.clear();
  for (int row : GetSelectedItems(m_siteList)) {
    const int index = ItemIndex(m_siteList, row);
    if (index >= 0 && index < static_cast<int>(m_stations.size()))
      m_rememberedStations.push_back(m_stations[static_cast<std::size_t>(index)].m_number);
  }
  // Emptied before the scan, so a refused index leaves empty lists and not those of an earlier
  // folder.
  m_months.clear();
  m_stations.clear();
  FillMonthList();
  FillStationList();
  OnAllMonthsClicked();
  UpdateControlStates();

  m_settings.m_strDataFolder = FolderFromBox(m_dataFolder->text());
  m_settings.m_strIndexFolder = FolderFromBox(m_indexFolder->text());
  gui::ReadNotes notes;
  {
    // The wait cursor lasts to the end of this block, so it is gone before the notes are shown.
    gui::WaitCursor wait(*m_ui);
    std::optional<tg::Error> error;
    AmedasCatalogue catalogue = LoadAmedasCatalogue(
        m_settings.m_strDataFolder, m_settings.m_strIndexFolder, &error, &notes);
    if (error) {
      // A damaged station index: nothing of the scan is listed.
      tools::ShowRefusedFile(*m_ui, error, m_settings.m_strDataFolder);
      return;
    }
    // The boxes may be changed after the scan while the months still belong to this folder, so
    // OnConvert reads from here and not from the box.
    m_loadedDataFolder = m_settings.m_strDataFolder;
    m_months = std::move(catalogue.m_months);
    m_stations = std::move(catalogue.m_stations);
    FillMonthList();
    FillStationList();
    OnAllMonthsClicked();
    UpdateControlStates();
  }
  // Index files read in part say so; the scan is listed all the same.
  if (!notes.empty()) {
    std::string text;
    for (const std::string& note : notes) text += (text.empty() ? "" : "\n") + note;
    m_ui->ShowMessage(text, gui::MessageButtons::Ok, gui::MessageIcon::Information);
  }
}

// Checks the selection, the output folder and the clipping case in turn, then builds the request
// and converts. A failed check returns before anything is written.
void CObsToSeriesDlg::OnConvert() {
  const std::vector<int> monthRows = GetSelectedItems(m_monthList);
  const std::vector<int> siteRows = GetSelectedItems(m_siteList);
  if (monthRows.empty() || siteRows.empty()) return;
  const std::string output = FolderFromBox(m_outputFolder->text());
  if (!tg::folder_exists(output)) {
    // The focus is set before the message and again after it, because the message box takes it
    // away while it is open.
    m_outputFolder->Edit()->setFocus();
    m_ui->ShowMessage("The specified folder is not found.");
    m_outputFolder->Edit()->setFocus();
    return;
  }
  // From here on the check box decides, and the same value is saved with the settings.
  m_clip.m_clip = m_clipCheck->isChecked();
  if (m_clip.m_clip) {
    const ClipCaseCheck check = CheckClipCase(m_clip);
    if (check != ClipCaseCheck::ok) {
      // Found by the object name given in BuildControls and used unchecked, so that id must stay
      // as it is.
      QWidget* selectCase = findChild<QPushButton*>(QStringLiteral("1011"));
      selectCase->setFocus();
      m_ui->ShowMessage(ClipCaseMessage(check));
      selectCase->setFocus();
      return;
    }
  }

  ConvertReport report;
  {
    gui::WaitCursor wait(*m_ui);
    // Months and stations are copied into the request in list order, and an index out of range is
    // left out.
    ConvertRequest request;
    request.m_dataFolder = m_loadedDataFolder;
    request.m_outputFolder = output;
    request.m_noneCreateSiteFolder = m_settings.m_nNoneCreateSiteFolder != 0;
    for (int row : monthRows) {
      const int index = ItemIndex(m_monthList, row);
      if (index >= 0 && index < static_cast<int>(m_months.size()))
        request.m_months.push_back(m_months[static_cast<std::size_t>(index)]);
    }
    for (int row : siteRows) {
      const int index = ItemIndex(m_siteList, row);
      if (index >= 0 && index < static_cast<int>(m_stations.size()))
        request.m_stations.push_back(m_stations[static_cast<std::size_t>(index)]);
    }
    if (m_clip.m_clip) {
      // The case is taken from its file as it stands now, so that the rewrite
      // never replaces the sibling's case with a stale or empty record.
      const std::string caseFile = ClipCaseFilePath(m_clip);
      // The file is read into a copy, so a failed read leaves m_selectedCase as it was.
      SurfCaseData current = m_selectedCase;
      // m_selectedCase can still be empty when the settings name a case that was not loaded, so
      // the label is taken from the settings.
      current.m_label = m_clip.m_caseName;
      std::optional<tg::Error> error;
      if (ReadSurfCaseFile(caseFile, current, {}, &error)) {
        m_selectedCase = std::move(current);
        report = ConvertClipped(request, m_selectedCase, caseFile);
      } else if (tg::gui::IsDamaged(error)) {
        // A damaged case is shown; nothing is converted and nothing written.
        tools::ShowRefusedFile(*m_ui, error, caseFile);
        return;
      } else {
        // A case file that could not be read but is not damaged counts as a missing input. Nothing
        // is converted, yet the run goes on to save the settings and show the finish message.
        report.m_missingInputs.push_back(caseFile);
      }
    } else {
      report = ConvertToYearFiles(request);
    }
    if (report.m_refused) {
      // A damaged input: the run wrote nothing, the settings included.
      tools::ShowRefusedFile(*m_ui, report.m_refused, request.m_dataFolder);
      return;
    }
    m_settings.m_strOutputFolder = output;
    // The one place where this dialog saves the settings: closing it without a conversion keeps
    // none of the changes.
    if (!m_settingsRefused) SaveObsToSeriesIni(m_settings, m_settingsPath, &m_clip);
  }
  m_ui->ShowMessage(FinishedMessage(report));
}

// The dialog works on a copy of m_clip, so Cancel leaves the earlier case in force.
void CObsToSeriesDlg::OnSelectCase() {
  CDlgSelectCase dialog(m_clip, m_ui, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The clipping flag in the result is the one passed in, not the state of the check box;
  // OnConvert sets it before use.
  m_clip = dialog.Result();
  // Reset first, so that an index outside the project does not leave the previous case behind.
  m_selectedCase = SurfCaseData{};
  const int index = m_clip.m_caseIndex;
  if (index >= 0 && index < static_cast<int>(dialog.Project().m_cases.size()))
    m_selectedCase = dialog.Project().m_cases[static_cast<std::size_t>(index)];
  m_projectTitle->setText(Q(m_clip.m_projectTitle));
  m_caseName->setText(Q(m_clip.m_caseName));
  UpdateControlStates();
}

// Adds the station at the end of both the table and the list, which keeps row and index equal. The
// row has to be inserted before SetStationRow can fill it.
void CObsToSeriesDlg::OnNewSite() {
  CDlgEditSite dialog(QStringLiteral("New"), StationRecord{}, m_ui, this);
  if (dialog.exec() != QDialog::Accepted) return;
  m_stations.push_back(dialog.Station());
  const int index = static_cast<int>(m_stations.size()) - 1;
  m_siteList->insertTopLevelItem(index, new QTreeWidgetItem);
  SetStationRow(index, index);
}

// Edits a copy of the station and writes it back after OK. The change stays in m_stations, where
// the next conversion uses it, and is dropped by the next load.
void CObsToSeriesDlg::OnEditSite() {
  const std::vector<int> rows = GetSelectedItems(m_siteList);
  if (rows.size() != 1) return;
  const int index = ItemIndex(m_siteList, rows.front());
  if (index < 0 || index >= static_cast<int>(m_stations.size())) return;
  CDlgEditSite dialog(QStringLiteral("Edit"), m_stations[static_cast<std::size_t>(index)], m_ui,
                      this);
  if (dialog.exec() != QDialog::Accepted) return;
  m_stations[static_cast<std::size_t>(index)] = dialog.Station();
  SetStationRow(rows.front(), index);
}

void CObsToSeriesDlg::OnDeleteSite() {
  const std::vector<int> rows = GetSelectedItems(m_siteList);
  // Goes from the last selected row to the first, so that an erase does not shift those still to
  // come. With rows 1 and 3, row 3 goes first and row 1 still names station 1; the other way
  // round, the old row 3 would have moved to 2.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const int index = ItemIndex(m_siteList, *it);
    if (index < 0 || index >= static_cast<int>(m_stations.size())) continue;
    m_stations.erase(m_stations.begin() + index);
    // takeTopLevelItem() hands the item over to the caller, and the temporary pointer deletes it
    // at once.
    std::unique_ptr<QTreeWidgetItem>(m_siteList->takeTopLevelItem(*it));
  }
  // Rows and stations keep one order: each row names its station again.
  for (int row = 0; row < m_siteList->topLevelItemCount(); ++row) SetStationRow(row, row);
  UpdateControlStates();
}

}  // namespace tg::obs
