// A project with one typhoon case "Topo" in a temporary folder, for the
// tests of the multiplier table, the composition page and the class list:
// its design sites, the multipliers of DrawData_PredWS.dat and class files in
// TSB_WCD's layout, written by hand.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/drawdata/drawdata_files.h"
#include "gui/foundation/core/drawdata/wind_speed_drawdata.h"
#include "gui/foundation/core/model/case_model.h"

namespace tg::views::test {

inline constexpr const char* kTopoCase = "Topo";

// Site i (from 0) gets EtV 1 + i/1000, EtV_d 1.1 + i, EtS 1.2 + i, EtI 1.3 + i
// and Theta 10 i, so that every printed value names its site.
inline tg::gui::YmaxResult MultiplierSite(const std::string& name, int i) {
  tg::gui::YmaxResult r;
  r.CaseName = name;
  r.EtV = 1.0 + i / 1000.0;
  r.EtV_d = 1.1 + i;
  r.EtS = 1.2 + i;
  r.EtI = 1.3 + i;
  r.Theta_d = 10.0 * i;
  return r;
}

// The project at `root` (ending in '/') with the case "Topo" and one design
// site per name; writes DrawData_PredWS.dat for those sites when
// `withDrawData` is set.
inline tg::gui::ProjectData WriteTopoProject(const std::string& root,
                                             const std::vector<std::string>& sites,
                                             bool withDrawData = true) {
  tg::gui::ProjectData project;
  project.Folder = root;
  project.FileName = "Topo.tgp";
  tg::gui::CaseData c;
  c.CaseName = kTopoCase;
  for (const std::string& name : sites) {
    tg::gui::DesignSite s;
    s.SiteName = name;
    c.Sites.push_back(s);
  }
  project.TyphoonCases.push_back(c);
  const std::string folder = root + "Project/EtV/" + kTopoCase + "/";
  std::filesystem::create_directories(folder + "Result_Part3");
  if (withDrawData) {
    std::vector<tg::gui::YmaxResult> results;
    for (std::size_t i = 0; i < sites.size(); ++i)
      results.push_back(MultiplierSite(sites[i], static_cast<int>(i)));
    tg::gui::WritePredWsDrawData(folder + tg::gui::kDrawDataPredWs, results);
  }
  return project;
}

inline std::string TopoCaseFolder(const std::string& root) {
  return root + "Project/EtV/" + kTopoCase + "/";
}

// A class file of a simulated series (kind 1) in TSB_WCD's layout: `classes`
// classes of width 1.0 whose class k (from 0) holds k + 1 records, then the
// total line unless `withTotal` is false.
inline std::string SimulatedClassFile(int classes, bool withTotal = true) {
  std::string text = fmt::format(
      "&class_parameter\n"
      "wsc_kind =            1 ! 1:simu, 2:tc/ec\n"
      "simu_year =        10000\n"
      "simu_minute =              5256000000\n"
      "tc_minute =                     100\n"
      "tc_ratio =       0.0000019 ! (%)\n"
      "\n"
      "class_num = {:12d}\n"
      "class_width =    1.00\n"
      "/\n"
      "\n"
      "! class, tcnum, tc\n"
      "&DATA\n",
      classes - 1);  // the engine writes class_num + 1 class rows
  long long total = 0;
  for (int k = 0; k < classes; ++k) {
    total += k + 1;
    text += fmt::format("{:7.2f}, {:12d}, {:15.7f}\n", double(k), k + 1, 0.5 * (k + 1));
  }
  if (withTotal) text += fmt::format("total  , {:12d}, {:15.7f}\n", total, 100.0);
  return text + "/\n";
}

// A class file of observations (kind 2): two classes with a fourth column.
inline std::string ObservedClassFile() {
  return "&class_parameter\n"
         "wsc_kind =            2 ! 1:simu, 2:tc/ec\n"
         "observation_year =           20\n"
         "tc_num =                    30\n"
         "ec_num =                    70\n"
         "tc_ratio =      30.0000000 ! (%)\n"
         "\n"
         "class_num =            1\n"
         "class_width =    2.50\n"
         "/\n"
         "\n"
         "! class, tcnum, tc, ec\n"
         "&DATA\n"
         "   0.00,           12,      40.0000000,      10.0000000\n"
         "   2.50,           18,      60.0000000,      90.0000000\n"
         "total  ,           30,     100.0000000,     100.0000000\n"
         "/\n";
}

}  // namespace tg::views::test
