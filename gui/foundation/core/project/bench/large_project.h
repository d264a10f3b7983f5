// The large project the project benchmarks open and convert: one typhoon
// case "Large" of many design sites, written by the project's own writers.
// Header only, shared by the benchmarks of the project files and of tgcase.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "gui/foundation/core/chain/chain_control_files.h"
#include "gui/foundation/core/project/case_file.h"
#include "gui/foundation/core/project/design_site_list.h"
#include "gui/foundation/core/project/project_file.h"

namespace tg::gui::bench {

// Writes into `folder` (ending in '/') the project file "bench.tgp", the case
// folder "Project/EtV/Large/" with its design-site list and Gale5.tvi and,
// with `caseFile`, its case file. Each site names its roughness, ratio and
// result files in the case folder (not written). `years` > 0 sets the
// simulation length L. Returns the project file; throws when a writer fails.
inline std::string WriteLargeProject(const std::string& folder, int sites, int years,
                                     bool caseFile) {
  ProjectData p;
  p.Folder = folder;
  p.Title = "bench";
  CaseData c;
  c.CaseName = "Large";
  c.Z0 = 0.05;
  if (years > 0) c.L = years;
  const std::string caseFolder = folder + "Project/EtV/Large/";
  std::filesystem::create_directories(caseFolder);
  c.DesignSite_list_file = caseFolder + "DesignSites.txt";
  for (int i = 1; i <= sites; ++i) {
    DesignSite s;
    s.SiteName = fmt::format("Site{:04d}", i);
    s.Latitude = 35.0 + i * 1e-3;
    s.Longitude = 139.0 + i * 1e-3;
    s.Height = 10.0 + i % 7;
    s.roughness_file = caseFolder + s.SiteName + "_roughness.txt";
    s.ratio_file_type = 0;
    s.ratio_file = caseFolder + s.SiteName + "_ratio.txt";
    s.output_file = caseFolder + s.SiteName + "_result.txt";
    c.Sites.push_back(s);
  }
  p.TyphoonCases.push_back(c);
  const std::string path = folder + "bench.tgp";
  if (!SaveProject(p, path, ProjectSettings()) ||
      !WriteDesignSiteList(c.DesignSite_list_file, c) ||
      (caseFile && !WriteCaseFile(caseFolder + kCaseFileName, c, 0)) ||
      !WriteGale5Control(caseFolder + kGale5ControlName, p, c))
    throw std::runtime_error("cannot write the benchmark project");
  return path;
}

}  // namespace tg::gui::bench
