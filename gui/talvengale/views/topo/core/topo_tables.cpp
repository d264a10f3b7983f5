/*
 * Reads the result files of a typhoon case into records and turns records into page geometry, cell
 * texts and comma-separated text. The loaders check case and site names before building a path
 * from them, and report a file they refuse through the optional error slot. On the drawing side
 * the layout from ComputeTableLayout feeds MultiplierColumnWidths and RowsOfPage, so all three
 * must work from the same font cell and row count. No state is kept between calls.
 */
#include "gui/talvengale/views/topo/core/topo_tables.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/results/wind_class_data.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::views {

// Works in whole device units, every division truncating. With a 7 × 15 cell and a page from 20 to
// 262, the margins of 5 leave a height of 232; Ty is 3 and H is 21, so 232 / 21 = 11 lines, less
// the heading, gives R = 10. 23 rows then need 3 pages.
TablePageLayout ComputeTableLayout(const tg::gui::Rect& rc, int W, int Hc, int rows) {
  TablePageLayout layout;
  layout.W = W;
  layout.Hc = Hc;
  layout.marginLeft = layout.marginTop = layout.marginRight = layout.marginBottom = kTableMargin;
  layout.table = tg::gui::Rect{rc.left + kTableMargin, rc.top + kTableMargin,
                               rc.right - kTableMargin, rc.bottom - kTableMargin};
  layout.Ty = Hc / 4;
  layout.P = W / 2;
  layout.H = Hc + 2 * layout.Ty;
  // A zero row height (no font) leaves one row per page rather than dividing by it.
  layout.R = layout.H > 0 ? (layout.table.bottom - layout.table.top) / layout.H - 1 : 1;
  // Covers pages too low for a heading and a row, or lower than their margins, and keeps the
  // divisions by R below valid.
  if (layout.R < 1) layout.R = 1;
  // Rounds up: 20 rows at R = 10 make 2 pages, 21 make 3. No rows, or the -1 of a view without a
  // document, still make one page.
  layout.pages = std::max(1, rows / layout.R + (rows % layout.R != 0 ? 1 : 0));
  return layout;
}

// Each column is its characters plus padding P on both sides. With W = 8 and P = 4 that gives 40,
// 248 and five times 80, 688 in all.
std::array<int, kMultiplierColumnCount> MultiplierColumnWidths(const TablePageLayout& layout) {
  const int pad = 2 * layout.P;
  const int value = pad + 9 * layout.W;
  return {pad + 4 * layout.W, pad + kSiteNameColumns * layout.W, value, value, value, value, value};
}

const std::array<const char*, kMultiplierColumnCount>& MultiplierHeadings() {
  static const std::array<const char*, kMultiplierColumnCount> headings = {
      "No.", "Site", "EtV", "EtV(θd)", "EtS(θd)", "EtI(θd)", "θd"};
  return headings;
}

// Gives the zero-based first row and the row count of a page counted from 1. A page outside the
// data gets the default, empty range, so a caller can loop over it without a check.
PageRows RowsOfPage(const TablePageLayout& layout, int page, int rows) {
  PageRows out;
  if (page < 1 || layout.R < 1) return out;
  // Multiplied as long long so that a very large page number cannot overflow before the comparison
  // with rows.
  const long long first = static_cast<long long>(layout.R) * (page - 1);
  if (first >= rows) return out;
  out.first = static_cast<int>(first);
  // The last page may be short: with R = 10 and 25 rows, page 3 starts at 20 and holds min(10, 5)
  // = 5.
  out.count = std::min(layout.R, rows - out.first);
  return out;
}

namespace {

// "%.3f": a missing value (kMissingValue) reads "-99999.990", the table's
// missing mark.
std::string MultiplierText(double value) { return fmt::format("{:.3f}", value); }

}  // namespace

// The index counts from 0 and is printed from 1. The name is cut by display columns, not bytes, so
// 15 full-width characters fill the 30 columns; WriteMultiplierCsv writes it uncut.
std::array<std::string, kMultiplierColumnCount> MultiplierRowTexts(const tg::gui::PredWsEntry& site,
                                                                   int index) {
  // pad_columns cuts at a character boundary; the blanks it may add are
  // invisible at the end of the cell.
  return {fmt::format("{}", index + 1),
          tg::trim_right(tg::pad_columns(site.CaseName, kSiteNameColumns)),
          MultiplierText(site.EtV),
          MultiplierText(site.EtV_d),
          MultiplierText(site.EtS),
          MultiplierText(site.EtI),
          MultiplierText(site.Theta)};
}

