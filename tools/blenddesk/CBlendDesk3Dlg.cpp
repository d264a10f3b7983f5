/*
 * Combines typhoon and seasonal wind speeds site by site and opens the results. m_Settings is the
 * state that the slots share, and each row of the site list carries an index into
 * m_Settings.Sites. OnLoadSites fills the sites from a case, OnEditSite changes them, and OnRun
 * checks the input and reads the annual maxima before it hands over to RunEngines. There the
 * control files are written, the engines run, and result tables are read back for two methods, MCS
 * and MCP, to build m_Uncertainty. The order counts: the analysis comes after the first two
 * engines.
 */
#include "tools/blenddesk/CBlendDesk3Dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "gui/foundation/core/kit/menus_and_file_dialogs.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "tools/blenddesk/CDlgDetail.h"
#include "tools/blenddesk/CDlgGraphList.h"
#include "tools/blenddesk/CDlgSiteEdit.h"
#include "tools/blenddesk/GumbelGraph.h"
#include "tools/blenddesk/MovingAverageRangeDialog.h"
#include "tools/blenddesk/case_choice_and_messages.h"
#include "tools/blenddesk/core/blenddesk3_control_files.h"
#include "tools/blenddesk/core/blenddesk3_result_files.h"
#include "tools/blenddesk/core/control_text.h"
#include "tools/blenddesk/core/recurrence_analysis.h"
#include "tools/common/CMyEditBrowseCtrl_Local.h"
#include "tools/common/CMyEditBrowseFolderCtrl.h"

