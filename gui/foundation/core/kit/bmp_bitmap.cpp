/*
 * Holds a Windows bitmap in memory as its headers, colour table and bits, and converts it to and
 * from the byte layout of the file format. ReadDib and SetCapturedBits bring a bitmap in: both
 * check everything on local values, set the members together at the end and finish by building the
 * palette. WriteDib and PackedDib send it out, the first with a file header in front and the
 * second without. Headers are read and stored at fixed byte offsets, so struct padding has no
 * influence on the format.
 */
#include "gui/foundation/core/kit/bmp_bitmap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/binary_io.h"
#include "gui/foundation/core/kit/ui_service.h"

namespace tg::gui {

namespace {

// The low byte comes first whatever the byte order of the machine: the bytes 0x34 0x12 give
// 0x1234.
uint16_t LoadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The cast keeps the bit pattern, so four bytes of 0xFF, read as -1, become 4294967295.
uint32_t LoadU32(const unsigned char* p) { return static_cast<uint32_t>(load_le_i32(p)); }
void StoreU16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void StoreU32(unsigned char* p, uint32_t v) { store_le_i32(p, static_cast<int32_t>(v)); }

// Reads 40 bytes from p, which the caller must have made sure of; ReadDib does so through its
// check of bfOffBits. The offsets must match those in StoreInfoHeader.
BitmapInfoHeader ParseInfoHeader(const unsigned char* p) {
  BitmapInfoHeader h;
  h.biSize = LoadU32(p);
  h.biWidth = load_le_i32(p + 4);
  h.biHeight = load_le_i32(p + 8);
  h.biPlanes = LoadU16(p + 12);
  h.biBitCount = LoadU16(p + 14);
  h.biCompression = LoadU32(p + 16);
  h.biSizeImage = LoadU32(p + 20);
  h.biXPelsPerMeter = load_le_i32(p + 24);
  h.biYPelsPerMeter = load_le_i32(p + 28);
  h.biClrUsed = LoadU32(p + 32);
  h.biClrImportant = LoadU32(p + 36);
  return h;
}

void StoreInfoHeader(unsigned char* p, const BitmapInfoHeader& h) {
  StoreU32(p, h.biSize);
  store_le_i32(p + 4, h.biWidth);
  store_le_i32(p + 8, h.biHeight);
  StoreU16(p + 12, h.biPlanes);
  StoreU16(p + 14, h.biBitCount);
  StoreU32(p + 16, h.biCompression);
  StoreU32(p + 20, h.biSizeImage);
  store_le_i32(p + 24, h.biXPelsPerMeter);
  store_le_i32(p + 28, h.biYPelsPerMeter);
  StoreU32(p + 32, h.biClrUsed);
  StoreU32(p + 36, h.biClrImportant);
}

// CountDibColors: the number of colour-table entries of a header.
int64_t CountDibColors(const BitmapInfoHeader& h) {
  // The header's own count wins over the bit depth and may be as large as 4294967295. Hence the
  // 64-bit result, and the test against the block size in ReadDib before a table is allocated.
  if (h.biClrUsed != 0) return h.biClrUsed;
  switch (h.biBitCount) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    case 16:
    case 32:
      // With bit fields, three 4-byte colour masks stand where the table would be. They are
      // carried along as three entries, and CreateDibPalette leaves them out of the palette.
      return h.biCompression == kBiBitfields ? 3 : 0;
    default:
      return 0;
  }
}

// Limits each compression to the bit depths it can have, so that row sizes in ComputeDibLayout are
// computed for known depths only.
bool IsKnownLayout(const BitmapInfoHeader& h) {
  switch (h.biCompression) {
    case kBiRgb:
      return h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8 || h.biBitCount == 16 ||
             h.biBitCount == 24 || h.biBitCount == 32;
    case kBiRle8:
      return h.biBitCount == 8;
    case kBiRle4:
      return h.biBitCount == 4;
    case kBiBitfields:
      return h.biBitCount == 16 || h.biBitCount == 32;
    default:
      return false;
  }
}

// ComputeDibLayout: the byte count of the bits, or -1 when the header cannot
// describe a bitmap (the rows of an uncompressed bitmap must fit biSizeImage).
int64_t ComputeDibLayout(const BitmapInfoHeader& h) {
  if (h.biSize != kInfoHeaderSize || !IsKnownLayout(h)) return -1;
  // A negative height marks a bitmap stored from the top row down and is accepted. The smallest
  // 32-bit value is excluded, as it has no positive counterpart in that type.
  if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == std::numeric_limits<int32_t>::min())
    return -1;
  // Widened to 64 bits before taking the absolute value; a height of -100 gives 100 rows.
  const uint64_t rows = static_cast<uint64_t>(std::abs(static_cast<int64_t>(h.biHeight)));
  // This cannot overflow: at 32 bits per pixel and the largest width and height, the product is 4
  // * (2^31 - 1)^2, just below 2^64.
  const uint64_t needed = DibRowBytes(h.biBitCount, h.biWidth) * rows;
  const bool compressed = h.biCompression == kBiRle8 || h.biCompression == kBiRle4;
  // An uncompressed bitmap may leave its size at 0, and it is then computed from the rows. A
  // run-length coded one must state it, since its size does not follow from the dimensions.
  if (h.biSizeImage == 0) {
    if (compressed || needed > std::numeric_limits<uint32_t>::max()) return -1;
    return static_cast<int64_t>(needed);
  }
  if (!compressed && h.biSizeImage < needed) return -1;
  return h.biSizeImage;
}

}  // namespace

