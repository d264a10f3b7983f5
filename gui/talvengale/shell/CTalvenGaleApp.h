// The application object of TalvenGale: everything that lives as long as the
// program. Start-up builds the parts (main window, project pane, run control,
// project lifecycle) and hands each the services it needs, reads the
// per-user settings, loads the roughness table and the coastline and opens
// the project named on the command line; shut-down writes the settings back.
// It also holds the document templates, the session of the open project and
// the application's printer, and serves the project, print-setup and help
// commands. No part of the program includes this header: only the program's
// start-up, the part registration and the tests do.
//
// The per-user settings are QSettings("QUORVEL", "TALVEN"): group Settings
// (ProjectPath, ProjectName, TDBPath, DSPath), group Printer (DeviceName,
// Oriantation) and ApplicationLook (read and written by the main window).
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

#include "gui/talvengale/docview/DesignSiteDialogFactory.h"
#include "gui/talvengale/docview/core/page_metrics.h"
#include "gui/talvengale/shell/CommandTarget.h"
#include "gui/talvengale/shell/ProjectHooks.h"
#include "gui/talvengale/shell/core/app_settings.h"
#include "gui/talvengale/shell/core/map_layer.h"

namespace tg::gui {
class UiService;
}

namespace tg::docview {
class PrinterService;
class ViewRegistry;
}  // namespace tg::docview

namespace tg::shell {

class CMainFrame;
class CProjectView;
class ProjectLifecycle;
class ProjectSession;
class RunControl;

class CTalvenGaleApp : public QObject, public CommandTarget {
  Q_OBJECT

 public:
  // `programFolder` ends in '/'; the engines, the manual, the map and the
  // roughness table are found under it.
  CTalvenGaleApp(tg::gui::UiService& ui, tg::docview::PrinterService& printer,
                 QString programFolder, QObject* parent = nullptr);
  ~CTalvenGaleApp() override;

  // Start-up with the command-line arguments after the program name; false
  // ends the program.
  bool InitInstance(const QStringList& arguments);
  // Shut-down: writes the per-user settings; the exit code.
  int ExitInstance();

  // --- The parts, for the part registration and the tests ---
  // Made by InitInstance (null before).
  CMainFrame* mainFrame() const { return m_mainFrame.get(); }
  CProjectView* projectView() const { return m_projectView; }  // owned by the main window
  RunControl* runControl() const { return m_runControl.get(); }
  ProjectLifecycle& lifecycle() const { return *m_lifecycle; }
  ProjectSession& session() const { return *m_session; }
  tg::docview::ViewRegistry& views() const { return *m_views; }
  tg::gui::UiService& ui() const { return m_ui; }
  tg::docview::PrinterService& printer() const { return m_printer; }
  ProjectHooks& projectHooks() { return m_projectHooks; }
  // The design-site dialogs; entries stay empty until the design-site parts
  // register theirs.
  tg::docview::DesignSiteDialogFactory& designSiteDialogs() { return m_designSiteDialogs; }

  // --- Folders and settings ---
  const std::string& programFolder() const { return m_programFolder; }
  const std::string& engineRoot() const { return m_engineRoot; }
  AppSettings& settings() { return m_settings; }
  UserFolders& folders() { return m_folders; }

  // --- Coastline ---
  // Reads a coastline file into a layer; false when it cannot be read.
  using CoastlineReader = std::function<bool(const std::string& path, MapLayer& layer)>;
  void SetCoastlineReader(CoastlineReader reader) { m_readCoastline = std::move(reader); }
  // Fills the coastline from map/ under the engine root once: false when the
  // file cannot be read, true otherwise (also when already filled).
  bool LoadMapData();
  const MapLayer& coastline() const { return m_coastline; }

  // --- Printer ---
  std::optional<tg::docview::PageMetrics> GetPrinterPageMetrics() const;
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

  // --- CommandTarget: the project, print-setup and help commands ---
  bool HandlesCommand(int id) const override;
  bool IsCommandEnabled(int id) const override;
  void OnCommand(int id) override;

 private:
  void RegisterTemplates();
  void ReadProfile();

  tg::gui::UiService& m_ui;
  tg::docview::PrinterService& m_printer;
  std::unique_ptr<tg::docview::ViewRegistry> m_views;
  std::unique_ptr<ProjectSession> m_session;
  std::string m_programFolder;
  std::string m_engineRoot;
  AppSettings m_settings;
  UserFolders m_folders;
  MapLayer m_coastline;
  ProjectHooks m_projectHooks;
  tg::docview::DesignSiteDialogFactory m_designSiteDialogs;
  CoastlineReader m_readCoastline;
  std::function<bool(const QString& url)> m_openUrl;
  std::unique_ptr<ProjectLifecycle> m_lifecycle;
  std::unique_ptr<CMainFrame> m_mainFrame;
  CProjectView* m_projectView = nullptr;  // owned by the main window
  // After the main window: it goes first, while the window that parents its
  // progress window is still there.
  std::unique_ptr<RunControl> m_runControl;
};

}  // namespace tg::shell
