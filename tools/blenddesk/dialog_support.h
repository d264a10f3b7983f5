// Small pieces both composition dialogs build with: controls named by their
// resource ids, the conversions between Qt and UTF-8 texts, the paths the
// user types, the messages both dialogs share.
#pragma once

#include <QString>
#include <string>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/namelist.h"
#include "gui/foundation/core/paths.h"
#include "tools/common/dialog_controls.h"

namespace tg::tools::blenddesk_dialog {

inline QString FromStd(const std::string& text) { return QString::fromStdString(text); }
inline std::string ToStd(const QString& text) { return text.toStdString(); }

// The leading integer of a text; 0 when it begins with none.
inline int LeadingInt(const QString& text) { return gui::ParseLeadingInt(ToStd(text)).value_or(0); }

using tools::Button;
using tools::Named;
using tools::ReportList;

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

}  // namespace tg::tools::blenddesk_dialog
