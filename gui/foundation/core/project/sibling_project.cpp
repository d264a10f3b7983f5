#include "gui/foundation/core/project/sibling_project.h"

#include <fmt/format.h>

#include "common/text.h"

namespace tg::gui {

namespace {

double Number(std::string_view text) { return ParseLeadingReal(text).value_or(0.0); }
int Integer(std::string_view text) { return ParseLeadingInt(text).value_or(0); }

std::vector<std::string> Parts(std::string_view text) {
  std::vector<std::string> parts;
  SplitValueList(parts, text, " ");
  return parts;
}

// Up to three parts into degrees, minutes and seconds; absent parts keep
// their values.
void ReadDmsParts(std::string_view text, double (&dms)[3]) {
  const std::vector<std::string> parts = Parts(text);
  for (std::size_t k = 0; k < parts.size() && k < 3; ++k) dms[k] = Number(parts[k]);
}

// A logical value: 1 for ".true." (any case), 0 for anything else.
int32_t Flag(std::string_view text) { return tg::iequals(tg::trim(text), ".true.") ? 1 : 0; }

}  // namespace

int ReadEnvironmentFile(const std::string& path, EnvironmentInfo& info) {
  NamelistFile file;
  if (!file.Open(path)) return -1;
  if (file.Lines().empty() ||
      file.Lines().front().find(kEnvironmentFileHeader) == std::string::npos)
    return -2;

  EnvironmentInfo read;
  read.ProjectLabel = ReadNamelistValue(file, "General_Parameters", "ProjectLabel");

  constexpr const char* kTree = "Design_Wind_Speed_Tree";
  auto value = [&](const std::string& key) { return ReadNamelistValue(file, kTree, key); };
  const std::string caseCount = value("DesignWSNum");
  const int cases = caseCount.empty() ? 0 : Integer(caseCount);
  if (cases > kMaxSiblingCount) return -3;
  for (int i = 1; i <= cases; ++i) {
    const std::string c = fmt::format("DesignWS({})%", i);
    const std::string label = value(c + "Label");
    if (label.empty()) continue;
    DesignWsCase& wsCase = read.cases.emplace_back();
    wsCase.Label = label;

    const std::string siteCount = value(c + "SiteNum");
    const int sites = siteCount.empty() ? 0 : Integer(siteCount);
    if (sites > kMaxSiblingCount) return -3;
    for (int j = 1; j <= sites; ++j) {
      const std::string s = fmt::format("{}Site({})%", c, j);
      DesignWsSite site;
      if (const std::string v = value(s + "Use"); !v.empty()) site.Use = Flag(v);
      const std::string siteLabel = value(s + "Label");
      if (siteLabel.empty()) continue;
      site.info.label = siteLabel;
      site.info.unnamedFlag = false;
      if (const std::string v = value(s + "Lat"); !v.empty()) {
        const std::vector<std::string> parts = Parts(v);
        if (parts.size() >= 3)
          for (int k = 0; k < 3; ++k) site.info.latitudeDms[k] = Number(parts[k]);
      }
      if (const std::string v = value(s + "Lon"); !v.empty()) {
        const std::vector<std::string> parts = Parts(v);
        if (parts.size() >= 3)
          for (int k = 0; k < 3; ++k) site.info.longitudeDms[k] = Number(parts[k]);
      }
      if (const std::string v = value(s + "Height"); !v.empty()) site.info.height = Number(v);
      if (const std::string v = value(s + "V0"); !v.empty()) site.V0 = Number(v);
      if (const std::string v = value(s + "Calced"); !v.empty()) site.Calced = Flag(v);
      wsCase.sites.push_back(std::move(site));
    }
    if (const std::string v = value(c + "Calced"); !v.empty()) wsCase.Calced = Flag(v);
  }
  info = std::move(read);
  return 0;
}

int ReadPeakProjectParams(NamelistFile& file, PeakProject& project,
                          const std::vector<RoughnessClass>& roughnessClasses) {
  auto value = [&](std::string_view key) { return ReadNamelistValue(file, "nml_casefile", key); };
  auto text = [&](std::string_view key, std::string& field) {
    if (std::string v = value(key); !v.empty()) field = std::move(v);
  };
  auto number = [&](std::string_view key, double& field) {
    if (const std::string v = value(key); !v.empty()) field = Number(v);
  };
  PeakTerrainMesh& mesh = project.meshes[0];
  text("project_name", project.project_name);
  text("basic_h_file", mesh.basic_h_file);
  text("detailed_h_file", mesh.detailed_h_file);
  text("basic_z0_file", mesh.basic_z0_file);
  text("detailed_z0_file", mesh.detailed_z0_file);
  if (const std::string v = value("flat_roughness"); !v.empty()) {
    project.flat_roughness = Number(v);
    if (const auto k = FindRoughnessClass(roughnessClasses, project.flat_roughness))
      project.flatRoughnessClass = static_cast<int32_t>(*k);
  }
  if (const std::string v = value("cent_lon"); !v.empty()) ReadDmsParts(v, project.cent_lon);
  if (const std::string v = value("cent_lat"); !v.empty()) ReadDmsParts(v, project.cent_lat);
  number("we_length", project.we_length);
  number("ns_length", project.ns_length);
  if (const std::string v = value("wd_type"); !v.empty()) project.wd_type = Integer(v);
  if (const std::string v = value("wind_direction_angle"); !v.empty()) {
    for (const std::string& p : Parts(v)) project.wind_direction_angle.push_back(Number(p));
    project.n_wind_direction_angle = static_cast<int32_t>(project.wind_direction_angle.size());
  }
  number("min_dxy", mesh.min_dxy);
  number("max_dxy", mesh.max_dxy);
  number("min_dxy_rad", mesh.min_dxy_rad);
  number("mesh_hratio", mesh.mesh_hratio);
  number("min_dz", mesh.min_dz);
  number("mesh_vratio", mesh.mesh_vratio);
  return 1;
}

int ReadPeakProjectSites(NamelistFile& file, std::vector<PeakSite>& sites) {
  auto value = [&](const std::string& key) { return ReadNamelistValue(file, "nml_site", key); };
  std::vector<PeakSite> read = sites;
  if (const std::string v = value("n_site"); !v.empty()) {
    const int n = Integer(v);
    if (n > kMaxSiblingCount) return 0;
    read.assign(n > 0 ? static_cast<std::size_t>(n) : 0, PeakSite{});
  }
  for (std::size_t k = 0; k < read.size(); ++k) {
    const std::string prefix = fmt::format("site({})%", k + 1);
    PeakSite& site = read[k];
    if (std::string v = value(prefix + "label"); !v.empty()) site.label = std::move(v);
    if (const std::string v = value(prefix + "lon"); !v.empty()) ReadDmsParts(v, site.lon);
    if (const std::string v = value(prefix + "lat"); !v.empty()) ReadDmsParts(v, site.lat);
  }
  sites = std::move(read);
  return 1;
}

bool ReadPeakCaseFile(const std::string& path, PeakProject& project, std::vector<PeakSite>& sites,
                      const std::vector<RoughnessClass>& roughnessClasses) {
  NamelistFile file;
  if (!file.Open(path)) return false;
  PeakProject readProject;
  std::vector<PeakSite> readSites;
  ReadPeakProjectParams(file, readProject, roughnessClasses);
  if (ReadPeakProjectSites(file, readSites) != 1) return false;
  project = std::move(readProject);
  sites = std::move(readSites);
  return true;
}

}  // namespace tg::gui
