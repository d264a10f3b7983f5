// A generated typhoon case with the result files the Gumbel views read:
// per site <site>_result_ymxV_S.txt (ten years), GaleWsr_result.dat in the
// engine's layout, DrawData_PredWS.dat and DrawData_SimuPeriod.dat, all
// written by the project's own writers.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/kit/statistics.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/foundation/core/results/wsr_result_file.h"
#include "gui/foundation/core/results/ymax_summary.h"

namespace tg::views::test {

inline constexpr int kYears = 10;
// Recurrence period 50: F = 1 - 1/50 = 0.98, Y = -ln(-ln 0.98) = 3.90193866
// (the reduced variate of the recurrence period, as the engine writes it).
inline constexpr double kRecurrenceF = 0.98;
inline constexpr double kRecurrenceY = 3.90193866;

inline std::string SiteName(int i) { return "S" + std::to_string(i + 1); }

// Site i's annual maxima: row j has Y = -ln(-ln((j + 1) / 11)), real speed
// 20 + 3j + i and flat speed 15 + 2j + i; `realGaps` rows hold the missing
// value in the real column.
inline tg::gui::YmaxResult SiteMaxima(int i, const std::vector<int>& realGaps = {}) {
  tg::gui::YmaxResult r;
  for (int j = 0; j < kYears; ++j) {
    const double F = (j + 1) / double(kYears + 1);
    const double real = 20.0 + 3.0 * j + i, flat = 15.0 + 2.0 * j + i;
    for (auto* list : {&r.ymxg, &r.ymxgAve, &r.ymx, &r.con_ymx}) list->push_back({real, 90.0});
    r.ymxAve.push_back({flat, 90.0});
    r.conymxAve.push_back({real, 90.0});
    r.Peak.push_back(real);
    r.F.push_back(F);
    r.Y.push_back(-std::log(-std::log(F)));
  }
  for (int g : realGaps) r.conymxAve[static_cast<std::size_t>(g)].value = tg::gui::kNoDataValue;
  return r;
}

// Recurrence row of site i: U^ real 40 + i, U^ flat 30 + i.
inline tg::gui::WsrResult RecurrenceRow(int i) {
  tg::gui::WsrResult row;
  row.R = 50;
  row.Y = kRecurrenceY;
  row.Theta_d = 45.0 + i;
  for (int c = 0; c < 2; ++c) {
    auto& comp = row.components[static_cast<std::size_t>(c)];
    comp.U_hat = (c == 0 ? 40.0 : 30.0) + i;
    comp.U = comp.U_hat - 1.0;
    comp.N = 100 + i;
    comp.Sigma_N = 0.5;
    comp.Sigma_U = 1.25 + c;
    comp.Sigma_P = 0.75 + c;
  }
  return row;
}

struct GumbelCaseOptions {
  int sites = 7;
  std::vector<int> realGapsOfFirstSite;
  double firstSiteRealRaise = 0.0;  // m/s added to every real speed of the first site
  bool predWs = true;
  double predWsY = 1.0;  // the multipliers' own F and Y differ from the result's
  std::vector<int> returnPeriods = {2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000};
};

// Writes the case "Gumbel" into <folder>Project/EtV/Gumbel/ (`folder` ends
// in '/') and returns its project.
inline tg::gui::ProjectData WriteGumbelCase(const std::string& projectFolder,
                                            const GumbelCaseOptions& options = {}) {
  tg::gui::ProjectData project;
  project.Folder = projectFolder;
  project.FileName = "P.tgp";
  tg::gui::CaseData c;
  c.CaseName = "Gumbel";
  c.L = kYears;
  c.Recurrence_period = 50;
  const std::string folder = projectFolder + "Project/EtV/Gumbel/";
  std::filesystem::create_directories(folder);
  tg::gui::RecurrenceSettings wsr;
  wsr.F = kRecurrenceF;
  wsr.Y = kRecurrenceY;
  std::vector<tg::gui::YmaxResult> pred;
  for (int i = 0; i < options.sites; ++i) {
    tg::gui::DesignSite site;
    site.SiteName = SiteName(i);
    c.Sites.push_back(site);
    auto maxima = SiteMaxima(i, i == 0 ? options.realGapsOfFirstSite : std::vector<int>{});
    if (i == 0)
      for (auto& p : maxima.conymxAve)
        if (p.value != tg::gui::kNoDataValue) p.value += options.firstSiteRealRaise;
    tg::gui::WriteYmaxTable(folder + site.SiteName + "_result_ymxV_S.txt", kYears, maxima);
    wsr.rows.push_back(RecurrenceRow(i));
    tg::gui::YmaxResult p;
    p.CaseName = site.SiteName;
    p.YearIndex = 8;
    p.EtV = 1.1 + i;
    p.EtS = 2.2;
    p.EtI = 0.15;
    p.Theta_d = 67.5;
    p.RecurrenceF = 0.5;
    p.RecurrenceY = options.predWsY;
    pred.push_back(p);
  }
  tg::gui::WriteWsrUncertaintyTable(folder + tg::gui::kWsrResultName, wsr);
  if (options.predWs) tg::gui::WritePredWsDrawData(folder + "DrawData_PredWS.dat", pred);
  std::vector<tg::gui::SimuPeriodPoint> periods;
  for (int year : options.returnPeriods) {
    const double F = 1.0 - 1.0 / year;
    periods.push_back({year, F, -std::log(-std::log(F))});
  }
  tg::gui::WriteSimuPeriodDrawData(folder + "DrawData_SimuPeriod.dat", periods);
  project.TyphoonCases.push_back(c);
  return project;
}

}  // namespace tg::views::test
