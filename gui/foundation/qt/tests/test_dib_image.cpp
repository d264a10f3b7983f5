// Capturing QImages into CDib and showing CDib as QImage. Qt's own BMP
// reader is the independent decoder of what WriteDib writes.
#include <QBuffer>
#include <QImage>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "gui/foundation/core/kit/tests/bmp_bytes.h"
#include "gui/foundation/qt/DibImage.h"

namespace tg::gui {
namespace {

using test::BmpBytes;

QImage DecodeWithQt(const std::string& bmp) {
  return QImage::fromData(reinterpret_cast<const uchar*>(bmp.data()), static_cast<int>(bmp.size()),
                          "BMP");
}

std::string Written(CDib& dib) {
  std::ostringstream out;
  EXPECT_TRUE(dib.WriteDib(out));
  return out.str();
}

// Pixel by pixel, as opaque RGB, each channel within `tolerance`.
void ExpectSamePixels(const QImage& a, const QImage& b, const char* what, int tolerance = 0) {
  ASSERT_FALSE(a.isNull()) << what;
  ASSERT_FALSE(b.isNull()) << what;
  ASSERT_EQ(a.size(), b.size()) << what;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      ASSERT_LE(std::abs(qRed(p) - qRed(q)), tolerance) << what << " red at " << x << "," << y;
      ASSERT_LE(std::abs(qGreen(p) - qGreen(q)), tolerance)
          << what << " green at " << x << "," << y;
      ASSERT_LE(std::abs(qBlue(p) - qBlue(q)), tolerance) << what << " blue at " << x << "," << y;
    }
  }
}

QImage Sample(QImage::Format format, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgb(x * 40 % 256, y * 70 % 256, (x + y) * 25 % 256));
  }
  return image.convertToFormat(format);
}

TEST(CaptureDib, ImageFormatsGiveTwentyFourEightOrOneBitDibs) {
  struct Case {
    QImage::Format format;
    int bits;
    int entries;
  } cases[] = {
      {QImage::Format_ARGB32_Premultiplied, 24, 0},  // a 32-bit screen bitmap becomes 24 bits
      {QImage::Format_RGB32, 24, 0},
      {QImage::Format_RGB888, 24, 0},
      {QImage::Format_RGB16, 24, 0},
      {QImage::Format_Indexed8, 8, 256},
      {QImage::Format_Mono, 1, 2},
      {QImage::Format_MonoLSB, 1, 2},
  };
  for (const auto& c : cases) {
    const QImage image = Sample(c.format, 7, 5);
    CDib dib;
    ASSERT_TRUE(CaptureDib(dib, image, 96)) << c.bits;
    EXPECT_EQ(dib.info_header().biBitCount, c.bits);
    EXPECT_EQ(dib.color_entries(), c.entries);
    EXPECT_EQ(dib.info_header().biHeight, 5);            // bottom-up
    EXPECT_EQ(dib.info_header().biXPelsPerMeter, 3779);  // 96 / 2.54 * 100
    EXPECT_EQ(dib.info_header().biYPelsPerMeter, 3779);
    EXPECT_EQ(dib.image_size(), DibRowBytes(c.bits, 7) * 5);
    // The packed DIB is header, table and bits in one block.
    EXPECT_EQ(dib.PackedDib().size(), 40u + 4u * c.entries + dib.image_size());
    const std::string file = Written(dib);
    ExpectSamePixels(DecodeWithQt(file), image, "Qt's decoder");
    ExpectSamePixels(DibToImage(dib), image, "DibToImage");
  }
}

