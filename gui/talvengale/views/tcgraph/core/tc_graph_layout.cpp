/*
 * Turns a chart kind (0-23), a page mode (0-2) and the loaded data into labels, axes, rectangles,
 * series and table texts, without drawing. The kind is the common key: a page mode gives its first
 * kind, the panel index is added to it, and labels, axes and series are chosen from the sum. A
 * page is laid out in two passes: LayoutTcPage sets what follows from the rectangle alone, then
 * the PlaceAfter functions correct it once the drawn tables' bottoms are known, and hit testing
 * reads the corrected layout. BuildModelTable feeds both the table geometry and the CSV text. The
 * functions share constant tables but no changing state.
 */
#include "gui/talvengale/views/tcgraph/core/tc_graph_layout.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "common/text.h"
#include "gui/foundation/core/drawdata/drawdata_files.h"

namespace tg::views {
namespace {

using tg::gui::Rect;

// The index is the chart kind, and the texts are title, x axis, y axis. Rows with three empty
// texts are the table kinds 6, 7, 14, 22 and 23; they must stay, or the kinds after them would
// take the wrong labels. Kinds 13 and 21 lack just the title, which TcSinglePanelLabels fills in.
constexpr std::array<ChartLabels, 24> kLabels = {{
    {"Central pressure difference ΔP", "ln(-ln(1-F))", "log10(ΔP)"},
    {"Radius to maximum winds Rm", "ln(-ln(1-F))", "log10(Ｒm)"},
    {"Translation velocity C", "ln(-ln(1-F))", "log10(Ｃ)"},
    {"Approach direction θ", "normsinv", "θ"},
    {"Minimum approach distance dmin", "j/(n+1)", "ｄmin(km)"},
    {"Annual occurrence rate λ", "numbers of occurrence", "probability"},
    {"", "", ""},
    {"", "", ""},
    {"Central pressure difference ΔP", "ln(-ln(1-F))", "log10(ΔP)"},
    {"Radius to maximum winds Rm", "ln(-ln(1-F))", "log10(Ｒm)"},
    {"Translation velocity C", "ln(-ln(1-F))", "log10(Ｃ)"},
    {"Approach direction θ", "normsinv", "θ"},
    {"Minimum approach distance dmin", "j/(n+1)", "ｄmin(km)"},
    {"", "-ln(-ln(F))", "Ｕg(m/s)"},
    {"", "", ""},
    {"Central pressure difference ΔP", "ln(-ln(1-F))", "log10(ΔP)"},
    {"Radius to maximum winds Rm", "ln(-ln(1-F))", "log10(Ｒm)"},
    {"Translation velocity C", "ln(-ln(1-F))", "log10(Ｃ)"},
    {"Approach direction θ", "normsinv", "θ"},
    {"Minimum approach distance dmin", "j/(n+1)", "ｄmin(km)"},
    {"Annual occurrence rate λ", "numbers of occurrence", "probability"},
    {"", "-ln(-ln(F))", "Ｕg(m/s)"},
    {"", "", ""},
    {"", "", ""},
}};

constexpr const char* kTitleComparison =
    "Comparison　between the measured probablitiy distribution \nof tropical cyclone parameters "
    "and the model function";
constexpr const char* kTitleModelFunctions = "The model functions";
constexpr const char* kTitleCorrelMeasured =
    "Correlation coefficient between tropical cyclone parameters \nbased on measurement";
constexpr const char* kTitleDistribution =
    "Probability distribution of tropical cyclone parameters";
constexpr const char* kTitleAnnualMax =
    "Frequency distribution of annual maximum gradient wind speed \nbased on measurement and "
    "simulation";
constexpr const char* kTitleCorrelBoth =
    "Correlation coefficient between the tropical cyclone parameters based on measurement and "
    "the simulation";

// Right and bottom edges are outside, so a point on the edge shared by two neighbouring cells
// belongs to one of them, and an empty rectangle contains no point.
bool Contains(const Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// ComputeAxisStep widens lo and hi in place to multiples of the step, so it must run before they
// are stored: -3.1 and 0.9 come back as -3.5 and 1.0 with step 0.5. Both are copies, so the
// caller's values stay as they were.
void SetRange(double lo, double hi, double& min, double& max, double& step) {
  step = tg::gui::ComputeAxisStep(lo, hi);
  min = lo;
  max = hi;
}

// The plot is inset from the reduced cell, not from the one passed in, so the cell has to be
// stored first. A cell of 500 x 443 is reduced to 500 x 353 before the inset.
void SetCell(TcPageLayout& page, int i, const Rect& cell) {
  const std::size_t j = static_cast<std::size_t>(i);
  page.cells[j] = ReduceCellToPageAspect(cell);
  page.plots[j] = InsetPlotRect(page.cells[j]);
}

// fmt writes a decimal point whatever the locale, which keeps the number in one piece in a
// comma-separated line.
std::string Fixed4(double v) { return fmt::format("{:.4f}", v); }

// The cells a correlation label takes: the widest label's display columns
// and one more.
int CorrelLabelCells() {
  // Measured in display columns, not bytes, because the labels hold Greek letters: "log10(ΔP)"
  // takes 10 columns, so the result is 11.
  int widest = 0;
  for (const char* label : kCorrelLabels) widest = std::max(widest, tg::display_width(label));
  return widest + 1;
}

// Fields are joined as they are, without quoting, so a field must not contain a comma or a line
// break. Empty fields still get their separator and keep the later columns in place.
std::string JoinFields(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) line += ", ";
    line += fields[i];
  }
  return line + "\n";
}

}  // namespace

