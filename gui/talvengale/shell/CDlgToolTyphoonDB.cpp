/*
 * Shows a typhoon database folder, the years its list covers and an information file, and writes
 * the choice as a record on Save. m_record and m_infoFile hold the full values; the path fields
 * only display them shortened. Each browse handler updates its value, then refreshes the fields
 * and the Save button. Choosing a database also reads its year range, which the period check on
 * Save uses. m_record takes the chosen period only after the file has been written, and only then
 * does the dialog accept.
 */
#include "gui/talvengale/shell/CDlgToolTyphoonDB.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/project/project_layout.h"
#include "gui/foundation/core/project/typhoon_db_info_file.h"
#include "gui/foundation/core/results/closest_approach_file.h"

namespace tg::shell {

using tg::gui::CheckTyphoonDbPeriod;
using tg::gui::CompactPath;
using tg::gui::PeriodCheck;
using tg::gui::kPeriodBaseYear;

namespace {

constexpr int kShownDbPathChars = 69;
constexpr const char* kBestTrackFolder = "RDSCt/";
constexpr const char* kTyphoonList = "typ_list.txt";
constexpr const char* kUnavailable = "The database is unavailable for the specified period.";

// A year field read as C's atoi reads it: 0 when it holds no number.
int YearIn(const QLineEdit* field) {
  return tg::gui::ParseLeadingInt(field->text().toStdString()).value_or(0);
}

QString Year(int year) { return QString::fromStdString(fmt::format("{}", year)); }

QLineEdit* MakeEdit(QWidget* parent, const char* id, bool readOnly) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(id);
  edit->setReadOnly(readOnly);
  return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* id, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(id);
  // Qt makes buttons in a dialog auto-default, so Enter would press the focused one. With this
  // off, Enter in a field goes to Save, the one default button.
  button->setAutoDefault(false);
  return button;
}

// Strips every slash of either kind from the end, so "D:/TyDB//" becomes "D:/TyDB". A text of
// slashes alone becomes empty.
std::string WithoutTrailingSlashes(std::string text) {
  while (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text;
}

}  // namespace

CDlgToolTyphoonDB::CDlgToolTyphoonDB(tg::gui::UiService& ui, const tg::gui::TyphoonDbInfo& record,
                                     std::string rememberedFolder, std::string projectFolder,
                                     QWidget* parent)
    : QDialog(parent),
      m_ui(ui),
      m_record(record),
      m_rememberedFolder(std::move(rememberedFolder)),
      m_projectFolder(std::move(projectFolder)) {
  setObjectName("322");
  setWindowTitle(tr("Typhoon Database"));

  m_folderEdit = MakeEdit(this, "1000", true);
  auto* browseFolder = MakeButton(this, "1019", "...");
  m_allPeriods = new QRadioButton(tr("All periods of data"), this);
  m_allPeriods->setObjectName("1029");
  m_arbitrary = new QRadioButton(tr("Arbitrary period"), this);
  m_arbitrary->setObjectName("1030");
  auto* group = new QButtonGroup(this);
  group->addButton(m_allPeriods, 0);
  group->addButton(m_arbitrary, 1);
  m_dbFirstEdit = MakeEdit(this, "1002", true);
  m_dbLastEdit = MakeEdit(this, "1003", true);
  m_firstEdit = MakeEdit(this, "1004", false);
  m_lastEdit = MakeEdit(this, "1005", false);
  m_fileEdit = MakeEdit(this, "1001", true);
  auto* browseFile = MakeButton(this, "1022", "...");
  m_save = MakeButton(this, "1009", tr("&Save"));
  m_save->setDefault(true);
  auto* cancel = MakeButton(this, "1010", tr("&Cancel"));

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Database directory"), this), 0, 0);
  grid->addWidget(m_folderEdit, 0, 1, 1, 5);
  grid->addWidget(browseFolder, 0, 6);
  grid->addWidget(new QLabel(tr("Period of extracted data"), this), 1, 0);
  grid->addWidget(m_allPeriods, 1, 1);
  grid->addWidget(new QLabel(tr("Beginning :"), this), 1, 2);
  grid->addWidget(m_dbFirstEdit, 1, 3);
  grid->addWidget(new QLabel(tr("End :"), this), 1, 4);
  grid->addWidget(m_dbLastEdit, 1, 5);
  grid->addWidget(m_arbitrary, 2, 1);
  grid->addWidget(new QLabel(tr("Beginning :"), this), 2, 2);
  grid->addWidget(m_firstEdit, 2, 3);
  grid->addWidget(new QLabel(tr("End :"), this), 2, 4);
  grid->addWidget(m_lastEdit, 2, 5);
  grid->addWidget(new QLabel(tr("DB information file name"), this), 3, 0);
  grid->addWidget(m_fileEdit, 3, 1, 1, 5);
  grid->addWidget(browseFile, 3, 6);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_save);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(browseFolder, &QPushButton::clicked, this, &CDlgToolTyphoonDB::OnBrowseDatabase);
  connect(browseFile, &QPushButton::clicked, this, &CDlgToolTyphoonDB::OnBrowseInfoFile);
  // clicked comes from the person's click and not from setChecked, so setting the initial choice
  // below does not run this slot; the constructor calls it itself at the end.
  connect(m_allPeriods, &QRadioButton::clicked, this, &CDlgToolTyphoonDB::UpdateEnabledStates);
  connect(m_arbitrary, &QRadioButton::clicked, this, &CDlgToolTyphoonDB::UpdateEnabledStates);
  connect(m_save, &QPushButton::clicked, this, &CDlgToolTyphoonDB::OnSave);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Opening.
  m_firstEdit->setText(Year(m_record.Period_Beginning));
  m_lastEdit->setText(Year(m_record.Period_End));
  // Must follow the filling of the two period fields, because reading the database replaces them
  // when neither holds a positive year.
  ReadDatabaseYears();
  (m_record.Period_of_extract_type == 0 ? m_allPeriods : m_arbitrary)->setChecked(true);
  ShowPaths();
  UpdateEnabledStates();
}

