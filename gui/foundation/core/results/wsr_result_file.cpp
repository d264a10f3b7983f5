/*
 * Converts between the recurrence wind speed table on disk and RecurrenceSettings, and builds such
 * a table from the annual-maximum summaries when there are no uncertainty figures. The reader
 * takes "!" lines as key = value entries and other lines as rows addressed by position, and hands
 * its local copy over only once the header, the row count and the final line end have been
 * checked. The writer formats the whole text in memory and takes site_num from the number of rows,
 * the equality the reader tests.
 */
#include "gui/foundation/core/results/wsr_result_file.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include <fmt/format.h>

#include "common/free_format.h"
#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/model/case_checks.h"

namespace tg::gui {
namespace {

// The engine's column line.
constexpr const char* kColumnLine =
    "!       no,          R,               Y,         Theta_d,         Gamma_P"
    ",            U_R^,             U_R,        N_R,       Sigma_N_R,       Sigma_U_R,       "
    "Sigma_P_R,         Sigma_R"
    ",            U_F^,             U_F,        N_F,       Sigma_N_F,       Sigma_U_F,       "
    "Sigma_P_F,         Sigma_F";

// The wind-speed columns of a component (0 real terrain, 1 flat), by their
// names on the engine's column line.
constexpr const char* kSpeedColumns[2][2] = {{"U_R^", "U_R"}, {"U_F^", "U_F"}};

// Why a recurrence period cannot be one, or empty: 1 < R <= the longest
// simulation (R = 1 has no Gumbel quantile).
std::string RecurrencePeriodRefusal(int32_t R) {
  if (kRecurrencePeriodLimits.Holds(R)) return {};
  return fmt::format("recurrence period {} years (above 1 to {} needed)", R, kMaxSimulationLength);
}

// SplitValueList drops empty pieces, so a row with a blank cell comes out short and fails the
// width test.
std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  SplitValueList(parts, text, separator);
  return parts;
}

}  // namespace