int TcPageModeOfViewKind(int viewKind) {
  if (viewKind >= kTcGraphPageKind0 && viewKind < kTcGraphPageKind0 + kTcPageModes)
    return viewKind - kTcGraphPageKind0;
  if (viewKind >= kTcSinglePanelKind0 && viewKind < kTcSinglePanelKind0 + kTcPageModes)
    return viewKind - kTcSinglePanelKind0;
  return -1;
}

// A mode other than 1 or 2, including the -1 of TcPageModeOfViewKind, counts as mode 0.
int TcBaseChartKind(int pageMode) { return pageMode == 1 ? 8 : pageMode == 2 ? 15 : 0; }

bool IsTcTableKind(int kind) {
  return kind == 6 || kind == 7 || kind == 14 || kind == 22 || kind == 23;
}
bool IsTcPanelKind(int kind) { return kind >= 0 && kind <= 21 && !IsTcTableKind(kind); }
bool IsTcOccurrenceKind(int kind) { return kind == 5 || kind == 20; }
bool IsTcGumbelKind(int kind) { return kind == 13 || kind == 21; }

// The three pages show the same five plots in the same order, starting at kinds 0, 8 and 15, so
// subtracting the start gives the parameter: kind 17 is 2, the translation velocity.
int TcParameterOfKind(int kind) {
  if (kind >= 0 && kind <= 4) return kind;
  if (kind >= 8 && kind <= 12) return kind - 8;
  if (kind >= 15 && kind <= 19) return kind - 15;
  return -1;
}

ChartLabels TcChartLabels(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kLabels.size())) return {};
  return kLabels[static_cast<std::size_t>(kind)];
}

ChartLabels TcSinglePanelLabels(int kind) {
  ChartLabels labels = TcChartLabels(kind);
  // On a graph page the area title above names the Gumbel panel; alone on
  // its page it has none.
  if (IsTcGumbelKind(kind)) labels.title = kTcGumbelPanelTitle;
  return labels;
}

PanelAxes TcDefaultAxes(int kind, const tg::gui::CaseData& c) {
  AxisSet d;
  const double n = c.L;
  // The smallest and largest plotting positions, 1/(n+1) and n/(n+1), on the Weibull scale. For n
  // = 10000 they are -9.21 and 2.22, which SetRange widens to -10 and 4 with step 2.
  const double lo = std::log(-std::log(1.0 - 1.0 / (n + 1.0)));
  const double hi = std::log(-std::log(1.0 - n / (n + 1.0)));
  // A simulation length below 1 has no plotting positions: the constructed
  // range stays.
  if (std::isfinite(lo) && std::isfinite(hi)) SetRange(lo, hi, d.xmin, d.xmax, d.xstep);
  // The y axis of the first three parameters is a base-10 logarithm, so 1 to 3 covers values from
  // 10 to 1000. The branches below replace this range for the other plots.
  SetRange(1.0, 3.0, d.ymin, d.ymax, d.ystep);
  const int parameter = TcParameterOfKind(kind);
  if (parameter == 3) {
    // The initialiser's order is xmin, ymin, xmax, ymax, xstep, ystep: here x runs from -3 to 3 by
    // 1 and y from 0 to 360 by 45.
    d = AxisSet{-3.0, 0.0, 3.0, 360.0, 1.0, 45.0};
  } else if (parameter == 4) {
    // The x axis is the probability j/(n+1), hence 0 to 1. The y range holds until FitTcAxesToData
    // replaces it with the simulation radius.
    d.xmin = 0.0;
    d.xmax = 1.0;
    d.xstep = 0.2;
    SetRange(-1000.0, 1000.0, d.ymin, d.ymax, d.ystep);
  } else if (IsTcOccurrenceKind(kind)) {
    d = AxisSet{-1.0, 0.0, 11.0, 1.0, 2.0, 0.2};
  } else if (IsTcGumbelKind(kind)) {
    d = AxisSet{-2.0, 0.0, 8.0, 60.0, 2.0, 10.0};
  }
  return PanelAxes{d, d};
}

