// The arithmetic of the tropical-cyclone parameter graphs, free of any
// toolkit: the chart kinds with their labels, the default and data-fitted
// axes, the page layouts of the three graph pages and of a single panel,
// which chart a point of a page hits, the geometry of the model-function and
// correlation tables, the series a probability panel plots, and the CSV
// text of the tables.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "gui/foundation/core/drawdata/tc_graph_data.h"
#include "gui/foundation/core/kit/geometry.h"
#include "gui/foundation/core/model/case_model.h"
#include "gui/talvengale/views/core/chart_axes.h"

namespace tg::views {

using tg::gui::TcGraphData;

// View kinds of the graph pages (page modes 0, 1, 2) and of their
// single-panel pages.
inline constexpr int kTcGraphPageKind0 = 3;
inline constexpr int kTcSinglePanelKind0 = 11;
inline constexpr int kTcPageModes = 3;

// The page mode (0-2) of a view kind 3-5 or 11-13; -1 for any other kind.
int TcPageModeOfViewKind(int viewKind);
// The first chart kind of a page mode: 0, 8, 15.
int TcBaseChartKind(int pageMode);

// What a chart kind (0-23) shows.
bool IsTcTableKind(int kind);       // 6, 7, 14, 22, 23
bool IsTcPanelKind(int kind);       // 0-5, 8-13, 15-21
bool IsTcOccurrenceKind(int kind);  // 5, 20
bool IsTcGumbelKind(int kind);      // 13, 21
// 0-4 for the probability plots of dp, rm, c, theta, dmin; -1 otherwise.
int TcParameterOfKind(int kind);

struct ChartLabels {
  const char* title = "";
  const char* x = "";
  const char* y = "";
};
// The title and axis labels of a chart kind; empty texts outside 0-23.
ChartLabels TcChartLabels(int kind);
// The same for a chart alone on the single-panel page: a Gumbel panel there
// is titled kTcGumbelPanelTitle.
inline constexpr const char* kTcGumbelPanelTitle = "Annual maximum gradient wind speed Ug";
ChartLabels TcSinglePanelLabels(int kind);

// The axes of a chart kind before any data: from the simulation length
// (the plotting positions 1/(N+1) ... N/(N+1) on the Weibull scale, rounded
// outward) and the kind's fixed ranges. Defaults and current alike.
PanelAxes TcDefaultAxes(int kind, const tg::gui::CaseData& c);
// The defaults fitted to the data: the sample plots span their measured
// plotting positions, dmin spans +-rsim, the occurrence axis reaches the
// largest class frequency (1.0 without classes), the Gumbel panels grow to
// the right and upwards in steps of their ticks until every point shows;
// then current = defaults.
void FitTcAxesToData(int kind, PanelAxes& axes, const tg::gui::CaseData& c,
                     const TcGraphData& data);

// The panels, areas and titles of a graph page.
struct TcPageLayout {
  int titleCount = 0, panelCount = 0, areaCount = 0;
  int h = 0;  // title band height
  int k = 0, a = 0, b = 0;
  std::array<tg::gui::Rect, 4> titles{};
  std::array<std::string, 4> titleTexts{};
  std::array<tg::gui::Rect, 7> cells{};  // reduced to 297 : 210
  std::array<tg::gui::Rect, 7> plots{};
  std::array<int, 7> kinds{};
  std::array<tg::gui::Rect, 2> areas{};
};

// The page before its tables are drawn, in the drawing rectangle `rc`.
TcPageLayout LayoutTcPage(int pageMode, const tg::gui::Rect& rc);
// Mode 0 and 2: the model-function table ended at `bottom`: area 0 ends
// there, the following title (2 in mode 0, 3 in mode 2) moves below it; in
// mode 0 area 1 starts after that title, in mode 2 panel 6 takes the space
// down to the correlation title.
void PlaceAfterModelTable(TcPageLayout& page, int pageMode, const tg::gui::Rect& rc, int bottom);
// The correlation tables ended at `bottom`: their area ends there.
void PlaceAfterCorrelationTable(TcPageLayout& page, int pageMode, int bottom);
// The area that holds the correlation tables: 1 in mode 0 and 2, 0 in mode 1.
int TcCorrelationArea(int pageMode);

// The chart kind a point of the page hits: a panel cell before an area,
// the page's first kind when nothing is hit.
int HitTcChartKind(const TcPageLayout& page, int pageMode, int x, int y);

// The plot rectangle of a single-panel page: the chart inset of the panels,
// or for tables a 2 % margin on the screen and none in print.
tg::gui::Rect TcSinglePanelPlotRect(int kind, const tg::gui::Rect& rc, bool printing);

// The model-function table: its texts and the geometry of a table drawn
// into a rectangle `width` wide.
struct ModelTableRow {
  const char* symbol = "";  // column 4
  const char* name = "";    // column 5
  double value = 0.0;       // column 6
};
struct ModelTableGroup {
  const char* text = "";
  int rows = 0;
};
struct ModelTable {
  std::array<std::vector<ModelTableGroup>, 3> groups;  // columns 1-3
  std::vector<ModelTableRow> rows;                     // 20
};
ModelTable BuildModelTable(const tg::gui::OdmParameters& odm);
struct ModelTableGeometry {
  int n = 0;     // display columns of the widest texts of columns 1-5
  int unit = 0;  // width of one column
  int half = 0;
  int font = 0;
  int quarter = 0;
  int rowHeight = 0;
  std::array<int, 6> widths{};
  int width = 0;   // sum of the widths
  int height = 0;  // 21 rows
};
ModelTableGeometry ModelTableLayout(const ModelTable& table, int width);
inline constexpr const char* kModelHeaderNames = "Typhoon parameter name";
inline constexpr const char* kModelHeaderFunctions = "Analytical function name & parameter";
inline constexpr const char* kModelHeaderValue = "Value";

// The correlation tables: one block (measured) or two (and modified).
// The coefficients of ΔP, Rm and C are those of their base-10 logarithms.
inline constexpr std::array<const char*, 5> kCorrelLabels = {"log10(ΔP)", "log10(Rm)", "log10(C)",
                                                             "θ", "dmin"};
inline constexpr const char* kCorrelTitleMeasured = "Correlation coefficient based on measurement";
inline constexpr const char* kCorrelTitleModified =
    "Correlation coefficient based on \nmodified orthogonal decomposition method";
struct CorrelTableGeometry {
  int cw = 0, ch = 0;
  int q = 0, hw = 0;
  int colW = 0, rowH = 0, labW = 0;
  int blocks = 1, titleRows = 1;
  int width = 0, height = 0;
};
// The geometry of a correlation table of `blocks` blocks for the text cell
// cw x ch: the label column and the value columns are n + 1 cells wide plus
// a cell of margin, n the display columns of the widest label (10), the
// value columns at least 11 cells.
CorrelTableGeometry CorrelTableLayout(int cw, int ch, int blocks);
// The text cell of a single-panel table `width` wide: width / 71 (one block)
// or / 127 (two), the table's cells less one or five; in print scaled by
// width / printerWidth.
int SinglePanelCorrelCharWidth(int width, int blocks, bool printing, int printerWidth);
// A cell's text: "%.3f", empty for the no-value mark or a cell the matrix
// lacks.
std::string CorrelCellText(const std::vector<tg::gui::CorrelRow>& m, std::size_t r, std::size_t c);

// The x and y values of one probability panel: series 0 measured, 1 model
// function (gap = the no-value mark), 2 simulated (gap = 0). False for
// another series (lists emptied, gap untouched); true with empty lists for
// kinds without samples.
bool GetChartSeries(const TcGraphData& data, int panelKind, int series, std::vector<double>& x,
                    std::vector<double>& y, double& gap);

// The CSV text of a table kind: lines ended by "\n", fields separated by
// ", "; empty for any other kind.
std::string TcParameterCsv(const TcGraphData& data, int kind);

}  // namespace tg::views
