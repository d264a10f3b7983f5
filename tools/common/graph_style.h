// Drawing styles of the composition tools' graphs, created by the tool's
// application object and read by the graph drawing code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tg::tools {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// One plotted series, in drawing order.
struct SeriesStyle {
  int Visible = 1;  // 0: the series is not drawn
  Rgb Colour;
  int PenWidth = 0;
  int PenStyle = 0;  // 0: solid line
  std::string Name;  // legend text
  int Marker = 0;    // legend sample: 1 a hollow circle, 0 a line
};

// One graph kind.
struct GraphStyle {
  int LegendAnchor = 0;   // 0: the legend is placed from the plot's left edge
  int LegendOffsetX = 5;  // legend offset from the plot's top-left corner,
  int LegendOffsetY = 5;  // in percent of the plot width and height
  std::vector<SeriesStyle> Series;
};

// BlendDesk3: first the annual-maximum markers, then the curves and legend.
std::vector<GraphStyle> MakeBlendDesk3GraphStyles();
// BlendDesk1: one kind for curves and legend; the combined curve is hidden.
std::vector<GraphStyle> MakeBlendDesk1GraphStyles();

}  // namespace tg::tools
