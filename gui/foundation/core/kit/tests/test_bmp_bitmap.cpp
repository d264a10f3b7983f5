// The BMP codec of CDib on hand-made bytes: what it reads and writes back,
// and forged headers that must be refused before anything is allocated.
#include <climits>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "gui/foundation/core/kit/bmp_bitmap.h"
#include "gui/foundation/core/kit/scripted_ui_service.h"
#include "gui/foundation/core/kit/tests/bmp_bytes.h"

namespace tg::gui {
namespace {

using test::BmpBytes;
using test::Palette;
using test::TwoByTwo24;

// ui stays null except where a test looks at the message.
bool Read(CDib& dib, const std::string& bytes, UiService* ui = nullptr) {
  std::istringstream in(bytes);
  return dib.ReadDib(in, ui);
}

// A failed write is recorded but does not end the test, so the caller still compares whatever
// bytes came out.
std::string Write(CDib& dib) {
  std::ostringstream out;
  EXPECT_TRUE(dib.WriteDib(out));
  return out.str();
}

// BmpBytes leaves size_image at 0, so an equal file also means that the zero is written back as
// read, although image_size() reports the computed 16.
TEST(Dib, TwentyFourBitFileReadsAndWritesBackUnchanged) {
  const std::string file = TwoByTwo24().str();
  CDib dib;
  ASSERT_TRUE(Read(dib, file));
  EXPECT_EQ(dib.info_header().biWidth, 2);
  EXPECT_EQ(dib.info_header().biBitCount, 24);
  EXPECT_EQ(dib.image_size(), 16u);  // 2 rows of ceil(24*2/32)*4 = 8 bytes
  EXPECT_EQ(dib.color_entries(), 0);
  EXPECT_TRUE(dib.palette().empty());
  const std::string again = Write(dib);
  EXPECT_EQ(again, file);
  EXPECT_EQ(dib.file_header().bfOffBits, 54u);
  EXPECT_EQ(dib.file_header().bfSize, 70u);
}

// With clr_used 0 the bit count sets the table size: 1, 4 and 8 bits give 2, 16 and 256 entries.
// Otherwise clr_used decides, as in the 8-bit case with 16. The three masks of the bit-field cases
// count as colour entries but make no palette.
TEST(Dib, ColourTableSizeFollowsBitCountAndClrUsed) {
  struct Case {
    uint16_t bits;
    uint32_t compression;
    uint32_t clr_used;
    int entries;
    bool palette;
  } cases[] = {
      {1, kBiRgb, 0, 2, true},         {4, kBiRgb, 0, 16, true},        {8, kBiRgb, 0, 256, true},
      {8, kBiRgb, 16, 16, true},       {16, kBiBitfields, 0, 3, false},  // the three colour masks
      {32, kBiBitfields, 0, 3, false}, {16, kBiRgb, 0, 0, false},       {32, kBiRgb, 0, 0, false},
  };
  for (const auto& c : cases) {
    BmpBytes b;
    b.bit_count = c.bits;
    b.compression = c.compression;
    b.clr_used = c.clr_used;
    b.width = 3;
    b.height = 1;
    b.table = Palette(c.entries);
    b.off_bits = static_cast<uint32_t>(54 + b.table.size());
    // One row of three pixels, padded to whole 32-bit words: 3 bits take 4 bytes, and 48 bits take
    // 8.
    b.bits = std::string(DibRowBytes(c.bits, 3), '\x01');
    CDib dib;
    ASSERT_TRUE(Read(dib, b.str())) << c.bits << "/" << c.clr_used;
    EXPECT_EQ(dib.color_entries(), c.entries) << c.bits;
    EXPECT_EQ(dib.palette().size(), c.palette ? size_t(c.entries) : 0u) << c.bits;
    if (c.palette) {
      EXPECT_EQ(dib.palette()[1], (RgbColor{254, 1, 1}));  // red from byte 2, blue from byte 0
    }
    EXPECT_EQ(Write(dib), b.str()) << c.bits;
  }
}

// A row holds 30 bytes of pixels and 2 of padding. Without the padding the size would come out as
// 90, not 96.
TEST(Dib, ZeroSizeImageIsComputedFromPaddedRows) {
  BmpBytes b;
  b.width = 10;
  b.height = 3;
  b.bits = std::string(96, '\x7F');
  CDib dib;
  ASSERT_TRUE(Read(dib, b.str()));
  EXPECT_EQ(dib.image_size(), 96u);  // ceil(24 * 10 / 32) = 8 words = 32 bytes a row, 3 rows
}

// A negative height means that the rows are stored from the top down. The size uses its absolute
// value, and the sign has to survive the writing.
TEST(Dib, TopDownBitmapIsRead) {
  BmpBytes b = TwoByTwo24();
  b.height = -2;
  CDib dib;
  ASSERT_TRUE(Read(dib, b.str()));
  EXPECT_EQ(dib.image_size(), 16u);
  EXPECT_EQ(Write(dib), b.str());
}

TEST(Dib, ReadStartsAtTheStreamPositionAndStopsAfterTheBits) {
  const std::string file = TwoByTwo24().str();
  std::istringstream in("prefix" + file + "tail");
  // Skips "prefix". The 54 in the header counts from the start of the bitmap, not of the stream,
  // so a read that took it as a stream position would land 6 bytes early.
  in.seekg(6);
  CDib dib;
  ASSERT_TRUE(dib.ReadDib(in));
  std::string rest;
  in >> rest;
  EXPECT_EQ(rest, "tail");
}

// Each case spoils a good file in one respect. Some aim at 32-bit arithmetic: 0x40000000 table
// entries of 4 bytes make 2^32, which wraps to 0, and INT_MIN has no positive counterpart. Others
// miss by little: the bits are one byte short of 16, or the stated size of 8 is below the 16 that
// the rows need.
TEST(Dib, ForgedHeadersAreRefusedAndLeaveTheObjectEmpty) {
  struct Case {
    const char* what;
    std::function<void(BmpBytes&)> forge;
  };
  const Case cases[] = {
      {"type BA", [](BmpBytes& b) { b.type = "BA"; }},
      {"offset beyond the file", [](BmpBytes& b) { b.off_bits = 0xFFFFFFF0u; }},
      {"offset inside the headers", [](BmpBytes& b) { b.off_bits = 20; }},
      {"core header of 12 bytes", [](BmpBytes& b) { b.bi_size = 12; }},
      {"version 5 header", [](BmpBytes& b) { b.bi_size = 124; }},
      {"zero width", [](BmpBytes& b) { b.width = 0; }},
      {"negative width", [](BmpBytes& b) { b.width = -2; }},
      {"zero height", [](BmpBytes& b) { b.height = 0; }},
      {"height INT_MIN", [](BmpBytes& b) { b.height = INT_MIN; }},
      {"bit count 0", [](BmpBytes& b) { b.bit_count = 0; }},
      {"bit count 7", [](BmpBytes& b) { b.bit_count = 7; }},
      {"compression JPEG", [](BmpBytes& b) { b.compression = 4; }},
      {"bit fields on 24 bits", [](BmpBytes& b) { b.compression = kBiBitfields; }},
      {"table larger than the gap", [](BmpBytes& b) { b.clr_used = 0x40000000u; }},
      {"8 bits without a table", [](BmpBytes& b) { b.bit_count = 8; }},
      {"huge image", [](BmpBytes& b) { b.width = 0x7FFFFFFF, b.height = 0x7FFFFFFF; }},
      {"image size beyond the file", [](BmpBytes& b) { b.size_image = 0x7FFFFFFF; }},
      {"image size below the rows", [](BmpBytes& b) { b.size_image = 8; }},
      {"bits cut short", [](BmpBytes& b) { b.bits.resize(15); }},
      {"RLE without a size",
       [](BmpBytes& b) {
         // Table and offset are made right for 8 bits (256 entries of 4 bytes), so that the zero
         // size_image is what is left to refuse: the length of compressed rows does not follow
         // from width and height.
         b.bit_count = 8, b.compression = kBiRle8, b.table = Palette(256), b.off_bits = 54 + 1024;
       }},
  };
  for (const auto& c : cases) {
    BmpBytes b = TwoByTwo24();
    c.forge(b);
    CDib dib;
    // Fills the object first, so the checks below show that a refused read drops the earlier
    // bitmap and does not merely leave a new object empty.
    ASSERT_TRUE(Read(dib, TwoByTwo24().str()));
    ScriptedUiService ui;
    ui.ExpectMessage();
    EXPECT_FALSE(Read(dib, b.str(), &ui)) << c.what;
    EXPECT_TRUE(dib.IsEmpty()) << c.what;
    EXPECT_TRUE(dib.bits().empty() && dib.color_table().empty() && dib.palette().empty()) << c.what;
    EXPECT_EQ(dib.image_size(), 0u) << c.what;
    // One message for each refusal, whichever check failed.
    ASSERT_EQ(ui.calls().size(), 1u) << c.what;
    EXPECT_EQ(ui.calls()[0].text, "Read error");
    EXPECT_EQ(dib.last_error(), "Read error");
  }
  // Every prefix of a good file is short.
  const std::string good = TwoByTwo24().str();
  // Lengths 0 to 69 of the 70 bytes cut the file in either header or in the pixel bits, and 0 is
  // an empty stream.
  for (std::size_t n = 0; n < good.size(); ++n) {
    CDib dib;
    EXPECT_FALSE(Read(dib, good.substr(0, n))) << n;
    EXPECT_TRUE(dib.IsEmpty());
  }
}

// The two failures differ in what they leave: the empty object has put nothing into the stream,
// and the object whose stream failed still holds its bitmap, unlike after a failed read.
TEST(Dib, WriteOfAnEmptyObjectOrToAFailingStreamIsAWriteError) {
  CDib empty;
  ScriptedUiService ui;
  ui.ExpectMessage();
  std::ostringstream out;
  EXPECT_FALSE(empty.WriteDib(out, &ui));
  EXPECT_TRUE(out.str().empty());
  ASSERT_EQ(ui.calls().size(), 1u);
  EXPECT_EQ(ui.calls()[0].text, "write error");

  CDib dib;
  ASSERT_TRUE(Read(dib, TwoByTwo24().str()));
  std::ostringstream broken;
  // With badbit set beforehand, output to the stream fails from the first byte.
  broken.setstate(std::ios::badbit);
  EXPECT_FALSE(dib.WriteDib(broken));
  EXPECT_EQ(dib.last_error(), "write error");
  EXPECT_FALSE(dib.IsEmpty());
}

TEST(Dib, CapturedBitsGetAHeaderAndThePackedLayout) {
  EXPECT_EQ(PixelsPerMeterFromDpi(96), 3779);    // 96 / 2.54 * 100 = 3779.53
  EXPECT_EQ(PixelsPerMeterFromDpi(600), 23622);  // 23622.05

  CDib dib;
  std::vector<RgbQuad> two{{0, 0, 0, 0}, {255, 255, 255, 0}};
  // 3 x 2 at one bit: rows of 4 bytes.
  EXPECT_FALSE(
      dib.SetCapturedBits(3, 2, 1, two, std::vector<uint8_t>(7), 3779, 3779));  // wrong size
  // Here the 8 bytes are right, so the missing colour table alone causes the refusal.
  EXPECT_FALSE(dib.SetCapturedBits(3, 2, 1, {}, std::vector<uint8_t>(8), 3779, 3779));  // no table
  EXPECT_TRUE(dib.IsEmpty());
  ASSERT_TRUE(dib.SetCapturedBits(3, 2, 1, two, std::vector<uint8_t>(8, 0xA0), 3779, 3779));
  EXPECT_EQ(dib.info_header().biSizeImage, 8u);
  EXPECT_EQ(dib.info_header().biXPelsPerMeter, 3779);
  EXPECT_EQ(dib.palette().size(), 2u);
  const std::vector<uint8_t> packed = dib.PackedDib();
  // The packed layout has no file header: 40 bytes of info header, two table entries of 4 bytes,
  // then two rows of 4 bytes.
  ASSERT_EQ(packed.size(), 40u + 8u + 8u);
  EXPECT_EQ(packed[0], 40);
  EXPECT_EQ(packed[14], 1);  // biBitCount
  // Byte 44 opens the second table entry, white (40 + 4); byte 48 is the first pixel byte (40 +
  // 8).
  EXPECT_EQ(packed[44], 255);
  EXPECT_EQ(packed[48], 0xA0);

  // Written and read again: the same bitmap.
  const std::string file = Write(dib);
  CDib back;
  ASSERT_TRUE(Read(back, file));
  EXPECT_EQ(back.PackedDib(), packed);
}

}  // namespace
}  // namespace tg::gui
