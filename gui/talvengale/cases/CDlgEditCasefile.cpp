/*
 * Edits a working copy of a case, m_case, through five groups of controls that the constructor
 * fills from that copy. The two file choices go straight into the copy, while the other fields
 * stay in their controls until OnSave gathers them into a CaseEditForm, has CheckCaseForm check
 * them and passes the record to SaveCase. The dialog closes as accepted only when SaveCase reports
 * so; otherwise it stays open and can save again. The services and the project are held by
 * reference, so both must outlive the dialog.
 */
#include "gui/talvengale/cases/CDlgEditCasefile.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/project/project_layout.h"
#include "gui/foundation/core/project/typhoon_db_info_file.h"
#include "gui/foundation/qt/dialog_controls.h"
#include "gui/talvengale/cases/core/case_edit.h"

namespace tg::cases {

namespace {

using tg::gui::Named;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* Label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

// Room for a path cut to its shown length.
int PathFieldWidth(const QLineEdit* edit) {
  // Measures kShownPathChars letters "n" in the field's own font, since the limit given to
  // CompactPath counts characters and not pixels. The 16 extra pixels leave room around the text.
  return edit->fontMetrics().horizontalAdvance(QString(kShownPathChars, QLatin1Char('n'))) + 16;
}

}  // namespace

// The control starts as a child of the dialog and moves into a group box when that box's layout
// takes it. The id becomes its object name, by which OnSave finds the field to focus.
QLineEdit* CDlgEditCasefile::Edit(int id) { return Named(new QLineEdit(this), id); }

// Index 0 is No and index 1 is Yes. OnSave and the handler in GenerationGroup test for index 1, so
// the order of the items must not change.
QComboBox* CDlgEditCasefile::YesNo(int id, bool yes) {
  auto* combo = Named(new QComboBox(this), id);
  combo->addItems({QStringLiteral("No"), QStringLiteral("Yes")});
  combo->setCurrentIndex(yes ? 1 : 0);
  return combo;
}

// The box holds a single item, so a caller must test a stored index against count() before setting
// it: an index out of range would leave the box with no selection.
QComboBox* CDlgEditCasefile::OneItem(int id, const char* item) {
  auto* combo = Named(new QComboBox(this), id);
  combo->addItem(QString::fromUtf8(item));
  combo->setCurrentIndex(0);
  return combo;
}

CDlgEditCasefile::CDlgEditCasefile(const CaseServices& services,
                                   const tg::gui::ProjectData& project, const tg::gui::CaseData& c,
                                   std::vector<std::string> otherNames, bool isNew,
                                   SiteListChooser chooseSiteList, QWidget* parent)
    : QDialog(parent),
      m_services(services),
      m_project(project),
      m_case(c),
      m_otherNames(std::move(otherNames)),
      m_isNew(isNew),
      m_chooseSiteList(std::move(chooseSiteList)) {
  setObjectName("321");
  setWindowTitle(isNew ? tr("Create New Case") : tr("Edit Case"));

  // The groups in tab order: each creates its controls when it is built.
  QGroupBox* basic = BasicSettingsGroup();
  QGroupBox* evaluation = EvaluationGroup();
  QGroupBox* generation = GenerationGroup();
  QGroupBox* prediction = PredictionGroup();
  QGroupBox* ratio = SpeedUpRatioGroup();

  auto* save = tg::gui::Button(tr("&Save"), IDC_SAVE, this);
  auto* cancel = tg::gui::Button(tr("&Cancel"), IDC_CANCEL, this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);

  auto* left = new QVBoxLayout;
  left->addWidget(basic);
  left->addWidget(evaluation);
  left->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(generation);
  right->addWidget(prediction);
  right->addWidget(ratio);
  right->addStretch();
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addLayout(buttons);

  connect(save, &QPushButton::clicked, this, &CDlgEditCasefile::OnSave);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // This comes last because it writes to m_dbFile and m_siteList, which are null until
  // BasicSettingsGroup and SpeedUpRatioGroup have run.
  ShowPaths();
}

QGroupBox* CDlgEditCasefile::BasicSettingsGroup() {
  m_name = Edit(IDC_CASE_NAME);
  m_name->setText(Q(tg::trim(m_case.CaseName)));
  // An existing case keeps its name. The field is read-only and Tab passes over it, but a click
  // still gives it the focus, so the name can be selected and copied.
  if (!m_isNew) {
    m_name->setReadOnly(true);
    m_name->setFocusPolicy(Qt::ClickFocus);
  }
  m_description = Edit(IDC_DESCRIPTION);
  m_description->setText(Q(tg::trim(m_case.Description)));
  // Texts 0 to 2 are the degrees, minutes and seconds of the latitude, 3 to 5 those of the
  // longitude, and the control ids run on from IDC_LAT_DEG in the same order. At least six texts
  // are needed, as the loop indexes them without a check.
  const std::vector<std::string> position = PositionFieldTexts(m_case.BaseSite);
  for (int i = 0; i < 6; ++i) {
    m_position[i] = Edit(IDC_LAT_DEG + i);
    m_position[i]->setText(Q(position[static_cast<std::size_t>(i)]));
    m_position[i]->setMaximumWidth(90);
  }
  m_dbFile = Edit(IDC_DB_INFO_FILE);
  m_dbFile->setReadOnly(true);
  m_dbFile->setMinimumWidth(PathFieldWidth(m_dbFile));
  auto* reference = tg::gui::Button(tr("Reference..."), IDC_DB_REFERENCE, this);

  auto* basic = new QGroupBox(tr("Basic settings"), this);
  auto* basicGrid = new QGridLayout(basic);
  basicGrid->addWidget(Label(tr("Case name"), basic), 0, 0);
  basicGrid->addWidget(m_name, 0, 1, 1, 7);
  basicGrid->addWidget(Label(tr("Description"), basic), 1, 0);
  basicGrid->addWidget(m_description, 1, 1, 1, 7);
  const QString units[3] = {QStringLiteral("°"), QStringLiteral("′"), QStringLiteral("″")};
  for (int row = 0; row < 2; ++row) {
    basicGrid->addWidget(Label(row == 0 ? tr("Latitude") : tr("Longitude"), basic), 2 + row, 0);
    for (int k = 0; k < 3; ++k) {
      // Fields take columns 1, 3 and 5, and each unit sign the column after its field. The minutes
      // of the longitude (row 1, k 1) are m_position[4] in grid row 3, column 3, with their sign
      // in column 4.
      basicGrid->addWidget(m_position[row * 3 + k], 2 + row, 1 + 2 * k);
      basicGrid->addWidget(Label(units[k], basic), 2 + row, 2 + 2 * k);
    }
  }
  basicGrid->addWidget(Label(tr("Typhoon database information file"), basic), 4, 0, 1, 3);
  basicGrid->addWidget(m_dbFile, 4, 3, 1, 4);
  basicGrid->addWidget(reference, 4, 7);
  connect(reference, &QPushButton::clicked, this, &CDlgEditCasefile::OnReference);
  return basic;
}

QGroupBox* CDlgEditCasefile::EvaluationGroup() {
  struct ModelRow {
    int id;
    const char* label;
    const char* symbol;
    const char* item;
    int index;
  };
  // The order of these rows is the order of m_models, and OnSave copies m_models[i] to
  // form.models[i]. Moving a row would therefore put its choice under another parameter in the
  // form.
  const ModelRow models[6] = {
      {IDC_MODEL_DP, "Central pressure difference", "Δp", "MPDF", m_case.ModelDp},
      {IDC_MODEL_RM, "Radius of maximum winds", "Rm", "MPDF", m_case.ModelRm},
      {IDC_MODEL_C, "Translation velocity", "C", "MPDF", m_case.ModelC},
      {IDC_MODEL_THETA, "Approach direction", "θ", "normal", m_case.ModelTheta},
      {IDC_MODEL_DMIN, "Minimum approach distance", "dmin", "quadratic", m_case.ModelDmin},
      {IDC_MODEL_LAMBDA, "Annual occurrence rate", "λ", "Poisson", m_case.ModelLambda},
  };
  auto* evaluation = new QGroupBox(tr("Evaluation of tropical cyclone parameters"), this);
  auto* functions = new QGroupBox(tr("Analytical functions"), evaluation);
  auto* functionGrid = new QGridLayout(functions);
  for (int i = 0; i < 6; ++i) {
    m_models[i] = OneItem(models[i].id, models[i].item);
    // With one item in the box only index 0 passes. A stored 2 fails 2 < 1, so the box stays at 0,
    // and OnSave then puts 0 into the form.
    if (models[i].index >= 0 && models[i].index < m_models[i]->count())
      m_models[i]->setCurrentIndex(models[i].index);
    functionGrid->addWidget(Label(tr(models[i].label), functions), i, 0);
    functionGrid->addWidget(Label(QString::fromUtf8(models[i].symbol), functions), i, 1);
    functionGrid->addWidget(m_models[i], i, 2);
  }
  auto* evaluationLayout = new QVBoxLayout(evaluation);
  evaluationLayout->addWidget(functions);
  auto* correlationRow = new QHBoxLayout;
  correlationRow->addWidget(Label(tr("Correlations between parameters"), evaluation));
  // This box shows its one entry and is kept in no member; OnSave does not read it.
  correlationRow->addWidget(OneItem(IDC_CORRELATION_MODEL, "Yes"));
  evaluationLayout->addLayout(correlationRow);
  return evaluation;
}

QGroupBox* CDlgEditCasefile::GenerationGroup() {
  m_simulationLength = Edit(IDC_SIMULATION_LENGTH);
  m_simulationLength->setText(QString::number(m_case.L));
  m_simulationLength->setMinimumWidth(
      m_simulationLength->fontMetrics().horizontalAdvance("999999") + 16);
  m_correlation = YesNo(IDC_CORRELATION, m_case.Generation_that_considers_correlating);
  m_modify = YesNo(IDC_MODIFY, m_case.Modify);
  // The first state is set by hand, because YesNo has already chosen the index before the handler
  // below is connected.
  m_modify->setEnabled(m_correlation->currentIndex() == 1);
  auto* generation = new QGroupBox(tr("Generation of virtual tropical cyclones"), this);
  auto* generationGrid = new QGridLayout(generation);
  generationGrid->addWidget(Label(tr("Simulation length"), generation), 0, 0);
  auto* lengthRow = new QHBoxLayout;
  lengthRow->addWidget(m_simulationLength);
  lengthRow->addWidget(Label(tr("years"), generation));
  generationGrid->addLayout(lengthRow, 0, 1);
  generationGrid->addWidget(Label(tr("Consider the correlation between parameters"), generation), 1,
                            0);
  generationGrid->addWidget(m_correlation, 1, 1);
  generationGrid->addWidget(
      Label(tr("Modify the parameters \nto fit the original probability distribution"), generation),
      2, 0);
  generationGrid->addWidget(m_modify, 2, 1);
  // Disabling m_modify leaves its index alone, so an earlier Yes is still there when the
  // correlation is switched back on. OnSave reads the index whether the box is enabled or not.
  connect(m_correlation, &QComboBox::currentIndexChanged, this,
          [this](int index) { m_modify->setEnabled(index == 1); });
  return generation;
}

QGroupBox* CDlgEditCasefile::PredictionGroup() {
  m_profile = OneItem(IDC_PROFILE, "Engineering");
  // The same guard as for the models: a stored index beyond the list leaves the first item
  // selected.
  if (m_case.WindProfileModel >= 0 && m_case.WindProfileModel < m_profile->count())
    m_profile->setCurrentIndex(m_case.WindProfileModel);
  m_topography = YesNo(IDC_TOPOGRAPHY, m_case.Effect_of_local_topography);
  m_averaging = YesNo(IDC_AVERAGING, m_case.Averaging_time_modification);
  m_uncertainty = YesNo(IDC_UNCERTAINTY, m_case.Consideration_of_the_uncertainty);
  auto* prediction = new QGroupBox(tr("Prediction of wind speed"), this);
  auto* predictionGrid = new QGridLayout(prediction);
  const std::pair<const char*, QComboBox*> predictionRows[] = {
      {"Vertical wind profile model", m_profile},
      {"Consider the effect of local topography", m_topography},
      {"Correction of averaging time", m_averaging},
      {"Consider the uncertainty", m_uncertainty},
  };
  int row = 0;
  for (const auto& [label, combo] : predictionRows) {
    predictionGrid->addWidget(Label(tr(label), prediction), row, 0);
    // The label has used this row already; the increment comes with the second widget, so both
    // land side by side.
    predictionGrid->addWidget(combo, row++, 1);
  }
  return prediction;
}

QGroupBox* CDlgEditCasefile::SpeedUpRatioGroup() {
  m_siteList = Edit(IDC_SITE_LIST_FILE);
  m_siteList->setReadOnly(true);
  m_siteList->setMinimumWidth(PathFieldWidth(m_siteList));
  auto* select = tg::gui::Button(tr("Select..."), IDC_SITE_LIST_SELECT, this);
  auto* view = tg::gui::Button(tr("View..."), IDC_VIEW_SITES, this);
  view->hide();
  m_recurrence = Edit(IDC_RECURRENCE);
  m_recurrence->setText(QString::number(m_case.Recurrence_period));
  auto* ratio = new QGroupBox(tr("Speed up ratio"), this);
  auto* ratioGrid = new QGridLayout(ratio);
  ratioGrid->addWidget(Label(tr("Site list file"), ratio), 0, 0);
  ratioGrid->addWidget(m_siteList, 0, 1);
  ratioGrid->addWidget(select, 0, 2);
  ratioGrid->addWidget(view, 0, 3);
  ratioGrid->addWidget(Label(tr("Recurrence period"), ratio), 1, 0);
  ratioGrid->addWidget(m_recurrence, 1, 1);
  connect(select, &QPushButton::clicked, this, &CDlgEditCasefile::OnSelectSiteList);
  return ratio;
}

// The fields get a shortened text, while the full paths stay in m_case. OnSave takes no path from
// these fields, since a shortened text could not be turned back into a path. Call this after each
// change of either path.
void CDlgEditCasefile::ShowPaths() {
  m_dbFile->setText(
      Q(tg::gui::CompactPath(tg::trim(m_case.DB_information_file), kShownPathChars)));
  m_siteList->setText(
      Q(tg::gui::CompactPath(tg::trim(m_case.DesignSite_list_file), kShownPathChars)));
  // setText leaves the cursor at the end, which would scroll a text wider than its field to its
  // tail. Position 0 shows the beginning.
  m_dbFile->setCursorPosition(0);
  m_siteList->setCursorPosition(0);
}

// The choice changes the working copy at once, before any Save. A cancelled file dialog returns
// early and leaves the record and the fields as they were.
void CDlgEditCasefile::OnReference() {
  tg::gui::FileDialogRequest request;
  request.title = "Select Typhoon DB file";
  request.default_suffix = "tgdb";
  request.filters = {"Typhoon DB files(*.tgdb) (*.tgdb)", "all files(*.*) (*)"};
  // Starts in the folder of the current file if that file exists, otherwise in the project's
  // library. The project folder must end with a separator: "D:/P/" gives
  // "D:/P/Library/Typhoon_DB/", but "D:/P" would give "D:/PLibrary/Typhoon_DB/".
  request.folder = tg::file_exists(m_case.DB_information_file)
                       ? tg::gui::SplitFolderAndFileName(m_case.DB_information_file).folder
                       : m_project.Folder + "Library/Typhoon_DB/";
  const std::optional<std::string> chosen = m_services.ui.ShowFileDialog(request);
  if (!chosen) return;
  TakeTyphoonDbInfo(*chosen, m_case);
  m_case.DB_information_file = *chosen;
  ShowPaths();
}

void CDlgEditCasefile::OnSelectSiteList() {
  if (!m_chooseSiteList) return;
  tg::docview::DesignSiteEditRequest request;
  request.folder = m_project.Folder + "Library/WS_Ratio/";
  request.siteListPath = m_case.DesignSite_list_file;
  request.selectMode = true;
  const std::optional<std::string> chosen = m_chooseSiteList(this, request);
  if (!chosen) return;
  // A list that cannot be read is shown and not taken: the case keeps its
  // list and its sites, never a new list's name with the old sites.
  std::optional<tg::Error> error;
  if (!tg::gui::ReadDesignSiteList(*chosen, m_services.roughnessTable, m_case, &error)) {
    // A damaged list is reported with its own error text; any other failure is reported as a
    // missing file, with the chosen path.
    m_services.ui.ShowMessage(tg::gui::IsDamaged(error)
                                  ? std::string(error->what())
                                  : fmt::format("The file does not exist.\n[{}]", *chosen),
                              tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
    return;
  }
  // The path is stored only after the read has succeeded, so the name and the sites in m_case
  // belong to the same list.
  m_case.DesignSite_list_file = *chosen;
  ShowPaths();
}

// Gathers the controls, checks them, then saves. The typed numbers go into the form as plain text,
// which leaves their conversion, and the refusal of a bad entry, to CheckCaseForm.
void CDlgEditCasefile::OnSave() {
  CaseEditForm form;
  form.name = m_name->text().toStdString();
  form.description = m_description->text().toStdString();
  for (int i = 0; i < 6; ++i) {
    form.position[i] = m_position[i]->text().toStdString();
    form.models[i] = m_models[i]->currentIndex();
  }
  form.simulationLength = m_simulationLength->text().toStdString();
  form.correlation = m_correlation->currentIndex() == 1;
  form.modify = m_modify->currentIndex() == 1;
  form.profile = m_profile->currentIndex();
  form.topography = m_topography->currentIndex() == 1;
  form.averaging = m_averaging->currentIndex() == 1;
  form.uncertainty = m_uncertainty->currentIndex() == 1;
  form.recurrence = m_recurrence->text().toStdString();

  // SaveCase receives m_case and not the form, so the accepted entries have to be in m_case when
  // this check returns without a refusal.
  if (const std::optional<Refusal> refusal = CheckCaseForm(form, m_case, m_otherNames, m_isNew)) {
    // The refusal names its field by id. findChild also searches nested widgets, so it reaches
    // controls inside the group boxes; an id without a control falls back to the dialog itself.
    QWidget* focus = findChild<QWidget*>(QString::number(refusal->focus));
    tg::gui::RefuseAt(m_services.ui, focus ? focus : this, Q(refusal->message));
    return;
  }
  // The split position shows as it was saved.
  const std::vector<std::string> position = PositionFieldTexts(m_case.BaseSite);
  for (int i = 0; i < 6; ++i) m_position[i]->setText(Q(position[static_cast<std::size_t>(i)]));

  const SaveResult result = SaveCase(m_services, m_project, m_case);
  // Once true, the flag stays true: if a first Save wrote the file without being accepted and a
  // second wrote nothing, true || false still tells the caller to adopt the record.
  m_caseFileWritten = m_caseFileWritten || result.caseFileWritten;
  ShowPaths();
  // Without acceptance the dialog stays open with its entries, and Save can be pressed again.
  if (result.accepted) accept();
}

}  // namespace tg::cases