void FitTcAxesToData(int kind, PanelAxes& axes, const tg::gui::CaseData& c,
                     const TcGraphData& data) {
  // Changes go into the defaults and are copied to the current axes at the end, so whatever the
  // current axes held before is lost. The approach direction and the table kinds match no branch
  // and keep their defaults.
  AxisSet& d = axes.defaults;
  const int parameter = TcParameterOfKind(kind);
  if (parameter >= 0 && parameter <= 2 && !data.CorrelEObs.Y.empty()) {
    // The first and last values are taken as the range, so Y must be in ascending order. Without
    // samples the x axis keeps the range derived from the simulation length; the y axis is left
    // alone either way.
    SetRange(data.CorrelEObs.Y.front(), data.CorrelEObs.Y.back(), d.xmin, d.xmax, d.xstep);
  } else if (parameter == 4) {
    SetRange(-c.rsim, c.rsim, d.ymin, d.ymax, d.ystep);
  } else if (IsTcOccurrenceKind(kind)) {
    double top = 1.0;
    if (!data.Incidence.Frequencies.empty()) {
      // The first class replaces the 1.0, which is a fallback and not a lower limit: a largest
      // frequency of 0.37 gives an axis up to 0.4, where starting from 1.0 would hold it at 1.0.
      top = data.Incidence.Frequencies.front().Incidence;
      for (const auto& f : data.Incidence.Frequencies) top = std::max(top, f.Incidence);
    }
    SetRange(0.0, top, d.ymin, d.ymax, d.ystep);
  } else if (IsTcGumbelKind(kind)) {
    // As the frequency charts: both axes grow in steps of their ticks until
    // every measured point and the simulated curve show (the last plotting
    // position of a 5000-year run lies at 8.52).
    double right = d.xmax, top = d.ymax;
    // Drops the whole point if either value is not finite or y is the no-value mark, so a missing
    // simulated speed does not widen the x axis through its plotting position.
    const auto take = [&](double x, double y) {
      if (!std::isfinite(x) || !std::isfinite(y) || y == tg::gui::kNoDataValue) return;
      right = std::max(right, x);
      top = std::max(top, y);
    };
    for (const auto& row : data.AnMax) take(row.Y, row.Grad);
    const tg::gui::YmaxResult& site = data.SiteYmax;
    // The two lists can differ in length; stopping at the shorter one keeps both indexes in range.
    for (std::size_t j = 0; j < std::min(site.Y.size(), site.ymxg.size()); ++j)
      take(site.Y[j], site.ymxg[j].value);
    // A last point at 8.517 moves the right end from 8 to 10 with step 2, and a speed of 61 moves
    // the top from 60 to 70 with step 10. The left and bottom ends stay fixed.
    d.xmax = ExtendedAxisTop(d.xmax, d.xstep, right);
    d.ymax = ExtendedAxisTop(d.ymax, d.ystep, top);
  }
  axes.current = axes.defaults;
}

