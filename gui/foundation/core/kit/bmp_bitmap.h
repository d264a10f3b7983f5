// CDib: one device-independent bitmap in memory, read from and written to the
// Windows BMP layout (14-byte file header, 40-byte information header, colour
// table, pixel bits), with a palette made from the colour table. The views
// capture what they drew into one (Qt layer: CaptureDib) for export.
//
// Everything a file says about sizes is checked against the file before
// anything is allocated; a read that fails leaves the object empty.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace tg::gui {

class UiService;

inline constexpr uint16_t kBmpType = 0x4D42;  // "BM"
inline constexpr uint32_t kBiRgb = 0;
inline constexpr uint32_t kBiRle8 = 1;
inline constexpr uint32_t kBiRle4 = 2;
inline constexpr uint32_t kBiBitfields = 3;
inline constexpr int kFileHeaderSize = 14;
inline constexpr int kInfoHeaderSize = 40;

struct BitmapFileHeader {
  uint16_t bfType = 0;
  uint32_t bfSize = 0;
  uint16_t bfReserved1 = 0;
  uint16_t bfReserved2 = 0;
  uint32_t bfOffBits = 0;
};

struct BitmapInfoHeader {
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // > 0 bottom-up rows, < 0 top-down rows
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

// One colour-table entry as the file stores it (blue first).
struct RgbQuad {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;
};

struct RgbColor {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const RgbColor&) const = default;
};

// Bytes of one row of pixels, padded to 32 bits: ceil(bit_count * width / 32) * 4.
uint64_t DibRowBytes(int bit_count, int64_t width);
// Pixels per metre for a resolution in dots per inch: the integer part of
// dpi / 2.54 * 100 (96 dpi gives 3779).
int32_t PixelsPerMeterFromDpi(int dpi);

class CDib {
 public:
  CDib() = default;

  // Forgets the bitmap: every field back to its empty state.
  void EmptyDib();
  bool IsEmpty() const { return m_infoHeader.biSize == 0; }

  // Reads a BMP file from the stream's current position; the stream must be
  // able to tell its length (a file or a string stream). False, with the
  // message "Read error" (through `ui` when given) and the object empty, when
  // the data is short, not "BM", or its header, table or sizes do not fit.
  bool ReadDib(std::istream& in, UiService* ui = nullptr);

  // Writes the bitmap as a BMP file at the stream's current position: file
  // header, information header, colour table, bits. False with "write error"
  // when the object is empty or the stream fails.
  bool WriteDib(std::ostream& out, UiService* ui = nullptr);

  // Replaces the contents by captured pixels: a header of `width` x `height`
  // (bottom-up) at `bit_count` bits (1, 4, 8 with a colour table of 2, 16,
  // 256 entries; 24 without), BI_RGB, the given resolution in pixels per metre.
  // False, nothing changed, when the table or the bits have the wrong size.
  bool SetCapturedBits(int width, int height, int bit_count, std::vector<RgbQuad> color_table,
                       std::vector<uint8_t> bits, int32_t x_pels_per_meter,
                       int32_t y_pels_per_meter);

  // Makes the palette from the colour table: only when there is a table and
  // the compression is not BI_BITFIELDS (whose table holds colour masks).
  bool CreateDibPalette();

  // The packed DIB: information header, colour table and bits in one block,
  // as the clipboard takes it. Empty for an empty object.
  std::vector<uint8_t> PackedDib() const;

  const BitmapFileHeader& file_header() const { return m_fileHeader; }
  const BitmapInfoHeader& info_header() const { return m_infoHeader; }
  const std::vector<RgbQuad>& color_table() const { return m_colorTable; }
  const std::vector<uint8_t>& bits() const { return m_image; }
  const std::vector<RgbColor>& palette() const { return m_palette; }
  uint32_t image_size() const { return m_dwImageSize; }
  int color_entries() const { return m_nColorEntries; }
  // "Read error" or "write error" after a failure, empty after a success.
  const std::string& last_error() const { return m_lastError; }

 private:
  bool Fail(const char* message, UiService* ui, bool empty_it);

  BitmapFileHeader m_fileHeader;
  BitmapInfoHeader m_infoHeader;
  std::vector<RgbQuad> m_colorTable;
  std::vector<uint8_t> m_image;
  std::vector<RgbColor> m_palette;
  uint32_t m_dwImageSize = 0;
  int m_nColorEntries = 0;
  std::string m_lastError;
};

}  // namespace tg::gui
