// A small project on disk for the case tests: the project folders, a typhoon
// database folder with its information file, and a design-site list of two
// sites in Library/WS_Ratio/ with their roughness and ratio files and a zone
// record. Gale2 is a stand-in that writes a closest-approach list.
#pragma once

#include <string>
#include <vector>

#include "common/testkit/testkit.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/cases/core/case_services.h"

namespace tg::cases::testing {

// A closest-approach list with one valid typhoon, and one with a row whose
// dp and rm are 0.
inline constexpr const char* kOneTyphoon =
    "yyid,mm,dd,hh,cn,ce,pc,dp,rm,cc,dir,dx_min,ddp,drm,dcc\n"
    "6101,9,15,12.0,35.0,139.0,950.0,60.0,50.0,40.0,30.0,20.0,0,0,0\n";
inline constexpr const char* kNoValidTyphoon =
    "yyid,mm,dd,hh,cn,ce,pc,dp,rm,cc,dir,dx_min,ddp,drm,dcc\n"
    "6101,9,15,12.0,35.0,139.0,950.0,0.0,0.0,40.0,30.0,20.0,0,0,0\n";

struct ProjectFixture {
  ProjectFixture();

  // A case as the dialog would save it: the database file and the site list
  // chosen, base 35 39 29.1572 / 139 44 28.8869, 300 years.
  tg::gui::CaseData NewCase(const std::string& name) const;
  std::string CaseFolder(const std::string& name) const;
  // The fake Gale2 writes `list` as y2out/y2out101 (nothing when empty) and
  // answers `ok`; every call is recorded.
  void SetGale2(bool ok, std::string list);

  tg::testing::TempDir dir;
  tg::gui::ProjectData project;
  std::string dbInfo;    // Library/Typhoon_DB/Test.tgdb
  std::string siteList;  // Library/WS_Ratio/List.txt
  tg::gui::ScriptedUiService ui;
  CaseServices services{ui};
  std::vector<std::string> gale2Runs;
  std::vector<std::string> deletions;  // "<folder>|<withGale2>"
  std::vector<std::string> log;
  int clears = 0;

 private:
  bool m_gale2Ok = true;
  std::string m_gale2List = kOneTyphoon;
};

}  // namespace tg::cases::testing
