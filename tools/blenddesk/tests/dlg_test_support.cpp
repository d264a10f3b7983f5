/*
 * Prepares the surroundings in which the composition dialogs are tested. A case is written as a
 * small chain of files, the case file naming a database information file and, if wanted, a list of
 * design sites. Engines come either from the build or as links to one recording program, whose log
 * is read back afterwards. The message hook stores the focused control before it lets the scripted
 * service answer.
 */
#include "tools/blenddesk/tests/dlg_test_support.h"

#include <filesystem>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/typhoon_db_info_file.h"

namespace blenddesk_test {

// Climbs from the widget through its parents to the first object name that is a whole number. An
// edit inside browse box 1001 thus gives "1001". A null widget, or a chain without such a name,
// gives an empty string.
QString ControlId(const QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    bool isNumber = false;
    widget->objectName().toInt(&isNumber);
    if (isNumber) return widget->objectName();
  }
  return {};
}

tg::gui::MessageAnswer FocusNotingUi::ShowMessage(const std::string& text,
                                                  tg::gui::MessageButtons buttons,
                                                  tg::gui::MessageIcon icon) {
  // Noted before the scripted answer is taken, so the entry shows where the focus was when the
  // message appeared. Without a dialog the entry is empty.
  m_focusAtMessage.push_back(ControlId(m_dialog ? m_dialog->focusWidget() : nullptr));
  return ScriptedUiService::ShowMessage(text, buttons, icon);
}

QString BuildProgramFolder() {
  const std::string engine = tg::testing::engine_path("TSB_Rirud1");
  // Cuts the 17 characters of "COMMON/TSB_Rirud1" off the path and keeps the slash before them, as
  // the dialogs expect a program folder that ends in one.
  return QString::fromStdString(
      engine.substr(0, engine.size() - std::string("COMMON/TSB_Rirud1").size()));
}

std::string MakeStandInProgramFolder(const std::string& folder,
                                     const std::vector<std::string>& engines) {
  std::filesystem::create_directories(folder + "/COMMON");
  // Creating a link that already exists throws, so a folder can be prepared only once for the same
  // engine.
  for (const std::string& engine : engines)
    std::filesystem::create_symlink(BLENDDESK_STAND_IN, folder + "/COMMON/" + engine);
  return folder + "/";
}

std::vector<std::string> StandInCalls(const std::string& programFolder) {
  const std::string path = programFolder + "COMMON/calls.log";
  // The log appears with the first call, so a missing file means that no engine was started.
  if (!std::filesystem::exists(path)) return {};
  return tg::split_lines(tg::testing::read_file(path));
}

std::string WriteCase(const std::string& caseFolder, int begin, int end,
                      const std::vector<std::string>& sites) {
  std::filesystem::create_directories(caseFolder);
  tg::gui::TyphoonDbInfo info;
  info.Period_Beginning = begin;
  info.Period_End = end;
  info.RDSCt_Path = caseFolder + "/tracks/";  // a file that names no folder is refused
  tg::gui::WriteTyphoonDbInfo(caseFolder + "/db.tgdb", info);
  tg::gui::CaseData c;
  c.CaseName = "C1";
  c.DB_information_file = caseFolder + "/db.tgdb";
  // Without names no list is written and the case keeps its default for the site list.
  if (!sites.empty()) {
    std::string list = "&General\n" + fmt::format("SiteNum = {}\n", sites.size());
    // The entries of the file count from 1, the vector from 0.
    for (std::size_t i = 0; i < sites.size(); ++i)
      list += fmt::format(
          "Site({0}).SiteName = '{1}'\nSite({0}).Latitude = 35\nSite({0}).Longitude = 139\n"
          "Site({0}).Height = 10\n",
          i + 1, sites[i]);
    list += "/\n";
    tg::testing::write_file(caseFolder + "/sites.tgsl", list);
    c.DesignSite_list_file = caseFolder + "/sites.tgsl";
  }
  const std::string caseFile = caseFolder + "/CaseData.tvi";
  // Written last, when the files it names exist.
  tg::gui::WriteCaseFile(caseFile, c, 0);
  return caseFile;
}

}  // namespace blenddesk_test