TcPageLayout LayoutTcPage(int pageMode, const Rect& rc) {
  TcPageLayout page;
  const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom;
  const int W = R - L, H = B - T;
  const int h = H / 20;
  page.h = h;
  page.k = static_cast<int>(0.7 * H);
  page.a = static_cast<int>(0.05 * H);
  page.b = static_cast<int>(0.05 * W);
  const int k = page.k, a = page.a, b = page.b;
  // Entries not set below keep the whole rectangle. In mode 2 that includes cell 6, which would
  // then catch any point inside the page, so PlaceAfterModelTable has to run before
  // HitTcChartKind.
  page.titles.fill(rc);
  page.cells.fill(rc);
  page.plots.fill(rc);
  page.areas.fill(rc);
  const int base = TcBaseChartKind(pageMode);
  // All seven entries are filled in every mode, but just the first panelCount of them name panels:
  // in mode 0 the last one is 6, a table kind.
  for (int i = 0; i < 7; ++i) page.kinds[static_cast<std::size_t>(i)] = base + i;

  // Fills the left half row by row in two columns, each a quarter of the width. For 2000 x 1400 in
  // mode 0, index 3 is column 1, row 1, so its cell starts at x = 500, y = 70 + 443 = 513.
  const auto grid = [&](int count, int cellH) {
    const int cellW = W / 4;
    for (int j = 0; j < count; ++j) {
      const int col = j % 2, row = j / 2;
      const int x = L + col * cellW, y = T + h + row * cellH;
      SetCell(page, j, Rect{x, y, x + cellW, y + cellH});
    }
  };

  if (pageMode == 1) {
    page.titleCount = 3;
    page.panelCount = 6;
    page.areaCount = 1;
    page.titleTexts = {kTitleDistribution, kTitleAnnualMax, kTitleCorrelBoth, ""};
    page.titles[0] = Rect{L, T, L + W / 2, T + h};
    page.titles[1] = Rect{L + W / 2, T, R, T + h};
    page.titles[2] = Rect{L + b, T + k + a, R, T + k + a + h};
    grid(5, (k - h) / 3);
    // The cell starts half a title height above the lower edge of the title band. The plot itself
    // is inset by a tenth of the reduced cell: in a 2000 x 1400 page the cell starts at 35 and the
    // plot at 105, below the band's end at 70.
    SetCell(page, 5, Rect{L + W / 2, T + h - h / 2, R, T + h - h / 2 + k});
    page.areas[0] = Rect{L + b, T + k + a + h, R, B};
  } else if (pageMode == 2) {
    // Title 3 and panel 6 are counted here but get their rectangles in PlaceAfterModelTable, since
    // they sit below a table whose height is not yet known.
    page.titleCount = 4;
    page.panelCount = 7;
    page.areaCount = 2;
    page.titleTexts = {kTitleComparison, kTitleModelFunctions, kTitleCorrelMeasured,
                       kTitleAnnualMax};
    page.titles[0] = Rect{L, T, L + W / 2, T + h};
    page.titles[1] = Rect{L + W / 2, T, R, T + h};
    page.titles[2] = Rect{L + b, T + k + a, R, T + k + a + h};
    grid(6, (k - h) / 3);
    page.areas[0] = Rect{L + W / 2, T + h, R, B};
    page.areas[1] = Rect{L + b, T + k + a + h, R, B};
  } else {
    page.titleCount = 3;
    page.panelCount = 6;
    page.areaCount = 2;
    page.titleTexts = {kTitleComparison, kTitleModelFunctions, kTitleCorrelMeasured, ""};
    page.titles[0] = Rect{L, T, L + W / 2, T + h};
    page.titles[1] = Rect{L + W / 2, T, R, T + h};
    grid(6, (H - h) / 3);
    page.areas[0] = Rect{L + W / 2, T + h, R, B};
    // Half the page height is provisional; PlaceAfterModelTable moves this top below the
    // model-function table and its following title.
    page.areas[1] = Rect{L + W / 2, T + H / 2, R, B};
  }
  return page;
}

void PlaceAfterModelTable(TcPageLayout& page, int pageMode, const Rect& rc, int bottom) {
  const int L = rc.left, T = rc.top, R = rc.right;
  const int W = rc.right - rc.left, h = page.h;
  // Meant for modes 0 and 2. In mode 1 area 0 holds the correlation tables, so a call would set
  // the bottom of the wrong table's area.
  page.areas[0].bottom = bottom;
  if (pageMode == 0) {
    // One title height is left free under the table: with bottom = 630 and h = 70 the title spans
    // 700 to 770, and area 1 starts at 770.
    page.titles[2] = Rect{L + W / 2, bottom + h, R, bottom + 2 * h};
    page.areas[1].top = bottom + 2 * h;
  } else if (pageMode == 2) {
    page.titles[3] = Rect{L + W / 2, bottom + h, R, bottom + 2 * h};
    // The lower limit T + k + a is the top of the correlation title, so the panel fills the space
    // between the two titles: from 540 to 1049 when the table ended at 400.
    SetCell(page, 6, Rect{L + W / 2, bottom + 2 * h, R, T + page.k + page.a});
  }
}

