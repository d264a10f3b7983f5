// The application with its real project pane and project lifecycle, and
// small projects to show in it.
#pragma once

#include <QApplication>
#include <QTreeWidgetItem>
#include <filesystem>
#include <string>

#include "gui/talvengale/shell/CProjectView.h"
#include "gui/talvengale/shell/CViewTree.h"
#include "gui/talvengale/shell/tests/shell_fixture.h"

namespace tg::shell {

class ProjectFixture : public ShellFixture {
 protected:
  // Starts the application as the program does: its own project hooks.
  CTalvenGaleApp& StartProgram(const QStringList& arguments = {}) {
    if (!QFile::exists(programFolder() + "FlatRoughnessTable.ini")) ShipRoughnessTable();
    m_app = std::make_unique<CTalvenGaleApp>(m_ui, m_printer, programFolder());
    EXPECT_TRUE(m_app->InitInstance(arguments));
    Flush();
    return *m_app;
  }
  CProjectView& pane() { return *m_app->projectView(); }
  CViewTree& tree() { return *m_app->projectView()->tree(); }

  // A folder inside the test's temporary folder, ending in '/'.
  std::string Folder(const std::string& name) {
    const std::string path = m_dir.filePath(QString::fromStdString(name)).toStdString() + "/";
    std::filesystem::create_directories(path);
    return path;
  }

  // A copy of the sample project (one case "Sample" with three sites); its
  // project file.
  std::string CopySampleProject(const std::string& name = "sample") {
    const std::string target = Folder(name);
    std::filesystem::copy(TALVEN_SAMPLE_PROJECT, target,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    return target + "Sample.tgp";
  }

  // A project in memory: cases named as given, the first with two sites.
  static tg::gui::ProjectData TwoCaseProject(const std::string& folder = "/nowhere/") {
    tg::gui::ProjectData project;
    project.Title = "Bay";
    project.Folder = folder;
    project.FileName = "Bay.tgp";
    tg::gui::CaseData a;
    a.CaseName = "North";
    tg::gui::DesignSite s1;
    s1.SiteName = "Pier";
    s1.ratio_file = "Pier_ratio.txt";
    tg::gui::DesignSite s2;
    s2.SiteName = "Tower";
    s2.ratio_file = "Tower_ratio.txt";
    a.Sites = {s1, s2};
    tg::gui::CaseData b;
    b.CaseName = "South";
    project.TyphoonCases = {a, b};
    return project;
  }

  // Shows `project` as the open project.
  tg::gui::ProjectData& ShowProject(tg::gui::ProjectData project) {
    m_app->session().SetCurrentProject(std::move(project));
    pane().RebuildProjectTree();
    Flush();
    return *m_app->session().GetCurrentProject();
  }

  static QTreeWidgetItem* Item(tg::gui::TreeHandle handle) {
    return reinterpret_cast<QTreeWidgetItem*>(handle);
  }
  // The node of case `c` in the project pane, or null.
  QTreeWidgetItem* Item(const tg::gui::CaseData& c) { return pane().CaseItem(c); }
};

}  // namespace tg::shell
