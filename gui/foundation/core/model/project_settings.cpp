/*
 * Builds the default chart and graph lists and carries the persistent settings to and from a
 * namelist file of two groups. Writing checks the record first, then assembles the whole text in
 * memory and hands it over in a single call. Reading fills a fresh default record and moves it to
 * the caller once the reader reports no error. Both directions build their chart keys with the
 * same helper, so a change of key format reaches both.
 */
#include "gui/foundation/core/model/project_settings.h"

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/kit/file_writer.h"
#include "gui/foundation/core/kit/namelist.h"
#include "gui/foundation/core/model/case_checks.h"

namespace tg::gui {

namespace {

constexpr const char* kSettingsHeader = "=== TALVEN Gale Project Settings ===";
constexpr const char* kProjectGroup = "nml_TGProjSettings";
constexpr const char* kDesignSiteGroup = "nml_TGSetting_DesignSite";

GraphSettings Chart(AxisRange x, AxisRange y) {
  GraphSettings g;
  g.RangeX = x;
  g.RangeY = y;
  return g;
}

SeriesStyle Style(const char* name, int32_t symbol, Color color, int32_t visible = 1,
                  int32_t penStyle = 0) {
  SeriesStyle s;
  s.Visible = visible;
  s.Color = color;
  s.PenStyle = penStyle;
  s.Name = name;
  s.Symbol = symbol;
  return s;
}

// `n` counts from 1, so callers pass the vector index plus one: index 0 with "RangeX" gives
// "Param(1).RangeX".
std::string ParamKey(std::size_t n, const char* member) {
  return fmt::format("Param({}).{}", n, member);
}

std::string FormatRangeValue(double v) { return FormatReal(8, false, v); }

// Up to four blank-separated parts into Lower, Upper, Pitch, Center; missing
// parts keep their members.
void ReadRange(CheckedNamelist& file, const std::string& key, AxisRange& range) {
  const auto parts = file.Reals(kDesignSiteGroup, key, 4, false, Need::Optional);
  if (!parts) return;
  double* members[4] = {&range.Lower, &range.Upper, &range.Pitch, &range.Center};
  // The part count given to Reals must not exceed the four pointers here. Two parts, "0 180",
  // replace Lower and Upper and leave Pitch and Center alone.
  for (std::size_t k = 0; k < parts->size(); ++k) *members[k] = (*parts)[k];
}

}  // namespace

std::vector<GraphSettings> DefaultDesignSiteCharts() {
  const AxisRange direction{0.0, 360.0, 45.0, 0.0};
  // The order is part of the file format: position 0 is stored as Param(1), and the comment line
  // in WriteProjectSettings names the three in this order.
  return {
      Chart(direction, {0.0, 2.0, 0.2, 1.0}),     // EtV
      Chart(direction, {-10.0, 10.0, 2.0, 0.0}),  // Yaw
      Chart(direction, {0.0, 2.0, 0.2, 1.0}),     // EtS
  };
}

std::vector<GraphSettings> DefaultParameterGraphs() {
  std::vector<GraphSettings> graphs(24);
  for (std::size_t n = 0; n < graphs.size(); ++n) {
    GraphSettings& g = graphs[n];
    // Skipped graphs still hold their slot with an empty Series, so the index of every later graph
    // stays the same.
    if (n == 6 || n == 7 || n == 14 || n == 22 || n == 23) continue;  // no series
    if (n == 5 || n == 20) {
      g.LegendCorner = 1;
      g.Series = {Style("Measurement", 3, kBlack), Style("Function", 1, kBlack),
                  Style("Model", 2, kBlue, 0)};
    } else if (n == 13 || n == 21) {
      g.Series = {Style("Measurement", 1, kRed), Style("Simulation", 0, kBlack),
                  Style("Model", 2, kBlue, 0)};
    } else {
      // Here Model starts visible; the two branches above pass 0 and start it hidden.
      g.Series = {Style("Measurement", 1, kRed), Style("Function", 0, kBlack),
                  Style("Model", 2, kBlue, 1)};
    }
  }
  return graphs;
}

std::vector<GraphSettings> DefaultRecurrenceGraphs() {
  GraphSettings g;
  // Visible comes before the pen style in Style's parameters, so the dashed "Flat" has to spell
  // out its 1 first.
  g.Series = {Style("Real", 0, kRed), Style("Flat", 0, kBlue, 1, 1),
              Style("Uncertainty(Real)", 1, kRed), Style("Uncertainty(Flat)", 2, kBlue)};
  return {g};
}

ProjectSettings& SetProjectSettingsDefaults(ProjectSettings& settings) {
  settings = ProjectSettings();
  return settings;
}

bool CheckProjectSettings(const ProjectSettings& settings, const std::string& path,
                          ErrorSlot error) {
  // Just the two sigmas are tested; image sizes and chart ranges pass through unchecked.
  return CheckSigmas(settings.sigma_speed, settings.sigma_ratio, path, error);
}

bool WriteProjectSettings(const std::string& path, const ProjectSettings& settings,
                          ErrorSlot error, FileWriteGroup* group) {
  // Runs before any text is built, so a refused record reaches neither the file nor the group.
  if (!CheckProjectSettings(settings, path, error)) return false;
  std::string out;
  WriteNamelistCommentLine(out, kSettingsHeader);
  out += '\n';
  WriteNamelistGroup(out, kProjectGroup);
  WriteNamelistLogical(out, "IsCalcWCD", settings.IsCalcWCD, "風速階級毎の出現頻度の集計");
  WriteNamelistReal(out, "sigma_speed", settings.sigma_speed);
  WriteNamelistReal(out, "sigma_ratio", settings.sigma_ratio);
  out += "/\n\n";
  WriteNamelistCommentLine(out, std::string(39, '-'));
  WriteNamelistCommentLine(out, "Settings - Design site");
  WriteNamelistGroup(out, kDesignSiteGroup);
  const DesignSiteViewSettings& ds = settings.DesignSiteSettings;
  WriteNamelistInteger(out, "BmpSize_X", ds.BmpSize_X);
  WriteNamelistInteger(out, "BmpSize_Y", ds.BmpSize_Y);
  WriteNamelistInteger(out, "DPI", ds.DPI);
  WriteNamelistCommentLine(out, "Param (1):EtV, (2):Yaw, (3):EtS");
  for (std::size_t i = 0; i < ds.Param.size(); ++i) {
    const AxisRange& x = ds.Param[i].RangeX;
    const AxisRange& y = ds.Param[i].RangeY;
    const bool first = i == 0;
    // RangeX gets three parts and RangeY four, so on reading the X Center keeps its default. By
    // default the first line holds 0.0 360.0 45.0, and only the first chart's lines carry the
    // trailing explanation.
    out += fmt::format("{} = {} {} {}{}\n", ParamKey(i + 1, "RangeX"), FormatRangeValue(x.Lower),
                       FormatRangeValue(x.Upper), FormatRangeValue(x.Pitch),
                       first ? "\t! min, max, pitch" : "");
    out += fmt::format("{} = {} {} {} {}{}\n", ParamKey(i + 1, "RangeY"), FormatRangeValue(y.Lower),
                       FormatRangeValue(y.Upper), FormatRangeValue(y.Pitch),
                       FormatRangeValue(y.Center), first ? "\t! min, max, pitch, center" : "");
  }
  out += "/\n";
  if (!WriteFileTo(group, path, out)) return FailWrite(error, path);
  return true;
}

int ReadProjectSettings(const std::string& path, ProjectSettings& settings, ErrorSlot error,
                        ReadNotes* notes) {
  CheckedNamelist file;
  if (!file.Open(path)) {
    // A file that is not found returns -1 without filling `error`, so callers can treat it as "use
    // what you have"; any other failure to open is an error and returns 0.
    if (file.Error()->code() == tg::kErrorNotFound) return -1;
    file.Result(error);
    return 0;
  }
  ProjectSettings read;
  file.Logical(kProjectGroup, "IsCalcWCD", read.IsCalcWCD);
  // The site wind engine's limits (CheckProjectSettings).
  file.Real(kProjectGroup, "sigma_speed", read.sigma_speed, kSigmaSpeedLimits);
  file.Real(kProjectGroup, "sigma_ratio", read.sigma_ratio, kSigmaRatioLimits);

  std::vector<GraphSettings>& charts = read.DesignSiteSettings.Param;
  // The default list sets the number of charts, not the file, so no key past Param(3) is looked
  // up.
  for (std::size_t i = 0; i < charts.size(); ++i) {
    ReadRange(file, ParamKey(i + 1, "RangeX"), charts[i].RangeX);
    ReadRange(file, ParamKey(i + 1, "RangeY"), charts[i].RangeY);
  }
  // The reads above are not checked one by one; this single test covers them all and must stay
  // ahead of the move. Notes are passed on only after it succeeds.
  if (!file.Result(error)) return 0;
  file.PassNotes(notes);
  settings = std::move(read);
  return 1;
}

}  // namespace tg::gui