int TcCorrelationArea(int pageMode) { return pageMode == 1 ? 0 : 1; }

void PlaceAfterCorrelationTable(TcPageLayout& page, int pageMode, int bottom) {
  page.areas[static_cast<std::size_t>(TcCorrelationArea(pageMode))].bottom = bottom;
}

int HitTcChartKind(const TcPageLayout& page, int pageMode, int x, int y) {
  const int base = TcBaseChartKind(pageMode);
  // The table kinds of a page are consecutive in area order, so area i has kind areaBase + i: 6
  // and 7, 14, or 22 and 23.
  const int areaBase = pageMode == 1 ? 14 : pageMode == 2 ? 22 : 6;
  int kind = base;
  for (int i = 0; i < page.areaCount; ++i)
    if (Contains(page.areas[static_cast<std::size_t>(i)], x, y)) kind = areaBase + i;
  // Cells are tested after the areas so that they override them. If nothing matches, the page's
  // first kind is returned, which a caller cannot tell from a hit on panel 0.
  for (int i = 0; i < page.panelCount; ++i)
    if (Contains(page.cells[static_cast<std::size_t>(i)], x, y)) kind = base + i;
  return kind;
}

Rect TcSinglePanelPlotRect(int kind, const Rect& rc, bool printing) {
  if (!IsTcTableKind(kind)) return InsetPlotRect(rc);
  if (printing) return rc;
  const int mx = static_cast<int>(0.02 * (rc.right - rc.left));
  const int my = static_cast<int>(0.02 * (rc.bottom - rc.top));
  return Rect{rc.left + mx, rc.top + my, rc.right - mx, rc.bottom - my};
}

ModelTable BuildModelTable(const tg::gui::OdmParameters& odm) {
  ModelTable t;
  // The row counts of each of the three columns must add up to the 20 rows pushed below (5 + 5 + 5
  // + 2 + 2 + 1 in the first two), or the group texts drift away from their values.
  t.groups[0] = {{"Central pressure difference", 5}, {"Radius of maximum winds", 5},
                 {"Translation velocity", 5},        {"Approach direction", 2},
                 {"Minimum approach distance", 2},   {"Annual occurrence rate", 1}};
  // The symbols carry the parameters' units, which the values of their rows
  // share: the Weibull scale C in the parameter's unit, the mean and spread of
  // the lognormal part as base-10 logarithms of values in that unit.
  t.groups[1] = {{"Δp (hPa)", 5}, {"Rm (km)", 5},   {"C (km/h)", 5},
                 {"θ (deg)", 2},  {"dmin (km)", 2}, {"λ (1/year)", 1}};
  for (int p = 0; p < 3; ++p) {
    t.groups[2].push_back({"Lognormal distribution", 2});
    t.groups[2].push_back({"Weibull distribution", 2});
    t.groups[2].push_back({"Mixed distribution", 1});
  }
  t.groups[2].push_back({"Normal distribution", 2});
  t.groups[2].push_back({"Polynomial", 2});
  t.groups[2].push_back({"Poisson distribution", 1});
  // The order must match the groups above. Within a parameter the shape K comes before the scale
  // C, although the structure stores C first.
  for (const tg::gui::OdmParameterGroup* g : {&odm.Dp, &odm.Rm, &odm.Cc}) {
    t.rows.push_back({"μ", "Mean of log10", g->Mu});
    t.rows.push_back({"σ", "Standard deviation of log10", g->Sigma});
    t.rows.push_back({"ｋ", "Shape parameter", g->K});
    t.rows.push_back({"Ｃ", "Scale parameter", g->C});
    t.rows.push_back({"ａ", "Mixing coefficient", g->A});
  }
  t.rows.push_back({"μ", "Mean", odm.Th.Mu});
  t.rows.push_back({"σ", "Standard deviation", odm.Th.Sigma});
  t.rows.push_back({"ｚ", "Model coefficient", odm.Dmin_z});
  t.rows.push_back({"ｒ", "Critical distance", odm.Dmin_r});
  t.rows.push_back({"λm", "Mean", odm.Rambda_m});
  return t;
}

