#include "gui/foundation/core/results/wsr_result_file.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"

namespace tg::gui {
namespace {

// The engine's column line.
constexpr const char* kColumnLine =
    "!       no,          R,               Y,         Theta_d,         Gamma_P"
    ",            U_R^,             U_R,        N_R,       Sigma_N_R,       Sigma_U_R,       "
    "Sigma_P_R,         Sigma_R"
    ",            U_F^,             U_F,        N_F,       Sigma_N_F,       Sigma_U_F,       "
    "Sigma_P_F,         Sigma_F";

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  SplitValueList(parts, text, separator);
  return parts;
}

// Field i of a row as a number; `value` unchanged when it is missing or no
// number.
void Take(const std::vector<std::string>& f, std::size_t i, double& value) {
  if (i < f.size())
    if (const std::optional<double> v = ParseLeadingReal(f[i])) value = *v;
}
void Take(const std::vector<std::string>& f, std::size_t i, int32_t& value) {
  if (i < f.size())
    if (const std::optional<int> v = ParseLeadingInt(f[i])) value = *v;
}

// The trimmed, non-empty lines of a file; false when it cannot be opened.
bool ReadLines(const std::string& path, std::vector<std::string>& lines) {
  LineReader reader;
  if (!reader.open(path)) return false;
  std::string line;
  while (reader.next(line)) {
    line = trim(line);
    if (!line.empty()) lines.push_back(line);
  }
  return true;
}

}  // namespace

bool IsPlainResultFile(const std::string& path) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return false;
  return std::none_of(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.front() == '#'; });
}

bool ReadWsrResult(const std::string& path, RecurrenceSettings& settings) {
  settings = RecurrenceSettings();
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return false;
  for (const std::string& line : lines) {
    if (line.front() == '!') {
      const std::vector<std::string> kv = Split(std::string_view(line).substr(1), "=");
      if (kv.size() < 2) continue;
      if (iequals(kv[0], "Recurrence_period"))
        Take(kv, 1, settings.Recurrence_period);
      else if (iequals(kv[0], "F"))
        Take(kv, 1, settings.F);
      else if (iequals(kv[0], "Y"))
        Take(kv, 1, settings.Y);
      continue;
    }
    const std::vector<std::string> f = Split(line, ",");
    WsrResult row;
    Take(f, 1, row.R);
    Take(f, 2, row.Y);
    Take(f, 3, row.Theta_d);
    Take(f, 4, row.Gamma_P);
    for (std::size_t c = 0; c < row.components.size(); ++c) {
      WsrComponent& x = row.components[c];
      const std::size_t base = 5 + 7 * c;
      Take(f, base, x.U_hat);
      Take(f, base + 1, x.U);
      Take(f, base + 2, x.N);
      Take(f, base + 3, x.Sigma_N);
      Take(f, base + 4, x.Sigma_U);
      Take(f, base + 5, x.Sigma_P);
      Take(f, base + 6, x.Sigma_T);
    }
    row.U_hat_real = row.components[0].U_hat;
    row.U_hat_flat = row.components[1].U_hat;
    if (row.U_hat_flat != 0.0) row.EtV0 = row.U_hat_real / row.U_hat_flat;
    row.EtV = std::max(row.EtV0, 1.0);
    settings.rows.push_back(std::move(row));
  }
  return true;
}

bool ReadRecurrenceList(const std::string& path, RecurrenceList& list) {
  list = RecurrenceList();
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return false;
  bool columnLineSeen = false;
  for (const std::string& line : lines) {
    if (line.front() == '#') {
      const std::vector<std::string> kv = Split(std::string_view(line).substr(1), "=");
      if (kv.size() < 2) continue;
      if (iequals(kv[0], "Year"))
        Take(kv, 1, list.Year);
      else if (iequals(kv[0], "Recurrence_period"))
        Take(kv, 1, list.Recurrence_period);
      else if (iequals(kv[0], "F"))
        Take(kv, 1, list.F);
      else if (iequals(kv[0], "Y"))
        Take(kv, 1, list.Y);
      continue;
    }
    if (!columnLineSeen) {
      columnLineSeen = true;
      continue;
    }
    const std::vector<std::string> f = Split(line, ",");
    RecurrenceEntry entry;
    for (std::size_t q = 0; q < entry.quantiles.size(); ++q) {
      YmaxQuantile& x = entry.quantiles[q];
      const std::size_t base = 1 + 7 * q;
      Take(f, base, x.index);
      Take(f, base + 1, x.F);
      Take(f, base + 2, x.spare);
      Take(f, base + 3, x.EtV);
      Take(f, base + 4, x.EtV0);
      Take(f, base + 5, x.u_flat);
      Take(f, base + 6, x.theta_flat);
    }
    list.entries.push_back(std::move(entry));
  }
  return true;
}

bool WriteWsrUncertaintyTable(const std::string& path, const RecurrenceSettings& settings) {
  std::string out = "! The uncertainty of recurrence wind speed obtained by MCS method\n";
  auto o = std::back_inserter(out);
  fmt::format_to(o, "! TDB_Period = {}\n", settings.PeriodEnd - settings.PeriodBeginning + 1);
  fmt::format_to(o, "! Recurrence_period = {}\n", settings.Recurrence_period);
  fmt::format_to(o, "! F = {:15.7f}\n! Y = {:15.7f}\n", settings.F, settings.Y);
  fmt::format_to(o, "! site_num = {}\n{}\n", settings.rows.size(), kColumnLine);
  for (std::size_t k = 0; k < settings.rows.size(); ++k) {
    const WsrResult& r = settings.rows[k];
    fmt::format_to(o, "{:10d}, {:10d}, {:15.7f}, {:15.7f}, {:15.7f}", k + 1, r.R, r.Y, r.Theta_d,
                   r.Gamma_P);
    for (const WsrComponent& c : r.components)
      fmt::format_to(o, ", {:15.7f}, {:15.7f}, {:10d}, {:15.7f}, {:15.7f}, {:15.7f}, {:15.7f}",
                     c.U_hat, c.U, c.N, c.Sigma_N, c.Sigma_U, c.Sigma_P, c.Sigma_T);
    out += '\n';
  }
  return WriteWholeFile(path, out);
}

}  // namespace tg::gui
