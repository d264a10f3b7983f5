/*
 * Turns the window's controls into a RemapSettings and runs the TsRemap engine on the control file
 * written from it. m_Settings is the shared state: its file list is kept current as rows are added
 * and deleted, while the other controls are read into it when RUN is pressed. List rows and file
 * entries are tied by an identifier, not by position. RUN's checks have a fixed order, since
 * output names need the folder and texts already taken, and the row check looks at the numbers
 * just taken. An import goes the other way, from file to settings to controls.
 */
#include "tools/tsremapdesk/CTsRemapDeskDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/menus_and_file_dialogs.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/qt/dialog_controls.h"
#include "tools/common/CMyEditBrowseCtrl.h"
#include "tools/common/CMyEditBrowseFolderCtrl.h"

namespace tg::tools {

using gui::Button;
using gui::Named;

namespace {

// Item data slot holding RemapFileEntry::Identifier; a row finds its entry by it, so deleting
// another row does not upset the link.
constexpr int kIdentifierRole = Qt::UserRole;
// The engine reads at most this many series files.
constexpr std::size_t kMaxSeriesFiles = 1000;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }
std::string ToStd(const QString& text) { return text.toStdString(); }

QString IntText(int value) { return QString::number(value); }
// The same format as remap_settings.cpp uses for the control file, so a value looks alike on
// screen and in the file.
QString RealText(double value) { return FromStd(gui::FormatReal(8, false, value)); }
// Text without a leading number counts as 0. For the first row that is enough to be refused, since
// CheckRows wants 1 or more.
int LeadingInt(const QLineEdit* edit) {
  return gui::ParseLeadingInt(ToStd(edit->text())).value_or(0);
}
double LeadingReal(const QLineEdit* edit) {
  return gui::ParseLeadingReal(ToStd(edit->text())).value_or(0.0);
}

// A path the user typed, trimmed, '\' read as '/', made full against the
// current folder (the engine runs elsewhere).
std::string TypedPath(const QString& text) {
  // Empty text stays empty, so the callers' empty() checks see a path that was not given.
  const std::string path = tg::to_slash(tg::trim(ToStd(text)));
  return path.empty() ? path : gui::GetShortFullPath(path);
}

// One spelling of a path for comparing output and input files.
std::string ComparablePath(const std::string& path) {
  // weakly_canonical also takes a path whose last parts do not exist yet, as an output file's may
  // not. With plain folders, /out/../in/a.csv becomes /in/a.csv and then matches the input of that
  // name; on an error the path is compared as it was given.
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return error ? path : canonical.string();
}

QString CharacterMessage(const char* field) {
  return QStringLiteral(
             "The following character cannot be used for the [Output file - %1].\n"
             "\t\\/:,;*?\"<>|")
      .arg(QLatin1String(field));
}

}  // namespace

CTsRemapDeskDlg::CTsRemapDeskDlg(const QString& settingsFolder, const QString& programFolder,
                                 gui::UiService* ui, QWidget* parent)
    : CToolDialog(settingsFolder, programFolder, ui, parent) {
  BuildControls();
  OnInitDialog();
}

CTsRemapDeskDlg::~CTsRemapDeskDlg() = default;

