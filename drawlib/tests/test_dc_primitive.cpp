// GDI's pixel rules for the drawing primitives and text, probed on QImage.
#include "drawlib/ImageDc.h"
#include "drawlib/SvgDc.h"

#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace zeth;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kBlue = 0xFF0000FF;

QImage whiteImage(int w, int h, int dpi = 96) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  img.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
  img.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
  return img;
}

std::string row(const QImage& img, int y, int x0, int x1) {
  std::string s;
  for (int x = x0; x <= x1; ++x) {
    const QRgb p = img.pixel(x, y);
    s += p == kWhite ? '.' : p == kBlack ? '#' : p == kRed ? 'r' : p == kBlue ? 'b' : 'o';
  }
  return s;
}

// Bounding box of every pixel that is not white.
QRect inkBox(const QImage& img) {
  QRect box;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixel(x, y) != kWhite) box |= QRect(x, y, 1, 1);
  return box;
}

struct Primitives : testing::Test {
  QImage img = whiteImage(60, 60);
  ImageDc dc{img};
  void SetUp() override { dc.SetBkMode(TRANSPARENT); }
  void redBrush() { dc.SelectObject(dc.CreateSolidBrush(RGB(255, 0, 0))); }
};

}  // namespace

TEST_F(Primitives, RectangleExcludesRightAndBottomEdges) {
  redBrush();
  dc.Rectangle(15, 15, 5, 5);  // corners normalised
  EXPECT_EQ(row(img, 5, 3, 16), "..##########..");
  EXPECT_EQ(row(img, 10, 3, 16), "..#rrrrrrrr#..");
  EXPECT_EQ(row(img, 14, 3, 16), "..##########..");
  EXPECT_EQ(row(img, 15, 3, 16), "..............");
  // Without a pen the inside alone, one pixel smaller still.
  dc.SelectObject(dc.GetStockObject(NULL_PEN));
  dc.Rectangle(25, 5, 35, 15);
  EXPECT_EQ(row(img, 10, 24, 35), ".rrrrrrrrr..");
  EXPECT_EQ(row(img, 14, 24, 35), "............");
}

