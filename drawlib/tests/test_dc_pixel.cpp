// The device layer on real back ends: pixel probes on QImage, well-formed
// SVG, page counts of PDF output.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "drawlib/DeviceContext.h"
#include "drawlib/ImageDc.h"
#include "drawlib/PrintDc.h"
#include "drawlib/SvgDc.h"
#include "drawlib/WidgetDc.h"

using namespace zeth;

namespace {

// QRgb is 0xAARRGGBB, whereas RGB() puts red in the lowest byte, so probes must not be compared
// with RGB() values. The alpha is FF because the RGB32 images are opaque.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

QImage whiteImage(int w, int h, int dpi = 96) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  // Qt stores the resolution as whole dots per metre, so the value is rounded: 96 / 0.0254 =
  // 3779.53 becomes 3780, from which the device reports 96 dpi again.
  img.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
  img.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
  return img;
}

// Inked pixels of one row between x0 and x1 (inclusive) as '#' and '.'.
std::string row(const QImage& img, int y, int x0, int x1) {
  std::string s;
  // Whatever is not pure white counts as ink, a background fill included, so colours need a
  // separate pixel probe. The range must lie inside the image.
  for (int x = x0; x <= x1; ++x) s += img.pixel(x, y) == kWhite ? '.' : '#';
  return s;
}
std::string column(const QImage& img, int x, int y0, int y1) {
  std::string s;
  for (int y = y0; y <= y1; ++y) s += img.pixel(x, y) == kWhite ? '.' : '#';
  return s;
}
int inkedPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != kWhite;
  return n;
}

// Counts page objects by searching the raw file. The [^s] keeps the page tree's /Type /Pages out
// of the count, and a file that cannot be opened gives -1, which matches no expected count.
int pdfPages(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QString text = QString::fromLatin1(f.readAll());
  return static_cast<int>(text.count(QRegularExpression("/Type\\s*/Page[^s]")));
}

}  // namespace

TEST(DcDefaults, NewContextHasTheDefaultState) {
  QImage img = whiteImage(10, 10);
  ImageDc dc(img);
  LOGPEN pen;
  LOGBRUSH brush;
  ASSERT_TRUE(dc.GetObject(dc.GetCurrentObject(OBJ_PEN), &pen));
  ASSERT_TRUE(dc.GetObject(dc.GetCurrentObject(OBJ_BRUSH), &brush));
  EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_SOLID));
  EXPECT_EQ(pen.lopnWidth.x, 0);
  EXPECT_EQ(pen.lopnColor, 0u);
  EXPECT_EQ(brush.lbStyle, BS_SOLID);
  EXPECT_EQ(brush.lbColor, 0xFFFFFFu);
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.GetPolyFillMode(), ALTERNATE);
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
  EXPECT_EQ(dc.GetTextAlign(), TA_LEFT | TA_TOP);
  EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 10);
  EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 0);
  // The pen and brush a new context starts with are not counted as live; the count covers what the
  // Create calls add and DeleteObject takes away.
  EXPECT_EQ(dc.LiveObjects(), 0);
  // Selecting returns the previous object; deleting a selected object is refused.
  const HPEN red = dc.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  EXPECT_EQ(dc.LiveObjects(OBJ_PEN), 1);
  const HGDIOBJ old = dc.SelectObject(red);
  EXPECT_EQ(dc.DeleteObject(red), 0);
  // Selecting the old pen again hands back the red one and frees it for deletion, so the same
  // DeleteObject call that has just returned 0 now returns 1.
  EXPECT_EQ(dc.SelectObject(old), red);
  EXPECT_EQ(dc.DeleteObject(red), 1);
  EXPECT_EQ(dc.LiveObjects(), 0);
  EXPECT_EQ(dc.DeleteObject(dc.GetStockObject(BLACK_PEN)), 0);
}

