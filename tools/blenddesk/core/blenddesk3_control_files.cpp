/*
 * Writes the input files of the three BlendDesk3 engines and reads the composition file back on
 * import. The writers take records filled by the caller, number their sites from 1 and build the
 * whole text before writing it. The reader collects into a fresh record, checks the site count
 * against the list, copies the shared settings into each site and only then replaces the caller's
 * record. Keys and group names are part of the engines' input format, and those of the composition
 * file must also match between its writer and its reader.
 */
#include "tools/blenddesk/core/blenddesk3_control_files.h"

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"
#include "tools/blenddesk/core/control_text.h"

namespace tg::blenddesk {

namespace {

// Shared by WriteCompositionControl and ReadCompositionControl; the other two groups are only
// written, so their names stand directly in their writers.
constexpr const char* kPhase3Group = "nml_TSB_Phase3";
// The precision of FormatReal for the reals of the uncertainty control file
// (seven decimals) and for GammaE (ten).
constexpr int kRealPrecision = 8;
constexpr int kGammaPrecision = 11;

// Formats the component values that are written as plain lines; GammaE and the moving average
// range go through WriteNamelistReal, which is given its precision directly.
std::string Real(double value, int precision = kRealPrecision) {
  return tg::gui::FormatReal(precision, false, value);
}

}  // namespace

// Any value other than kMethodMcp, not just 0, yields "MCS".
const char* MethodName(int method) { return method == kMethodMcp ? "MCP" : "MCS"; }

// The method is part of the name, so the files of both methods can lie in one folder without one
// replacing the other.
std::string RodizAzeControlName(int method) {
  return fmt::format("TSB_RodizAze_{}.tvi", MethodName(method));
}

// WindSpeedKind, IsConsiderSigmaP, L and MovingAverageRange are not written, nor are the runs and
// uncertainty values of the sites. An export followed by an import therefore brings these back at
// their defaults.
bool WriteCompositionControl(const std::string& path, const CompositionSettings& settings) {
  using tg::gui::MakeRelativePath;
  const std::string base = FolderOf(path);
  // Every path below goes through this, relative to the folder that the reader resolves against; a
  // path written without it would tie the file to its present place.
  const auto rel = [&](const std::string& p) { return Quoted(MakeRelativePath(p, base)); };
  std::string t;
  t += "! Composition of the tropical cyclone and the extratropical cyclone\n";
  t += fmt::format("&{}\n", kPhase3Group);
  t += fmt::format("Description = {}\n", Quoted(settings.Description));
  t += "\n";
  // The engine composes con_ymxAve whatever kind the detail dialog shows.
  t += "u_kind = 6\t! 風速種別 1:ymxg, 2:ymxgAve, 3:ymx, 4:ymxAve, 5:con_ymx, 6:conymxAve\n";
  t += "\n";
  t += fmt::format("site_num = {}\n", settings.Sites.size());
  for (std::size_t i = 0; i < settings.Sites.size(); ++i) {
    const CompositionSiteEntry& s = settings.Sites[i];
    // Common prefix of a site's four keys; the first site in the list becomes site_info(1).
    const std::string k = fmt::format("site_info({})", i + 1);
    t += fmt::format("{}.label = {}\n", k, Quoted(s.Label));
    t += fmt::format(
        "{}.ymax_file = {}\t! フェーズ１で出力された年最大風速ファイル(XXXX_ymax.dat)\n", k,
        rel(s.YmaxFile));
    t += fmt::format(
        "{}.simulation_result_file = {}\t! "
        "台風シミュレーション結果ファイル（ソート済みファイル）\n",
        k, rel(s.SimulationResultFile));
    t += fmt::format("{}.output_file = {}\t! 出力ファイル\n", k, rel(s.OutputFile));
  }
  t += "\n";
  t += fmt::format("Recurrence_period = {}\n", settings.RecurrencePeriod);
  // Namelist logicals are written in the Fortran form. The value is the one of the whole run; the
  // flags held by the single sites are ignored.
  t += fmt::format("IsConsideration = {}\n", settings.IsConsideration ? ".true." : ".false.");
  t += "\n";
  t += fmt::format("typhoon_case_file = {}\t! 台風ケースファイル\n", rel(settings.TyphoonCaseFile));
  t += fmt::format("output_folder = {}\t! 出力フォルダ－\n", rel(settings.OutputFolder));
  t += "/\n";
  return tg::gui::WriteWholeFile(path, t);
}

bool ReadCompositionControl(const std::string& path, CompositionSettings& settings,
                            tg::gui::ErrorSlot error, tg::gui::ReadNotes* notes) {
  tg::gui::CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  const std::string base = FolderOf(path);
  const auto text = [&](const std::string& key) { return ReadText(file, kPhase3Group, key); };

  CompositionSettings read;
  read.Description = text("Description");
  // u_kind is read by the engine alone; the tool always composes kind 6.
  int count = 0;
  // An absent count leaves 0. The upper bound is checked before the loop, so a corrupt number
  // cannot set off millions of lookups and site records.
  file.Int(kPhase3Group, "site_num", count, tg::gui::Between(0, kMaxListedEntries));
  for (int i = 1; i <= count && file.Ok(); ++i) {
    const std::string k = fmt::format("site_info({})", i);
    CompositionSiteEntry site;
    site.Label = text(k + ".label");
    site.YmaxFile = AbsoluteOrEmpty(text(k + ".ymax_file"), base);
    site.SimulationResultFile = AbsoluteOrEmpty(text(k + ".simulation_result_file"), base);
    site.OutputFile = AbsoluteOrEmpty(text(k + ".output_file"), base);
    // A site is kept even when its texts are empty, so the position in the list always matches the
    // number in the file: site_info(3) becomes Sites[2].
    read.Sites.push_back(std::move(site));
  }
  // A site numbered beyond the count means the count disagrees with the list.
  if (const std::string beyond = fmt::format("site_info({}).label", count + 1);
      file.Ok() && file.HasKey(kPhase3Group, beyond))
    file.Fail(fmt::format("site_num = {} but the file lists {}", count, beyond),
              file.LineOf(kPhase3Group, beyond));
  file.Int(kPhase3Group, "Recurrence_period", read.RecurrencePeriod);
  file.Logical(kPhase3Group, "IsConsideration", read.IsConsideration);
  if (const std::string v = AbsoluteOrEmpty(text("typhoon_case_file"), base); !v.empty())
    read.TyphoonCaseFile = v;
  if (const std::string v = AbsoluteOrEmpty(text("output_folder"), base); !v.empty())
    read.OutputFolder = v;
  // Covers all the lookups above at once. Notes are passed on only after it, so a refused file
  // hands over none of them.
  if (!file.Ok()) return file.Result(error);
  file.PassNotes(notes);
  // Has to wait until the common values are read, as they follow the sites. With Recurrence_period
  // = 100 both runs of each site change from their default 50 to 100; the moving average range is
  // the default 1.0, since the file holds none.
  for (CompositionSiteEntry& site : read.Sites) {
    site.IsConsideration = read.IsConsideration;
    site.MovingAverageRange = read.MovingAverageRange;
    for (CompositionRun& run : site.Runs) run.RecurrencePeriod = read.RecurrencePeriod;
  }
  settings = std::move(read);
  return true;
}

// Only Label and File of each site are used; the years and parameters already loaded in YmaxData
// play no part.
bool WriteGumbelControl(const std::string& path, const std::vector<YmaxData>& sites,
                        int recurrencePeriod) {
  using tg::gui::WriteNamelistString;
  const std::string base = FolderOf(path);
  std::string t;
  t += "! 修正ガンベルモデル\n";
  tg::gui::WriteNamelistGroup(t, "TSB_Gumbel_Parameters");
  // The result tables go beside the control file.
  WriteNamelistString(t, "ResultPath", "./", {}, true);
  t += "\n";
  tg::gui::WriteNamelistInteger(t, "tsbg_site_num", static_cast<int>(sites.size()));
  for (std::size_t i = 0; i < sites.size(); ++i) {
    // The dot belongs to this prefix, unlike in the other two writers, so the key names are
    // appended directly: "tsbg_site(1)." + "label".
    const std::string k = fmt::format("tsbg_site({}).", i + 1);
    WriteNamelistString(t, k + "label", sites[i].Label, {}, true);
    WriteNamelistString(t, k + "ymax_file", tg::gui::MakeRelativePath(sites[i].File, base), {},
                        true);
  }
  t += "\n";
  tg::gui::WriteNamelistInteger(t, "Recurrence_period", recurrencePeriod);
  t += "/\n";
  return tg::gui::WriteWholeFile(path, t);
}

bool WriteRodizAzeControl(const std::string& path, const RodizAzeSettings& settings, int method) {
  using tg::gui::WriteNamelistInteger;
  std::string t;
  // The engine names the method of its result after calc_kind; this first
  // line is a comment only.
  t += "! The uncertainty of recurrence wind speed obtained by MCS method\n";
  t += "&RodizAze_Parameters\n";
  t += "ResultPath = './'\n";
  t += "\n";
  // A length in years with both ends counted: 1961 to 2007 gives 47.
  WriteNamelistInteger(t, "TDB_period", settings.TDB_period_end - settings.TDB_period_begin + 1);
  WriteNamelistInteger(t, "Recurrence_period", settings.Recurrence_period);
  // The engine counts its kinds from 1 and the tool its methods from 0: MCS (0) becomes 1, the
  // annual maxima, and MCP (1) becomes 2, the modified Gumbel model.
  WriteNamelistInteger(t, "calc_kind", method + 1,
                       "計算種別（1:年最大風速, 2:修正ガンベルモデル）");
  t += "\n";
  tg::gui::WriteNamelistLogical(t, "is_Consider_SigmaP", settings.is_Consider_SigmaP, "σpの考慮");
  // Has its own, higher precision; at kRealPrecision the constant would lose three decimals.
  tg::gui::WriteNamelistReal(t, "GammaE", settings.GammaE, {}, kGammaPrecision);
  tg::gui::WriteNamelistReal(t, "MovingAvarageRange", settings.MovingAvarageRange,
                             "移動平均範囲（風速値）", kRealPrecision);
  t += "\n";
  WriteNamelistInteger(t, "tu_site_num", static_cast<int>(settings.Sites.size()), "[max. 1000]");
  for (std::size_t i = 0; i < settings.Sites.size(); ++i) {
    const CompositionSite& s = settings.Sites[i];
    const std::string k = fmt::format("tu_site({})", i + 1);
    // A lone comment mark, which separates the sites for a human reader and means nothing to a
    // namelist.
    t += "!\n";
    t += fmt::format("{}.label = {}\n", k, Quoted(s.label));
    // Written as it stands, without MakeRelativePath, because the record holds a bare file name.
    t += fmt::format("{}.composition_result_file = {}\n", k, Quoted(s.composition_result_file));
    // The combined component is computed by the engine, never given to it.
    for (int j = 1; j <= 2; ++j) {
      // The file counts components from 1, the array from 0: component(1) is T from index 0 and
      // component(2) is E from index 1.
      const SiteComponent& c = s.component[j - 1];
      const std::string kc = fmt::format("{}.component({})", k, j);
      // Only the five inputs are written; Sigma_U and u_result of the component are left out.
      t += fmt::format("{}.N = {}\n", kc, c.N);
      t += fmt::format("{}.u = {}\n", kc, Real(c.u));
      t += fmt::format("{}.theta_d = {}\n", kc, Real(c.theta_d));
      t += fmt::format("{}.Sigma_N = {}\n", kc, Real(c.Sigma_N));
      t += fmt::format("{}.average_v = {}\n", kc, Real(c.average_v));
    }
  }
  t += "/\n";
  return tg::gui::WriteWholeFile(path, t);
}

}  // namespace tg::blenddesk