TEST_F(Primitives, FillAndInvertAsMappedFrameAndSolidNormalised) {
  redBrush();
  const HBRUSH red = static_cast<HBRUSH>(dc.GetCurrentObject(OBJ_BRUSH));
  const RECT inverted{15, 15, 5, 5};
  dc.FillRect(&inverted, red);
  dc.InvertRect(&inverted);
  EXPECT_TRUE(inkBox(img).isEmpty());
  const RECT rc{5, 5, 15, 15};
  dc.FillRect(&rc, red);
  EXPECT_EQ(row(img, 14, 3, 16), "..rrrrrrrrrr..");
  EXPECT_EQ(row(img, 15, 3, 16), "..............");
  dc.InvertRect(&rc);
  EXPECT_EQ(img.pixel(5, 5), 0xFF00FFFFu);
  dc.InvertRect(&rc);
  EXPECT_EQ(img.pixel(5, 5), kRed);
  const RECT frame{20, 20, 30, 30};
  dc.FrameRect(&frame, static_cast<HBRUSH>(dc.GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(row(img, 20, 19, 30), ".##########.");
  EXPECT_EQ(row(img, 25, 19, 30), ".#........#.");
  EXPECT_EQ(row(img, 29, 19, 30), ".##########.");
  dc.FillSolidRect(45, 45, -10, -10, RGB(0, 0, 255));
  EXPECT_EQ(dc.GetBkColor(), RGB(0, 0, 255));
  EXPECT_EQ(row(img, 40, 34, 46), ".bbbbbbbbbb..");
  EXPECT_EQ(row(img, 45, 34, 46), ".............");
}

TEST_F(Primitives, EllipseStaysInsideItsBox) {
  redBrush();
  dc.Ellipse(10, 10, 31, 31);
  const QRect box = inkBox(img);
  EXPECT_EQ(box, QRect(10, 10, 21, 21));
  EXPECT_EQ(img.pixel(20, 20), kRed);
  EXPECT_EQ(img.pixel(10, 10), kWhite);
}

TEST_F(Primitives, ArcsRunInTheArcDirectionAsSeenOnTheDevice) {
  // From east to north: counterclockwise is the short way through the top
  // right quarter, clockwise the long way round.
  dc.Arc(0, 0, 41, 41, 40, 20, 20, 0);
  EXPECT_TRUE(inkBox(img).right() >= 39 && inkBox(img).left() >= 18) << inkBox(img).left();
  img.fill(Qt::white);
  dc.SetArcDirection(AD_CLOCKWISE);
  dc.Arc(0, 0, 41, 41, 40, 20, 20, 0);
  EXPECT_LE(inkBox(img).left(), 1);
  EXPECT_GE(inkBox(img).bottom(), 38);
  // In a y-up mapping "north" in logical units is still up on the device.
  img.fill(Qt::white);
  dc.SetArcDirection(AD_COUNTERCLOCKWISE);
  dc.SetMapMode(MM_LOMETRIC);
  QImage big = whiteImage(60, 60, 254);
  ImageDc up(big);
  up.SetMapMode(MM_LOMETRIC);
  up.SetViewportOrg(0, 41);
  up.Arc(0, 41, 41, 0, 40, 21, 20, 41);
  EXPECT_GE(inkBox(big).left(), 18);
  EXPECT_LE(inkBox(big).bottom(), 22);
  // A pie fills its wedge with the brush.
  dc.SetMapMode(MM_TEXT);
  redBrush();
  dc.Pie(0, 0, 41, 41, 40, 20, 20, 0);
  EXPECT_EQ(img.pixel(28, 12), kRed);
  EXPECT_EQ(img.pixel(12, 28), kWhite);
}

TEST_F(Primitives, AngleArcAndArcToMoveTheCurrentPosition) {
  dc.MoveTo(0, 20);
  dc.AngleArc(20, 20, 10, 0.0f, 90.0f);
  EXPECT_EQ(dc.GetCurrentPosition(), (POINT{20, 10}));  // counterclockwise on screen: up
  EXPECT_EQ(img.pixel(5, 20), kBlack);                   // the line to the start
  dc.ArcTo(30, 30, 50, 50, 50, 40, 40, 50);
  EXPECT_EQ(dc.GetCurrentPosition().y, 49);
}

TEST_F(Primitives, PolygonFillModes) {
  redBrush();
  dc.SelectObject(dc.GetStockObject(NULL_PEN));
  // A pentagram: its middle is inside twice.
  const POINT star[5] = {{30, 2}, {48, 56}, {2, 22}, {58, 22}, {12, 56}};
  dc.Polygon(star, 5);
  EXPECT_EQ(img.pixel(30, 32), kWhite);
  EXPECT_EQ(img.pixel(30, 10), kRed);
  dc.SetPolyFillMode(WINDING);
  dc.Polygon(star, 5);
  EXPECT_EQ(img.pixel(30, 32), kRed);
}

TEST_F(Primitives, BeziersNeedWholeSegments) {
  const POINT pts[7] = {{0, 0}, {10, 30}, {20, 30}, {30, 0}, {40, 30}, {50, 30}, {59, 0}};
  EXPECT_EQ(dc.PolyBezier(pts, 5), 0);
  EXPECT_EQ(dc.PolyBezierTo(pts, 4), 0);
  EXPECT_TRUE(inkBox(img).isEmpty());
  EXPECT_EQ(dc.PolyBezier(pts, 7), 1);
  EXPECT_GT(inkBox(img).bottom(), 15);
  const BYTE bad[2] = {PT_BEZIERTO, PT_LINETO};
  EXPECT_EQ(dc.PolyDraw(pts, bad, 2), 0);
}

TEST_F(Primitives, HatchDirectionsAndGaps) {
  struct Case {
    int hatch;
    QPoint a, b;  // two pixels on one hatch line
  };
  // HS_FDIAGONAL runs top left to bottom right, HS_BDIAGONAL bottom left to top right.
  for (const Case c : {Case{HS_FDIAGONAL, {20, 20}, {21, 21}}, Case{HS_BDIAGONAL, {20, 20}, {21, 19}},
                       Case{HS_HORIZONTAL, {20, 20}, {21, 20}}, Case{HS_VERTICAL, {20, 20}, {20, 21}}}) {
    img.fill(Qt::white);
    dc.SelectObject(dc.CreateHatchBrush(c.hatch, RGB(0, 0, 0)));
    dc.SelectObject(dc.GetStockObject(NULL_PEN));
    dc.SetBkMode(TRANSPARENT);
    dc.Rectangle(0, 0, 50, 50);
    // Find an inked pixel near a, then check its neighbour along the line.
    int found = -1;
    for (int k = 0; k < 8 && found < 0; ++k)
      if (img.pixel(c.a.x() + (c.hatch == HS_HORIZONTAL ? 0 : k), c.a.y() + (c.hatch == HS_HORIZONTAL ? k : 0)) == kBlack) found = k;
    ASSERT_GE(found, 0) << c.hatch;
    const QPoint shift = c.hatch == HS_HORIZONTAL ? QPoint(0, found) : QPoint(found, 0);
    EXPECT_EQ(img.pixel(c.b + shift), kBlack) << c.hatch;
    // Transparent gaps stay white; opaque gaps take the bk colour.
    EXPECT_EQ(img.pixel(c.a + shift + (c.hatch == HS_HORIZONTAL ? QPoint(0, 4) : QPoint(4, 0))), kWhite);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(0, 0, 255));
    dc.Rectangle(0, 0, 50, 50);
    EXPECT_EQ(img.pixel(c.b + shift), kBlack);
    bool anyBlue = false, anyWhite = false;
    for (int x = 0; x < 48; ++x) {
      anyBlue |= img.pixel(x, 24) == kBlue;
      anyWhite |= img.pixel(x, 24) == kWhite;
    }
    EXPECT_TRUE(anyBlue) << c.hatch;
    EXPECT_FALSE(anyWhite) << c.hatch;
  }
}

TEST_F(Primitives, FloodFillBothTypes) {
  dc.SelectObject(dc.GetStockObject(NULL_BRUSH));
  dc.Rectangle(10, 10, 30, 30);
  redBrush();
  // Border: everything up to the black frame.
  EXPECT_EQ(dc.ExtFloodFill(20, 20, RGB(0, 0, 0), FLOODFILLBORDER), 1);
  EXPECT_EQ(img.pixel(11, 11), kRed);
  EXPECT_EQ(img.pixel(28, 28), kRed);
  EXPECT_EQ(img.pixel(10, 10), kBlack);
  EXPECT_EQ(img.pixel(5, 5), kWhite);
  // Surface: the white area around the frame, not inside it.
  dc.SelectObject(dc.CreateSolidBrush(RGB(0, 0, 255)));
  EXPECT_EQ(dc.ExtFloodFill(0, 0, RGB(255, 255, 255), FLOODFILLSURFACE), 1);
  EXPECT_EQ(img.pixel(59, 59), kBlue);
  EXPECT_EQ(img.pixel(20, 20), kRed);
  // A start on the border colour, or off the surface colour, fills nothing.
  EXPECT_EQ(dc.ExtFloodFill(10, 10, RGB(0, 0, 0), FLOODFILLBORDER), 0);
  EXPECT_EQ(dc.ExtFloodFill(20, 20, RGB(255, 255, 255), FLOODFILLSURFACE), 0);
}

TEST_F(Primitives, DragRectTwiceRestoresAndOnlyOnImages) {
  dc.FillSolidRect(0, 0, 30, 60, RGB(0, 0, 255));
  const QImage before = img.copy();
  const RECT rc{5, 5, 40, 40};
  EXPECT_EQ(dc.DrawDragRect(&rc, SIZE{2, 2}, nullptr, SIZE{}, nullptr, nullptr), 1);
  EXPECT_NE(img, before);
  EXPECT_EQ(dc.DrawDragRect(&rc, SIZE{2, 2}, nullptr, SIZE{}, nullptr, nullptr), 1);
  EXPECT_EQ(img, before);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  SvgDc svg(&buffer, 100, 100, 96);
  EXPECT_EQ(svg.DrawDragRect(&rc, SIZE{2, 2}, nullptr, SIZE{}, nullptr, nullptr), 0);
  EXPECT_EQ(svg.InvertRect(&rc), 0);
  EXPECT_EQ(svg.ExtFloodFill(1, 1, 0, FLOODFILLBORDER), 0);
}

TEST_F(Primitives, LineEndingAtTenToTheNinth) {
  dc.MoveTo(10, 10);
  dc.LineTo(1000000000, 10);
  EXPECT_EQ(row(img, 10, 8, 12), "..###");
  EXPECT_EQ(img.pixel(59, 10), kBlack);
  dc.MoveTo(0, 0);
  dc.LineTo(1000000000, 1000000000);
  EXPECT_EQ(img.pixel(40, 40), kBlack);
  const POINT far[3] = {{-1000000000, 30}, {1000000000, 30}, {1000000000, 1000000000}};
  dc.Polyline(far, 3);
  EXPECT_EQ(img.pixel(0, 30), kBlack);
  EXPECT_EQ(img.pixel(59, 30), kBlack);
  redBrush();
  const POINT tri[3] = {{-1000000000, -1000000000}, {1000000000, -1000000000}, {0, 1000000000}};
  dc.Polygon(tri, 3);
  EXPECT_EQ(img.pixel(30, 50), kRed);
  dc.Rectangle(-1000000000, 52, 1000000000, 58);
  EXPECT_EQ(img.pixel(30, 55), kRed);
}

TEST_F(Primitives, IconsDraw) {
  QPixmap pm(32, 32);
  pm.fill(Qt::red);
  const QIcon icon(pm);
  EXPECT_EQ(dc.DrawIcon(10, 10, &icon), 1);
  EXPECT_EQ(img.pixel(11, 11), kRed);
  EXPECT_EQ(img.pixel(9, 9), kWhite);
  EXPECT_EQ(dc.DrawIcon(10, 10, nullptr), 0);
}

namespace {

struct Text : testing::Test {
  QImage img = whiteImage(300, 200);
  ImageDc dc{img};
  int ascent = 0, cell = 0;
  void SetUp() override {
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(dc.CreateFont(40, 0, 0, 0, 0, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "IPAGothic"));
    cell = dc.GetTextExtent("H").cy;
  }
  QRect drawn(UINT align, const char* text = "HH") {
    img.fill(Qt::white);
    dc.SetTextAlign(align);
    dc.TextOut(150, 100, text);
    return inkBox(img);
  }
};

}  // namespace

TEST_F(Text, AlignmentFromAscentDescentAndAdvance) {
  const int width = dc.GetTextExtent("HH").cx;
  const QRect topLeft = drawn(TA_LEFT | TA_TOP);
  EXPECT_GE(topLeft.top(), 100);
  EXPECT_LE(topLeft.top(), 100 + cell / 2);
  EXPECT_GE(topLeft.left(), 150);
  EXPECT_LE(topLeft.left(), 150 + 6);
  const QRect right = drawn(TA_RIGHT | TA_TOP);
  EXPECT_LT(right.right(), 150);
  EXPECT_GE(right.right(), 150 - 6);
  const QRect center = drawn(TA_CENTER | TA_TOP);
  EXPECT_NEAR(center.center().x(), 150, 3);
  const QRect bottom = drawn(TA_LEFT | TA_BOTTOM);
  EXPECT_LT(bottom.bottom(), 100);
  const QRect base = drawn(TA_LEFT | TA_BASELINE);
  // "H" sits on the baseline (IPAGothic draws it a pixel or two above).
  EXPECT_LE(base.bottom(), 99);
  EXPECT_GE(base.bottom(), 96);
  EXPECT_GT(base.height(), cell / 2);
  EXPECT_NEAR(width, topLeft.width(), 8);
  // OPAQUE fills the whole cell with the bk colour.
  img.fill(Qt::white);
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(RGB(0, 0, 255));
  dc.TextOut(10, 10, "HH");
  EXPECT_EQ(inkBox(img), QRect(10, 10, width, cell));
  EXPECT_EQ(img.pixel(10, 10), kBlue);
}

TEST_F(Text, RotatedAboutTheReferencePoint) {
  dc.SelectObject(dc.CreateFont(40, 0, 900, 900, 0, 0, 0, 0, 1, 0, 0, 0, 0, "IPAGothic"));
  const QRect up = drawn(TA_LEFT | TA_BASELINE, "HHHH");
  // Turned a quarter counterclockwise: the text runs upward from the point,
  // its ink to the left of the baseline.
  EXPECT_GT(up.height(), 2 * up.width());
  EXPECT_LT(up.bottom(), 100 + 2);
  EXPECT_LT(up.right(), 150);
}

TEST_F(Text, InkStaysAboveTheBaselineInYUpMappings) {
  QImage page = whiteImage(300, 300, 254);
  ImageDc lo(page);
  lo.SetMapMode(MM_LOMETRIC);
  lo.SetViewportOrg(0, 300);
  lo.SetBkMode(TRANSPARENT);
  lo.SelectObject(lo.CreateFont(60, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, "IPAGothic"));
  lo.SetTextAlign(TA_LEFT | TA_BASELINE);
  lo.TextOut(50, 100, "Hg");  // baseline at device row 200
  const QRect ink = inkBox(page);
  EXPECT_LT(ink.top(), 200 - 30);
  EXPECT_LE(ink.bottom(), 200 + 20);  // only the descender below
  // Top alignment in y-up: the text hangs below the point on the page.
  page.fill(Qt::white);
  lo.SetTextAlign(TA_LEFT | TA_TOP);
  lo.TextOut(50, 100, "H");
  EXPECT_GE(inkBox(page).top(), 200);
}

TEST_F(Text, DrawTextFormats) {
  const RECT box{20, 20, 220, 120};
  const int line = cell;
  RECT rc = box;
  EXPECT_EQ(dc.DrawText("HH", &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE), line);
  QRect ink = inkBox(img);
  EXPECT_NEAR(ink.center().x(), 120, 3);
  EXPECT_NEAR(ink.center().y(), 70, cell / 4 + 1);
  img.fill(Qt::white);
  dc.DrawText("HH", &rc, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  ink = inkBox(img);
  EXPECT_LE(ink.right(), 219);
  EXPECT_GE(ink.right(), 212);
  EXPECT_LE(ink.bottom(), 119);
  EXPECT_GE(ink.bottom(), 119 - cell / 2);
  // Word breaks: three lines in a narrow box, clipped to it.
  img.fill(Qt::white);
  RECT narrow{20, 20, 90, 190};
  EXPECT_EQ(dc.DrawText("HH HH HH", &narrow, DT_WORDBREAK), 3 * line);
  EXPECT_LE(inkBox(img).right(), 89);
  EXPECT_GE(inkBox(img).bottom(), 20 + 2 * line);
  // Japanese breaks between characters: two of them (about 37 pixels each) a line.
  RECT jp{0, 0, 80, 190};
  EXPECT_EQ(dc.DrawText("日本語の文字", &jp, DT_WORDBREAK | DT_CALCRECT), 3 * line);
  EXPECT_LE(jp.right, 80);
  // CALCRECT measures without drawing.
  img.fill(Qt::white);
  RECT calc{10, 10, 11, 11};
  const int h = dc.DrawText("HH\nHHHH", &calc, DT_CALCRECT);
  EXPECT_EQ(h, 2 * line);
  EXPECT_TRUE(inkBox(img).isEmpty());
  EXPECT_EQ(calc.bottom, 10 + 2 * line);
  EXPECT_EQ(calc.right, 10 + dc.GetTextExtent("HHHH").cx);
  // "&" marks a prefix unless DT_NOPREFIX.
  RECT a{0, 0, 1, 1}, b{0, 0, 1, 1};
  dc.DrawText("&File", &a, DT_CALCRECT | DT_SINGLELINE);
  dc.DrawText("&File", &b, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(a.right, dc.GetTextExtent("File").cx);
  EXPECT_EQ(b.right, dc.GetTextExtent("&File").cx);
}
