/*
 * Moves the design sites of a case between memory and a list file, one block of `Site(n).` keys
 * per site. Reading opens the list, checks SiteNum before it touches the case, then copies each
 * key that has text into its member. Writing builds the whole text in memory and hands it to the
 * file writer in one call. Both directions take the list's own folder as the base of its file
 * names, so the key names and the three-part form of positions must stay the same on both sides.
 */
#include "gui/foundation/core/design_site_list.h"

#include <fmt/format.h>

#include "common/paths.h"
#include "gui/foundation/core/file_writer.h"
#include "gui/foundation/core/geometry.h"
#include "gui/foundation/core/namelist.h"
#include "gui/foundation/core/paths.h"

namespace tg::gui {

namespace {

// WriteDesignSiteList spells this group name out in its header text, so the two must change
// together.
constexpr const char* kGroup = "General";

// A value in single quotes, an inner quote doubled as the namelist reader
// expects it.
std::string Quoted(std::string_view text) {
  // The name Cape'A becomes 'Cape''A'.
  std::string out = "'";
  for (char ch : text) {
    out += ch;
    if (ch == '\'') out += '\'';
  }
  return out + "'";
}

// Degrees and minutes are printed without decimals, so the fraction has to sit in the seconds:
// 35.5125 is 35, 30 and 45. The blanks between the parts are what ReadPosition splits at.
std::string FormatPosition(double degrees) {
  const DegreesMinutesSeconds d = SplitDegrees(degrees);
  return fmt::format("{:.0f} {:.0f} {}", d.degrees, d.minutes, FormatReal(4, false, d.seconds));
}

// A stored file name without the design-site folder prefix "#SiteData/",
// which may follow "./".
std::string StripSiteDataPrefix(const std::string& value) {
  // Slashes are unified before the comparison, which looks for forward slashes only. The prefix is
  // 10 characters long and its case is ignored: "./#sitedata/a.txt" gives "a.txt", while "./a.txt"
  // keeps its "./".
  std::string s = tg::to_slash(value);
  if (s.size() >= 2 && s[0] == '.' && s[1] == '/') {
    const std::string rest = s.substr(2);
    if (rest.size() >= 10 && tg::iequals(rest.substr(0, 10), "#SiteData/")) return rest.substr(10);
  }
  if (s.size() >= 10 && tg::iequals(s.substr(0, 10), "#SiteData/")) return s.substr(10);
  return s;
}

// Reads up to three parts as degrees, minutes and seconds: "35 30 45" gives 35 + 0.5 + 0.0125 =
// 35.5125. A part that is missing or not a number counts as 0, and parts after the third are
// ignored. The parts are added with their own signs, so "-10 -30 0" is -10.5 but "-10 30 0" is
// -9.5.
double ReadPosition(const std::string& value) {
  std::vector<std::string> parts;
  SplitValueList(parts, value, " ");
  double v[3] = {0.0, 0.0, 0.0};
  for (std::size_t k = 0; k < parts.size() && k < 3; ++k)
    v[k] = ParseLeadingReal(parts[k]).value_or(0.0);
  return v[0] + v[1] / 60.0 + v[2] / 3600.0;
}

// Finds the line an error message points to, counted from 1, or 0 when no line has the key before
// its first '='. The search ignores groups and takes the first match.
int64_t KeyLine(const NamelistFile& file, std::string_view key) {
  const auto& lines = file.Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto eq = lines[i].find('=');
    if (eq != std::string::npos && tg::iequals(tg::trim(lines[i].substr(0, eq)), key))
      return static_cast<int64_t>(i + 1);
  }
  return 0;
}

}  // namespace

bool ReadDesignSiteList(const std::string& path, const std::vector<RoughnessClass>& table,
                        CaseData& c, ErrorSlot error) {
  NamelistFile file;
  if (!file.Open(path)) return FailOpen(error, path);
  const std::string folder = SplitFolderAndFileName(path).folder;
  auto value = [&](const std::string& key) { return ReadNamelistValue(file, kGroup, key); };

  const std::string count = value("SiteNum");
  const int siteNum = ParseLeadingInt(count).value_or(0);
  // Tested before anything is stored, which is what leaves the case unchanged on a refusal. An
  // absent SiteNum passes, and a text without a leading number counts as 0.
  if (!count.empty() && (siteNum < 0 || siteNum > kMaxDesignSites))
    return Fail(error, tg::kErrorRead,
                fmt::format("{}: SiteNum = {} outside 0..{}", file.Name(), count, kMaxDesignSites),
                KeyLine(file, "SiteNum"));

  if (std::string v = value("TALVEN_Works_Project_File"); !v.empty())
    c.TALVEN_Works_Project_File = MakeAbsolutePath(v, folder);
  if (std::string v = value("Z0"); !v.empty())
    SetCaseRoughness(c, ParseLeadingReal(v).value_or(0.0), table);
  // Replaces the old sites altogether, so a key missing from the list leaves a default here and
  // not the value of an earlier site. It must come before the loop, which runs over c.Sites.
  if (!count.empty()) c.Sites.assign(static_cast<std::size_t>(siteNum), DesignSite());

  // The prefix is removed before the name is joined to the folder; afterwards it would no longer
  // stand at the front.
  auto filePath = [&](const std::string& v, std::string& member) {
    if (!v.empty()) member = MakeAbsolutePath(StripSiteDataPrefix(v), folder);
  };
  for (std::size_t i = 0; i < c.Sites.size(); ++i) {
    DesignSite& s = c.Sites[i];
    // Keys count from 1 and the vector from 0: Sites[0] is read from "Site(1).".
    const std::string prefix = fmt::format("Site({}).", i + 1);
    if (std::string v = value(prefix + "SiteName"); !v.empty()) s.SiteName = v;
    if (std::string v = value(prefix + "Latitude"); !v.empty()) s.Latitude = ReadPosition(v);
    if (std::string v = value(prefix + "Longitude"); !v.empty()) s.Longitude = ReadPosition(v);
    if (std::string v = value(prefix + "Height"); !v.empty())
      s.Height = ParseLeadingReal(v).value_or(0.0);
    filePath(value(prefix + "roughness_file"), s.roughness_file);
    filePath(value(prefix + "ratio_file"), s.ratio_file);
    filePath(value(prefix + "output_file"), s.output_file);
    filePath(value(prefix + "dws_result_file"), s.dws_result_file);
    if (std::string v = value(prefix + "ratio_file_type"); !v.empty())
      s.ratio_file_type = ParseLeadingInt(v).value_or(0) == 1 ? 1 : 0;
    if (std::string v = value(prefix + "use_specified_ymax"); !v.empty())
      s.use_specified_ymax = tg::iequals(v, ".true.");
    if (std::string v = value(prefix + "ymax_file"); !v.empty())
      s.ymax_file = ResolveRelativePath(StripSiteDataPrefix(v), folder);
  }
  return true;
}

bool WriteDesignSiteList(const std::string& path, const CaseData& c, ErrorSlot error) {
  // The same limit as in reading, so a list is never written that the reader would refuse for its
  // count. It is tested before the file is touched.
  if (c.Sites.size() > static_cast<std::size_t>(kMaxDesignSites))
    return Fail(
        error, tg::kErrorRead,
        fmt::format("{}: {} design sites, at most {}", path, c.Sites.size(), kMaxDesignSites));
  const std::string folder = SplitFolderAndFileName(path).folder;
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
  // FailWrite runs only when the writing failed, and its result is then the one returned.
  return WriteWholeFile(path, out) || FailWrite(error, path);
}

}  // namespace tg::gui
