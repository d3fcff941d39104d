/*
 * Packs decoded GIF frames into bitmaps and reads such bitmaps back as a palette or an image.
 * FrameToDib squeezes colour indices into 1, 4 or 8 bits. PaletteFromDib and DibToImage both start
 * from ParseLayout, which works out from the header and the block's size where the table and the
 * rows lie. Writer and readers take the row length from DibStride, so their padding agrees.
 */
#include "parcelon/dib.h"

#include "parcelon/gif_decoder.h"

#include <cstring>
#include <new>

namespace parcelon {
namespace {

// Bounds the pixel rows alone; the header and the colour table come on top.
constexpr uint64_t kMaxDibBytes = uint64_t(64) << 20;

uint32_t Read32(const uint8_t* p) { return uint32_t(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24)); }
uint16_t Read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
void Put32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
void Put16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

int BitCountFor(int colors) { return colors <= 2 ? 1 : colors <= 16 ? 4 : 8; }

struct DibLayout {
  uint32_t headerSize = 0;
  int64_t width = 0, height = 0;  // height > 0: bottom-up
  uint32_t bitCount = 0;
  uint32_t entries = 0;    // colour-table entries really present
  uint32_t entrySize = 4;  // RGBQUAD, or RGBTRIPLE with the 12-byte header
  uint64_t bitsOffset = 0;
};

// Reads the header and bounds the colour table by what the block holds.
bool ParseLayout(const std::vector<uint8_t>& dib, DibLayout& l) {
  if (dib.size() < 4) return false;
  l.headerSize = Read32(dib.data());
  uint32_t declared = 0;
  // This header has 16-bit dimensions and no colour count, so `declared` stays 0 and the bit count
  // decides the table's size.
  if (l.headerSize == kCoreHeaderSize && dib.size() >= kCoreHeaderSize) {
    l.width = Read16(dib.data() + 4);
    l.height = int16_t(Read16(dib.data() + 6));
    l.bitCount = Read16(dib.data() + 10);
    l.entrySize = 3;
  } else if (l.headerSize >= kInfoHeaderSize && dib.size() >= l.headerSize) {
    l.width = int32_t(Read32(dib.data() + 4));
    // The signed cast lets a negative height through, which marks rows stored top-down.
    l.height = int32_t(Read32(dib.data() + 8));
    l.bitCount = Read16(dib.data() + 14);
    declared = Read32(dib.data() + 32);
  } else {
    return false;
  }
  if (declared == 0 && l.bitCount <= 8) declared = 1u << l.bitCount;
  if (declared > 256) declared = 256;
  // The rows are set aside first and the table gets what is left. A 4 × 2 bitmap at 8 bits has 8
  // bytes of rows; in a block of 88 bytes with a 40-byte header that leaves 40 bytes, so 10
  // entries are present even if 256 are declared, and the rows start at offset 80.
  const uint64_t rows =
      DibStride(uint32_t(l.width < 0 ? 0 : l.width), l.bitCount) * uint64_t(l.height < 0 ? -l.height : l.height);
  // The comparison comes before the subtraction because the unsigned result would wrap when the
  // rows claim more than the block holds; the room is then 0.
  const uint64_t room = dib.size() > l.headerSize + rows ? dib.size() - l.headerSize - rows : 0;
  l.entries = uint32_t(std::min<uint64_t>(declared, room / l.entrySize));
  l.bitsOffset = l.headerSize + uint64_t(l.entries) * l.entrySize;
  return true;
}

}  // namespace

// Ten pixels at 4 bits are 40 bits: (40 + 31) / 32 is 2 words, so 8 bytes. The product is taken in
// 64 bits so that wide rows do not overflow.
uint64_t DibStride(uint32_t width, uint32_t bitCount) { return (uint64_t(width) * bitCount + 31) / 32 * 4; }