TEST(CaptureDib, ResolutionBelowOneDpiComesFromTheImage) {
  QImage image = Sample(QImage::Format_RGB32, 100, 50);
  image.setDotsPerMeterX(3937);  // 100 dpi: widthMM = 100 * 1000 / 3937 = 25.4, Qt rounds to 25
  image.setDotsPerMeterY(3937);  // heightMM = 12.7, rounded to 13
  ASSERT_EQ(image.widthMM(), 25);
  ASSERT_EQ(image.heightMM(), 13);
  CDib dib;
  ASSERT_TRUE(CaptureDib(dib, image, 0));
  EXPECT_EQ(dib.info_header().biXPelsPerMeter, 4000);  // 100 * 1000 / 25
  EXPECT_EQ(dib.info_header().biYPelsPerMeter, 3846);  // 50 * 1000 / 13 = 3846.15
}

TEST(CaptureDib, NullImageLeavesTheDibAsItWas) {
  CDib dib;
  ASSERT_TRUE(CaptureDib(dib, Sample(QImage::Format_RGB32, 2, 2), 96));
  const auto before = dib.PackedDib();
  EXPECT_FALSE(CaptureDib(dib, QImage(), 96));
  EXPECT_EQ(dib.PackedDib(), before);
}

TEST(DibToImage, HandMadeFilesDecodeAsQtDecodesThem) {
  std::vector<std::pair<const char*, BmpBytes>> files;
  {
    BmpBytes b = test::TwoByTwo24();
    files.push_back({"24 bits", b});
    b.height = -2;
    files.push_back({"24 bits top-down", b});
  }
  {
    BmpBytes b;  // 3 x 2 at 4 bits: 16 colours, rows of 4 bytes
    b.width = 3;
    b.bit_count = 4;
    b.table = test::Palette(16);
    b.off_bits = 54 + 64;
    b.bits = std::string("\x12\x30\x00\x00\xF0\xE0\x00\x00", 8);
    files.push_back({"4 bits", b});
  }
  {
    BmpBytes b;  // 9 x 1 at one bit
    b.width = 9;
    b.height = 1;
    b.bit_count = 1;
    b.table = std::string("\x10\x20\x30\x00\xF0\xE0\xD0\x00", 8);
    b.off_bits = 54 + 8;
    b.bits = std::string("\xA5\x80\x00\x00", 4);
    files.push_back({"1 bit", b});
  }
  {
    BmpBytes b;  // 2 x 1 at 16 bits, 5-6-5 bit fields
    b.width = 2;
    b.height = 1;
    b.bit_count = 16;
    b.compression = kBiBitfields;
    b.table = std::string("\x00\xF8\x00\x00\xE0\x07\x00\x00\x1F\x00\x00\x00", 12);
    b.off_bits = 54 + 12;
    b.bits = std::string("\x00\xF8\xFF\x07", 4);  // pure red; full green and blue
    files.push_back({"16 bits 565", b});
  }
  {
    BmpBytes b;  // 2 x 1 at 32 bits
    b.width = 2;
    b.height = 1;
    b.bit_count = 32;
    b.bits = std::string("\x01\x02\x03\x00\xFF\x80\x10\x00", 8);
    files.push_back({"32 bits", b});
  }
  for (auto& [what, b] : files) {
    const std::string bytes = b.str();
    std::istringstream in(bytes);
    CDib dib;
    ASSERT_TRUE(dib.ReadDib(in)) << what;
    // Qt widens 5- and 6-bit channels by a shift (31 -> 248), DibToImage
    // scales them (31 -> 255): they differ by at most 7 levels.
    ExpectSamePixels(DibToImage(dib), DecodeWithQt(bytes), what, b.bit_count == 16 ? 7 : 0);
  }
  // The scaling exactly.
  {
    BmpBytes b;
    b.width = 2;
    b.height = 1;
    b.bit_count = 16;
    b.bits = std::string("\x1F\x7C\xE0\x03", 4);  // 0x7C1F: red and blue 31; 0x03E0: green 31
    const std::string bytes = b.str();
    std::istringstream in(bytes);
    CDib dib;
    ASSERT_TRUE(dib.ReadDib(in));
    const QImage image = DibToImage(dib);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
  }
  EXPECT_TRUE(DibToImage(CDib()).isNull());
}

}  // namespace
}  // namespace tg::gui