namespace {

// A name as one CSV field: in double quotes, its quotes doubled, when it
// holds a comma, a quote or a line break, so that every line keeps seven
// fields (RFC 4180); otherwise as it stands.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

// The heading line is written even without sites. Lines end in "\n"; WithCrLf converts them where
// needed.
std::string WriteMultiplierCsv(const std::vector<tg::gui::PredWsEntry>& sites) {
  std::string text;
  const auto& headings = MultiplierHeadings();
  for (std::size_t i = 0; i < headings.size(); ++i) {
    if (i > 0) text += ", ";
    text += headings[i];
  }
  text += "\n";
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const tg::gui::PredWsEntry& s = sites[i];
    text += fmt::format("{}, {}, {}, {}, {}, {}, {}\n", i + 1, CsvField(s.CaseName),
                        MultiplierText(s.EtV), MultiplierText(s.EtV_d), MultiplierText(s.EtS),
                        MultiplierText(s.EtI), MultiplierText(s.Theta));
  }
  return text;
}

// Adds a carriage return before every "\n" without looking at what precedes it, so apply it only
// once: text already converted would get a second one.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Joins the path without checking the case name; the loaders below go through SafeCaseFolder
// instead.
std::string TyphoonCaseFolder(const tg::gui::ProjectData& project, const tg::gui::CaseData& c) {
  return tg::gui::JoinCaseFolder(&c, tg::gui::GetTyphoonCaseRoot(&project));
}

namespace {

// The case's folder when its name can name a folder; empty otherwise, so
// that nothing outside the project is read.
std::string SafeCaseFolder(const tg::gui::ProjectData& project, const tg::gui::CaseData& c) {
  if (!tg::is_safe_name_part(c.CaseName)) return {};
  return TyphoonCaseFolder(project, c);
}

}  // namespace

// An unknown case returns false with the table untouched. A damaged file also returns false, but
// by then the table holds the case and no rows, and the error slot, if given, says why.
bool LoadMultiplierTable(const tg::gui::ProjectData& project, const std::string& caseName,
                         MultiplierTable& table, tg::gui::ErrorSlot error) {
  const tg::gui::CaseData* c = tg::gui::FindCase(project, caseName);
  if (!c) return false;
  table = MultiplierTable();
  table.Case = *c;
  const std::string folder = SafeCaseFolder(project, *c);
  if (!folder.empty()) {
    // A missing file leaves the table empty; a refused one is told.
    std::optional<tg::Error> refused;
    // The error goes to a local first, because a failed read is passed on only when IsDamaged says
    // so; otherwise the load succeeds with an empty table.
    if (!tg::gui::ReadPredWsDrawData(folder + tg::gui::kDrawDataPredWs, table.sites, &refused)) {
      table.sites.clear();
      if (tg::gui::IsDamaged(refused)) {
        if (error != nullptr) *error = std::move(refused);
        return false;
      }
    }
  }
  // A site that runs without speed-up ratios has no multipliers: its values
  // show the missing mark, never a multiplier of 0.
  for (tg::gui::PredWsEntry& entry : table.sites)
    for (const tg::gui::DesignSite& site : c->Sites)
      if (tg::iequals(site.SiteName, entry.CaseName) &&
          site.ratio_file_type == tg::gui::kNoRatioFileType) {
        // Theta keeps the value read from the file; only the four multipliers are replaced.
        entry.EtV = entry.EtV_d = entry.EtS = entry.EtI = tg::gui::kMissingValue;
        table.withoutRatios.push_back(entry.CaseName);
        // Stops at the first matching site, so that an entry is noted once even if two sites share
        // its name.
        break;
      }
  return true;
}

std::string MultiplierNote(const MultiplierTable& table) {
  if (table.withoutRatios.empty()) return {};
  std::string note = "Without speed-up ratios (ratio type -1), no multipliers (-99999.990): ";
  for (std::size_t i = 0; i < table.withoutRatios.size(); ++i)
    note += (i > 0 ? ", " : "") + table.withoutRatios[i];
  return note;
}