std::vector<uint8_t> FrameToDib(const GifFrame& frame) {
  const GifImage& image = frame.image;
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != size_t(image.width) * size_t(image.height))
    return {};
  // colorsInUse is one more than the highest index decoded, so a local table is cut down to what
  // the pixels need.
  const int colors = image.usesGlobalTable ? image.tableSize : image.colorsInUse;
  const int bits = BitCountFor(colors);
  const uint64_t stride = DibStride(uint32_t(image.width), uint32_t(bits));
  const uint64_t bitsSize = stride * uint64_t(image.height);
  if (bitsSize > kMaxDibBytes) return {};
  std::vector<uint8_t> dib;
  try {
    // The zero fill is relied on below: pixels are ORed into the rows, and the padding, the fourth
    // byte of each table entry and the header fields not set here stay 0.
    dib.assign(kInfoHeaderSize + size_t(colors) * 4 + size_t(bitsSize), 0);
  } catch (const std::bad_alloc&) {  // nothing when memory is short
    return {};
  }
  uint8_t* h = dib.data();
  Put32(h, kInfoHeaderSize);
  Put32(h + 4, uint32_t(image.width));
  Put32(h + 8, uint32_t(image.height));
  // The plane count, which the format fixes at 1.
  Put16(h + 12, 1);
  Put16(h + 14, uint16_t(bits));
  Put32(h + 20, uint32_t(bitsSize));
  Put32(h + 32, uint32_t(colors));
  Put32(h + 36, uint32_t(colors));
  uint8_t* table = h + kInfoHeaderSize;
  for (int i = 0; i < colors; ++i) {
    const GifRgb& c = image.colors[size_t(i)];
    table[i * 4] = c.blue;
    table[i * 4 + 1] = c.green;
    table[i * 4 + 2] = c.red;
  }
  uint8_t* rows = table + colors * 4;
  const int perByte = 8 / bits;
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* src = image.pixels.data() + size_t(y) * size_t(image.width);
    uint8_t* dst = rows + size_t(image.height - 1 - y) * size_t(stride);  // bottom-up
    for (int x = 0; x < image.width; ++x) {
      uint8_t index = src[x] < colors ? src[x] : 0;
      // At 4 bits, x = 0 gives shift 4 and x = 1 gives shift 0; at 1 bit, x = 0 gives shift 7.
      const int shift = 8 - bits * (x % perByte + 1);  // most significant bits first
      dst[x / perByte] |= uint8_t(index << shift);
    }
  }
  return dib;
}

platform::CPalette PaletteFromDib(const std::vector<uint8_t>& dib) {
  platform::CPalette palette;
  DibLayout l;
  if (!ParseLayout(dib, l) || l.entries == 0) return palette;
  std::vector<platform::PALETTEENTRY> entries(l.entries);
  for (uint32_t i = 0; i < l.entries; ++i) {
    const uint8_t* q = dib.data() + l.headerSize + size_t(i) * l.entrySize;
    // The table stores blue first, so the bytes are taken in reverse; the step of entrySize covers
    // the three-byte entries too.
    entries[i] = {q[2], q[1], q[0], 0};
  }
  palette.CreatePalette(entries);
  return palette;
}

QImage DibToImage(const std::vector<uint8_t>& dib) {
  DibLayout l;
  if (!ParseLayout(dib, l) || l.width <= 0 || l.height == 0) return {};
  if (l.bitCount != 1 && l.bitCount != 4 && l.bitCount != 8) return {};
  const int height = int(l.height < 0 ? -l.height : l.height);
  const uint64_t stride = DibStride(uint32_t(l.width), l.bitCount);
  // The row reads below have no bounds checks of their own and depend on this one.
  if (l.bitsOffset + stride * uint64_t(height) > dib.size()) return {};
  QImage image(int(l.width), height, QImage::Format_Indexed8);
  if (image.isNull()) return {};
  QList<QRgb> table(1 << l.bitCount, qRgb(0, 0, 0));  // indices past the table draw black
  for (uint32_t i = 0; i < l.entries && i < uint32_t(table.size()); ++i) {
    const uint8_t* q = dib.data() + l.headerSize + size_t(i) * l.entrySize;
    table[int(i)] = qRgb(q[2], q[1], q[0]);
  }
  image.setColorTable(table);
  const int perByte = 8 / int(l.bitCount);
  const int mask = (1 << l.bitCount) - 1;
  for (int y = 0; y < height; ++y) {
    // QImage counts rows from the top, so a bottom-up block of height 3 gives its row 2 for y = 0.
    const int srcRow = l.height > 0 ? height - 1 - y : y;
    const uint8_t* src = dib.data() + l.bitsOffset + uint64_t(srcRow) * stride;
    uchar* dst = image.scanLine(y);
    for (int x = 0; x < int(l.width); ++x) {
      // The reverse of the packing in FrameToDib: at 4 bits the byte 0x5A yields 5, then 10.
      const int shift = 8 - int(l.bitCount) * (x % perByte + 1);
      dst[x] = uchar((src[x / perByte] >> shift) & mask);
    }
  }
  return image;
}

}  // namespace parcelon
