/*
 * Turns the result files in a typhoon case's folder into the tables, site pages and texts of the
 * Gumbel views. LoadFreqWsCase resets a FreqWsData and fills in the case, its folder, the return
 * periods and the recurrence table; LoadSitePage then relies on that case and folder and replaces
 * just the page fields. An absent file means no result yet, while a refused one is reported as an
 * error. The text builders work on data already in memory and read no files.
 */
#include "gui/talvengale/views/core/freq_ws_data.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/kit/statistics.h"
#include "gui/foundation/core/project/case_folders.h"
#include "gui/foundation/core/results/wsr_result_file.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::views {
namespace {

using tg::gui::PredWsEntry;
using tg::gui::RecurrenceSettings;
using tg::gui::WsrResult;
using tg::gui::YmaxResult;

// The multipliers that a row read from the engine's layout already carries.
PredWsEntry MultipliersOf(const WsrResult& row) {
  // CaseName, EtS, EtI, F and Y keep their defaults here; LoadFreqWsCase can replace them from
  // DrawData_PredWS.dat.
  PredWsEntry m;
  m.EtV = row.EtV;
  m.EtV0 = row.EtV0;
  m.Theta = row.Theta_d;
  return m;
}

// Inner quotes are doubled, so a"b becomes "a""b".
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

// A label as a CSV field: quoted when it holds a separator or a quote.
std::string CsvField(const std::string& text) {
  return text.find_first_of(",\"\r\n") == std::string::npos ? text : Quoted(text);
}

std::string ValueField(const std::vector<tg::gui::SpeedDirection>& column, std::size_t j) {
  // A column shorter than Y counts as missing, like the no-data value, so a gap leaves an empty
  // field and the later columns keep their place.
  if (j >= column.size() || column[j].value == tg::gui::kNoDataValue) return {};
  return fmt::format("{:.4f}", column[j].value);
}

const tg::gui::WsrComponent& Component(const WsrResult& row, std::size_t j) {
  static const tg::gui::WsrComponent none;
  return j < row.components.size() ? row.components[j] : none;
}

}  // namespace

// Integer division truncates toward zero, so 0 sites give -1 / 9 + 1 = 1 page; 9 give 1 and 10
// give 2.
int SitePageCount(int siteCount) { return (siteCount - 1) / kSitesPerPage + 1; }

bool LoadFreqWsCase(FreqWsData& data, const tg::gui::ProjectData& project,
                    const std::string& caseName, tg::gui::ErrorSlot error) {
  const tg::gui::CaseData* found = tg::gui::FindCase(project, caseName);
  if (!found) return false;
  // Cleared after the lookup, so an unknown case name leaves the caller's data as it was.
  data = FreqWsData();
  data.Case = *found;
  data.CaseRoot = tg::gui::GetTyphoonCaseRoot(&project);
  data.CaseFolder = tg::gui::JoinCaseFolder(&data.Case, data.CaseRoot);
  data.PageCount = SitePageCount(static_cast<int>(data.Case.Sites.size()));

  // A file that is not there leaves its part empty (no result yet); one that
  // is there is read whole or refused.
  std::optional<tg::Error> refused;
  const auto missing = [&] { return refused && refused->code() == tg::kErrorNotFound; };
  // Hands the error over, then empties `data`, so parts read before the refusal do not remain.
  const auto refuse = [&] {
    if (error != nullptr) *error = std::move(refused);
    data = FreqWsData();
    return false;
  };
  if (!tg::gui::ReadSimuPeriodDrawData(data.CaseFolder + tg::gui::kDrawDataSimuPeriod,
                                       data.ReturnPeriods, &refused) &&
      !missing())
    return refuse();
  // Clears a not-found error of this read, so that missing() judges the next file by its own
  // error.
  refused.reset();

  // GaleWsr_result.dat, in GaleWsr's layout whoever wrote it (the engine, or
  // the run for a case without the uncertainty step). Without it the table is
  // empty, of recurrence period 0.
  FreqRecurrence& rec = data.Recurrence;
  if (tg::gui::ReadWsrResult(data.CaseFolder + tg::gui::kWsrResultName, rec.settings, &refused)) {
    for (const WsrResult& row : rec.settings.rows) rec.multipliers.push_back(MultipliersOf(row));
  } else if (missing()) {
    rec.settings.Recurrence_period = 0;
  } else {
    return refuse();
  }
  refused.reset();

  std::vector<PredWsEntry> entries;
  if (!tg::gui::ReadPredWsDrawData(data.CaseFolder + tg::gui::kDrawDataPredWs, entries, &refused)) {
    if (!missing()) return refuse();
  } else {
    // Matching is by position over the result rows: surplus entries are dropped, and a row without
    // an entry keeps the multipliers from its result row. F and Y are overwritten on both kinds,
    // so the table has one recurrence period throughout.
    for (std::size_t i = 0; i < rec.multipliers.size(); ++i) {
      if (i < entries.size()) rec.multipliers[i] = entries[i];
      rec.multipliers[i].F = rec.settings.F;
      rec.multipliers[i].Y = rec.settings.Y;
    }
  }
  return true;
}