namespace tg::tools {

using namespace blenddesk_dialog;
namespace bd = tg::blenddesk;

namespace {

// "$(Description)" of a file-name pattern replaced by a site's label.
std::string SiteFile(const std::string& folder, const std::string& label, const char* suffix) {
  // Nothing is put between the parts: the folder has to end in a slash and the suffix brings its
  // own underscore. D:/out/RunA/, Tower and _Composition.csv give
  // D:/out/RunA/Tower_Composition.csv.
  return folder + label + suffix;
}

}  // namespace

CBlendDesk3Dlg::CBlendDesk3Dlg(const ToolCommandLine& commandLine, const QString& settingsFolder,
                               const QString& programFolder, gui::UiService* ui, QWidget* parent)
    : CToolDialog(settingsFolder, programFolder, ui, parent), m_CommandLine(commandLine) {
  BuildControls();
  OnInitDialog();
}

CBlendDesk3Dlg::~CBlendDesk3Dlg() = default;

void CBlendDesk3Dlg::BuildControls() {
  setObjectName(QStringLiteral("102"));
  setWindowTitle(tr("Composition of the tropical cyclone and the extratropical cyclone"));

  m_description = Named(new QLineEdit(this), 1001);
  m_caseFileLabel = Named(new QLabel(tr("TALVEN Gale case file (CaseData.tvi)"), this), 1018);
  m_caseFile = Named(new CMyEditBrowseCtrl_Local(this, m_ui), 1013);
  m_caseLabel = Named(new QLabel(tr("TALVEN Gale case file (CaseData.tvi)"), this), 1019);
  m_cases = Named(new QComboBox(this), 1020);
  auto* load = Button(tr("&Load"), 1002, this);
  auto* edit = Button(tr("&Edit..."), 1007, this);
  auto* remove = Button(tr("&Delete..."), 1011, this);
  auto* viewSites = Button(tr("&View..."), 1006, this);
  viewSites->setVisible(false);
  m_siteList = ReportList(
      1005, {tr("Site name"), tr("Tropical cyclone file"), tr("Annual maximum wind speed file")},
      {QStringLiteral("12345678901234567890"), QStringLiteral("123456789012345678901234567890"),
       QStringLiteral("12345678901234567890123456789012345678901234567890")},
      this);
  m_siteList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_siteList->setMinimumHeight(140);
  m_recurrence = Named(new QLineEdit(this), 1009);
  m_recurrence->setMaximumWidth(90);
  m_consideration = Named(new QCheckBox(tr("Consideration of the uncertainty"), this), 1012);
  m_sigmaP = Named(new QCheckBox(QStringLiteral("σp"), this), 1016);
  auto* detail2 = Button(tr("De&tail..."), 1015, this);
  auto* detail = Button(tr("De&tail..."), 1008, this);
  detail->setVisible(false);
  m_outputFolder = Named(new CMyEditBrowseFolderCtrl(this, m_ui), 1004);
  auto* import = Button(tr("Import settings..."), 1010, this);
  auto* viewMcs = Button(tr("&View MCS..."), 1021, this);
  // Kept as a member because OnViewResult compares the sender with it to tell the two result
  // buttons apart.
  m_viewMcp = Button(tr("&View MCP..."), 1022, this);
  auto* run = Button(tr("&Run"), 1000, this);
  auto* close = CloseButton();

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("Description"), this), 0, 0);
  grid->addWidget(m_description, 0, 1, 1, 2);
  grid->addWidget(m_caseFileLabel, 1, 0);
  grid->addWidget(m_caseLabel, 1, 0);
  grid->addWidget(m_caseFile, 1, 1);
  grid->addWidget(m_cases, 1, 1);
  grid->addWidget(load, 1, 2);
  grid->setColumnStretch(1, 1);
  auto* sitesRow = new QHBoxLayout;
  sitesRow->addWidget(new QLabel(tr("Site list"), this));
  sitesRow->addStretch(1);
  sitesRow->addWidget(viewSites);
  sitesRow->addWidget(edit);
  sitesRow->addWidget(remove);
  auto* optionsRow = new QHBoxLayout;
  optionsRow->addWidget(new QLabel(tr("Recurrence period"), this));
  optionsRow->addWidget(m_recurrence);
  optionsRow->addSpacing(16);
  optionsRow->addWidget(m_consideration);
  optionsRow->addWidget(m_sigmaP);
  optionsRow->addStretch(1);
  optionsRow->addWidget(detail2);
  optionsRow->addWidget(detail);
  auto* outputRow = new QHBoxLayout;
  outputRow->addWidget(new QLabel(tr("Output folder"), this));
  outputRow->addWidget(m_outputFolder, 1);
  QHBoxLayout* buttons = ButtonRow({import, viewMcs, m_viewMcp}, run, close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(sitesRow);
  layout->addWidget(m_siteList, 1);
  layout->addLayout(optionsRow);
  layout->addLayout(outputRow);
  layout->addLayout(buttons);

  connect(run, &QPushButton::clicked, this, &CBlendDesk3Dlg::OnRun);
  connect(load, &QPushButton::clicked, this, &CBlendDesk3Dlg::OnLoadSites);
  connect(edit, &QPushButton::clicked, this, &CBlendDesk3Dlg::OnEditSite);
  connect(m_siteList, &QTreeWidget::itemDoubleClicked, this, [this] {
    UpdateSigmaPState();
    OnEditSite();
  });
  connect(remove, &QPushButton::clicked, this, &CBlendDesk3Dlg::OnDeleteSite);
  connect(detail2, &QPushButton::clicked, this, &CBlendDesk3Dlg::OnDetail2);
  connect(detail, &QPushButton::clicked, this, &CBlendDesk3Dlg::OnDetail);
  connect(import, &QPushButton::clicked, this, &CBlendDesk3Dlg::OnImportSettings);
  // clicked is sent for user action, not for setChecked. After SettingsToControls the state of the
  // sigma check box must therefore be set by calling UpdateSigmaPState, as OnInitDialog and
  // OnImportSettings do.
  connect(m_consideration, &QCheckBox::clicked, this, &CBlendDesk3Dlg::OnUncertaintyCheck);
  connect(viewMcs, &QPushButton::clicked, this, &CBlendDesk3Dlg::OnViewResult);
  connect(m_viewMcp, &QPushButton::clicked, this, &CBlendDesk3Dlg::OnViewResult);
}

void CBlendDesk3Dlg::OnInitDialog() {
  InitToolDialog(QStringLiteral("BlendDesk3"));

  const CaseChoiceControls choice{m_caseFileLabel, m_caseFile, m_caseLabel, m_cases,
                                  m_outputFolder};
  m_Cases = InitCaseChoice(choice, m_CommandLine, m_SettingsFolder, *m_ui);

  SettingsToControls();
  RefreshSiteList();
  ShowCaseChoice(choice, m_CommandLine.IsToolMode, m_SettingsFolder);
  UpdateSigmaPState();
}