TEST(DcPixels, LinesLeaveTheEndPointUninked) {
  QImage img = whiteImage(40, 20);
  ImageDc dc(img);
  dc.MoveTo(2, 5);
  dc.LineTo(10, 5);
  // From 2 to 10 is eight pixels, 2 to 9; the string starts at x = 0, so two dots come first.
  EXPECT_EQ(row(img, 5, 0, 12), "..########...");
  dc.MoveTo(20, 2);
  dc.LineTo(20, 6);
  EXPECT_EQ(column(img, 20, 0, 8), "..####...");
  // Whatever the direction: the start is inked, the end is not.
  dc.MoveTo(12, 8);
  dc.LineTo(4, 8);
  // The string starts at x = 2 here: three dots for 2 to 4, then ink from 5 to the start point at
  // 12. The end point 4 stays white.
  EXPECT_EQ(row(img, 8, 2, 14), "...########..");
  dc.MoveTo(22, 6);
  dc.LineTo(22, 2);
  EXPECT_EQ(column(img, 22, 0, 8), "...####..");
  // A polyline inks every vertex but the last.
  const POINT square[4] = {{30, 2}, {36, 2}, {36, 6}, {30, 6}};
  dc.Polyline(square, 4);
  EXPECT_EQ(row(img, 2, 29, 37), ".#######.");
  // The last vertex (30, 6) is left white and the ring is not closed, so the bottom row is inked
  // from 31 to 36 only.
  EXPECT_EQ(row(img, 6, 29, 37), "..######.");
  // A three-pixel pen covers one row either side of the line.
  const HPEN wide = dc.CreatePen(PS_SOLID, 3, 0);
  dc.SelectObject(wide);
  dc.MoveTo(25, 10);
  dc.LineTo(35, 10);
  // Probed at x = 30, the middle of the line, so that the shape of the wide pen's ends has no
  // influence.
  EXPECT_EQ(column(img, 30, 7, 13), "..###..");
}

TEST(DcPixels, DashesBelongToOnePixelPens) {
  QImage img = whiteImage(60, 20);
  ImageDc dc(img);
  // With a transparent background the gaps stay white, which row() needs to tell them from the
  // dashes.
  dc.SetBkMode(TRANSPARENT);
  dc.SelectObject(dc.CreatePen(PS_DASH, 1, 0));
  dc.MoveTo(0, 2);
  dc.LineTo(50, 2);
  // 18 on, 6 off.
  EXPECT_EQ(row(img, 2, 0, 25), "##################......##");
  // A width of 0 also means a one-pixel pen, so the dot pattern of 3 on and 3 off applies.
  dc.SelectObject(dc.CreatePen(PS_DOT, 0, 0));
  dc.MoveTo(0, 5);
  dc.LineTo(50, 5);
  EXPECT_EQ(row(img, 5, 0, 11), "###...###...");
  // Above one pixel the pen draws solid.
  dc.SelectObject(dc.CreatePen(PS_DASH, 3, 0));
  dc.MoveTo(0, 12);
  dc.LineTo(50, 12);
  EXPECT_EQ(row(img, 12, 1, 48), std::string(48, '#'));
}

TEST(DcPixels, LometricPensOfOneUnitStayDashedOnFineDevices) {
  // At 600 dpi a pen of 0.1 mm is 2 dots wide; its style still applies, as
  // the choice goes by the logical width. Two units draw solid.
  QImage img = whiteImage(200, 60, 600);
  ImageDc dc(img);
  dc.SetMapMode(MM_LOMETRIC);
  // The origin goes to the bottom edge because y runs up in this mode; positive logical y values
  // then land inside the image.
  dc.SetViewportOrg(0, 60);
  dc.SetBkMode(TRANSPARENT);
  struct Case {
    UINT style;
    int width;
    int y;  // device row
    std::string inked;
  };
  const Case cases[] = {
      {PS_DASH, 1, 10, "##################......##################......"},
      {PS_DOT, 1, 25, "###...###...###...###...###...###...###...###..."},
      {PS_DASH, 2, 40, std::string(48, '#')},
  };
  for (const Case& c : cases) {
    dc.SelectObject(dc.CreatePen(c.style, c.width, 0));
    // Integer division drops the fraction, so the line can miss the row asked for: for y = 25, 35
    // · 254 / 600 gives 14 units, which map back to 33 dots above the bottom, row 27. The probe
    // below therefore takes its row from LPtoDP and not from c.y.
    const int ly = (60 - c.y) * 254 / 600;  // device row to 0.1 mm, y up
    dc.MoveTo(0, ly);
    // 80 units are about 189 dots at 600 dpi, well past the 48 dots probed and still inside the
    // 200 of the image.
    dc.LineTo(80, ly);
    POINT p{0, ly};
    dc.LPtoDP(&p);
    EXPECT_EQ(row(img, p.y, 0, 47), c.inked) << c.style << " width " << c.width;
  }
}

