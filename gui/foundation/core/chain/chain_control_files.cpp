/*
 * Writes the control files of Gale2, Gale3, GaleGround, Gale5 and GaleWsr and a station file from
 * the case, and reads the Gale2, Gale3 and Gale5 files back into it. Each writer checks the case
 * first, builds the text in memory and stores it last, so a refused value leaves an existing file
 * alone. The readers work on a copy of the case and hand it over only when the whole file was
 * accepted. Folders and switches used by several engines come from the same case fields and
 * constants, which keeps the engines' files in step with one another. Gale5 sites are matched to
 * the design-site list by the label inside their output file name, not by their number.
 */
#include "gui/foundation/core/chain/chain_control_files.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>

#include "common/extreme_value.h"
#include "common/free_format.h"
#include "common/paths.h"
#include "common/text.h"
#include "galewsr/recurrence_uncertainty.h"
#include "galewsr/wsr_control_group.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "windfield/site_limits.h"

namespace tg::gui {
namespace {

// The word comes without dots; the format strings put them around it, as in ".{}." giving
// ".true.".
const char* Logical(bool value) { return value ? "true" : "false"; }

// The folder of a control file, absolute, ending in '/': the base of every
// relative path the file holds.
std::string CaseFolderOf(const std::string& path) {
  return SplitFolderAndFileName(MakeAbsolutePath(path, {})).folder;
}

// A folder of the case folder as the control files name it ("./ObsFileT/").
std::string CaseRelative(const std::string& caseFolder, std::string_view name) {
  // The name is appended without a separator, which relies on caseFolder ending in '/'.
  return MakeRelativePath(caseFolder + std::string(name), caseFolder);
}

bool Store(const std::string& path, const std::string& text, ErrorSlot error) {
  return WriteWholeFile(path, text) || FailWrite(error, path);
}

// The station, pause and random-number lines every &General group shares.
void AppendStationAndSeeds(std::string& out, const CaseSettings& c, const ProjectData& p) {
  out += fmt::format("station_id = {}\t! 気象官署ID\n\n", c.station_id);
  out += "is_pause = .false.\t! 実行終了時の一時停止フラグ\n\n";
  out += fmt::format("uni_seed_type = {}\t! 乱数の種類(0:r276, 1:seed&rand)\n", p.uni_seed_type);
  out += fmt::format("is_uni_seed_random = .{}.\t! 乱数のseedをランダムに設定する場合は.true.\n",
                     Logical(p.is_uni_seed_random));
  out += fmt::format("uni_seed = {}\t! 乱数のseed\n", p.uni_seed);
  // This closes the &General group, so any line meant for that group has to be appended before
  // this function is called.
  out += "/\n";
}

// "&General" with the station folder, the track folder when given, the
// closest-approach folder and the shared lines.
void AppendGeneral(std::string& out, const std::string& caseFolder, const CaseSettings& c,
                   const ProjectData& p, bool withTrackFolder) {
  out += "&General\n";
  out += fmt::format("ObsFilePath = '{}'\t! 地点情報ファイルパス\n",
                     CaseRelative(caseFolder, kObsFolder));
  // The track folder is written as the case holds it, while the other folders are made relative to
  // the case folder. Gale2 and GaleGround ask for it and Gale3 does not.
  if (withTrackFolder)
    out += fmt::format("RDSCtPath = '{}'\t! 台風経路データパス\n", c.TyphoonDb.RDSCt_Path);
  out += fmt::format("y2outPath = '{}'\n\n", CaseRelative(caseFolder, kY2outFolder));
  AppendStationAndSeeds(out, c, p);
}

std::string Real8(double value) { return FormatReal(8, false, value); }

// A value the engines would refuse, or that cannot be written as a number,
// stops the writer before anything is written (RefuseValue, CheckFinite).

// What Gale5 takes of every site and of the case's sigmas.
bool CheckGale5Values(const CaseSettings& c, const std::string& path, ErrorSlot error) {
  // The checks stop at the first refusal, so the error describes one value even when several are
  // out of range.
  if (!CheckSigmas(c.sigma_speed, c.sigma_ratio, path, error)) return false;
  for (const DesignSite& s : c.Sites)
    if (!CheckDesignSite(s, path, error)) return false;
  return true;
}

// A site without a ratio file has no speed-up ratios whatever its type
// says: Gale5 takes it as type -1 (no effect of the terrain's ratios).
int32_t WrittenRatioType(const DesignSite& s) {
  // A name of blanks only counts as no file. A site of type 1 with an empty ratio file is thus
  // written as -1, and SameTerrain compares by the same rule, so such a site does not look changed
  // when its file is read back.
  return tg::trim_view(s.ratio_file).empty() ? kNoRatioFileType : s.ratio_file_type;
}

// Reads `text` as GaleWsr reads its control file and runs the engine's own
// checks and computation on it: the file is written only when GaleWsr will
// take it, and a refusal is the engine's, naming the key.
bool CheckWithGaleWsr(const std::string& text, const std::string& path, ErrorSlot error) {
  auto p = std::make_unique<tg::galewsr::CalucwsrParameters>();
  tg::LineReader reader;
  reader.set_text(text, path);
  tg::GroupFailure failure;
  // A status other than 0 means the text could not be read as a control group; the failure record
  // then supplies the detail for the error.
  if (const int st = tg::read_control_group(reader, tg::galewsr::calucwsr_group_spec(*p),
                                            tg::GroupSearch::from_start, &failure))
    return Fail(error, tg::kErrorRead, tg::group_failure_detail(path, failure));
  try {
    // The returned text is dropped: the call is made for the checks it runs, which report a
    // refusal by throwing. Only tg::Error is turned into a false result; other exceptions pass on
    // to the caller.
    tg::galewsr::result_text(*p, path);
  } catch (const tg::Error& e) {
    if (error != nullptr) *error = e;
    return false;
  }
  return true;
}

}  // namespace

// The number selects which of Gale3's results Gale5 reads: 1 modified, 2 not modified, 3 without
// the decomposition. Modify has no influence when correlation is off, so that case gives 3
// whatever Modify says.
int32_t InputFileTypeOf(const CaseSettings& c) {
  if (!c.Generation_that_considers_correlating) return 3;
  return c.Modify ? 1 : 2;
}

bool WriteStationHistoryFile(const CaseSettings& c, const std::string& path, ErrorSlot error) {
  if (!CheckCaseStation(c, path, error) || !CheckBasePoint(c, path, error)) return false;
  const std::string description = tg::trim(c.Description);
  // Degrees cut toward zero, the rest in minutes at four decimals.
  const auto degreesAndMinutes = [](double value) {
    // 35.6895 gives 35 degrees and 0.6895 * 60 = 41.37 minutes. Cutting toward zero leaves the
    // sign on both parts: -35.5 gives -35 and -30 minutes, and -0.5 gives 0 and -30, so the sign
    // survives in the minutes.
    const double degrees = std::trunc(value);
    return fmt::format("{},{}", static_cast<long long>(degrees),
                       FormatReal(5, false, (value - degrees) * 60.0));
  };
  // The number is padded to three digits, so station 47 starts the line with "047". A description
  // of blanks only is replaced by the fixed text, which keeps the second field filled.
  std::string out = fmt::format("{:03d},{}\n", c.station_id,
                                description.empty() ? kCaseStationText : description);
  out += c.ObsSiteName + "\n";
  out += "rem\nrem\n";
  out += fmt::format("1951,01,01,{},{},{}\n", degreesAndMinutes(c.BaseSite.Latitude),
                     degreesAndMinutes(c.BaseSite.Longitude), Real8(c.Height));
  return Store(path, out, error);
}

bool WriteGale2Control(const std::string& path, const CaseSettings& c, const ProjectData& p,
                       ErrorSlot error) {
  // pc0 has no range of its own here and is only tested for being a finite number, since NaN or
  // infinity could not be read back as one.
  if (!CheckCaseStation(c, path, error) || !CheckSearchRadius(c, path, error) ||
      !CheckFinite(path, error, {{"pc0", c.pc0}}) ||
      !CheckDatabasePeriod(c.TyphoonDb.Period_Beginning, c.TyphoonDb.Period_End, path, error))
    return false;
  const std::string folder = CaseFolderOf(path);
  std::string out = "! 最接近時パラメータの抽出\n";
  AppendGeneral(out, folder, c, p, true);
  out += "\n&Part2_Parameters\n";
  out +=
      fmt::format("rsim = {}\t! 気象台からの抽出対象距離（台風中心までの距離）\n", Real8(c.rsim));
  out += fmt::format("pc0 = {}\n\n", Real8(c.pc0));
  // Both years are written even when the flag is 0 and the whole database is used, so the user's
  // choice is still there when the file is read back and the flag is set again.
  out += fmt::format("db_period_flag = {}\t! 0:All period, 1:arbitrary period\n",
                     c.TyphoonDb.Period_of_extract_type);
  out += fmt::format("db_period_begin = {}\n", c.TyphoonDb.Period_Beginning);
  out += fmt::format("db_period_end = {}\n\n", c.TyphoonDb.Period_End);
  out += "! call Part2 function\nis_compact = .true.\n/\n";
  return Store(path, out, error);
}

bool WriteGale3Control(const std::string& path, const CaseSettings& c, const ProjectData& p,
                       ErrorSlot error) {
  // The period checked and written here is the case's own db_period, separate from the TyphoonDb
  // period that goes to Gale2; the two can differ.
  if (!CheckCaseStation(c, path, error) || !CheckSimulationLength(c, path, error) ||
      !CheckGale3Bounds(c, path, error) ||
      !CheckDatabasePeriod(c.db_period_begin, c.db_period_end, path, error))
    return false;
  const std::string folder = CaseFolderOf(path);
  std::string out = "! 最接近時パラメータの再現\n";
  AppendGeneral(out, folder, c, p, false);
  out += "\n&Part3_Parameters\n";
  // GaleGround and Gale5 name the same folder as their Part3_ResultPath. All three take it from
  // one constant, because the later engines look there for what Gale3 has written.
  out += fmt::format("ResultPath = '{}'\t! 結果パス\n\n", CaseRelative(folder, kResultPart3Folder));
  // Gale5 is given the same number of years under the same key, so a change of c.L needs both
  // files written again.
  out += fmt::format("Simu_year = {}\t! シミュレーション年数\n\n", c.L);
  out += fmt::format("ds_min = {}\ndp_min = {}\nrm_min = {}\ncc_min = {}\n\n", Real8(c.ds_min),
                     Real8(c.dp_min), Real8(c.rm_min), Real8(c.cc_min));
  out += fmt::format("db_period_begin = {}\t! 台風データベース開始年\n", c.db_period_begin);
  out += fmt::format("db_period_end = {}\t! 台風データベース終了年\n\n", c.db_period_end);
  out += "! call Part3 function\n";
  out += "option_mixed = .true.\t! in \"nonODMparaMain()\"\n\n";
  // Use_ODM and is_Modify below come from the two switches that InputFileTypeOf evaluates. Gale5
  // therefore asks for the kind of result that these settings make Gale3 produce.
  out += fmt::format("Use_ODM = .{}.\t! User choice of Orthogonal Decomposition Method (ODM)\n\n",
                     Logical(c.Generation_that_considers_correlating));
  out += "is_Eigenv = .true.\t! 固有ベクトルと固有値の計算(Orthogonal matrix only)\n";
  out +=
      "is_MakefileX1X2 = .true.\t! 最接近時の台風パラメータファイルより、５つのパラメータを抽出\n";
  // The two gaps in this comment are full-width spaces.
  out += "is_ZFilecheck = .true.\t! Xi の分布　Dp,Rm,C　mixed model is used\n";
  out += fmt::format("is_Modify = .{}.\t! 微小修正\n", Logical(c.Modify));
  out += "/\n";
  return Store(path, out, error);
}

bool ReadGale2Control(const std::string& path, CaseData& c, ErrorSlot error) {
  CheckedNamelist f;
  // When the file cannot be opened, Result passes the stored failure to the caller. The reads that
  // follow also collect their failures in f, which is why they are not tested one by one.
  if (!f.Open(path)) return f.Result(error);
  constexpr std::string_view g = "Part2_Parameters";
  CaseData r = c;
  f.Int("General", "station_id", r.station_id);
  f.Real(g, "rsim", r.rsim, kSearchRadiusLimits);
  f.Real(g, "pc0", r.pc0);
  int32_t flag = r.TyphoonDb.Period_of_extract_type;
  f.Int(g, "db_period_flag", flag);
  // Values other than 1 are taken as 0, the whole database. The order of the years is tested below
  // only for flag 1, because they play no part otherwise.
  r.TyphoonDb.Period_of_extract_type = flag == 1 ? 1 : 0;
  f.Int(g, "db_period_begin", r.TyphoonDb.Period_Beginning);
  f.Int(g, "db_period_end", r.TyphoonDb.Period_End);
  // Gale2 refuses a period that runs backwards when it extracts by years.
  if (f.Ok() && flag == 1 && r.TyphoonDb.Period_Beginning > r.TyphoonDb.Period_End)
    f.Fail(fmt::format("db_period_begin = {} follows db_period_end = {}",
                       r.TyphoonDb.Period_Beginning, r.TyphoonDb.Period_End),
           f.LineOf(g, "db_period_end"));
  if (!f.Result(error)) return false;
  // Reached only with all values accepted, so the caller sees either the complete set or its old
  // case.
  c = std::move(r);
  return true;
}

bool ReadGale3Control(const std::string& path, CaseData& c, ErrorSlot error) {
  CheckedNamelist f;
  if (!f.Open(path)) return f.Result(error);
  constexpr std::string_view g = "Part3_Parameters";
  CaseData r = c;
  f.Int(g, "Simu_year", r.L, kSimulationLengthLimits);
  f.Real(g, "ds_min", r.ds_min, kDsMinLimits);
  f.Real(g, "dp_min", r.dp_min, kParameterMinLimits);
  f.Real(g, "rm_min", r.rm_min, kParameterMinLimits);
  f.Real(g, "cc_min", r.cc_min, kParameterMinLimits);
  f.Int(g, "db_period_begin", r.db_period_begin);
  f.Int(g, "db_period_end", r.db_period_end);
  // Gale3 counts the years of the period.
  if (f.Ok() && r.db_period_begin > r.db_period_end)
    f.Fail(fmt::format("db_period_begin = {} follows db_period_end = {}", r.db_period_begin,
                       r.db_period_end),
           f.LineOf(g, "db_period_end"));
  f.Logical(g, "Use_ODM", r.Generation_that_considers_correlating);
  f.Logical(g, "is_Modify", r.Modify);
  if (!f.Result(error)) return false;
  // The notes go into the copy before it is moved, and only after the file was accepted, so a
  // refused file adds none to the case.
  f.PassNotes(&r.LoadNotes);
  // Must follow the reading of both switches, from which it is derived. With Use_ODM true and
  // is_Modify false the type becomes 2.
  r.input_file_type = InputFileTypeOf(r);
  c = std::move(r);
  return true;
}

bool WriteGaleGroundControl(const std::string& path, const CaseSettings& c, const ProjectData& p,
                            ErrorSlot error) {
  // All three checks come before any text is built: the station for &General, and the other two
  // for values this engine depends on.
  if (!CheckCaseStation(c, path, error) || !CheckCaseZ0(c, path, error) ||
      !CheckBasePoint(c, path, error))
    return false;
  const std::string folder = CaseFolderOf(path);
  std::string out = "! 一様粗度・平坦地における風速・風向時系列データの作成\n";
  AppendGeneral(out, folder, c, p, true);
  out += "\n&VGround_Parameters\n";
  out += fmt::format("Part3_ResultPath = '{}'\t! Part3結果パス\n\n",
                     CaseRelative(folder, kResultPart3Folder));
  out += "fitting_year_begin = 1961\t! 同定開始年\n\n";
  // Closes the group as well, so further keys of this group belong above this line.
  out += fmt::format("oz = {}\nz0 = {}\n/\n", Real8(c.Height), Real8(c.Z0));
  return Store(path, out, error);
}

bool WriteGale5Control(const std::string& path, const ProjectData& p, const CaseSettings& c,
                       ErrorSlot error) {
  // The site list is checked as a whole and then site by site in CheckGale5Values. The loop below
  // can therefore write each site without tests of its own.
  if (!CheckCaseStation(c, path, error) || !CheckCaseZ0(c, path, error) ||
      !CheckDesignSites(c, path, error) || !CheckSimulationLength(c, path, error) ||
      !CheckSearchRadius(c, path, error) || !CheckGale5Values(c, path, error))
    return false;
  const std::string folder = CaseFolderOf(path);
  std::string out = "! 増速率と乱れ強さの算定\n&General\n";
  // The group is opened by hand instead of through AppendGeneral, because Gale5 gets neither the
  // track folder nor the closest-approach folder. The shared lines still end it.
  out += fmt::format("ObsFilePath = '{}'\t! 地点情報ファイルパス\n\n",
                     CaseRelative(folder, kObsFolder));
  AppendStationAndSeeds(out, c, p);
  out += "\n&Part5_Parameters\n";
  out += fmt::format("Part3_ResultPath = '{}'\t! Part3結果パス\n\n",
                     CaseRelative(folder, kResultPart3Folder));
  out += fmt::format("Simu_year = {}\t! シミュレーション年数\n\n", c.L);
  out += "timehis_run_flag = 1\t!timehis_run_flag 0:Non_Calc,1:Calc\n";
  out += fmt::format(
      "input_file_type = {}\t!select input file (1) modified data (2) nonmodified data (3) "
      "nonODM data\n",
      InputFileTypeOf(c));
  // Gale5 receives the same search radius that Gale2 gets as rsim, so both engines work with one
  // distance.
  out += fmt::format("dsmax = {}\n\n", Real8(c.rsim));
  // The count has to equal the number of Site blocks below, since the reader uses it to decide how
  // many it looks at.
  out += fmt::format("n_site = {}\t!n_site\n", c.Sites.size());
  for (std::size_t i = 0; i < c.Sites.size(); ++i) {
    const DesignSite& s = c.Sites[i];
    // Sites are numbered from 1 in the file while the vector starts at 0, so c.Sites[0] becomes
    // Site(1).
    const std::string site = fmt::format("Site({})", i + 1);
    out += '\n';
    out += fmt::format("{}.height = {}\t!heigh(m)\n", site, Real8(s.Height));
    out += fmt::format("{}.flag_hi = {}\t!ゼロ面変位フラグ（0=未考慮，以外=考慮）\n", site,
                       s.flag_hi ? 1 : 0);
    // This value and the two sigmas below belong to the case, not to the site, and are repeated in
    // each block. ReadGale5Control relies on that when it folds them back into single case values.
    out += fmt::format("{}.z0 = {}\t!z0\n\n", site, Real8(c.Z0));
    out += fmt::format("{}.sigma_speed = {}\t!Matsui's method:sigma_speed(org=2.6m/s)\n", site,
                       Real8(c.sigma_speed));
    out += fmt::format("{}.sigma_ratio = {}\t!Yasui's method:sigma_ratio_par_us(org=10%)\n\n", site,
                       Real8(c.sigma_ratio));
    out +=
        fmt::format("{}.roughness_file = '{}'\n", site, MakeRelativePath(s.roughness_file, folder));
    out += fmt::format(
        "{}.ratio_file_type = {}\t! 0:Typhoon original format(.txt), 1:TALVEN Design Wind Speed "
        "result format(.tpk), -1:non effect\n",
        site, WrittenRatioType(s));
    out += fmt::format("{}.ratio_file = '{}'\n", site, MakeRelativePath(s.ratio_file, folder));
    // The name carries the site's label: "Tower" is written as "Tower_result.txt", and
    // LabelOfOutputFile recovers "Tower" from it. The block has no other key for the label, so a
    // different ending here would have to be matched there.
    out += fmt::format("{}.output_file = '{}'\n", site,
                       MakeRelativePath(folder + s.SiteName + "_result.txt", folder));
  }
  out += "\n! call Part5 function\nis_calug_P13 = .true.\n/\n";
  return Store(path, out, error);
}

namespace {

// The label a Gale5.tvi site stands for: the name of its output file without
// "_result.txt" (the writer names it "<label>_result.txt"), or without its
// extension when it is named otherwise.
std::string LabelOfOutputFile(std::string value) {
  // Backslashes are turned into slashes first so that one search finds the last folder:
  // ".\out\Tower_result.txt" is reduced to "Tower_result.txt" and then to "Tower".
  value = tg::to_slash(tg::trim(value));
  const std::size_t slash = value.rfind('/');
  if (slash != std::string::npos) value.erase(0, slash + 1);
  constexpr std::string_view kSuffix = "_result.txt";
  // The strict comparison leaves a file named just "_result.txt" out of this branch, since its
  // label would be empty. It goes on to the extension rule and gives "_result".
  if (value.size() > kSuffix.size() &&
      tg::iequals(std::string_view(value).substr(value.size() - kSuffix.size()), kSuffix))
    return value.substr(0, value.size() - kSuffix.size());
  // Only the last extension goes, so "Tower.v2.txt" gives "Tower.v2". A name whose only dot is the
  // first character is kept whole.
  const std::size_t dot = value.rfind('.');
  return dot == std::string::npos || dot == 0 ? value : value.substr(0, dot);
}

// ASCII capitals made small: labels match without regard to ASCII case.
std::string LabelKey(std::string_view label) {
  // Both sides of a comparison have to pass through here. " Tower A" and "TOWER A" give the same
  // key, while letters outside ASCII must match exactly.
  std::string key(tg::trim(label));
  for (char& ch : key)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return key;
}

// A site's terrain: roughness file, ratio type and ratio file, one source's
// three values together. A type is compared as written: no ratio file is
// type -1 whatever the source says.
struct Terrain {
  std::string roughness, ratio;
  int32_t type = 0;
};
Terrain TerrainOf(const DesignSite& s) {
  return {tg::to_slash(tg::trim_view(s.roughness_file)), tg::to_slash(tg::trim_view(s.ratio_file)),
          WrittenRatioType(s)};
}
// TerrainOf(a) == TerrainOf(b), told without making the strings.
bool SameTerrain(const DesignSite& a, const DesignSite& b) {
  // Blanks at the ends and the kind of slash do not count, but letter case does. The length test
  // also protects the loop, which indexes y by positions of x. The rule has to stay the same as
  // the one in TerrainOf.
  const auto same = [](std::string_view x, std::string_view y) {
    x = tg::trim_view(x);
    y = tg::trim_view(y);
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i)
      if ((x[i] == '\\' ? '/' : x[i]) != (y[i] == '\\' ? '/' : y[i])) return false;
    return true;
  };
  return same(a.roughness_file, b.roughness_file) && same(a.ratio_file, b.ratio_file) &&
         WrittenRatioType(a) == WrittenRatioType(b);
}
std::string TerrainText(const Terrain& t, const std::string& folder) {
  return fmt::format("roughness_file '{}', ratio_file_type {}, ratio_file '{}'",
                     MakeRelativePath(t.roughness, folder), t.type,
                     MakeRelativePath(t.ratio, folder));
}

// The labels of a Gale5 file's sites, in its order (the name of each output
// file "<label>_result.txt"): `count` of them when n_site read as a count the
// file can hold, else (-1) as many as name an output file.
std::vector<std::string> Gale5SiteLabels(NamelistFile& f, int32_t count) {
  constexpr std::string_view g = "Part5_Parameters";
  // An invalid count switches to probing: the numbers are tried from 1 up to the limit, and the
  // first site without an output file ends the search.
  const bool counted = count >= 0 && count <= kMaxDesignSites;
  std::vector<std::string> labels;
  for (int32_t j = 1; j <= (counted ? count : kMaxDesignSites); ++j) {
    const std::string output = ReadNamelistValue(f, g, fmt::format("Site({}).output_file", j));
    // With a valid count a site without an output file still adds an empty label. This keeps
    // labels[j - 1] tied to Site(j), which ReadGale5Control needs when it turns a position into a
    // site number.
    if (!counted && output.empty()) break;
    std::string label = output;
    while (!label.empty() && (label.front() == '\'' || label.front() == '"')) label.erase(0, 1);
    while (!label.empty() && (label.back() == '\'' || label.back() == '"')) label.pop_back();
    labels.push_back(LabelOfOutputFile(label));
  }
  return labels;
}

}  // namespace

