/*
 * Draws one page holding the same panel twice, in MM_TEXT on the left and MM_LOMETRIC on the
 * right, and saves it as PNG, SVG and PDF. WriteTestSheet makes a context for each format and
 * hands it to DrawTestSheet, which sets up a tool per half and calls drawPanel. Inside the panel
 * the tool's pen, brush, background mode, alignment and fill mode carry over from one section to
 * the next, so a section that changes one of them must put it back or the next must set its own.
 * Each context has to end before its output is saved or checked.
 */
#include "drawlib/sheet/TestSheet.h"

#include "drawlib/CZethDrawTool.h"
#include "drawlib/ImageDc.h"
#include "drawlib/PrintDc.h"
#include "drawlib/SvgDc.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>

#include <cmath>
#include <vector>

using namespace zeth;

namespace drawlib_sheet {

namespace {

constexpr COLORREF kRed = RGB(220, 0, 0), kBlue = RGB(0, 60, 200), kGreen = RGB(0, 150, 60),
                   kYellow = RGB(255, 240, 150), kGrey = RGB(120, 120, 120);

void label(CZethDrawTool& t, int x, int y, int height, const char* text) {
  t.SetFont(height, 0, "IPAGothic", 0);
  t.TextOutA(x, y, text);
}

void cross(CZethDrawTool& t, int x, int y) {
  t.SetPen(PS_SOLID, 0, kRed);
  t.MoveTo(x - 6, y);
  // The end pixel of a line is not inked, so at scale 1 the +7 makes the arm reach x + 6, as long
  // as the one on the left.
  t.LineTo(x + 7, y);
  t.MoveTo(x, y - 6);
  t.LineTo(x, y + 7);
  t.SetPen(PS_SOLID, 0, 0);
}

// One panel in panel units; the tool's scales and offsets put it on the page.
void drawPanel(CZethDrawTool& t, bool metric) {
  t.SetPen(PS_SOLID, 0, 0);
  t.SetBrush(BS_NULL, 0, 0);
  t.Rectangle(5, 5, kPanelWidth - 5, kPanelHeight - 5);

  // Titles and a Japanese label.
  t.SetTextAlign(TA_LEFT | TA_TOP);
  t.SetFontWeight(FW_BOLD);
  label(t, 20, 18, 20, metric ? "MM_LOMETRIC 0.1 mm（y 上向き）" : "MM_TEXT 画素（y 下向き）");
  t.SetFontWeight(FW_NORMAL);
  label(t, 20, 50, 16, "日本語ラベル：最大風速 45.2 m/s、再現期間 100 年");

  // Pen styles at one pixel, then a dashed pen of width 3 (solid).
  const char* names[] = {"PS_SOLID", "PS_DASH", "PS_DOT", "PS_DASHDOT", "PS_DASHDOTDOT",
                         "PS_DASH width 3", "PS_DOT OPAQUE bk yellow"};
  for (int i = 0; i < 7; ++i) {
    const int y = 90 + 14 * i;
    // The row number doubles as the pen style for rows 0 to 4, PS_SOLID to PS_DASHDOTDOT; rows 5
    // and 6 pick their styles by hand, and only row 5 is 3 wide.
    t.SetPen(i == 5 ? PS_DASH : i == 6 ? PS_DOT : i, i == 5 ? 3 : 1, kBlue);
    if (i == 6) {
      t.SetBkMode(OPAQUE);
      t.SetBkColor(kYellow);
    }
    t.MoveTo(20, y);
    t.LineTo(260, y);
    // Reset on every row, so that the name beside the opaque row is drawn without a yellow
    // background.
    t.SetBkMode(TRANSPARENT);
    t.SetTextAlignEx(TA_LEFT | TA_BASELINE);
    label(t, 270, y, 11, names[i]);
    t.SetTextAlign(TA_LEFT | TA_TOP);
  }

  // Hatches (the last three with opaque gaps), and a solid red probe square.
  const char* hatches[] = {"HORZ", "VERT", "FDIAG", "BDIAG", "CROSS", "DIAGX"};
  t.SetPen(PS_SOLID, 0, 0);
  for (int i = 0; i < 6; ++i) {
    const int x = 20 + 50 * i;
    // i doubles as the hatch value, HS_HORIZONTAL = 0 to HS_DIAGCROSS = 5, so hatches[] must stay
    // in that order.
    t.SetBrush(BS_HATCHED, kBlue, i);
    if (i >= 3) {
      t.SetBkMode(OPAQUE);
      t.SetBkColor(kYellow);
    }
    t.Rectangle(x, 200, x + 40, 240);
    t.SetBkMode(TRANSPARENT);
    label(t, x, 244, 9, hatches[i]);
  }
  t.SetBrush(BS_SOLID, kRed, 0);
  t.Rectangle(330, 200, 390, 240);
  label(t, 400, 214, 11, "solid 塗り");

  // Shapes.
  t.SetBrush(BS_SOLID, kGreen, 0);
  t.Rectangle(20, 275, 80, 335);
  t.SetBrush(BS_SOLID, kYellow, 0);
  t.Ellipse(95, 275, 165, 335);
  t.SetBrush(BS_HATCHED, kRed, HS_DIAGCROSS);
  t.Circle(210, 305, 30);
  t.SetBrush(BS_SOLID, kBlue, 0);
  // The box's centre is (280, 305), so the two radial points lie straight to its right and
  // straight above it.
  t.Pie(250, 275, 310, 335, 310, 305, 280, 275);
  t.SetPen(PS_SOLID, 2, kRed);
  t.Arch(355, 305, 30, 0, 135);
  t.SetPen(PS_SOLID, 0, 0);
  t.SetBrush(BS_SOLID, kGreen, 0);
  t.SetPolyFillMode(WINDING);
  // The edges of this five-pointed star cross, and the outline winds twice round its middle:
  // WINDING fills the middle, ALTERNATE leaves it open. star2 is the same star moved 70 units
  // right, so the two can be compared.
  const POINT star[5] = {{430, 275}, {448, 335}, {400, 297}, {460, 297}, {412, 335}};
  t.Polygon(star, 5);
  t.SetPolyFillMode(ALTERNATE);
  const POINT star2[5] = {{500, 275}, {518, 335}, {470, 297}, {530, 297}, {482, 335}};
  t.Polygon(star2, 5);
  // Start, two control points and end of a single curve; the controls lie on opposite sides of y =
  // 390, which bends it into an S.
  const POINT bez[4] = {{20, 390}, {60, 340}, {100, 440}, {140, 390}};
  t.SetPen(PS_SOLID, 1, kBlue);
  t.PolyBezier(bez, 4);
  label(t, 20, 345, 9, "Rectangle Ellipse Circle Pie Arch Polygon(W/A) PolyBezier");

  // Arrows: lines at the start, filled head, outline, lines at the far end.
  t.SetPen(PS_SOLID, 0, 0);
  t.SetBrush(BS_SOLID, kRed, 0);
  const int types[] = {0, 1, 2, 10, 12};
  for (int i = 0; i < 5; ++i) {
    t.Arrow(180 + 70 * i, 370, 60, 0.0, 14, 25.0, types[i]);
    char text[16];
    std::snprintf(text, sizeof text, "type %d", types[i]);
    label(t, 165 + 70 * i, 438, 9, text);
  }

  // Text alignments about marked points.
  struct Aligned {
    // The x of the marked point, whose y is 500 for every sample; ex selects SetTextAlignEx
    // instead of SetTextAlign.
    int x;
    UINT align;
    bool ex;
    double angle;
    const char* text;
  };
  const Aligned aligned[] = {{40, TA_LEFT | TA_TOP, false, 0, "左上 Left-Top"},
                             {175, TA_CENTER | TA_BASELINE, true, 0, "中央 CentreEx"},
                             {360, TA_RIGHT | TA_BOTTOM, false, 0, "右下 Right-Bottom"},
                             {420, TA_LEFT | TA_BASELINE, false, 45, "回転 45°"},
                             {510, TA_LEFT | TA_BASELINE, false, 90, "回転 90°"}};
  for (const Aligned& a : aligned) {
    // Marks the very point passed to TextOutA, so the sheet shows where each alignment puts the
    // text relative to it.
    cross(t, a.x, 500);
    t.SetFont(14, a.angle, "IPAGothic", a.angle);
    if (a.ex)
      t.SetTextAlignEx(a.align);
    else
      t.SetTextAlign(a.align);
    t.TextOutA(a.x, 500, a.text);
  }
  t.SetTextAlign(TA_LEFT | TA_TOP);

  // Opaque text and a DrawText box with word breaks.
  t.SetBkMode(OPAQUE);
  t.SetBkColor(kYellow);
  label(t, 20, 545, 13, "OPAQUE 背景つき");
  t.SetBkMode(TRANSPARENT);
  // The same rectangle is outlined and then passed to DrawTextA, so that wrapping and centring can
  // be judged against the dotted frame.
  RECT box{20, 580, 260, 680};
  t.SetBrush(BS_NULL, 0, 0);
  t.SetPen(PS_DOT, 0, kGrey);
  t.Rectangle(&box);
  t.SetPen(PS_SOLID, 0, 0);
  t.SetFont(13, 0, "IPAGothic", 0);
  // DT_NOPREFIX is absent, so by the DrawText convention && stands for one ampersand and &p for an
  // underlined p.
  t.DrawTextA("DrawText で折り返す長いラベル: wrapped & centred text, &prefix underlined", &box,
              DT_WORDBREAK | DT_CENTER);

  // A time series with ticks.
  std::vector<POINT> series(1000);
  // Integer division maps 1000 points to x = 280 to 539, about four to a column; the swing about y
  // = 640 decays from 40 to roughly 13.
  for (int i = 0; i < 1000; ++i)
    series[i] = POINT{280 + i * 260 / 1000,
                      static_cast<int>(640 - 40 * std::sin(i * 0.05) * std::exp(-i / 900.0))};
  t.SetPen(PS_SOLID, 0, 0);
  t.MoveTo(280, 700);
  // Ends at 541 so that x = 540, the place of the eleventh and last tick, is still inked.
  t.LineTo(541, 700);
  for (int x = 280; x <= 540; x += 26) t.DrawTick(x, 700, 6, 0);
  t.SetPen(PS_SOLID, 1, kBlue);
  t.Polyline(series.data(), static_cast<int>(series.size()));
  t.SetPen(PS_SOLID, 0, 0);
  label(t, 280, 712, 10, "Polyline 1000 点 + DrawTick");
  t.SetFont(10, 0, "IPAGothic", 0);
  char measure[96];
  std::snprintf(measure, sizeof measure, "GetTextWidthA(\"風速\") = %.1f, GetCharWidthA(\"W\") = %.1f",
                t.GetTextWidthA("風速"), t.GetCharWidthA("W"));
  t.TextOutA(20, 740, measure);
}

}  // namespace

void DrawTestSheet(Dc& dc) {
  const int width = dc.GetDeviceCaps(HORZRES), height = dc.GetDeviceCaps(VERTRES);
  const double dpi = dc.GetDeviceCaps(LOGPIXELSX);
  // The size is in device pixels, so the page is filled before the mapping mode changes; this
  // relies on dc arriving in MM_TEXT.
  dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  // Left: MM_TEXT, panel units scaled to device pixels.
  {
    CZethDrawTool tool(nullptr, &dc);
    // Panel units are 1/96 inch: the factor is 1 at 96 dpi and 6.25 at 600.
    const double s = dpi / 96.0;
    tool.SetScaleFact(s);
    tool.SetScaleFactX(s);
    tool.SetScaleFactY(s);
    tool.Initialize(nullptr, 0);
    drawPanel(tool, false);
    tool.Finalize();
  }
  // Right: MM_LOMETRIC with the origin at the bottom of the page's right half;
  // panel units become 0.1 mm with y turned up.
  {
    // The earlier mode is kept and restored at the end, so the caller gets the context back in the
    // mode it had.
    const int previous = dc.SetMapMode(MM_LOMETRIC);
    CZethDrawTool tool(nullptr, &dc);
    // An inch is 254 tenths of a millimetre and 96 panel units, so one unit is about 2.646 logical
    // units.
    const double k = 254.0 / 96.0;
    tool.SetScaleFact(k);
    tool.SetScaleFactX(k);
    tool.SetScaleFactY(k);  // Initialize's mode 1 turns it to −k: y up on the page
    // With y scaled by -k, the panel's top would sit on the origin and the rest below it; this
    // offset lifts it by its full height, so that its bottom edge meets the origin.
    tool.SetOffsetY(kPanelHeight * k);
    // The origin is given in device pixels: on the 1123 by 794 image it is (561, 794).
    tool.SetOrgX(width / 2);
    tool.SetOrgY(height);
    tool.Initialize(nullptr, 1);
    drawPanel(tool, true);
    tool.Finalize();
    dc.SetMapMode(previous);
  }
}

// Stops at the first failure and returns false with a message in error, which must not be null; a
// PNG that cannot be saved means the SVG and PDF are not attempted.
bool WriteTestSheet(const QString& folder, QString* error) {
  QDir().mkpath(folder);
  const QDir dir(folder);
  // A4 landscape at 96 dpi.
  const int w = 1123, h = 794;
  {
    QImage image(w, h, QImage::Format_RGB32);
    // Set before the ImageDc is made, because its constructor reads the dpi from the image.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    {
      // The inner scope destroys the context, and so ends painting, before the image is saved.
      ImageDc dc(image);
      DrawTestSheet(dc);
    }
    if (!image.save(dir.filePath("sheet.png"))) {
      *error = "cannot write " + dir.filePath("sheet.png");
      return false;
    }
  }
  {
    SvgDc dc(dir.filePath("sheet.svg"), w, h, 96, "drawlib test sheet");
    DrawTestSheet(dc);
    dc.finish();
  }
  {
    QPdfWriter writer(dir.filePath("sheet.pdf"));
    // Resolution and layout must be set before the PrintDc, which reads both in its constructor.
    // The empty margins make the printable area the whole sheet.
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    writer.setTitle("drawlib test sheet");
    PrintDc dc(&writer);
    DrawTestSheet(dc);
    dc.EndDoc();
  }
  for (const char* name : {"sheet.svg", "sheet.pdf"}) {
    // Drawing to SVG and PDF returns no result here, so the files themselves are checked;
    // QFileInfo reports size 0 for a missing file as well as an empty one.
    if (QFileInfo(dir.filePath(name)).size() == 0) {
      *error = "cannot write " + dir.filePath(name);
      return false;
    }
  }
  return true;
}

}  // namespace drawlib_sheet