void CBlendDesk3Dlg::SettingsToControls() {
  const bd::CompositionSettings& s = m_Settings;
  m_description->setText(FromStd(s.Description));
  if (m_CommandLine.IsToolMode) {
    int match = -1;
    // Stops at the first case whose path equals the stored one, letter case aside. If none does,
    // match stays -1 and the combo box is left without a choice, so that ChosenCaseFile refuses
    // until the user picks one.
    for (int i = 0; i < m_cases->count() && match < 0; ++i) {
      const std::string path = bd::ProjectCaseFile(
          m_CommandLine.ProjectFolder, ToStd(m_cases->itemText(i)), m_cases->itemData(i).toInt());
      if (tg::iequals(path, s.TyphoonCaseFile)) match = i;
    }
    m_cases->setCurrentIndex(match);
  } else {
    m_caseFile->setText(FromStd(s.TyphoonCaseFile));
  }
  m_recurrence->setText(QString::number(s.RecurrencePeriod));
  m_consideration->setChecked(s.IsConsideration);
  m_sigmaP->setChecked(s.IsConsiderSigmaP);
  m_outputFolder->setText(FromStd(s.OutputFolder));
}

// Rebuilding from scratch makes row number and site index equal again, which SelectSiteRow relies
// on.
void CBlendDesk3Dlg::RefreshSiteList() {
  m_siteList->clear();
  for (int i = 0; i < static_cast<int>(m_Settings.Sites.size()); ++i) InsertSiteRow(i);
}

void CBlendDesk3Dlg::InsertSiteRow(int index) {
  auto* item = new QTreeWidgetItem;
  // Index first, then insertion, then text: UpdateSiteRow fetches the item from the tree by row
  // and reads this number to find its site.
  item->setData(0, kIndexRole, index);
  m_siteList->insertTopLevelItem(index, item);
  UpdateSiteRow(index);
}

// A row that does not exist is ignored, but the stored index has to be valid, since it goes
// straight into m_Settings.Sites. The second column shows the bare file name, the third the annual
// maximum path as stored.
void CBlendDesk3Dlg::UpdateSiteRow(int row) {
  QTreeWidgetItem* item = m_siteList->topLevelItem(row);
  if (!item) return;
  const bd::CompositionSiteEntry& site = m_Settings.Sites[item->data(0, kIndexRole).toInt()];
  item->setText(0, FromStd(site.Label));
  item->setText(1, FromStd(gui::SplitFolderAndFileName(site.SimulationResultFile).fileName));
  item->setText(2, FromStd(site.YmaxFile));
}

// Just the enabled state changes. A tick made earlier stays while the box is greyed out, and OnRun
// stores it either way.
void CBlendDesk3Dlg::UpdateSigmaPState() { m_sigmaP->setEnabled(m_consideration->isChecked()); }

// Takes a row number, which equals the site index as long as changes to the number of sites go
// through RefreshSiteList. With no such row the selection is just cleared.
void CBlendDesk3Dlg::SelectSiteRow(int index) {
  m_siteList->clearSelection();
  if (QTreeWidgetItem* item = m_siteList->topLevelItem(index)) {
    m_siteList->setCurrentItem(item);
    item->setSelected(true);
    m_siteList->scrollToItem(item);
  }
}

// An empty result has two meanings. In tool mode without a choice the refusal has already been
// shown, so callers return without another message; otherwise the field was blank and the caller's
// existence check has to deal with it.
std::string CBlendDesk3Dlg::ChosenCaseFile() {
  if (!m_CommandLine.IsToolMode) return tg::to_slash(tg::trim(ToStd(m_caseFile->text())));
  const int index = m_cases->currentIndex();
  if (index < 0) {
    Refuse(m_cases, kSelectCase);
    return {};
  }
  return bd::ProjectCaseFile(m_CommandLine.ProjectFolder, ToStd(m_cases->itemText(index)),
                             m_cases->itemData(index).toInt());
}

int CBlendDesk3Dlg::ExecDialog(QDialog& dialog) { return dialog.exec(); }