void CTsRemapDeskDlg::BuildControls() {
  setObjectName(QStringLiteral("102"));
  setWindowTitle(tr("Convert TimeSeries"));

  m_list = Named(new QListWidget(this), 1014);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_list->setMinimumHeight(110);
  auto* add = Button(tr("&Add..."), 1015, this);
  auto* remove = Button(tr("&Delete"), 1016, this);
  auto* filesRow = new QHBoxLayout;
  filesRow->addWidget(new QLabel(tr("Time series file"), this));
  filesRow->addStretch(1);
  filesRow->addWidget(add);
  filesRow->addWidget(remove);

  // The browse controls get the dialog's own UiService, so their file and folder dialogs go
  // through the same service as the messages.
  m_ratioFile = Named(new CMyEditBrowseCtrl(this, m_ui), 1102);
  auto* ratioRow = new QHBoxLayout;
  ratioRow->addWidget(new QLabel(tr("Wind speed ratio file"), this));
  ratioRow->addWidget(m_ratioFile, 1);

  // Rows: first, last, header.
  auto* rowBox = new QGroupBox(tr("Row"), this);
  m_firstRow = Named(new QLineEdit(rowBox), 1000);
  auto* lastBox = new QGroupBox(tr("Last reading"), rowBox);
  m_endOfFile = Named(new QRadioButton(tr("End of file"), lastBox), 1012);
  m_lastSpecified = Named(new QRadioButton(tr("Specified"), lastBox), 1013);
  m_lastRow = Named(new QLineEdit(lastBox), 1001);
  // Each pair of radio buttons has a group of its own, so choosing the header count does not undo
  // the choice of the last row, and checking one button of a pair clears the other.
  auto* lastGroup = new QButtonGroup(this);
  lastGroup->addButton(m_endOfFile);
  lastGroup->addButton(m_lastSpecified);
  auto* lastLayout = new QGridLayout(lastBox);
  lastLayout->addWidget(m_endOfFile, 0, 0);
  lastLayout->addWidget(m_lastSpecified, 1, 0);
  lastLayout->addWidget(m_lastRow, 1, 1);
  m_headerRows = Named(new QCheckBox(tr("The number of rows of the header"), rowBox), 1019);
  m_headerDefault = Named(new QRadioButton(tr("Default"), rowBox), 1020);
  m_headerSpecified = Named(new QRadioButton(tr("Specified"), rowBox), 1021);
  auto* headerGroup = new QButtonGroup(this);
  headerGroup->addButton(m_headerDefault);
  headerGroup->addButton(m_headerSpecified);
  m_defaultHeaderRows = Named(new QLineEdit(rowBox), 1002);
  m_defaultHeaderRows->setReadOnly(true);
  m_specifiedHeaderRows = Named(new QLineEdit(rowBox), 1003);
  auto* rowLayout = new QGridLayout(rowBox);
  rowLayout->addWidget(new QLabel(tr("First reading"), rowBox), 0, 0);
  rowLayout->addWidget(m_firstRow, 0, 1);
  rowLayout->addWidget(lastBox, 1, 0, 1, 2);
  rowLayout->addWidget(m_headerRows, 2, 0, 1, 2);
  rowLayout->addWidget(m_headerDefault, 3, 0);
  rowLayout->addWidget(m_defaultHeaderRows, 3, 1);
  rowLayout->addWidget(m_headerSpecified, 4, 0);
  rowLayout->addWidget(m_specifiedHeaderRows, 4, 1);

  auto* columnBox = new QGroupBox(tr("Column"), this);
  m_wsColumn = Named(new QLineEdit(columnBox), 1004);
  m_wdColumn = Named(new QLineEdit(columnBox), 1005);
  auto* columnLayout = new QGridLayout(columnBox);
  columnLayout->addWidget(new QLabel(tr("Wind speed"), columnBox), 0, 0);
  columnLayout->addWidget(m_wsColumn, 0, 1);
  columnLayout->addWidget(new QLabel(tr("Wind direction"), columnBox), 1, 0);
  columnLayout->addWidget(m_wdColumn, 1, 1);

  auto* validBox = new QGroupBox(tr("Valid values"), this);
  m_wsLower = Named(new QLineEdit(validBox), 1006);
  m_wsUpper = Named(new QLineEdit(validBox), 1007);
  m_wdLower = Named(new QLineEdit(validBox), 1011);
  m_wdUpper = Named(new QLineEdit(validBox), 1017);
  auto* validLayout = new QGridLayout(validBox);
  validLayout->addWidget(new QLabel(tr("Lower"), validBox), 0, 1);
  validLayout->addWidget(new QLabel(tr("Upper"), validBox), 0, 2);
  validLayout->addWidget(new QLabel(tr("Wind speed"), validBox), 1, 0);
  validLayout->addWidget(m_wsLower, 1, 1);
  validLayout->addWidget(m_wsUpper, 1, 2);
  validLayout->addWidget(new QLabel(tr("Wind direction"), validBox), 2, 0);
  validLayout->addWidget(m_wdLower, 2, 1);
  validLayout->addWidget(m_wdUpper, 2, 2);
  m_interpolation = Named(new QCheckBox(tr("Interpolation of the wind direction"), this), 1062);

  auto* outputBox = new QGroupBox(tr("Output file"), this);
  m_description = Named(new QLineEdit(outputBox), 1023);
  m_outputFolder = Named(new CMyEditBrowseFolderCtrl(outputBox, m_ui), 1008);
  m_header = Named(new QLineEdit(outputBox), 1018);
  m_footer = Named(new QLineEdit(outputBox), 1022);
  auto* outputLayout = new QGridLayout(outputBox);
  outputLayout->addWidget(new QLabel(tr("Description"), outputBox), 0, 0);
  outputLayout->addWidget(m_description, 0, 1, 1, 3);
  outputLayout->addWidget(new QLabel(tr("Output folder"), outputBox), 1, 0);
  outputLayout->addWidget(m_outputFolder, 1, 1, 1, 3);
  outputLayout->addWidget(new QLabel(tr("Header"), outputBox), 2, 0);
  outputLayout->addWidget(m_header, 2, 1);
  outputLayout->addWidget(new QLabel(tr("Footer"), outputBox), 2, 2);
  outputLayout->addWidget(m_footer, 2, 3);

  auto* import = Button(tr("&Import settings..."), 1010, this);
  // View has nothing to show yet.
  auto* view = Button(tr("View..."), 1024, this);
  view->setEnabled(false);
  auto* run = Button(tr("&RUN"), 1009, this);
  auto* close = CloseButton();
  QHBoxLayout* buttons = ButtonRow({import, view}, run, close);

  auto* middle = new QGridLayout;
  middle->addWidget(rowBox, 0, 0, 2, 1);
  middle->addWidget(columnBox, 0, 1);
  middle->addWidget(validBox, 1, 1);
  middle->addWidget(m_interpolation, 2, 1);
  middle->setColumnStretch(0, 1);
  middle->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filesRow);
  layout->addWidget(m_list, 1);
  layout->addLayout(ratioRow);
  layout->addLayout(middle);
  layout->addWidget(outputBox);
  layout->addLayout(buttons);

  connect(add, &QPushButton::clicked, this, &CTsRemapDeskDlg::OnAddSeries);
  connect(remove, &QPushButton::clicked, this, &CTsRemapDeskDlg::OnDeleteSeries);
  connect(import, &QPushButton::clicked, this, &CTsRemapDeskDlg::OnImportSettings);
  connect(run, &QPushButton::clicked, this, &CTsRemapDeskDlg::OnRun);
  // clicked is sent for user actions and not for setChecked, so code that sets these buttons has
  // to call UpdateControlStates itself, as OnInitDialog and OnImportSettings do.
  for (QAbstractButton* option :
       std::initializer_list<QAbstractButton*>{m_endOfFile, m_lastSpecified, m_headerRows,
                                               m_headerDefault, m_headerSpecified, m_interpolation})
    connect(option, &QAbstractButton::clicked, this, &CTsRemapDeskDlg::UpdateControlStates);
  // textChanged, unlike clicked, is sent for changes made by setText too, so filling in the first
  // row from the settings also updates the default header rows.
  connect(m_firstRow, &QLineEdit::textChanged, this, &CTsRemapDeskDlg::OnChangeFirstRow);
}

