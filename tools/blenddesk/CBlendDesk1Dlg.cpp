/*
 * Lets the user describe a wind series run, checks the input, writes the control files and starts
 * three engines one after another. State lives in m_Divide, m_Razez2 and m_Series:
 * SettingsToControls copies it into the widgets and OnRun reads the widgets back. Each row of the
 * series list carries an index into m_Series, so code that changes one has to keep the other in
 * step. In tool mode the case comes from a combo box, otherwise from a path field. The View button
 * follows m_Razez2.outputFolder, which a run replaces.
 */
#include "tools/blenddesk/CBlendDesk1Dlg.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

#include "gui/foundation/core/chain/wind_class_control_file.h"
#include "gui/foundation/core/kit/menus_and_file_dialogs.h"
#include "tools/blenddesk/CDlgViewGraph.h"
#include "tools/blenddesk/case_choice_and_messages.h"
#include "tools/common/CMyEditBrowseCtrl_Local.h"
#include "tools/common/CMyEditBrowseFolderCtrl.h"

namespace tg::tools {

using namespace blenddesk_dialog;

namespace {


}  // namespace

CBlendDesk1Dlg::CBlendDesk1Dlg(const ToolCommandLine& commandLine, const QString& settingsFolder,
                               const QString& programFolder, gui::UiService* ui, QWidget* parent)
    : CToolDialog(settingsFolder, programFolder, ui, parent), m_CommandLine(commandLine) {
  BuildControls();
  OnInitDialog();
}

CBlendDesk1Dlg::~CBlendDesk1Dlg() = default;

// Creates the widgets, lays them out and connects them, in that order. Qt deletes the child
// widgets together with the window, so the raw member pointers need no cleanup.
void CBlendDesk1Dlg::BuildControls() {
  setObjectName(QStringLiteral("102"));
  setWindowTitle(tr("Divide the wind velocity according to the origin"));

  m_description = Named(new QLineEdit(this), 1000);
  m_caseFileLabel = Named(new QLabel(tr("TALVEN Gale case file (CaseData.tvi)"), this), 1013);
  m_caseFile = Named(new CMyEditBrowseCtrl_Local(this, m_ui), 1001);
  m_caseLabel = Named(new QLabel(tr("TALVEN Gale case"), this), 1014);
  m_cases = Named(new QComboBox(this), 1012);

  auto* add = Button(tr("&Add..."), 1005, this);
  auto* remove = Button(tr("&Delete"), 1006, this);
  m_seriesList = ReportList(1009, {tr("Filename"), tr("Folder")},
                            {QStringLiteral("123456789012345678901234567890"),
                             QStringLiteral("12345678901234567890123456789012345678901234567890")},
                            this);
  m_seriesList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_seriesList->setMinimumHeight(140);

  m_recurrence = Named(new QLineEdit(this), 1003);
  m_recurrence->setMaximumWidth(90);
  auto* columnBox = new QGroupBox(tr("Column"), this);
  m_wsColumn = Named(new QLineEdit(columnBox), 1008);
  m_wdColumn = Named(new QLineEdit(columnBox), 1011);
  auto* columnLayout = new QHBoxLayout(columnBox);
  columnLayout->addWidget(new QLabel(tr("Wind speed"), columnBox));
  columnLayout->addWidget(m_wsColumn);
  columnLayout->addWidget(new QLabel(tr("Wind direction"), columnBox));
  columnLayout->addWidget(m_wdColumn);
  m_outputFolder = Named(new CMyEditBrowseFolderCtrl(this, m_ui), 1002);

  auto* import = Button(tr("Import settings..."), 1010, this);
  // Kept as a member, unlike the other buttons, because UpdateViewButton switches it on and off
  // later.
  m_view = Button(tr("View..."), 1007, this);
  auto* run = Button(tr("&RUN"), 1004, this);
  auto* close = CloseButton();

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Description"), this), 0, 0);
  grid->addWidget(m_description, 0, 1);
  // The two case labels and controls share one place; one pair is shown.
  grid->addWidget(m_caseFileLabel, 1, 0);
  grid->addWidget(m_caseLabel, 1, 0);
  grid->addWidget(m_caseFile, 1, 1);
  grid->addWidget(m_cases, 1, 1);
  auto* seriesRow = new QHBoxLayout;
  seriesRow->addWidget(new QLabel(tr("Time series data"), this));
  seriesRow->addStretch(1);
  seriesRow->addWidget(add);
  seriesRow->addWidget(remove);
  auto* optionsRow = new QHBoxLayout;
  optionsRow->addWidget(new QLabel(tr("Recurrence period"), this));
  optionsRow->addWidget(m_recurrence);
  optionsRow->addWidget(columnBox, 1);
  auto* outputRow = new QHBoxLayout;
  outputRow->addWidget(new QLabel(tr("Output folder"), this));
  outputRow->addWidget(m_outputFolder, 1);
  QHBoxLayout* buttons = ButtonRow({import, m_view}, run, close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(seriesRow);
  layout->addWidget(m_seriesList, 1);
  layout->addLayout(optionsRow);
  layout->addLayout(outputRow);
  layout->addLayout(buttons);

  connect(add, &QPushButton::clicked, this, &CBlendDesk1Dlg::OnAddSeries);
  connect(remove, &QPushButton::clicked, this, &CBlendDesk1Dlg::OnDeleteSeries);
  connect(import, &QPushButton::clicked, this, &CBlendDesk1Dlg::OnImportSettings);
  connect(m_view, &QPushButton::clicked, this, &CBlendDesk1Dlg::OnView);
  connect(run, &QPushButton::clicked, this, &CBlendDesk1Dlg::OnRun);
  connect(m_caseFile, &CMyEditBrowseCtrl::pathBrowsed, this, &CBlendDesk1Dlg::OnBrowseNotify);
}

// InitCaseChoice comes before SettingsToControls because the latter searches the items of m_cases
// in tool mode and would find no match in an empty combo box. The series list is redrawn
// afterwards, since SettingsToControls rebuilds m_Series but not the rows.
void CBlendDesk1Dlg::OnInitDialog() {
  InitToolDialog(QStringLiteral("BlendDesk1"));

  const CaseChoiceControls choice{m_caseFileLabel, m_caseFile, m_caseLabel, m_cases,
                                  m_outputFolder};
  m_Cases = InitCaseChoice(choice, m_CommandLine, m_SettingsFolder, *m_ui);

  SettingsToControls();
  RefreshSeriesList();
  ShowCaseChoice(choice, m_CommandLine.IsToolMode, m_SettingsFolder);
  UpdateViewButton();
}

// Outside tool mode the result is the typed text, trimmed and passed through to_slash, so it may
// also be empty. OnRun tests the returned path for existence; this method does not.
std::string CBlendDesk1Dlg::ChosenCaseFile() const {
  if (!m_CommandLine.IsToolMode) return tg::to_slash(tg::trim(ToStd(m_caseFile->text())));
  const int index = m_cases->currentIndex();
  if (index < 0) return {};
  return blenddesk::ProjectCaseFile(m_CommandLine.ProjectFolder, ToStd(m_cases->itemText(index)),
                                    m_cases->itemData(index).toInt());
}

// Copies the settings into the controls and replaces m_Series by the files of m_Divide. It leaves
// the visible rows alone, so the callers here follow it with RefreshSeriesList; otherwise row
// indexes could point past the new vector.
void CBlendDesk1Dlg::SettingsToControls() {
  m_description->setText(FromStd(m_Divide.description));
  if (m_CommandLine.IsToolMode) {
    int match = -1;
    // The first case whose path equals the saved one, letter case aside, ends the search: a hit at
    // item 2 of 5 tests items 0, 1 and 2. Without a hit match stays -1, and setCurrentIndex(-1)
    // leaves the combo box with no choice, which OnRun then refuses.
    for (int i = 0; i < m_cases->count() && match < 0; ++i) {
      const std::string path = blenddesk::ProjectCaseFile(
          m_CommandLine.ProjectFolder, ToStd(m_cases->itemText(i)), m_cases->itemData(i).toInt());
      if (tg::iequals(path, m_Divide.caseFile)) match = i;
    }
    m_cases->setCurrentIndex(match);
  } else {
    m_caseFile->setText(FromStd(m_Divide.caseFile));
  }
  m_Series.clear();
  for (const std::string& file : m_Divide.seriesFiles) {
    // OnRun joins folder and file name again without adding a separator, so the folder part has to
    // keep its trailing slash.
    const gui::FolderAndFileName parts = gui::SplitFolderAndFileName(file);
    m_Series.push_back({parts.folder, parts.fileName});
  }
  m_recurrence->setText(QString::number(m_Razez2.recurrencePeriod));
  m_wsColumn->setText(QString::number(m_Divide.windSpeedColumn));
  m_wdColumn->setText(QString::number(m_Divide.windDirectionColumn));
  m_outputFolder->setText(FromStd(m_Divide.outputFolder));
}

void CBlendDesk1Dlg::RefreshSeriesList() {
  m_seriesList->clear();
  for (std::size_t i = 0; i < m_Series.size(); ++i) {
    auto* item = new QTreeWidgetItem({FromStd(m_Series[i].FileName), FromStd(m_Series[i].Folder)});
    // The row remembers its place in m_Series. OnDeleteSeries and SelectSeriesRow go by this
    // number, not by the row position.
    item->setData(0, kIndexRole, static_cast<int>(i));
    m_seriesList->addTopLevelItem(item);
  }
}

// Looks in the folder held by m_Razez2, not in the output folder now typed in the window, so
// typing another folder does not change the button.
void CBlendDesk1Dlg::UpdateViewButton() {
  m_view->setEnabled(
      Exists(tg::with_trailing_slash(m_Razez2.outputFolder) + "ExtratropicalCyclone_2point.csv"));
}

std::vector<std::string> CBlendDesk1Dlg::ChooseSeriesFiles() {
  if (!m_ownUi) {
    // A scripted service answers one file per dialog.
    gui::FileDialogSpec spec;
    spec.filter = std::string("Timeseries file(*.csv)\0*.csv\0All files(*.*)\0*.*\0\0", 52);
    spec.default_extension = ".csv";
    std::string path;
    if (gui::ShowFileDialog(*m_ui, /*open=*/true, spec, path)) return {path};
    return {};
  }
  std::vector<std::string> files;
  for (const QString& file : QFileDialog::getOpenFileNames(
           this, QString(), QString(), tr("Timeseries file(*.csv);;All files(*.*)")))
    files.push_back(ToStd(file));
  return files;
}

// Appends without looking for duplicates; OnRun refuses a file that is listed twice. The list is
// rebuilt from m_Series afterwards, which also clears the selection.
void CBlendDesk1Dlg::OnAddSeries() {
  for (const std::string& file : ChooseSeriesFiles()) {
    const gui::FolderAndFileName parts = gui::SplitFolderAndFileName(file);
    m_Series.push_back({parts.folder, parts.fileName});
  }
  RefreshSeriesList();
  UpdateViewButton();
}

void CBlendDesk1Dlg::OnDeleteSeries() {
  // The item pointers are collected before the first deletion, because row numbers shift as items
  // go while pointers to the remaining items stay valid.
  std::vector<QTreeWidgetItem*> selected;
  for (int row = 0; row < m_seriesList->topLevelItemCount(); ++row)
    if (m_seriesList->topLevelItem(row)->isSelected())
      selected.push_back(m_seriesList->topLevelItem(row));
  if (!selected.empty() && static_cast<int>(selected.size()) <= m_seriesList->topLevelItemCount()) {
    // From the last selected row back, so that the indexes still to remove
    // stay valid; the rows after each removed one move up by one.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
      // With five files and rows 1 and 3 selected, entry 3 goes first and the index 4 becomes 3;
      // then entry 1 goes and the indexes 2 and 3 become 1 and 2. The three rows left again hold
      // 0, 1 and 2.
      const int index = (*it)->data(0, kIndexRole).toInt();
      m_Series.erase(m_Series.begin() + index);
      // Deleting a QTreeWidgetItem also takes it out of its tree, so the loop below sees just the
      // rows that remain.
      delete *it;
      for (int row = 0; row < m_seriesList->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_seriesList->topLevelItem(row);
        const int data = item->data(0, kIndexRole).toInt();
        if (data > index) item->setData(0, kIndexRole, data - 1);
      }
    }
  }
  UpdateViewButton();
}

void CBlendDesk1Dlg::OnView() {
  CDlgViewGraph dialog(GumbelTool::BlendDesk1, ToolGraphStyles(GumbelTool::BlendDesk1), m_ui, this);
  dialog.m_Razez2 = m_Razez2;
  dialog.OnInitDialog();
  ExecDialog(dialog);
}

int CBlendDesk1Dlg::ExecDialog(QDialog& dialog) { return dialog.exec(); }

void CBlendDesk1Dlg::OnImportSettings() {
  const QString folder = m_LastImportFolder.isEmpty() ? m_SettingsFolder : m_LastImportFolder;
  if (const std::optional<std::string> chosen =
          ChooseSettingsFile(folder, blenddesk::kDivideControlName)) {
    const std::string& path = *chosen;
    const std::string chosenFolder = gui::SplitFolderAndFileName(path).folder;
    m_LastImportFolder = FromStd(chosenFolder);
    // A damaged file is refused whole and its error shown; the phase-2 file
    // beside it is optional, so only its absence goes unreported.
    std::optional<tg::Error> error;
    if (!blenddesk::ReadDivideControl(path, m_Divide, &error)) {
      ShowRefusedFile(error, path);
      UpdateViewButton();
      return;
    }
    // The second file is looked for where OnRun puts it, in a subfolder named after the run:
    // folder D:/out/ and description RunA give D:/out/RunA/. An empty description means the chosen
    // folder itself.
    std::string razez2 = chosenFolder;
    if (!m_Divide.description.empty()) razez2 += m_Divide.description + "/";
    error.reset();
    if (!blenddesk::ReadRazez2Control(razez2 + blenddesk::kRazez2ControlName, m_Razez2, &error) &&
        tg::gui::IsDamaged(error))
      ShowRefusedFile(error, path);
    SettingsToControls();
    RefreshSeriesList();
  }
  UpdateViewButton();
}

void CBlendDesk1Dlg::OnBrowseNotify() {
  // The browsed path has to be stored first, or SettingsToControls would write the old one back
  // into the field.
  m_Divide.caseFile = tg::to_slash(ToStd(m_caseFile->text()));
  SettingsToControls();
  RefreshSeriesList();
}

void CBlendDesk1Dlg::SelectSeriesRow(int index) {
  m_seriesList->clearSelection();
  m_seriesList->setFocus();
  for (int row = 0; row < m_seriesList->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = m_seriesList->topLevelItem(row);
    if (item->data(0, kIndexRole).toInt() == index) {
      m_seriesList->setCurrentItem(item);
      item->setSelected(true);
      m_seriesList->scrollToItem(item);
    }
  }
}

// Checks the input step by step and stops at the first refusal. The settings are filled along the
// way, so a refused run leaves the values already read in m_Divide and m_Razez2. No folder or
// control file is written until the series periods have been checked too.
void CBlendDesk1Dlg::OnRun() {
  const bool toolMode = m_CommandLine.IsToolMode;
  QWidget* caseControl = toolMode ? static_cast<QWidget*>(m_cases) : m_caseFile;

  const std::string description = tg::trim(ToStd(m_description->text()));
  if (description.empty()) {
    Refuse(m_description, kDescriptionMissing);
    return;
  }
  m_Divide.description = description;
  if (!gui::IsValidPathText(description)) {
    Refuse(m_description, kDescriptionCharacters);
    return;
  }
  if (toolMode && m_cases->currentIndex() < 0) {
    Refuse(m_cases, kSelectCase);
    return;
  }
  m_Divide.caseFile = ChosenCaseFile();
  if (!Exists(m_Divide.caseFile)) {
    Refuse(caseControl, FileNotFound(m_Divide.caseFile));
    return;
  }
  // Without the typhoon times every record would count as seasonal wind.
  m_Divide.rsimFile = blenddesk::FolderPart(m_Divide.caseFile) + "rsim_time101.txt";
  if (!Exists(m_Divide.rsimFile)) {
    Refuse(caseControl, FileNotFound(m_Divide.rsimFile));
    return;
  }
  if (m_Series.empty()) {
    Refuse(m_seriesList, QStringLiteral("The \"Time series data\" not found."));
    return;
  }
  // A file listed twice would count its year twice.
  std::set<std::string> seen;
  for (std::size_t i = 0; i < m_Series.size(); ++i) {
    const std::string path = m_Series[i].Folder + m_Series[i].FileName;
    // insert().second is false when the key was already there, so the later of the two rows is the
    // one selected. The key is the result of GetShortFullPath, so two spellings count as one file
    // when it maps them to the same path.
    if (!seen.insert(gui::GetShortFullPath(path)).second) {
      SelectSeriesRow(static_cast<int>(i));
      Refuse(m_seriesList,
             QStringLiteral("The same time series file is listed twice.\n[%1]").arg(FromStd(path)));
      return;
    }
  }
  m_Divide.outputFolder = TypedPath(m_outputFolder->text());
  std::error_code error;
  if (m_Divide.outputFolder.empty() ||
      !std::filesystem::is_directory(m_Divide.outputFolder, error)) {
    Refuse(m_outputFolder, FolderNotFound(m_Divide.outputFolder));
    return;
  }
  m_Divide.outputFolder = WithOneSlash(m_Divide.outputFolder);
  m_Divide.seriesFiles.clear();
  for (const SeriesEntry& e : m_Series) m_Divide.seriesFiles.push_back(e.Folder + e.FileName);
  m_Razez2.recurrencePeriod = LeadingInt(m_recurrence->text());
  m_Divide.windSpeedColumn = LeadingInt(m_wsColumn->text());
  m_Divide.windDirectionColumn = LeadingInt(m_wdColumn->text());
  if (m_Razez2.recurrencePeriod < 2) {
    Refuse(m_recurrence, kPeriodTooShort);
    return;
  }

  const gui::WaitCursor wait(*m_ui);
  blenddesk::CasePeriod period;
  if (std::optional<tg::Error> readError;
      !blenddesk::ReadCasePeriod(m_Divide.caseFile, period, &readError)) {
    Refuse(m_CommandLine.IsToolMode ? static_cast<QWidget*>(m_cases) : m_caseFile,
           FromStd(readError ? std::string(readError->what()) : m_Divide.caseFile));
    return;
  }
  m_Divide.periodStart = period.Begin;
  m_Divide.periodEnd = period.End;
  // seriesFiles was filled from m_Series in the same order, so i is also the index that
  // SelectSeriesRow expects.
  for (std::size_t i = 0; i < m_Divide.seriesFiles.size(); ++i) {
    int year = 0;
    std::optional<tg::Error> error;
    if (!blenddesk::ReadSeriesPeriod(m_Divide.seriesFiles[i], year, &error)) {
      SelectSeriesRow(static_cast<int>(i));
      Refuse(m_seriesList, FromStd(error ? std::string(error->what()) : m_Divide.seriesFiles[i]));
      return;
    }
    // Both ends count as covered: with a case period of 1961 to 2010, series of 1961 and 2010 pass
    // and one of 1960 or 2011 is refused.
    if (year < m_Divide.periodStart || year > m_Divide.periodEnd) {
      SelectSeriesRow(static_cast<int>(i));
      Refuse(m_seriesList, QStringLiteral("There is no period covered.\nThe period of the database "
                                          "of the typhoon case which you chose is '%1'-'%2'.")
                               .arg(m_Divide.periodStart)
                               .arg(m_Divide.periodEnd));
      return;
    }
  }

  const std::string results = m_Divide.outputFolder + description + "/";
  // An existing folder is no error for create_directory, so a second run with the same description
  // writes into the same place.
  std::filesystem::create_directory(results, error);
  const auto cannotWrite = [this](const std::string& path) { ShowCannotWrite(path); };
  // Lies beside the results folder, not in it: description RunA gives a name in the output folder
  // that starts with RunA_.
  const std::string control1 =
      m_Divide.outputFolder + description + "_" + blenddesk::kDivideControlName;
  if (!blenddesk::WriteDivideControl(m_Divide, control1)) return cannotWrite(control1);

  // Paths left from an import are replaced by those of this run. From here on UpdateViewButton
  // looks into the new results folder.
  m_Razez2.description = m_Divide.description;
  m_Razez2.seasonalFile = results + "ExtratropicalCyclone.csv";
  m_Razez2.ymaxFile = results + "ymax.dat";
  m_Razez2.outputFolder = results;
  const std::string control2 = results + blenddesk::kRazez2ControlName;
  if (!blenddesk::WriteRazez2Control(m_Razez2, control2)) return cannotWrite(control2);

  // A return value of 0 counts as success. On a failure the View button is refreshed, because
  // m_Razez2.outputFolder has already changed.
  const auto run = [&](const char* engine, const std::string& control, const std::string& folder) {
    const bool ok = RunEngine(engine, control, folder) == 0;
    if (!ok) UpdateViewButton();
    return ok;
  };
  // Each engine starts only after the one before it succeeded; the third control file is not even
  // written until the second engine is done.
  if (!run("TSB_Rirud1", control1, m_Divide.outputFolder)) return;
  if (!run("TSB_Razez2", control2, results)) return;

  const std::string control3 = results + blenddesk::kTyphoonWcdControlName;
  if (!gui::WriteWcdControl(blenddesk::MakeTyphoonWcdRecord(m_Divide), control3))
    return cannotWrite(control3);
  if (!run("TSB_WCD", control3, results)) return;
  UpdateViewButton();
}

}  // namespace tg::tools
