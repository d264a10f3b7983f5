/*
 * Turns the comparison settings into control file text and reads such text back. The keys are
 * spelled out separately in the formatting and the reading function, so a key renamed in one must
 * be renamed in the other. Reading fills a local settings object while the namelist object
 * remembers any failure, so the read calls need no check of their own. That state is tested before
 * the site count sizes the list and again at the end, and only then does the caller's object
 * change.
 */
#include "tools/comparetpd/compare_control_file.h"

#include <vector>

#include <fmt/format.h>

#include "common/error.h"
#include "common/paths.h"
#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/kit/paths.h"

namespace tg::comparetpd {
namespace {

constexpr std::string_view kControlFileName = "CompareTPD.tvi";
constexpr std::string_view kGeneralGroup = "nml_General";
constexpr std::string_view kSitesGroup = "nml_TCoreSites";

std::string Logical(bool value) { return value ? ".true." : ".false."; }

// "d m s": whole degrees and minutes with one decimal, seconds through
// FormatReal; every part carries the value's sign, so d*3600 + m*60 + s
// gives the value back. A negative zero is written as 0.0.
std::string Dms(double degrees) {
  const gui::DegreesMinutesSeconds dms = gui::SplitDegrees(degrees);
  // Under IEEE rules adding 0.0 turns -0.0 into 0.0. For -0.5 degrees the degree part is a zero
  // that may carry the sign, and the minus then shows only in the minutes, -30.0.
  return fmt::format("{:.1f} {:.1f} {}", dms.degrees + 0.0, dms.minutes + 0.0,
                     gui::FormatReal(8, false, dms.seconds));
}

}  // namespace

std::string CompareControlFileName(std::string_view outputFolder, std::string_view description) {
  std::string name(outputFolder);
  if (!description.empty()) name.append(description).append("_");
  return name.append(kControlFileName);
}

// Description, labels and folders go between single quotes without escaping, and a quote inside
// would end the value early. RunCompare therefore has CheckCompareSettings refuse quotes in the
// description and the labels before it writes.
std::string FormatCompareControlFile(const std::string& path, const CompareSettings& s) {
  // The folder of `path` is the base of both relative folders, and the reader takes its base the
  // same way. The text is therefore right only for a file stored at this very path.
  const std::string folder = tg::folder_of(path);
  std::string out;
  auto line = [&out](std::string_view text) { out.append(text).append("\n"); };
  line("! 風速比および風向偏角を考慮した予測地点データの補正");
  line(fmt::format("&{}", kGeneralGroup));
  line(fmt::format("extract_height_ref = {}\t! 抽出高さ（地表面からの）",
                   gui::FormatReal(8, false, s.extract_height_ref)));
  line(fmt::format("extract_height_pred = {}\t! 抽出高さ（地表面からの）",
                   gui::FormatReal(8, false, s.extract_height_pred)));
  line(fmt::format("is_df_ref = {}\t! 基準地点の風向偏角の考慮有無", Logical(s.is_df_ref)));
  line(fmt::format("is_df_pred = {}\t! 予測地点の風向偏角の考慮有無", Logical(s.is_df_pred)));
  line("");
  // The column numbers, times and background turbulence are constants here and have no field that
  // the reader fills. A value edited by hand in the file is lost at the next write.
  line("col_z_agl = 1\t! 地表面からの高さの列");
  line("col_u = 2\t! u成分の列");
  line("col_v = 3\t! v成分の列");
  line("col_k = 6\t! k成分の列（乱流エネルギーｋ）");
  line("");
  line("observation_time = 60\t! 観測時間T（秒）");
  line("evaluation_time = 3\t! 評価時間t（秒）");
  line("I_B = 0.1\t! バックグラウンドの乱れIb");
  line("");
  // The value must stay 1 as long as the sites are written to the nml_TCoreSites group below,
  // since 0 selects the other group.
  line("compare_data_type = 1\t! 0:[&nml_TPDFiles] data, 1:[&nml_TCoreSites] data");
  line("");
  line(fmt::format("Description = '{}'", s.description));
  line(fmt::format("output_folder = '{}'\t! 出力フォルダー",
                   gui::MakeRelativePath(s.outputFolder, folder)));
  line("");
  line("is_pause = .false.");
  line("/");
  line("");
  line(fmt::format("&{}", kSitesGroup));
  line(fmt::format("basic_folder = '{}'\t! TALVEN Coreフォルダー",
                   gui::MakeRelativePath(s.basicFolder, folder)));
  line("");
  // The effective label is written, not the raw field, so after reading back the site's own label
  // holds the effective one.
  line(fmt::format("reference_site.label = '{}'", EffectiveReferenceLabel(s)));
  line(fmt::format("reference_site.location.lat = {}", Dms(s.referenceSite.latitude)));
  line(fmt::format("reference_site.location.lon = {}", Dms(s.referenceSite.longitude)));
  line("");
  line(fmt::format("n_site = {}", s.predictionSites.size()));
  // The file counts sites from 1 and the vector from 0, so element 0 becomes prediction_site(1).
  // The reader applies the same shift.
  for (std::size_t i = 0; i < s.predictionSites.size(); ++i) {
    const CompareSite& site = s.predictionSites[i];
    line(fmt::format("prediction_site({}).label = '{}'", i + 1, EffectivePredictionLabel(s, i)));
    line(fmt::format("prediction_site({}).location.lat = {}", i + 1, Dms(site.latitude)));
    line(fmt::format("prediction_site({}).location.lon = {}", i + 1, Dms(site.longitude)));
  }
  line("/");
  return out;
}

bool WriteCompareControlFile(const std::string& path, const CompareSettings& settings) {
  return gui::WriteWholeFile(path, FormatCompareControlFile(path, settings));
}

bool ReadCompareControlFile(const std::string& path, CompareSettings& settings,
                            gui::ErrorSlot error, gui::ReadNotes* notes) {
  gui::CheckedNamelist file;
  if (!file.Open(path)) return file.Result(error);
  const std::string folder = tg::folder_of(path);
  CompareSettings s;
  auto folderValue = [&](std::string_view group, std::string_view key, std::string& target) {
    // An empty text is not resolved against the control file's folder, so the default stays in the
    // target.
    const std::string text = tg::trim(file.Value(group, key, gui::Need::Optional).value_or(""));
    if (!text.empty()) target = gui::MakeAbsolutePath(tg::to_slash(text), folder);
  };
  // degrees + minutes / 60 + seconds / 3600 of the numbers given.
  auto dms = [&file](const std::string& key, double& target) {
    // The 3 asked for here matches the three entries of the scale table below; change both
    // together.
    const auto parts = file.Reals(kSitesGroup, key, 3, false, gui::Need::Optional);
    if (!parts) return;
    const double scale[] = {1.0, 60.0, 3600.0};
    double value = 0.0;
    // "35 30 36" gives 35 + 30/60 + 36/3600 = 35.51. Signs are summed as they stand, so -35.5 has
    // to be given as "-35 -30 0"; "-35 30 0" reads as -34.5.
    for (std::size_t i = 0; i < parts->size(); ++i) value += (*parts)[i] / scale[i];
    target = value;
  };

  file.Real(kGeneralGroup, "extract_height_ref", s.extract_height_ref);
  file.Real(kGeneralGroup, "extract_height_pred", s.extract_height_pred);
  file.Logical(kGeneralGroup, "is_df_ref", s.is_df_ref);
  file.Logical(kGeneralGroup, "is_df_pred", s.is_df_pred);
  file.Text(kGeneralGroup, "Description", s.description);
  folderValue(kGeneralGroup, "output_folder", s.outputFolder);

  folderValue(kSitesGroup, "basic_folder", s.basicFolder);
  auto readSite = [&](const std::string& prefix, CompareSite& site) {
    file.Text(kSitesGroup, prefix + "label", site.label);
    dms(prefix + "location.lat", site.latitude);
    dms(prefix + "location.lon", site.longitude);
  };
  readSite("reference_site.", s.referenceSite);
  int count = 0;
  file.Int(kSitesGroup, "n_site", count, gui::Between(0, kMaxPredictionSites));
  // The stop has to come before the resize: a negative count would turn into a huge size in the
  // cast.
  if (!file.Ok()) return file.Result(error);
  s.predictionSites.resize(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < s.predictionSites.size(); ++i)
    readSite(fmt::format("prediction_site({}).", i + 1), s.predictionSites[i]);
  // A site numbered beyond the count means the count disagrees with the list.
  const std::string beyond = fmt::format("prediction_site({}).label", count + 1);
  // With n_site = 2 the key looked for is prediction_site(3).label. Without n_site the count is 0,
  // so a file that lists a labelled first site is refused instead of losing it silently.
  if (file.HasKey(kSitesGroup, beyond))
    file.Fail(fmt::format("n_site = {} but the file lists {}", count, beyond),
              file.LineOf(kSitesGroup, beyond));
  // Catches failures from the site values as well as the count mismatch, both of which come after
  // the first check.
  if (!file.Ok()) return file.Result(error);
  file.PassNotes(notes);

  settings = std::move(s);
  return true;
}

}  // namespace tg::comparetpd