// An empty result stands both for a refused file and for one without sites; only the error slot
// tells them apart.
std::vector<std::string> ReadGale5SiteLabels(const std::string& path, ErrorSlot error) {
  CheckedNamelist checked;
  int32_t count = -1;
  if (checked.Open(path)) checked.Int("Part5_Parameters", "n_site", count, Between(0.0, kMaxDesignSites));
  if (!checked.Ok()) {
    checked.Result(error);
    return {};
  }
  return Gale5SiteLabels(checked.File(), count);
}

bool ReadGale5Control(const std::string& path, CaseData& into,
                      const std::vector<RoughnessClass>& table, ErrorSlot error, ReadNotes* notes) {
  CheckedNamelist checked;
  if (!checked.Open(path)) return checked.Result(error);
  NamelistFile& f = checked.File();
  const std::string folder = CaseFolderOf(path);
  constexpr std::string_view g = "Part5_Parameters";
  // Read into a copy: a refused file leaves the case as it was.
  CaseData c = into;
  // Notes are collected here first and reach the caller at the very end, so a refused file reports
  // its error without remarks about settings that were not taken over.
  ReadNotes noted;
  checked.Int(g, "input_file_type", c.input_file_type, Between(1.0, 3.0));
  const auto note = [&](std::string text) {
    noted.push_back(fmt::format("{}: {}", path, std::move(text)));
  };
  // A file name: quotes at its ends removed, then absolute against the case
  // folder; empty stays empty.
  const auto readPath = [&](const std::string& key) {
    // The quotes go before the path is resolved, because a leading quote would otherwise become
    // part of the name joined to the folder.
    std::string v = tg::trim(ReadNamelistValue(f, g, key));
    while (!v.empty() && (v.front() == '\'' || v.front() == '"')) v.erase(0, 1);
    while (!v.empty() && (v.back() == '\'' || v.back() == '"')) v.pop_back();
    return v.empty() ? v : MakeAbsolutePath(v, folder);
  };

  // The file's sites by label (the first of a label counts), once n_site
  // has read as a count the file can hold.
  int32_t count = -1;
  checked.Int(g, "n_site", count, Between(0.0, kMaxDesignSites));
  // Leaves before any site is read, since without a usable count the site numbers of the file
  // cannot be paired with labels.
  if (!checked.Ok()) return checked.Result(error);
  const std::vector<std::string> labels = Gale5SiteLabels(f, count);
  // Holds the number from the file, counted from 1. emplace does not replace an existing key, so
  // of two sites labelled "Tower" and "tower" the lower number stays.
  std::unordered_map<std::string, int32_t> byLabel;
  for (std::size_t j = 0; j < labels.size(); ++j)
    byLabel.emplace(LabelKey(labels[j]), static_cast<int32_t>(j + 1));

  // Each design site of the list takes the entry of its own label, never
  // another site's; a site the file does not hold keeps the list's values.
  std::vector<double> z0;
  // Marks the file's sites that found a partner in the list; the rest are reported after the loop.
  std::vector<bool> used(labels.size(), false);
  // The keys of a site, "Site(<j>).<name>", made in one buffer.
  std::string site, keyText;
  // The returned reference points into one buffer that the next call overwrites. It must be used
  // up within the statement that asked for it, and site must be set before.
  const auto key = [&](std::string_view name) -> const std::string& {
    keyText.assign(site).append(name);
    return keyText;
  };
  for (DesignSite& s : c.Sites) {
    // The first refused value ends the work on further sites, because the copy will be thrown away
    // anyway.
    if (!checked.Ok()) break;
    const auto it = byLabel.find(LabelKey(s.SiteName));
    // Such a site adds nothing to z0, so it has no say in the common value chosen after the loop.
    if (it == byLabel.end()) {
      note(fmt::format("design site '{}' is not in the file: the design-site list's settings kept",
                       s.SiteName));
      continue;
    }
    const int32_t j = it->second;
    used[static_cast<std::size_t>(j - 1)] = true;
    site = fmt::format("Site({}).", j);
    // Kept from before the read, since the next line may overwrite the height and the note needs
    // both values.
    const double listHeight = s.Height;
    checked.Real(g, key("height"), s.Height, kSiteHeightLimits);
    if (s.Height != listHeight)
      note(fmt::format("design site '{}': height {} of the file kept (the list gives {})",
                       s.SiteName, FormatReal(8, false, s.Height),
                       FormatReal(8, false, listHeight)));
    int32_t flagHi = s.flag_hi ? 1 : 0;
    checked.Int(g, key("flag_hi"), flagHi);
    s.flag_hi = flagHi == 1;
    double siteZ0 = 0.01;
    checked.Real(g, key("z0"), siteZ0, kRoughnessLimits);
    // Collected per site instead of stored at once, because the case has a single value and all
    // sites must be seen before it can be settled.
    z0.push_back(siteZ0);
    // Both sigmas go into the case, not the site. If the blocks of a file differ, the last
    // matching site in list order decides.
    checked.Real(g, key("sigma_speed"), c.sigma_speed, kSigmaSpeedLimits);
    checked.Real(g, key("sigma_ratio"), c.sigma_ratio, kSigmaRatioLimits);
    // The terrain comes whole from one source: the file's, when it names a
    // roughness file; else the list's.
    DesignSite fromFile;
    fromFile.roughness_file = readPath(key("roughness_file"));
    fromFile.ratio_file = readPath(key("ratio_file"));
    // Starts from the list's type, so fromFile holds a meaningful type before the key is read.
    fromFile.ratio_file_type = s.ratio_file_type;
    checked.Int(g, key("ratio_file_type"), fromFile.ratio_file_type);
    // The roughness file decides for all three values. A block that names a ratio file but no
    // roughness file keeps the list's ratio file and type as well, so values from two sources are
    // not mixed.
    if (fromFile.roughness_file.empty()) {
      note(
          fmt::format("design site '{}': the file names no roughness file: the list's terrain "
                      "kept ({})",
                      s.SiteName, TerrainText(TerrainOf(s), folder)));
      continue;
    }
    // Compared before the assignments below, while s still holds the list's terrain that the note
    // quotes.
    if (!SameTerrain(fromFile, s))
      note(fmt::format("design site '{}': the file's terrain kept ({}); the list gives {}",
                       s.SiteName, TerrainText(TerrainOf(fromFile), folder),
                       TerrainText(TerrainOf(s), folder)));
    s.roughness_file = fromFile.roughness_file;
    s.ratio_file = fromFile.ratio_file;
    s.ratio_file_type = fromFile.ratio_file_type;
  }
  for (std::size_t j = 0; j < labels.size(); ++j)
    if (!used[j])
      note(fmt::format("Site({}) '{}' is not in the design-site list: left out", j + 1, labels[j]));

  // Covers failures from the site loop too, including the one that made it break; into has not
  // been touched up to here.
  if (!checked.Result(error)) return false;
  // Sites with 0.03 and 0.03 set the case to 0.03, while 0.03 and 0.1 leave the case's own value.
  // Without a matched site the flag starts false, which also keeps front() from being called on an
  // empty vector.
  bool allEqual = !z0.empty();
  for (const double v : z0) allEqual = allEqual && v == z0.front();
  SetCaseRoughness(c, allEqual ? z0.front() : c.Z0, table);
  // Follows the site loop because the sigmas read there belong to the case it works on.
  DeriveAveragingTimeModification(c);
  into = std::move(c);
  // The new notes are added behind those the caller already has, and a null pointer means the
  // caller does not want them.
  if (notes != nullptr) notes->insert(notes->end(), noted.begin(), noted.end());
  return true;
}