uint64_t DibRowBytes(int bit_count, int64_t width) {
  const uint64_t bits = static_cast<uint64_t>(bit_count) * static_cast<uint64_t>(width);
  // Rounds each row up to a multiple of 4 bytes. Five pixels of 24 bits are 120 bits: (120 + 31) /
  // 32 is 4, so the row takes 16 bytes, one of them padding.
  return (bits + 31) / 32 * 4;
}

// An inch is 2.54 cm, and the cast drops the fraction: 96 dpi gives 3779.5 and so 3779.
int32_t PixelsPerMeterFromDpi(int dpi) { return static_cast<int32_t>(dpi / 2.54 * 100.0); }

// Does not touch m_lastError, which the callers clear or set themselves.
void CDib::EmptyDib() {
  m_fileHeader = {};
  m_infoHeader = {};
  m_colorTable.clear();
  m_image.clear();
  m_palette.clear();
  m_dwImageSize = 0;
  m_nColorEntries = 0;
}

// Returns false in every case, so a caller can return its result directly. Reading asks for the
// bitmap to be emptied, while writing keeps it, so that a failed save does not lose the picture.
// The message box is skipped when ui is null.
bool CDib::Fail(const char* message, UiService* ui, bool empty_it) {
  if (empty_it) EmptyDib();
  m_lastError = message;
  if (ui) ui->ShowMessage(message);
  return false;
}

bool CDib::ReadDib(std::istream& in, UiService* ui) {
  EmptyDib();
  m_lastError.clear();
  const auto fail = [&] { return Fail("Read error", ui, /*empty_it=*/true); };

  // How many bytes the stream holds from here: every size is checked against it.
  const std::streampos start = in.tellg();
  // The stream must support seeking, because its length is found by going to the end and back. A
  // position of -1 means that the stream cannot tell where it is.
  if (start < 0 || !in.seekg(0, std::ios::end)) return fail();
  const std::streampos end = in.tellg();
  if (end < start || !in.seekg(start)) return fail();
  const uint64_t available = static_cast<uint64_t>(end - start);

  unsigned char fh[kFileHeaderSize];
  if (available < kFileHeaderSize || !in.read(reinterpret_cast<char*>(fh), kFileHeaderSize))
    return fail();
  BitmapFileHeader file;
  file.bfType = LoadU16(fh);
  file.bfSize = LoadU32(fh + 2);
  file.bfReserved1 = LoadU16(fh + 6);
  file.bfReserved2 = LoadU16(fh + 8);
  file.bfOffBits = LoadU32(fh + 10);
  if (file.bfType != kBmpType) return fail();
  // The lower bound guarantees that the block below holds a full information header. The upper
  // bound keeps the allocation within what the stream really contains.
  if (file.bfOffBits < kFileHeaderSize + kInfoHeaderSize || file.bfOffBits > available)
    return fail();

  // The information header, the colour table and whatever lies before the bits.
  std::vector<unsigned char> block(file.bfOffBits - kFileHeaderSize);
  // Reading the whole block leaves the stream exactly at bfOffBits, so the bits can be read next
  // without a seek.
  if (!in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size())))
    return fail();
  const BitmapInfoHeader info = ParseInfoHeader(block.data());
  const int64_t image_size = ComputeDibLayout(info);
  const int64_t entries = CountDibColors(info);
  if (image_size < 0) return fail();
  // For 256 entries and bits at offset 1078, the block has 1064 bytes, and 1064 - 40 leaves
  // exactly the 1024 that the table needs.
  if (entries * 4 > static_cast<int64_t>(block.size()) - kInfoHeaderSize) return fail();
  // The subtraction cannot wrap, since bfOffBits was found to be no larger than available.
  if (static_cast<uint64_t>(image_size) > available - file.bfOffBits) return fail();

  std::vector<RgbQuad> table(static_cast<std::size_t>(entries));
  for (std::size_t i = 0; i < table.size(); ++i) {
    const unsigned char* q = block.data() + kInfoHeaderSize + 4 * i;
    table[i] = {q[0], q[1], q[2], q[3]};
  }
  std::vector<uint8_t> image(static_cast<std::size_t>(image_size));
  if (!in.read(reinterpret_cast<char*>(image.data()), static_cast<std::streamsize>(image.size())))
    return fail();

  m_fileHeader = file;
  m_infoHeader = info;
  m_colorTable = std::move(table);
  m_image = std::move(image);
  m_dwImageSize = static_cast<uint32_t>(image_size);
  m_nColorEntries = static_cast<int>(entries);
  // The result is ignored because having no palette is normal, for instance with 24-bit pixels.
  CreateDibPalette();
  return true;
}