void CTsRemapDeskDlg::OnInitDialog() {
  InitToolDialog(QStringLiteral("TsRemapDesk"));

  m_ratioFile->EnableFileBrowseButton(QStringLiteral("csv"),
                                      tr("Wind speed ratio files (*.csv)|*.csv||"));
  m_ratioFile->m_DefaultPath = m_SettingsFolder + QStringLiteral("extract_*_result.csv");
  m_outputFolder->EnableFolderBrowseButton();
  m_outputFolder->m_NewStyleDialog = 1;
  m_outputFolder->m_DefaultPath = m_SettingsFolder;

  SettingsToControls();
  // Replaces the output folder that SettingsToControls has just shown, so the window opens on the
  // settings folder; after an import the folder from the settings stands.
  m_outputFolder->setText(m_SettingsFolder);
  UpdateControlStates();
}

// Shows m_Settings in the controls, rebuilding the list. It leaves the enabled states alone, so
// callers follow it with UpdateControlStates.
void CTsRemapDeskDlg::SettingsToControls() {
  const RemapSettings& s = m_Settings;
  m_list->clear();
  for (std::size_t i = 0; i < m_Settings.Files.size(); ++i) {
    // Renumbers from 1 in list order, before the row is made, because InsertFileRow copies the
    // number into the row. ReadRemapControl gives its entries no numbers of their own.
    m_Settings.Files[i].Identifier = static_cast<int>(i) + 1;
    InsertFileRow(m_Settings.Files[i]);
  }
  m_ratioFile->setText(FromStd(s.RatioFile));
  m_firstRow->setText(IntText(s.FirstRow));
  (s.ReadToEnd ? m_endOfFile : m_lastSpecified)->setChecked(true);
  if (s.LastRow >= 0) m_lastRow->setText(IntText(s.LastRow));
  m_headerRows->setChecked(s.ExtractHeader);
  (s.HeaderRowsSpecified ? m_headerSpecified : m_headerDefault)->setChecked(true);
  m_specifiedHeaderRows->setText(IntText(s.HeaderRows));
  m_wsColumn->setText(IntText(s.WindSpeedColumn));
  m_wdColumn->setText(IntText(s.WindDirectionColumn));
  m_wsLower->setText(RealText(s.ValidWindSpeedLower));
  m_wsUpper->setText(RealText(s.ValidWindSpeedUpper));
  m_wdLower->setText(RealText(s.ValidWindDirectionLower));
  m_wdUpper->setText(RealText(s.ValidWindDirectionUpper));
  m_interpolation->setChecked(s.InterpolateDirection);
  m_description->setText(FromStd(s.Description));
  m_outputFolder->setText(FromStd(s.OutputFolder));
  m_header->setText(FromStd(s.OutputFileHeader));
  m_footer->setText(FromStd(s.OutputFileFooter));
}