ModelTableGeometry ModelTableLayout(const ModelTable& table, int width) {
  ModelTableGeometry g;
  std::array<int, 5> longest{};
  for (std::size_t c = 0; c < 3; ++c)
    for (const ModelTableGroup& group : table.groups[c])
      longest[c] = std::max(longest[c], tg::display_width(group.text));
  for (const ModelTableRow& row : table.rows) {
    longest[3] = std::max(longest[3], tg::display_width(row.symbol));
    longest[4] = std::max(longest[4], tg::display_width(row.name));
  }
  for (int v : longest) g.n += v;
  // The 17 stands for 11 columns of the value field and one column of margin for each of the six
  // fields. With n = 90 a width of 1070 gives 1070 / 107 = 10. Rounding down keeps the table
  // within the width; below n + 17 the unit, and with it every size, is 0.
  g.unit = width / (g.n + 17);
  g.half = g.unit / 2;
  g.font = 2 * g.unit;
  g.quarter = g.font / 4;
  g.rowHeight = g.font + 2 * g.quarter;
  for (std::size_t c = 0; c < 5; ++c) g.widths[c] = g.unit * longest[c] + 2 * g.half;
  g.widths[5] = g.unit * 11 + 2 * g.half;
  for (int w : g.widths) g.width += w;
  // The extra row is the header: 21 rows of 30 make 630 for a unit of 10.
  g.height = (static_cast<int>(table.rows.size()) + 1) * g.rowHeight;
  return g;
}

CorrelTableGeometry CorrelTableLayout(int cw, int ch, int blocks) {
  CorrelTableGeometry g;
  g.cw = cw;
  g.ch = ch;
  g.q = ch / 4;
  g.hw = cw / 2;
  g.rowH = ch + 2 * g.q;
  // The labels get one cell more than their display columns: a page's cell is
  // measured and truncated, so its glyphs come out up to a tenth wider. The
  // value columns, which repeat the labels as headings, are at least as wide.
  const int labelCells = CorrelLabelCells();
  g.labW = labelCells * cw + 2 * g.hw;
  // The first term is 11 cells for an even cw, the second follows the labels: for cw = 10 that is
  // 110 against 120, so the labels decide.
  g.colW = std::max(2 * (g.hw + 5 * cw), g.labW);
  g.blocks = blocks;
  g.titleRows = blocks;
  g.width = g.labW + 5 * blocks * g.colW;
  // Title rows, one row of headings and five parameter rows. Two blocks need two title rows
  // because the modified title has a line break: with rows of 30 the heights are 210 and 240.
  g.height = (g.titleRows + 1 + 5) * g.rowH;
  return g;
}

int SinglePanelCorrelCharWidth(int width, int blocks, bool printing, int printerWidth) {
  // The table is about labelCells + 1 + 5 x blocks x column cells wide; the
  // divisor is that less one cell for one block and five for two, as 62 and
  // 113 are for the 63 and 118 cells of labels 7 columns wide.
  const int labelCells = CorrelLabelCells();
  const int columnCells = std::max(11, labelCells + 1);
  const int tableCells = labelCells + 1 + 5 * blocks * columnCells;
  // With labels of 10 columns the table has 72 or 132 cells and the divisors are 71 and 127, so
  // the table comes out slightly wider than asked: 710 gives cw = 10 and a width of 720.
  int cw = width / (tableCells - (blocks == 2 ? 5 : 1));
  // The ratio is taken in floating point, since an integer quotient would be 0 for a page narrower
  // than the printer. For width 1420 and printer width 710, cw goes from 20 to 40. A printer width
  // of 0 skips the scaling and the division.
  if (printing && printerWidth > 0)
    cw = static_cast<int>(static_cast<double>(width) / printerWidth * cw);
  return cw;
}

std::string CorrelCellText(const std::vector<tg::gui::CorrelRow>& m, std::size_t r, std::size_t c) {
  // Checks the row before its length, so an empty matrix or a short row yields blank cells.
  if (r >= m.size() || c >= m[r].size()) return {};
  // The mark is compared as formatted text, so a value that rounds to it at three decimals also
  // counts as missing. The text is built once, on the first call.
  static const std::string none = fmt::format("{:.3f}", tg::gui::kNoDataValue);
  std::string text = fmt::format("{:.3f}", m[r][c]);
  return tg::iequals(text, none) ? std::string() : text;
}

