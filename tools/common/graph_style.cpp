/*
 * Builds the fixed style lists of two tools' graphs, one GraphStyle per graph kind, each with
 * three series in the order blue, green, red. Every call returns a fresh vector, so a caller may
 * alter its own copy.
 */
#include "tools/common/graph_style.h"

namespace tg::tools {

namespace {

constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kRed{255, 0, 0};

// PenStyle is not a parameter and keeps its default 0.
SeriesStyle Series(const char* name, Rgb colour, int penWidth, int marker, int visible) {
  SeriesStyle s;
  s.Visible = visible;
  s.Colour = colour;
  s.PenWidth = penWidth;
  s.Name = name;
  s.Marker = marker;
  return s;
}

}  // namespace

std::vector<GraphStyle> MakeBlendDesk3GraphStyles() {
  GraphStyle markers;
  markers.Series = {Series("Measurment", kBlue, 0, 1, 1), Series("Measurment", kGreen, 0, 1, 1),
                    Series("Measurment", kRed, 0, 1, 1)};
  GraphStyle curves;
  curves.Series = {Series("Tropical Cyclone", kBlue, 2, 0, 1),
                   Series("Extratropical Cyclone", kGreen, 2, 0, 1),
                   Series("Combined Cyclone", kRed, 2, 0, 1)};
  return {markers, curves};
}

std::vector<GraphStyle> MakeBlendDesk1GraphStyles() {
  GraphStyle curves;
  // The hidden third curve still takes its entry, so this list has three series too.
  curves.Series = {Series("Tropical Cyclone", kBlue, 0, 0, 1),
                   Series("Extratropical Cyclone", kGreen, 0, 0, 1),
                   Series("Combined Cyclone", kRed, 0, 0, 0)};
  return {curves};
}

}  // namespace tg::tools