// The last row is open for Specified alone; the header choices need the header box ticked; and
// each header count needs that and its own choice of radio button. Disabled boxes keep their text,
// and TakeOptions still reads it.
void CTsRemapDeskDlg::UpdateControlStates() {
  const bool header = m_headerRows->isChecked();
  m_lastRow->setEnabled(m_lastSpecified->isChecked());
  m_headerDefault->setEnabled(header);
  m_headerSpecified->setEnabled(header);
  m_defaultHeaderRows->setEnabled(header && !m_headerSpecified->isChecked());
  m_specifiedHeaderRows->setEnabled(header && m_headerSpecified->isChecked());
}

void CTsRemapDeskDlg::OnChangeFirstRow() {
  // The header is taken to be the rows above the first reading: 5 gives 4. Empty text or 0 would
  // give -1 and is held at 0.
  m_defaultHeaderRows->setText(IntText(std::max(LeadingInt(m_firstRow) - 1, 0)));
}

void CTsRemapDeskDlg::InsertFileRow(const RemapFileEntry& entry) {
  auto* item = new QListWidgetItem(FromStd(entry.Folder + entry.FileName), m_list);
  item->setData(kIdentifierRole, entry.Identifier);
}

void CTsRemapDeskDlg::OnAddSeries() {
  gui::FileDialogSpec spec;
  // The filter holds NUL characters, at which a plain C string would end; the length 30 counts 22
  // for the label, 5 for the pattern and 3 for the NULs.
  spec.filter = std::string("Timeseries file(*.csv)\0*.csv\0\0", 30);
  spec.default_extension = ".csv";
  std::string path;
  if (gui::ShowFileDialog(*m_ui, /*open=*/true, spec, path)) {
    RemapFileEntry entry;
    // One more than the last entry's number. Numbers rise along the list, so the new one is free:
    // with 1, 2, 3 and 2 deleted, the next is 4. An empty list starts at 0.
    entry.Identifier = m_Settings.Files.empty() ? 0 : m_Settings.Files.back().Identifier + 1;
    const gui::FolderAndFileName parts = gui::SplitFolderAndFileName(path);
    entry.Folder = parts.folder;
    entry.FileName = parts.fileName;
    m_Settings.Files.push_back(entry);
    InsertFileRow(entry);
  }
  UpdateControlStates();
}

