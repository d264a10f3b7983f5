/*
 * Builds a throwaway project in a temporary directory and replaces the services the case code
 * calls with lambdas that record each call. The constructor writes the database information file
 * and the site list, copies the sample site files beside the list, then wires the services.
 * NewCase fills a case that points at those two files, so it can be saved without a dialog. Tests
 * read the recorded vectors to see which results were deleted, what was logged and where Gale2
 * ran.
 */
#include "gui/talvengale/cases/core/tests/case_fixture.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "gui/foundation/core/project/typhoon_db_info_file.h"

namespace tg::cases::testing {

namespace tt = tg::testing;

ProjectFixture::ProjectFixture() {
  ui.SetUnexpectedCallHandler([](const std::string& what) { ADD_FAILURE() << what; });
  project.Folder = dir / "proj/";
  project.FileName = "Test.tgp";
  std::filesystem::create_directories(dir / "db/RDSCt");
  dbInfo = project.Folder + "Library/Typhoon_DB/Test.tgdb";
  // The file lies in proj/Library/Typhoon_DB/, so three steps up reach the temporary directory
  // that holds db/.
  tt::write_file(dbInfo,
                 "&General\nTyphoon_DB_Path = '../../../db/'\nRDSCt_Path = '../../../db/RDSCt/'\n"
                 "TDBKind = 0\nPeriod_of_extract_type = 1\nPeriod_Beginning = 1971\n"
                 "Period_End = 2000\n/\n");
  const std::string lib = project.Folder + "Library/WS_Ratio/";
  siteList = lib + "List.txt";
  // The list is written before the sample files are copied: copy_file makes no directories, so lib
  // must exist by then.
  tt::write_file(siteList,
                 "&General\nZ0 = 0.05\nSiteNum = 2\n"
                 "Site(1).SiteName = 'SiteA'\nSite(1).Latitude = 35 39 30.0\n"
                 "Site(1).Longitude = 139 44 30.0\nSite(1).Height = 10.0\n"
                 "Site(1).roughness_file = './SiteA_roughness.txt'\nSite(1).ratio_file_type = 0\n"
                 "Site(1).ratio_file = './SiteA_ratio.txt'\n"
                 "Site(1).output_file = './SiteA_result.txt'\n"
                 "Site(2).SiteName = 'SiteB'\nSite(2).Latitude = 35 40 0.0\n"
                 "Site(2).Longitude = 139 45 0.0\nSite(2).Height = 20.0\n"
                 "Site(2).roughness_file = './SiteB_roughness.txt'\nSite(2).ratio_file_type = 1\n"
                 "Site(2).ratio_file = './SiteB.tpk'\nSite(2).output_file = './SiteB_result.txt'\n"
                 "/\n");
  const std::string sample = tt::source_path("samples/project/Project/EtV/Sample/");
  for (const char* name :
       {"SiteA_roughness.txt", "SiteA_ratio.txt", "SiteB_roughness.txt", "SiteB.tpk"})
    std::filesystem::copy_file(sample + name, lib + name);
  tt::write_file(lib + "List/view-map.dat", "zone records\n");

  // These lambdas capture this, so the fixture has to stay at one address while its services are
  // in use.
  services.clearOutput = [this] { ++clears; };
  services.appendOutput = [this](const std::string& line) { log.push_back(line); };
  services.deleteResults = [this](const std::string& folder, const tg::gui::CaseData&,
                                  bool withGale2) {
    deletions.push_back(folder + "|" + (withGale2 ? "1" : "0"));
  };
  services.runGale2 = [this](const std::string& folder) {
    gale2Runs.push_back(folder);
    // The list is written whatever m_gale2Ok says, so a failing run can leave one too.
    if (!m_gale2List.empty()) tt::write_file(folder + "y2out/y2out101", m_gale2List);
    return m_gale2Ok;
  };
}

tg::gui::CaseData ProjectFixture::NewCase(const std::string& name) const {
  tg::gui::CaseData c;
  c.CaseName = name;
  c.DB_information_file = dbInfo;
  c.DesignSite_list_file = siteList;
  c.BaseSite.LatDeg = 35;
  c.BaseSite.LatMin = 39;
  c.BaseSite.LatSec = 29.1572;
  c.BaseSite.LonDeg = 139;
  c.BaseSite.LonMin = 44;
  c.BaseSite.LonSec = 28.8869;
  // Works from the six fields above, so it follows them.
  tg::gui::DeriveBasePoint(c.BaseSite);
  c.L = 300;
  tg::gui::ReadTyphoonDbInfo(dbInfo, c.TyphoonDb);
  return c;
}

std::string ProjectFixture::CaseFolder(const std::string& name) const {
  return project.Folder + "Project/EtV/" + name + "/";
}

void ProjectFixture::SetGale2(bool ok, std::string list) {
  m_gale2Ok = ok;
  m_gale2List = std::move(list);
}

}  // namespace tg::cases::testing