bool ReadWsrResult(const std::string& path, RecurrenceSettings& settings, ErrorSlot error) {
  std::string bytes;
  if (!tg::read_file_bytes(path, bytes)) return FailOpen(error, path);
  LineReader reader;
  // The decoded text goes to the reader while bytes stays as read, since the tests for an empty
  // file and a final line end look at the raw content.
  reader.set_text(tg::is_valid_utf8(bytes) ? bytes : tg::decode_text(bytes), path);
  const std::size_t last = std::max<std::size_t>(reader.lines().size(), 1);
  const auto fail = [&](std::string_view why, std::size_t line) {
    return Fail(error, tg::kErrorRead, fmt::format("{}: {}", path, why),
                static_cast<int64_t>(line));
  };
  RecurrenceSettings read;
  // A table with site_num = 0 and no rows is accepted, so a missing site_num needs a state of its
  // own.
  std::optional<int32_t> siteCount;
  bool period = false, f = false, y = false;
  std::size_t number = 0;
  std::string line;
  // A whole number or a finite one, and nothing else.
  const auto whole = [](const std::string& t, int32_t& v) {
    const std::optional<int32_t> x = ParseWholeInt(t);
    if (x) v = *x;
    return x.has_value();
  };
  const auto real = [](const std::string& t, double& v) {
    const std::optional<double> x = ParseFiniteReal(t);
    if (x) v = *x;
    return x.has_value();
  };
  while (reader.next(line)) {
    ++number;
    line = trim(line);
    if (line.empty()) continue;
    if (line.front() == '!') {
      const std::vector<std::string> kv = Split(std::string_view(line).substr(1), "=");
      // A required key with nothing after its "=" also gives a single piece and is passed over;
      // unless another line supplies it, the header check after the loop refuses the file.
      if (kv.size() < 2) continue;  // the title and the column line
      // Stays true for keys not named below, so the TDB_Period line is accepted and ignored. A
      // repeated key overwrites the earlier value.
      bool ok = true;
      if (iequals(kv[0], "Recurrence_period"))
        ok = period = whole(kv[1], read.Recurrence_period);
      else if (iequals(kv[0], "F"))
        ok = f = real(kv[1], read.F);
      else if (iequals(kv[0], "Y"))
        ok = y = real(kv[1], read.Y);
      else if (iequals(kv[0], "site_num"))
        ok = whole(kv[1], siteCount.emplace()) && *siteCount >= 0;
      if (!ok)
        return fail(fmt::format("{} = {} is not a number", trim(kv[0]), trim(kv[1])), number);
      if (iequals(kv[0], "Recurrence_period")) {
        const std::string why = RecurrencePeriodRefusal(read.Recurrence_period);
        if (!why.empty()) return fail("Recurrence_period: " + why, number);
      }
      continue;
    }
    const std::vector<std::string> fields = Split(line, ",");
    WsrResult row;
    const std::size_t width = 5 + 7 * row.components.size();
    if (fields.size() != width)
      return fail(fmt::format("a row of {} values where the layout takes {}", fields.size(), width),
                  number);
    // The first field, the row number, counts towards the width but is not parsed; rows keep their
    // order in the file.
    bool ok = whole(fields[1], row.R) && real(fields[2], row.Y) && real(fields[3], row.Theta_d) &&
              real(fields[4], row.Gamma_P);
    for (std::size_t c = 0; c < row.components.size() && ok; ++c) {
      WsrComponent& x = row.components[c];
      // Component 0 takes fields 5 to 11 and component 1 fields 12 to 18.
      const std::size_t base = 5 + 7 * c;
      ok = real(fields[base], x.U_hat) && real(fields[base + 1], x.U) &&
           whole(fields[base + 2], x.N) && real(fields[base + 3], x.Sigma_N) &&
           real(fields[base + 4], x.Sigma_U) && real(fields[base + 5], x.Sigma_P) &&
           real(fields[base + 6], x.Sigma_T);
    }
    if (!ok) return fail("a value that is not a number", number);
    if (const std::string why = RecurrencePeriodRefusal(row.R); !why.empty())
      return fail("R: " + why, number);
    // A speed of exactly 0 passes, which is why the division below has its own guard.
    for (std::size_t c = 0; c < row.components.size(); ++c) {
      const WsrComponent& x = row.components[c];
      for (const auto& [value, column] :
           {std::pair{x.U_hat, kSpeedColumns[c][0]}, std::pair{x.U, kSpeedColumns[c][1]}})
        if (value < 0.0)
          return fail(fmt::format("{} = {} is not a wind speed of at least 0 m/s", column, value),
                      number);
    }
    row.U_hat_real = row.components[0].U_hat;
    row.U_hat_flat = row.components[1].U_hat;
    // Speeds of 42 real and 40 flat give EtV0 = 1.05 and the same EtV; 36 and 40 give EtV0 = 0.9,
    // and EtV is raised to 1.0.
    if (row.U_hat_flat != 0.0) row.EtV0 = row.U_hat_real / row.U_hat_flat;
    row.EtV = std::max(row.EtV0, 1.0);
    read.rows.push_back(std::move(row));
  }
  if (number == 0 || bytes.find_first_not_of(" \t\r\n") == std::string::npos)
    return fail("the file is empty", last);
  // A number cut from 45.1234567 to 45.1 still parses, so the missing line end is what reveals it.
  // The emptiness test has to come first because back() is undefined on an empty string.
  if (bytes.back() != '\n') return fail("the last line has no line end: the file is cut", last);
  if (!period || !f || !y || !siteCount)
    return fail("the header lacks Recurrence_period, F, Y or site_num", last);
  // Catches a file that stops exactly between two rows, which still ends in a line end.
  if (static_cast<std::size_t>(*siteCount) != read.rows.size())
    return fail(
        fmt::format("site_num = {} but the file holds {} rows", *siteCount, read.rows.size()),
        last);
  // Replaces the whole of settings: PeriodBeginning, PeriodEnd, is_Consider_SigmaP and the row
  // labels are not read from the file and come out at their defaults.
  settings = std::move(read);
  return true;
}

