/*
 * Converts in both directions between QImage and the bitmap layout of CDib. CaptureDib picks 1, 8
 * or 24 bits from the image's format, builds the colour table, copies the rows in reverse order
 * and hands everything to the CDib in one call. DibToImage checks the header and the size of the
 * bits first, then takes one of three paths: palette indices, plain 24-bit copies, or colour masks
 * for the remaining depths. Both rely on DibRowBytes for the stored row length.
 */
#include "gui/foundation/qt/DibImage.h"

#include <bit>
#include <cstring>

namespace tg::gui {

namespace {

// 1000 pixels over 254 mm give 1000 * 1000 / 254 = 3937 per metre. An unknown physical size gives
// 0 instead of a division by zero.
int32_t PerMeter(int pixels, int millimetres) {
  return millimetres > 0 ? pixels * 1000 / millimetres : 0;
}

// One colour channel of a bit-field pixel, scaled to 0-255.
int Channel(uint32_t pixel, uint32_t mask) {
  // A zero mask has no lowest set bit: the shift would be 32 and the divisor 0.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint32_t max = mask >> shift;
  const uint32_t value = (pixel & mask) >> shift;
  // With mask 0x7C00 the shift is 10 and max is 31, so a value of 16 becomes 16 * 255 / 31 = 131,
  // and 31 becomes 255.
  return static_cast<int>(value * 255u / max);
}

}  // namespace

bool CaptureDib(CDib& dib, const QImage& image, int dpi) {
  if (image.isNull()) return false;
  const int w = image.width();
  const int h = image.height();
  int bit_count = 24;
  QImage src;
  std::vector<RgbQuad> table;
  if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
    bit_count = 1;
    src = image.convertToFormat(QImage::Format_Mono);  // most significant bit first, as BMP
    table.resize(2);
  } else if (image.format() == QImage::Format_Indexed8) {
    bit_count = 8;
    src = image;
    table.resize(256);
  } else {
    src = image.convertToFormat(QImage::Format_BGR888);  // blue, green, red bytes, as BMP
  }
  const QList<QRgb> colors = src.colorTable();
  // Bounded by both sizes, as an image may carry fewer colours than the fixed-size table.
  for (std::size_t i = 0; i < table.size() && i < static_cast<std::size_t>(colors.size()); ++i) {
    const QRgb c = colors[static_cast<qsizetype>(i)];
    table[i] = {static_cast<uint8_t>(qBlue(c)), static_cast<uint8_t>(qGreen(c)),
                static_cast<uint8_t>(qRed(c)), 0};
  }

  const std::size_t row_bytes = DibRowBytes(bit_count, w);
  // Bytes that hold pixels, without the row's padding: 5 pixels take 15 bytes at 24 bits and 1
  // byte at 1 bit. Only these are copied, and the padding keeps the zeros of the fill.
  const std::size_t used =
      (static_cast<std::size_t>(bit_count) * static_cast<std::size_t>(w) + 7) / 8;
  std::vector<uint8_t> bits(row_bytes * static_cast<std::size_t>(h), 0);
  for (int r = 0; r < h; ++r) {
    std::memcpy(bits.data() + row_bytes * static_cast<std::size_t>(r), src.constScanLine(h - 1 - r),
                used);
  }
  const int32_t x_ppm = dpi >= 1 ? PixelsPerMeterFromDpi(dpi) : PerMeter(w, image.widthMM());
  const int32_t y_ppm = dpi >= 1 ? PixelsPerMeterFromDpi(dpi) : PerMeter(h, image.heightMM());
  // The first and only touch of `dib`, which is why the early return leaves it unchanged.
  return dib.SetCapturedBits(w, h, bit_count, std::move(table), std::move(bits), x_ppm, y_ppm);
}