bool WriteGaleWsrControl(const CalucWsrParameters& parameters, const std::string& path,
                         const std::vector<YmaxSummary>& summaries, ErrorSlot error) {
  // Tested before the text is built, and the count is known to fit the int cast further down once
  // this has passed.
  if (summaries.size() > static_cast<std::size_t>(kMaxDesignSites))
    return Fail(
        error, tg::kErrorInternal,
        fmt::format("{}: {} design sites (at most {})", path, summaries.size(), kMaxDesignSites));
  if (!CheckWsrParameters(parameters, path, error)) return false;
  const std::string folder = CaseFolderOf(path);
  std::string out = "! The uncertainty of recurrence wind speed obtained by MCS method\n";
  out += "&CalucWSR_Parameters\n";
  // The folder taken relative to itself: the results go where the control file lies.
  out += fmt::format("ResultPath = '{}'\n\n", MakeRelativePath(folder, folder));
  // Both end years count, hence the + 1: 1961 to 2010 is 50 years.
  WriteNamelistInteger(out, "TDB_period", parameters.PeriodEnd - parameters.PeriodBeginning + 1);
  WriteNamelistInteger(out, "Recurrence_period", parameters.Recurrence_period);
  out += '\n';
  WriteNamelistLogical(out, "is_Consider_SigmaP", parameters.is_Consider_SigmaP, "σpの考慮");
  // Goes through the unquoted string writer so that the number of digits can be set here. The
  // argument 11 gives ten decimals, as 8 gives seven in Real8.
  WriteNamelistString(out, "GammaE", FormatReal(11, false, parameters.GammaE), {}, false);
  out += '\n';
  WriteNamelistInteger(out, "tu_site_num", static_cast<int>(summaries.size()), "[max. 1000]");
  for (std::size_t k = 0; k < summaries.size(); ++k) {
    const YmaxSummary& s = summaries[k];
    // Only the first entry is used. A summary without entries is written with the values of a
    // default YmaxQuantile, and the engine's check at the end decides whether they are acceptable.
    const YmaxQuantile q = s.Data_index_0.empty() ? YmaxQuantile() : s.Data_index_0.front();
    const std::string site = fmt::format("tu_site({})", k + 1);
    out += "!\n";
    out += fmt::format("{}.label = '{}'\n", site, s.SiteName);
    // Component 1 takes the values ending in _real together with theta, component 2 those ending
    // in _flat. The counts and their sigmas come from the summary, the other two values from its
    // first quantile.
    out += fmt::format("{}.component(1).N = {}\n", site, s.N_real);
    out += fmt::format("{}.component(1).Sigma_N = {}\n", site, Real8(s.Sigma_N_real));
    out += fmt::format("{}.component(1).u = {}\n", site, Real8(q.u_real));
    out += fmt::format("{}.component(1).theta_d = {}\n", site, Real8(q.theta));
    out += fmt::format("{}.component(2).N = {}\n", site, s.N_flat);
    out += fmt::format("{}.component(2).Sigma_N = {}\n", site, Real8(s.Sigma_N_flat));
    out += fmt::format("{}.component(2).u = {}\n", site, Real8(q.u_flat));
    out += fmt::format("{}.component(2).theta_d = {}\n", site, Real8(q.theta_flat));
  }
  out += "/\n";
  // The order matters: the text is stored only after the engine has accepted it, so a refusal
  // leaves an earlier control file as it was.
  return CheckWithGaleWsr(out, path, error) && Store(path, out, error);
}

}  // namespace tg::gui
