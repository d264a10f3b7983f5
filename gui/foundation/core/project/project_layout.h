// The folder layout of a project and the small rules of the project and
// typhoon-database dialogs, kept free of the toolkit so that they can be
// tested alone.
#pragma once

#include <string>
#include <string_view>

namespace tg::gui {

class UiService;

// Makes the five folders of a project below `projectFolder` (ending in '/'),
// in this order: "Project/", "Project/EtV/", "Library/",
// "Library/Typhoon_DB/", "Library/WS_Ratio/". A folder found (without regard
// to ASCII case) is kept; a missing one is made, one level. The first folder
// that can be neither found nor made shows "Error. Access denied to project
// data folder.\n[<folder>]" (the two project-data folders) or "Error. Access
// denied to library folder.\n[<folder>]" (the three library folders) through
// `ui` and ends the walk with false; folders made before stay.
bool EnsureProjectFolders(const std::string& projectFolder, tg::gui::UiService& ui);

// The name a new project takes: `text` trimmed of blanks at both ends, or
// "Untitled" when nothing is left.
std::string EffectiveProjectName(std::string_view text);

// The project folder of a new project: `chosenFolder` without trailing
// separators plus one '/', and with `ownFolder` the project's name and '/'.
// Empty when `chosenFolder` is empty.
std::string NewProjectFolder(std::string_view chosenFolder, std::string_view name, bool ownFolder);

// The project file a new project gets: NewProjectFolder + name + ".tgp";
// empty when `chosenFolder` is empty.
std::string NewProjectFilePath(std::string_view chosenFolder, std::string_view name,
                               bool ownFolder);

// The folder to show in place of `folder` (trimmed) when that no longer
// exists: its nearest existing ancestor, stopping at "/". A folder that
// exists, and the empty text, come back as given (trimmed).
std::string NearestExistingFolder(std::string_view folder);

// The folder the create-project dialog opens at: `documents` when it exists,
// else its nearest existing ancestor below "/", else `home`; never the root
// unless nothing else exists. No trailing '/' (but for the root).
std::string NewProjectStartFolder(std::string_view documents, std::string_view home);

// `path` shortened for a read-only path field of `maxChars` characters
// (counted as Unicode characters): unchanged when it fits; otherwise the
// middle gives way to "..." so that the start of the path and as much as
// fits of its last component remain, the whole `maxChars` long.
std::string CompactPath(std::string_view path, int maxChars);

// The checks of an arbitrary period of a typhoon database, in order.
enum class PeriodCheck {
  Ok,
  FirstUnavailable,  // the first year lies outside 1941-2040 or the database's years
  LastUnavailable,   // the same for the last year
  TooShort,          // fewer than 10 years, or ending before 1970
};

// Checks the period `first`-`last` against the database's years
// `dbFirst`-`dbLast` (both ends included). When both years pass the range
// checks and `first` is greater than `last`, the two are swapped in place
// before the length check, whatever that check finds.
PeriodCheck CheckTyphoonDbPeriod(int& first, int& last, int dbFirst, int dbLast);

// The first year the length check counts from, for its message.
inline constexpr int kPeriodBaseYear = 1961;

}  // namespace tg::gui
