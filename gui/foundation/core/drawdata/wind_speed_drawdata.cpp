/*
 * Saves and loads the data behind the wind-speed graphs and supplies the fixed return periods for
 * their axes. Annual maxima and return periods are plain tables read by column position, while the
 * site predictions form a namelist group read by key. For the predictions, EntryOf first reduces
 * each result to the stored fields; the writer and the reader then walk the same kPredWsReals
 * table and build their keys with SiteKey, which keeps both sides in step. Every reader works on a
 * local list and moves it to the caller once nothing was refused.
 */
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"

#include <array>
#include <cmath>
#include <utility>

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
  // A pointer to member, so that one loop can reach each field through e.*k.field, both to write
  // it and to read it.
  double PredWsEntry::*field;
};
// The order here sets the order in the file only, since the reader looks values up by key. A key
// added here becomes required on reading, so a file written without it is refused.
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

// Copies field by field. A new member of PredWsEntry has to be added here as well, or the file
// gets its default instead of the result's value.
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

// The index is the number shown in the file, which starts at 1: SiteKey(1, "EtV") gives
// site(1).EtV.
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
  // Both logarithms need F strictly between 0 and 1, which holds for every entry above. For the
  // 2-year period, F = 0.5 gives -ln(0.693147), about 0.3665; for 100 years, F = 0.99 gives about
  // 4.600.
  for (const auto& [year, f] : kPeriods) points.push_back({year, f, -std::log(-std::log(f))});
  return points;
}

bool WriteAnnualMaxDrawData(const std::string& path, const std::vector<AnnualMaxPoint>& points,
                            FileWriteGroup* group) {
  std::string out = "#YYYYMM, Grad, Grad(dir), Surf, Surf(dir), Surf(N), F, Y\n";
  for (const AnnualMaxPoint& p : points)
    out += fmt::format("{}, {:.5f}, {:.5f}, {:.5f}, {:.5f}, {:.5f}, {:.5f}, {:.5f}\n", p.YYYYMM,
                       DrawDataValue(p.Grad), DrawDataValue(p.GradDir), DrawDataValue(p.Surf),
                       DrawDataValue(p.SurfDir), DrawDataValue(p.SurfN), DrawDataValue(p.F),
                       DrawDataValue(p.Y));
  return WriteFileTo(group, path, out);
}

bool ReadAnnualMaxDrawData(const std::string& path, std::vector<AnnualMaxPoint>& points,
                           ErrorSlot error) {
  static constexpr DrawDataSection kSections[] = {{8, 8, {}}};
  // The new points are added to a copy, so the caller's list keeps its old contents if any row is
  // refused.
  std::vector<AnnualMaxPoint> read = points;
  if (!ReadDrawDataTable(
          path, kSections,
          [&](int, const DrawDataRow& row) {
            AnnualMaxPoint p;
            // The columns follow the order of WriteAnnualMaxDrawData. The date is read as an
            // integer, the seven others as reals.
            p.YYYYMM = row.Int(0);
            p.Grad = row.Real(1);
            p.GradDir = row.Real(2);
            p.Surf = row.Real(3);
            p.SurfDir = row.Real(4);
            p.SurfN = row.Real(5);
            p.F = row.Real(6);
            p.Y = row.Real(7);
            read.push_back(p);
          },
          error))
    return false;
  points = std::move(read);
  return true;
}

bool WriteSimuPeriodDrawData(const std::string& path, const std::vector<SimuPeriodPoint>& points,
                             FileWriteGroup* group) {
  std::string out = "#Year(Serial), F, Y\n";
  // Six decimals are kept, so a Y read back can differ from the computed one in the digits after
  // that.
  for (const SimuPeriodPoint& p : points)
    out += fmt::format("{}, {:f}, {:f}\n", p.Year, DrawDataValue(p.F), DrawDataValue(p.Y));
  return WriteFileTo(group, path, out);
}