TEST(DcPixels, DashGapsTakeTheBkColourWhenOpaque) {
  QImage img = whiteImage(40, 10);
  ImageDc dc(img);
  dc.SelectObject(dc.CreatePen(PS_DASH, 1, 0));
  dc.SetBkColor(RGB(0, 0, 255));
  dc.MoveTo(0, 2);
  dc.LineTo(30, 2);
  // With 18 on and 6 off, x = 5 lies in the first dash and x = 20 in the first gap, 18 to 23.
  EXPECT_EQ(img.pixel(5, 2), kBlack);
  EXPECT_EQ(img.pixel(20, 2), 0xFF0000FFu);
  dc.SetBkMode(TRANSPARENT);
  dc.MoveTo(0, 6);
  dc.LineTo(30, 6);
  EXPECT_EQ(img.pixel(20, 6), kWhite);
}

TEST(DcPixels, SaveAndRestoreTheState) {
  QImage img = whiteImage(40, 40);
  ImageDc dc(img);
  const HPEN red = dc.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  const HPEN blue = dc.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  dc.SelectObject(red);
  EXPECT_EQ(dc.SaveDC(), 1);
  dc.SelectObject(blue);
  dc.SetViewportOrg(10, 10);
  EXPECT_EQ(dc.SaveDC(), 2);
  dc.SetMapMode(MM_LOMETRIC);
  // A negative argument counts back from the latest save, so this undoes the map mode alone; the
  // blue pen and the origin (10, 10) were set before the second save and stay. The blue pixel at
  // (12, 10) is logical (2, 0).
  EXPECT_TRUE(dc.RestoreDC(-1));
  EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
  dc.MoveTo(0, 0);
  dc.LineTo(5, 0);
  EXPECT_EQ(img.pixel(12, 10), 0xFF0000FFu);
  // A positive argument names the level SaveDC returned. Level 1 was saved with the red pen and
  // the origin at (0, 0), and restoring it empties the stack.
  EXPECT_TRUE(dc.RestoreDC(1));
  EXPECT_EQ(dc.GetViewportOrg(), (POINT{0, 0}));
  dc.MoveTo(0, 30);
  dc.LineTo(5, 30);
  EXPECT_EQ(img.pixel(2, 30), 0xFFFF0000u);
  EXPECT_FALSE(dc.RestoreDC(-1));  // nothing saved any more
  // A clip saved and restored.
  dc.SaveDC();
  EXPECT_EQ(dc.IntersectClipRect(0, 0, 10, 40), SIMPLEREGION);
  dc.MoveTo(0, 35);
  dc.LineTo(30, 35);
  dc.RestoreDC(-1);
  // The clip's right edge 10 is excluded, so ink ends at x = 9. The line must be drawn before
  // RestoreDC, which lifts the clip.
  EXPECT_EQ(row(img, 35, 8, 12), "##...");
}

TEST(DcPixels, LometricOnA254DpiImageIsOnePixelPerUnit) {
  QImage img = whiteImage(300, 300, 254);
  ImageDc dc(img);
  ASSERT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 254);
  // A unit is 0.1 mm, or 1/254 inch, hence one pixel here. With the origin at (10, 200), logical
  // (100, 100) falls on x = 10 + 100 and y = 200 - 100.
  dc.SetMapMode(MM_LOMETRIC);
  dc.SetViewportOrg(10, 200);
  POINT p{100, 100};
  dc.LPtoDP(&p);
  EXPECT_EQ(p, (POINT{110, 100}));  // y up: 100 units above the origin
  dc.DPtoLP(&p);
  EXPECT_EQ(p, (POINT{100, 100}));
  dc.MoveTo(0, 0);
  dc.LineTo(100, 0);
  // Starts where the previous LineTo ended, at device (110, 200), and so inks the corner which
  // that line left out.
  dc.LineTo(100, 100);
  EXPECT_EQ(img.pixel(10, 200), kBlack);
  EXPECT_EQ(img.pixel(109, 200), kBlack);
  EXPECT_EQ(img.pixel(110, 150), kBlack);
  EXPECT_EQ(img.pixel(110, 100), kWhite);  // the end point
  EXPECT_EQ(img.pixel(110, 99), kWhite);
  // At 96 dpi 254 units are 96 pixels.
  QImage img96 = whiteImage(10, 10);
  ImageDc dc96(img96);
  dc96.SetMapMode(MM_LOMETRIC);
  POINT q{254, -254};
  dc96.LPtoDP(&q);
  EXPECT_EQ(q, (POINT{96, 96}));
}

