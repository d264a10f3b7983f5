// The files of a sibling-edition project that the design-site tool takes
// design sites from: the environment file (the project file, extension twk),
// which lists the project's design-wind-speed cases and their sites, and the
// case file talven.tvi beside it, with the flow computation's settings and
// site positions. Both are namelist text; no program of this system writes
// them. Fields without a name carry the sibling's settings, which this system
// neither reads nor uses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/model/design_wind_speed_result.h"
#include "gui/foundation/core/model/roughness_table.h"

namespace tg::gui {

// The first line of an environment file holds this text.
inline constexpr std::string_view kEnvironmentFileHeader = "=== TALVEN Volt Environment File ===";

// The most cases, sites of a case, or sites of a case file a file may
// announce; a larger count makes the file unreadable.
inline constexpr int kMaxSiblingCount = 10000;

// One site of a design-wind-speed case.
struct DesignWsSite {
  int32_t Use = 1;     // flag
  int32_t Calced = 0;  // flag
  DesignWsSiteInfo info;
  std::vector<double> unnamedValues;
  double V0 = 0.0;
};

// One design-wind-speed case.
struct DesignWsCase {
  int32_t treeItem = 0;
  std::string Label;
  std::string unnamedText;
  int32_t Calced = 0;  // flag
  int32_t unnamedInt1 = 0;
  double unnamedReals[6] = {30.0, 0.5, 8.0, 8.0, 1e-05, 1.0};
  int32_t unnamedInt2 = 100;
  std::vector<DesignWsSite> sites;
  int32_t unnamedInt3 = 0;
  double unnamedReal = 50.0;
  int32_t unnamedInts[2] = {0, 0};
};

// The environment file's content.
struct EnvironmentInfo {
  int32_t treeItem = 0;  // the project's node in the create dialog's tree
  std::string ProjectLabel;
  std::vector<DesignWsCase> cases;
  int32_t unnamedInt = -1;
};

struct PeakTerrainMesh {
  std::string basic_h_file;
  std::string detailed_h_file;
  std::string basic_z0_file;
  std::string detailed_z0_file;
  double min_dxy = 0.0;
  double max_dxy = 0.0;
  double min_dxy_rad = 0.0;
  double mesh_hratio = 0.0;
  double min_dz = 0.0;
  double mesh_vratio = 0.0;
};

struct ImportedMeshSetting {
  std::string unnamedText1;
  int32_t unnamedInt1 = 0;
  std::string unnamedTexts[4];
  int32_t unnamedInts[2] = {0, 0};
  double unnamedReals[2] = {2.0, 1.0};
};

// Settings of the sibling's case that no reader here fills.
struct PeakCaseSettings {
  int32_t unnamedInts1[3] = {1, 0, 0};
  double unnamedReal1 = 0.0001;
  double unnamedReals1[14] = {};
  int32_t unnamedInt2 = 0;
  double unnamedReals2[2] = {};
  int32_t unnamedInt3 = 0;
  double unnamedReal3 = 0.0;
  std::string unnamedText;
  double unnamedReal4 = 0.0;
  int32_t unnamedInt4 = 0;
  std::vector<ImportedMeshSetting> meshSettings = std::vector<ImportedMeshSetting>(2);
};

// The sibling case's settings (group "nml_casefile" of talven.tvi).
struct PeakProject {
  PeakTerrainMesh meshes[4];  // the reader fills the first
  std::string project_name;
  int32_t wd_type = 1;
  std::vector<double> wind_direction_angle;  // degrees
  int32_t n_wind_direction_angle = 0;        // the number of angles
  double cent_lon[3] = {0.0, 0.0, 0.0};      // degrees, minutes, seconds
  double cent_lat[3] = {0.0, 0.0, 0.0};
  double we_length = 0.0;
  double ns_length = 0.0;
  // Index, from 0, of the roughness class whose Z0 equals flat_roughness.
  int32_t flatRoughnessClass = 1;
  double flat_roughness = 0.01;  // m
  int32_t unnamedInt = 0;
  PeakCaseSettings settings;
};

// One site of the sibling's case (group "nml_site" of talven.tvi).
struct PeakSite {
  std::string label;
  double lon[3] = {0.0, 0.0, 0.0};  // degrees, minutes, seconds
  double lat[3] = {0.0, 0.0, 0.0};
};

// Reads an environment file into `info` (reset first): the project label of
// group "General_Parameters", and from group "Design_Wind_Speed_Tree" the
// cases DesignWS(i) for i = 1 to DesignWSNum with their sites Site(j), j = 1
// to the case's SiteNum (label, Use, latitude and longitude in degrees,
// minutes and seconds, height, V0, Calced). A case or site without a label is
// skipped. Keys may be written with '%' or '.' between their components.
// 0 when read; -1 when the file cannot be opened (code 1); -2 when its first
// line does not contain kEnvironmentFileHeader; -3 when it is damaged: empty
// or cut, a count that is no whole number from 0 to kMaxSiblingCount, a
// position of other than three finite numbers, a height or V0 that is not a
// finite number, a Use or Calced that is not .true. or .false. Except with 0
// the record is untouched and the coded error naming the file and the line
// is in `error`.
int ReadEnvironmentFile(const std::string& path, EnvironmentInfo& info, ErrorSlot error = nullptr);

// Checks the numbers of a sibling case file that the readers below take: in
// "nml_casefile" the centre (up to three finite numbers each), the lengths,
// mesh sizes, flat roughness and angles (finite) and wd_type (whole); in
// "nml_site" n_site (a whole number from 0 to kMaxSiblingCount) and each
// announced site's lat and lon (up to three finite numbers). False with the
// fault kept in `file`.
bool CheckPeakCaseFile(CheckedNamelist& file);

// Reads a sibling case file: `project` is reset and filled from group
// "nml_casefile", `sites` from group "nml_site". `roughnessClasses` is the
// application's roughness table, searched for the class of the flat
// roughness. False, with nothing changed and the coded error naming the file
// and the line in `error`, when the file cannot be opened (code 1), is empty
// or cut, or CheckPeakCaseFile refuses it (code 2).
bool ReadPeakCaseFile(const std::string& path, PeakProject& project, std::vector<PeakSite>& sites,
                      const std::vector<RoughnessClass>& roughnessClasses,
                      ErrorSlot error = nullptr);

// Group "nml_casefile" into `project`; a key with an empty value leaves its
// field unchanged. Numbers are read as they begin: a file is checked with
// CheckPeakCaseFile first. Returns 1.
int ReadPeakProjectParams(NamelistFile& file, PeakProject& project,
                          const std::vector<RoughnessClass>& roughnessClasses);

// Group "nml_site" into `sites`: "n_site" default sites (none below 1), then
// site(k)%label, site(k)%lon and site(k)%lat of each. Returns 1, or 0 with
// `sites` untouched when "n_site" exceeds kMaxSiblingCount. A file is
// checked with CheckPeakCaseFile first.
int ReadPeakProjectSites(NamelistFile& file, std::vector<PeakSite>& sites);

}  // namespace tg::gui