// The sites are dropped before the case is looked at, so each early return below leaves the list
// empty. A new load also discards annual maximum files assigned to the old sites.
void CBlendDesk3Dlg::OnLoadSites() {
  m_siteList->clear();
  m_Settings.Sites.clear();
  const std::string caseFile = ChosenCaseFile();
  if (caseFile.empty() && m_CommandLine.IsToolMode) return;
  QWidget* caseControl = m_CommandLine.IsToolMode ? static_cast<QWidget*>(m_cases) : m_caseFile;
  if (!Exists(caseFile)) {
    Refuse(caseControl,
           QStringLiteral("The \"TALVEN Gale\" Case file not found.\n[%1]").arg(FromStd(caseFile)));
    return;
  }
  const std::string caseFolder = bd::FolderPart(caseFile);
  // The case and its design-site list are read whole or refused with their
  // coded error; a case without a list has no sites.
  std::optional<tg::Error> error;
  gui::CaseData c;
  if (!gui::ReadCaseFile(caseFile, c, {}, &error)) {
    Refuse(caseControl, FromStd(error ? std::string(error->what()) : caseFile));
    return;
  }
  std::string listFile = tg::to_slash(tg::trim(c.DesignSite_list_file));
  if (listFile.empty()) return;
  // A relative list path counts from the folder of the case file, not from the working directory.
  listFile = gui::MakeAbsolutePath(listFile, caseFolder);
  gui::CaseData listed;
  if (!gui::ReadDesignSiteList(listFile, {}, listed, &error)) {
    Refuse(caseControl, FromStd(error ? std::string(error->what()) : listFile));
    return;
  }
  // Label and simulation result are what the case provides. YmaxFile is not set here, and OnRun
  // refuses the site until the file it names exists.
  for (const gui::DesignSite& listedSite : listed.Sites) {
    bd::CompositionSiteEntry site;
    site.Label = listedSite.SiteName;
    // For the folder D:/case/ and the site Tower this is D:/case/Tower_result_ymxV_S.txt. Whether
    // the file exists is not tested here.
    site.SimulationResultFile = caseFolder + site.Label + "_result_ymxV_S.txt";
    m_Settings.Sites.push_back(std::move(site));
  }
  RefreshSiteList();
}

void CBlendDesk3Dlg::OnEditSite() {
  QTreeWidgetItem* item = nullptr;
  for (int row = 0; row < m_siteList->topLevelItemCount() && !item; ++row)
    if (m_siteList->topLevelItem(row)->isSelected()) item = m_siteList->topLevelItem(row);
  if (item) {
    const int index = item->data(0, kIndexRole).toInt();
    CDlgSiteEdit dialog(m_Settings.Sites[index], m_SettingsFolder, m_ui, this);
    // The entry is replaced only on Accepted. The number of sites stays the same, so redrawing
    // this one row is enough.
    if (ExecDialog(dialog) == QDialog::Accepted) {
      m_Settings.Sites[index] = dialog.Site();
      UpdateSiteRow(m_siteList->indexOfTopLevelItem(item));
    }
  }
  UpdateSigmaPState();
}

void CBlendDesk3Dlg::OnDeleteSite() {
  std::vector<int> indexes;
  for (int row = 0; row < m_siteList->topLevelItemCount(); ++row)
    if (m_siteList->topLevelItem(row)->isSelected())
      indexes.push_back(m_siteList->topLevelItem(row)->data(0, kIndexRole).toInt());
  if (!indexes.empty() && static_cast<int>(indexes.size()) <= m_siteList->topLevelItemCount()) {
    // Erasing from the highest index down keeps the lower ones valid: for 1 and 3, entry 3 goes
    // first and 1 still means the same site. In the other order old entry 3 would have moved to 2.
    // The rows are then rebuilt, which renumbers them.
    std::sort(indexes.begin(), indexes.end());
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
      m_Settings.Sites.erase(m_Settings.Sites.begin() + *it);
    RefreshSiteList();
  }
  UpdateSigmaPState();
}

// Passes three settings into the dialog before OnInitDialog and takes them back only on Accepted,
// so a cancel copies nothing into m_Settings.
void CBlendDesk3Dlg::OnDetail() {
  CDlgDetail dialog(this);
  dialog.m_L = m_Settings.L;
  dialog.m_WindSpeedKind = m_Settings.WindSpeedKind;
  dialog.m_MovingAverageRange = m_Settings.MovingAverageRange;
  dialog.OnInitDialog();
  if (ExecDialog(dialog) == QDialog::Accepted) {
    m_Settings.L = dialog.m_L;
    m_Settings.WindSpeedKind = dialog.m_WindSpeedKind;
    m_Settings.MovingAverageRange = dialog.m_MovingAverageRange;
  }
}