bool LoadSitePage(FreqWsData& data, int page, tg::gui::ErrorSlot error) {
  data.Page = page > 0 ? page : 1;
  const int n = static_cast<int>(data.Case.Sites.size());
  if (n > kSitesPerPage) {
    // A quotient above 0 means the page is full. With 19 sites, page 2 gives 19 / 18 = 1, so nine
    // sites; page 3 gives 19 / 27 = 0, so 18 % 9 + 1 = 1 site. With 18 sites, page 2 gives 18 / 18
    // = 1 and is still full.
    data.PageSites = n / (kSitesPerPage * data.Page) > 0 ? kSitesPerPage : (n - 1) % 9 + 1;
    data.FirstSite = kSitesPerPage * data.Page - kSitesPerPage;
  } else {
    data.PageSites = n;
    data.FirstSite = 0;
  }
  data.PageResults.assign(static_cast<std::size_t>(data.PageSites), YmaxResult());
  std::optional<tg::Error> first;  // the first table refused
  // The second condition keeps the index inside Sites when the page number lies past the last
  // page.
  for (int i = 0; i < data.PageSites && data.FirstSite + i < n; ++i) {
    const tg::gui::DesignSite& site = data.Case.Sites[static_cast<std::size_t>(data.FirstSite + i)];
    YmaxResult& result = data.PageResults[static_cast<std::size_t>(i)];
    std::optional<tg::Error> refused;
    if (!tg::gui::ReadYmaxResult(result, data.CaseFolder + site.SiteName + "_result_ymxV_S.txt",
                                 data.Case.L, data.Case.Recurrence_period,
                                 data.Case.MovingAvarageRange, &refused)) {
      // A refused table may be filled in part: none of it is shown.
      result = YmaxResult();
      // The loop goes on after a refusal, so the other sites still load even though the function
      // then returns false.
      if (tg::gui::IsDamaged(refused) && !first) first = std::move(refused);
    }
    // Set after the read, because the reset above would wipe the label.
    result.CaseName = site.SiteName;
  }
  if (!first) return true;
  if (error != nullptr) *error = std::move(first);
  return false;
}

std::string BuildGumbelExportText(const std::vector<const YmaxResult*>& sites) {
  std::string out = "Site name, Y, U(real), U(flat)\n";
  for (const YmaxResult* site : sites) {
    if (!site) continue;
    const std::string label = CsvField(site->CaseName);
    // Y sets the number of lines; a null site or one with an empty Y adds none.
    for (std::size_t j = 0; j < site->Y.size(); ++j) {
      out += fmt::format("{}, {:.4f}, {}, {}\n", label, site->Y[j], ValueField(site->conymxAve, j),
                         ValueField(site->ymxAve, j));
    }
  }
  return out;
}

const std::vector<std::string>& ParameterListHeadings() {
  // ParameterListRow lists its values in this same order, so a column must be changed in both
  // places.
  static const std::vector<std::string> headings = {
      "Site name",     "U(real)",       "Theta_d", "EtV",           "EtS",          "EtI",
      "Sigma_U(real)", "Sigma_P(real)", "U(flat)", "Sigma_U(flat)", "Sigma_P(flat)"};
  return headings;
}

std::vector<std::string> ParameterListRow(const FreqRecurrence& recurrence, std::size_t i) {
  // An index past the last row throws std::out_of_range.
  const WsrResult& row = recurrence.settings.rows.at(i);
  // The label comes from the multipliers, so it is blank when they were taken from the result row
  // alone.
  const PredWsEntry m =
      i < recurrence.multipliers.size() ? recurrence.multipliers[i] : MultipliersOf(row);
  const auto& real = Component(row, 0);
  const auto& flat = Component(row, 1);
  std::vector<std::string> texts = {m.CaseName};
  for (double v : {real.U_hat, m.Theta, m.EtV, m.EtS, m.EtI, real.Sigma_U, real.Sigma_P, flat.U_hat,
                   flat.Sigma_U, flat.Sigma_P})
    texts.push_back(fmt::format("{:.4f}", v));
  return texts;
}

std::string BuildListText(const std::vector<std::vector<std::string>>& rows,
                          const std::string& lineEnd) {
  std::string out;
  const auto& headings = ParameterListHeadings();
  for (std::size_t c = 0; c < headings.size(); ++c) {
    if (c > 0) out += ',';
    out += '"' + headings[c] + '"';
  }
  out += lineEnd;
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      // Each value brings its own leading comma, so no line ends in one.
      if (c == 0)
        out += '"' + row[c] + '"';
      else
        out += ',' + row[c];
    }
    out += lineEnd;
  }
  return out;
}

}  // namespace tg::views
