#include "gui/talvengale/shell/CTalvenGaleApp.h"

#include <QDesktopServices>
#include <QDir>
#include <QSettings>
#include <QUrl>
#include <charconv>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/core/model/roughness_table.h"
#include "gui/talvengale/docview/PrinterService.h"
#include "gui/talvengale/docview/ResultDocument.h"
#include "gui/talvengale/docview/ResultView.h"
#include "gui/talvengale/docview/ViewRegistry.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/shell/CDlgAbout.h"
#include "gui/talvengale/shell/CMainFrame.h"
#include "gui/talvengale/shell/CProjectView.h"
#include "gui/talvengale/shell/ProjectLifecycle.h"
#include "gui/talvengale/shell/core/shell_texts.h"

namespace tg::shell {

namespace {

const char* const kOrganisation = "QUORVEL";
const char* const kApplication = "TALVEN";

int ParseInt(const std::string& text, int fallback) {
  const std::string t = tg::trim(text);
  int value = fallback;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() ? value : fallback;
}

}  // namespace

CTalvenGaleApp::CTalvenGaleApp(tg::gui::UiService& ui, PrinterService& printer,
                               QString programFolder, QObject* parent)
    : QObject(parent),
      m_ui(ui),
      m_printer(printer),
      m_views(std::make_unique<ViewRegistry>([this] { return GetCurrentProject(); })),
      m_programFolder(tg::with_trailing_slash(programFolder.toStdString())),
      m_openUrl(
          [](const QString& url) { return QDesktopServices::openUrl(QUrl::fromUserInput(url)); }),
      m_lifecycle(std::make_unique<ProjectLifecycle>(*this)) {
  m_lifecycle->Install();
}

CTalvenGaleApp::~CTalvenGaleApp() {
  // The main window's result frames go with it and tell the registry; by
  // then the window must no longer hear back.
  if (m_mainFrame) m_views->disconnect(m_mainFrame.get());
}

bool CTalvenGaleApp::InitInstance(const QStringList& arguments) {
  // The project named on the command line, as the arguments were delivered.
  std::vector<std::string> args;
  for (const QString& a : arguments) args.push_back(a.toStdString());
  const std::optional<std::string> projectPath = FindProjectArgument(args);

  RegisterTemplates();
  m_engineRoot = m_programFolder;

  m_mainFrame = std::make_unique<CMainFrame>(*this);
  m_views->SetMdiArea(m_mainFrame->mdiArea());
  connect(m_views.get(), &ViewRegistry::documentClosedWithLastFrame, m_mainFrame.get(),
          &CMainFrame::OnResultFrameDestroyed);
  m_projectView = new CProjectView(*this);
  m_mainFrame->SetProjectPane(m_projectView, m_projectView);
  m_mainFrame->setAcceptDrops(true);
  m_mainFrame->setWindowTitle(tr("TALVEN Gale"));
  m_mainFrame->show();

  ReadProfile();

  const std::string roughnessPath = m_engineRoot + tg::gui::kRoughnessTableName;
  std::vector<tg::gui::RoughnessClass> classes;
  std::optional<tg::Error> refused;
  if (tg::gui::ReadRoughnessTable(roughnessPath, classes, &refused)) {
    m_settings.roughnessClasses = std::move(classes);
  } else if (tg::gui::IsDamaged(refused)) {
    // A damaged table is not read in part: the program goes on without
    // classes, as without the file, and says so with the file's line. Cases
    // keep their Z0; no class can be picked until the table is mended.
    const std::string text =
        fmt::format("{}\nThe program goes on without roughness classes.", refused->what());
    m_mainFrame->AppendOutput(QString::fromStdString(text));
    m_ui.ShowMessage(text, tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
  } else {
    m_ui.ShowMessage(
        fmt::format("The \"Loughness Table File\" not found.\n[{}]", tg::gui::kRoughnessTableName));
  }

  LoadMapData();

  if (projectPath && m_projectHooks.openProjectPath) m_projectHooks.openProjectPath(*projectPath);
  m_mainFrame->UpdateCommandUi();
  return true;
}

void CTalvenGaleApp::ReloadProjectSettings() {
  const tg::gui::ProjectData* project = GetCurrentProject();
  if (project == nullptr) return;
  std::optional<tg::Error> error;
  if (tg::gui::ReadProjectSettings(project->Folder + tg::gui::kProjectSettingsFileName,
                                   m_projectSettings, &error) == 0 &&
      error)
    m_ui.ShowMessage(
        fmt::format("{}\nThe settings read with the project are kept.", error->what()),
        tg::gui::MessageButtons::Ok, tg::gui::MessageIcon::Error);
}

void CTalvenGaleApp::ReadProfile() {
  QSettings profile(kOrganisation, kApplication);
  const std::string projectPath = profile.value("Settings/ProjectPath").toString().toStdString();
  m_tdbPath = profile.value("Settings/TDBPath").toString().toStdString();
  m_dsPath = profile.value("Settings/DSPath").toString().toStdString();
  const QString device = profile.value("Printer/DeviceName").toString();
  const int orientation =
      ParseInt(profile.value("Printer/Oriantation", "1").toString().toStdString(), 1);

  if (!device.isEmpty()) m_printer.SelectPrinter(device);
  SetPrinterOrientation(orientation);

  if (!tg::trim(projectPath).empty()) {
    QDir::setCurrent(QString::fromStdString(WithoutTrailingSeparators(tg::trim(projectPath))));
  }
}

int CTalvenGaleApp::ExitInstance() {
  QSettings profile(kOrganisation, kApplication);
  const QString device = GetDefaultPrinterName();
  const int orientation = m_printer.HasPrinter() ? m_printer.Orientation() : 1;
  if (const tg::gui::ProjectData* project = GetCurrentProject()) {
    profile.setValue("Settings/ProjectPath", QString::fromStdString(project->Folder));
    profile.setValue("Settings/ProjectName", QString::fromStdString(project->FileName));
    profile.setValue("Settings/TDBPath", QString::fromStdString(m_tdbPath));
    profile.setValue("Settings/DSPath", QString::fromStdString(m_dsPath));
  }
  profile.setValue("Printer/DeviceName", device);
  profile.setValue("Printer/Oriantation", QString::fromStdString(fmt::format("{}", orientation)));
  profile.sync();
  return 0;
}

void CTalvenGaleApp::RegisterTemplates() {
  // Kind 0 is the project document: it carries the project file's path and
  // keeps the project menu; it has no window and is never saved. The result
  // views register kinds 1-15 themselves.
  DocTemplate project;
  project.kind = kProjectDocumentKind;
  project.makeDocument = [](tg::gui::ProjectData*, const QString&) {
    return new ResultDocument(kProjectDocumentKind);
  };
  m_views->RegisterTemplate(std::move(project));
}

tg::gui::ProjectData* CTalvenGaleApp::GetCurrentProject() {
  if (m_currentProject < 0 || m_currentProject >= static_cast<int>(m_projects.size()))
    return nullptr;
  return &m_projects[static_cast<std::size_t>(m_currentProject)];
}

void CTalvenGaleApp::SetCurrentProject(tg::gui::ProjectData project) {
  CloseCurrentProject();
  m_projects.assign(1, std::move(project));
  m_currentProject = 0;
  m_projectDocument = m_views->CreateDocument(kProjectDocumentKind, QString());
  if (m_projectDocument) {
    const auto* p = GetCurrentProject();
    m_projectDocument->SetTitle(QString::fromStdString(p->Folder + p->FileName));
  }
  if (m_mainFrame) m_mainFrame->refreshMenus();
}

void CTalvenGaleApp::CloseCurrentProject() {
  if (m_projectDocument) m_views->CloseDocument(m_projectDocument);
  m_projectDocument = nullptr;
  m_projects.clear();
  m_currentProject = -1;
  if (m_mainFrame) m_mainFrame->refreshMenus();
}

bool CTalvenGaleApp::LoadMapData() {
  if (!m_coastline.polylines.empty()) return true;
  const std::string path = m_engineRoot + "map/" + m_settings.coastlineFile;
  // Until the coastline reader is plugged in, the layer stays empty as for a
  // file that cannot be read.
  if (!m_readCoastline) return false;
  MapLayer layer;
  if (!m_readCoastline(path, layer)) return false;
  ScaleCoastline(layer);
  m_coastline = std::move(layer);
  return true;
}

std::optional<PageMetrics> CTalvenGaleApp::GetPrinterPageMetrics() const {
  return m_printer.GetPageMetrics();
}

void CTalvenGaleApp::SetPrinterOrientation(int orientation) {
  if (m_printer.HasPrinter()) m_printer.SetOrientation(orientation);
}

QString CTalvenGaleApp::GetDefaultPrinterName() const {
  return m_printer.HasPrinter() ? m_printer.DeviceName() : QString();
}

void CTalvenGaleApp::OnFilePrintSetupAll() {
  m_printer.RunPageSetup(m_mainFrame.get());
  // Only the first document of each kind is refreshed, as the views expect.
  for (int kind = 1; kind < kViewKindCount; ++kind) {
    if (ResultDocument* document = m_views->FindCaseDocument(kind, std::nullopt)) {
      for (ResultView* view : document->views()) view->recompute(0, 0);
    }
  }
}

void CTalvenGaleApp::OnAppAbout() {
  CDlgAbout dialog(m_mainFrame.get());
  dialog.exec();
}

void CTalvenGaleApp::OnHelpManual() {
  const std::string path = m_engineRoot + m_settings.manualFile;
  if (!tg::file_exists(path)) {
    m_ui.ShowMessage("The manual of \"TALVEN GAle\" is not found.");
    return;
  }
  if (!m_openUrl(QUrl::fromLocalFile(QString::fromStdString(path)).toString()))
    m_ui.ShowMessage("Acrobat reader is not installed or not found.");
}

void CTalvenGaleApp::OnHelpWebsite() {
  if (!m_openUrl(QString::fromStdString(m_settings.productWebPage)))
    m_ui.ShowMessage("Web browser could not open.");
}

bool CTalvenGaleApp::OnCommand(int id) {
  switch (id) {
    case ID_FILE_NEW_PROJECT:
    case ID_FILE_OPEN_PROJECT:
    case ID_FILE_SAVE_PROJECT:
    case ID_FILE_CLOSE_PROJECT:
      if (m_projectHooks.onProjectCommand) m_projectHooks.onProjectCommand(id);
      return true;
    case ID_FILE_PRINT_SETUP:
      OnFilePrintSetupAll();
      return true;
    case ID_APP_ABOUT:
      OnAppAbout();
      return true;
    case ID_HELP_MANUAL:
      OnHelpManual();
      return true;
    case ID_HELP_WEBSITE:
      OnHelpWebsite();
      return true;
    default:
      return false;
  }
}

bool CTalvenGaleApp::IsCommandEnabled(int id) const {
  switch (id) {
    case ID_FILE_NEW_PROJECT:
    case ID_FILE_OPEN_PROJECT:
    case ID_FILE_SAVE_PROJECT:
    case ID_FILE_CLOSE_PROJECT:
      if (m_running) return false;
      if (m_projectHooks.isProjectCommandEnabled) return m_projectHooks.isProjectCommandEnabled(id);
      return id == ID_FILE_NEW_PROJECT || id == ID_FILE_OPEN_PROJECT || m_currentProject >= 0;
    case ID_APP_EXIT:
      return !m_running;
    default:
      return true;
  }
}

}  // namespace tg::shell