void CBlendDesk3Dlg::OnDetail2() {
  CDlgDetail2 dialog(this);
  dialog.m_L = m_Settings.L;
  dialog.m_WindSpeedKind = m_Settings.WindSpeedKind;
  dialog.m_MovingAverageRange = m_Settings.MovingAverageRange;
  dialog.OnInitDialog();
  if (ExecDialog(dialog) == QDialog::Accepted) {
    m_Settings.L = dialog.m_L;
    m_Settings.WindSpeedKind = dialog.m_WindSpeedKind;
    m_Settings.MovingAverageRange = dialog.m_MovingAverageRange;
  }
}

void CBlendDesk3Dlg::OnImportSettings() {
  if (const std::optional<std::string> path =
          ChooseSettingsFile(m_SettingsFolder, bd::kCompositionControlName)) {
    std::optional<tg::Error> error;
    tg::gui::ReadNotes notes;
    // Controls and rows are refreshed only after a successful read. The notes come last, when the
    // window already shows the imported values.
    if (bd::ReadCompositionControl(*path, m_Settings, &error, &notes)) {
      SettingsToControls();
      RefreshSiteList();
      ShowReadNotes(notes);
    } else {
      ShowRefusedFile(error, *path);
    }
  }
  UpdateSigmaPState();
}

void CBlendDesk3Dlg::OnUncertaintyCheck() { UpdateSigmaPState(); }

void CBlendDesk3Dlg::OnViewResult() {
  // The button that was clicked (or, from the keyboard, has the focus) picks the method.
  const QObject* from = sender() ? sender() : focusWidget();
  // Any origin but the MCP button means MCS, including a focus on some other control.
  const int method = from == m_viewMcp ? bd::kMethodMcp : bd::kMethodMcs;
  // Folder and run name come from the controls, not from m_Settings, so results of an earlier run
  // can be viewed without running again.
  const std::string description = tg::trim(ToStd(m_description->text()));
  std::string folder = TypedPath(m_outputFolder->text());
  // D:/out and RunA give D:/out/RunA/. An empty folder gets no slash, and RunA/ is then relative
  // to the working directory.
  if (!folder.empty()) folder = WithOneSlash(folder);
  if (!description.empty()) folder += description + "/";

  CDlgGraphList dialog(ToolGraphStyles(GumbelTool::BlendDesk3), m_ui, this);
  dialog.m_Sites = m_Settings.Sites;
  dialog.m_ResultFolder = folder;
  dialog.m_ResultKind = method;
  dialog.m_IsConsideration = m_consideration->isChecked();
  dialog.m_ExportFolder = m_CommandLine.SettingsFolder;
  {
    // Only while the first page is read: the modal run has the normal cursor.
    gui::WaitCursor wait(*m_ui);
    dialog.OnInitDialog();
  }
  ExecDialog(dialog);
}