bool ReadSimuPeriodDrawData(const std::string& path, std::vector<SimuPeriodPoint>& points,
                            ErrorSlot error) {
  static constexpr DrawDataSection kSections[] = {{3, 3, {}}};
  std::vector<SimuPeriodPoint> read = points;
  if (!ReadDrawDataTable(
          path, kSections,
          [&](int, const DrawDataRow& row) {
            // Y is taken from the file as it stands and is not computed again from F.
            read.push_back({row.Int(0), row.Real(1), row.Real(2)});
          },
          error))
    return false;
  points = std::move(read);
  return true;
}

bool WritePredWsDrawData(const std::string& path, const std::vector<YmaxResult>& sites,
                         FileWriteGroup* group) {
  // The same limit that ReadPredWsDrawData puts on SiteNum, tested before any text is built. A
  // list of exactly kMaxDesignSites still passes.
  if (sites.size() > static_cast<std::size_t>(kMaxDesignSites)) return false;
  std::string out;
  WriteNamelistGroup(out, kPredWsGroup);
  WriteNamelistString(out, "SiteNum", fmt::format("{}", sites.size()), {}, true);
  // The list counts from 0 and the keys from 1, so sites[0] becomes site(1). The YearIndex value
  // is written unshifted, as its comment in the file tells.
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
  return WriteFileTo(group, path, out);
}

bool ReadPredWsDrawData(const std::string& path, std::vector<PredWsEntry>& entries,
                        ErrorSlot error) {
  CheckedNamelist file;
  if (!file.Open(path) || !file.RequireGroup(kPredWsGroup)) return file.Result(error);
  int32_t n = 0;
  file.Int(kPredWsGroup, "SiteNum", n, Between(0, kMaxDesignSites), Need::Required);
  // The count has to be settled before it sizes the list. Past this point n is not negative, so
  // the cast below cannot turn it into a huge size.
  if (!file.Ok()) return file.Result(error);
  std::vector<PredWsEntry> read(static_cast<std::size_t>(n));
  // Stops after the first site with an error, though the remaining entries of that site are still
  // tried.
  for (std::size_t i = 0; i < read.size() && file.Ok(); ++i) {
    PredWsEntry& e = read[i];
    // The index counts from 0, which is why the upper bound is one less than the table's length.
    file.Int(kPredWsGroup, SiteKey(i + 1, "YearIndex"), e.YearIndex,
             Between(0, kMaxSimulationLength - 1), Need::Required);
    // An empty name is written as two quotes, which read as no value: the
    // key must be there, its value may be empty.
    const std::string nameKey = SiteKey(i + 1, "CaseName");
    if (!file.HasKey(kPredWsGroup, nameKey)) {
      file.Fail(fmt::format("&{} has no {}", kPredWsGroup, nameKey),
                file.LineOf(kPredWsGroup, nameKey));
      // Leaves the loop with the failure recorded, so the check for surplus sites is skipped and
      // the Ok() test below returns.
      break;
    }
    std::string name;
    file.Text(kPredWsGroup, nameKey, name);
    // A name holding a comma comes back in its quotes.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
      name = name.substr(1, name.size() - 2);
    // Exactly one enclosing pair of quotes has been removed by now. A name that is a single quote
    // character stays as it is, because the test asks for at least two characters.
    e.CaseName = name;
    for (const RealKey& k : kPredWsReals)
      file.Real(kPredWsGroup, SiteKey(i + 1, k.key), e.*k.field, kAnyValue, Need::Required);
  }
  // Sites beyond the count: the count disagrees with the file.
  const std::string beyond = SiteKey(read.size() + 1, "YearIndex");
  // With SiteNum = 3 this looks for site(4).YearIndex, and with SiteNum = 0 for site(1).YearIndex.
  if (file.Ok() && file.HasKey(kPredWsGroup, beyond))
    file.Fail(fmt::format("SiteNum = {} but the file holds {}", n, beyond),
              file.LineOf(kPredWsGroup, beyond));
  if (!file.Ok()) return file.Result(error);
  entries = std::move(read);
  return true;
}

}  // namespace tg::gui