// Removes the entry and its row together. An item can be current without being selected, so both
// are asked for before anything goes.
void CTsRemapDeskDlg::OnDeleteSeries() {
  QListWidgetItem* item = m_list->currentItem();
  if (m_list->count() == 0 || !item || !item->isSelected()) return;
  const int identifier = item->data(kIdentifierRole).toInt();
  std::erase_if(m_Settings.Files,
                [identifier](const RemapFileEntry& e) { return e.Identifier == identifier; });
  // takeItem releases the item from the list without deleting it, so it has to be deleted here.
  delete m_list->takeItem(m_list->row(item));
  UpdateControlStates();
}

void CTsRemapDeskDlg::OnImportSettings() {
  const QString folder = m_LastImportFolder.isEmpty() ? m_SettingsFolder : m_LastImportFolder;
  if (const std::optional<std::string> path = ChooseSettingsFile(folder, kRemapControlFileName)) {
    // Remembered even when the file is then refused, so the next import starts from the folder
    // last chosen.
    m_LastImportFolder = FromStd(gui::SplitFolderAndFileName(*path).folder);
    std::optional<tg::Error> error;
    gui::ReadNotes notes;
    // m_Settings is replaced only once the whole file has been read without error, so after a
    // refusal the settings and the controls still stand as they were.
    if (ReadRemapControl(*path, m_Settings, &error, &notes)) {
      SettingsToControls();
      ShowReadNotes(notes);
    } else
      ShowRefusedFile(error, *path);
  }
  UpdateControlStates();
}

// Takes paths and texts into m_Settings as it checks them and stops at the first refusal, so those
// before it have already been stored. CheckOutputNames builds the output paths from these values
// and so must come later.
bool CTsRemapDeskDlg::TakeFilesAndTexts() {
  for (int row = 0; row < m_list->count(); ++row) {
    const QVariant data = m_list->item(row)->data(kIdentifierRole);
    // An unset value would convert to 0, which is a real identifier: the first file added to an
    // empty list gets it.
    if (!data.isValid()) continue;
    const auto entry =
        std::find_if(m_Settings.Files.begin(), m_Settings.Files.end(),
                     [id = data.toInt()](const RemapFileEntry& e) { return e.Identifier == id; });
    if (entry == m_Settings.Files.end()) continue;
    const std::string path = entry->Folder + entry->FileName;
    if (!std::filesystem::exists(path)) {
      m_list->setCurrentRow(row);
      return Refuse(m_list, tr("File not found.\n[%1]").arg(FromStd(path)));
    }
  }

  m_Settings.RatioFile = TypedPath(m_ratioFile->text());
  if (m_Settings.RatioFile.empty() || !std::filesystem::exists(m_Settings.RatioFile))
    return Refuse(m_ratioFile, tr("File not found.\n[%1]").arg(FromStd(m_Settings.RatioFile)));

  // The description becomes part of the control file's name and the name of an output subfolder,
  // hence the check for characters that cannot be used there. It may be empty.
  const std::string description = tg::trim(ToStd(m_description->text()));
  if (!description.empty() && !gui::IsValidPathText(description))
    return Refuse(m_description, CharacterMessage("Description"));
  m_Settings.Description = description;

  m_Settings.OutputFolder = TypedPath(m_outputFolder->text());
  if (m_Settings.OutputFolder.empty() || !std::filesystem::is_directory(m_Settings.OutputFolder))
    return Refuse(m_outputFolder,
                  tr("Folder not found.\n[%1]").arg(FromStd(m_Settings.OutputFolder)));
  // Leaves exactly one slash at the end: /out// becomes /out/, and the root / is emptied and made
  // / again. RemapControlPath appends the file name without a separator and needs it.
  while (!m_Settings.OutputFolder.empty() && m_Settings.OutputFolder.back() == '/')
    m_Settings.OutputFolder.pop_back();
  m_Settings.OutputFolder += '/';

  const std::string header = tg::trim(ToStd(m_header->text()));
  if (!header.empty() && !gui::IsValidPathText(header))
    return Refuse(m_header, CharacterMessage("Header"));
  m_Settings.OutputFileHeader = header;

  const std::string footer = tg::trim(ToStd(m_footer->text()));
  m_Settings.OutputFileFooter = footer;
  if (!footer.empty() && !gui::IsValidPathText(footer))
    return Refuse(m_footer, CharacterMessage("Footer"));
  return true;
}

