/*
 * Builds the program's main parts, joins them with callbacks and signals, and carries settings
 * between runs. The constructor makes the view registry, the session and the project lifecycle;
 * InitInstance then makes the window, the pane and the run control, which depend on these, and
 * afterwards loads the profile, the roughness classes and the coastline before opening a project.
 * ExitInstance writes back what ReadProfile reads, under the same keys. Commands pass through
 * HandlesCommand, IsCommandEnabled and OnCommand, where the project commands go on to the hooks
 * that the lifecycle installed. Destruction cuts the window's connections before the run control
 * goes.
 */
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
#include "gui/talvengale/shell/ProjectSession.h"
#include "gui/talvengale/shell/RunControl.h"
#include "gui/talvengale/shell/core/shell_texts.h"

namespace tg::shell {

using namespace tg::docview;  // the command ids and the document/view framework

namespace {

// These two names select the per-user store. ReadProfile and ExitInstance must both use them, and
// changing either one leaves the settings already saved unread.
const char* const kOrganisation = "QUORVEL";
const char* const kApplication = "TALVEN";

// Reads the leading integer of the trimmed text and ignores what follows it, so "2x" gives 2.
// Empty text, a leading plus sign or a number too large for int gives the fallback.
int ParseInt(const std::string& text, int fallback) {
  const std::string t = tg::trim(text);
  int value = fallback;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() ? value : fallback;
}

}  // namespace

// The registry is built before the session, so its callback looks up m_session at each call and
// must not run until the session exists. The lifecycle takes m_settings, which is declared ahead
// of it and so is already constructed. A program folder "/opt/tg" is kept as "/opt/tg/", so file
// names can be appended directly.
CTalvenGaleApp::CTalvenGaleApp(tg::gui::UiService& ui, PrinterService& printer,
                               QString programFolder, QObject* parent)
    : QObject(parent),
      m_ui(ui),
      m_printer(printer),
      m_views(std::make_unique<ViewRegistry>([this] { return m_session->GetCurrentProject(); })),
      m_session(std::make_unique<ProjectSession>(*m_views, ui)),
      m_programFolder(tg::with_trailing_slash(programFolder.toStdString())),
      m_openUrl(
          [](const QString& url) { return QDesktopServices::openUrl(QUrl::fromUserInput(url)); }),
      m_lifecycle(std::make_unique<ProjectLifecycle>(ui, *m_session, *m_views, m_settings)) {
  // Done here, not in InitInstance, so that the hooks are in place before the main window receives
  // them and before a project is opened through them.
  m_lifecycle->Install(m_projectHooks);
}

// The window is null when InitInstance never ran; then there is nothing to disconnect.
CTalvenGaleApp::~CTalvenGaleApp() {
  if (m_mainFrame) {
    // The main window's result frames go with it and tell the registry; by
    // then the window must no longer hear back, nor ask the run control.
    m_views->disconnect(m_mainFrame.get());
    m_session->disconnect(m_mainFrame.get());
    // The window was given plain pointers to the run control and to this object. They must be
    // dropped before the reset below frees the run control.
    m_mainFrame->ClearCommandTargets();
  }
  m_runControl.reset();
}

bool CTalvenGaleApp::InitInstance(const QStringList& arguments) {
  // The project named on the command line, as the arguments were delivered.
  std::vector<std::string> args;
  for (const QString& a : arguments) args.push_back(a.toStdString());
  const std::optional<std::string> projectPath = FindProjectArgument(args);

  RegisterTemplates();
  // Empty until this point. The roughness table, the coastline and the manual are looked up under
  // it, so it must be set before any of them is used.
  m_engineRoot = m_programFolder;

  m_mainFrame = std::make_unique<CMainFrame>(m_ui, *m_session, *m_views, m_projectHooks);
  CMainFrame* frame = m_mainFrame.get();
  m_views->SetMdiArea(frame->mdiArea());
  connect(m_views.get(), &ViewRegistry::documentClosedWithLastFrame, frame,
          &CMainFrame::OnResultFrameDestroyed);
  connect(m_session.get(), &ProjectSession::projectChanged, frame, &CMainFrame::refreshMenus);
  m_lifecycle->SetWindow(frame);

  ProjectPaneServices pane;
  pane.ui = &m_ui;
  pane.session = m_session.get();
  pane.views = m_views.get();
  pane.designSiteDialogs = &m_designSiteDialogs;
  // The pane gets the address of m_settings, so the roughness classes loaded further down reach it
  // without another call.
  pane.settings = &m_settings;
  pane.folders = &m_folders;
  pane.window = frame;
  // The pane is made before the run control, so the callback tests m_runControl when it is called,
  // not now. Without a run control it reports false.
  pane.runGale2 = [this](const std::string& caseFolder) {
    return m_runControl && m_runControl->queue().RunGale2(caseFolder);
  };
  m_projectView = new CProjectView(std::move(pane));
  m_runControl = std::make_unique<RunControl>(
      m_ui, *m_session, *m_views, *frame, m_settings, m_engineRoot,
      [this](tg::gui::ProjectData* project) {
        return m_projectView ? m_projectView->GetSelectedCase(project) : nullptr;
      });
  connect(frame, &CMainFrame::timerTick, m_runControl.get(), &RunControl::OnTimer);
  frame->AddCommandTarget(m_runControl.get());
  frame->AddCommandTarget(this);
  frame->SetProjectPane(m_projectView, m_projectView);
  m_mainFrame->setAcceptDrops(true);
  m_mainFrame->setWindowTitle(tr("TALVEN Gale"));
  m_mainFrame->show();

  ReadProfile();

  const std::string roughnessPath = m_engineRoot + tg::gui::kRoughnessTableName;
  std::vector<tg::gui::RoughnessClass> classes;
  std::optional<tg::Error> refused;
  // The table is read into a local list and moved into the settings on success, so a refused table
  // leaves the settings' classes as they were.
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

  // The result is ignored on purpose: start-up goes on with an empty coastline.
  LoadMapData();

  if (projectPath && m_projectHooks.openProjectPath) m_projectHooks.openProjectPath(*projectPath);
  m_mainFrame->UpdateCommandUi();
  return true;
}

void CTalvenGaleApp::ReadProfile() {
  QSettings profile(kOrganisation, kApplication);
  const std::string projectPath = profile.value("Settings/ProjectPath").toString().toStdString();
  m_folders.typhoonDb = profile.value("Settings/TDBPath").toString().toStdString();
  m_folders.designSite = profile.value("Settings/DSPath").toString().toStdString();
  const QString device = profile.value("Printer/DeviceName").toString();
  const int orientation =
      ParseInt(profile.value("Printer/Oriantation", "1").toString().toStdString(), 1);

  // The printer is selected before its orientation is set, because SetPrinterOrientation acts on
  // the current printer and does nothing when there is none. An empty name leaves the service's
  // own choice.
  if (!device.isEmpty()) m_printer.SelectPrinter(device);
  SetPrinterOrientation(orientation);

  if (!tg::trim(projectPath).empty()) {
    // This changes the current directory of the whole process, so relative paths used later start
    // from the last project's folder. If that folder is gone, the directory stays as it was.
    QDir::setCurrent(QString::fromStdString(WithoutTrailingSeparators(tg::trim(projectPath))));
  }
}

// Needs the session and the printer service still alive. With no current project the Settings
// entries, the two tool folders included, keep their stored values. Without a printer an empty
// name and orientation 1 are written, which ReadProfile takes as no selection.
int CTalvenGaleApp::ExitInstance() {
  QSettings profile(kOrganisation, kApplication);
  const QString device = GetDefaultPrinterName();
  const int orientation = m_printer.HasPrinter() ? m_printer.Orientation() : 1;
  if (const tg::gui::ProjectData* project = m_session->GetCurrentProject()) {
    profile.setValue("Settings/ProjectPath", QString::fromStdString(project->Folder));
    profile.setValue("Settings/ProjectName", QString::fromStdString(project->FileName));
    profile.setValue("Settings/TDBPath", QString::fromStdString(m_folders.typhoonDb));
    profile.setValue("Settings/DSPath", QString::fromStdString(m_folders.designSite));
  }
  profile.setValue("Printer/DeviceName", device);
  // The key's spelling must match the one in ReadProfile; changing it on one side would make each
  // start fall back to orientation 1.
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

bool CTalvenGaleApp::LoadMapData() {
  // Filled means at least one polyline: a file that reads well but holds none is read again at the
  // next call. This return also keeps a loaded layer from being scaled twice.
  if (!m_coastline.polylines.empty()) return true;
  const std::string path = m_engineRoot + "map/" + m_settings.coastlineFile;
  // Until the coastline reader is plugged in, the layer stays empty as for a
  // file that cannot be read.
  if (!m_readCoastline) return false;
  // A local layer keeps a failed read from leaving a half-filled coastline behind.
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
  // The opener takes text that may be a file or a web address, so the path is passed as a file URL
  // to keep it from being read as a web address.
  if (!m_openUrl(QUrl::fromLocalFile(QString::fromStdString(path)).toString()))
    m_ui.ShowMessage("Acrobat reader is not installed or not found.");
}

void CTalvenGaleApp::OnHelpWebsite() {
  if (!m_openUrl(QString::fromStdString(m_settings.productWebPage)))
    m_ui.ShowMessage("Web browser could not open.");
}

// Must list the same ids as OnCommand; one claimed here but missing there would do nothing when
// chosen.
bool CTalvenGaleApp::HandlesCommand(int id) const {
  switch (id) {
    case ID_FILE_NEW_PROJECT:
    case ID_FILE_OPEN_PROJECT:
    case ID_FILE_SAVE_PROJECT:
    case ID_FILE_CLOSE_PROJECT:
    case ID_FILE_PRINT_SETUP:
    case ID_APP_ABOUT:
    case ID_HELP_MANUAL:
    case ID_HELP_WEBSITE:
      return true;
    default:
      return false;
  }
}

void CTalvenGaleApp::OnCommand(int id) {
  switch (id) {
    case ID_FILE_NEW_PROJECT:
    case ID_FILE_OPEN_PROJECT:
    case ID_FILE_SAVE_PROJECT:
    case ID_FILE_CLOSE_PROJECT:
      if (m_projectHooks.onProjectCommand) m_projectHooks.onProjectCommand(id);
      break;
    case ID_FILE_PRINT_SETUP:
      OnFilePrintSetupAll();
      break;
    case ID_APP_ABOUT:
      OnAppAbout();
      break;
    case ID_HELP_MANUAL:
      OnHelpManual();
      break;
    case ID_HELP_WEBSITE:
      OnHelpWebsite();
      break;
    default:
      break;
  }
}

// A run blocks the project commands before the hook is asked, so the hook cannot enable them
// meanwhile. Without a hook, New and Open are enabled, while Save and Close need a current
// project. Other ids return true, even those HandlesCommand does not claim.
bool CTalvenGaleApp::IsCommandEnabled(int id) const {
  switch (id) {
    case ID_FILE_NEW_PROJECT:
    case ID_FILE_OPEN_PROJECT:
    case ID_FILE_SAVE_PROJECT:
    case ID_FILE_CLOSE_PROJECT:
      if (m_session->isRunning()) return false;
      if (m_projectHooks.isProjectCommandEnabled) return m_projectHooks.isProjectCommandEnabled(id);
      return id == ID_FILE_NEW_PROJECT || id == ID_FILE_OPEN_PROJECT ||
             m_session->GetCurrentProject() != nullptr;
    default:
      return true;
  }
}

}  // namespace tg::shell
