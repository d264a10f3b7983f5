// The test sheet as CI sees it: pixel probes on the PNG, the SVG parses, the
// PDF has one page. People look at the pictures themselves.
#include "drawlib/sheet/TestSheet.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

TEST(TestSheet, WritesPngSvgAndOnePagePdf) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QString error;
  ASSERT_TRUE(drawlib_sheet::WriteTestSheet(dir.path(), &error)) << error.toStdString();

  QImage png(dir.filePath("sheet.png"));
  ASSERT_EQ(png.size(), QSize(1123, 794));
  // The red probe square (panel units 330..390 × 200..240) lands at the same
  // pixels in both halves: MM_LOMETRIC at 96 dpi puts 254/96 units on a pixel.
  const QRgb red = 0xFFDC0000;
  EXPECT_EQ(png.pixel(360, 220), red);
  EXPECT_EQ(png.pixel(561 + 360, 220), red);
  EXPECT_EQ(png.pixel(100, 150), 0xFFFFFFFFu);  // background
  // The Japanese label has ink in both halves.
  auto inked = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += png.pixel(x, y) != 0xFFFFFFFFu;
    return n;
  };
  EXPECT_GT(inked(20, 50, 400, 68), 300);
  EXPECT_GT(inked(561 + 20, 50, 561 + 400, 68), 300);

  QFile svg(dir.filePath("sheet.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&svg);
  while (!xml.atEnd()) xml.readNext();
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();

  QFile pdf(dir.filePath("sheet.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(pdf.readAll());
  EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page[^s]")), 1);
}
