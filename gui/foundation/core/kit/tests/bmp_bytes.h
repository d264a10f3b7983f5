// Hand-made BMP files for the tests of CDib: every field set by hand.
#pragma once

#include <cstdint>
#include <string>

namespace tg::gui::test {

// A BMP file built field by field, little-endian as the format has it.
struct BmpBytes {
  uint32_t off_bits = 54;
  uint32_t bi_size = 40;
  int32_t width = 2;
  int32_t height = 2;
  uint16_t bit_count = 24;
  uint32_t compression = 0;
  uint32_t size_image = 0;
  uint32_t clr_used = 0;
  std::string table;  // raw colour-table bytes
  std::string bits;   // raw pixel bytes
  std::string type = "BM";

  static void U16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
  }
  static void U32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xFF);
  }
  std::string str() const {
    std::string s = type;
    U32(s, static_cast<uint32_t>(54 + table.size() + bits.size()));
    U16(s, 0);
    U16(s, 0);
    U32(s, off_bits);
    U32(s, bi_size);
    U32(s, static_cast<uint32_t>(width));
    U32(s, static_cast<uint32_t>(height));
    U16(s, 1);
    U16(s, bit_count);
    U32(s, compression);
    U32(s, size_image);
    U32(s, 2835);  // 72 dpi
    U32(s, 2835);
    U32(s, clr_used);
    U32(s, 0);
    return s + table + bits;
  }
};

// 2 x 2 pixels, 24 bits, bottom-up; rows padded from 6 to 8 bytes.
inline BmpBytes TwoByTwo24() {
  BmpBytes b;
  b.bits = std::string(
      "\x00\x00\xFF\x00\xFF\x00\x00\x00"   // bottom row: red, green
      "\xFF\x00\x00\xFF\xFF\xFF\x00\x00",  // top row: blue, white
      16);
  return b;
}

inline std::string Palette(int entries) {
  std::string t;
  for (int i = 0; i < entries; ++i) t += std::string{char(i), char(i), char(255 - i), 0};
  return t;
}

}  // namespace tg::gui::test