bool CTsRemapDeskDlg::CheckOutputNames() {
  if (m_Settings.Files.size() > kMaxSeriesFiles)
    return Refuse(m_list, tr("The number of time series files is over the upper limit. [max: %1]")
                              .arg(kMaxSeriesFiles));
  // Each output must be a file of its own: never one of the inputs, never the
  // output of an earlier row.
  std::map<std::string, std::string> inputs;  // comparable form -> path
  // The inputs are collected in full first, since a row's output may hit a file listed further
  // down.
  for (const RemapFileEntry& e : m_Settings.Files)
    inputs.emplace(ComparablePath(e.Folder + e.FileName), e.Folder + e.FileName);
  std::map<std::string, int> outputs;
  for (int row = 0; row < m_list->count(); ++row) {
    const int id = m_list->item(row)->data(kIdentifierRole).toInt();
    const auto entry = std::find_if(m_Settings.Files.begin(), m_Settings.Files.end(),
                                    [id](const RemapFileEntry& e) { return e.Identifier == id; });
    if (entry == m_Settings.Files.end()) continue;
    const std::string output = RemapOutputPath(m_Settings, entry->Folder + entry->FileName);
    const std::string key = ComparablePath(output);
    if (inputs.count(key))
      return Refuse(
          m_footer,
          tr("The output file would overwrite a time series file.\n[%1]").arg(FromStd(output)));
    // emplace fails when an earlier row has the same key. /a/x.csv and /b/x.csv do this: the
    // folder of the input is not part of the output name, so both would go to one file.
    if (!outputs.emplace(key, row).second) {
      m_list->setCurrentRow(row);
      return Refuse(
          m_list,
          tr("Two time series files give the same output file.\n[%1]").arg(FromStd(output)));
    }
  }
  return true;
}

void CTsRemapDeskDlg::TakeOptions() {
  RemapSettings& s = m_Settings;
  s.FirstRow = LeadingInt(m_firstRow);
  s.ReadToEnd = m_endOfFile->isChecked();
  s.LastRow = LeadingInt(m_lastRow);
  s.ExtractHeader = m_headerRows->isChecked();
  s.HeaderRowsSpecified = m_headerSpecified->isChecked();
  s.HeaderRows = LeadingInt(m_specifiedHeaderRows);
  s.WindSpeedColumn = LeadingInt(m_wsColumn);
  s.WindDirectionColumn = LeadingInt(m_wdColumn);
  s.ValidWindSpeedLower = LeadingReal(m_wsLower);
  s.ValidWindSpeedUpper = LeadingReal(m_wsUpper);
  s.ValidWindDirectionLower = LeadingReal(m_wdLower);
  s.ValidWindDirectionUpper = LeadingReal(m_wdUpper);
  s.InterpolateDirection = m_interpolation->isChecked();
}

bool CTsRemapDeskDlg::CheckRows() {
  if (m_Settings.FirstRow < 1) return Refuse(m_firstRow, tr("The first row must be 1 or more."));
  // Equal rows pass and give one row; first 10 with last 5 is refused. An empty last row box
  // counts as 0 and so is refused here too.
  if (!m_Settings.ReadToEnd && m_Settings.LastRow < m_Settings.FirstRow)
    return Refuse(m_lastRow, tr("The last row must not come before the first row."));
  return true;
}

void CTsRemapDeskDlg::OnRun() {
  if (!TakeFilesAndTexts() || !CheckOutputNames()) return;
  TakeOptions();
  if (!CheckRows()) return;
  const gui::WaitCursor wait(*m_ui);
  const std::string control = RemapControlPath(m_Settings.OutputFolder, m_Settings.Description);
  // The engine is run on this file, so it is not started when the file could not be written.
  if (!WriteRemapControl(control, m_Settings)) {
    ShowCannotWrite(control);
    return;
  }
  RunEngine("TsRemap", control, m_Settings.OutputFolder);
}

}  // namespace tg::tools