bool CDib::WriteDib(std::ostream& out, UiService* ui) {
  m_lastError.clear();
  if (IsEmpty()) return Fail("write error", ui, /*empty_it=*/false);
  const uint32_t table_bytes = 4u * static_cast<uint32_t>(m_nColorEntries);
  BitmapFileHeader file;
  file.bfType = kBmpType;
  file.bfSize = m_dwImageSize + kFileHeaderSize + kInfoHeaderSize + table_bytes;
  // The offset is computed afresh, so extra bytes that lay between table and bits in a file read
  // earlier are not written. With 256 colours it is 14 + 40 + 1024 = 1078.
  file.bfOffBits = kFileHeaderSize + kInfoHeaderSize + table_bytes;

  std::vector<unsigned char> head(kFileHeaderSize + kInfoHeaderSize + table_bytes);
  StoreU16(head.data(), file.bfType);
  StoreU32(head.data() + 2, file.bfSize);
  StoreU16(head.data() + 6, file.bfReserved1);
  StoreU16(head.data() + 8, file.bfReserved2);
  StoreU32(head.data() + 10, file.bfOffBits);
  StoreInfoHeader(head.data() + kFileHeaderSize, m_infoHeader);
  // The buffer was sized from m_nColorEntries but is filled by the length of m_colorTable. The two
  // must stay equal, or the loop would run past the end.
  for (std::size_t i = 0; i < m_colorTable.size(); ++i) {
    unsigned char* q = head.data() + kFileHeaderSize + kInfoHeaderSize + 4 * i;
    q[0] = m_colorTable[i].blue;
    q[1] = m_colorTable[i].green;
    q[2] = m_colorTable[i].red;
    q[3] = m_colorTable[i].reserved;
  }
  out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  out.write(reinterpret_cast<const char*>(m_image.data()),
            static_cast<std::streamsize>(m_image.size()));
  // Pushes buffered bytes out before the state is tested, so that a late write error is noticed
  // too.
  out.flush();
  if (!out) return Fail("write error", ui, /*empty_it=*/false);
  m_fileHeader = file;
  return true;
}

bool CDib::SetCapturedBits(int width, int height, int bit_count, std::vector<RgbQuad> color_table,
                           std::vector<uint8_t> bits, int32_t x_pels_per_meter,
                           int32_t y_pels_per_meter) {
  BitmapInfoHeader h;
  h.biSize = kInfoHeaderSize;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<uint16_t>(bit_count);
  h.biCompression = kBiRgb;
  h.biXPelsPerMeter = x_pels_per_meter;
  h.biYPelsPerMeter = y_pels_per_meter;
  if (width <= 0 || height <= 0) return false;
  if (bit_count != 1 && bit_count != 4 && bit_count != 8 && bit_count != 24) return false;
  // With biClrUsed at 0 the count follows from the depth alone, so the caller must pass a full
  // table of 2, 16 or 256 colours, or an empty one for 24 bits.
  const int64_t entries = CountDibColors(h);
  const uint64_t size = DibRowBytes(bit_count, width) * static_cast<uint64_t>(height);
  // The bits must include the row padding: 5 by 2 pixels at 24 bits need exactly 32 bytes.
  if (size > std::numeric_limits<uint32_t>::max() || bits.size() != size ||
      static_cast<int64_t>(color_table.size()) != entries) {
    return false;
  }
  h.biSizeImage = static_cast<uint32_t>(size);

  // Nothing was changed before this point, so a refused call leaves the previous bitmap in place.
  EmptyDib();
  m_infoHeader = h;
  m_colorTable = std::move(color_table);
  m_image = std::move(bits);
  m_dwImageSize = h.biSizeImage;
  m_nColorEntries = static_cast<int>(entries);
  CreateDibPalette();
  return true;
}

bool CDib::CreateDibPalette() {
  // Returns without touching m_palette. Both callers come here after EmptyDib, so it is empty in
  // that case.
  if (m_nColorEntries == 0 || m_infoHeader.biCompression == kBiBitfields) return false;
  m_palette.clear();
  for (const RgbQuad& q : m_colorTable) m_palette.push_back({q.red, q.green, q.blue});
  return true;
}

std::vector<uint8_t> CDib::PackedDib() const {
  if (IsEmpty()) return {};
  // The three parts follow each other without gaps: information header, colour table, bits. An
  // empty bitmap gave an empty result above.
  std::vector<uint8_t> packed(kInfoHeaderSize + 4 * m_colorTable.size() + m_image.size());
  StoreInfoHeader(packed.data(), m_infoHeader);
  for (std::size_t i = 0; i < m_colorTable.size(); ++i) {
    unsigned char* q = packed.data() + kInfoHeaderSize + 4 * i;
    q[0] = m_colorTable[i].blue;
    q[1] = m_colorTable[i].green;
    q[2] = m_colorTable[i].red;
    q[3] = m_colorTable[i].reserved;
  }
  std::copy(m_image.begin(), m_image.end(),
            packed.begin() + kInfoHeaderSize + 4 * m_colorTable.size());
  return packed;
}

}  // namespace tg::gui
