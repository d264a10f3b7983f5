// What the topographic-multiplier table (view kind 6), the composition page
// (kind 7) and the wind-speed class list (kind 14) show, without the
// toolkit: the paged table's layout arithmetic, the texts of its cells and of
// its CSV export, the class list's texts, and the readers that fill the
// three documents from a case folder.
//
// Notation of the table layout (device units of the page being drawn):
//   W, Hc  width and height of the character "A" in the table font
//   Ty     Hc / 4, a row's text offset from its top
//   P      W / 2, a cell's horizontal text padding
//   H      Hc + 2 Ty, the row height
//   R      rows per page below the heading row
// All divisions truncate toward zero.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::views {

// Margin of the table inside the page on every side, device units.
inline constexpr int kTableMargin = 5;
// The table's point size and face.
inline constexpr int kTableFontPoint = 10;
inline constexpr const char* kTableFontFace = "ＭＳ ゴシック";
// Display columns of a site name in the table; the CSV text keeps it whole.
inline constexpr int kSiteNameColumns = 30;
inline constexpr int kMultiplierColumnCount = 7;

struct TablePageLayout {
  int fontSize = kTableFontPoint;
  std::string fontFace = kTableFontFace;
  int W = 0;
  int Hc = 0;
  tg::gui::Rect table{};  // the page rectangle inset by the margins
  int marginLeft = 0;
  int marginTop = 0;
  int marginRight = 0;
  int marginBottom = 0;
  int H = 0;
  int P = 0;
  int Ty = 0;
  int R = 1;
  int pages = 1;
};

// The layout of `rows` table rows on the page `rc` with the character cell
// W × Hc: the table rectangle is rc inset by kTableMargin, R = its height /
// H − 1 (at least 1) and pages = ⌈rows / R⌉ (at least 1). A default layout
// (R = 1, pages = 1, no cell) stands for a view without a document.
TablePageLayout ComputeTableLayout(const tg::gui::Rect& rc, int W, int Hc, int rows);

// Widths of the seven columns "No.", "Site", "EtV", "EtV(θd)", "EtS(θd)",
// "EtI(θd)", "θd": 2P + 4W, 2P + 30W and 2P + 9W for each of the others.
std::array<int, kMultiplierColumnCount> MultiplierColumnWidths(const TablePageLayout& layout);
// The column headings in table order.
const std::array<const char*, kMultiplierColumnCount>& MultiplierHeadings();

// The rows that page `page` (from 1) shows of `rows`: from R·(page − 1), at
// most R of them; count 0 for a page beyond the data or below 1.
struct PageRows {
  int first = 0;
  int count = 0;
};
PageRows RowsOfPage(const TablePageLayout& layout, int page, int rows);

// The texts of the table row of site `index` (0-based): its number from 1,
// the name cut to kSiteNameColumns display columns (never inside a
// character), then "%.3f" of EtV, EtV_d, EtS, EtI and Theta (a missing value,
// kMissingValue, shows as the mark "-99999.990").
std::array<std::string, kMultiplierColumnCount> MultiplierRowTexts(const tg::gui::PredWsEntry& site,
                                                                   int index);

// The table as CSV: the headings joined by ", ", then per site its number,
// the whole name (quoted when it holds a comma, a quote or a line break)
// and the five values ("%.3f"), fields joined by ", ". Lines separated by
// "\n"; the header alone without sites.
std::string WriteMultiplierCsv(const std::vector<tg::gui::PredWsEntry>& sites);

// "\n" line ends turned into "\r\n": the form a CSV text is exported in, and
// the same text copied to the clipboard.
std::string WithCrLf(const std::string& text);

// The case folder of a typhoon case of `project`: folder + "Project/EtV/" +
// case name + "/".
std::string TyphoonCaseFolder(const tg::gui::ProjectData& project, const tg::gui::CaseData& c);

// The multiplier table of a case: a copy of the case and the sites of its
// DrawData_PredWS.dat (none when the file is missing: no result yet). False
// when the project has no such case, or, with the coded error naming the
// file and the line and no sites, when the file is there but refused.
// A site of the case that runs without speed-up ratios (ratio type -1) has
// no multipliers: its EtV, EtV(θd), EtS and EtI are the missing value, and
// its label is listed in `withoutRatios` for the view's note.
struct MultiplierTable {
  tg::gui::CaseData Case;
  std::vector<tg::gui::PredWsEntry> sites;
  std::vector<std::string> withoutRatios;
};
bool LoadMultiplierTable(const tg::gui::ProjectData& project, const std::string& caseName,
                         MultiplierTable& table, tg::gui::ErrorSlot error = nullptr);
// The note under the table when sites have no multipliers: "Without speed-up
// ratios (ratio type -1), no multipliers: SiteD, SiteE"; empty otherwise.
std::string MultiplierNote(const MultiplierTable& table);

// The composition page's records: per design site, in list order, the
// annual-maximum result read from Result_Part3/<label>_result_ymxV_S.txt or,
// when there is none, <label>_result_ymxV.txt, with the case's L,
// Recurrence_period and MovingAvarageRange; a site with neither keeps a
// default record (no result yet). False when the project has no such case,
// or, with the coded error naming the file and the line, when a table that
// is there is refused (its site then keeps a default record).
struct CompositionData {
  tg::gui::CaseData Case;
  std::vector<tg::gui::YmaxResult> results;
};
bool LoadCompositionData(const tg::gui::ProjectData& project, const std::string& caseName,
                         CompositionData& data, tg::gui::ErrorSlot error = nullptr);

// The class file of a design site: label + "_ws_class.dat".
std::string WindClassFileName(const std::string& label);

// One class record per design site of `c`, in list order, Description = the
// site's label, filled from <case folder><label>_ws_class.dat (no file, or
// a label that cannot name a file, leaves the defaults: no classes). A file
// that is there but refused leaves its record at the defaults too, and the
// first such coded error, naming the file and the line, goes to `error`.
std::vector<tg::gui::WsClassCaseRecord> LoadWindClassRecords(const tg::gui::ProjectData& project,
                                                             const tg::gui::CaseData& c,
                                                             tg::gui::ErrorSlot error = nullptr);

// The three texts of a class-list line: "Total" for the total marker, else
// the class value at precision 8 (".0" added to a whole number); the count;
// the first ratio at precision 8.
std::array<std::string, 3> ClassRowTexts(const tg::gui::WsClassRow& row);

// The class list as text: "Class, Num., Ratio", then each shown line's three
// texts joined by ", ": the record's rows and its total line. Without a
// record the heading alone. Lines separated by "\n".
std::string ClassListText(const tg::gui::WsClassCaseRecord* record);

}  // namespace tg::views
