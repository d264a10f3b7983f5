// The settings of a project that belong to no case: the wind-speed-class
// switch, the project values of the averaging-time correction, and how the
// result views and the design-site view draw (image sizes, axis ranges,
// series styles). The record and its file ProjectSettings.tgenv, which
// carries the switch, the two sigmas and the design-site charts' ranges; the
// other members always keep their defaults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/foundation/core/kit/core_error.h"
#include "gui/foundation/core/kit/read_notes.h"

namespace tg::gui {

class FileWriteGroup;

inline constexpr const char* kProjectSettingsFileName = "ProjectSettings.tgenv";

// A colour: red in the low byte, then green, then blue.
using Color = uint32_t;
constexpr Color MakeColor(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<Color>(red) | (static_cast<Color>(green) << 8) |
         (static_cast<Color>(blue) << 16);
}
inline constexpr Color kBlack = MakeColor(0, 0, 0);
inline constexpr Color kRed = MakeColor(255, 0, 0);
inline constexpr Color kBlue = MakeColor(0, 0, 255);

// One axis of a chart: its ends, the tick spacing and the value at which the
// chart draws its reference line.
struct AxisRange {
  double Lower = 0.0;
  double Upper = 0.0;
  double Pitch = 0.0;
  double Center = 0.0;
};

// How one data series of a graph is drawn.
struct SeriesStyle {
  int32_t Visible = 1;            // 0 hides the series and its legend entry
  tg::gui::Color Color = kBlack;  // pen colour
  int32_t Width = 0;              // pen width
  int32_t PenStyle = 0;           // 0 solid, 1 dashed, 2 dotted
  std::string Name;               // legend text
  int32_t Symbol = 0;             // the marker; each view gives the values their meaning
};

// One graph of a result view or one chart of the design-site view.
struct GraphSettings {
  int32_t LegendCorner = 0;  // 0 the legend at the plot's left edge, 1 at its right
  int32_t LegendX = 5;       // from the corner, percent of the plot width
  int32_t LegendY = 5;       // from the top, percent of the plot height
  AxisRange RangeX;
  AxisRange RangeY;
  std::vector<SeriesStyle> Series;  // in the order the view draws its series
};

// The size (pixels) and resolution (dots per inch) of the image a view
// renders when it draws into a bitmap.
struct ViewImage {
  int32_t BmpSize_X = 800;
  int32_t BmpSize_Y = 600;
  int32_t DPI = 96;
};

// The charts of the design-site view: EtV (speed-up ratio), Yaw (deflection
// angle), EtS.
std::vector<GraphSettings> DefaultDesignSiteCharts();
// The twenty-four tropical-cyclone parameter graphs.
std::vector<GraphSettings> DefaultParameterGraphs();
// The one graph of the recurrence wind speed view.
std::vector<GraphSettings> DefaultRecurrenceGraphs();

struct DesignSiteViewSettings : ViewImage {
  std::vector<GraphSettings> Param = DefaultDesignSiteCharts();
};

struct GraphImageSettings : ViewImage {
  std::vector<GraphSettings> Graphs = DefaultParameterGraphs();
};

struct FreqWsImageSettings : ViewImage {
  std::vector<GraphSettings> Graphs = DefaultRecurrenceGraphs();
};

// The record; every member starts at its default. Copies are deep.
struct ProjectSettings {
  bool IsCalcWCD = false;    // run TSB_WCD for every design site after a case's run
  double sigma_speed = 2.6;  // speed form of the averaging-time correction, m/s
  double sigma_ratio = 0.1;  // ratio form of the averaging-time correction
  DesignSiteViewSettings DesignSiteSettings;
  ViewImage MapImage;
  ViewImage DesignSiteImage;
  GraphImageSettings GraphImage;  // also the composition and predicted-wind-speed views
  FreqWsImageSettings FreqWsImage;
};

// Resets every member to its default, the lists rebuilt from scratch, and
// returns the record.
ProjectSettings& SetProjectSettingsDefaults(ProjectSettings& settings);

// The values of the record its file carries that the engines take: the
// sigmas within Gale5's limits (CheckSigmas). False with a coded error (code
// 2) naming `path` otherwise.
bool CheckProjectSettings(const ProjectSettings& settings, const std::string& path,
                          ErrorSlot error = nullptr);

// Writes the persistent part of `settings` to `path` (UTF-8, LF, through the
// one file writer): the switch, the sigmas, the design-site image size and the
// three charts' ranges (the reals at seven decimals, whole numbers with
// ".0"). False, with any old file whole, when the file cannot be written or
// CheckProjectSettings refuses the record. With a `group` the file is
// staged there and put in place by its Commit().
bool WriteProjectSettings(const std::string& path, const ProjectSettings& settings,
                          ErrorSlot error = nullptr, FileWriteGroup* group = nullptr);

// Reads a settings file over the defaults: -1 when the file cannot be opened
// (then `settings` is left as it was), otherwise 1 after resetting `settings`
// and reading IsCalcWCD (a logical), the sigmas and, for each chart, up to
// four parts of RangeX and RangeY (missing parts keep their values). Absent
// or empty keys keep their defaults; the image sizes are never read. 0, with
// `settings` left as it was and the coded error in `error`, when the file
// does not keep the reading rule (empty, cut, a value that is not a number).
// An IsCalcWCD that is no logical value reads as false with a note in `notes`.
int ReadProjectSettings(const std::string& path, ProjectSettings& settings,
                        ErrorSlot error = nullptr, ReadNotes* notes = nullptr);

}  // namespace tg::gui