// Checks stop at the first refusal, while m_Settings is filled along the way and keeps what was
// read so far. The results folder is created after the last check. RunEngines relies on what is
// settled here: a period of at least 2 and one ymax record for each site, in the same order.
void CBlendDesk3Dlg::OnRun() {
  const std::string description = tg::trim(ToStd(m_description->text()));
  if (description.empty()) {
    Refuse(m_description, kDescriptionMissing);
    return;
  }
  m_Settings.Description = description;
  if (!gui::IsValidPathText(description)) {
    Refuse(m_description, kDescriptionCharacters);
    return;
  }
  const std::string caseFile = ChosenCaseFile();
  if (caseFile.empty() && m_CommandLine.IsToolMode) return;
  m_Settings.TyphoonCaseFile = caseFile;
  if (!Exists(caseFile)) {
    Refuse(m_CommandLine.IsToolMode ? static_cast<QWidget*>(m_cases) : m_caseFile,
           FileNotFound(caseFile));
    return;
  }
  if (m_siteList->topLevelItemCount() == 0) {
    Refuse(m_siteList, QStringLiteral("There is not the \"Typhoon case list\"."));
    return;
  }
  m_Settings.OutputFolder = TypedPath(m_outputFolder->text());
  std::error_code error;
  if (m_Settings.OutputFolder.empty() ||
      !std::filesystem::is_directory(m_Settings.OutputFolder, error)) {
    Refuse(m_outputFolder, FolderNotFound(m_Settings.OutputFolder));
    return;
  }
  m_Settings.OutputFolder = WithOneSlash(m_Settings.OutputFolder);
  m_Settings.RecurrencePeriod = LeadingInt(m_recurrence->text());
  m_Settings.IsConsideration = m_consideration->isChecked();
  m_Settings.IsConsiderSigmaP = m_sigmaP->isChecked();
  // 1 - 1/R is no probability below two years.
  if (m_Settings.RecurrencePeriod < 2) {
    Refuse(m_recurrence, kPeriodTooShort);
    return;
  }
  if (static_cast<int>(m_Settings.Sites.size()) > kMaxSites) {
    Refuse(m_siteList,
           QStringLiteral("The number of sites is over the upper limit. [max:%1]").arg(kMaxSites));
    return;
  }
  // A label names the site's files: it must be a file name.
  for (std::size_t i = 0; i < m_Settings.Sites.size(); ++i) {
    const bd::CompositionSiteEntry& site = m_Settings.Sites[i];
    if (!gui::IsValidPathText(site.Label) || site.Label == "." || site.Label == "..") {
      SelectSiteRow(static_cast<int>(i));
      Refuse(m_siteList,
             QStringLiteral("The following character cannot be used for the [Site name].\n"
                            "\t\\/:,;*?\"<>|\n[%1]")
                 .arg(FromStd(site.Label)));
      return;
    }
  }
  // Every site's annual maxima are read whole before anything is written.
  std::vector<bd::YmaxData> ymax(m_Settings.Sites.size());
  // ymax[i] belongs to Sites[i]. RunEngines pairs the two by position, so neither may be reordered
  // or shortened after this.
  for (std::size_t i = 0; i < m_Settings.Sites.size(); ++i) {
    const std::string& file = m_Settings.Sites[i].YmaxFile;
    if (!Exists(file)) {
      SelectSiteRow(static_cast<int>(i));
      Refuse(m_siteList, FileNotFound(file));
      return;
    }
    ymax[i].Label = m_Settings.Sites[i].Label;
    ymax[i].File = file;
    std::optional<tg::Error> readError;
    if (!bd::ReadYmaxFile(file, ymax[i], &readError)) {
      SelectSiteRow(static_cast<int>(i));
      Refuse(m_siteList, FromStd(readError ? std::string(readError->what()) : file));
      return;
    }
  }

  bd::CasePeriod period;
  if (std::optional<tg::Error> readError;
      !bd::ReadCasePeriod(m_Settings.TyphoonCaseFile, period, &readError)) {
    Refuse(m_CommandLine.IsToolMode ? static_cast<QWidget*>(m_cases) : m_caseFile,
           FromStd(readError ? std::string(readError->what()) : m_Settings.TyphoonCaseFile));
    return;
  }

  const std::string results = m_Settings.OutputFolder + description + "/";
  std::filesystem::create_directory(results, error);
  const gui::WaitCursor wait(*m_ui);
  RunEngines(results, ymax, period);
}