QImage DibToImage(const CDib& dib) {
  if (dib.IsEmpty()) return {};
  const BitmapInfoHeader& hd = dib.info_header();
  if (hd.biCompression != kBiRgb && hd.biCompression != kBiBitfields) return {};
  const int w = hd.biWidth;
  const int h = hd.biHeight < 0 ? -hd.biHeight : hd.biHeight;
  const int bpp = hd.biBitCount;
  const std::size_t row_bytes = DibRowBytes(bpp, w);
  // Fewer bits than the header promises would make the row pointers below run past the buffer.
  if (dib.bits().size() < row_bytes * static_cast<std::size_t>(h)) return {};
  // Row y of the image (top first) in the bits.
  const auto row = [&](int y) {
    // A negative height marks rows stored top first. Otherwise they are reversed: with h = 3,
    // image row 0 is stored row 2.
    const int stored = hd.biHeight < 0 ? y : h - 1 - y;
    return dib.bits().data() + row_bytes * static_cast<std::size_t>(stored);
  };

  if (bpp <= 8) {
    QImage out(w, h, QImage::Format_Indexed8);
    // One entry for each index a pixel can hold, 16 at 4 bits, so indices the table doesn't cover
    // show black.
    QList<QRgb> colors(1 << bpp, qRgb(0, 0, 0));
    for (std::size_t i = 0;
         i < dib.color_table().size() && i < static_cast<std::size_t>(colors.size()); ++i) {
      const RgbQuad& q = dib.color_table()[i];
      colors[static_cast<qsizetype>(i)] = qRgb(q.red, q.green, q.blue);
    }
    out.setColorTable(colors);
    const int per_byte = 8 / bpp;
    const int mask = (1 << bpp) - 1;
    for (int y = 0; y < h; ++y) {
      const uint8_t* in = row(y);
      uchar* line = out.scanLine(y);
      for (int x = 0; x < w; ++x) {
        // The leftmost pixel sits in the highest bits. At 4 bits x = 0 shifts by 4 and x = 1 by 0;
        // at 1 bit x = 0 shifts by 7.
        const int shift = 8 - bpp * (x % per_byte + 1);
        line[x] = static_cast<uchar>((in[x / per_byte] >> shift) & mask);
      }
    }
    return out;
  }
  if (bpp == 24) {
    QImage out(w, h, QImage::Format_BGR888);
    for (int y = 0; y < h; ++y)
      std::memcpy(out.scanLine(y), row(y), static_cast<std::size_t>(w) * 3);
    return out;
  }
  // 16 and 32 bits: colour masks from the table (bit fields) or the defaults.
  uint32_t masks[3] = {bpp == 16 ? 0x7C00u : 0xFF0000u, bpp == 16 ? 0x03E0u : 0x00FF00u,
                       bpp == 16 ? 0x001Fu : 0x0000FFu};
  if (hd.biCompression == kBiBitfields) {
    if (dib.color_table().size() < 3) return {};
    for (int i = 0; i < 3; ++i) {
      const RgbQuad& q = dib.color_table()[static_cast<std::size_t>(i)];
      // The masks lie in the table's first three entries. Joining the bytes lowest first restores
      // the number: blue 0, green 0xF8, red 0 gives 0xF800.
      masks[i] = uint32_t(q.blue) | uint32_t(q.green) << 8 | uint32_t(q.red) << 16 |
                 uint32_t(q.reserved) << 24;
    }
  }
  QImage out(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    const uint8_t* in = row(y);
    QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = in + static_cast<std::size_t>(x) * (bpp / 8);
      // Built byte by byte, so the result depends on neither the host's byte order nor alignment.
      const uint32_t pixel = bpp == 16 ? uint32_t(p[0] | p[1] << 8)
                                       : uint32_t(p[0]) | uint32_t(p[1]) << 8 |
                                             uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
      line[x] = qRgb(Channel(pixel, masks[0]), Channel(pixel, masks[1]), Channel(pixel, masks[2]));
    }
  }
  return out;
}

}  // namespace tg::gui
