/*
 * Turns the sibling's two namelist files into records: the environment file into cases with their
 * sites, the case file into a project and a site list. Both top-level readers fill local records
 * and move them to the caller at the very end, so a failed read changes nothing there. The case
 * file is passed over twice: CheckPeakCaseFile judges the numbers strictly, then
 * ReadPeakProjectParams and ReadPeakProjectSites take them leniently from the same opened text.
 * Calling those two without the check would let malformed numbers through as partial values or
 * zeros.
 */
#include "gui/foundation/core/project/sibling_project.h"

#include <fmt/format.h>

#include "common/text.h"

namespace tg::gui {

namespace {

// The readers below parse values that CheckPeakCaseFile has checked.
double Number(std::string_view text) { return ParseLeadingReal(text).value_or(0.0); }
// Text that does not begin with a number gives 0, so a bad value cannot be told from a real zero
// here; that is why the check has to come first.
int Integer(std::string_view text) { return ParseLeadingInt(text).value_or(0); }

// Splits at blanks, for the degree triples and for the list of wind angles.
std::vector<std::string> Parts(std::string_view text) {
  std::vector<std::string> parts;
  SplitValueList(parts, text, " ");
  return parts;
}

// Up to three parts into degrees, minutes and seconds; absent parts keep
// their values.
void ReadDmsParts(std::string_view text, double (&dms)[3]) {
  // With "139 30" the degrees become 139 and the minutes 30 while the seconds stay as they were; a
  // fourth part would be ignored.
  const std::vector<std::string> parts = Parts(text);
  for (std::size_t k = 0; k < parts.size() && k < 3; ++k) dms[k] = Number(parts[k]);
}

}  // namespace

// The result depends on the order of the tests: not found (-1), then wrong kind (-2), then damage
// (-3). A file that is both foreign and damaged therefore counts as foreign.
int ReadEnvironmentFile(const std::string& path, EnvironmentInfo& info, ErrorSlot error) {
  // Open can fail and still leave lines to look at, so its result is kept and judged after the
  // header test.
  CheckedNamelist file;
  const bool whole = file.Open(path);
  if (!whole && file.Error()->code() == tg::kErrorNotFound) {
    file.Result(error);
    return -1;
  }
  // A file of another kind (an empty one too) is told apart before damage.
  const std::vector<std::string>& lines = file.File().Lines();
  if (lines.empty() || lines.front().find(kEnvironmentFileHeader) == std::string::npos) {
    Fail(error, tg::kErrorRead,
         fmt::format("{}: the first line does not hold \"{}\"", path, kEnvironmentFileHeader), 1);
    return -2;
  }
  if (!whole) {
    file.Result(error);
    return -3;
  }

  // Filled in place of `info`, so that a fault in a late site does not leave the caller with half
  // a tree.
  EnvironmentInfo read;
  file.Text("General_Parameters", "ProjectLabel", read.ProjectLabel);

  constexpr const char* kTree = "Design_Wind_Speed_Tree";
  // The member's present value goes in first, so a value that Logical leaves alone comes back as
  // it was, reduced to 0 or 1.
  const auto flag = [&](const std::string& key, int32_t& member) {
    bool value = member != 0;
    file.Logical(kTree, key, value);
    member = value ? 1 : 0;
  };
  // A position: all three parts (degrees, minutes, seconds), each finite.
  const auto position = [&](const std::string& key, double(&dms)[3]) {
    if (const auto parts = file.Reals(kTree, key, 3, true, Need::Optional))
      for (int k = 0; k < 3; ++k) dms[k] = (*parts)[static_cast<std::size_t>(k)];
  };
  int32_t cases = 0;
  // The count is limited before it drives the loop; the loop also ends at the first fault, since
  // Ok() is tested before each case.
  file.Int(kTree, "DesignWSNum", cases, Between(0, kMaxSiblingCount));
  for (int i = 1; i <= cases && file.Ok(); ++i) {
    // Keys are built by prefix: case 2, site 3 gives "DesignWS(2)%Site(3)%Lat".
    const std::string c = fmt::format("DesignWS({})%", i);
    std::string label;
    file.Text(kTree, c + "Label", label);
    // The sites of a case without a label are passed over unread. Skipped cases leave no gap, so a
    // position in `cases` need not match the number in the file.
    if (label.empty()) continue;
    DesignWsCase& wsCase = read.cases.emplace_back();
    wsCase.Label = label;

    int32_t sites = 0;
    file.Int(kTree, c + "SiteNum", sites, Between(0, kMaxSiblingCount));
    for (int j = 1; j <= sites && file.Ok(); ++j) {
      const std::string s = fmt::format("{}Site({})%", c, j);
      // Built apart and appended once its label is known, so a skipped site leaves no entry
      // behind.
      DesignWsSite site;
      flag(s + "Use", site.Use);
      std::string siteLabel;
      file.Text(kTree, s + "Label", siteLabel);
      if (siteLabel.empty()) continue;
      site.info.label = siteLabel;
      site.info.unnamedFlag = false;
      position(s + "Lat", site.info.latitudeDms);
      position(s + "Lon", site.info.longitudeDms);
      file.Real(kTree, s + "Height", site.info.height);
      file.Real(kTree, s + "V0", site.V0);
      flag(s + "Calced", site.Calced);
      wsCase.sites.push_back(std::move(site));
    }
    flag(c + "Calced", wsCase.Calced);
  }
  // The single gate for faults met since the header test; the loops merely stop early and leave
  // the reporting to this line.
  if (!file.Result(error)) return -3;
  info = std::move(read);
  return 0;
}

// The values read here are thrown away; what counts is the fault that `file` keeps. A number that
// the readers below start to use must be added here too.
bool CheckPeakCaseFile(CheckedNamelist& file) {
  constexpr const char* kCase = "nml_casefile";
  for (const char* key : {"cent_lon", "cent_lat"}) file.Reals(kCase, key, 3, false, Need::Optional);
  double real = 0.0;
  for (const char* key : {"flat_roughness", "we_length", "ns_length", "min_dxy", "max_dxy",
                          "min_dxy_rad", "mesh_hratio", "min_dz", "mesh_vratio"})
    file.Real(kCase, key, real);
  int32_t whole = 0;
  file.Int(kCase, "wd_type", whole);
  file.Reals(kCase, "wind_direction_angle", kMaxSiblingCount, false, Need::Optional);
  int32_t sites = 0;
  file.Int("nml_site", "n_site", sites, Between(0, kMaxSiblingCount));
  // Each announced site is checked under its own key, such as "site(2)%lat", until the first
  // fault.
  for (int32_t k = 1; k <= sites && file.Ok(); ++k)
    for (const char* part : {"lat", "lon"})
      file.Reals("nml_site", fmt::format("site({})%{}", k, part), 3, false, Need::Optional);
  return file.Ok();
}

int ReadPeakProjectParams(NamelistFile& file, PeakProject& project,
                          const std::vector<RoughnessClass>& roughnessClasses) {
  auto value = [&](std::string_view key) { return ReadNamelistValue(file, "nml_casefile", key); };
  auto text = [&](std::string_view key, std::string& field) {
    if (std::string v = value(key); !v.empty()) field = std::move(v);
  };
  // The empty test comes before the conversion because Number would turn empty text into 0 and
  // overwrite the default.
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
    // Without a matching class the index keeps its former value, 1 in a fresh project, although
    // flat_roughness has changed.
    if (const auto k = FindRoughnessClass(roughnessClasses, project.flat_roughness))
      project.flatRoughnessClass = static_cast<int32_t>(*k);
  }
  if (const std::string v = value("cent_lon"); !v.empty()) ReadDmsParts(v, project.cent_lon);
  if (const std::string v = value("cent_lat"); !v.empty()) ReadDmsParts(v, project.cent_lat);
  number("we_length", project.we_length);
  number("ns_length", project.ns_length);
  if (const std::string v = value("wd_type"); !v.empty()) project.wd_type = Integer(v);
  if (const std::string v = value("wind_direction_angle"); !v.empty()) {
    // Angles are appended to those already present, so the project has to come in with an empty
    // list, as ReadPeakCaseFile passes it.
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
  // Starts from the caller's sites: if "n_site" has no value, their number stays and the keys
  // found update them in place.
  std::vector<PeakSite> read = sites;
  if (const std::string v = value("n_site"); !v.empty()) {
    const int n = Integer(v);
    if (n > kMaxSiblingCount) return 0;
    // Replaces the copied sites by defaults, so nothing of an earlier list shows through; a
    // negative count gives an empty list.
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
                      const std::vector<RoughnessClass>& roughnessClasses, ErrorSlot error) {
  CheckedNamelist file;
  // The check is skipped when opening failed, so the error reported is the one from Open.
  if (!file.Open(path) || !CheckPeakCaseFile(file)) return file.Result(error);
  PeakProject readProject;
  std::vector<PeakSite> readSites;
  ReadPeakProjectParams(file.File(), readProject, roughnessClasses);
  if (ReadPeakProjectSites(file.File(), readSites) != 1) return false;
  project = std::move(readProject);
  sites = std::move(readSites);
  return true;
}

}  // namespace tg::gui