// F is the results folder with its trailing slash, and ymax holds one record for each site in the
// order of the sites. The first failure ends the work with false; files written before it stay
// where they are.
bool CBlendDesk3Dlg::RunEngines(const std::string& F, const std::vector<bd::YmaxData>& ymax,
                                const bd::CasePeriod& period) {
  bd::CompositionSettings& s = m_Settings;
  // Sets what the later steps take from a site, so it has to precede the composition control. The
  // Uncertainty record is started afresh so that a second run does not carry over values of the
  // first.
  for (bd::CompositionSiteEntry& site : s.Sites) {
    site.OutputFile = SiteFile(F, site.Label, "_Composition.csv");
    site.IsConsideration = s.IsConsideration;
    site.MovingAverageRange = s.MovingAverageRange;
    site.Uncertainty = bd::CompositionSite();
    site.Uncertainty.label = site.Label;
  }
  const auto cannotWrite = [this](const std::string& path) {
    ShowCannotWrite(path);
    return false;
  };
  // A return value of 0 counts as success. The folder passed is the output folder, also for
  // controls that lie in the results folder F.
  const auto run = [&](const char* engine, const std::string& control) {
    return RunEngine(engine, control, s.OutputFolder) == 0;
  };

  const std::string phase3 = s.OutputFolder + s.Description + "_" + bd::kCompositionControlName;
  if (!bd::WriteCompositionControl(phase3, s)) return cannotWrite(phase3);
  if (!run("TSB_Phase3", phase3)) return false;

  const std::string gumbel = F + bd::kGumbelControlName;
  if (!bd::WriteGumbelControl(gumbel, ymax, s.RecurrencePeriod)) return cannotWrite(gumbel);
  if (!run("TSB_Gumbel", gumbel)) return false;

  // Both engines above must have finished by now, because the MCS pass reads the site's
  // composition table and the MCP pass its _ModifiedGumbel.csv. The method number is also the
  // index into site.Runs.
  for (bd::CompositionSiteEntry& site : s.Sites) {
    for (int m : {bd::kMethodMcs, bd::kMethodMcp}) {
      bd::CompositionRun& r = site.Runs[m];
      r.RecurrencePeriod = s.RecurrencePeriod;
      const std::string table =
          m == bd::kMethodMcs ? site.OutputFile : SiteFile(F, site.Label, "_ModifiedGumbel.csv");
      std::vector<bd::ResultRow> rows;
      bd::ResultRow special;
      std::optional<tg::Error> readError;
      if (!bd::ReadResultTable(table, rows, special, &readError)) {
        ShowRefusedFile(readError, table);
        return false;
      }
      bd::AnalyseResultTable(rows, r, s.MovingAverageRange);
    }
  }

  // The dialog's recurrence period serves every file of the run; U_E is
  // each site's own seasonal speed at that period.
  m_Uncertainty.assign(2, bd::RodizAzeSettings());
  // The method number picks the record, so the two constants have to be 0 and 1 for the vector of
  // two. The assign above also drops the records of an earlier run; without it push_back would add
  // the sites to those already there.
  for (int m : {bd::kMethodMcs, bd::kMethodMcp}) {
    bd::RodizAzeSettings& u = m_Uncertainty[m];
    u.Recurrence_period = s.RecurrencePeriod;
    u.TDB_period_begin = period.Begin;
    u.TDB_period_end = period.End;
    u.MovingAvarageRange = s.MovingAverageRange;
    u.is_Consider_SigmaP = s.IsConsiderSigmaP;
    // F is the probability that a year stays below the speed of that period, Y its reduced Gumbel
    // variate: 100 years give 0.99 and about 4.60, 2 years give 0.5 and about 0.37. A period of 1
    // would give F = 0 and a logarithm of zero, hence the lower limit in OnRun.
    u.F = 1.0 - 1.0 / u.Recurrence_period;
    u.Y = -std::log(-std::log(u.F));
    for (std::size_t i = 0; i < s.Sites.size(); ++i) {
      const bd::YmaxParameter& seasonal = ymax[i].Parameters[1];
      const double UE =
          bd::SeasonalRecurrenceSpeed(seasonal.average_v, seasonal.sigma_u, s.RecurrencePeriod);
      // Comes after the analysis loop, since s.Sites[i] now carries the analysed Runs of both
      // methods.
      u.Sites.push_back(bd::MakeUncertaintySite(s.Sites[i], m, ymax[i], UE, s.IsConsideration));
    }
  }
  // Both records are complete before either is written. With uncertainty considered, each method
  // gets a control file and an engine run; without it a table is written for each and no engine
  // starts.
  for (int m : {bd::kMethodMcs, bd::kMethodMcp}) {
    if (s.IsConsideration) {
      const std::string control = F + bd::RodizAzeControlName(m);
      if (!bd::WriteRodizAzeControl(control, m_Uncertainty[m], m)) return cannotWrite(control);
      if (!run("TSB_RodizAze", control)) return false;
    } else {
      const std::string table = F + bd::NonConsiderationName(m);
      if (!bd::WriteNonConsideration(table, m_Uncertainty[m])) return cannotWrite(table);
    }
  }
  return true;
}

}  // namespace tg::tools
