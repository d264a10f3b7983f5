/*
 * Reads and writes the &General namelist that holds the design sites of a case. Reading goes in
 * stages: the site count is checked before it sizes a local vector, the blocks fill that vector,
 * names are compared, and the case is changed only after the last check. One CheckedNamelist
 * carries the error state through all of this, so the loops stop on Ok() and Result() turns the
 * state into the return value. Writing builds the whole text in memory and hands it over in one
 * call. Both directions take paths relative to the folder of the list file itself.
 */
#include "gui/foundation/core/project/design_site_list.h"

#include <unordered_map>

#include <fmt/format.h>

#include "common/paths.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "gui/foundation/core/model/case_checks.h"

namespace tg::gui {

namespace {

// The reader looks keys up under this name, while WriteDesignSiteList spells "&General" in its
// opening text, so the two must change together.
constexpr const char* kSiteListGroup = "General";

// A value in single quotes, an inner quote doubled as the namelist reader
// expects it.
std::string Quoted(std::string_view text) {
  // For example, O'Hara becomes 'O''Hara', and an empty text becomes a pair of quotes.
  std::string out = "'";
  for (char ch : text) {
    out += ch;
    if (ch == '\'') out += '\'';
  }
  return out + "'";
}

// Degrees and minutes are printed without decimals, so the whole fraction of the position has to
// sit in the seconds. The three parts are separated by blanks, the form ReadPosition takes apart
// again.
std::string FormatPosition(double degrees) {
  const DegreesMinutesSeconds d = SplitDegrees(degrees);
  return fmt::format("{:.0f} {:.0f} {}", d.degrees, d.minutes, FormatReal(4, false, d.seconds));
}

// A stored file name without the design-site folder prefix "#SiteData/",
// which may follow "./".
std::string StripSiteDataPrefix(const std::string& value) {
  // Separators are unified first, because the prefix below is compared with a forward slash.
  std::string s = tg::to_slash(value);
  constexpr std::string_view kPrefix = "#SiteData/";
  const std::string_view v = s;
  // The "./" is dropped only together with the prefix: "./#SiteData/a.txt" gives "a.txt", but
  // "./a.txt" comes back with its "./". The comparison ignores case.
  if (v.size() >= 2 && v[0] == '.' && v[1] == '/') {
    const std::string_view rest = v.substr(2);
    if (rest.size() >= kPrefix.size() && tg::iequals(rest.substr(0, kPrefix.size()), kPrefix))
      return std::string(rest.substr(kPrefix.size()));
  }
  if (v.size() >= kPrefix.size() && tg::iequals(v.substr(0, kPrefix.size()), kPrefix))
    return std::string(v.substr(kPrefix.size()));
  return s;
}

// "deg min sec" (fewer parts allowed) as decimal degrees within `limits`.
std::optional<double> ReadPosition(CheckedNamelist& file, const std::string& key,
                                   ValueLimits limits) {
  const auto parts = file.Reals(kSiteListGroup, key, 3, false, Need::Required);
  if (!parts) return std::nullopt;
  // Parts that are left out stay zero, so "35 30" means 35.5. The array size matches the maximum
  // of 3 passed to Reals, and the loop below relies on that.
  double v[3] = {0.0, 0.0, 0.0};
  for (std::size_t k = 0; k < parts->size(); ++k) v[k] = (*parts)[k];
  // Each part counts with its own sign: "35 30 36" gives 35 + 0.5 + 0.01 = 35.51, and "-10 -30 0"
  // gives -10.5.
  const double decimal = v[0] + v[1] / 60.0 + v[2] / 3600.0;
  // The limits apply to the sum and not to the single parts, so a latitude of "90 0 1" (about
  // 90.0003) is refused.
  if (!limits.Holds(decimal)) {
    file.Fail(fmt::format("{} = {} is not a position on the globe", key,
                          ReadNamelistValue(file.File(), kSiteListGroup, key)),
              file.LineOf(kSiteListGroup, key));
    return std::nullopt;
  }
  return decimal;
}

}  // namespace

bool ReadDesignSiteList(const std::string& path, const std::vector<RoughnessClass>& table,
                        CaseData& c, ErrorSlot error) {
  CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  const std::string folder = SplitFolderAndFileName(path).folder;
  file.RequireGroup(kSiteListGroup);
  int32_t siteNum = 0;
  file.Int(kSiteListGroup, "SiteNum", siteNum, Between(0, kMaxDesignSites), Need::Required);
  // Stops before siteNum is used as a vector size; a count that failed its check must not get that
  // far.
  if (!file.Ok()) return file.Result(error);

  std::string works;
  file.Text(kSiteListGroup, "TALVEN_Works_Project_File", works);
  double z0 = 0.0;
  // Tells a Z0 that was given from one that is absent or empty. Without this flag the placeholder
  // 0.0 would replace the roughness of the case below.
  const bool hasZ0 = file.HasKey(kSiteListGroup, "Z0") &&
                     !ReadNamelistValue(file.File(), kSiteListGroup, "Z0").empty();
  file.Real(kSiteListGroup, "Z0", z0, kRoughnessLimits);
  std::vector<DesignSite> sites(static_cast<std::size_t>(siteNum));

  // The keys of a site, "Site(<i>).<name>", made in one buffer.
  std::string prefix, keyText;
  // The returned reference points at the shared buffer, and the next call overwrites it. Use one
  // key before asking for another, and never pass two of them to the same call.
  const auto key = [&](std::string_view name) -> const std::string& {
    keyText.assign(prefix).append(name);
    return keyText;
  };
  auto filePath = [&](std::string_view name, std::string& member) {
    std::string v;
    file.Text(kSiteListGroup, key(name), v);
    // An empty value leaves the member's default in place, because making it absolute would yield
    // a path where none was given.
    if (!v.empty()) member = MakeAbsolutePath(StripSiteDataPrefix(v), folder);
  };
  // The first site with an error ends the loop, so the later blocks are not read.
  for (std::size_t i = 0; i < sites.size() && file.Ok(); ++i) {
    DesignSite& s = sites[i];
    prefix = fmt::format("Site({}).", i + 1);
    // A site's name, position and height must be there: a list cut inside a
    // site, or a count above the sites it holds, is refused.
    file.Text(kSiteListGroup, key("SiteName"), s.SiteName, Need::Required);
    if (const auto v = ReadPosition(file, key("Latitude"), Between(-90.0, 90.0))) s.Latitude = *v;
    // The range admits both ways of counting longitude, and the value is stored as given: 190 and
    // -170 are not converted into each other.
    if (const auto v = ReadPosition(file, key("Longitude"), Between(-180.0, 360.0)))
      s.Longitude = *v;
    file.Real(kSiteListGroup, key("Height"), s.Height, kListedSiteHeightLimits, Need::Required);
    filePath("roughness_file", s.roughness_file);
    filePath("ratio_file", s.ratio_file);
    filePath("output_file", s.output_file);
    filePath("dws_result_file", s.dws_result_file);
    // 1 a design-wind-speed result; any other whole number a speed-up ratio
    // text file (0).
    file.Int(kSiteListGroup, key("ratio_file_type"), s.ratio_file_type);
    if (s.ratio_file_type != 1) s.ratio_file_type = 0;
    file.Logical(kSiteListGroup, key("use_specified_ymax"), s.use_specified_ymax);
    std::string ymax;
    file.Text(kSiteListGroup, key("ymax_file"), ymax);
    if (!ymax.empty()) s.ymax_file = ResolveRelativePath(StripSiteDataPrefix(ymax), folder);
  }
  // A site's name names its output files: two names that differ only in
  // ASCII case would write over each other's.
  std::unordered_map<std::string, std::size_t> byName;
  for (std::size_t i = 0; i < sites.size() && file.Ok(); ++i) {
    // emplace keeps the earlier entry when the key exists, so at->second is the first site with
    // that name. With "Tower A" in Site(1) and "tower a" in Site(3), the error is placed at
    // Site(3) and mentions Site(1).
    const auto [at, added] = byName.emplace(tg::to_upper_ascii(tg::trim(sites[i].SiteName)), i);
    if (!added) {
      const std::string key = fmt::format("Site({}).SiteName", i + 1);
      file.Fail(fmt::format("{} = '{}' repeats the name of Site({}) (names compare without "
                            "regard to case)",
                            key, sites[i].SiteName, at->second + 1),
                file.LineOf(kSiteListGroup, key));
    }
  }
  // Looks only at the block directly after the counted ones: with SiteNum = 2 a Site(3).SiteName
  // is an error.
  const std::string next = fmt::format("Site({}).SiteName", sites.size() + 1);
  if (file.Ok() && file.HasKey(kSiteListGroup, next))
    file.Fail(fmt::format("SiteNum = {} but the list holds {}", siteNum, next),
              file.LineOf(kSiteListGroup, next));
  // The last point of failure. Everything that changes the case stands below it.
  if (!file.Result(error)) return false;
  file.PassNotes(&c.LoadNotes);

  if (!works.empty()) c.TALVEN_Works_Project_File = MakeAbsolutePath(works, folder);
  if (hasZ0) SetCaseRoughness(c, z0, table);
  c.Sites = std::move(sites);
  return true;
}

bool WriteDesignSiteList(const std::string& path, const CaseData& c, ErrorSlot error) {
  // The same limit as for SiteNum in the reader, so a list is not written that could not be read
  // back. It is tested before any text is built, which leaves an old file alone.
  if (c.Sites.size() > static_cast<std::size_t>(kMaxDesignSites))
    return Fail(
        error, tg::kErrorInternal,
        fmt::format("{}: {} design sites, at most {}", path, c.Sites.size(), kMaxDesignSites));
  const std::string folder = SplitFolderAndFileName(path).folder;
  // Reverses the reader's step to absolute paths, against the same folder.
  auto relative = [&](const std::string& p) { return Quoted(MakeRelativePath(p, folder)); };
  std::string out = "! Design site list file for TALVEN Gale\n\n&General\n";
  out += fmt::format("TALVEN_Works_Project_File = {}\n\n", relative(c.TALVEN_Works_Project_File));
  out += fmt::format("Z0 = {}\n\n", FormatReal(8, false, c.Z0));
  out += fmt::format("SiteNum = {}\n", c.Sites.size());
  for (std::size_t i = 0; i < c.Sites.size(); ++i) {
    const DesignSite& s = c.Sites[i];
    const std::string p = fmt::format("Site({})", i + 1);
    out += fmt::format("{}.SiteName = {}\n", p, Quoted(s.SiteName));
    out += fmt::format("{}.Latitude = {}\n", p, FormatPosition(s.Latitude));
    out += fmt::format("{}.Longitude = {}\n", p, FormatPosition(s.Longitude));
    out += fmt::format("{}.Height = {}\n", p, FormatReal(8, false, s.Height));
    out += fmt::format("{}.roughness_file = {}\n", p, relative(s.roughness_file));
    out += fmt::format(
        "{}.ratio_file_type = {}\t! 0:Typhoon original format(.txt), 1:TALVEN Peak result "
        "format(.tpk)\n",
        p, s.ratio_file_type);
    out += fmt::format("{}.ratio_file = {}\n", p, relative(s.ratio_file));
    out += fmt::format("{}.use_specified_ymax = {},\n", p,
                       s.use_specified_ymax ? ".true." : ".false.");
    WriteNamelistString(out, p + ".ymax_file", MakeRelativePath(s.ymax_file, folder), {}, true);
    out += fmt::format("{}.output_file = {}\n", p, relative(s.output_file));
    out += fmt::format("{}.dws_result_file = {}\n", p, relative(s.dws_result_file));
  }
  out += "/\n";
  // FailWrite runs only when the write failed; it fills the error slot and supplies the false
  // result.
  return WriteWholeFile(path, out) || FailWrite(error, path);
}

}  // namespace tg::gui
