// The application object of TalvenGale: everything that lives as long as the
// program. Start-up builds the main window, reads the per-user settings,
// loads the roughness table and the coastline and opens the project named on
// the command line; shut-down writes the settings back. It also holds the
// document templates, the project settings, the running flag and the
// application's printer.
//
// The per-user settings are QSettings("QUORVEL", "TALVEN"): group Settings
// (ProjectPath, ProjectName, TDBPath, DSPath), group Printer (DeviceName,
// Oriantation) and ApplicationLook.
//
// The object is a QObject beside the one QApplication, so that tests can make
// one per case. Left out from the desktop framework this program copies:
// component-object start-up, the common-controls start-up and the restart
// manager; the shell registration of .tgp is the installed .desktop and MIME
// files.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/model/project_settings.h"
#include "gui/talvengale/docview/DesignSiteDialogFactory.h"
#include "gui/talvengale/docview/core/command_ids.h"
#include "gui/talvengale/docview/core/page_metrics.h"
#include "gui/talvengale/shell/core/app_settings.h"
#include "gui/talvengale/shell/core/map_layer.h"

namespace tg::gui {
class UiService;
}

namespace tg::shell {

class CMainFrame;
class CProjectView;
class PrinterService;
class ProjectLifecycle;
class ResultDocument;
class ViewRegistry;

// What the project lifecycle provides; each may be left empty.
struct ProjectHooks {
  // Opens a project file; false when it could not be opened.
  std::function<bool(const std::string& path)> openProjectPath;
  // Asks to save a modified project; false when the person cancelled.
  std::function<bool()> saveModifiedProject;
  // The project commands ID_FILE_NEW_PROJECT to ID_FILE_SAVE_PROJECT.
  std::function<void(int id)> onProjectCommand;
  // A file dropped on the main window.
  std::function<void(const std::string& path)> openDroppedFile;
  // Their enable rules (besides "no calculation runs").
  std::function<bool(int id)> isProjectCommandEnabled;
};

class CTalvenGaleApp : public QObject {
  Q_OBJECT

 public:
  // `programFolder` ends in '/'; the engines, the manual, the map and the
  // roughness table are found under it.
  CTalvenGaleApp(tg::gui::UiService& ui, PrinterService& printer, QString programFolder,
                 QObject* parent = nullptr);
  ~CTalvenGaleApp() override;

  // Start-up with the command-line arguments after the program name; false
  // ends the program.
  bool InitInstance(const QStringList& arguments);
  // Shut-down: writes the per-user settings; the exit code.
  int ExitInstance();

  // --- Parts of the program ---
  CMainFrame* mainFrame() const { return m_mainFrame.get(); }
  // The project pane (made with the main window) and the project lifecycle.
  CProjectView* projectView() const { return m_projectView; }
  ProjectLifecycle& lifecycle() const { return *m_lifecycle; }
  ViewRegistry& views() const { return *m_views; }
  tg::gui::UiService& ui() const { return m_ui; }
  PrinterService& printer() const { return m_printer; }
  ProjectHooks& projectHooks() { return m_projectHooks; }
  // The design-site dialogs; entries stay empty until the design-site parts
  // register theirs.
  DesignSiteDialogFactory& designSiteDialogs() { return m_designSiteDialogs; }

  // --- Folders and settings ---
  const std::string& programFolder() const { return m_programFolder; }
  const std::string& engineRoot() const { return m_engineRoot; }
  AppSettings& settings() { return m_settings; }
  tg::gui::ProjectSettings& projectSettings() { return m_projectSettings; }
  // Reads the current project's settings file again (another program may
  // have changed it). A damaged file is shown with its coded error and the
  // settings in memory are kept.
  void ReloadProjectSettings();
  // The typhoon-database folder last chosen (TDBPath); empty when none.
  std::string GetTyphoonDbFolder() const { return m_tdbPath; }
  void SetTyphoonDbFolder(std::string folder) { m_tdbPath = std::move(folder); }
  const std::string& designSiteFolder() const { return m_dsPath; }
  void SetDesignSiteFolder(std::string folder) { m_dsPath = std::move(folder); }

  // --- Project and run state ---
  // The open project, or null.
  tg::gui::ProjectData* GetCurrentProject();
  // The project list (at most one project is open).
  std::vector<tg::gui::ProjectData>& projects() { return m_projects; }
  // Makes `project` the one open project, with its project document, and
  // shows the project menu.
  void SetCurrentProject(tg::gui::ProjectData project);
  // Closes the open project and its project document.
  void CloseCurrentProject();
  ResultDocument* projectDocument() const { return m_projectDocument; }
  bool isRunning() const { return m_running != 0; }
  void SetRunning(bool running) { m_running = running ? 1 : 0; }

  // --- Looks ---
  int applicationLook() const { return m_applicationLook; }
  void SetApplicationLook(int id) { m_applicationLook = id; }

  // --- Coastline ---
  // Reads a coastline file into a layer; false when it cannot be read.
  using CoastlineReader = std::function<bool(const std::string& path, MapLayer& layer)>;
  void SetCoastlineReader(CoastlineReader reader) { m_readCoastline = std::move(reader); }
  // Fills the coastline from map/ under the engine root once: false when the
  // file cannot be read, true otherwise (also when already filled).
  bool LoadMapData();
  const MapLayer& coastline() const { return m_coastline; }

  // --- Printer ---
  std::optional<PageMetrics> GetPrinterPageMetrics() const;
  void SetPrinterOrientation(int orientation);
  QString GetDefaultPrinterName() const;
  // Page setup, then every view of the first document of each kind 1-15
  // recomputes with (0, 0).
  void OnFilePrintSetupAll();

  // --- Help ---
  void OnAppAbout();
  void OnHelpManual();
  void OnHelpWebsite();
  // Opens a file or web address with the desktop's program for it; true when
  // it could. Tests replace it.
  void SetUrlOpener(std::function<bool(const QString& url)> opener) {
    m_openUrl = std::move(opener);
  }

  // Runs an application command (project, print setup, help); false for an
  // id that is not the application's.
  bool OnCommand(int id);
  bool IsCommandEnabled(int id) const;

 private:
  void RegisterTemplates();
  void ReadProfile();

  tg::gui::UiService& m_ui;
  PrinterService& m_printer;
  std::unique_ptr<ViewRegistry> m_views;
  ResultDocument* m_projectDocument = nullptr;
  std::string m_programFolder;
  std::string m_engineRoot;
  std::string m_tdbPath;
  std::string m_dsPath;
  AppSettings m_settings;
  tg::gui::ProjectSettings m_projectSettings;
  MapLayer m_coastline;
  int m_currentProject = -1;
  std::vector<tg::gui::ProjectData> m_projects;
  int m_running = 0;
  int m_applicationLook = kDefaultLook;
  ProjectHooks m_projectHooks;
  DesignSiteDialogFactory m_designSiteDialogs;
  CoastlineReader m_readCoastline;
  std::function<bool(const QString& url)> m_openUrl;
  std::unique_ptr<ProjectLifecycle> m_lifecycle;
  std::unique_ptr<CMainFrame> m_mainFrame;
  CProjectView* m_projectView = nullptr;  // owned by the main window
};

}  // namespace tg::shell
