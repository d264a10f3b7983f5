// What both composition dialogs build with: the case choice they start with
// (project cases or a case file, and the output folder), the messages they
// share, controls named by their resource ids, the conversions between Qt and
// UTF-8 texts and the paths the user types.
#pragma once

#include <QComboBox>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/error.h"
#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/kit/ui_service.h"
#include "gui/foundation/qt/dialog_controls.h"
#include "tools/blenddesk/case_choice.h"
#include "tools/common/CMyEditBrowseCtrl_Local.h"
#include "tools/common/CMyEditBrowseFolderCtrl.h"
#include "tools/common/CToolDialog.h"
#include "tools/common/tool_command_line.h"

namespace tg::tools::blenddesk_dialog {

// The item data role of the list rows that holds a row's index.
inline constexpr int kIndexRole = Qt::UserRole;

// Whether a file or folder is at `path` (an empty path names none).
inline bool Exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

inline QString FromStd(const std::string& text) { return QString::fromStdString(text); }
inline std::string ToStd(const QString& text) { return text.toStdString(); }

// The leading integer of a text; 0 when it begins with none.
inline int LeadingInt(const QString& text) { return gui::ParseLeadingInt(ToStd(text)).value_or(0); }

using gui::Button;
using gui::Named;
using gui::RefuseAt;
using gui::ReportList;

// A path the user typed: trimmed, '\' read as '/', made full against the
// current folder (the engines run elsewhere). Empty stays empty.
inline std::string TypedPath(const QString& text) {
  const std::string path = tg::to_slash(tg::trim(ToStd(text)));
  return path.empty() ? path : gui::GetShortFullPath(path);
}

// `folder` with its trailing separators replaced by exactly one.
inline std::string WithOneSlash(std::string folder) {
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder + '/';
}

inline const char* kDescriptionMissing = "Please input the [Description].";
inline const char* kDescriptionCharacters =
    "The following character cannot be used for the [Description].\n\t\\/:,;*?\"<>|";
inline const char* kSelectCase = "Please select the \"TALVEN Gale case\".";
inline const char* kPeriodTooShort = "The recurrence period must be 2 years or more.";

inline QString FileNotFound(const std::string& path) {
  return QStringLiteral("File not found.\n[%1]").arg(FromStd(path));
}
inline QString FolderNotFound(const std::string& path) {
  return QStringLiteral("Folder not found.\n[%1]").arg(FromStd(path));
}
inline QString FileDoesNotOpen(const std::string& path) {
  return QStringLiteral("A file does not open.\n[%1]").arg(FromStd(path));
}

// Whether a reader refused a file that is there: a damaged file. A result
// file that is not there yet only leaves its view empty.
inline bool Damaged(const std::optional<tg::Error>& error) {
  return error && error->code() != tg::kErrorNotFound;
}

// The controls of the case choice that both composition dialogs start with.
struct CaseChoiceControls {
  QWidget* caseFileLabel = nullptr;
  CMyEditBrowseCtrl_Local* caseFile = nullptr;
  QWidget* caseLabel = nullptr;
  QComboBox* cases = nullptr;
  CMyEditBrowseFolderCtrl* outputFolder = nullptr;
};

// Fills the case choice before the settings reach the controls: in tool mode
// with a project named, the project's cases in the combo box (none chosen;
// a project file that cannot be read shows its coded error and offers no
// case); the case-file box's browse rules and default path; the output
// folder's. Returns the project's cases.
inline std::vector<blenddesk::ProjectCase> InitCaseChoice(const CaseChoiceControls& c,
                                                          const ToolCommandLine& line,
                                                          const QString& settingsFolder,
                                                          gui::UiService& ui) {
  const bool projectNamed = line.IsToolMode && !(line.ProjectFolder + line.ProjectFileName).empty();
  std::vector<blenddesk::ProjectCase> cases;
  if (projectNamed) {
    std::optional<tg::Error> error;
    cases = blenddesk::ReadProjectCases(line.ProjectFolder, line.ProjectFileName, &error);
    if (error) ShowRefusedFile(ui, error, line.ProjectFolder + line.ProjectFileName);
  }
  c.cases->clear();
  for (const blenddesk::ProjectCase& each : cases) c.cases->addItem(FromStd(each.Label), each.Kind);
  c.cases->setCurrentIndex(-1);

  c.caseFile->EnableFileBrowseButton(QStringLiteral("tvi"),
                                     QStringLiteral("TG Case files (*.tvi)|*.tvi||"));
  c.caseFile->m_DefaultPath =
      FromStd(blenddesk::DefaultCaseFile(ToStd(settingsFolder), projectNamed, line.ProjectFolder));
  c.outputFolder->EnableFolderBrowseButton();
  c.outputFolder->m_NewStyleDialog = 1;
  c.outputFolder->m_DefaultPath = settingsFolder;
  return cases;
}

// After the settings reached the controls: in tool mode the output folder is
// the settings folder and the project's cases replace the case-file box.
inline void ShowCaseChoice(const CaseChoiceControls& c, bool toolMode,
                           const QString& settingsFolder) {
  if (toolMode) c.outputFolder->setText(settingsFolder);
  c.caseFile->setVisible(!toolMode);
  c.caseFileLabel->setVisible(!toolMode);
  c.cases->setVisible(toolMode);
  c.caseLabel->setVisible(toolMode);
}

}  // namespace tg::tools::blenddesk_dialog