bool WriteWsrUncertaintyTable(const std::string& path, const RecurrenceSettings& settings) {
  std::string out = "! The uncertainty of recurrence wind speed obtained by MCS method\n";
  auto o = std::back_inserter(out);
  // Both ends count, so 1991 to 2020 is written as 30.
  fmt::format_to(o, "! TDB_Period = {}\n", settings.PeriodEnd - settings.PeriodBeginning + 1);
  fmt::format_to(o, "! Recurrence_period = {}\n", settings.Recurrence_period);
  fmt::format_to(o, "! F = {:15.7f}\n! Y = {:15.7f}\n", settings.F, settings.Y);
  fmt::format_to(o, "! site_num = {}\n{}\n", settings.rows.size(), kColumnLine);
  for (std::size_t k = 0; k < settings.rows.size(); ++k) {
    const WsrResult& r = settings.rows[k];
    fmt::format_to(o, "{:10d}, {:10d}, {:15.7f}, {:15.7f}, {:15.7f}", k + 1, r.R, r.Y, r.Theta_d,
                   r.Gamma_P);
    // ReadWsrResult picks these fields up by position, so a change of order or number must also be
    // made there and in kColumnLine. EtV and EtV0 have no column; the reader derives them from the
    // two U_hat values.
    for (const WsrComponent& c : r.components)
      fmt::format_to(o, ", {:15.7f}, {:15.7f}, {:10d}, {:15.7f}, {:15.7f}, {:15.7f}, {:15.7f}",
                     c.U_hat, c.U, c.N, c.Sigma_N, c.Sigma_U, c.Sigma_P, c.Sigma_T);
    out += '\n';
  }
  return WriteWholeFile(path, out);
}

RecurrenceSettings WsrTableWithoutUncertainty(const CaseData& c,
                                              const std::vector<YmaxSummary>& summaries,
                                              const std::vector<YmaxResult>& results) {
  RecurrenceSettings table;
  table.Recurrence_period = c.Recurrence_period;
  table.PeriodBeginning = c.db_period_begin;
  table.PeriodEnd = c.db_period_end;
  table.is_Consider_SigmaP = c.is_Consider_SigmaP;
  for (std::size_t i = 0; i < summaries.size(); ++i) {
    const YmaxSummary& s = summaries[i];
    const YmaxResult block = i < results.size() ? results[i] : YmaxResult();
    // YmaxParametersText leaves Data_index_0 unfilled when it finds no recurrence quantile, and
    // front() on an empty vector is undefined.
    const YmaxQuantile dataIndex = s.Data_index_0.empty() ? YmaxQuantile() : s.Data_index_0.front();
    WsrResult row;
    row.label = s.SiteName;
    WsrComponent& real = row.components[0];
    real.N = s.N_real;
    real.Sigma_N = s.Sigma_N_real;
    // RowEntry takes u_real from conymxAve and u_flat from ymxAve, both at the same row.
    real.U = real.U_hat = dataIndex.u_real;
    WsrComponent& flat = row.components[1];
    flat.N = s.N_flat;
    flat.Sigma_N = s.Sigma_N_flat;
    flat.U = flat.U_hat = dataIndex.u_flat;
    row.R = c.Recurrence_period;
    // The column is headed Y, the reduced variate, like the header line Y.
    row.Y = block.RecurrenceY;
    row.Theta_d = block.Theta_d;
    row.Gamma_P = 0.0;
    // Copied rather than recomputed: ComputeQuantile divides the same two speeds that RowEntry
    // stores for Data_index_0, so the ratio the reader later derives from the file agrees up to
    // rounding.
    row.EtV = block.EtV;
    row.EtV0 = block.EtV0;
    row.U_hat_real = real.U_hat;
    row.U_hat_flat = flat.U_hat;
    table.rows.push_back(row);
  }
  // F = 1 - 1/R and Y = -ln(-ln F) depend on R alone, so sites summarized with one recurrence
  // period share them and the first can stand for the table; R = 50 gives F = 0.98 and Y of about
  // 3.902.
  if (!results.empty()) {
    table.F = results.front().RecurrenceF;
    table.Y = results.front().RecurrenceY;
  }
  return table;
}

}  // namespace tg::gui