// False means either an unknown case, with data untouched and no error set, or at least one
// refused table, with the records of the other sites still loaded.
bool LoadCompositionData(const tg::gui::ProjectData& project, const std::string& caseName,
                         CompositionData& data, tg::gui::ErrorSlot error) {
  const tg::gui::CaseData* c = tg::gui::FindCase(project, caseName);
  if (!c) return false;
  data = CompositionData();
  data.Case = *c;
  // Sized before any file is read, so results[i] belongs to Sites[i] even when a site is skipped.
  data.results.assign(c->Sites.size(), tg::gui::YmaxResult());
  const std::string folder = SafeCaseFolder(project, *c);
  if (folder.empty()) return true;
  const std::string results = folder + "Result_Part3/";
  std::optional<tg::Error> first;  // the first table refused
  for (std::size_t i = 0; i < c->Sites.size(); ++i) {
    const std::string& label = c->Sites[i].SiteName;
    if (!tg::is_safe_name_part(label)) continue;
    tg::gui::YmaxResult& r = data.results[i];
    // The order is a preference: the "_S" file is taken when it exists, and the plain one is tried
    // only when it does not.
    for (const char* suffix : {"_result_ymxV_S.txt", "_result_ymxV.txt"}) {
      const std::string path = tg::find_path(results + label + suffix);
      if (!tg::file_exists(path)) continue;
      std::optional<tg::Error> refused;
      if (!tg::gui::ReadYmaxResult(r, path, c->L, c->Recurrence_period, c->MovingAvarageRange,
                                   &refused)) {
        // A refused table may be filled in part: none of it is shown.
        r = tg::gui::YmaxResult();
        if (!first) first = std::move(refused);
      }
      // Reached after a refusal too, so a damaged "_S" file is not silently replaced by the plain
      // one.
      break;
    }
  }
  if (!first) return true;
  if (error != nullptr) *error = std::move(first);
  return false;
}

std::string WindClassFileName(const std::string& label) { return label + "_ws_class.dat"; }

// Returns one record per site in list order, whatever happens to the files. A refusal shows only
// in the error slot, which keeps the first one.
std::vector<tg::gui::WsClassCaseRecord> LoadWindClassRecords(const tg::gui::ProjectData& project,
                                                             const tg::gui::CaseData& c,
                                                             tg::gui::ErrorSlot error) {
  std::vector<tg::gui::WsClassCaseRecord> records(c.Sites.size());
  const std::string folder = SafeCaseFolder(project, c);
  std::optional<tg::Error> first;  // the first class file refused
  for (std::size_t i = 0; i < c.Sites.size(); ++i) {
    const std::string& label = c.Sites[i].SiteName;
    // Set before the skips below, so that a site without a class file still carries its name.
    records[i].Description = label;
    if (folder.empty() || !tg::is_safe_name_part(label)) continue;
    const std::string path = tg::find_path(folder + WindClassFileName(label));
    if (!tg::file_exists(path)) continue;
    std::optional<tg::Error> refused;
    // The read has to stay left of the &&: with the operands swapped, the sites after the first
    // refusal would no longer be read.
    if (!tg::gui::ReadWindClassData(path, records[i], &refused) && !first)
      first = std::move(refused);
  }
  if (first && error != nullptr) *error = std::move(first);
  return records;
}

// The total row is known by its marker value, compared exactly. A default total holds 0 instead
// and so reads "0.0", not "Total". ratio2 is not shown.
std::array<std::string, 3> ClassRowTexts(const tg::gui::WsClassRow& row) {
  return {row.value == tg::gui::kWsClassTotalValue ? std::string("Total")
                                                   : tg::gui::FormatReal(8, false, row.value),
          fmt::format("{}", row.count), tg::gui::FormatReal(8, false, row.ratio1)};
}

// A null record gives the heading alone, while a default record also gives its total line, "0.0,
// 0, 0.0".
std::string ClassListText(const tg::gui::WsClassCaseRecord* record) {
  std::string text = "Class, Num., Ratio\n";
  if (!record) return text;
  auto line = [&](const tg::gui::WsClassRow& row) {
    const auto cells = ClassRowTexts(row);
    text += cells[0] + ", " + cells[1] + ", " + cells[2] + "\n";
  };
  for (const tg::gui::WsClassRow& row : record->classes) line(row);
  line(record->total);
  return text;
}

}  // namespace tg::views
