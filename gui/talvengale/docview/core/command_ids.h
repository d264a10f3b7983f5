// Command ids, menu ids and view kinds of the TalvenGale main window. The ids
// are the program's own names for its commands: actions carry them as their
// object names, so that tests and later parts find them.
#pragma once

namespace tg::shell {

// Menus of the main frame: without a project, and with one.
inline constexpr int kMenuNoProject = 128;
inline constexpr int kMenuProject = 130;

// Project commands.
inline constexpr int ID_FILE_NEW_PROJECT = 32801;
inline constexpr int ID_FILE_OPEN_PROJECT = 32802;
inline constexpr int ID_FILE_CLOSE_PROJECT = 32803;
inline constexpr int ID_FILE_SAVE_PROJECT = 32804;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_HELP_MANUAL = 32911;
inline constexpr int ID_HELP_WEBSITE = 32910;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CLEAR = 57632;
inline constexpr int ID_EXPORT_CSV = 220;
inline constexpr int ID_VIEW_CUSTOMIZE = 126;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
inline constexpr int ID_VIEW_OUTPUTWND = 149;
inline constexpr int ID_VIEW_PROJECTWND = 135;
inline constexpr int ID_WINDOW_CASCADE = 57650;
inline constexpr int ID_WINDOW_TILE_HORZ = 57651;
inline constexpr int ID_WINDOW_ARRANGE = 57649;

// The commands that the project pane serves (case, option, run, view, tool).
inline constexpr int kFirstPaneCommand = 32840;
inline constexpr int kLastPaneCommand = 32909;
constexpr bool IsPaneCommand(int id) { return id >= kFirstPaneCommand && id <= kLastPaneCommand; }

// View commands that never show in a menu, and the wind-speed class view.
inline constexpr int ID_VIEW_HIDDEN_1 = 32874;
inline constexpr int ID_VIEW_HIDDEN_2 = 32875;
inline constexpr int ID_VIEW_HIDDEN_3 = 32877;
inline constexpr int ID_VIEW_WIND_SPEED_CLASS = 32882;

// True when a popup drops the item with this command id: the three hidden
// views and customisation always, the wind-speed class view while the
// project computes no wind-speed classes.
constexpr bool IsPrunedMenuCommand(int id, bool isCalcWcd) {
  return id == ID_VIEW_HIDDEN_1 || id == ID_VIEW_HIDDEN_2 || id == ID_VIEW_HIDDEN_3 ||
         id == ID_VIEW_CUSTOMIZE || (id == ID_VIEW_WIND_SPEED_CLASS && !isCalcWcd);
}

// Application looks: command ids 205-210 and 215-219.
inline constexpr int kFirstLook = 205;
inline constexpr int kLastLook = 219;
inline constexpr int kDefaultLook = 219;
// The menu text of a look id ("" for an id that names no look).
const char* LookMenuText(int id);

// ViewKind: the sixteen document templates; 0 is the project document.
inline constexpr int kViewKindCount = 16;
inline constexpr int kProjectDocumentKind = 0;

}  // namespace tg::shell