void CDlgToolTyphoonDB::ReadDatabaseYears() {
  // The best-track folder is derived anew from the database folder on each read: "D:/TyDB/" gives
  // "D:/TyDB/RDSCt/". An empty database folder leaves it empty and nothing is read.
  m_record.RDSCt_Path = tg::trim(m_record.Typhoon_DB_Path);
  if (m_record.RDSCt_Path.empty()) return;
  m_record.RDSCt_Path += kBestTrackFolder;
  // Read into locals, so that a failed read leaves the last good range, or the initial 1941 to
  // 2040, in the members.
  int first = 0;
  int last = 0;
  if (!tg::gui::ReadTyphoonIdList(tg::find_path(m_record.RDSCt_Path + kTyphoonList), first, last))
    return;
  m_dbFirst = first;
  m_dbLast = last;
  ShowDatabaseYears();
}

void CDlgToolTyphoonDB::ShowDatabaseYears() {
  m_dbFirstEdit->setText(Year(m_dbFirst));
  m_dbLastEdit->setText(Year(m_dbLast));
  // The database's range is offered only when both fields lack a positive year. With a list
  // covering 1951 to 2020, 0 and 0 become 1951 and 2020, while 0 and 1990 stay as typed.
  if (YearIn(m_firstEdit) <= 0 && YearIn(m_lastEdit) <= 0) {
    m_firstEdit->setText(Year(m_dbFirst));
    m_lastEdit->setText(Year(m_dbLast));
  }
}

void CDlgToolTyphoonDB::UpdateEnabledStates() {
  const bool arbitrary = m_arbitrary->isChecked();
  m_firstEdit->setEnabled(arbitrary);
  m_lastEdit->setEnabled(arbitrary);
  const bool hasList = tg::file_exists(m_record.Typhoon_DB_Path + kBestTrackFolder + kTyphoonList);
  // Save needs the typhoon list in the database folder and an existing folder for the information
  // file. The file itself need not exist, since Save creates it. With no file chosen yet, Save
  // stays disabled.
  const std::string fileFolder = tg::folder_of(m_infoFile);
  m_save->setEnabled(hasList && !fileFolder.empty() && tg::folder_exists(fileFolder));
}

