// A fresh application per test: per-user settings in a temporary folder, a
// program folder holding the shipped roughness table, a scripted UI service
// and a fake printer.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/talvengale/docview/tests/fake_printer_service.h"
#include "gui/talvengale/shell/CTalvenGaleApp.h"
#include "gui/talvengale/shell/ProjectSession.h"

namespace tg::shell {

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    m_savedCurrent = QDir::currentPath();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath("settings"));
    QDir(m_dir.path()).mkpath("bin");
    m_ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
  }
  void TearDown() override {
    m_app.reset();
    QDir::setCurrent(m_savedCurrent);
  }

  QString programFolder() const { return m_dir.filePath("bin") + "/"; }
  void ShipRoughnessTable() {
    ASSERT_TRUE(QFile::copy(TALVEN_ROUGHNESS_TABLE, programFolder() + "FlatRoughnessTable.ini"));
  }
  // Runs what the event loop would: queued calls and deferred deletions.
  static void Flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  static QSettings Profile() { return QSettings("QUORVEL", "TALVEN"); }

  // Starts the application; the table is shipped unless the test says not.
  CTalvenGaleApp& Start(const QStringList& arguments = {}, bool shipTable = true) {
    if (shipTable && !QFile::exists(programFolder() + "FlatRoughnessTable.ini"))
      ShipRoughnessTable();
    m_app = std::make_unique<CTalvenGaleApp>(m_ui, m_printer, programFolder());
    m_app->projectHooks().openProjectPath = [this](const std::string& path) {
      m_opened.push_back(path);
      return true;
    };
    m_app->projectHooks().onProjectCommand = [this](int id) { m_projectCommands.push_back(id); };
    EXPECT_TRUE(m_app->InitInstance(arguments));
    return *m_app;
  }

  QTemporaryDir m_dir;
  QString m_savedCurrent;
  tg::gui::ScriptedUiService m_ui;
  tg::docview::FakePrinterService m_printer;
  std::unique_ptr<CTalvenGaleApp> m_app;
  std::vector<std::string> m_opened;
  std::vector<int> m_projectCommands;
};

}  // namespace tg::shell
