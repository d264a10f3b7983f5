// Command ids, menu ids and view kinds of TalvenGale: every command of the
// main window, the project pane and the result windows' toolbars has its id
// here and nowhere else. The ids are the program's own names for its
// commands: actions carry them as their object names, so that tests and later
// parts find them.
#pragma once

namespace tg::docview {

// The main window; its menu without a project has the same id.
inline constexpr int kMainFrameId = 128;
// Menus of the main frame: without a project, and with one.
inline constexpr int kMenuNoProject = kMainFrameId;
inline constexpr int kMenuProject = 130;
// The main window's standard toolbar.
inline constexpr int kStandardToolBarId = 59392;
// The popup menus: the output pane's case menu, and the project tree's menus
// of a project root and of a case.
inline constexpr int kOutputCaseMenuId = 182;
inline constexpr int kTreeProjectMenuId = 313;
inline constexpr int kTreeCaseMenuId = 309;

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

// Offered on the project tree's project menu, never enabled.
inline constexpr int ID_PROJECT_EDIT = 32805;

// The commands that the project pane serves (case, option, run, view, tool).
inline constexpr int kFirstPaneCommand = 32840;
inline constexpr int kLastPaneCommand = 32909;
constexpr bool IsPaneCommand(int id) { return id >= kFirstPaneCommand && id <= kLastPaneCommand; }

// Case commands.
inline constexpr int ID_CASE_NEW = 32840;
inline constexpr int ID_CASE_EDIT = 32841;
inline constexpr int ID_CASE_COPY = 32842;
inline constexpr int ID_CASE_DELETE = 32843;
// The option groups of a case, each with its dialog.
inline constexpr int ID_OPTION_CONDITION = 32844;
inline constexpr int ID_OPTION_LIMITATION = 32845;
inline constexpr int ID_OPTION_ROUGHNESS = 32846;
inline constexpr int ID_OPTION_AVERAGING = 32847;
inline constexpr int ID_OPTION_UNCERTAINTY = 32848;
inline constexpr int ID_OPTION_DESIGN_DIRECTION = 32849;

// Run commands: every case of the project, the selected case, and stop.
inline constexpr int ID_RUN_ALL_START = 32860;
inline constexpr int ID_RUN_ALL_RESTART = 32861;
inline constexpr int ID_RUN_START = 32862;
inline constexpr int ID_RUN_RESTART = 32863;
inline constexpr int ID_RUN_STOP = 32864;

// View commands of the selected case. The three hidden ones never show in a
// menu.
inline constexpr int ID_VIEW_BEST_TRACK = 32870;
inline constexpr int ID_VIEW_PREDICTION_SITES = 32873;
inline constexpr int ID_VIEW_HIDDEN_1 = 32874;
inline constexpr int ID_VIEW_HIDDEN_2 = 32875;
inline constexpr int ID_VIEW_TOPOGRAPHIC_MULTIPLIER = 32876;
inline constexpr int ID_VIEW_HIDDEN_3 = 32877;
inline constexpr int ID_VIEW_ANNUAL_MAXIMUM = 32878;
inline constexpr int ID_VIEW_DESIGN_SITE = 32879;
inline constexpr int ID_VIEW_TC_PARAMETERS = 32881;
inline constexpr int ID_VIEW_WIND_SPEED_CLASS = 32882;

// Tool commands: the typhoon database, the design-site dialogs, and the
// separate tool programs (BlendDesk2's has no menu item).
inline constexpr int ID_TOOL_TYPHOON_DB = 32890;
inline constexpr int ID_TOOL_DESIGN_SITE_CREATE = 32891;
inline constexpr int ID_TOOL_DESIGN_SITE_EDIT = 32892;
inline constexpr int ID_TOOL_OBS_TO_SERIES = 32893;
inline constexpr int ID_TOOL_COMPARE_TPD = 32894;
inline constexpr int ID_TOOL_TS_REMAP_DESK = 32895;
inline constexpr int ID_TOOL_BLEND_DESK_1 = 32896;
inline constexpr int ID_TOOL_BLEND_DESK_2 = 32897;
inline constexpr int ID_TOOL_BLEND_DESK_3 = 32898;

// The result windows' toolbar commands and the site choice of the list
// windows' toolbar.
inline constexpr int ID_PREV_PAGE = 32912;
inline constexpr int ID_NEXT_PAGE = 32913;
inline constexpr int ID_PARAMETERS = 32920;
inline constexpr int ID_SITE_COMBO = 32923;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;

// True when a popup drops the item with this command id: the three hidden
// views and customisation always, the wind-speed class view while the
// project computes no wind-speed classes.
constexpr bool IsPrunedMenuCommand(int id, bool isCalcWcd) {
  return id == ID_VIEW_HIDDEN_1 || id == ID_VIEW_HIDDEN_2 || id == ID_VIEW_HIDDEN_3 ||
         id == ID_VIEW_CUSTOMIZE || (id == ID_VIEW_WIND_SPEED_CLASS && !isCalcWcd);
}

// Application looks: command ids 205-210 and 215-219, in menu order. The
// Application Look menu shows the first six, a submenu the four from
// kFirstSubmenuLook to kLastSubmenuLook, then the last, the default.
inline constexpr int kLookIds[] = {205, 206, 207, 208, 209, 210, 215, 216, 217, 218, 219};
inline constexpr int kFirstLook = 205;
inline constexpr int kLastLook = 219;
inline constexpr int kFirstSubmenuLook = 215;
inline constexpr int kLastSubmenuLook = 218;
inline constexpr int kDefaultLook = 219;

// ViewKind: the sixteen document templates; 0 is the project document.
inline constexpr int kViewKindCount = 16;
inline constexpr int kProjectDocumentKind = 0;

}  // namespace tg::docview