TEST(DcText, FontCellHeights) {
  QImage img = whiteImage(200, 200);
  ImageDc dc(img);
  // Height > 0 is the cell; < 0 the character height (the cell is taller).
  for (int h : {13, 20, 40, 77}) {
    const HFONT f =
        dc.CreateFont(h, 0, 0, 0, 0, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "IPAGothic");
    const HGDIOBJ old = dc.SelectObject(f);
    EXPECT_NEAR(dc.GetTextExtent("Ag").cy, h, 1) << h;
    // The font has to be deselected first, since deleting a selected object is refused.
    dc.SelectObject(old);
    dc.DeleteObject(f);
    const HFONT g =
        dc.CreateFont(-h, 0, 0, 0, 0, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "IPAGothic");
    dc.SelectObject(g);
    EXPECT_GE(dc.GetTextExtent("Ag").cy, h) << h;
    dc.SelectObject(old);
    dc.DeleteObject(g);
  }
  // In MM_LOMETRIC on a 254-dpi image a 100-unit cell is 100 pixels.
  QImage img254 = whiteImage(50, 50, 254);
  ImageDc dc254(img254);
  dc254.SetMapMode(MM_LOMETRIC);
  dc254.SelectObject(dc254.CreateFont(100, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, "DejaVu Sans"));
  // The extent comes back in logical units, which equal pixels at this resolution; the tolerance
  // of 1 allows for rounding in the font size.
  EXPECT_NEAR(dc254.GetTextExtent("Ag").cy, 100, 1);
}

TEST(DcText, UninstalledFacesRenderInTheFallbackAndKeepTheirName) {
  QImage img = whiteImage(200, 60);
  ImageDc dc(img);
  dc.SetBkMode(TRANSPARENT);
  dc.SelectObject(
      dc.CreateFont(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ ゴシック"));
  EXPECT_EQ(dc.GetTextFace(), "ＭＳ ゴシック");
  char buf[8];
  // The count returned is one less than the buffer size. In UTF-8 the first full-width letter of
  // the name takes exactly those three bytes.
  EXPECT_EQ(dc.GetTextFace(4, buf), 3);
  // Full-width characters are twice as wide as ASCII ones in IPAGothic.
  const SIZE jp = dc.GetTextExtent("日本");
  const SIZE ascii = dc.GetTextExtent("ab");
  EXPECT_NEAR(jp.cx, 2 * ascii.cx, 2);
  EXPECT_EQ(dc.GetTextExtent("").cx, 0);
  dc.TextOut(5, 5, "日本語");
  // A loose lower bound: it shows that glyphs were drawn without depending on their exact shapes.
  EXPECT_GT(inkedPixels(img), 100);
}

TEST(DcRaster, XorTwiceRestoresAndBitBltCopies) {
  QImage img = whiteImage(30, 30);
  ImageDc dc(img);
  dc.FillSolidRect(0, 0, 15, 30, RGB(10, 200, 30));
  // A deep copy, so that drawing on img afterwards cannot alter the picture it is compared with.
  const QImage before = img.copy();
  dc.SetROP2(R2_XORPEN);
  dc.SelectObject(dc.CreatePen(PS_SOLID, 1, RGB(255, 0, 255)));
  // XOR with black changes nothing, so the inside of the rectangle keeps its pixels and only the
  // magenta outline shows, until the second identical call cancels it.
  dc.SelectObject(dc.GetStockObject(BLACK_BRUSH));
  dc.Rectangle(2, 2, 25, 25);
  EXPECT_NE(img, before);
  dc.Rectangle(2, 2, 25, 25);
  EXPECT_EQ(img, before);

  QImage target = whiteImage(30, 30);
  ImageDc out(target);
  EXPECT_TRUE(out.BitBlt(5, 5, 10, 10, &dc, 0, 0, SRCCOPY));
  // RGB(10, 200, 30) is 0A C8 1E in hex. The copy covers 5 to 14, so 4 and 15 just outside must
  // still be white.
  EXPECT_EQ(target.pixel(5, 5), 0xFF0AC81Eu);
  EXPECT_EQ(target.pixel(4, 5), kWhite);
  EXPECT_EQ(target.pixel(15, 5), kWhite);
  EXPECT_TRUE(out.StretchBlt(0, 20, 30, 4, &dc, 0, 0, 15, 2, SRCCOPY));
  // The source is doubled in both directions, so target column 29 comes from source column 14, the
  // last green one.
  EXPECT_EQ(target.pixel(29, 21), 0xFF0AC81Eu);
}

TEST(DcOutput, SvgIsWellFormedXml) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    SvgDc dc(&buffer, 400, 300, 96, "test");
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_METAFILE);
    dc.SelectObject(dc.CreatePen(PS_DASH, 1, RGB(255, 0, 0)));
    dc.Rectangle(10, 10, 100, 100);
    dc.SelectObject(dc.CreateFont(20, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, "IPAGothic"));
    // The markup characters and quotes must reach the file escaped; a bare < or & would make the
    // reader below report an error.
    dc.TextOut(20, 150, "風速 <&> \"m/s\"");
    dc.finish();
  }
  QXmlStreamReader xml(buffer.data());
  int elements = 0;
  // The loop also ends on a parse error, because atEnd() then turns true; hasError() afterwards
  // tells the two cases apart.
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement) ++elements;
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_GT(elements, 3);
  EXPECT_TRUE(buffer.data().contains("<svg"));
}

