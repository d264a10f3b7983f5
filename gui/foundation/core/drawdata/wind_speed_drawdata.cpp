#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"

#include <array>
#include <cmath>

#include <fmt/format.h>

#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/project/design_site_list.h"

namespace tg::gui {
namespace {

constexpr const char* kPredWsGroup = "PredWS_Parameter";

// The reals of a PredWS entry in the order they are written.
struct RealKey {
  const char* key;
  double PredWsEntry::*field;
};
constexpr std::array<RealKey, 11> kPredWsReals = {{
    {"EtV", &PredWsEntry::EtV},
    {"EtV_d", &PredWsEntry::EtV_d},
    {"EtS", &PredWsEntry::EtS},
    {"EtI", &PredWsEntry::EtI},
    {"EtV0", &PredWsEntry::EtV0},
    {"EtI0", &PredWsEntry::EtI0},
    {"Theta", &PredWsEntry::Theta},
    {"F", &PredWsEntry::F},
    {"Y", &PredWsEntry::Y},
    {"u_real", &PredWsEntry::u_real},
    {"u_flat", &PredWsEntry::u_flat},
}};

PredWsEntry EntryOf(const YmaxResult& r) {
  PredWsEntry e;
  e.YearIndex = r.YearIndex;
  e.CaseName = r.CaseName;
  e.EtV = r.EtV;
  e.EtV0 = r.EtV0;
  e.EtV_d = r.EtV_d;
  e.EtS = r.EtS;
  e.EtI = r.EtI;
  e.EtI0 = r.EtI0;
  e.Theta = r.Theta_d;
  e.F = r.RecurrenceF;
  e.Y = r.RecurrenceY;
  e.u_real = r.u_real;
  e.u_flat = r.u_flat;
  return e;
}

std::string SiteKey(std::size_t i, const char* key) { return fmt::format("site({}).{}", i, key); }

}  // namespace

std::vector<SimuPeriodPoint> StandardSimuPeriods() {
  constexpr std::array<std::pair<int32_t, double>, 10> kPeriods = {{{2, 0.5},
                                                                    {5, 0.8},
                                                                    {10, 0.9},
                                                                    {20, 0.95},
                                                                    {50, 0.98},
                                                                    {100, 0.99},
                                                                    {200, 0.995},
                                                                    {500, 0.998},
                                                                    {1000, 0.999},
                                                                    {2000, 0.9995}}};
  std::vector<SimuPeriodPoint> points;
  for (const auto& [year, f] : kPeriods) points.push_back({year, f, -std::log(-std::log(f))});
  return points;
}

bool WriteAnnualMaxDrawData(const std::string& path, const std::vector<AnnualMaxPoint>& points) {
  std::string out = "#YYYYMM, Grad, Grad(dir), Surf, Surf(dir), Surf(N), F, Y\n";
  for (const AnnualMaxPoint& p : points)
    out += fmt::format("{}, {:.5f}, {:.5f}, {:.5f}, {:.5f}, {:.5f}, {:.5f}, {:.5f}\n", p.YYYYMM,
                       DrawDataValue(p.Grad), DrawDataValue(p.GradDir), DrawDataValue(p.Surf),
                       DrawDataValue(p.SurfDir), DrawDataValue(p.SurfN), DrawDataValue(p.F),
                       DrawDataValue(p.Y));
  return WriteWholeFile(path, out);
}

bool ReadAnnualMaxDrawData(const std::string& path, std::vector<AnnualMaxPoint>& points) {
  return ReadDrawDataTable(path, [&](int, const DrawDataRow& row) {
    AnnualMaxPoint p;
    p.YYYYMM = row.Int(0);
    p.Grad = row.Real(1);
    p.GradDir = row.Real(2);
    p.Surf = row.Real(3);
    p.SurfDir = row.Real(4);
    p.SurfN = row.Real(5);
    p.F = row.Real(6);
    p.Y = row.Real(7);
    points.push_back(p);
  });
}

bool WriteSimuPeriodDrawData(const std::string& path, const std::vector<SimuPeriodPoint>& points) {
  std::string out = "#Year(Serial), F, Y\n";
  for (const SimuPeriodPoint& p : points)
    out += fmt::format("{}, {:f}, {:f}\n", p.Year, DrawDataValue(p.F), DrawDataValue(p.Y));
  return WriteWholeFile(path, out);
}

bool ReadSimuPeriodDrawData(const std::string& path, std::vector<SimuPeriodPoint>& points) {
  return ReadDrawDataTable(path, [&](int, const DrawDataRow& row) {
    points.push_back({row.Int(0), row.Real(1), row.Real(2)});
  });
}

bool WritePredWsDrawData(const std::string& path, const std::vector<YmaxResult>& sites) {
  if (sites.size() > static_cast<std::size_t>(kMaxDesignSites)) return false;
  std::string out;
  WriteNamelistGroup(out, kPredWsGroup);
  WriteNamelistString(out, "SiteNum", fmt::format("{}", sites.size()), {}, true);
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const PredWsEntry e = EntryOf(sites[i]);
    WriteNamelistCommentLine(out, "");
    WriteNamelistString(out, SiteKey(i + 1, "YearIndex"), fmt::format("{}", e.YearIndex),
                        "Zero origin.", true);
    WriteNamelistString(out, SiteKey(i + 1, "CaseName"), e.CaseName, {}, true);
    for (const RealKey& k : kPredWsReals)
      WriteNamelistString(out, SiteKey(i + 1, k.key),
                          FormatReal(8, false, DrawDataValue(e.*k.field)), {}, true);
  }
  out += "/";
  return WriteWholeFile(path, out);
}

bool ReadPredWsDrawData(const std::string& path, std::vector<PredWsEntry>& entries,
                        ErrorSlot error) {
  NamelistFile file;
  if (!file.Open(path)) return FailOpen(error, path);
  const std::string count = ReadNamelistValue(file, kPredWsGroup, "SiteNum");
  if (count.empty()) return true;
  const int32_t n = ParseLeadingInt(count).value_or(0);
  if (n < 0 || n > kMaxDesignSites)
    return Fail(error, tg::kErrorRead,
                fmt::format("{}: SiteNum = {} outside 0..{}", path, count, kMaxDesignSites));
  entries.assign(static_cast<std::size_t>(n), PredWsEntry());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    PredWsEntry& e = entries[i];
    auto value = [&](const char* key) {
      return ReadNamelistValue(file, kPredWsGroup, SiteKey(i + 1, key));
    };
    if (const std::string v = value("YearIndex"); !v.empty())
      e.YearIndex = ParseLeadingInt(v).value_or(0);
    if (std::string v = value("CaseName"); !v.empty()) {
      // A name holding a comma comes back in its quotes.
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      e.CaseName = v;
    }
    for (const RealKey& k : kPredWsReals)
      if (const std::string v = value(k.key); !v.empty())
        e.*k.field = ParseLeadingReal(v).value_or(0.0);
  }
  return true;
}

}  // namespace tg::gui