bool GetChartSeries(const TcGraphData& data, int panelKind, int series, std::vector<double>& x,
                    std::vector<double>& y, double& gap) {
  // The lists are emptied before the series is checked, so old values do not survive a refused
  // call, whereas gap is written only for a valid series.
  x.clear();
  y.clear();
  const tg::gui::CorrelationSamples* s = series == 0   ? &data.CorrelEObs
                                         : series == 1 ? &data.Expect
                                         : series == 2 ? &data.CorrelEMod
                                                       : nullptr;
  if (!s) return false;
  gap = series == 1 ? tg::gui::kNoDataValue : 0.0;
  const bool model = series == 1;
  switch (TcParameterOfKind(panelKind)) {
    case 0:
      // The model function has its own x list for each of these three parameters; the measured and
      // simulated samples share the plotting positions in Y. The direction and distance cases
      // below have their own x lists in every series.
      x = model ? s->dp_x : s->Y;
      y = s->dp;
      break;
    case 1:
      x = model ? s->rm_x : s->Y;
      y = s->rm;
      break;
    case 2:
      x = model ? s->cc_x : s->Y;
      y = s->cc;
      break;
    case 3:
      x = s->theta_x;
      y = s->theta;
      break;
    case 4:
      x = s->dmin_x;
      y = s->dmin;
      break;
    default:
      break;
  }
  return true;
}

std::string TcParameterCsv(const TcGraphData& data, int kind) {
  std::string out;
  if (kind == 6 || kind == 22) {
    const ModelTable t = BuildModelTable(data.Odm);
    out += JoinFields({kModelHeaderNames, "", kModelHeaderFunctions, "", "", kModelHeaderValue});
    // Each row names its group's texts on the group's first row only.
    std::array<std::size_t, 3> group{};
    // Rows left in the current group of each column. At 0 the next group starts and writes its
    // text; the decrement then counts the current row. A group of 5 writes on its first row,
    // leaves four blank and is back at 0 for the sixth. If the groups ran out, the count would go
    // negative and the column stay blank.
    std::array<int, 3> left{};
    for (const ModelTableRow& row : t.rows) {
      std::array<std::string, 3> lead;
      for (std::size_t c = 0; c < 3; ++c) {
        if (left[c] == 0 && group[c] < t.groups[c].size()) {
          lead[c] = t.groups[c][group[c]].text;
          left[c] = t.groups[c][group[c]].rows;
          ++group[c];
        }
        --left[c];
      }
      // The mixing coefficient's line leaves its name out.
      const bool mixing = std::string_view(row.symbol) == "ａ";
      out += JoinFields(
          {lead[0], lead[1], lead[2], row.symbol, mixing ? "" : row.name, Fixed4(row.value)});
    }
    return out;
  }
  if (kind == 7 || kind == 14 || kind == 23) {
    const bool both = kind != 7;
    if (both) {
      std::string modified = kCorrelTitleModified;
      // The title's line break would split the CSV line, so it becomes a space; with the space
      // already before it, two spaces remain in the output.
      std::replace(modified.begin(), modified.end(), '\n', ' ');
      // Eleven fields, one for the row label and five per block, with each title over its block's
      // first column. The count must match the lines below.
      out += JoinFields({"", kCorrelTitleMeasured, "", "", "", "", modified, "", "", "", ""});
    }
    std::vector<std::string> header = {""};
    for (int b = 0; b < (both ? 2 : 1); ++b)
      header.insert(header.end(), kCorrelLabels.begin(), kCorrelLabels.end());
    out += JoinFields(header);
    // The loops run over the fixed five parameters, not the matrix size, so a matrix that is not
    // loaded gives empty fields and the lines keep their length.
    for (std::size_t r = 0; r < 5; ++r) {
      std::vector<std::string> line = {kCorrelLabels[r]};
      for (std::size_t c = 0; c < 5; ++c) line.push_back(CorrelCellText(data.CorrelObs, r, c));
      if (both)
        for (std::size_t c = 0; c < 5; ++c) line.push_back(CorrelCellText(data.CorrelMod, r, c));
      out += JoinFields(line);
    }
  }
  return out;
}

}  // namespace tg::views