void CDlgToolTyphoonDB::ShowPaths() {
  // The fields may hold a shortened path of about 69 characters, so code that needs a path must
  // take it from m_record or m_infoFile and never read it back from here.
  m_folderEdit->setText(
      QString::fromStdString(CompactPath(m_record.Typhoon_DB_Path, kShownDbPathChars)));
  m_fileEdit->setText(QString::fromStdString(CompactPath(m_infoFile, kShownDbPathChars)));
  m_folderEdit->setCursorPosition(0);
  m_fileEdit->setCursorPosition(0);
}

void CDlgToolTyphoonDB::OnBrowseDatabase() {
  const std::string initial =
      m_record.Typhoon_DB_Path.empty() ? m_rememberedFolder : m_record.Typhoon_DB_Path;
  const auto chosen = m_ui.BrowseForFolder("Select Database directory", initial);
  if (!chosen) return;
  // The folder is kept with exactly one slash at its end, because "RDSCt/" is appended to it
  // directly: " D:/TyDB// " becomes "D:/TyDB/". An empty answer stays empty and does not turn into
  // the root folder.
  std::string folder = tg::trim(WithoutTrailingSlashes(tg::trim(tg::to_slash(*chosen))));
  if (!folder.empty()) folder += "/";
  m_record.Typhoon_DB_Path = folder;
  ReadDatabaseYears();
  // A folder without a readable list leaves the years read before.
  ShowDatabaseYears();
  ShowPaths();
  UpdateEnabledStates();
}

void CDlgToolTyphoonDB::OnBrowseInfoFile() {
  tg::gui::FileDialogRequest request;
  request.open = false;
  request.title = "Select Typhoon DB information file";
  request.filters = {"Typhoon-DB info. files(*.tgdb)"};
  request.default_suffix = "tgdb";
  // The dialog reopens at the current file if that exists on disk, otherwise in the project's
  // library folder. Without a project the request names no folder. Nothing is written until Save.
  if (!m_infoFile.empty() && tg::file_exists(m_infoFile)) {
    const tg::gui::FolderAndFileName parts = tg::gui::SplitFolderAndFileName(m_infoFile);
    request.folder = parts.folder;
    request.file_name = parts.fileName;
  } else if (!m_projectFolder.empty()) {
    request.folder = m_projectFolder + "Library/Typhoon_DB/";
  }
  const auto chosen = m_ui.ShowFileDialog(request);
  if (!chosen) return;
  m_infoFile = tg::trim(*chosen);
  UpdateEnabledStates();
  ShowPaths();
}

// Leaves the dialog open with the focus in the field to correct; OnSave returns right after it,
// before anything is written.
void CDlgToolTyphoonDB::Refuse(QLineEdit* field, const std::string& message) {
  field->setFocus();
  m_ui.ShowMessage(message);
}

void CDlgToolTyphoonDB::OnSave() {
  const int type = m_arbitrary->isChecked() ? 1 : 0;
  int first = YearIn(m_firstEdit);
  int last = YearIn(m_lastEdit);
  if (type == 1) {
    const PeriodCheck check = CheckTyphoonDbPeriod(first, last, m_dbFirst, m_dbLast);
    if (check == PeriodCheck::FirstUnavailable) return Refuse(m_firstEdit, kUnavailable);
    if (check == PeriodCheck::LastUnavailable) return Refuse(m_lastEdit, kUnavailable);
    // A swapped period is shown swapped, whether or not it passes.
    m_firstEdit->setText(Year(first));
    m_lastEdit->setText(Year(last));
    if (check == PeriodCheck::TooShort)
      return Refuse(m_lastEdit,
                    fmt::format("Set the period longer than 10 years after {}.", kPeriodBaseYear));
  } else {
    // For all periods the years come from the read-only database fields, so whatever is in the
    // disabled period fields is ignored and needs no check.
    first = YearIn(m_dbFirstEdit);
    last = YearIn(m_dbLastEdit);
  }
  // The changes go into a copy, so a failed write leaves m_record as it was and the dialog open
  // for another file or another try.
  tg::gui::TyphoonDbInfo written = m_record;
  written.Period_of_extract_type = type;
  written.Period_Beginning = first;
  written.Period_End = last;
  if (!tg::gui::WriteTyphoonDbInfo(m_infoFile, written)) {
    m_ui.ShowMessage(fmt::format("Error!! The file can not created.\n[{}]", m_infoFile));
    return;
  }
  m_record = written;
  accept();
}

}  // namespace tg::shell