TEST(DcOutput, PdfPagesAndPrinterMetrics) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString one = dir.filePath("one.pdf"), two = dir.filePath("two.pdf");
  {
    QPdfWriter writer(one);
    // Resolution and page size are set before the dc is built on the writer, so that its first
    // page and its metrics use them.
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    PrintDc dc(&writer);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
    // Qt's A4 is 595 points wide: 595 / 72 · 600 = 4958.3 dots.
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 4958);
    // The page is the printable width plus an equal margin on either side, PHYSICALOFFSETX being
    // one of them.
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH),
              dc.GetDeviceCaps(HORZRES) + 2 * dc.GetDeviceCaps(PHYSICALOFFSETX));
    dc.SetMapMode(MM_LOMETRIC);
    // Negative y values go down the page, as the origin is at the top left and y runs up.
    dc.Rectangle(100, -100, 1000, -1000);
    dc.EndDoc();
  }
  EXPECT_EQ(pdfPages(one), 1);
  {
    // No EndDoc here: the page count is taken after the block, when the dc and then the writer
    // have been destroyed and the file is complete.
    QPdfWriter writer(two);
    PrintDc dc(&writer);
    dc.TextOut(10, 10, "1");
    EXPECT_TRUE(dc.NewPage());
    dc.TextOut(10, 10, "2");
  }
  EXPECT_EQ(pdfPages(two), 2);
}

namespace {

// A widget that draws through the device layer in its paint event.
class PlotWidget : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    // The context lives only inside the paint event, the one place where Qt lets a widget be
    // painted; the width is kept in m_horzres for the test to read later.
    WidgetDc dc(this);
    dc.SelectObject(dc.CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    dc.MoveTo(0, 10);
    dc.LineTo(40, 10);
    m_horzres = dc.GetDeviceCaps(HORZRES);
  }

 public:
  int m_horzres = 0;
};

}  // namespace

TEST(DcWidget, PaintEventAndInformationContext) {
  PlotWidget widget;
  widget.resize(50, 30);
  QImage img = whiteImage(50, 30);
  // Calls paintEvent at once with the image as target, so the widget need not be shown. Had it not
  // run, m_horzres would still be 0.
  widget.render(&img);
  EXPECT_EQ(widget.m_horzres, 50);
  EXPECT_EQ(img.pixel(5, 10), 0xFFFF0000u);
  EXPECT_NE(img.pixel(40, 10), 0xFFFF0000u);  // the end point (the rest is the window colour)
  // The information context measures and maps but draws nothing.
  InfoDc info(&widget);
  EXPECT_EQ(info.GetDeviceCaps(VERTRES), 30);
  info.SelectObject(info.CreateFont(20, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, "IPAGothic"));
  EXPECT_NEAR(info.GetTextExtent("Ag").cy, 20, 1);
  // LineTo reports success and moves the current position even though no ink is produced, so code
  // that relies on the position works while only measuring.
  EXPECT_EQ(info.LineTo(10, 10), 1);
  EXPECT_EQ(info.GetCurrentPosition(), (POINT{10, 10}));
}
